// Sample minigames whose layout lacks a part they cannot do without, or has too few of
// a numbered one: refused with the part named in the log, nothing left running, the game
// not modal and no minigame name left in the record.
#include <string>

#include "SampleMinigameFixture.h"

namespace {

struct RefusedCase {
  const char* label;
  const char* minigame;
  // The part renamed away in the sample layout ("" for none; by its name, or by the
  // attribute given), and the name the log gives.
  const char* part;
  const char* lacks;
  // Objects put in besides (too many of a kind), or none.
  const char* extra = "";
  const char* attribute = "name";
  // The extra objects alone, in place of the sample layout.
  bool onlyExtra = false;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.label; }

class RefusedLayout : public SampleMinigame, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLayout, IsLoggedWithThePartAndStartsNothing) {
  const RefusedCase& c = GetParam();
  std::string layout = c.onlyExtra ? std::string() : SampleObjects(c.minigame);
  if (*c.part) {
    const std::string from = std::string(c.attribute) + "=\"" + c.part + "\"";
    const std::size_t at = layout.find(from);
    ASSERT_NE(at, std::string::npos) << c.part;
    layout.replace(at, from.size(), std::string(c.attribute) + "=\"" + c.part + "_gone\"");
  }
  ExpectRefused(c.minigame, layout + c.extra, c.lacks);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, RefusedLayout,
    ::testing::Values(RefusedCase{"JellyfishWithoutAPlace", "mgame_l34_meduza", "place_3", "place_3"},
                      RefusedCase{"JellyfishWithoutAPiece", "mgame_l34_meduza", "green", "green"},
                      RefusedCase{"LockWithoutAClickArea", "mgame_l02_lock", "purple_click", "purple_click"},
                      RefusedCase{"LockWithoutALamp", "mgame_l02_lock", "left_green", "left_green"},
                      RefusedCase{"LockWithoutItsReplay", "mgame_l02_lock", "reuse", "reuse", "", "marker"},
                      RefusedCase{"LevelledLockWithoutItsLevel", "mgame_l02_lock_wq", "cur_lvl", "cur_lvl", "", "marker"},
                      RefusedCase{"DiceWithEightNumbers", "mgame_l05_dice", "9", "1"},
                      RefusedCase{"DiceWithTwoRowDice", "mgame_l05_dice", "dice_3", "dice_"},
                      RefusedCase{"DiceWithTwoTableDice", "mgame_l05_dice", "dice_random_3", "dice_random_"},
                      RefusedCase{"DiceWithoutTheBarrel", "mgame_l05_dice", "barrel", "barrel"},
                      RefusedCase{"LevelledDiceWithoutItsBest", "mgame_l05_dice_wq", "max_lvl", "max_lvl", "", "marker"},
                      RefusedCase{"SkullsWithoutACover", "mgame_l07_skulls", "blind", "blind"},
                      RefusedCase{"SkullsWithACellWithoutBlue", "mgame_l07_skulls", "blue", "1_1\\blue"},
                      RefusedCase{"SkullsWithAShortRow", "mgame_l07_skulls", "2_3", "a playing grid the pattern's shape"},
                      RefusedCase{"LevelledSkullsWithoutItsMenu", "mgame_l07_skulls_wq", "menu", "menu", "", "marker"},
                      RefusedCase{"SpiderWithFiveFlies", "mgame_l23_spider", "fly_6", "fly_"},
                      RefusedCase{"SpiderWithAFlyWithoutItsBody", "mgame_l23_spider", "fly", "fly_1\\fly, web"},
                      RefusedCase{"LevelledSpiderWithFifteenFlies", "mgame_l23_spider_wq", "fly_16", "fly_"},
                      // Clicks test "reset" unasked; every thread needs both its nails.
                      RefusedCase{"RopesWithoutReset", "mgame_l36_ropes", "reset", "reset"},
                      // A figure short of a peg has no stroke over all its lines.
                      RefusedCase{"RopesWithoutTheirLastPeg", "mgame_l36_ropes", "pipka_17", "pipka_"},
                      RefusedCase{"NailsWithoutTheirBoard", "mgame_l08_ropes", "nails", "nails"},
                      RefusedCase{"FourteenNails", "mgame_l08_ropes", "nail_14", "nail_"},
                      // The figures are counted from fig_1: without it there are none.
                      RefusedCase{"PaperWithoutFigures", "mgame_l28_zaval", "fig_1", "fig_"},
                      RefusedCase{"ScalesWithoutTheSink", "mgame_l13_scales", "sink", "sink"},
                      RefusedCase{"ScalesWithoutACalix", "mgame_l13_scales", "calix", "scales_1\\calix"},
                      RefusedCase{"ScalesWithoutAStream", "mgame_l13_scales", "water", "glass_small_anim\\water"},
                      RefusedCase{"ScalesWithoutALevel", "mgame_l13_scales", "glass_water_5",
                                  "glass_big_anim\\glass_water_5"},
                      RefusedCase{"MapWithoutItsMiddleDisc", "mgame_l09_map", "2", "2"},
                      // The fan's slots are spaced by 140 / (blades - 1).
                      RefusedCase{"FanOfOneBlade", "mgame_l28_veer", "l28_2", "l28_"},
                      // A dial's angle divides by the length of its motion.
                      RefusedCase{"DialWithoutAMotion", "mgame_l26_pics", "1", "1 motion", "<rotation name=\"1\"/>"},
                      // Water without a shape could never be sailed.
                      RefusedCase{"ShipOnWaterWithoutAShape", "mgame_l40_ship", "area", "area collision",
                                  "<object name=\"area\"/>"},
                      RefusedCase{"ChestLampWithoutItsLitLook", "mgame_l35_chest", "on", "1_1\\on"},
                      // No lamp to click, so no click ever reaches the win.
                      RefusedCase{"ChestWithoutLamps", "mgame_l35_chest", "", "a lamp (1_1 .. 5_5)",
                                  "<object name=\"reset\" marker=\"reset\"/>", "name", true},
                      // A full post stands on its fifth position.
                      RefusedCase{"FencePostShortOfAPosition", "mgame_l18_zabor", "5", "axis_1\\1 .. 5"},
                      RefusedCase{"FencePlankWithoutItsHighlight", "mgame_l18_zabor", "click", "fiol\\click"},
                      RefusedCase{"KeyChestWithoutTheSilverIcon", "mgame_l22_sunduk", "l22_key_silv", "l22_key_silv"},
                      RefusedCase{"CastleTileWithoutItsHighlight", "mgame_l16_castle", "bright", "yel\\bright"},
                      RefusedCase{"CastleWithoutAWrongMarker", "mgame_l16_castle", "crow_1", "crow_1"},
                      RefusedCase{"CastleWithoutARightMarker", "mgame_l16_castle", "fire_2", "fire_2"},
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
