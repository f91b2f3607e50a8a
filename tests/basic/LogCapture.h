// Points the log into a temporary folder for one test and reads back what was written.
#pragma once

#include <string>

#include "basic/source/win32/cLog.h"
#include "support/TempFolder.h"

class LogCapture {
 public:
  LogCapture() {
    ResetLog();  // lets the log move into the folder below
    SetLogFolder(mFolder.Path() + "/");
  }
  std::string Text() const { return ReadFileText(mFolder.File("log.txt")); }

 private:
  TempFolder mFolder;
};
