// Ogg Vorbis files: opened, then decoded for a while.
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "sound/source/dsound/cOggDecoder.h"
#include "sound/source/dsound/cSoundCursor.h"
#include "sound/source/dsound/cSoundFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  cMemoryStream stream;
  FillStream(stream, data, size);
  cSoundFile file(&stream, nullptr, 0, static_cast<std::int32_t>(size));
  std::unique_ptr<cSoundDecoder> decoder(cOggDecoder::Create(file));
  if (!decoder) return 0;
  std::vector<unsigned char> out(4096);
  cSoundCursor cursor;
  for (int i = 0; i < 64 && !cursor.end; ++i) {
    if (decoder->Read(cursor, out.data(), static_cast<std::uint32_t>(out.size())) == 0) break;
  }
  return 0;
}
