// The progress record's operations: snapshots, hints, inventory, reset, the current
// record and the slot file through the profile manager.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "sources/cGameProfile.h"
#include "support/GSceneWriter.h"
#include "support/ServicesTest.h"

namespace {

// The game's open locations, as far as the snapshots ask.
class Locations : public cLocationDirectory {
 public:
  // The profile keeps one static directory pointer, so constructing this object is what makes it
  // visible to the snapshot code, and the destructor has to take the pointer back before the
  // object's memory goes.
  Locations() { cGameProfile::SetLocationDirectory(this); }
  ~Locations() override { cGameProfile::SetLocationDirectory(nullptr); }
  bool IsOpenLocation(const cGameObject* object) const override {
    for (const cGameObject* open : chain)
      if (open == object) return true;
    return false;
  }
  std::vector<cGameObject*> GetOpenLocationChain() const override { return chain; }
  // Starts empty, which means no location is open. Snapshots::SetUp fills it outermost first:
  // hall, then cellar.
  std::vector<cGameObject*> chain;
};

// A location "hall" with "door" (moving, its child "knob"), "lamp" (hidden, disabled,
// its motion stopped) and the sub-location "cellar" with "chest".
class Snapshots : public ServicesTest {
 protected:
  // The order matters: the services come first, then the resource type and its sample file, then
  // the container, and only then the objects whose motions name "samples". The door ends up
  // playing at 0.25 s and the lamp stopped at 0.5 s, so a snapshot has two clearly different
  // states to tell apart.
  void SetUp() override {
    ServicesTest::SetUp();
    RegisterGSceneResource();
    Write("models/samples.gscene", SampleGSceneBytes());
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(Path("models")));
    door = Moving("door", &hall);
    knob = new cGameObject(cNameId("knob"), door);
    lamp = Moving("lamp", &hall);
    cellar = new cGameObject(cNameId("cellar"), &hall);
    chest = new cGameObject(cNameId("chest"), cellar);
    door->GetMotionPlayer()->SetLoop(cNameId("move"), true);
    door->GetMotionPlayer()->Play(cNameId("move"));
    door->GetMotionPlayer()->Update(0.25f);
    lamp->GetMotionPlayer()->Play(cNameId("move"));
    lamp->GetMotionPlayer()->Update(0.5f);
    // Stopping does not rewind: the 0.5 s reached above is still the lamp's time when the snapshot
    // is taken.
    lamp->GetMotionPlayer()->Stop();
    lamp->SetVisible(false);
    lamp->SetEnabled(false);
    locations.chain = {&hall, cellar};
  }
  // The children go before the base class tears the services down, because their motion players
  // were made with those services. The hall itself is a member and dies later, with the fixture,
  // by then without children.
  void TearDown() override {
    hall.DeleteChildren();
    ServicesTest::TearDown();
  }
  // Makes a heap object with a motion player on the sample scene. The parent's DeleteChildren
  // frees it, so the returned pointer must not be deleted by the caller.
  static cGameObject* Moving(const char* name, cGameObject* parent) {
    auto* object = new cGameObject(cNameId(name), parent);
    object->SetMotion(cNameIdPair(cNameId("samples"), cNameId("window")));
    return object;
  }
  // Looks up with operator[], so asking for a location that has no snapshot inserts an empty one.
  // Tests that care whether an entry exists must use count() instead.
  cObjectStateMap& Stored(const char* location) { return profile.mLocationSnapshots[cNameId(location)]; }
  // Lists the keys in the map's own order, which is why the expected lists are written
  // alphabetically and not in the order the objects were created.
  static std::vector<std::string> Keys(const cObjectStateMap& objects) {
    std::vector<std::string> keys;
    for (const auto& entry : objects) keys.push_back(entry.first);
    return keys;
  }

  // Declared before the profile and the hall, so it is destroyed after both and the static
  // directory pointer stays valid for as long as they live.
  Locations locations;
  cGameProfile profile;
  cGameObject hall{cNameId("hall"), nullptr};
  cGameObject* door = nullptr;
  cGameObject* knob = nullptr;
  cGameObject* lamp = nullptr;
  cGameObject* cellar = nullptr;
  cGameObject* chest = nullptr;
};

