// Sample minigames whose layout lacks a part they cannot do without: refused with the
// part named in the log, nothing left running and no minigame name left in the record.
#include <string>

#include "SampleMinigameFixture.h"

namespace {

struct RefusedCase {
  const char* label;
  const char* minigame;
  // The part renamed away in the sample layout ("" for none), and the name the log gives.
  const char* part;
  const char* lacks;
  // Objects put in besides (too many of a kind), or none.
  const char* extra = "";
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.label; }

class RefusedLayout : public SampleMinigame, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLayout, IsLoggedWithThePartAndStartsNothing) {
  const RefusedCase& c = GetParam();
  std::string layout = SampleObjects(c.minigame);
  if (*c.part) {
    const std::string from = std::string("name=\"") + c.part + "\"";
    const std::size_t at = layout.find(from);
    ASSERT_NE(at, std::string::npos) << c.part;
    layout.replace(at, from.size(), std::string("name=\"") + c.part + "_gone\"");
  }
  EXPECT_EQ(Start(c.minigame, {}, layout + c.extra), nullptr);
  EXPECT_EQ(Record()->mCurrentMinigame, "");
  EXPECT_EQ(RootChild(c.minigame), nullptr);
  const std::string line = std::string("Minigame '") + c.minigame + "' lacks '" + c.lacks + "'";
  EXPECT_EQ(CountOf(LogText(), line), 1) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Samples, RefusedLayout,
    ::testing::Values(RefusedCase{"JellyfishWithoutAPlace", "mgame_l34_meduza", "place_3", "place_3"},
                      RefusedCase{"JellyfishWithoutAPiece", "mgame_l34_meduza", "green", "green"},
                      // Clicks test "reset" unasked; every thread needs both its nails.
                      RefusedCase{"RopesWithoutReset", "mgame_l36_ropes", "reset", "reset"},
                      RefusedCase{"NailsWithoutTheirBoard", "mgame_l08_ropes", "nails", "nails"},
                      RefusedCase{"FourteenNails", "mgame_l08_ropes", "nail_14", "nail_"},
                      // The figures are counted from fig_1: without it there are none.
                      RefusedCase{"PaperWithoutFigures", "mgame_l28_zaval", "fig_1", "fig_"},
                      RefusedCase{"MapWithoutItsMiddleDisc", "mgame_l09_map", "2", "2"},
                      // Pieces end at the first group without piece 1.
                      RefusedCase{"CoffinWithoutItsFirstPiece", "mgame_l10_coffin", "1_1", "1_1"},
                      RefusedCase{"CoffinWithASeventeenthPiece", "mgame_l10_coffin", "", "a start turn for each piece",
                                  "<object name=\"5_1\"/>"},
                      // Exactly buttons and sliders 0 to 3 make the lock.
                      RefusedCase{"DoorWithThreeUpButtons", "mgame_l10_door", "up_3", "up_"},
                      RefusedCase{"DoorWithThreeDownButtons", "mgame_l10_door", "down_0", "down_"},
                      RefusedCase{"DoorWithThreeSliders", "mgame_l10_door", "slider_2", "slider_"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.label); });

}  // namespace
