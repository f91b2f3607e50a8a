// Graphics benchmark (not a test). Prints three ratios measured in one run:
//  1. a frame of 30 full-screen alpha-blended textured quads through cDirectGraphics and
//     the device, against the same frame written straight against GL in the same context;
//  2. a frame of 2000 small textured quads drawn one by one (as sprites and text are),
//     each with its own world matrix and tint and its texture bound again, against bare
//     GL doing the same per quad (a matrix, a tint handed on as a flat varying, a bind),
//     with the submitting thread's CPU time of both;
//  3. texture creation from a 1024 x 768 PNG and JPEG, against the bare decoder's decode
//     of the same bytes.
// The frames' ratios are medians of fifteen interleaved pairs of rounds, with their spread.
// The baseline is bare GL and the decoders themselves, so this program includes them.
#include <epoxy/gl.h>

#include <SDL.h>
#include <spng.h>
#include <cstdio>

#include <jpeglib.h>

#include <array>
#include <chrono>
#include <cstring>
#include <vector>

#include "BareGl.h"
#include "BareTarget.h"
#include "BenchFrames.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cCamera.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"

namespace {

using bench::Clock;
using bench::Seconds;
constexpr int kQuads = 30;
constexpr int kWidth = 1024, kHeight = 768;

// A photo-like image: smooth gradients with some noise, half transparent.
std::vector<std::uint8_t> MakeRgba() {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
  std::uint32_t seed = 12345;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      seed = seed * 214013 + 2531011;
      std::uint8_t noise = static_cast<std::uint8_t>((seed >> 16) & 15);
      std::uint8_t* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<std::uint8_t>(x / 4 + noise);
      p[1] = static_cast<std::uint8_t>(y / 3 + noise);
      p[2] = static_cast<std::uint8_t>((x + y) / 8);
      p[3] = 128;
    }
  return rgba;
}

std::vector<std::uint8_t> EncodePng(const std::vector<std::uint8_t>& rgba) {
  spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
  spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr = {};
  ihdr.width = kWidth;
  ihdr.height = kHeight;
  ihdr.bit_depth = 8;
  ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  spng_set_ihdr(ctx, &ihdr);
  spng_encode_image(ctx, rgba.data(), rgba.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
  size_t length = 0;
  int error = 0;
  auto* bytes = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &length, &error));
  std::vector<std::uint8_t> out(bytes, bytes + length);
  free(bytes);
  spng_ctx_free(ctx);
  return out;
}

// Quality 90, chroma sampled 2 x 2 (libjpeg's default); libjpeg's own error handler ends
// the program on a fault, which a benchmark may.
std::vector<std::uint8_t> EncodeJpeg(const std::vector<std::uint8_t>& rgba) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &jpeg, &size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_EXT_RGBA;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(&rgba[static_cast<size_t>(cinfo.next_scanline) * kWidth * 4]);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> out(jpeg, jpeg + size);
  free(jpeg);
  return out;
}

// The bare decoder: libjpeg's rows into one BGRA picture.
void DecodeJpegBare(const std::vector<std::uint8_t>& jpeg, std::vector<std::uint8_t>* out) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&cinfo);
  out->resize(static_cast<size_t>(cinfo.output_width) * cinfo.output_height * 4);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = &(*out)[static_cast<size_t>(cinfo.output_scanline) * cinfo.output_width * 4];
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
}

// --- The engine's frame ---

struct EngineFrame {
  cDirectGraphicsTexture texture;
  cCamera camera;

  void Draw() {
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    graphics->BeginFrame();
    camera.Apply();
    texture.Bind(0);
    cQuadGeometry& quad = graphics->GetQuadGeometry();
    for (int i = 0; i < kQuads; ++i) {
      graphics->SetWorldTransform(cMatrix::Identity());
      quad.DrawTinted(cColor(1, 1, 1, 1));
    }
    graphics->EndFrame();
    glFinish();
  }
};

// --- Many small quads through the engine ---

