// Scene descriptions in XML: the "resource" element of a descriptor document.
#include "FuzzSupport.h"
#include "basic/source/xml/cXmlDocument.h"
#include "game_scene/source/object/cSceneResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cMemoryStream stream;
  FillStream(stream, data, size);
  cXmlDocument document(stream);
  cNameId name("fuzz_scene");
  cSceneResource resource(&name, nullptr);
  if (const cXmlNode* element = document.GetRoot()->FindChild(cNameId("resource"))) resource.Configure(element);
  return 0;
}
