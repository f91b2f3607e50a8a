// The game program's settings: "config.xml" in the user's settings folder, read once when
// the object is built and written back when the options window closes with OK and when it
// is destroyed. Each setting is a named property whose getter reads the live state of the
// service it belongs to, so the file written holds what the player last chose. A damaged
// file is kept beside as ".bad"; one that exists but cannot be read is never written over.
// A file this run did not read or write (another copy of the game wrote it, or the folder
// was replaced) is kept beside as ".bak" before the settings go over it.
// Lives on the application main's stack; the one alive is reachable through Active.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "basic/source/cPropertyMap.h"
#include "basic/source/win32/cNameId.h"
#include "graphics/source/directx/VideoMode.h"

class cConfig {
 public:
  // Sizes outside this range are not taken from the file (a zero height divides by
  // zero when the device is reset, a huge one reaches the window and back buffer).
  static constexpr std::int32_t kMinSize = 320;
  static constexpr std::int32_t kMaxSize = 16384;

  // Creates the settings folder <app data><developer>\<product>, reads its "config.xml"
  // and moves the log there.
  cConfig(const std::string& developer, const std::string& product, bool windowed);
  virtual ~cConfig();
  cConfig(const cConfig&) = delete;
  cConfig& operator=(const cConfig&) = delete;

  // Writes "config.xml" safely (the old file stays whole when writing fails); false,
  // logged, when it could not be written or when the file could not be read at start.
  bool Save();
  // The settings object alive now; null before the application main made it and after.
  static cConfig* Active() { return sActive; }
  // The file exists but could not be read: it is never written over.
  bool IsFileProtected() const { return mFileProtected; }
  // The temporary files a killed save of the settings may leave.
  static bool IsOwnSaveTarget(const std::string& name) { return name == "config.xml"; }

  // What the graphics device is created from.
  VideoMode GetVideoMode() const;
  // The settings folder, ending with a backslash.
  std::string GetFolder() const;
  std::string GetFilePath() const { return GetFolder() + "config.xml"; }
  cPropertyMap& GetProperties() { return mProperties; }
  // The keys in registration order, which is the order of the written file.
  const std::vector<cNameId>& GetKeys() const { return mKeys; }

 private:
  void Register();
  void Read();
  // Before the bytes are written: a file at the name that this run neither read nor wrote
  // is kept beside; false, logged, when it could not be.
  bool KeepForeignFile(const std::string& bytes);

  void GetWidth(std::int32_t* value) const;
  void SetWidth(const std::int32_t* value);
  void GetHeight(std::int32_t* value) const;
  void SetHeight(const std::int32_t* value);
  void GetBitsPerPixel(std::int32_t* value) const;
  void SetBitsPerPixel(const std::int32_t* value);
  void GetWindowed(bool* value) const;
  void SetWindowed(const bool* value);
  void GetWide(bool* value) const;
  void SetWide(const bool* value);
  void GetLanguage(std::string* value) const;
  void SetLanguage(const std::string* value);
  void GetSystemCursor(bool* value) const;
  void SetSystemCursor(const bool* value);
  void GetLowQuality(bool* value) const;
  void SetLowQuality(const bool* value);

  std::int32_t mWidth = 1024;
  std::int32_t mHeight = 768;
  std::int32_t mBitsPerPixel = 32;
  bool mFullScreen = true;
  bool mWide = false;
  cPropertyMap mProperties;
  std::string mProduct;
  std::string mDeveloper;
  std::vector<cNameId> mKeys;
  std::optional<std::string> mFileBytes;  // the file's bytes as this run last read or wrote them
  bool mFileProtected = false;
  std::uint32_t mProtectedError = 0;  // why the file could not be read or moved aside; 0: no reason
  static cConfig* sActive;
};
