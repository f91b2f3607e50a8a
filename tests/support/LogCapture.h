// Sends the log into a temporary folder for the life of the object, so a test can
// read back exactly what was written.
#pragma once

#include <string>

#include "basic/source/win32/cLog.h"
#include "support/TempFolder.h"

class LogCapture {
 public:
  LogCapture() {
    ResetLog();
    SetLogFolder(mFolder.Path() + "/");
  }
  std::string Text() const { return ReadFileText(GetLogPath()); }
  void Clear() { TruncateLog(); }

 private:
  TempFolder mFolder;
};

// How often the text occurs in the log.
inline int CountOf(const std::string& log, const std::string& text) {
  int count = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size())) ++count;
  return count;
}
