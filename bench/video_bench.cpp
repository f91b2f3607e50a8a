// Movie benchmark (not a test). Decodes a generated 1024 x 768 movie (two seconds at 25
// frames a second, colour fields with grain) twice in one run:
//  1. bare libtheora: demux, decode and take the Y'CbCr planes of every frame;
//  2. the engine: cMovieStream decoding each frame due and converting it into a texture.
// Prints the engine's time as a ratio of the bare decode (with post-processing off, and
// at the highest level, where the engine starts), and how many times faster than real
// time the engine's path runs.
#include <SDL.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "tools/MovieWriter.h"
#include "video/source/cMovieStream.h"
#include "video/source/cOggFile.h"

namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

constexpr int kFramesPerSecond = 25;
constexpr int kSeconds = 2;

// Every frame through libtheora alone; returns the frames decoded.
int BareDecode(const std::vector<std::uint8_t>& file, bool bestQuality) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
  std::copy(file.begin(), file.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  th_info info;
  th_comment comment;
  th_info_init(&info);
  th_comment_init(&comment);
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  ogg_stream_state stream;
  bool found = false;
  int headers = 0, frames = 0;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) > 0) {
    if (ogg_page_bos(&page) && !found) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      found = true;
    }
    if (!found) continue;
    ogg_stream_pagein(&stream, &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&stream, &packet) > 0) {
      if (headers < 3) {
        if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) ++headers;
        if (headers == 3) decoder = th_decode_alloc(&info, setup);
        if (headers == 3 && decoder && bestQuality) {
          // The engine starts at the highest post-processing level.
          int level = 0;
          th_decode_ctl(decoder, TH_DECCTL_GET_PPLEVEL_MAX, &level, sizeof level);
          th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &level, sizeof level);
        }
        continue;
      }
      ogg_int64_t granule = 0;
      if (decoder && th_decode_packetin(decoder, &packet, &granule) >= 0) {
        th_ycbcr_buffer planes;
        th_decode_ycbcr_out(decoder, planes);
        ++frames;
      }
    }
  }
  if (decoder) th_decode_free(decoder);
  if (setup) th_setup_free(setup);
  if (found) ogg_stream_clear(&stream);
  th_comment_clear(&comment);
  th_info_clear(&info);
  ogg_sync_clear(&sync);
  return frames;
}

// Every frame through the engine into a texture; returns the frames copied.
int EngineDecode(const std::vector<std::uint8_t>& file) {
  cMemoryStream bytes;
  bytes.Write(file.data(), static_cast<std::uint32_t>(file.size()));
  cMovieStream movie(cSoundFile(&bytes, nullptr, 0, static_cast<std::int32_t>(file.size())));
  cSoundCursor cursor;
  movie.Rewind(cursor);
  std::unique_ptr<cDirectGraphicsTexture> texture(movie.CreateTexture());
  cOggFile* ogg = cMovieStream::GetOggFile(cursor);
  int frames = 0;
  for (int i = 0; i < kFramesPerSecond * kSeconds && texture; ++i) {
    ogg->clock = (i + 0.5) / kFramesPerSecond;
    ogg->SyncClock();
    if (movie.CopyFrameBGRA(cursor, texture.get())) ++frames;
  }
  delete cursor.state;
  return frames;
}

}  // namespace

int main() {
  if (!getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (!cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraBench", false)) return 1;
  if (!cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 1024, 768), RequestedShaderVersions()))
    return 1;
  movie_writer::MovieParams params;
  params.frameWidth = params.pictureWidth = 1024;
  params.frameHeight = params.pictureHeight = 768;
  params.framesPerSecond = kFramesPerSecond;
  params.seconds = kSeconds;
  params.sound = false;
  params.noise = 24;
  std::vector<std::uint8_t> file = movie_writer::WriteMovie(params);
  if (file.empty()) return 1;

  // BENCH_VIDEO_SIDE=bare, bare-best or engine decodes the movie once on that side only,
  // for a profiler (callgrind counts the same instructions under any load).
  if (const char* side = std::getenv("BENCH_VIDEO_SIDE")) {
    const std::string name = side;
    const int frames = name == "engine" ? EngineDecode(file) : BareDecode(file, name == "bare-best");
    std::printf("%s: %d frames\n", side, frames);
    DestroyServices();
    return 0;
  }

  constexpr int kRounds = 3;
  double bare = 1e9, bareBest = 1e9, engine = 1e9;
  int bareFrames = 0, engineFrames = 0;
  for (int round = 0; round < kRounds; ++round) {
    Clock::time_point start = Clock::now();
    bareFrames = BareDecode(file, false);
    bare = std::min(bare, Seconds(start));
    start = Clock::now();
    BareDecode(file, true);
    bareBest = std::min(bareBest, Seconds(start));
    start = Clock::now();
    engineFrames = EngineDecode(file);
    engine = std::min(engine, Seconds(start));
  }
  std::printf("movie 1024x768, %d frames: bare decode %.1f ms (%d frames), engine into texture %.1f ms (%d frames)\n",
              kFramesPerSecond * kSeconds, bare * 1000, bareFrames, engine * 1000, engineFrames);
  std::printf("ratio engine / bare decode with post-processing off: %.2f\n", engine / bare);
  std::printf("ratio engine / bare decode at the same post-processing level: %.2f\n", engine / bareBest);
  std::printf("real-time multiple: engine %.1f; the bare decoder alone %.1f at that level, %.1f with post-processing "
              "off\n",
              kSeconds / engine, kSeconds / bareBest, kSeconds / bare);
  DestroyServices();
  return 0;
}
