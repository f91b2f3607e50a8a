// Shared by the resource tests: a temporary folder that also receives the log, files
// written into it, and a fresh resource manager per test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcesContainer.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

// Gives each test its own services: SetUp and TearDown both destroy them, so a test finds no
// container, resource or text left by the one before. Paths passed to Write are relative to mTemp,
// while the container calls take the full path that Path returns.
class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old services go first, so that Instance below makes a new manager. The log folder is set
    // before that, so that even the manager's first messages land in the log.txt which LogText
    // reads.
    DestroyServices();
    ResetLog();
    SetLogFolder(mTemp.Path() + "/");
    cResourceManager::Instance();
  }
  void TearDown() override { DestroyServices(); }

  std::string LogText() const { return ReadFileText(mTemp.File("log.txt")); }
  std::string Path(const std::string& relative) const { return mTemp.File(relative); }

  // Writes the bytes, making the folders on the way.
  void Write(const std::string& relative, const std::string& bytes) {
    const std::string path = Path(relative);
    // The folder part keeps its trailing slash: "pack/menu.xml" creates "pack/" under the
    // temporary folder.
    CreateDirectoryRecursive(path.substr(0, path.find_last_of('/') + 1));
    WriteFileText(path, bytes);
  }

  static cResourceManager* Manager() { return cResourceManager::Instance(); }
  static const std::vector<cResource*>& ResourcesOf(const std::string& path) {
    // Static because a reference is returned: the empty list for a container that is not open must
    // outlive the call.
    static const std::vector<cResource*> kNone;
    cResourcesContainer* container = Manager()->FindContainer(path);
    return container ? container->GetResources() : kNone;
  }
  // The container packed into a memory stream.
  static std::string Pack(const std::string& path, bool* complete = nullptr) {
    cMemoryStream archive;
    bool ok = Manager()->PackContainer(path, archive);
    // The bytes are returned even when packing reports failure; only a caller that passes complete
    // can tell.
    if (complete) *complete = ok;
    return std::string(reinterpret_cast<const char*>(archive.GetBuffer()), archive.Size());
  }

  TempFolder mTemp;
};

// Lowest byte first, whatever the machine's own order: U32(1000) gives the bytes E8 03 00 00.
inline std::string U32(std::uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

inline std::string FixtureBytes(const std::string& name) {
  return ReadFileText(std::string(VELMORA_FIXTURES) + "/" + name);
}