constexpr int kSprites = 2000, kSpriteSize = 16;

struct SpritePlace {
  float x, y;
  cColor tint;
};

std::vector<SpritePlace> MakePlaces() {
  std::vector<SpritePlace> places;
  std::uint32_t seed = 777;
  const cColor tints[4] = {cColor(1, 1, 1, 1), cColor(1, 0.5f, 0.5f, 1), cColor(0.5f, 1, 0.5f, 0.75f),
                           cColor(1, 1, 1, 0.5f)};
  for (int i = 0; i < kSprites; ++i) {
    seed = seed * 214013 + 2531011;
    float x = static_cast<float>((seed >> 8) % (kWidth - kSpriteSize));
    seed = seed * 214013 + 2531011;
    float y = static_cast<float>((seed >> 8) % (kHeight - kSpriteSize));
    places.push_back({x, y, tints[i % 4]});
  }
  return places;
}

struct EngineSprites {
  cDirectGraphicsTexture* texture = nullptr;
  cCamera* camera = nullptr;
  std::vector<cMatrix> worlds;
  std::vector<cColor> tints;

  void Init(const std::vector<SpritePlace>& places) {
    for (const SpritePlace& place : places) {
      // The quad geometry's screen rectangle scaled down to a sprite and moved into place.
      cMatrix m = cMatrix::Identity();
      m.m[0][0] = static_cast<float>(kSpriteSize) / kWidth;
      m.m[1][1] = static_cast<float>(kSpriteSize) / kHeight;
      m.m[3][0] = place.x;
      m.m[3][1] = place.y;
      worlds.push_back(m);
      tints.push_back(place.tint);
    }
  }

  void Draw() {
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    graphics->BeginFrame();
    camera->Apply();
    cQuadGeometry& quad = graphics->GetQuadGeometry();
    for (int i = 0; i < kSprites; ++i) {
      graphics->SetWorldTransform(worlds[i]);
      texture->Bind(0);
      quad.DrawTinted(tints[i]);
    }
    graphics->EndFrame();
    glFinish();
  }
};

// --- The same frame straight against GL ---

const char* kVs = "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec2 t; out vec2 vt;\n"
                  "void main(){ vt = t; gl_Position = vec4(p, 1.0); }\n";
const char* kFs = "#version 330 core\nin vec2 vt; uniform sampler2D s; uniform vec4 tint; out vec4 c;\n"
                  "void main(){ c = texture(s, vt) * tint; }\n";

struct BareFrame {
  GLuint program = 0, vao = 0, vbo = 0, ibo = 0, texture = 0;
  GLint tint = -1;
  bench::BareTarget target;

  void Init(const std::vector<std::uint8_t>& rgba) {
    target.Init(kWidth, kHeight);
    program = bench::LinkBare(kVs, kFs);
    tint = glGetUniformLocation(program, "tint");
    const float quad[] = {-1, -1, 0, 0, 1, -1, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, -1, 0, 1, 1};
    const std::uint16_t indices[] = {0, 1, 2, 2, 3, 0};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof indices, indices, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 20, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 20, reinterpret_cast<void*>(12));
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }

  void Draw() {
    target.Begin();
    glUseProgram(program);
    glBindVertexArray(vao);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (int i = 0; i < kQuads; ++i) {
      glUniform4f(tint, 1, 1, 1, 1);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    target.Present();
  }
};

const char* kSpriteVs = "#version 330 core\nlayout(location=0) in vec3 p; layout(location=1) in vec2 t; uniform mat4 m;\n"
                        "uniform vec4 tint; out vec2 vt; flat out vec4 vtint;\n"
                        "void main(){ vt = t; vtint = tint; gl_Position = m * vec4(p, 1.0); }\n";
const char* kSpriteFs = "#version 330 core\nin vec2 vt; flat in vec4 vtint; uniform sampler2D s; out vec4 c;\n"
                        "void main(){ c = texture(s, vt) * vtint; }\n";

