// Movie benchmark (not a test). Two generated 1024 x 768 movies of two seconds at 25
// frames a second, made with the sample movies' encoder settings:
//  - "scene", the main figure: a detailed landscape (gradients, textured ground, edged
//    buildings, fine detail fixed to the ground) that the view pans across and zooms
//    into while a ball and a cart cross it, as the movies a game shows are;
//  - "grain", the worst case: flat fields under fresh random grain of +-24 on every luma
//    sample of every frame, so that nothing is predictable from one frame to the next,
//    every block is coded and post-processing works on every block.
// Each movie is decoded three ways in one run, in nine rounds:
//  1. bare libtheora at its highest post-processing level: demux, decode and take the
//     Y'CbCr planes of every frame;
//  2. the same with post-processing off;
//  3. the engine: cMovieStream decoding each frame due (starting at the highest level, as
//     the player does), converting it into the texture and putting it on the device with
//     one draw of a speck (the device uploads a locked texture at its next draw).
// Each round times 1 and 3 as a pair, the first of the two taking turns, and 2 apart.
// Prints for each movie the engine's time as a ratio of the bare decode at the same
// post-processing level - the median of the pairs' ratios, with their quartiles and
// range - and how many times faster than real time each side runs (median times).
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchFrames.h"
#include "basic/source/cMemoryStream.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "tools/MovieReader.h"
#include "tools/MovieWriter.h"
#include "video/source/cMovieStream.h"
#include "video/source/cOggFile.h"
#include "video/source/cTheoraStream.h"

namespace {

constexpr int kFramesPerSecond = 25;
constexpr int kSeconds = 2;
constexpr int kFrames = kFramesPerSecond * kSeconds;
constexpr int kHighest = movie_reader::kHighestLevel;

// One engine round: the decoder's level at the start and after playing, and the seconds
// of each part of the work.
struct EngineRound {
  int startLevel = -1;
  int endLevel = -1;
  double setUp = 0;       // the stream, the decoder and the texture made
  double decoding = 0;
  double conversion = 0;  // into the locked texture
  double device = 0;      // the upload at the draw, and the device finishing its work
};

// Every frame through the engine into a texture and onto the device; returns the frames
// copied.
int EngineDecode(const std::vector<std::uint8_t>& file, EngineRound* round) {
  const bench::Clock::time_point setUp = bench::Clock::now();
  cMemoryStream bytes;
  bytes.Write(file.data(), static_cast<std::uint32_t>(file.size()));
  cMovieStream movie(cSoundFile(&bytes, nullptr, 0, static_cast<std::int32_t>(file.size())));
  cSoundCursor cursor;
  movie.Rewind(cursor);
  std::unique_ptr<cDirectGraphicsTexture> texture(movie.CreateTexture());
  cOggFile* ogg = cMovieStream::GetOggFile(cursor);
  cTheoraStream* theora = ogg ? ogg->GetTheora() : nullptr;
  if (theora) round->startLevel = theora->GetPostProcessingLevel();
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  // A quad far smaller than a pixel: the device uploads the texture at the draw whatever
  // the quad covers, and the software rasterizer then shades next to nothing.
  cMatrix speck = cMatrix::Identity();
  speck.m[0][0] = speck.m[1][1] = 1e-6f;
  int frames = 0;
  round->setUp = bench::Seconds(setUp);
  for (int i = 0; i < kFrames && texture && theora; ++i) {
    ogg->clock = (i + 0.5) / kFramesPerSecond;
    ogg->SyncClock();
    // The copy decodes up to the same time first; timed apart here, it finds the frame ready.
    bench::Clock::time_point start = bench::Clock::now();
    theora->DecodeUpTo(ogg->display);
    round->decoding += bench::Seconds(start);
    start = bench::Clock::now();
    if (movie.CopyFrameBGRA(cursor, texture.get())) ++frames;
    round->conversion += bench::Seconds(start);
    start = bench::Clock::now();
    GetD3DDevice()->BeginScene();
    graphics->SetWorldTransform(speck);
    texture->Bind(0);
    graphics->GetQuadGeometry().DrawTinted(cColor(1, 1, 1, 1));
    GetD3DDevice()->EndScene();
    // The frame's present would hand the draw to the device's threads now, not at the next
    // upload.
    glFlush();
    round->device += bench::Seconds(start);
  }
  const bench::Clock::time_point start = bench::Clock::now();
  glFinish();
  round->device += bench::Seconds(start);
  if (theora) round->endLevel = theora->GetPostProcessingLevel();
  delete cursor.state;
  return frames;
}

std::vector<std::uint8_t> Movie(const std::string& name) {
  movie_writer::MovieParams params;
  params.frameWidth = params.pictureWidth = 1024;
  params.frameHeight = params.pictureHeight = 768;
  params.framesPerSecond = kFramesPerSecond;
  params.seconds = kSeconds;
  params.sound = false;
  if (name == "grain") params.noise = 24;
  else params.content = movie_writer::Content::kScene;
  return movie_writer::WriteMovie(params);
}

// Both sides on one movie in interleaved pairs, the first side of a pair taking turns;
// prints its lines under the label.
bool Measure(const char* label, const std::vector<std::uint8_t>& file) {
  constexpr int kPairs = 9;
  std::vector<double> bareTimes, bareOffTimes, engineTimes;
  bench::PairRatios pairs;
  int bareFrames = kFrames, engineFrames = kFrames;
  EngineRound best;
  double bestEngine = 1e9;
  auto bare = [&] {
    const bench::Clock::time_point start = bench::Clock::now();
    bareFrames = std::min(bareFrames, movie_reader::DecodeFrames(file, kHighest));
    bareTimes.push_back(bench::Seconds(start));
  };
  auto engine = [&] {
    const bench::Clock::time_point start = bench::Clock::now();
    EngineRound parts;
    engineFrames = std::min(engineFrames, EngineDecode(file, &parts));
    engineTimes.push_back(bench::Seconds(start));
    if (engineTimes.back() < bestEngine) bestEngine = engineTimes.back(), best = parts;
  };
  // Untimed first: neither side's pairs pay for first use (the device's programs, fresh
  // memory pages).
  EngineRound warmUp;
  EngineDecode(file, &warmUp);
  movie_reader::DecodeFrames(file, kHighest);
  for (int pair = 0; pair < kPairs; ++pair) {
    if (pair % 2 == 0) {
      engine();
      bare();
    } else {
      bare();
      engine();
    }
    pairs.Add(engineTimes.back(), bareTimes.back());
    // Outside the pair: only its real-time multiple is given.
    const bench::Clock::time_point start = bench::Clock::now();
    movie_reader::DecodeFrames(file, 0);
    bareOffTimes.push_back(bench::Seconds(start));
  }
  const double bareTime = bench::MedianOf(bareTimes), bareOff = bench::MedianOf(bareOffTimes),
               engineTime = bench::MedianOf(engineTimes);
  std::printf("%s, %d frames, medians of %d rounds: bare decode at the highest post-processing level %.1f ms (%d "
              "frames), with it off %.1f ms; engine into the texture and onto the device %.1f ms (%d frames, level %d "
              "at the start, %d at the end)\n",
              label, kFrames, kPairs, bareTime * 1000, bareFrames, bareOff * 1000, engineTime * 1000, engineFrames,
              best.startLevel, best.endLevel);
  std::printf("  of the engine's fastest round: set-up %.2f ms; per frame: decoding %.2f ms, conversion into the "
              "texture %.2f ms, onto the device %.2f ms\n",
              best.setUp * 1000, best.decoding * 1000 / kFrames, best.conversion * 1000 / kFrames,
              best.device * 1000 / kFrames);
  std::printf("%s: ratio engine / bare decode at the same post-processing level: %s\n", label,
              pairs.Describe(3).c_str());
  std::printf("%s: real-time multiple: engine %.1f; the bare decoder alone %.1f at that level, %.1f with "
              "post-processing off\n",
              label, kSeconds / engineTime, kSeconds / bareTime, kSeconds / bareOff);
  return bareFrames == kFrames && engineFrames == kFrames;
}

}  // namespace

