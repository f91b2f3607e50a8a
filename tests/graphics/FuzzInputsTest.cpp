// The inputs kept from fuzzing the graphics readers ("gscene", particles, PVR),
// replayed through the fuzz targets' own steps under the sanitizers: each is refused by its
// reader or used without a fault, and within the bounds the readers promise.
#include <filesystem>
#include <string>
#include <vector>

#include "ModelSceneFixture.h"
#include "fuzz/ContentFuzz.h"
#include "fuzz/GSceneFuzz.h"
#include "support/FuzzInputs.h"
#include "support/LogCapture.h"

namespace {

TEST_F(ModelSceneTest, GSceneInputsKeptFromFuzzingAreRefusedOrPlayed) {
  const std::vector<std::string> files = FuzzInputFiles(VELMORA_FIXTURES "/fuzz", ".gscene");
  ASSERT_FALSE(files.empty());
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(files[i]);
    const std::string bytes = ReadFileText(files[i]);
    cMemoryStream stream;
    stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    stream.Seek(0, cStream::kBegin);
    cGScene probe;
    std::string error;
    if (!probe.Read(stream, &error)) continue;
    const std::string name = "fuzz" + std::to_string(i);
    OpenScenes({{name, bytes}});
    PlayEveryModel(probe, cNameId(name));
  }
}

TEST(ParticlesFuzzInputs, EveryEffectStaysWithinTheSampleBudget) {
  const std::vector<std::string> files = FuzzInputFiles(VELMORA_FIXTURES "/fuzz", ".ee");
  ASSERT_FALSE(files.empty());
  LogCapture log;
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadFileText(file);
    const std::uint64_t held =
        PlayParticlesInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_LE(held, ParticleEmitterDesc::kSampleBudget);
  }
}

TEST(PvrFuzzInputs, AreRefusedOrReadEachLevelOnce) {
  // Known inputs and what they must give; any other kept input only must not fault.
  const struct {
    const char* file;
    int levels;  // 0: refused
  } kKnown[] = {
      {"surfaces_share_bytes.pvr", 0}, {"surfaces_of_no_size.pvr", 0}, {"pvrtc_mipmaps.pvr", 4}, {"argb8888.pvr", 1}};
  const std::vector<std::string> files = FuzzInputFiles(VELMORA_FIXTURES "/fuzz", ".pvr");
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadFileText(file);
    cPvrImage image;
    const bool read = ReadPvr(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), image);
    const std::string name = std::filesystem::path(file).filename().string();
    for (const auto& known : kKnown) {
      if (name == known.file) {
        EXPECT_EQ(read ? image.levelCount : 0, known.levels);
      }
    }
  }
}

}  // namespace
