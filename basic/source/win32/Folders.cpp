#include "basic/source/win32/Folders.h"

#include "platform/sys/sys.h"

namespace {
std::string gAppDataPath;
}

const std::string& GetAppDataPath() { return gAppDataPath; }
void SetAppDataPath(const std::string& path) { gAppDataPath = path; }
std::string GetCurrentFolder() { return platform::CurrentFolder(); }
