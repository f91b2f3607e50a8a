// The set-up most tests share: no services at the start, the log in a temporary folder
// of the test's own (read back with LogText), files written into that folder, and no
// services left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "support/TempFolder.h"

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DestroyServices();
    ResetLog();
    SetLogFolder(mTemp.Path() + "/");
  }
  void TearDown() override { DestroyServices(); }

  std::string LogText() const { return ReadFileText(mTemp.File("log.txt")); }
  std::string Path(const std::string& relative) const { return mTemp.File(relative); }
  // Writes the bytes, making the folders on the way.
  void Write(const std::string& relative, const std::string& bytes) {
    const std::string path = Path(relative);
    CreateDirectoryRecursive(path.substr(0, path.find_last_of('/') + 1));
    WriteFileText(path, bytes);
  }

  TempFolder mTemp;
};
