// The diary: spreads from the record's pages, backgrounds by built spread, turning, the
// diary button's shake, and the diary's script functions.
#include <algorithm>
#include <functional>
#include <string>

#include "GameTestSupport.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/object/cAnimatable.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "sources/cDiaryButton.h"
#include "sources/cDiaryWindow.h"
#include "sources/cGamePanel.h"

namespace {

// Gives each piece of the diary the same "book.book" motion, so that Playing can tell by the clip
// whether a page or background was shown, hidden or left alone.
std::string Part(const char* name) { return std::string("<object name=\"") + name + "\" motion=\"book.book\"/>"; }

// The pool the pages start in. The record names pages by these object names; once the diary is
// laid out the tests find them under "left" or "right" instead.
const std::string kPages = "<object name=\"pages\">" + Part("page_a") + Part("page_b") + Part("page_c") + "</object>";
const std::string kLeft = "<object name=\"left\">" + Part("sand") + Part("rock") + "</object>";
const std::string kRight = "<object name=\"right\">" + Part("sea") + Part("sky") + "</object>";
const std::string kNav =
    "<object name=\"nav_l\"/><object name=\"nav_r\"/><object name=\"close\" marker=\"back\"/>";

// Visits the object itself before its children, so a part at the top of the tree counts too. The
// visits in these tests only read the tree they walk.
void ForEachInTree(cGameObject* object, const std::function<void(cGameObject*)>& visit) {
  visit(object);
  for (cGameObject* child : object->GetChildren()) ForEachInTree(child, visit);
}

// Tests call Start first, because Record, the current location and its script come with the
// profile and the started game. They then fill the record and call Open, since the spreads are
// laid out from the record when the diary is shown.
class Diary : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/book.gscene"),
                  ClipsGScene("book", {"show", "hide", "normal", "mouse_over", "shake"}));
    // Each function is one case for Call. "backs" names spread 3, counted from 0; "far" tries one
    // index above the cap and one below zero; "pages" adds page_a twice; "on" passes a word other
    // than "shake".
    AddLocation("room",
                "function backs(h) diary_set_back(3, \"sand\", \"sea\") end\n"
                "function far(h) diary_set_back(5000, \"sand\", \"sea\") diary_set_back(-1, \"sand\", \"sea\") end\n"
                "function pages(h) diary_add_page(\"page_a\") diary_add_page(\"page_b\") diary_add_page(\"page_a\") end\n"
                "function open(h) diary_show() end\n"
                "function off(h) game_diary(false) end\n"
                "function shake(h) game_diary(true, \"shake\") end\n"
                "function on(h) game_diary(true, \"wobble\") end\n");
    // The last three numbers of "local" put the button at x 500, y 300, where the hover test aims
    // its ray. The tests find it by the marker "note", not by its name.
    AddScene("games_panel",
             "<diary_button name=\"diary\" marker=\"note\" motion=\"book.book\" collision=\"samples.l_shape\" "
             "local=\"1 0 0 0 1 0 0 0 1 500 300 0\"/>");
  }
  // A test may pass a diary scene that lacks parts. The loads are finished before returning, so
  // that Call finds the location's script.
  void Start(const std::string& diary = kPages + kLeft + kRight + kNav) {
    AddScene("diary", diary);
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    FinishLoads();
    Frame();
  }
  void Call(const char* function) { game->GetCurrentLocation()->CallFunction(function); }
  // Shows the diary and runs one frame. The result is null when no window was opened, hence the
  // asserts in the callers; a test that must see the window before a frame runs calls ShowDiary
  // itself.
  cDiaryWindow* Open() {
    game->ShowDiary();
    Frame();
    return static_cast<cDiaryWindow*>(game->GetDiaryHolder().GetWindow());
  }
  static bool Playing(cGameObject* object, const char* clip) {
    return object->GetAnimationController().IsPlaying(cNameId(clip));
  }
  cGameObject* Find(cDiaryWindow* window, const char* path) { return window->FindByPath(path); }
};

