// The WAV and Ogg targets: the input opened by a decoder, then read for a while in
// odd-sized pieces.
#pragma once

#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundFile.h"

template <typename Decoder>
void DecodeInput(const std::uint8_t* data, std::size_t size) {
  cMemoryStream stream;
  FillStream(stream, data, size);
  cSoundFile file(&stream, nullptr, 0, static_cast<std::int32_t>(size));
  std::unique_ptr<cSoundDecoder> decoder(Decoder::Create(file));
  if (!decoder) return;
  std::vector<unsigned char> out(4099);
  cSoundCursor cursor;
  for (int i = 0; i < 64 && !cursor.end; ++i) {
    if (decoder->Read(cursor, out.data(), static_cast<std::uint32_t>(out.size())) == 0) break;
  }
}