// Paths start below the location and join names with a backslash, so the knob is "door\\knob" and
// not "hall\\door\\knob". The cellar is a child of the hall too, but as an open location of its
// own it is left out together with its chest.
TEST_F(Snapshots, ALocationStoresItsObjectsByPathButNotItsSubLocations) {
  profile.SnapshotLocation(&hall);
  EXPECT_EQ(Keys(Stored("hall")), (std::vector<std::string>{"door", "door\\knob", "lamp"}));
  const cObjectState& moving = Stored("hall")["door"];
  EXPECT_TRUE(moving.visible && moving.enabled);
  EXPECT_EQ(moving.motionAnimation, "move");
  EXPECT_TRUE(moving.motionPlaying);
  EXPECT_FLOAT_EQ(moving.motionTime, 0.25f);
  // Moving() sets a motion only, so the name of the visual animation stays empty.
  EXPECT_EQ(moving.visualAnimation, "");
  const cObjectState& stopped = Stored("hall")["lamp"];
  EXPECT_FALSE(stopped.visible || stopped.enabled);
  EXPECT_FALSE(stopped.motionPlaying);
  EXPECT_FLOAT_EQ(stopped.motionTime, 0.5f);
  // The key list checked above has to contain this path: operator[] would otherwise insert a blank
  // state here, and the comparison would pass for the wrong reason.
  EXPECT_EQ(Stored("hall")["door\\knob"].motionAnimation, "") << "no motion player";
}

// Nothing calls SnapshotLocation first: Write asks the directory for the open chain and refreshes
// one snapshot for each location in it. The chest is keyed relative to the cellar, as "chest".
TEST_F(Snapshots, WriteTakesTheSnapshotsOfTheOpenLocationChain) {
  cMemoryStream stream;
  profile.Write(stream);
  EXPECT_EQ(Keys(Stored("hall")), (std::vector<std::string>{"door", "door\\knob", "lamp"}));
  EXPECT_EQ(Keys(Stored("cellar")), (std::vector<std::string>{"chest"}));
}

TEST_F(Snapshots, ApplyingRestoresFlagsAndAnimationsAndSkipsObjectsThatAreGone) {
  profile.SnapshotLocation(&hall);
  // Plants an entry for which the hall has no object, to show that applying neither fails on it
  // nor removes it.
  Stored("hall")["gone"].visible = true;
  // From here each stored value is moved away from its snapshot: the door is hidden and plays
  // another animation, the lamp is shown and enabled. Only the knob is left as it was.
  door->SetVisible(false);
  door->GetMotionPlayer()->Play(cNameId("appear"));
  lamp->SetVisible(true);
  lamp->SetEnabled(true);
  // Runs the pending changes through the tree before the restore, so that the change flags
  // examined below speak of ApplySnapshot and not of the SetVisible calls above.
  hall.UpdateHierarchy(false, false);

  EXPECT_TRUE(profile.ApplySnapshot(&hall, Stored("hall")));
  EXPECT_TRUE(door->IsVisible());
  EXPECT_TRUE(door->HasFlags(cGameObject::kVisibilityChanged));
  EXPECT_EQ(door->GetMotionPlayer()->GetCurrentId(), cNameId("move"));
  // The animation is both chosen again and put back to its stored time; playing "move" from the
  // start would give 0 here.
  EXPECT_FLOAT_EQ(door->GetMotionPlayer()->GetTime(), 0.25f);
  EXPECT_TRUE(door->GetMotionPlayer()->TestFlags(cAnimatable::kPlaying));
  EXPECT_FALSE(lamp->IsVisible());
  EXPECT_FALSE(lamp->IsEnabled());
  // A stopped animation gets its time back as well, without being started: time and playing state
  // are restored separately.
  EXPECT_FLOAT_EQ(lamp->GetMotionPlayer()->GetTime(), 0.5f);
  EXPECT_FALSE(lamp->GetMotionPlayer()->TestFlags(cAnimatable::kPlaying));
  EXPECT_FALSE(knob->HasFlags(cGameObject::kVisibilityChanged)) << "already in the stored state";
  EXPECT_EQ(Stored("hall").count("gone"), 1u) << "an entry of a missing object stays";
}