TEST_F(Diary, ThreePagesMakeTwoSpreadsAndTheButtonsShowOnlyWhereThereIsAWayToGo) {
  Start();
  Record()->mDiaryPages = {"page_a", "page_b", "page_c"};
  cDiaryWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->IsVisible());
  ASSERT_EQ(window->GetSpreads().size(), 2u);
  // Pages fill the sides in turn: page_a left and page_b right make spread 0, page_c left makes
  // spread 1 and leaves its right side null.
  cGameObject* a = Find(window, "left\\page_a");
  cGameObject* b = Find(window, "right\\page_b");
  cGameObject* c = Find(window, "left\\page_c");
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(window->GetSpreads()[1].leftPage, c);
  EXPECT_EQ(window->GetSpreads()[1].rightPage, nullptr);
  // Row 3 of the matrix is the translation, so this is the page's z. A smaller z is nearer the
  // viewer.
  EXPECT_FLOAT_EQ(a->GetLocalMatrix().m[3][2], -1000.0f);
  EXPECT_FALSE(Find(window, "nav_l")->IsVisible());
  EXPECT_TRUE(Find(window, "nav_r")->IsVisible());

  // The event goes straight to the button's handler, without a pointer. The turn from spread 0 to
  // 1 is written to the record, so the stored page follows what is on view.
  Find(window, "nav_r")->FireEvent(cNameId("on_click"));
  EXPECT_EQ(Record()->mDiaryPage, 1);
  EXPECT_TRUE(Find(window, "nav_l")->IsVisible());
  EXPECT_FALSE(Find(window, "nav_r")->IsVisible());
  EXPECT_TRUE(Playing(a, "hide"));
  EXPECT_TRUE(Playing(b, "hide"));
  EXPECT_TRUE(Playing(c, "show"));

  // The last spread has no way further: nothing moves.
  Frame(1.0f);
  Find(window, "nav_r")->FireEvent(cNameId("on_click"));
  EXPECT_EQ(Record()->mDiaryPage, 1);
  // The second of frame time before the click let the first turn's clips run out; otherwise
  // page_c's "show" could still be playing from that turn.
  EXPECT_FALSE(Playing(c, "show") || Playing(c, "hide"));
}

// Shown again while open, with a page added meanwhile: the spreads are built anew from
// pages the first show put on the sides.
TEST_F(Diary, ASecondShowOfTheOpenDiaryLaysOutEverySpreadAgain) {
  Start();
  Record()->mDiaryPages = {"page_a", "page_b"};
  cDiaryWindow* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetSpreads().size(), 1u);
  Record()->mDiaryPages.push_back("page_c");
  // The third page makes a second spread, and the stored index 1 makes the new show open on it,
  // which is why "nav_l" is visible at the end.
  Record()->mDiaryPage = 1;
  game->ShowDiary();
  // The open window is used again, not replaced, so pages already moved out of the pool have to be
  // found on the sides.
  EXPECT_EQ(game->GetDiaryHolder().GetWindow(), window);
  ASSERT_EQ(window->GetSpreads().size(), 2u);
  Frame();
  EXPECT_EQ(window->GetSpreads()[0].leftPage, Find(window, "left\\page_a"));
  EXPECT_EQ(window->GetSpreads()[0].rightPage, Find(window, "right\\page_b"));
  EXPECT_EQ(window->GetSpreads()[1].leftPage, Find(window, "left\\page_c"));
  // Find gives null for a missing page, and two nulls would pass the comparisons above; this
  // proves that a real page was laid out.
  EXPECT_NE(window->GetSpreads()[0].rightPage, nullptr);
  EXPECT_TRUE(Find(window, "nav_l")->IsVisible());
}

