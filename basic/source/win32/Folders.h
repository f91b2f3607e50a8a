// The program's well-known folders. Paths use '\' as the engine writes them; the
// platform layer accepts both separators.
#pragma once

#include <string>

// The application-data root, set once by the program entry; ends with a backslash
// once the entry has finished setting it up.
const std::string& GetAppDataPath();
void SetAppDataPath(const std::string& path);
// The current folder, without a trailing separator.
std::string GetCurrentFolder();
