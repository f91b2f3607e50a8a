#include "sources/cGameProfile.h"

cGameProfile* cGameProfile::Current = nullptr;