// The result of ApplySnapshot tells the caller which way to go: true when a stored state was
// applied, false when there is none and the location has to set itself up by script.
TEST_F(Snapshots, AnEmptyOrForgottenSnapshotTellsTheLocationToRunItsScript) {
  EXPECT_FALSE(profile.ApplySnapshot(&hall, Stored("hall")));
  EXPECT_EQ(profile.mLocationSnapshots.count(cNameId("hall")), 1u) << "looked up with insertion";
  profile.SnapshotLocation(&hall);
  // Fills the other records kept under the same location name, to show below that ForgetLocation
  // drops the object states and leaves music, list field and hints alone.
  profile.mLocationRecords[cNameId("hall")].musicTrack = "track01";
  profile.mIspyRecords["hall"].listField = "list_a";
  ASSERT_TRUE(profile.AddHint("hall", "pick", 1, "cup", "", 0));
  EXPECT_TRUE(profile.ApplySnapshot(&hall, Stored("hall")));
  profile.ForgetLocation("hall");
  // Stored() would insert an empty map if the entry had been erased, so this check holds whether
  // forgetting erases the entry or just empties it.
  EXPECT_FALSE(profile.ApplySnapshot(&hall, Stored("hall")));
  EXPECT_EQ(profile.mLocationRecords[cNameId("hall")].musicTrack, "track01");
  EXPECT_EQ(profile.mIspyRecords["hall"].listField, "list_a");
  EXPECT_EQ(profile.mHintActions["hall"].size(), 1u);
}

// An id is unique within its location whatever the action: "pick" with id 1 is refused because
// "open" already took 1. Action words must match exactly, so "Pick" fails on its capital letter
// and "take" is not an action.
TEST(GameProfile, AddHintRefusesARepeatedIdAndUnknownWords) {
  cGameProfile profile;
  EXPECT_TRUE(profile.AddHint("hall", "open", 1, "door", "cellar", 0));
  EXPECT_FALSE(profile.AddHint("hall", "pick", 1, "cup", "", 0));
  EXPECT_FALSE(profile.AddHint("hall", "Pick", 2, "cup", "", 0));
  EXPECT_FALSE(profile.AddHint("hall", "take", 3, "cup", "", 0));
  ASSERT_EQ(profile.mHintActions["hall"].size(), 1u);
  const cHintAction& kept = profile.mHintActions["hall"][0];
  EXPECT_EQ(kept.action, cHintAction::kOpen);
  // The result is derived from the action word when the hint is added; for "open" it is 5.
  EXPECT_EQ(kept.hintResult, 5);
  EXPECT_EQ(kept.hintTarget, "cellar");

  // Ids 2 and 3 are free although they were tried above, since a refused hint leaves nothing
  // behind. The list becomes 1, 2, 3, 4, and removing 3 leaves 1, 2, 4 with a second removal
  // reporting false.
  for (int id : {2, 3, 4}) profile.AddHint("hall", "loc", id, "way", "", 0);
  EXPECT_TRUE(profile.RemoveHint("hall", 3));
  EXPECT_FALSE(profile.RemoveHint("hall", 3));
  std::vector<int> ids;
  for (const cHintAction& hint : profile.mHintActions["hall"]) ids.push_back(hint.hintId);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 4}));
}

// The id and the result may come from different hints: the id names what to do in the starting
// location, while the result is that of the doable hint at the end of the road.
struct HintCase {
  const char* what;
  int keys;  // pieces of "key" held
  bool found;
  int id;      // the hint copied out
  int result;  // its hint result
};