TEST_F(Diary, BackgroundsGoByTheSpreadsBuiltAndASharedOneIsLeftAlone) {
  Start();
  // The first pair names no page of the pool: it builds no spread and takes no background.
  Record()->mDiaryPages = {"lost_1", "lost_2", "page_a", "page_b", "page_c"};
  // Pairs are matched to built spreads: of the three pairs of pages only two build a spread, so
  // the first background pair goes to page_a and page_b, and the second to page_c.
  Record()->mDiaryBackgrounds = {{"sand", "sea"}, {"sand", "sky"}};
  cDiaryWindow* window = Open();
  ASSERT_NE(window, nullptr);
  ASSERT_EQ(window->GetSpreads().size(), 2u);
  cGameObject* sand = Find(window, "left\\sand");
  cGameObject* sea = Find(window, "right\\sea");
  cGameObject* sky = Find(window, "right\\sky");
  EXPECT_EQ(window->GetSpreads()[0].leftBack, sand);
  EXPECT_EQ(window->GetSpreads()[0].rightBack, sea);
  EXPECT_EQ(window->GetSpreads()[0].leftPage, Find(window, "left\\page_a"));
  window->TurnPage(1);
  // "sand" is the left background of both spreads, so the turn must not animate it, while the
  // right side changes from "sea" to "sky".
  EXPECT_FALSE(Playing(sand, "show") || Playing(sand, "hide"));
  EXPECT_TRUE(Playing(sea, "hide"));
  EXPECT_TRUE(Playing(sky, "show"));
}

TEST_F(Diary, ASpreadWithoutABackgroundPairHasNone) {
  Start();
  Record()->mDiaryPages = {"page_a", "page_b", "page_c"};
  Call("backs");
  // The script call left four pairs, the first three empty. Cutting to two keeps an empty pair for
  // spread 0, and the next line fills the one for spread 1.
  Record()->mDiaryBackgrounds.resize(2);
  Record()->mDiaryBackgrounds[1] = {"rock", "sky"};
  cDiaryWindow* window = Open();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetSpreads()[0].leftBack, nullptr);
  EXPECT_EQ(window->GetSpreads()[0].rightBack, nullptr);
  EXPECT_EQ(window->GetSpreads()[1].leftBack, Find(window, "left\\rock"));
  EXPECT_EQ(window->GetSpreads()[1].rightBack, Find(window, "right\\sky"));
}

TEST_F(Diary, AStoredSpreadOutOfRangeOpensTheNearestEnd) {
  Start();
  Record()->mDiaryPages = {"page_a", "page_b", "page_c"};
  // Three pages give spreads 0 and 1, so a stored 9 becomes 1 and a stored -4 becomes 0. The
  // corrected index is also written back to the record.
  for (const auto& [stored, shown] : {std::pair<int, int>{9, 1}, {-4, 0}}) {
    Record()->mDiaryPage = stored;
    cDiaryWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Record()->mDiaryPage, shown) << stored;
    window->Hide();
    // Gives the hiding time to end, so the holder lets go of the window and the next stored value
    // is tried on a newly opened diary.
    for (int i = 0; i < 5; ++i) Frame(1.0f);
    EXPECT_EQ(game->GetDiaryHolder().GetWindow(), nullptr) << "deleted once hidden";
  }
}

TEST_F(Diary, ADiaryWithoutItsSidesIsLoggedAndNeverShown) {
  Start(kPages + kLeft + kNav);
  Record()->mDiaryPages = {"page_a", "page_b"};
  // Not through Open, whose frame would already move the window towards its removal: the window
  // exists right after the call, hidden, and is gone two frames later.
  game->ShowDiary();
  cPopupWindow* window = game->GetDiaryHolder().GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsVisible());
  EXPECT_NE(LogText().find("Diary 'diary' lacks \"pages\", \"left\" or \"right\": it is not shown"),
            std::string::npos);
  Frame();
  Frame();
  EXPECT_EQ(game->GetDiaryHolder().GetWindow(), nullptr);
}


