// Text tables in both forms: the compiled table as a resource's bytes, and the XML form
// from the first element of the input read as a document.
#include "FuzzSupport.h"
#include "basic/source/xml/cXmlDocument.h"
#include "resource_man/source/cTextsResource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cNameId name("fuzz_texts");
  cTextsResource compiled(&name, new cInputSource(data, size));
  compiled.Load();

  cMemoryStream stream;
  FillStream(stream, data, size);
  cXmlDocument document(stream);
  cTextsResource xml(&name, nullptr);
  xml.Configure(document.GetRoot()->GetFirstChild());
  return 0;
}
