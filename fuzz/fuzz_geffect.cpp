// Compiled "geffect" tables.
#include "FuzzSupport.h"
#include "graphics/source/directx/cEffectResource.h"
#include "resource_man/source/cFileSource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The resource below is given a file source, so the input goes through disk; each run overwrites
  // the same file.
  const std::string path = WriteInput("fuzz.geffect", data, size);
  cNameId name("fuzz_effect");
  cEffectResource effect(&name, new cFileSource(path));
  effect.Load();
  effect.Unload();
  return 0;
}