// The render order sorts by key first: each part of the diary must sort above every part
// of the open close-up, its darkening included.
TEST_F(Diary, OpenedOverACloseUpItIsDrawnAboveTheCloseUpAndItsShade) {
  AddScene("cabin", "<object name=\"lid\"/>");
  AddScene("kp_dark", "<object name=\"dark\" marker=\"kp_dark\"/>");
  Start();
  cGameLocation* room = game->GetCurrentLocation();
  // The record's sub-location name is what CreateSubLocation builds the close-up from, so it is
  // set first.
  Record()->mLocationRecords[room->GetName()].subLocation = "cabin";
  cGameLocation* cabin = room->CreateSubLocation();
  ASSERT_NE(cabin, nullptr);
  // Makes sure the shade hangs in the close-up's tree; otherwise the walk below would miss its
  // sort key.
  ASSERT_NE(cabin->FindChild("dark"), nullptr);
  Record()->mDiaryPages = {"page_a"};
  cDiaryWindow* window = Open();
  ASSERT_NE(window, nullptr);
  std::int32_t closeUpTop = 0;
  // Takes the highest key of the close-up, so that one strict comparison for each diary part
  // covers the whole close-up.
  ForEachInTree(cabin, [&](cGameObject* part) { closeUpTop = std::max(closeUpTop, part->GetSortKey()); });
  ForEachInTree(window, [&](cGameObject* part) {
    EXPECT_GT(part->GetSortKey(), closeUpTop) << part->GetName().GetString();
  });
}
TEST_F(Diary, ScriptsAddPagesOnceAndGrowTheBackgroundsUpToTheCap) {
  Start();
  Call("open");
  EXPECT_EQ(game->GetDiaryHolder().GetWindow(), nullptr) << "no pages, no diary";
  Call("pages");
  // The script added page_a, page_b and page_a again; the repeat is dropped and the order of first
  // finding stays.
  EXPECT_EQ(Record()->mDiaryPages, (std::vector<std::string>{"page_a", "page_b"}));
  Call("backs");
  // Setting spread 3 grows the list to indices 0 to 3, with default pairs in the gap.
  ASSERT_EQ(Record()->mDiaryBackgrounds.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Record()->mDiaryBackgrounds[i], cGameProfile::cStringPair());
  EXPECT_EQ(Record()->mDiaryBackgrounds[3], cGameProfile::cStringPair("sand", "sea"));
  Call("far");
  // Neither 5000 nor -1 may resize the list. The cap keeps a mistaken index in a script from
  // growing the record without limit.
  EXPECT_EQ(Record()->mDiaryBackgrounds.size(), 4u);
  EXPECT_NE(LogText().find("diary_set_back: spread 5000 is beyond the last one (1023)"), std::string::npos);
  Call("open");
  EXPECT_NE(game->GetDiaryHolder().GetWindow(), nullptr);
}

TEST_F(Diary, GameDiaryEnablesThePanelsButtonAndShakesItOnlyOnRequest) {
  Start();
  game->GetPanelHolder().ShowGamePanel();
  Frame();
  ASSERT_NE(game->GetGamePanel(), nullptr);
  auto* button = dynamic_cast<cDiaryButton*>(game->GetGamePanel()->FindDescendantByMarker("note"));
  ASSERT_NE(button, nullptr);
  Call("off");
  EXPECT_FALSE(button->IsEnabled());
  Call("on");
  EXPECT_TRUE(button->IsEnabled());
  // Only the word "shake" starts the clip; another second argument still enables the button.
  EXPECT_FALSE(Playing(button, "shake"));
  Call("shake");
  EXPECT_TRUE(button->IsEnabled());
  EXPECT_TRUE(Playing(button, "shake"));
  // Once the shake is over the button shows its state again.
  for (int i = 0; i < 4 && Playing(button, "shake"); ++i) Frame(0.2f);
  EXPECT_FALSE(Playing(button, "shake"));
  EXPECT_EQ(button->GetAnimationController().CurrentAnimation(), cDiaryButton::NormalId());
}

