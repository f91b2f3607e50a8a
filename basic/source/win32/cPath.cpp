/*
 * Splits a path once, on construction, into parts the getters hand out.
 */
#include "basic/source/win32/cPath.h"

#include "basic/source/win32/Strings.h"

cPath::cPath(const std::string& path) : mPath(path) {
  std::size_t separator = path.find_last_of("\\/");
  std::string file = path;
  if (separator != std::string::npos) {
    mDirectory = path.substr(0, separator);
    file = path.substr(separator + 1);
  }
  // Sought in the file name alone, so "a.b\c" has no extension.
  std::size_t dot = file.rfind('.');
  if (dot == std::string::npos) {
    mName = file;
  } else {
    mName = file.substr(0, dot);
    mExtension = ToLower(file.substr(dot + 1));
  }
}

// "A.TXT" comes back as "A.txt", and "a." as "a".
std::string cPath::GetFileName() const {
  return mExtension.empty() ? mName : mName + "." + mExtension;
}
