// Subtitle tables of movies, shown by a movie player on the real device of an off-screen
// window.
#include "FuzzDevice.h"
#include "FuzzSupport.h"
#include "SubtitlesFuzz.h"

#ifndef VELMORA_SOURCE_DIR
#error "the sample movie is taken from the source tree"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = OpenFuzzDevice("VelmoraFuzzSubtitles");
  if (!ready) return 0;
  ShowSubtitlesInput(FuzzFolder() + "/subtitles", VELMORA_SOURCE_DIR "/data/game_pack/movies/intro_sample.ogv", data,
                     size);
  return 0;
}
