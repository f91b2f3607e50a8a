// Compiled text tables.
#include "FuzzSupport.h"
#include "resource_man/source/cTextsResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cMemoryStream stream;
  FillStream(stream, data, size);
  cNameId name("fuzz_texts");
  cTextsResource texts(&name, nullptr);
  texts.ReadCompiled(stream);
  return 0;
}
