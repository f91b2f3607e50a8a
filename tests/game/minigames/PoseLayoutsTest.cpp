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

// The crab's parts "l17_<side>_b1" .. of one side, each with a piece inside.
std::string Parts(const std::string& side, int count) {
  std::string out;
  for (int k = 1; k <= count; ++k) out += "<object name=\"l17_" + side + "_b" + std::to_string(k) + "\"><object name=\"pin\"/></object>";
  return out;
}

class LackingPoseLayout : public SampleMinigame, public ::testing::WithParamInterface<LackingLayout> {};

TEST_P(LackingPoseLayout, IsRefusedWithThePartItLacks) {
  ExpectRefused(GetParam().minigame, GetParam().layout, GetParam().lacks);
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
        LackingLayout{"ClayWithoutItsContour", "mgame_l33_glina", Objects({"part_1", "part_2", "part_3"}), "kontur_in"},
        LackingLayout{"CrabWithThreeLeftParts", "mgame_l17_crab", Parts("l", 3) + Parts("r", 4), "l17_l_b"},
        LackingLayout{"CrabWithFiveRightParts", "mgame_l17_crab", Parts("l", 4) + Parts("r", 5), "l17_r_b"},
        LackingLayout{"CrabWithAnEmptyPart", "mgame_l17_crab", Parts("l", 4) + Parts("r", 3) + Objects({"l17_r_b4"}),
                      "l17_r_b4\\(a piece inside)"}),
    [](const ::testing::TestParamInfo<LackingLayout>& info) { return std::string(info.param.label); });

}  // namespace
