// Where the running screensaver program lies: its data pack is named after its file.
#pragma once

#include <string>

// The program's full path, its file name as stored on disk.
std::string ModulePath();
// The program's file name without folder and extension (the whole name without a dot).
std::string ModuleTitle();
// The program's folder, without the final separator.
std::string ModuleFolder();