// Before the first page the button still answers the player: an OK box says why the
// diary stays shut; once a page is found it opens the diary.
TEST_F(Diary, TheButtonSaysSoWhileNoPageIsFoundAndOpensTheDiaryOnceOneIs) {
  WriteFileText(mWork.File("game_pack/diary_texts.resource"),
                "<texts><resource name=\"diary_texts\" type=\"texts\"><chapter name=\"default\">"
                "<section name=\"default\"><phrase name=\"diary_empty_title\" text=\"Diary\"/>"
                "<phrase name=\"diary_empty_message\" text=\"No page yet.\"/>"
                "</section></chapter></resource></texts>");
  Start();
  cResourcePtr<cTextsResource> texts;
  texts.SetByName("diary_texts");
  ASSERT_TRUE(texts);
  // The phrases have to be in the text manager before the click, as the box's title and message
  // are checked against them.
  cTextManager::Instance()->AddTexts(*texts);
  game->GetPanelHolder().ShowGamePanel();
  Frame();
  cGameObject* button = game->GetGamePanel()->FindDescendantByMarker("note");
  ASSERT_NE(button, nullptr);
  auto boxText = [](const char* marker) {
    return GetMessageBoxOk()->FindDescendantByMarker(marker)->GetProperties().Get("text").ToString();
  };

  button->FireEvent(cNameId("on_click"));
  Frame();
  ASSERT_TRUE(IsMessageBoxShown());
  EXPECT_EQ(GetCurrentMessageBox(), GetMessageBoxOk());
  EXPECT_EQ(boxText("title"), "Diary");
  EXPECT_EQ(boxText("message"), "No page yet.");
  EXPECT_EQ(game->GetDiaryHolder().GetWindow(), nullptr);
  // The first box is closed so that the check after the second click speaks of that click alone.
  CloseMessageBox();
  Frame();

  Call("pages");
  button->FireEvent(cNameId("on_click"));
  Frame();
  EXPECT_FALSE(IsMessageBoxShown());
  EXPECT_NE(game->GetDiaryHolder().GetWindow(), nullptr);
}

TEST_F(Diary, TheDiaryButtonRollsItsHoverBackAndReturnsToItAfterAShake) {
  Start();
  game->GetPanelHolder().ShowGamePanel();
  Frame();
  auto* button = dynamic_cast<cDiaryButton*>(game->GetGamePanel()->FindDescendantByMarker("note"));
  ASSERT_NE(button, nullptr);
  cAnimationController& animation = button->GetAnimationController();
  ASSERT_FALSE(animation.GetAnimatables().empty());
  // The motion's time shows how far the hover clip has run, which tells rolling back from starting
  // again. The assert above keeps front() off an empty list.
  const cAnimatable* motion = animation.GetAnimatables().front();
  // The scene's own input walk would aim the ray at the real pointer (away from the
  // button): the button is asked alone.
  auto point = [&](bool onButton) {
    // Both rays run along z from -1500 to 1500 and so cross the button's plane at z 0; x 500.5
    // falls on its shape, x 550 beside it.
    cGameScene::Instance()->GetPickRay() = cRay{cVector3(onButton ? 500.5f : 550.0f, 300.5f, -1500.0f), cVector3(0, 0, 3000)};
    button->OnInput();
  };
  point(true);
  EXPECT_EQ(button->GetState(), cButtonBase::kStateOver);
  EXPECT_TRUE(Playing(button, "mouse_over"));
  // Update is called on the button alone, because a whole Frame would bring in the scene's input
  // walk.
  button->Update(0.1f);
  const float halfway = motion->GetTime();
  EXPECT_GT(halfway, 0.0f);
  point(false);
  EXPECT_TRUE(Playing(button, "mouse_over")) << "rolled back, not restarted";
  button->Update(0.05f);
  // The clip had run for 0.1 s; leaving the button turns it round, so after 0.05 s its time is
  // lower than before.
  EXPECT_LT(motion->GetTime(), halfway);

  animation.Play(cDiaryButton::ShakeId());
  // The pointer comes back during the shake: the state may change, but its clip has to wait.
  point(true);
  EXPECT_TRUE(Playing(button, "shake")) << "a shake plays to its end";
  // The count bounds the wait at ten steps of 0.1 s, so a shake that never ended would fail the
  // next check instead of hanging the test.
  for (int i = 0; i < 10 && Playing(button, "shake"); ++i) button->Update(0.1f);
  EXPECT_TRUE(Playing(button, "mouse_over")) << "then the state's animation";
}

}  // namespace
