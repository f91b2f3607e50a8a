// The hidden-object choice: the candidates of a location grouped by display text, drawn
// into the location's record under the main thread's generator.
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/cGameScene.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"
#include "support/ServicesTest.h"

namespace {

using Paths = std::vector<std::string>;

// Runs the hidden-object draw on single locations without a running game. SetUp writes a small
// cove pack and registers the texts that the candidates are grouped by. Each test then builds a
// location with Location, calls GenerateIspy on it and reads the result back through Chosen. The
// two meet only in mProfile, which is made current so that the draw writes into the records the
// tests inspect. A test that depends on a particular draw seeds the generator first with SRand.
class IspyChoice : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // A scene that an earlier test left behind would still be the one Instance returns, so it goes
    // first and each test starts with a fresh one.
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    RegisterGSceneResource();
    cGameScene::Instance();
    // A rock with a crab under it, a second crab elsewhere whose order has no digits, a
    // pebble likewise, a gull of the highest order, and a stone with an empty order.
    Write("pack/cove.resource",
          "<resources><resource name=\"cove\" type=\"resource_scene\">"
          "<object name=\"rock\"><object name=\"crab\" ispy=\"1\"/></object>"
          "<object name=\"gull\" ispy=\"5\"/><object name=\"crab_big\" ispy=\"x7\"/>"
          "<object name=\"pebble\" ispy=\"x9\"/><object name=\"stone\" ispy=\"\"/>"
          "</resource></resources>");
    // The phrases are matched to objects by name. crab and crab_big are different objects with the
    // same text, which is what puts them into one group.
    Write("pack/cove_texts.resource",
          "<texts><resource name=\"cove_texts\" type=\"texts\"><chapter name=\"ispy\"><section name=\"ispy\">"
          "<phrase name=\"crab\" text=\"Crab\"/><phrase name=\"crab_big\" text=\"Crab\"/>"
          "<phrase name=\"gull\" text=\"Gull\"/><phrase name=\"pebble\" text=\"Pebble\"/>"
          "<phrase name=\"stone\" text=\"Stone\"/></section></chapter></resource></texts>");
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(Path("pack")));
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack"));
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/lang_pack"));
    // Grouping needs the display texts in the text manager, so both sets are added by hand:
    // cove_texts for the cove above and demo_texts for the demo shore.
    for (const char* name : {"cove_texts", "demo_texts"}) {
      cResourcePtr<cTextsResource> texts;
      texts.SetByName(name);
      ASSERT_TRUE(texts) << name;
      cTextManager::Instance()->AddTexts(*texts);
    }
    mProfile.MakeCurrent();
  }
  void TearDown() override {
    // As a member, mLocations would otherwise live until the fixture is destroyed, and its
    // locations would be torn down after the scene and the services.
    mLocations.clear();
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    ServicesTest::TearDown();
  }

  // The fixture owns the location, and the pointer stays valid until TearDown, since a growing
  // vector moves only the unique_ptrs. Each call builds a new location, even for a name used
  // before, but the record belongs to the profile under that name and is shared between them.
  cGameLocation* Location(const char* name) {
    mLocations.push_back(std::make_unique<cGameLocation>(cNameId(name), nullptr));
    return mLocations.back().get();
  }
  // The lookup creates an empty record when there is none, so a test of whether a record exists
  // has to count before it calls this.
  Paths Chosen(const char* location) {
    const std::list<std::string>& items = mProfile.mIspyRecords[location].chosenItems;
    return Paths(items.begin(), items.end());
  }
  // Looks at the first occurrence of a only. The answer is false when a is missing or is the last
  // path.
  static bool Adjacent(const Paths& paths, const std::string& a, const std::string& b) {
    const auto at = std::find(paths.begin(), paths.end(), a);
    return at != paths.end() && std::next(at) != paths.end() && *std::next(at) == b;
  }

  cGameProfile mProfile;
  std::vector<std::unique_ptr<cGameLocation>> mLocations;
};

TEST_F(IspyChoice, CandidatesAreGroupedByTextWithPathsAndTheLargestOrderFirst) {
  cGameLocation* cove = Location("cove");
  cIspyGroups groups;
  cove->CollectIspyCandidates(cove, "", groups);
  // Four objects qualify, rock\crab, crab_big, gull and pebble, and the two crabs share a text,
  // which leaves three groups.
  ASSERT_EQ(groups.size(), 3u);  // the stone's empty order makes it no candidate
  const std::vector<cIspyCandidate>& crabs = groups[u"Crab"];
  ASSERT_EQ(crabs.size(), 2u);
  // Paths start below the location because the prefix passed in is empty. A nested object keeps
  // its parent's name, joined by a backslash.
  EXPECT_EQ(crabs[0].path, "rock\\crab");
  EXPECT_EQ(crabs[0].object, cove->FindByPath("rock\\crab"));
  EXPECT_EQ(crabs[1].path, "crab_big");
  EXPECT_EQ(crabs[0].order, 1);  // the larger of 1 and "x7", which reads as 0
  EXPECT_EQ(crabs[1].order, 0);
  EXPECT_EQ(groups[u"Pebble"][0].order, 0);
  EXPECT_EQ(groups[u"Gull"][0].order, 5);
  EXPECT_EQ(cGameLocation::GetIspyText(cove->FindChild("gull")), u"Gull");
}

