// Property text: the integer, hexadecimal and floating forms of one value.
#include <string>

#include "FuzzSupport.h"
#include "basic/source/PropertyText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ParsePropertyInt(text);
  std::uint32_t hex = 0;
  ParsePropertyHex(text, &hex);
  ParsePropertyDouble(text);
  std::size_t at = 0;
  double value = 0;
  while (at < text.size() && ParsePropertyDoubleAt(text, &at, &value)) {
  }
  return 0;
}
