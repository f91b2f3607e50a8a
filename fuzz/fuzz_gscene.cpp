// "gscene" files: read, then every node made a model and every clip of it played.
#include <string>

#include "FuzzSupport.h"
#include "GSceneFuzz.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterGSceneResource();
    return true;
  }();
  (void)registered;
  cMemoryStream stream;
  FillStream(stream, data, size);
  cGScene probe;
  std::string error;
  if (!probe.Read(stream, &error)) return 0;

  WriteInput("fuzz.gscene", data, size);
  cResourceManager* manager = cResourceManager::Instance();
  if (!manager->OpenContainer(FuzzFolder())) return 0;
  PlayEveryModel(probe, cNameId("fuzz"));
  manager->CloseAllContainers();
  return 0;
}
