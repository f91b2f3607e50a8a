// Location benchmark: the demo location "demo_shore" is built from packed archives of the
// game and audio packs, as the location loader builds it (the scene, its models and
// every texture they name, the step sound), its pictures are put on the device with one
// small draw each (the device uploads a texture at its first draw), and it is deleted so
// that its resources unload and the next round loads them again. The baseline does the
// same work bare: it reads the same files straight from data/, decodes the same pictures
// with the bare PNG decoder, uploads each through bare GL and draws it once on a quad a
// pixel wide (the software rasterizer does real work only when a texture is drawn). Both
// run in this process, best of several rounds each; the figure is their ratio.
#include <epoxy/gl.h>
#include <spng.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BareGl.h"
#include "BenchFrames.h"
#include "basic/source/cFileStream.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cMoviePlayer.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "graphics/source/directx/cTextureResource.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "script/source/cScriptServer.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/cGameLocation.h"

namespace {

constexpr int kRounds = 7;

std::vector<char> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bare GL that draws a texture on a quad a pixel wide.
struct BareQuad {
  GLuint program = 0, vao = 0, vbo = 0;

  void Init() {
    const char* vs = "#version 330 core\nlayout(location=0) in vec2 p; out vec2 t;\n"
                     "void main(){ t = p; gl_Position = vec4(p * 0.002 - 1.0, 0.0, 1.0); }\n";
    const char* fs = "#version 330 core\nin vec2 t; uniform sampler2D s; out vec4 c;\n"
                     "void main(){ c = texture(s, t); }\n";
    program = bench::LinkBare(vs, fs);
    const float quad[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
    glBindVertexArray(0);
  }
  void Release() {
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
  }
  void Draw(GLuint texture) const {
    glUseProgram(program);
    glBindVertexArray(vao);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLES, 0, 6);
  }
};

// One PNG decoded, uploaded into a new GL texture (appended to names) and drawn once; its
// decoded bytes, 0 when it does not decode.
std::size_t UploadPng(const std::vector<char>& bytes, const BareQuad& quad, std::vector<GLuint>* names) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, bytes.data(), bytes.size());
  std::size_t size = 0;
  spng_ihdr ihdr{};
  if (spng_get_ihdr(ctx, &ihdr) != 0 || spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) != 0) size = 0;
  std::vector<unsigned char> rgba(size);
  if (size && spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) size = 0;
  spng_ctx_free(ctx);
  if (size == 0) return 0;
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(ihdr.width), static_cast<GLsizei>(ihdr.height), 0,
               GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  quad.Draw(name);
  names->push_back(name);
  return size;
}

// The location's pictures on the device: each bound to one quad a pixel wide and drawn,
// in a scene of its own without the clear and present of a frame, which the bare side
// has no counterpart of. Out of line, so that a profiler can be told to count only this.
__attribute__((noinline)) void DrawPictures(const std::vector<cTextureResource*>& textures) {
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  GetD3DDevice()->BeginScene();
  // The view and projection are the device's own (identity): the virtual screen's quad
  // scaled to the bare side's size, 0.002 units square, around the centre of the top-left
  // pixel, so that it covers that one pixel as the bare quad covers one.
  const cRect& screen = graphics->GetVirtualScreen();
  cMatrix pixel = cMatrix::Identity();
  pixel.m[0][0] = 0.002f / static_cast<float>(screen.Width());
  pixel.m[1][1] = 0.002f / static_cast<float>(screen.Height());
  pixel.m[3][0] = -1.001f;
  pixel.m[3][1] = 0.999f;
  for (cTextureResource* texture : textures) {
    if (!texture->GetTexture()) continue;
    graphics->SetWorldTransform(pixel);
    texture->GetTexture()->Bind(0);
    graphics->GetQuadGeometry().DrawTinted(cColor(1, 1, 1, 1));
  }
  GetD3DDevice()->EndScene();
  glFinish();
}

// The pixels the draws of `draw` covered.
template <typename Draw>
GLuint CoveredPixels(Draw draw) {
  GLuint query = 0, samples = 0;
  glGenQueries(1, &query);
  glBeginQuery(GL_SAMPLES_PASSED, query);
  draw();
  glEndQuery(GL_SAMPLES_PASSED);
  glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
  glDeleteQueries(1, &query);
  return samples;
}

