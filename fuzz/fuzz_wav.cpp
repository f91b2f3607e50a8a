// WAV files.
#include "SoundFuzz.h"
#include "sound/source/dsound/cWavDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // At most 64 reads of up to 4099 bytes each.
  DecodeInput<cWavDecoder>(data, size);
  return 0;
}
