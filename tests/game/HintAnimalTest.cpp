// The hint animal: the charge refill by level, the cat's states, and the hint request over
// the hidden-object round and the hint actions.
#include <algorithm>
#include <cmath>
#include <string>

#include "IspyTestSupport.h"
#include "game_scene/source/object/cZoomer.h"

namespace {

// Helpers that drive the animal through the profile record: the charge lives in
// Record()->mHintCharge, so a test can set it outright instead of playing a minute of frames.
class HintAnimal : public IspyFixture {
 protected:
  // Start comes first because the record and the animal are used right after it. The level goes
  // into the record before ApplyDifficulty, which takes no argument, and the charge is emptied so
  // refill times count from zero.
  void StartAt(int difficulty) {
    Start();
    Record()->mDifficulty = difficulty;
    Record()->mHintCharge = 0.0f;
    animal->ApplyDifficulty();
  }
  // Seconds of frames at 0.1 s each.
  void Play(float seconds) {
    // Rounding keeps a product that lands just below a whole number from losing a frame: 0.3 s
    // gives 3 frames, 118 s gives 1180.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 10)); ++i) Frame(0.1f);
  }
  // True for exactly one matching entry, so a line queued twice fails the same way as a missing
  // one.
  bool Queued(const char* group, const char* dialogue) {
    const auto& queue = Record()->mDialogQueue;
    return std::count(queue.begin(), queue.end(), cGameProfile::cStringPair(group, dialogue)) == 1;
  }
  // Fills the charge before each request. Afterwards a charge of 0 means the hint was paid for and
  // 1 means it was not, and repeated calls need no refill time between them.
  bool Hint() {
    Record()->mHintCharge = 1.0f;
    return animal->RequestHint();
  }
};

// Both times count from the same empty start, so they bracket the moment the charge fills.
struct cRefillCase {
  int difficulty;
  float almost;  // seconds after which the charge is still below 1
  float full;    // seconds after which it is full; 0 for never
};

class HintRefill : public HintAnimal, public ::testing::WithParamInterface<cRefillCase> {};

TEST_P(HintRefill, AnEmptyChargeFillsInTheLevelsTime) {
  const cRefillCase& c = GetParam();
  StartAt(c.difficulty);
  Play(c.almost);
  EXPECT_LT(Record()->mHintCharge, 1.0f);
  EXPECT_NE(animal->GetState(), cHintAnimal::kReady);
  // A level that never refills must stay at exactly zero, not merely below full, and its button
  // stays disabled.
  if (c.full == 0.0f) {
    EXPECT_EQ(Record()->mHintCharge, 0.0f);
    EXPECT_FALSE(animal->GetButton()->IsEnabled());
    return;
  }
  // Plays the remainder alone: 61 - 59 = 2 s, or 20 frames, which makes 61 s in total. The exact
  // comparison after it also fails if the last step carries the charge past 1.
  Play(c.full - c.almost);
  EXPECT_EQ(Record()->mHintCharge, 1.0f);
  // The state may lag the full charge by a frame, and the cat and the button may lag the state by
  // another, hence two single frames with checks between them.
  Frame();
  EXPECT_EQ(animal->GetState(), cHintAnimal::kReady);
  Frame();
  EXPECT_TRUE(animal->GetCat(4)->IsVisible()) << "the cat is out";
  EXPECT_TRUE(animal->GetButton()->IsEnabled());
}

// Levels -1 and 0 share one bracket around a minute, level 1 takes about twice as long, and level
// 2 is watched for 30 s without any gain.
INSTANTIATE_TEST_SUITE_P(Levels, HintRefill,
                         ::testing::Values(cRefillCase{-1, 59.0f, 61.0f}, cRefillCase{0, 59.0f, 61.0f},
                                           cRefillCase{1, 118.0f, 121.0f}, cRefillCase{2, 30.0f, 0.0f}),
                         [](const ::testing::TestParamInfo<cRefillCase>& info) {
                           // Test name suffixes in gtest may not contain a minus sign, so the
                           // difficulty -1 cannot serve as a name directly.
                           return LevelName(info.param.difficulty);
                         });

TEST_F(HintAnimal, TheChargeWaitsWhileAMovieBlocksTheGame) {
  StartAt(0);
  game->GetMovieWindow()->SetVisible(true);
  Play(1.0f);
  EXPECT_EQ(Record()->mHintCharge, 0.0f);
  // The same second of frames now has to raise the charge, which shows that the window alone held
  // it back.
  game->GetMovieWindow()->SetVisible(false);
  Play(1.0f);
  EXPECT_GT(Record()->mHintCharge, 0.0f);
}

TEST_F(HintAnimal, AFullChargeSetFromOutsideBringsTheCatAndAHintSendsItBack) {
  StartAt(0);
  Record()->mIspyRecords["cove"].chosenItems = {"crab"};
  // The refresh flag and one frame let the round take up the crab as its chosen item before the
  // charge is filled.
  Record()->mIspyRefresh = true;
  Frame();
  Record()->mHintCharge = 1.0f;
  Play(0.3f);
  EXPECT_EQ(animal->GetState(), cHintAnimal::kReady);
  animal->OnClick(nullptr);
  EXPECT_EQ(Record()->mHintCharge, 0.0f) << "the round's object was pointed at";
  EXPECT_TRUE(ispy->GetHintEffect()->IsVisible());
  // The click itself changes the state. One frame later the state is already waiting while the
  // disappearing cat is still on show, so the state does not tell when that animation ends.
  EXPECT_EQ(animal->GetState(), cHintAnimal::kDisappearing);
  Frame();
  EXPECT_EQ(animal->GetState(), cHintAnimal::kWaiting);
  EXPECT_TRUE(animal->GetCat(1)->IsVisible()) << "the cat disappears";
}

TEST_F(HintAnimal, AClickWithoutAFullChargeDoesNothing) {
  StartAt(0);
  Record()->mHintCharge = 0.99f;
  // A usable action exists, so the missing marker can only be due to the charge being short of 1.
  ASSERT_TRUE(Record()->AddHint("cove", "pick", 1, "crab", "", 0));
  animal->OnClick(nullptr);
  EXPECT_TRUE(panel->GetHintMarkers().empty());
  EXPECT_FLOAT_EQ(Record()->mHintCharge, 0.99f);
}

TEST_F(HintAnimal, AUseHintCountsTheHeldPiecesBeforeTheSearchGoesOn) {
  StartAt(0);
  ASSERT_TRUE(Record()->AddHint("cove", "use", 1, "chest", "key", 2));
  ASSERT_TRUE(Record()->AddHint("cove", "loc", 2, "door", "cave", 0));
  ASSERT_TRUE(Record()->AddHint("cave", "pick", 1, "pearl", "", 0));
  // The use action needs two keys. With one it is passed over, and the search takes the door to
  // the cave, where the pearl can be picked.
  Record()->mInventory = {{"key", 1}};
  EXPECT_FALSE(Hint()) << "one key is not enough: the way leads on to the cave";
  EXPECT_TRUE(Queued("global", "no_hints")) << "a location hint says no more than that";
  EXPECT_EQ(Record()->mHintCharge, 1.0f);
  // Emptied so that the last check of this test sees what the second request queued, not the line
  // left by the first.
  Record()->mDialogQueue.clear();
  Record()->mInventory = {{"key", 2}};
  EXPECT_TRUE(Hint());
  EXPECT_EQ(Record()->mHintCharge, 0.0f);
  // The location hint left a marker as well, so the one for the chest is the second and the last
  // in the list.
  ASSERT_EQ(panel->GetHintMarkers().size(), 2u);
  cGameObject* marker = panel->GetHintMarkers().back();
  EXPECT_EQ(marker->GetWorldMatrix().m[3][0], 500.0f);
  EXPECT_EQ(marker->GetWorldMatrix().m[3][1], 400.0f);
  EXPECT_EQ(marker->GetWorldMatrix().m[3][2], -1500.0f);
  EXPECT_FALSE(marker->GetChildren().empty()) << "it wears the marker template";
  EXPECT_TRUE(Record()->mDialogQueue.empty());
}

TEST_F(HintAnimal, AnOpenActionShowsTheWayAndKeepsTheCharge) {
  StartAt(0);
  ASSERT_TRUE(Record()->AddHint("cove", "open", 1, "chest", "den", 0));
  ASSERT_TRUE(Record()->AddHint("den", "pick", 1, "pearl", "", 0));
  // False means that the charge was not spent, not that nothing was shown: a marker appears all
  // the same.
  EXPECT_FALSE(Hint());
  EXPECT_EQ(Record()->mHintCharge, 1.0f);
  EXPECT_EQ(panel->GetHintMarkers().size(), 1u);
  EXPECT_FALSE(Hint());
  EXPECT_EQ(panel->GetHintMarkers().size(), 2u) << "every click shows it again";
}

TEST_F(HintAnimal, NoUsableActionQueuesNoHintsOnce) {
  StartAt(0);
  ASSERT_TRUE(Record()->AddHint("cove", "use", 1, "chest", "key", 1));
  EXPECT_FALSE(Hint());
  EXPECT_FALSE(Hint());
  // Two requests ran, yet one entry is in the queue: the line is not added again while it is still
  // waiting there.
  EXPECT_TRUE(Queued("global", "no_hints"));
  EXPECT_EQ(Record()->mHintCharge, 1.0f);
  EXPECT_TRUE(panel->GetHintMarkers().empty());
}

TEST_F(HintAnimal, AnActionOnAMissingObjectGivesNothing) {
  StartAt(0);
  ASSERT_TRUE(Record()->AddHint("cove", "pick", 1, "anchor", "", 0));
  EXPECT_FALSE(Hint());
  EXPECT_EQ(Record()->mHintCharge, 1.0f);
  EXPECT_TRUE(panel->GetHintMarkers().empty());
  // Unlike a search that finds no usable action, an action whose object is not in the scene queues
  // no line either.
  EXPECT_TRUE(Record()->mDialogQueue.empty());
}

TEST_F(HintAnimal, AtMostFiveMarkersAreAlive) {
  StartAt(0);
  ASSERT_TRUE(Record()->AddHint("cove", "pick", 1, "crab", "", 0));
  // No frames run between the requests, so no marker gets time to expire and the list grows by one
  // each time. The sixth request is refused and leaves its charge at 1.
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Hint()) << i;
  EXPECT_EQ(panel->GetHintMarkers().size(), 5u);
  EXPECT_FALSE(Hint());
  EXPECT_EQ(panel->GetHintMarkers().size(), 5u);
  EXPECT_EQ(Record()->mHintCharge, 1.0f);
}