// "hall": a "use" of two keys on the door and a "loc" to "cellar"; "cellar": a "use_loc"
// behind an unusable "use", and an "open" back to "hall".
TEST(GameProfile, NextHintPrefersWhatCanBeDoneHereAndFollowsDoorsOnce) {
  // With one key the "use" on the door, which needs two, is passed over and the stairs lead to the
  // cellar. There the "use" lacks its pin, so the "use_loc" is found: id 2 from the stairs, result
  // 2 from the well. With two keys the door itself answers with id 1 and result 1.
  const HintCase cases[] = {
      {"one key: the door to the cellar, where a use_loc waits", 1, true, 2, 2},
      {"two keys: the use here", 2, true, 1, 1},
  };
  for (const HintCase& c : cases) {
    cGameProfile profile;
    // Added ahead of the "use" on purpose, so the list starts out of action order and the sorting
    // checked at the end of the loop has something to do.
    profile.AddHint("hall", "loc", 2, "stairs", "cellar", 0);
    profile.AddHint("hall", "use", 1, "door", "key", 2);
    profile.AddHint("cellar", "open", 5, "hatch", "hall", 0);
    profile.AddHint("cellar", "use", 3, "lock", "pin", 1);
    profile.AddHint("cellar", "use_loc", 4, "well", "", 0);
    profile.UpdateInventory("key", c.keys, false);
    cHintAction out;
    // The trail holds the locations already visited, and the caller has to put the starting one
    // in. That entry is what keeps the hatch in the cellar from leading back to the hall.
    std::deque<cNameId> trail{cNameId("hall")};
    EXPECT_EQ(profile.NextHint("hall", out, trail), c.found) << c.what;
    EXPECT_EQ(out.hintId, c.id) << c.what;
    EXPECT_EQ(out.hintResult, c.result) << c.what;
    // The stored vector stays sorted by action.
    EXPECT_EQ(profile.mHintActions["hall"][0].action, cHintAction::kUse) << c.what;
  }
}

// In the first part both hints can be done, since one key is held and one is needed. The pick
// still wins, although it was added second.
TEST(GameProfile, NextHintPicksFirstAndNeverLoopsBetweenTwoLocations) {
  cGameProfile profile;
  profile.AddHint("hall", "use", 1, "door", "key", 1);
  profile.AddHint("hall", "pick", 2, "cup", "", 0);
  profile.UpdateInventory("key", 1, false);
  cHintAction out;
  std::deque<cNameId> trail{cNameId("hall")};
  ASSERT_TRUE(profile.NextHint("hall", out, trail));
  EXPECT_EQ(out.hintId, 2);
  EXPECT_EQ(out.hintResult, 0);

  // Two locations that only lead to each other. From the attic the search enters the tower, finds
  // the attic already on the trail and gives up, having added just the tower.
  profile.AddHint("attic", "loc", 1, "stairs", "tower", 0);
  profile.AddHint("tower", "open", 2, "trapdoor", "attic", 0);
  std::deque<cNameId> road{cNameId("attic")};
  EXPECT_FALSE(profile.NextHint("attic", out, road));
  EXPECT_EQ(road, (std::deque<cNameId>{cNameId("attic"), cNameId("tower")}));

  EXPECT_FALSE(profile.NextHint("garden", out, road));
  EXPECT_EQ(profile.mHintActions.count("garden"), 0u) << "looked up without insertion";
}

// A crafted record may chain locations without end; the search neither runs out of stack
// nor slows down with the length of the road.
TEST(GameProfile, NextHintFollowsARoadOfAnyLengthWithoutRecursion) {
  cGameProfile profile;
  const int length = 300000;
  // Links l0 to l1, l1 to l2 and so on up to l300000. The records are pushed straight into the
  // map, as a loaded file could hold them, without passing through AddHint.
  for (int i = 0; i < length; ++i) {
    cHintAction door;
    door.hintId = i;
    door.action = cHintAction::kLoc;
    door.hintObject = "door";
    door.hintTarget = "l" + std::to_string(i + 1);
    profile.mHintActions["l" + std::to_string(i)].push_back(door);
  }
  // A dead end beside every step, followed first.
  cHintAction side;
  side.action = cHintAction::kOpen;
  side.hintTarget = "nowhere";
  // Inserted at the front of l0's list, so the search meets the dead end before the real road;
  // trail[1] below confirms that order.
  profile.mHintActions["l0"].insert(profile.mHintActions["l0"].begin(), side);
  // The action is left at its default, which the result 0 expected below shows to be a pick.
  cHintAction pick;
  pick.hintId = 99;
  pick.hintObject = "cup";
  profile.mHintActions["l" + std::to_string(length)].push_back(pick);
  cHintAction out;
  std::deque<cNameId> trail{cNameId("l0")};
  ASSERT_TRUE(profile.NextHint("l0", out, trail));
  EXPECT_EQ(out.hintId, 0) << "the first door of the road";
  EXPECT_EQ(out.hintResult, 0) << "what waits at its end: a pick";
  // The road visits l0 to l300000, which is 300001 locations, and the dead end "nowhere" adds one
  // more: 300002.
  EXPECT_EQ(trail.size(), static_cast<std::size_t>(length) + 2);
  EXPECT_EQ(trail[1], cNameId("nowhere"));
}

