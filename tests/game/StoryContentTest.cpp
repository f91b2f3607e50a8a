// The demo game's diary, guide, comic and bonus popup scenes fit the windows that use
// them.
#include <string>

#include "GameTestSupport.h"
#include "game_scene/source/object/cSceneResource.h"
#include "sources/cBonusPopup.h"
#include "sources/cDiaryWindow.h"
#include "sources/cStrategyGuide.h"

namespace {

// Runs the game on the content files from the source tree instead of scenes written by the test.
// SetUp copies them into the work folder and then starts the game at an empty location, so a
// renamed object in a scene fails here when window code looks for it by path.
class StoryContent : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"),
                  ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/models/demo.gscene"));
    // The copy flattens the path: scenes/diary.resource lands as game_pack/diary.resource.
    for (const char* scene : {"diary", "screen_guide", "bonus_items", "comics", "comic_end"})
      Copy(std::string("game_pack/scenes/") + scene + ".resource", std::string("game_pack/") + scene + ".resource");
    Copy("game_pack_guide/guide.xml", "game_pack/guide.xml");
    AddLocation("room");
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    FinishLoads();
  }
  void Copy(const std::string& from, const std::string& to) {
    WriteFileText(mWork.File(to), ReadFileText(VELMORA_SOURCE_DIR "/data/" + from));
  }
};

TEST_F(StoryContent, TheDiaryShowsBothDemoPagesOnOneSpreadOverTheBackgroundPair) {
  // The record is filled before ShowDiary, as the window builds its spreads from it: the first
  // page goes left, the second right, and one background pair lies behind both.
  Record()->mDiaryPages = {"page_chest", "page_lamp"};
  Record()->mDiaryBackgrounds = {{"sand", "sea"}};
  game->ShowDiary();
  Frame();
  auto* diary = static_cast<cDiaryWindow*>(game->GetDiaryHolder().GetWindow());
  ASSERT_NE(diary, nullptr);
  ASSERT_TRUE(diary->IsComplete());
  ASSERT_EQ(diary->GetSpreads().size(), 1u);
  const cDiaryWindow::cSpread& spread = diary->GetSpreads()[0];
  EXPECT_EQ(spread.leftPage, diary->FindByPath("left\\page_chest"));
  EXPECT_EQ(spread.rightPage, diary->FindByPath("right\\page_lamp"));
  EXPECT_EQ(spread.leftBack, diary->FindByPath("left\\sand"));
  EXPECT_EQ(spread.rightBack, diary->FindByPath("right\\sea"));
  EXPECT_TRUE(spread.leftPage->GetAnimationController().Has(cDiaryWindow::HideId()));
  // A single spread leaves nothing to turn to, so both arrows are hidden.
  EXPECT_FALSE(diary->FindChild("nav_l")->IsVisible());
  EXPECT_FALSE(diary->FindChild("nav_r")->IsVisible());
  EXPECT_NE(diary->FindDescendantByMarker("back"), nullptr);
}

TEST_F(StoryContent, TheGuidePackHoldsTwoChaptersOfThreePagesAndTheSceneEveryPart) {
  // Being local, the holder goes before the fixture's teardown and takes its window with it.
  cWindowHolder holder;
  holder.Init("screen_guide", cGameScene::Instance()->GetRoot(), false);
  holder.ShowGuide();
  Frame();
  auto* guide = static_cast<cStrategyGuide*>(holder.GetWindow());
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->GetChapters().size(), 2u);
  ASSERT_EQ(guide->GetPages().size(), 3u);
  EXPECT_EQ(guide->GetPages()[1].pictures, (std::deque<std::string>{"pic_sand", "pic_sea"}));
  // Page index 1 has two pictures, so of the four layouts just page_2 may be visible.
  guide->ShowPage(1);
  for (int k = 1; k <= 4; ++k) {
    cGameObject* layout = guide->FindByPath("root\\chapter\\page_" + std::to_string(k));
    ASSERT_NE(layout, nullptr) << k;
    EXPECT_EQ(layout->IsVisible(), k == 2) << k;
    // Layout page_k needs pic_1 to pic_k: page_3, for example, must hold pic_1, pic_2 and pic_3.
    for (int j = 1; j <= k; ++j) EXPECT_NE(layout->FindChild("pic_" + std::to_string(j)), nullptr) << k << " " << j;
  }
  for (const char* part : {"root\\chapter\\text", "root\\chapter\\chapter_name", "root\\chapter\\page_number", "pic_anim"})
    EXPECT_NE(guide->FindByPath(part), nullptr) << part;
  for (const char* marker : {"to_list", "prev", "next", "ok"}) EXPECT_NE(guide->FindDescendantByMarker(marker), nullptr) << marker;
  guide->GetAnimationController().Play(cStrategyGuide::ZoomId());
  EXPECT_TRUE(guide->GetAnimationController().IsPlaying(cStrategyGuide::ZoomId()));
  // Two chapters take list_1 and list_2, which leaves list_3 without a title and hidden.
  EXPECT_FALSE(guide->FindByPath("root\\chapter_list\\list_3")->IsVisible());
}

TEST_F(StoryContent, TheBonusPopupLeavesByItselfAndTheComicPageExists) {
  auto* popup = new cBonusPopup(cNameId("bonus_items"), nullptr);
  cGameScene::Instance()->QueueReparent(popup, game->GetCurrentLocation(), cObjectDelegatePtr());
  popup->Show();
  // No frame has run yet, so the popup must have its content by the time Show returns.
  ASSERT_NE(popup->FindChild("text"), nullptr);
  // Nobody calls Hide. The popup gets 40 frames of 0.1 seconds, four seconds in all, to leave, and
  // the limit ends the loop if it never does.
  for (int i = 0; i < 40 && popup->GetState() != cPopupWindow::kHidden; ++i) Frame(0.1f);
  EXPECT_EQ(popup->GetState(), cPopupWindow::kHidden);
  cResourcePtr<cSceneResource> page;
  page.SetByName("comic_end");
  EXPECT_TRUE(static_cast<bool>(page));
}

}  // namespace
