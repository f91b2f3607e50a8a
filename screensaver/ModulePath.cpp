/*
 * Finds the running program's file on disk and cuts its path, title and folder out of that one
 * result. ModuleTitle and ModuleFolder both go through ModulePath, so each call searches the file
 * system again.
 */
#include "screensaver/ModulePath.h"

#include "platform/sys/files.h"
#include "platform/sys/sys.h"

namespace {
std::size_t LastSeparator(const std::string& path) { return path.find_last_of("\\/"); }
}  // namespace

std::string ModulePath() {
  const std::string module = platform::ProgramPath();
  const std::size_t separator = LastSeparator(module);
  const std::string folder = separator == std::string::npos ? std::string() : module.substr(0, separator);
  // The name as the folder lists it, not as the program was started by.
  const std::string started = separator == std::string::npos ? module : module.substr(separator + 1);
  std::string name;
  // The first file found is the fallback; an entry whose name equals the started name exactly,
  // case included, takes its place.
  for (const platform::FoundFile& file : platform::FindFiles(module))
    if (!file.isFolder && (name.empty() || file.name == started)) name = file.name;
  return folder + "\\" + name;
}

std::string ModuleTitle() {
  const std::string path = ModulePath();
  const std::size_t separator = LastSeparator(path);
  std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
  const std::size_t dot = name.find_last_of('.');
  // Only the last dot counts: "a.b.scr" gives "a.b".
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string ModuleFolder() {
  const std::string path = ModulePath();
  const std::size_t separator = LastSeparator(path);
  return separator == std::string::npos ? std::string() : path.substr(0, separator);
}