TEST(GameProfile, UpdateInventorySetsTheFirstRecordAndAddsOrRemoves) {
  // Each row gives the inventory before, the call's arguments and the inventory after. The count
  // replaces the old one and is not added to it: a key held once and updated with 3 ends at 3, not
  // 4. Only the first record of a name is touched, so a second "key" record keeps its 4.
  const struct {
    const char* what;
    std::vector<cInventoryRecord> before;
    int count;
    bool removeWhenEmpty;
    std::vector<cInventoryRecord> after;
  } cases[] = {
      {"remove when empty, not held", {}, 0, true, {}},
      {"not held: appended with count 0", {}, 0, false, {{"key", 0}}},
      {"held: set", {{"key", 1}, {"key", 4}}, 3, false, {{"key", 3}, {"key", 4}}},
      {"remove when empty: the first goes", {{"coin", 2}, {"key", 1}, {"key", 4}}, -1, true, {{"coin", 2}, {"key", 4}}},
      {"remove when empty, still held", {{"key", 1}}, 2, true, {{"key", 2}}},
  };
  for (const auto& c : cases) {
    cGameProfile profile;
    profile.mInventory = c.before;
    profile.UpdateInventory("key", c.count, c.removeWhenEmpty);
    // Has to stop the test on a mismatch, because the loop below indexes both vectors by the
    // expected size.
    ASSERT_EQ(profile.mInventory.size(), c.after.size()) << c.what;
    for (size_t i = 0; i < c.after.size(); ++i) {
      EXPECT_EQ(profile.mInventory[i].itemName, c.after[i].itemName) << c.what;
      EXPECT_EQ(profile.mInventory[i].count, c.after[i].count) << c.what;
    }
  }
}

TEST(GameProfile, ResetStartsANewGameAndKeepsWhatOutlivesOne) {
  cGameProfile profile;
  // Every field gets a value that differs from a new record's, so a kept field and a reset one
  // cannot be confused afterwards.
  profile.mGuideContents = false;
  profile.mGuidePage = 7;
  profile.mLockBonusLevel = 1;
  profile.mDiceBonusLevel = 2;
  profile.mSkullsBonusLevel = 3;
  profile.mSpiderBonusLevel = 4;
  profile.mPreviousLocation = "hall";
  profile.mMessageBoxTitle = "title";
  profile.mMessageBoxText = "question";
  profile.mMessageBoxYesNo = true;
  profile.mDifficulty = 1;
  profile.mPanelVisible = false;
  profile.mIspyRefresh = false;
  profile.mCurrentMinigame = "mgame_lock";
  profile.mLocationToRun = "cellar";
  profile.mHintCharge = 1.0f;
  // Variable() returns a reference into the map and creates the section and key on the way, so the
  // map is certainly not empty when Reset runs.
  profile.Variable("global", "game_complete") = "true";
  profile.UpdateInventory("key", 1, false);
  profile.Reset();
  EXPECT_FALSE(profile.mGuideContents);
  EXPECT_EQ(profile.mGuidePage, 7);
  // The three levels were set to 1, 2 and 3, so the sum 6 means none of them went back to zero.
  EXPECT_EQ(profile.mLockBonusLevel + profile.mDiceBonusLevel + profile.mSkullsBonusLevel, 6);
  EXPECT_EQ(profile.mSpiderBonusLevel, 4);
  EXPECT_EQ(profile.mPreviousLocation, "hall");
  EXPECT_EQ(profile.mMessageBoxTitle, "title");
  EXPECT_EQ(profile.mMessageBoxText, "question");
  EXPECT_TRUE(profile.mMessageBoxYesNo);
  // The same -1 a newly created profile has, as the slot file tests below show.
  EXPECT_EQ(profile.mDifficulty, -1);
  EXPECT_TRUE(profile.mPanelVisible);
  EXPECT_TRUE(profile.mIspyRefresh);
  EXPECT_EQ(profile.mCurrentMinigame, "");
  EXPECT_EQ(profile.mLocationToRun, "");
  EXPECT_EQ(profile.mHintCharge, 0.0f);
  EXPECT_TRUE(profile.mVariables.empty());
  EXPECT_TRUE(profile.mInventory.empty());
}

