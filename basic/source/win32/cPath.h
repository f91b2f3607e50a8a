// The parts of one path: the path as given, its folder (before the last separator, '\'
// or '/'), its file name without extension and its lower-cased extension.
#pragma once

#include <string>

class cPath {
 public:
  cPath() = default;
  explicit cPath(const std::string& path);

  const std::string& GetPath() const { return mPath; }
  const std::string& GetDirectory() const { return mDirectory; }
  const std::string& GetName() const { return mName; }
  const std::string& GetExtension() const { return mExtension; }
  // The name with "." and the extension, or the name alone when there is none.
  std::string GetFileName() const;

 private:
  std::string mPath;
  std::string mDirectory;
  std::string mName;
  std::string mExtension;
};