int main() {
  if (!bench::CreateDevice(1024, 768)) return 1;

  // BENCH_VIDEO_SIDE=bare, bare-off or engine decodes one movie (BENCH_VIDEO_MOVIE=scene,
  // the default, or grain) once on that side only, for a profiler (callgrind counts the
  // same instructions under any load); BENCH_VIDEO_SIDE=levels times the bare decoder at
  // every post-processing level of both movies.
  if (const char* side = std::getenv("BENCH_VIDEO_SIDE")) {
    const std::string name = side;
    const char* movie = std::getenv("BENCH_VIDEO_MOVIE");
    if (name == "levels") {
      const std::vector<std::uint8_t> scene = Movie("scene"), grain = Movie("grain");
      EngineRound round;
      EngineDecode(scene, &round);
      for (const auto& [label, bytes] : {std::make_pair("scene", &scene), std::make_pair("grain", &grain)})
        for (int level = 0; level <= round.startLevel; ++level) {
          double best = 1e9;
          for (int round = 0; round < 3; ++round) {
            const bench::Clock::time_point start = bench::Clock::now();
            movie_reader::DecodeFrames(*bytes, level);
            best = std::min(best, bench::Seconds(start));
          }
          std::printf("%s, bare decoder at post-processing level %d: %.2f ms a frame, %.1f x real time\n", label,
                      level, best * 1000 / kFrames, kSeconds / best);
        }
    } else {
      const std::vector<std::uint8_t> file = Movie(movie ? movie : "scene");
      EngineRound round;
      const int frames =
          name == "engine" ? EngineDecode(file, &round) : movie_reader::DecodeFrames(file, name == "bare" ? kHighest : 0);
      std::printf("%s: %d frames\n", side, frames);
    }
    DestroyServices();
    return 0;
  }

  const std::vector<std::uint8_t> scene = Movie("scene"), grain = Movie("grain");
  if (scene.empty() || grain.empty()) return 1;
  bool ok = Measure("scene movie", scene);
  ok = Measure("worst case, grain movie", grain) && ok;
  DestroyServices();
  return ok ? 0 : 1;
}
