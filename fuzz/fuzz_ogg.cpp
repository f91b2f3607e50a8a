// Ogg Vorbis files.
#include "SoundFuzz.h"
#include "sound/source/dsound/cOggDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // DecodeInput returns early when this decoder's Create gives null.
  DecodeInput<cOggDecoder>(data, size);
  return 0;
}
