// What the movie target does with an input, shared with the test that replays the inputs
// kept from fuzzing: the bytes opened as an "ogv" movie, its pictures decoded over the
// first seconds (copied into a texture when one is given) and its sound read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "video/source/cMovieStream.h"
#include "video/source/cOggFile.h"

inline void PlayMovieInput(const std::uint8_t* data, std::size_t size, bool withTexture) {
  cMemoryStream bytes;
  FillStream(bytes, data, size);
  cMovieStream movie(cSoundFile(&bytes, nullptr, 0, static_cast<std::int32_t>(size)));
  cSoundCursor cursor;
  movie.Rewind(cursor);
  std::unique_ptr<cDirectGraphicsTexture> texture(withTexture ? movie.CreateTexture() : nullptr);
  std::vector<std::uint8_t> sound(17640);
  for (double t = 0; t < 3.0 && movie.HasMore(cursor); t += 0.25) {
    if (cOggFile* ogg = cMovieStream::GetOggFile(cursor)) {
      ogg->clock = t;
      ogg->SyncClock();
    }
    movie.CopyFrameBGRA(cursor, texture.get());
    if (!cursor.end) movie.Read(cursor, sound.data(), static_cast<std::uint32_t>(sound.size()));
  }
  delete cursor.state;
}
