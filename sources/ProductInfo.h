// The game's names that the engine's services are given: the product folder under the
// user's application-data folder holds the settings and the profiles.
#pragma once

#include <string>

// "Kelvarin_OskamereWQ", as a new string.
std::string GetProductFolderName();
