// Compiled scene descriptions: the tables, then the tree built from them.
#include <string>

#include "FuzzSupport.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "game_scene/source/object/cSceneResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cMemoryStream stream;
  FillStream(stream, data, size);
  cSceneResource::Tables tables;
  std::string error;
  if (!cSceneResource::ReadTables(stream, &tables, &error)) return 0;
  cSceneDescription root;
  cSceneResource::ReadNodes(tables, 0, &root);
  return 0;
}
