/*
 * Lists one folder, not its subfolders, by name suffix.
 */
#include "support/FuzzInputs.h"

#include <algorithm>
#include <filesystem>

std::vector<std::string> FuzzInputFiles(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> files;
  std::error_code error;
  // With the error code, a folder that can't be opened gives an empty list, not an exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      files.push_back(entry.path().string());
  }
  // Directory order is unspecified.
  std::sort(files.begin(), files.end());
  return files;
}
