// XML documents: parse, then walk every node.
#include "FuzzSupport.h"
#include "basic/source/xml/cXmlDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cMemoryStream stream;
  FillStream(stream, data, size);
  cXmlDocument document(stream);
  return 0;
}