struct BareSprites {
  GLuint program = 0;
  GLint matrix = -1, tint = -1;
  BareFrame* frame = nullptr;  // its target, quad buffers and texture
  std::vector<std::array<float, 16>> matrices;
  std::vector<std::array<float, 4>> tints;

  void Init(BareFrame* bare, const std::vector<SpritePlace>& places) {
    frame = bare;
    program = bench::LinkBare(kSpriteVs, kSpriteFs);
    matrix = glGetUniformLocation(program, "m");
    tint = glGetUniformLocation(program, "tint");
    for (const SpritePlace& place : places) {
      // The [-1, 1] quad scaled to a sprite and moved to its place in clip space.
      float sx = static_cast<float>(kSpriteSize) / kWidth, sy = static_cast<float>(kSpriteSize) / kHeight;
      float cx = (place.x + kSpriteSize / 2.0f) / kWidth * 2 - 1, cy = (place.y + kSpriteSize / 2.0f) / kHeight * 2 - 1;
      matrices.push_back({sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, cx, cy, 0, 1});
      tints.push_back({place.tint.r, place.tint.g, place.tint.b, place.tint.a});
    }
  }

  void Draw() {
    frame->target.Begin();
    glUseProgram(program);
    glBindVertexArray(frame->vao);
    glActiveTexture(GL_TEXTURE0);
    for (int i = 0; i < kSprites; ++i) {
      glUniformMatrix4fv(matrix, 1, GL_FALSE, matrices[i].data());
      glUniform4fv(tint, 1, tints[i].data());
      glBindTexture(GL_TEXTURE_2D, frame->texture);
      glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    }
    frame->target.Present();
  }
};

// Out of line, so that a profiler can be told to count only these frames.
template <typename Side>
__attribute__((noinline)) void RunFrames(Side& side, int frames) {
  for (int i = 0; i < frames; ++i) side.Draw();
}

}  // namespace