// The comparison is exact in case and length: a trailing space, a missing letter or an extra one
// is enough to fail. IsCheat must follow the name alone here, as nothing else is set on the
// record.
TEST(GameProfile, OnlyTheExactCheatNameIsACheatProfile) {
  const struct {
    const char16_t* name;
    bool cheat;
  } cases[] = {{u"Mopwind", true}, {u"mopwind", false}, {u"MOPWIND", false}, {u"Mopwind ", false},
               {u"Mopwin", false}, {u"Mopwinds", false}, {u"", false}};
  for (const auto& c : cases) {
    cGameProfile profile;
    profile.SetName(c.name);
    EXPECT_EQ(profile.IsCheatProfile(), c.cheat);
    EXPECT_EQ(profile.IsCheat(), c.cheat);
  }
}

// A record only looked at saves the bytes it was read from: no read adds a section or a key.
TEST(GameProfile, ReadingACompletionMarkCreatesNothingAndIsNotSet) {
  cGameProfile profile;
  EXPECT_FALSE(profile.IsVariableSet("global", "game_complete"));
  EXPECT_EQ(profile.GetVariable("global", "game_complete"), "");
  EXPECT_TRUE(profile.mVariables.empty());
  // Now the section exists without the key, which is the second way a careless lookup could add
  // something: the key must still be missing after the read.
  profile.Variable("global", "difficulty") = "0";
  EXPECT_FALSE(profile.IsVariableSet("global", "game_complete"));
  EXPECT_EQ(profile.mVariables[cNameId("global")].count("game_complete"), 0u);
  for (const char* value : {"1", "true"}) {
    profile.Variable("global", "game_complete") = value;
    EXPECT_TRUE(profile.IsVariableSet("global", "game_complete")) << value;
  }
  // Only the exact texts "1" and "true" count as set. Other spellings, other numbers and a leading
  // space do not.
  for (const char* value : {"TRUE", "yes", "2", " 1"}) {
    profile.Variable("global", "game_complete") = value;
    EXPECT_FALSE(profile.IsVariableSet("global", "game_complete")) << value;
  }
}

// Loading and saving both make a record the current one. Its destructor clears the pointer only if
// it still points to that record, so deleting an older record cannot take the current one away.
TEST(GameProfile, TheCurrentRecordIsSetByItsHooksAndClearedWhenItGoes) {
  // The factory hands over a raw pointer that the test owns and deletes further down.
  auto* first = static_cast<cGameProfile*>(CreateGameProfile());
  EXPECT_EQ(first->GetBufferSize(), 0x80000u);
  {
    // Lives in an inner scope so that its destructor has run by the last check, where no current
    // record may be left.
    cGameProfile second;
    first->OnAfterLoad();
    EXPECT_EQ(cGameProfile::Current(), first);
    second.OnAfterSave();
    EXPECT_EQ(cGameProfile::Current(), &second);
    delete first;
    EXPECT_EQ(cGameProfile::Current(), &second) << "only its own pointer is cleared";
  }
  EXPECT_EQ(cGameProfile::Current(), nullptr);
}