TEST_F(HintAnimal, TheFirstSearchNeverLeadsBackToThePreviousLocation) {
  StartAt(0);
  Record()->mPreviousLocation = "den";
  ASSERT_TRUE(Record()->AddHint("cove", "open", 1, "chest", "den", 0));
  ASSERT_TRUE(Record()->AddHint("den", "pick", 1, "pearl", "", 0));
  EXPECT_FALSE(Hint());
  // The first search leaves out the den as the previous location and finds nothing. The second
  // admits it, so the chest gets its marker; the result is still false because an open action is
  // not paid for.
  EXPECT_EQ(panel->GetHintMarkers().size(), 1u) << "the second search passes through the den";
}

TEST_F(HintAnimal, HidingTheHintsHidesEveryCatWhileTheChargeFills) {
  StartAt(0);
  Play(0.5f);
  animal->ShowHints(false);
  for (int i = 0; i < cHintAnimal::kCatCount; ++i) EXPECT_FALSE(animal->GetCat(i)->IsVisible()) << i;
  const float charge = Record()->mHintCharge;
  Play(1.0f);
  EXPECT_GT(Record()->mHintCharge, charge);
  // Checked again after ten frames, since the animal's own updates must not bring a cat back while
  // the hints are hidden.
  for (int i = 0; i < cHintAnimal::kCatCount; ++i) EXPECT_FALSE(animal->GetCat(i)->IsVisible()) << i;
  animal->ShowHints(true);
  EXPECT_TRUE(animal->GetCat(3)->IsVisible()) << "back to the soft idle";
}

