// Packed archives: opened as a container, every resource in it loaded and unloaded.
#include "FuzzSupport.h"
#include "resource_man/source/cResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = WriteInput("fuzz.pak", data, size);
  cResourceManager* manager = cResourceManager::Instance();
  manager->OpenContainer(path);
  manager->CloseAllContainers();
  return 0;
}
