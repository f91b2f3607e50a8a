// The sample minigames with a part taken out of their layouts (or one too many put in):
// each is refused once with the part it lacks, and nothing of it is left in the game.
#include <sstream>
#include <string>

#include "SampleMinigameFixture.h"

namespace {

struct IncompleteCase {
  const char* label;
  const char* minigame;
  // Every line naming this object leaves the sample layout's objects ("" for none)...
  const char* without;
  // ... and these objects join it.
  const char* extra;
  const char* lacks;
};

void PrintTo(const IncompleteCase& c, std::ostream* out) { *out << c.label; }

// The objects of the sample layout, changed.
std::string ChangedObjects(const IncompleteCase& c) {
  std::istringstream in(ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/" + std::string(c.minigame) + ".resource"));
  const std::string named = std::string("name=\"") + c.without + "\"";
  std::string out, line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.find("</resource>") != std::string::npos) break;
    if (inside && !(*c.without && line.find(named) != std::string::npos)) out += line + "\n";
    if (line.find("<resource ") != std::string::npos) inside = true;
  }
  return out + c.extra;
}

class IncompleteSample : public SampleMinigame, public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(IncompleteSample, IsRefusedWithThePartItLacks) {
  const IncompleteCase& c = GetParam();
  EXPECT_EQ(Start(c.minigame, {}, ChangedObjects(c)), nullptr);
  EXPECT_EQ(Record()->mCurrentMinigame, "");
  EXPECT_EQ(RootChild(c.minigame), nullptr);
  const std::string line = std::string("Minigame '") + c.minigame + "' lacks '" + c.lacks + "'";
  EXPECT_EQ(CountOf(LogText(), line), 1) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, IncompleteSample,
    ::testing::Values(IncompleteCase{"MapWithoutItsMiddleDisc", "mgame_l09_map", "2", "", "2"}),
    [](const ::testing::TestParamInfo<IncompleteCase>& info) { return std::string(info.param.label); });

}  // namespace
