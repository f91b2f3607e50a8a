#include "basic/source/win32/Shell.h"

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "platform/shell/shell.h"
#include "platform/sys/files.h"
#include "platform/sys/sys.h"

static const char kLogSource[] = "..\\..\\basic\\source\\win32\\Shell.cpp";

namespace {

// The whole stream, from its first byte, replaces whatever the file held before; written
// beside it and put in place, so a failed write keeps the old file. True when the file
// now holds every byte of the stream.
bool WriteWholeFile(const std::string& path, cStream& source) {
  cMemoryStream bytes;
  bytes.CopyFrom(source, cStream::kAll);
  return bytes.Size() == source.GetSize() && SaveFileLocked(path, nullptr, bytes);
}

}  // namespace

std::string GetPicturesFolder() {
  std::string folder = platform::PicturesFolder();
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += "\\";
  return folder;
}

std::string GetHomeFolder() {
  std::string folder = platform::HomeFolder();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

void OpenUrl(const std::string& address) {
  if (platform::OpenWithDesktop(address)) {
    LOG(kLogPlain, "URL Exec succeeded. URL: '%s'", address.c_str());
    platform::SleepMs(1000);
  } else {
    LOG(kLogPlain, "Error execute file '%s' [errno: 0x%08X]", address.c_str(), platform::GetLastError());
  }
}

std::string InstallScreensaver(const std::string& baseName, cStream& saver, cStream& data, bool* installed) {
  const std::string folder = GetPicturesFolder();
  const std::string saverPath = folder + baseName + ".scr";
  // Only a pair written whole goes to the desktop.
  const bool written = WriteWholeFile(saverPath, saver) && WriteWholeFile(folder + baseName + "_data.dat", data);
  // What was written is never run: there is no screensaver installer on this system.
  const bool done = written && platform::InstallScreensaverFile(saverPath);
  // Named as the system spells it, the way the player finds it.
  if (written && !done)
    LOG(kLogPlain, "Installing a screensaver is not available here: '%s'\n", platform::ToSystemPath(saverPath).c_str());
  if (installed) *installed = done;
  return folder;
}

std::string SetWallpaper(const std::string& baseName, cStream& image, const std::string& extension) {
  const std::string folder = GetPicturesFolder();
  const std::string path = folder + baseName + extension;
  // The desktop never gets a file cut short.
  if (WriteWholeFile(path, image)) platform::SetDesktopWallpaper(path);
  return folder;
}

std::string GetUserLanguage() { return platform::UserLanguage(); }