int main() {
  if (!bench::CreateDevice(kWidth, kHeight)) return 1;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  graphics->SetConfiguredFilter(platform::D3DTEXF_POINT);
  graphics->SetTextureFilter(platform::D3DTEXF_POINT);
  graphics->SetDepthTest(false);

  std::vector<std::uint8_t> rgba = MakeRgba();
  std::vector<std::uint8_t> png = EncodePng(rgba);
  std::vector<std::uint8_t> jpeg = EncodeJpeg(rgba);

  EngineFrame engine;
  {
    cMemoryStream stream;
    stream.Write(png.data(), static_cast<std::uint32_t>(png.size()));
    stream.Seek(0, cStream::kBegin);
    engine.texture.Load(stream, 0, platform::D3DPOOL_MANAGED);
  }
  engine.camera.SetOrtho(0.5f, -0.5f, kWidth, kHeight, 1, 2000);
  cMatrix look;
  look.SetLookAt(cVector3(0, 0, -1800), cVector3(0, 0, 0));
  engine.camera.SetView(look);
  BareFrame bare;
  bare.Init(rgba);

  // Each round is a pair of runs, one a side; the ratios are the medians of the pairs.
  const int rounds = 15, frames = 6;
  const int total = rounds * frames;
  // BENCH_SPRITES_ONLY=1 measures the small quads alone (for profiling their per-draw cost).
  const bool spritesOnly = std::getenv("BENCH_SPRITES_ONLY") != nullptr;
  if (!spritesOnly) {
    bench::Timing engineTiming, bareTiming;
    bench::Compare(engine, bare, rounds, frames, &engineTiming, &bareTiming);
    std::printf("frame of %d blended full-screen quads: device %.2f ms, bare GL %.2f ms, ratio %s\n", kQuads,
                1000 * engineTiming.total / total, 1000 * bareTiming.total / total,
                bench::PairRatios::Of(engineTiming.rounds, bareTiming.rounds).Describe().c_str());
  }

  std::vector<SpritePlace> places = MakePlaces();
  EngineSprites engineSprites;
  engineSprites.texture = &engine.texture;
  engineSprites.camera = &engine.camera;
  engineSprites.Init(places);
  BareSprites bareSprites;
  bareSprites.Init(&bare, places);
  bench::Timing spriteTiming, bareSpriteTiming;
  // BENCH_SPRITE_SIDE=engine or bare draws only that side's small quads (BENCH_FRAMES frames
  // after three to warm up) inside RunFrames, for a profiler: for example callgrind with
  // --toggle-collect='*RunFrames*'.
  if (const char* side = std::getenv("BENCH_SPRITE_SIDE")) {
    const char* count = std::getenv("BENCH_FRAMES");
    const int sideFrames = count ? std::atoi(count) : total;
    const bool engineSide = std::strcmp(side, "engine") == 0;
    for (int i = 0; i < 3; ++i) engineSide ? engineSprites.Draw() : bareSprites.Draw();
    auto start = Clock::now();
    const double cpuStart = bench::ThreadSeconds();
    if (engineSide) RunFrames(engineSprites, sideFrames);
    else RunFrames(bareSprites, sideFrames);
    const double cpu = bench::ThreadSeconds() - cpuStart, wall = Seconds(start);
    std::printf("%s side, %d frames of %d small quads: %.3f ms a frame, submitting thread's CPU %.3f ms\n",
                engineSide ? "device" : "bare GL", sideFrames, kSprites, 1000 * wall / sideFrames,
                1000 * cpu / sideFrames);
    DestroyServices();
    return 0;
  }
  bench::Compare(engineSprites, bareSprites, rounds, frames, &spriteTiming, &bareSpriteTiming);
  std::printf("frame of %d small quads drawn one by one: device %.2f ms, bare GL %.2f ms, ratio %s\n", kSprites,
              1000 * spriteTiming.total / total, 1000 * bareSpriteTiming.total / total,
              bench::PairRatios::Of(spriteTiming.rounds, bareSpriteTiming.rounds).Describe().c_str());
  std::printf("  submitting thread's CPU: device %.2f ms, bare GL %.2f ms, ratio %s\n", 1000 * spriteTiming.cpu / total,
              1000 * bareSpriteTiming.cpu / total,
              bench::PairRatios::Of(spriteTiming.roundsCpu, bareSpriteTiming.roundsCpu).Describe().c_str());
  if (spritesOnly) {
    DestroyServices();
    return 0;
  }

  // Texture creation against the bare decoders.
  auto decodePng = [&]() {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    size_t size = 0;
    spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
    std::vector<std::uint8_t> out(size);
    spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    spng_ctx_free(ctx);
  };
  auto decodeJpeg = [&]() {
    std::vector<std::uint8_t> out;
    DecodeJpegBare(jpeg, &out);
  };
  auto create = [&](const std::vector<std::uint8_t>& bytes) {
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, cStream::kBegin);
    cDirectGraphicsTexture texture;
    auto start = Clock::now();
    texture.Load(stream, 0, platform::D3DPOOL_MANAGED);
    return Seconds(start);
  };
  auto timed = [](auto work) {
    auto start = Clock::now();
    work();
    return Seconds(start);
  };
  double pngCreate = 0, pngDecode = 0, jpegCreate = 0, jpegDecode = 0;
  const int repeats = 12;
  create(png);
  decodePng();
  for (int i = 0; i < repeats; ++i) {
    pngCreate += create(png);
    pngDecode += timed(decodePng);
    jpegCreate += create(jpeg);
    jpegDecode += timed(decodeJpeg);
  }
  std::printf("1024x768 PNG: texture %.2f ms, bare decode %.2f ms, ratio %.3f\n", 1000 * pngCreate / repeats,
              1000 * pngDecode / repeats, pngCreate / pngDecode);
  std::printf("1024x768 JPEG: texture %.2f ms, bare decode %.2f ms, ratio %.3f\n", 1000 * jpegCreate / repeats,
              1000 * jpegDecode / repeats, jpegCreate / jpegDecode);
  DestroyServices();
  return 0;
}
