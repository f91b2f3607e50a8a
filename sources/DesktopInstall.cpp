// Sections: names, files in the pictures folder, wallpaper, screensaver, the box.
#include "sources/DesktopInstall.h"

#include <cstring>
#include <functional>
#include <vector>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Shell.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cMessageBox.h"
#include "platform/sys/files.h"
#include "platform/sys/sys.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cTextManager.h"
#include "sources/ProductInfo.h"

static const char kLogSource[] = "..\\..\\sources\\DesktopInstall.cpp";

const char kScreensaverProgramFallback[] = "wq_screensaver";

namespace {

constexpr int kScreensaverCount = 3;
// "name (2)" up to this number before giving up on finding a free name.
constexpr int kMaxNameNumber = 99;

// --- Names ---

std::string Numbered(const std::string& base, int number) {
  return number < 2 ? base : base + " (" + std::to_string(number) + ")";
}

// --- Files in the pictures folder ---

// The file's bytes; false when it does not exist (or cannot be read).
bool ReadWholeFile(const std::string& path, cMemoryStream& bytes) {
  cFileStream file(path, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  if (!file.IsOpen()) return false;
  bytes.SetSize(0);
  bytes.CopyFrom(file, cStream::kAll);
  return true;
}

bool SameBytes(cMemoryStream& a, cMemoryStream& b) {
  return a.Size() == b.Size() && (a.Size() == 0 || std::memcmp(a.GetBuffer(), b.GetBuffer(), a.Size()) == 0);
}

using BlobWriter = bool (*)(cNameId, cStream&);

// A file may be (over)written when it is missing or holds the bytes of one of the game's
// resources that could have been written under its name: then the game wrote it.
bool MayWrite(const std::string& path, BlobWriter writer, const std::vector<std::string>& names) {
  cMemoryStream present;
  if (!ReadWholeFile(path, present)) return true;
  for (const std::string& name : names) {
    cMemoryStream ours;
    if (writer(cNameId(name), ours) && SameBytes(present, ours)) return true;
  }
  return false;
}

// The first of base, "base (2)", ... that the check allows; empty when none does.
std::string FreeName(const std::string& base, const std::function<bool(const std::string&)>& mayUse) {
  for (int number = 1; number <= kMaxNameNumber; ++number) {
    const std::string name = Numbered(base, number);
    if (mayUse(name)) return name;
  }
  return std::string();
}

// The extension of the image format the bytes start with; empty for a format that a
// desktop does not show (or no image at all).
std::string ImageExtension(cMemoryStream& bytes) {
  const unsigned char* b = bytes.GetBuffer();
  const std::uint32_t n = bytes.Size();
  if (n >= 2 && b[0] == 'B' && b[1] == 'M') return ".bmp";
  if (n >= 8 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) return ".png";
  if (n >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return ".jpg";
  return std::string();
}

// Written whole: the file holds exactly the stream's bytes.
bool HoldsBytes(const std::string& path, cMemoryStream& bytes) {
  cMemoryStream written;
  return ReadWholeFile(path, written) && SameBytes(written, bytes);
}

// The shell's pictures folder, when it exists: a folder that could not be made is none.
std::string PicturesFolder() {
  std::string folder = GetPicturesFolder();
  if (folder.empty()) return folder;
  return platform::FolderExists(folder.substr(0, folder.size() - 1)) ? folder : std::string();
}

std::u16string Text(const char* key) { return cTextManager::Instance()->GetTextByName(key); }

// The box: title and message of the two keys, the folder after the message when given.
void SetBox(cInstallOutcome& outcome, const std::string& keyBase, bool withFolder) {
  outcome.box = true;
  outcome.title = Text((keyBase + "_title").c_str());
  outcome.message = Text((keyBase + "_message").c_str());
  if (withFolder) outcome.message += Utf8ToWideString(platform::ToSystemPath(outcome.folder));
}

std::vector<std::string> WallpaperNames(int position) {
  const std::string plain = WallpaperPlainName(position);
  return {plain, plain + "_16x9", plain + "_4x3"};
}

std::vector<std::string> ProgramNames() {
  std::vector<std::string> names;
  for (int k = 0; k < kScreensaverCount; ++k) names.push_back(ScreensaverProgramName(k));
  names.push_back(kScreensaverProgramFallback);
  return names;
}

std::vector<std::string> PackNames() {
  std::vector<std::string> names;
  for (int k = 0; k < kScreensaverCount; ++k) names.push_back(ScreensaverPackName(k));
  return names;
}

}  // namespace

// --- Names ------------------------------------------------------------------------------------

std::string WallpaperPlainName(int position) { return "wallpaper_" + std::to_string(position); }

std::string WallpaperFirstChoice(int position, int screenWidth, int screenHeight) {
  const float ratio = screenHeight > 0 ? static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : 0.0f;
  return WallpaperPlainName(position) + (ratio > 1.5f ? "_16x9" : "_4x3");
}

std::string ScreensaverPackName(int position) {
  // Not in position order: the second position shows the third pack.
  static const char* const kPacks[kScreensaverCount] = {"screen_svr_1", "screen_svr_3", "screen_svr_2"};
  return position >= 0 && position < kScreensaverCount ? kPacks[position] : std::string();
}

std::string ScreensaverProgramName(int position) { return "wq_screensaver_" + std::to_string(position + 1); }

// --- Wallpaper --------------------------------------------------------------------------------

cInstallOutcome InstallWallpaperAt(int position) {
  cInstallOutcome outcome;
  outcome.folder = PicturesFolder();
  cWin32Data* window = cWin32Data::Instance();
  const std::string plain = WallpaperPlainName(position);
  cMemoryStream image;
  std::string source = WallpaperFirstChoice(position, window->GetScreenWidth(), window->GetScreenHeight());
  if (!WriteTextureBlob(cNameId(source), image)) {
    source = plain;
    if (!WriteTextureBlob(cNameId(source), image)) image.SetSize(0);
  }
  const std::string extension = ImageExtension(image);
  if (outcome.folder.empty() || extension.empty()) {
    LOG(kLogPlain, "Wallpaper '%s' not written: %s\n", plain.c_str(),
        outcome.folder.empty() ? "no pictures folder" : image.Size() == 0 ? "no image" : "not an image a desktop shows");
    SetBox(outcome, "wallpaper_failed", false);
    return outcome;
  }
  const std::vector<std::string> ours = WallpaperNames(position);
  const std::string base = FreeName(plain, [&](const std::string& name) {
    return MayWrite(outcome.folder + name + extension, &WriteTextureBlob, ours);
  });
  if (base.empty()) {
    LOG(kLogPlain, "Wallpaper '%s' not written: every name is taken by files of others\n", plain.c_str());
    SetBox(outcome, "wallpaper_failed", false);
    return outcome;
  }
  SetWallpaper(base, image, extension);
  outcome.fileName = base + extension;
  outcome.source = source;
  outcome.written = HoldsBytes(outcome.folder + outcome.fileName, image);
  if (!outcome.written) {
    LOG(kLogPlain, "Wallpaper '%s' could not be written\n", platform::ToSystemPath(outcome.folder + outcome.fileName).c_str());
    SetBox(outcome, "wallpaper_failed", false);
    return outcome;
  }
  SetBox(outcome, "wallpaper_path", true);
  return outcome;
}

// --- Screensaver ------------------------------------------------------------------------------

cInstallOutcome InstallScreensaverAt(int position) {
  cInstallOutcome outcome;
  outcome.folder = PicturesFolder();
  const std::string packName = ScreensaverPackName(position);
  cMemoryStream pack, program;
  const bool havePack = !packName.empty() && WriteDataBlob(cNameId(packName), pack);
  std::string programName = ScreensaverProgramName(position);
  if (!WriteDataBlob(cNameId(programName), program)) {
    programName = kScreensaverProgramFallback;
    if (!WriteDataBlob(cNameId(programName), program)) program.SetSize(0);
  }
  if (outcome.folder.empty() || !havePack || program.Size() == 0) {
    LOG(kLogPlain, "Screensaver %i not written: %s\n", position,
        outcome.folder.empty() ? "no pictures folder" : !havePack ? "no scene pack" : "no program");
    SetBox(outcome, "screensaver_failed", false);
    return outcome;
  }
  const std::vector<std::string> programs = ProgramNames(), packs = PackNames();
  const std::string base = FreeName(GetProductFolderName() + "_scrnSvr", [&](const std::string& name) {
    return MayWrite(outcome.folder + name + ".scr", &WriteDataBlob, programs) &&
           MayWrite(outcome.folder + name + "_data.dat", &WriteDataBlob, packs);
  });
  if (base.empty()) {
    LOG(kLogPlain, "Screensaver %i not written: every name is taken by files of others\n", position);
    SetBox(outcome, "screensaver_failed", false);
    return outcome;
  }
  InstallScreensaver(base, program, pack, &outcome.installed);
  outcome.fileName = base + ".scr";
  outcome.source = programName;
  outcome.written = HoldsBytes(outcome.folder + outcome.fileName, program) &&
                    HoldsBytes(outcome.folder + base + "_data.dat", pack);
  if (!outcome.written) {
    LOG(kLogPlain, "Screensaver files '%s' could not be written\n", platform::ToSystemPath(outcome.folder + base).c_str());
    outcome.installed = false;
    SetBox(outcome, "screensaver_failed", false);
    return outcome;
  }
  SetBox(outcome, outcome.installed ? "screensaver_path" : "screensaver_not_installed", true);
  return outcome;
}

// --- The box ----------------------------------------------------------------------------------

void ShowInstallOutcome(const cInstallOutcome& outcome) {
  if (!outcome.box) return;
  ShowMessageOk(outcome.title, outcome.message, cObjectDelegatePtr());
  // Opening a box stalls the main thread; that time is no frame time.
  if (cWin32Data::IsCreated()) cWin32Data::Instance()->ResetFrameClock();
}
