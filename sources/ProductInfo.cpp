/*
 * Returns a fixed folder name; changing it leaves existing profiles behind.
 */
#include "sources/ProductInfo.h"

std::string GetProductFolderName() { return "Kelvarin_OskamereWQ"; }
