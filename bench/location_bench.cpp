// Location benchmark: the demo location "demo_shore" is built from packed archives of the
// game and audio packs, as the location loader builds it (the scene, its models and
// every texture they name, the step sound), then deleted so that its resources unload
// and the next round loads them again. The baseline reads the same files straight from
// data/ and decodes their images with the bare PNG decoder. Both run in this process,
// best of several rounds each; the figure is their ratio.
#include <spng.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "basic/source/cFileStream.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cMoviePlayer.h"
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

// Decoded RGBA bytes of one PNG; 0 when it does not decode.
std::size_t DecodePng(const std::vector<char>& bytes) {
  spng_ctx* ctx = spng_ctx_new(0);
  spng_set_png_buffer(ctx, bytes.data(), bytes.size());
  std::size_t size = 0;
  if (spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) != 0) size = 0;
  std::vector<unsigned char> rgba(size);
  if (size && spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, 0) != 0) size = 0;
  spng_ctx_free(ctx);
  return size;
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
  const fs::path root = fs::temp_directory_path() / "velmora_location_bench";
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

  double packedBest = 1e30, directBest = 1e30;
  std::size_t objects = 0, decoded = 0;
  for (int round = 0; round < kRounds; ++round) {
    auto start = bench::Clock::now();
    auto* location = new cGameLocation(cNameId("demo_shore"), nullptr);
    objects = location->GetChildren().size();
    delete location;
    packedBest = std::min(packedBest, bench::Seconds(start));

    start = bench::Clock::now();
    std::size_t bytes = 0;
    for (const fs::path& file : files) bytes += ReadAll(file).size();
    decoded = 0;
    for (const fs::path& picture : pictures) decoded += DecodePng(ReadAll(picture));
    directBest = std::min(directBest, bench::Seconds(start));
    if (bytes == 0 || decoded == 0) {
      std::fprintf(stderr, "location_bench: the demo files are missing\n");
      return 1;
    }
  }
  if (objects == 0) {
    std::fprintf(stderr, "location_bench: the location was built empty\n");
    return 1;
  }
  std::printf("location demo_shore from archives: %.3f ms (%zu objects); files read and %zu pictures decoded "
              "directly: %.3f ms; ratio %.2f\n",
              packedBest * 1e3, objects, pictures.size(), directBest * 1e3, packedBest / directBest);
  cResourceManager::Instance()->CloseContainer(gamePack);
  cResourceManager::Instance()->CloseContainer(audioPack);
  fs::remove_all(root);
  return 0;
}
