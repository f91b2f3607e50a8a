/*
 * Gives the process a randomly named folder under the temporary directory and puts inputs there as
 * files, for readers that take a path instead of a stream.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <fstream>
#include <random>

#include "basic/source/win32/Folders.h"

std::string FuzzFolder() {
  static const std::string folder = [] {
    const char* base = std::getenv("TMPDIR");
    std::random_device random;
    std::string path = std::string(base && *base ? base : "/tmp") + "/velmora_fuzz_" + std::to_string(random());
    CreateDirectoryRecursive(path + "/");
    return path;
  }();
  return folder;
}

std::string WriteInput(const std::string& name, const std::uint8_t* data, std::size_t size) {
  const std::string path = FuzzFolder() + "/" + name;
  // Truncating leaves no tail of a longer earlier input, and the stream closes on return, before
  // the caller opens the path.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}
