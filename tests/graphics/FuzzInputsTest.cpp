// The "gscene" inputs kept from fuzzing, replayed through the fuzz target's own steps under
// the sanitizers: each is refused by the reader or plays without a fault.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ModelSceneFixture.h"
#include "fuzz/GSceneFuzz.h"

namespace {

TEST_F(ModelSceneTest, GSceneInputsKeptFromFuzzingAreRefusedOrPlayed) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(VELMORA_FIXTURES "/fuzz"))
    if (entry.path().extension() == ".gscene") files.push_back(entry.path().string());
  ASSERT_FALSE(files.empty());
  std::sort(files.begin(), files.end());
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

}  // namespace
