// The game's content tables: the strategy guide and the dialogues.
#include "GameTablesFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadGameTablesInput(FuzzFolder() + "/tables", data, size);
  return 0;
}