// The slot file through the profile manager, as the game starts one.
class SlotFiles : public ServicesTest {
 protected:
  // The application data path is global to the program, so the old one is remembered and put back
  // in TearDown; otherwise later tests would write into this test's folder. The folder is created
  // before Init, and the factory passed there makes the manager build cGameProfile records.
  void SetUp() override {
    ServicesTest::SetUp();
    previousRoot = GetAppDataPath();
    SetAppDataPath(Path("appdata") + "/");
    CreateDirectoryRecursive(Path("appdata/Nimbrel/Kelvarin_OskamereWQ") + "/");
    manager = cProfileManager::Instance();
    manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &CreateGameProfile, nullptr, 1);
  }
  void TearDown() override {
    ServicesTest::TearDown();
    SetAppDataPath(previousRoot);
  }
  // Takes the file name from the manager, so the tests do not depend on which slot number a
  // profile received.
  std::string Slot(const std::u16string& name) const {
    return Path("appdata/Nimbrel/Kelvarin_OskamereWQ/") + manager->GetSlotFileName(name);
  }

  std::string previousRoot;
  cProfileManager* manager = nullptr;
};

TEST_F(SlotFiles, ACutFileLoadsAsANewGameKeptAsideAndRewritten) {
  ASSERT_TRUE(manager->Create(u"Anna"));
  ASSERT_TRUE(manager->Create(u"Bert"));
  // Create leaves the new profile current, so Bert is current at this point. Moving to Anna first
  // means the file overwritten below is read again when Bert is selected.
  manager->Select(u"Anna");
  cGameProfile played;
  played.mGuidePage = 9;
  played.mDifficulty = 2;
  cMemoryStream stream;
  played.Write(stream);
  // One missing byte at the end is the smallest possible cut: nearly the whole record can be read
  // before the failure shows, including the guide page 9 and difficulty 2 set above.
  const std::string cut(reinterpret_cast<const char*>(stream.GetBuffer()), stream.Size() - 1);
  WriteFileText(Slot(u"Bert"), cut);

  manager->Select(u"Bert");
  auto* current = static_cast<cGameProfile*>(manager->GetCurrent());
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(cGameProfile::Current(), current);
  EXPECT_TRUE(current->WasReset());
  EXPECT_EQ(current->mDifficulty, -1);
  EXPECT_EQ(current->mGuidePage, 0) << "what was read before the cut never reaches the record";
  EXPECT_EQ(ReadFileText(Slot(u"Bert") + ".bad"), cut);
  cGameProfile fresh;
  cMemoryStream freshBytes;
  fresh.Write(freshBytes);
  // The rewritten file must equal a new record byte for byte. The literal 131 is that record's
  // full length, so a change to what Write stores has to be followed here.
  EXPECT_EQ(ReadFileText(Slot(u"Bert")), std::string(reinterpret_cast<const char*>(freshBytes.GetBuffer()), 131));
}

TEST_F(SlotFiles, ProgressSurvivesSwitchingProfiles) {
  ASSERT_TRUE(manager->Create(u"Anna"));
  auto* anna = static_cast<cGameProfile*>(manager->GetCurrent());
  ASSERT_EQ(cGameProfile::Current(), anna);
  anna->mDifficulty = 1;
  anna->Variable("global", "game_complete") = "true";
  // Creating Bert switches away from Anna, and her changes have to reach her slot file at that
  // moment: nothing in this test saves them explicitly. Bert starts with -1 and not with Anna's 1.
  ASSERT_TRUE(manager->Create(u"Bert"));
  EXPECT_EQ(static_cast<cGameProfile*>(manager->GetCurrent())->mDifficulty, -1);
  manager->Select(u"Anna");
  // Asks the manager again instead of using the pointer from before the switch, which need not be
  // the same object any more.
  auto* back = static_cast<cGameProfile*>(manager->GetCurrent());
  EXPECT_EQ(cGameProfile::Current(), back);
  EXPECT_FALSE(back->WasReset());
  EXPECT_EQ(back->mDifficulty, 1);
  EXPECT_TRUE(back->IsVariableSet("global", "game_complete"));
}

}  // namespace