// The pool is Pebble (0), Crab (1), Gull (5): whatever the seed, the gull comes last, and
// one draw never takes it while others are left.
TEST_F(IspyChoice, TheHighestOrderGroupIsDrawnOnlyWhenItIsAlone) {
  for (std::uint32_t seed : {1u, 2u, 3u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    // Paths already in a record are not added again, so each draw needs the records cleared to
    // start from nothing.
    mProfile.mIspyRecords.clear();
    SRand(seed);
    Location("cove")->GenerateIspy(3);
    const Paths chosen = Chosen("cove");
    // The count is one of groups, not of objects: three groups give four paths, because the crabs
    // come together.
    ASSERT_EQ(chosen.size(), 4u);
    EXPECT_EQ(chosen.back(), "gull");
    EXPECT_TRUE(Adjacent(chosen, "rock\\crab", "crab_big"));
    mProfile.mIspyRecords.clear();
    SRand(seed);
    Location("cove")->GenerateIspy(1);
    // A single draw gives either the pebble or both crabs, depending on the seed.
    EXPECT_NE(Chosen("cove"), Paths{"gull"});
  }
}

// Shore: Bottle (3), Feather (2), Shell x 2 (1), Starfish (2).
TEST_F(IspyChoice, FourGroupsOnTheShoreDrawAllFiveObjectsReproducibly) {
  Paths first;
  for (int run = 0; run < 2; ++run) {
    mProfile.mIspyRecords.clear();
    mProfile.mIspyRefresh = false;
    // Seeding again before the second run repeats the same sequence, so the two lists must agree
    // in order as well as in content.
    SRand(20);
    Location("demo_shore")->GenerateIspy(4);
    const Paths chosen = Chosen("demo_shore");
    // The order of the groups before the bottle depends on the draw, so the content is compared
    // sorted, while the fixed parts, the shell pair and the last place, are checked on the list as
    // drawn.
    Paths sorted = chosen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (Paths{"bottle", "feather", "shell_a", "shell_b", "starfish"}));
    EXPECT_TRUE(Adjacent(chosen, "shell_a", "shell_b"));
    EXPECT_EQ(chosen.back(), "bottle");
    EXPECT_TRUE(mProfile.mIspyRefresh);
    if (run == 0) first = chosen;
    else EXPECT_EQ(chosen, first);
  }
}

TEST_F(IspyChoice, AskingForMoreThanExistDrawsEachPathOnce) {
  cGameLocation* shore = Location("demo_shore");
  // Ten is more than the four groups, so the draw stops when the pool is empty, with five paths.
  shore->GenerateIspy(10);
  EXPECT_EQ(Chosen("demo_shore").size(), 5u);
  EXPECT_EQ(Chosen("demo_shore").back(), "bottle");
  // A second draw finds every path in the record already: nothing added, no refresh.
  mProfile.mIspyRefresh = false;
  const Paths before = Chosen("demo_shore");
  shore->GenerateIspy(10);
  EXPECT_EQ(Chosen("demo_shore"), before);
  EXPECT_FALSE(mProfile.mIspyRefresh);
}

TEST_F(IspyChoice, NoCountMakesAnEmptyRecordAndNoCandidatesMakeNone) {
  mProfile.mIspyRefresh = false;
  for (int count : {0, -3}) Location("demo_shore")->GenerateIspy(count);
  // This has to come before Chosen, whose lookup would itself create the record.
  ASSERT_EQ(mProfile.mIspyRecords.count("demo_shore"), 1u);
  EXPECT_TRUE(Chosen("demo_shore").empty());
  EXPECT_FALSE(mProfile.mIspyRefresh);
  // The chest has no hidden objects: no record at all.
  Location("demo_chest")->GenerateIspy(4);
  EXPECT_EQ(mProfile.mIspyRecords.count("demo_chest"), 0u);
}

TEST_F(IspyChoice, RestartShowsEveryHiddenCandidateAndLeavesTheRecord) {
  cGameLocation* shore = Location("demo_shore");
  shore->GenerateIspy(2);
  const Paths chosen = Chosen("demo_shore");
  for (const char* name : {"shell_b", "bottle", "shell_bonus"}) shore->FindChild(name)->SetVisible(false);
  // The flag is cleared after hiding, so finding it set later shows that RestartIspy raised it and
  // not the SetVisible above.
  shore->FindChild("shell_b")->SetFlags(cGameObject::kVisibilityChanged, false);
  shore->RestartIspy();
  EXPECT_TRUE(shore->FindChild("shell_b")->IsVisible());
  EXPECT_TRUE(shore->FindChild("shell_b")->HasFlags(cGameObject::kVisibilityChanged));
  EXPECT_TRUE(shore->FindChild("bottle")->IsVisible());
  EXPECT_FALSE(shore->FindChild("shell_bonus")->IsVisible());  // not a candidate
  EXPECT_EQ(Chosen("demo_shore"), chosen);
}

}  // namespace
