// The hidden-object manager: the list built from the record, its entries and counts,
// clicks, finds, misses and their penalty, the end of a round.
#include <algorithm>
#include <list>
#include <string>

#include "IspyTestSupport.h"
#include "game_scene/source/cCursor.h"

namespace {

using IspyManager = IspyFixture;

TEST_F(IspyManager, TwoObjectsWithOneTextShareAnEntryUntilBothAreFound) {
  Start();
  // The shells are not neighbours in the record, yet they share one entry. The entries are ordered
  // by text, so Crab comes before Shell, and the third field stays blank.
  Round({"shell_a", "crab", "shell_b"});
  ASSERT_EQ(ispy->GetEntries().size(), 3u);
  EXPECT_TRUE(ispy->IsListActive());
  EXPECT_EQ(EntryText(0), "Crab");
  EXPECT_EQ(EntryText(1), "Shell x 2");
  EXPECT_EQ(EntryText(2), "");
  ASSERT_NE(panel->GetInvPanel(), nullptr);
  EXPECT_FALSE(panel->GetInvPanel()->IsEnabled());

  ispy->OnItemFound(Object("shell_a"));
  // One shell is left, so the number goes from the text, but the entry keeps its full alpha until
  // the count reaches 0.
  EXPECT_EQ(EntryText(1), "Shell");
  EXPECT_EQ(EntryAlpha(1), 1.0f);
  // The reference holds through both finds because the crab is still to be found, so the round
  // does not end and the record is not erased.
  const cIspyRecord& record = Record()->mIspyRecords["cove"];
  EXPECT_EQ(record.chosenItems, (std::list<std::string>{"crab", "shell_b"}));
  EXPECT_TRUE(record.foundItems.empty()) << "the text is not complete yet";

  ispy->OnItemFound(Object("shell_b"));
  EXPECT_EQ(EntryText(1), "Shell");
  EXPECT_FLOAT_EQ(EntryAlpha(1), 0.4f);
  EXPECT_EQ(ispy->GetCounts().at(u"Shell"), 0);
  // foundItems gets one path for each completed text, that of the find that completed it, so
  // shell_a appears in neither list now.
  EXPECT_EQ(record.foundItems, (std::list<std::string>{"shell_b"}));
  EXPECT_EQ(panel->GetFades().size(), 2u);
  EXPECT_TRUE(ispy->GetSparkles()[0]->IsVisible());
  EXPECT_TRUE(ispy->GetSparkles()[1]->IsVisible());
  EXPECT_FALSE(ispy->IsComplete());
}

TEST_F(IspyManager, TheLastFindEndsTheRoundAndCallsTheLocationsEndFunction) {
  Start();
  // The record names the script function to call, here round_end from the fixture's cove script.
  Record()->mLocationRecords[cNameId("cove")].ispyEndFunction = "round_end";
  Round({"crab"});
  ispy->OnItemFound(Object("crab"));
  // The round counts as complete at the find itself, but its end waits until the item's trail has
  // reached the entry. Only then is the function called and the record erased.
  EXPECT_TRUE(ispy->IsComplete());
  EXPECT_FALSE(ispy->IsListActive());
  ASSERT_EQ(panel->GetItemTrails().size(), 1u);
  EXPECT_EQ(panel->GetItemTrails()[0]->GetTarget(), ispy->GetEntries()[0]);
  Frame();
  EXPECT_EQ(LogText().find("round end"), std::string::npos) << "the crab is still on its way";
  // The limit of 50 frames turns a trail that never ends into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 50 && !panel->GetItemTrails().empty(); ++i) Frame();
  ASSERT_TRUE(panel->GetItemTrails().empty());
  Frame();
  EXPECT_NE(LogText().find("round end"), std::string::npos);
  EXPECT_EQ(Record()->mIspyRecords.count("cove"), 0u);
  EXPECT_FALSE(ispy->IsShown());
  EXPECT_FALSE(ispy->IsComplete());
  ASSERT_NE(panel->GetInvPanel(), nullptr);
  EXPECT_TRUE(panel->GetInvPanel()->IsEnabled());
}

TEST_F(IspyManager, TextsBeyondTheLastEntryAreNotShownAndTheirFindsMoveNoEntry) {
  Start();
  // field_2 has a single entry. Of Crab, Gull and Shell it takes the first by text, although the
  // gull was chosen first.
  Round({"gull", "crab", "shell_a"}, "field_2");
  ASSERT_EQ(ispy->GetEntries().size(), 1u);
  EXPECT_TRUE(Object("gull") != nullptr);
  EXPECT_EQ(EntryText(0), "Crab");
  EXPECT_FALSE(panel->FindByPath("ispy_panel\\panels\\field_1")->IsVisible());
  EXPECT_TRUE(panel->FindByPath("ispy_panel\\panels\\field_2")->IsVisible());
  ispy->OnItemFound(Object("shell_a"));
  ispy->OnItemFound(Object("gull"));
  EXPECT_TRUE(panel->GetItemTrails().empty()) << "with no entry to fly to, nothing travels";
  EXPECT_EQ(EntryText(0), "Crab");
  EXPECT_EQ(EntryAlpha(0), 1.0f);
  // Finds without an entry still count: the shell and the gull have left the clickables and only
  // the crab remains.
  EXPECT_EQ(ispy->GetClickables().size(), 1u);
}

TEST_F(IspyManager, AnObjectTheLocationLacksIsSkippedSoTheRoundCanComplete) {
  Start();
  Record()->mIspyRecords["cove"].addedItems = {"ghost"};
  // The ghost has a display text but no object. Were it counted, its count could never reach 0 and
  // the round would never be complete.
  Round({"crab", "rocks\\ghost"});
  EXPECT_NE(LogText().find("ispy object rocks\\ghost missing in cove, skipped"), std::string::npos);
  EXPECT_NE(LogText().find("ispy object ghost missing in cove, skipped"), std::string::npos);
  ASSERT_EQ(ispy->GetClickables().size(), 1u);
  EXPECT_EQ(ispy->GetCounts().count(u"Ghost"), 0u);
  ispy->OnItemFound(Object("crab"));
  EXPECT_TRUE(ispy->IsComplete());
}

TEST_F(IspyManager, NestedPathsAddedItemsAndFontsOfInteractiveObjects) {
  Start();
  // These lists can be filled before Round, which only appends to chosenItems and sets listField
  // in this same record.
  cIspyRecord& record = Record()->mIspyRecords["cove"];
  Object("crab")->SetMarkerId(cNameId("crab"));
  record.addedItems = {"crab"};
  record.interactiveObjects = {"stone"};
  Round({"rocks\\stone"});
  ASSERT_EQ(ispy->GetClickables().size(), 2u);
  EXPECT_EQ(EntryText(0), "Crab");
  EXPECT_EQ(EntryText(1), "Stone");
  // The fonts come from the panel's attributes, 3 for usual entries and 4 for interactive ones.
  // The interactive list says just "stone", and that is enough to match the chosen path
  // rocks\stone.
  EXPECT_EQ(EntryProperty(0, "font_id"), "3");
  EXPECT_EQ(EntryProperty(1, "font_id"), "4");
  ispy->OnItemFound(Object("rocks\\stone"));
  ispy->OnItemFound(Object("crab"));
  // No frame may run between the last find and these checks, since the end of the round erases the
  // record and would leave the reference dangling.
  EXPECT_EQ(record.foundItems, (std::list<std::string>{"rocks\\stone", "crab"}));
  EXPECT_TRUE(record.addedItems.empty());
  EXPECT_TRUE(record.chosenItems.empty());
}

TEST_F(IspyManager, TextsFoundBeforeALoadShowAsCompletedEntries) {
  Start();
  // A path in foundItems brings its text back as an entry with count 0, dimmed to 0.4, and it
  // takes its place by text among the open ones.
  Record()->mIspyRecords["cove"].foundItems = {"rocks\\stone"};
  Round({"crab"});
  EXPECT_EQ(EntryText(0), "Crab");
  EXPECT_EQ(EntryText(1), "Stone");
  EXPECT_FLOAT_EQ(EntryAlpha(1), 0.4f);
  EXPECT_EQ(EntryAlpha(0), 1.0f);
}

TEST_F(IspyManager, AClickFindsTheNearestItemUnlessTheLocationsObjectIsStrictlyNearer) {
  Start();
  Round({"shell_a", "crab"});
  cGameObject* door = Object("door");
  cMatrix nearer;
  // The pick ray starts at z -1000 and runs towards larger z, so -5 puts the door in front of the
  // shell at z 0.
  nearer.SetTranslation(cVector3(100, 100, -5));
  door->SetWorldMatrix(nearer);
  EXPECT_FALSE(Click(100, 100, door));
  // OnClick takes the target by reference. It leaves the door there when the door wins and
  // replaces it with the item when the item does.
  EXPECT_EQ(clicked, door);
  nearer.SetTranslation(cVector3(100, 100, 0));
  door->SetWorldMatrix(nearer);
  EXPECT_TRUE(Click(100, 100, door)) << "at equal depth the item wins";
  EXPECT_EQ(clicked, Object("shell_a"));
  EXPECT_EQ(ispy->GetClickables().size(), 1u);
  // A click on nothing is a miss, a click that the location's object takes is not, and the find of
  // the crab further down sets the count back to 0.
  EXPECT_FALSE(Click(300, 300));
  EXPECT_EQ(ispy->GetMissCount(), 1);
  EXPECT_FALSE(Click(300, 300, door));
  EXPECT_EQ(ispy->GetMissCount(), 1) << "the location's object took the click";
  EXPECT_TRUE(Click(500, 100));
  EXPECT_EQ(ispy->GetMissCount(), 0);
}

// One row of the penalty table: how many misses are clicked at which level, and whether the window
// must open.
struct cMissCase {
  // From -1, no level chosen, to 2, the hardest. The penalty starts at 1.
  int difficulty;
  int misses;
  float pause;  // seconds before the last miss
  bool penalty;
};

class IspyMisses : public IspyFixture, public ::testing::WithParamInterface<cMissCase> {};

TEST_P(IspyMisses, TheFifthMissWithinThreeSecondsBringsThePenaltyAboveTheEasiestLevel) {
  const cMissCase& c = GetParam();
  Start();
  Record()->mDifficulty = c.difficulty;
  Round({"crab"});
  // Each click takes two frames of a tenth of a second, so five misses fit well within three
  // seconds, while a pause of 3.2 s before the last one does not.
  for (int i = 0; i < c.misses; ++i) {
    if (i == c.misses - 1)
      for (float t = 0; t < c.pause; t += 0.1f) Frame();
    Click(300, 300);  // its last frame runs the penalty
  }
  ASSERT_NE(ispy->GetWrongWindow(), nullptr);
  EXPECT_EQ(ispy->GetWrongWindow()->IsOpen(), c.penalty);
  EXPECT_EQ(cCursor::Instance()->IsLocked(), c.penalty);
  if (!c.penalty) return;
  EXPECT_EQ(ispy->GetMissCount(), 0);
  // The pointer is on the crab, so without the window this click would find it. The unchanged
  // clickables show that it did not.
  PointAt(500, 100);
  cGameObject* target = nullptr;
  EXPECT_TRUE(ispy->OnClick(target)) << "the open window swallows clicks";
  EXPECT_EQ(ispy->GetClickables().size(), 1u);
  Frame();
  EXPECT_FALSE(ispy->GetWrongWindow()->IsOpen()) << "it goes once its animations have ended";
  EXPECT_FALSE(cCursor::Instance()->IsLocked());
}

INSTANTIATE_TEST_SUITE_P(Cases, IspyMisses,
                         ::testing::Values(cMissCase{1, 5, 0.0f, true}, cMissCase{2, 5, 0.0f, true},
                                           cMissCase{1, 4, 0.0f, false}, cMissCase{0, 8, 0.0f, false},
                                           cMissCase{-1, 8, 0.0f, false}, cMissCase{1, 5, 3.2f, false}),
                         [](const ::testing::TestParamInfo<cMissCase>& info) {
                           const cMissCase& c = info.param;
                           // The suffix keeps the names unique, as the test framework demands: two
                           // rows have level 1 and five misses, and differ only in the pause.
                           return LevelName(c.difficulty) + "Misses" + std::to_string(c.misses) +
                                  (c.pause > 0 ? "AfterAPause" : "");
                         });

TEST_F(IspyManager, StandbyFiresOnceFifteenSecondsAfterTheList) {
  Start();
  Record()->mEvents["onIspyStandby"] = "cove.standby";
  Round({"crab"});
  // 148 frames make 14.8 s, just short of the limit, and five more bring it to 15.3 s.
  for (int i = 0; i < 148; ++i) Frame();
  EXPECT_EQ(LogText().find("standby"), std::string::npos);
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_NE(LogText().find("standby"), std::string::npos);
  // The timer rests at -1 after firing, which is what keeps the event from coming again.
  EXPECT_EQ(ispy->GetStandbyTimer(), -1.0f);
}

TEST_F(IspyManager, CheatKeysEndTheListOrFindTheFirstObject) {
  Start();
  cProfileManager::Instance()->SetCheatMode(true);
  Round({"crab", "gull"});
  // The key is held through the frame that polls it, and OnClick then acts on it without the
  // pointer being on an item. Enter takes one object out of the list, F3 below ends the whole
  // round.
  platform::InjectKey(0x1C, true);  // Enter
  Frame();
  cGameObject* target = nullptr;
  EXPECT_TRUE(ispy->OnClick(target));
  platform::InjectKey(0x1C, false);
  Frame();
  EXPECT_EQ(ispy->GetClickables().size(), 1u);
  platform::InjectKey(61, true);  // F3
  Frame();
  ispy->OnClick(target);
  platform::InjectKey(61, false);
  cProfileManager::Instance()->SetCheatMode(false);
  EXPECT_TRUE(ispy->GetClickables().empty());
  EXPECT_EQ(Record()->mIspyRecords.count("cove"), 0u);
  EXPECT_FALSE(ispy->IsShown());
}

TEST_F(IspyManager, AHintPointsAtTheFirstRemainingObject) {
  Start();
  Round({"crab", "gull"});
  // The crab would be first in the list. Hidden, it is passed over, and the hint goes to the gull
  // at x 700.
  Object("crab")->SetVisible(false);
  Frame();
  EXPECT_TRUE(ispy->ShowHint());
  EXPECT_TRUE(ispy->GetHintEffect()->IsVisible());
  // The glow stands on the object at the glow's own size: the object's 64-unit scale
  // is not applied to it again.
  const cMatrix& glow = ispy->GetHintEffect()->GetWorldMatrix();
  EXPECT_EQ(glow.m[3][0], 700.0f);
  EXPECT_EQ(glow.m[3][1], Object("gull")->GetWorldMatrix().m[3][1]);
  EXPECT_EQ(glow.m[0][0], 1.0f);
  EXPECT_EQ(glow.m[1][1], 1.0f);
  ispy->OnItemFound(Object("gull"));
  EXPECT_FALSE(ispy->ShowHint()) << "the hidden crab cannot be pointed at";
}

// An end function that leaves the location: leaving ends a complete round, which must
// not run the function again (each run saved the profile).
struct cLeavingEnd {
  const char* name;
  // Script text placed at the end of round_end, after its log line, so each run is logged before
  // the location is left.
  const char* call;
};

// The test framework finds this by argument lookup and prints the case's name in its messages.
// Without it the struct would appear as raw bytes.
void PrintTo(const cLeavingEnd& end, std::ostream* out) { *out << end.name; }

class IspyRoundEndThatLeaves : public IspyFixture, public ::testing::WithParamInterface<cLeavingEnd> {};

TEST_P(IspyRoundEndThatLeaves, RunsTheEndFunctionOnce) {
  AddScene("harbour", "<object name=\"thing\"/>");
  // Written before Start so that the game loads this script with the cove. Only the crab is
  // enabled, as it is the only object in the round.
  AddScript("cove", std::string("function onLoadLocation(h) loc_enable(h, true, \"crab\") end\n"
                                "function round_end(h) log(\"round end\\n\") ") +
                        GetParam().call + " end\n");
  Start();
  Record()->mLocationRecords[cNameId("cove")].ispyEndFunction = "round_end";
  Round({"crab"});
  ispy->OnItemFound(Object("crab"));
  for (int i = 0; i < 50 && !panel->GetItemTrails().empty(); ++i) Frame();
  Frame();
  const std::string log = LogText();
  std::size_t first = log.find("round end");
  ASSERT_NE(first, std::string::npos);
  // The search resumes one character after the first hit, so a second run of the function anywhere
  // later in the log is found.
  EXPECT_EQ(log.find("round end", first + 1), std::string::npos);
  EXPECT_FALSE(ispy->IsComplete());
}

INSTANTIATE_TEST_SUITE_P(, IspyRoundEndThatLeaves,
                         ::testing::Values(cLeavingEnd{"LocationRun", "game_location_run('harbour')"},
                                           cLeavingEnd{"ToMainMenu", "game_to_main_menu()"}),
                         [](const ::testing::TestParamInfo<cLeavingEnd>& info) { return std::string(info.param.name); });

}  // namespace