bool Pack(const std::string& folder, const std::string& archive) {
  cResourceManager* manager = cResourceManager::Instance();
  manager->OpenContainer(folder);
  cFileStream out(archive, cFile::kCreateAlways, cFile::kRead | cFile::kWrite, cFile::kRead);
  const bool packed = manager->PackContainer(folder, out);
  manager->CloseContainer(folder);
  return packed;
}

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path data = fs::path(VELMORA_SOURCE_DIR) / "data";
  // A folder of this process's own: others may run the bench at the same time.
  const fs::path root = fs::temp_directory_path() / ("velmora_location_bench_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  if (!bench::CreateDevice(1024, 768)) {
    std::fprintf(stderr, "location_bench: no graphics device\n");
    return 1;
  }
  // The types the program registers before its packs open, so that every file packs.
  cCursor::Instance()->SetSystemCursor(false);
  RegisterGSceneResource();
  cGameScene::Instance();
  RegisterMoviePlayer();
  cScriptServer::Instance();
  cSnd::Instance();
  const std::string gamePack = (root / "game_pack.rpfe").string();
  const std::string audioPack = (root / "audio_pack.rpfe").string();
  if (!Pack((data / "game_pack").string(), gamePack) || !Pack((data / "audio_pack").string(), audioPack)) {
    std::fprintf(stderr, "location_bench: packing failed\n");
    return 1;
  }
  cResourceManager::Instance()->OpenContainer(gamePack);
  cResourceManager::Instance()->OpenContainer(audioPack);

  // What the location's build reads: its scene, the models and every picture they name,
  // and the step sound.
  std::vector<fs::path> files = {data / "game_pack/scenes/demo_shore.resource", data / "game_pack/models/demo.gscene",
                                 data / "audio_pack/step.wav"};
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(data / "game_pack/textures"))
    if (entry.path().extension() == ".png") pictures.push_back(entry.path());

  // The pictures the location holds: the texture resources it references while it lives.
  auto held = [&pictures]() {
    std::vector<cTextureResource*> textures;
    for (const fs::path& picture : pictures) {
      auto* texture = static_cast<cTextureResource*>(GetTextureRegistry().Find(cNameId(picture.stem().string())));
      if (texture && texture->GetRefCount() > 0) textures.push_back(texture);
    }
    return textures;
  };
  std::vector<fs::path> shown;
  BareQuad bare;
  bare.Init();
  double packedBest = 1e30, directBest = 1e30, buildPart = 0, drawPart = 0;
  std::size_t objects = 0, decoded = 0, bytes = 0;
  // The location built, its pictures drawn, deleted; the seconds of each part.
  auto engineRound = [&](double* built, double* drawn) {
    const auto start = bench::Clock::now();
    auto* location = new cGameLocation(cNameId("demo_shore"), nullptr);
    objects = location->GetChildren().size();
    *built = bench::Seconds(start);
    const std::vector<cTextureResource*> textures = held();
    DrawPictures(textures);
    *drawn = bench::Seconds(start);
    delete location;
    if (shown.empty()) {
      for (cTextureResource* texture : textures)
        shown.push_back(data / "game_pack/textures" / (texture->GetName().GetString() + ".png"));
    }
    return bench::Seconds(start);
  };
  // The same files read, the same pictures decoded, uploaded and drawn bare.
  auto bareRound = [&]() {
    const auto start = bench::Clock::now();
    bytes = 0;
    for (const fs::path& file : files) bytes += ReadAll(file).size();
    decoded = 0;
    std::vector<GLuint> names;
    for (const fs::path& picture : shown) decoded += UploadPng(ReadAll(picture), bare, &names);
    glFinish();
    glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
    return bench::Seconds(start);
  };
  for (int round = 0; round < kRounds; ++round) {
    double built = 0, drawn = 0;
    const double seconds = engineRound(&built, &drawn);
    if (seconds < packedBest) {
      packedBest = seconds;
      buildPart = built;
      drawPart = drawn - built;
    }
    directBest = std::min(directBest, bareRound());
    if (bytes == 0 || decoded == 0) {
      std::fprintf(stderr, "location_bench: the demo files are missing\n");
      return 1;
    }
  }
  // Outside the timed rounds: both sides' quads cover one pixel a picture, so that
  // neither shades more than the other (a quad that covers no pixel is never shaded).
  double unused = 0;
  const GLuint engineCovered = CoveredPixels([&] { engineRound(&unused, &unused); });
  const GLuint bareCovered = CoveredPixels([&] { bareRound(); });
  if (engineCovered != shown.size() || bareCovered != shown.size()) {
    std::fprintf(stderr, "location_bench: the quads of %zu pictures covered %u pixels on the device, %u bare\n",
                 shown.size(), engineCovered, bareCovered);
    return 1;
  }
  if (objects == 0) {
    std::fprintf(stderr, "location_bench: the location was built empty\n");
    return 1;
  }
  std::printf("location demo_shore from archives, its %zu pictures on the device: %.3f ms (%zu objects); files read, "
              "pictures decoded and uploaded bare: %.3f ms; ratio %.2f\n",
              shown.size(), packedBest * 1e3, objects, directBest * 1e3, packedBest / directBest);
  std::printf("  of the engine's best round: build %.3f ms, pictures onto the device %.3f ms, deleting %.3f ms\n",
              buildPart * 1e3, drawPart * 1e3, (packedBest - buildPart - drawPart) * 1e3);
  cResourceManager::Instance()->CloseContainer(gamePack);
  cResourceManager::Instance()->CloseContainer(audioPack);
  bare.Release();
  // The device and window go before the process ends: left to the exit handlers, the GL
  // library's own teardown meets a context still current and corrupts the heap.
  DestroyServices();
  fs::remove_all(root);
  return 0;
}
