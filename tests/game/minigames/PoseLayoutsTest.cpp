// The minigames whose pieces are poses refuse a layout that lacks a part their rules
// reach for: the minigame is logged with the part, deleted, and nothing starts.
#include <string>

#include "SampleMinigameFixture.h"

namespace {

struct LackingLayout {
  const char* label;
  const char* minigame;
  std::string layout;
  const char* lacks;
};

void PrintTo(const LackingLayout& c, std::ostream* out) { *out << c.label; }

// Plain objects of those names.
std::string Objects(std::initializer_list<std::string> names) {
  std::string out;
  for (const std::string& name : names) out += "<object name=\"" + name + "\"/>";
  return out;
}

class LackingPoseLayout : public SampleMinigame, public ::testing::WithParamInterface<LackingLayout> {};

TEST_P(LackingPoseLayout, IsRefusedWithThePartItLacks) {
  EXPECT_EQ(Start(GetParam().minigame, {}, GetParam().layout), nullptr);
  EXPECT_EQ(Record()->mCurrentMinigame, "");
  EXPECT_EQ(RootChild(GetParam().minigame), nullptr);
  const std::string line = std::string("Minigame '") + GetParam().minigame + "' lacks '" + GetParam().lacks + "'";
  EXPECT_EQ(CountOf(LogText(), line), 1) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LackingPoseLayout,
    ::testing::Values(
        LackingLayout{"BooksWithoutTheFifth", "mgame_l27_books",
                      Objects({"click_1", "click_2", "click_3", "click_4", "click_6", "click_7", "click_8"}), "click_5"},
        LackingLayout{"RibbonsWithTwoSpheres", "mgame_l30_banketka",
                      Objects({"sfera_1", "sfera_2", "sfera_4", "lenta_1", "lenta_2", "lenta_3"}), "sfera_"},
        LackingLayout{"RibbonsWithTwoRibbons", "mgame_l30_banketka",
                      Objects({"sfera_1", "sfera_2", "sfera_3", "lenta_1", "lenta_2"}), "lenta_"},
        LackingLayout{"ClayWithoutParts", "mgame_l33_glina", Objects({"part_2", "kontur_in"}), "part_"},
        LackingLayout{"ClayWithoutItsContour", "mgame_l33_glina", Objects({"part_1", "part_2", "part_3"}), "kontur_in"}),
    [](const ::testing::TestParamInfo<LackingLayout>& info) { return std::string(info.param.label); });

}  // namespace
