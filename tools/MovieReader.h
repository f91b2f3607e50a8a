// Decodes a movie's Theora frames with libtheora alone, without the engine: the bare side
// of the movie benchmark and the reference picture of the movie tests.
#pragma once

#include <theora/theoradec.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace movie_reader {

constexpr int kHighestLevel = -1;  // as a post-processing level: the decoder's maximum

// Decodes every frame of the file's first Theora stream at the post-processing level,
// handing each frame's planes to the callback (null: none); returns the frames decoded.
int DecodeFrames(const std::vector<std::uint8_t>& file, int level,
                 const std::function<void(const th_ycbcr_buffer&)>& frame = nullptr);

}  // namespace movie_reader