TEST_F(HintAnimal, AZoomedInViewZoomsOutFirstAndTheMarkerFollowsOnceItHas) {
  // Written before StartAt so that the location loads with the crab inside a zoomer.
  AddScene("cove", "<zoomer name=\"zoom\" marker=\"zoomer\">" + Item("crab", 400, 300) + "</zoomer>");
  StartAt(0);
  auto* zoomer = static_cast<cZoomer*>(game->GetCurrentLocation()->FindDescendantByMarker("zoomer"));
  ASSERT_NE(zoomer, nullptr);
  zoomer->ZoomIn(cVector3(400, 300, 0), cObjectDelegatePtr());
  Play(0.5f);
  // Without this the rest would prove nothing: the delayed marker needs a view that is still
  // zoomed in at the click.
  ASSERT_FALSE(zoomer->IsZoomedOut());
  ASSERT_TRUE(Record()->AddHint("cove", "pick", 1, "zoom\\crab", "", 0));
  EXPECT_TRUE(Hint());
  EXPECT_EQ(Record()->mHintCharge, 0.0f) << "the charge goes with the first click";
  EXPECT_TRUE(panel->GetHintMarkers().empty()) << "no marker before the view has zoomed out";
  Record()->mHintCharge = 0.0f;
  Play(0.5f);
  EXPECT_TRUE(zoomer->IsZoomedOut());
  ASSERT_EQ(panel->GetHintMarkers().size(), 1u);
  cGameObject* crab = game->GetCurrentLocation()->FindByPath("zoom\\crab");
  // The marker is compared with the crab's world position after zooming out, not with numbers,
  // because the zoomer is a parent of the crab and can move it.
  EXPECT_EQ(panel->GetHintMarkers()[0]->GetWorldMatrix().m[3][0], crab->GetWorldMatrix().m[3][0]);
}

TEST_F(HintAnimal, AClickWhileAMinigameRunsSkipsIt) {
  StartAt(0);
  bool skipped = false;
  // The unary plus turns the captureless lambda into a plain function pointer, so the flag has to
  // travel as the void pointer argument.
  panel->Connect(cNameId("on_skip_mg"),
                 MakeFunctionDelegate(+[](void* flag, cGameObject*) { *static_cast<bool*>(flag) = true; },
                                      static_cast<void*>(&skipped)));
  ASSERT_TRUE(Record()->AddHint("cove", "pick", 1, "crab", "", 0));
  cPopupWindow minigame(cNameId("mg"), nullptr);
  game->SetCurrentMinigame(&minigame);
  Record()->mHintCharge = 1.0f;
  animal->OnClick(nullptr);
  // The minigame is a local object, so the game must let go of its pointer before the test returns
  // and teardown runs.
  game->SetCurrentMinigame(nullptr);
  EXPECT_TRUE(skipped);
  EXPECT_TRUE(panel->GetHintMarkers().empty());
}

}  // namespace
