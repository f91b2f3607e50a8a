// The stream encodings: strings, wide strings, their vectors and UTF-8 conversion.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "basic/source/cStream.h"
#include "basic/source/win32/Strings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Each kind gets a new stream over the whole input, so where one reader stops does not shift
  // what the next one sees.
  for (int kind = 0; kind < 4; ++kind) {
    cMemoryStream stream;
    FillStream(stream, data, size);
    std::string text;
    std::u16string wide;
    std::vector<std::string> texts;
    std::vector<std::u16string> wides;
    switch (kind) {
      // This loop and the next end only when a read returns false, so the readers must report
      // failure once the data runs out.
      case 0: while (ReadString(stream, text)) {} break;
      case 1: while (ReadWideString(stream, wide)) WideToUtf8String(wide); break;
      case 2: ReadStringVector(stream, texts); break;
      default: ReadWideStringVector(stream, wides); break;
    }
  }
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Utf8ToWideString(bytes);
  return 0;
}
