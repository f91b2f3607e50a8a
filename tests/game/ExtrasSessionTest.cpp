// The extras screen and the test minigame in the whole program on the sample data: the
// extras opened by the main menu's button once the story is complete, the minigame's fade
// read back from its real device.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "GameSession.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/cMessageBox.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMinigame.h"
#include "platform/gfx/gfx.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "platform/input/input.h"
#include "script/source/cScriptState.h"
#include "sources/cExtrasScreen.h"
#include "sources/cGame.h"
#include "sources/cGameProfile.h"
#include "support/LogCapture.h"

namespace {

constexpr std::uint8_t kEnter = 0x1C;

cExtrasScreen* Extras() { return dynamic_cast<cExtrasScreen*>(GameSession::Find("menu_extra")); }

std::u16string BoxText(const char* marker) {
  auto* text = dynamic_cast<cText*>(GetMessageBoxOk()->FindDescendantByMarker(marker));
  return text ? text->GetTextVisual()->GetText() : u"";
}

// A first player whose story is done, the bonus chapter not yet: the menu has opened the
// extras by itself once, and its button opens them again.
void OpenTheExtrasAfterTheStory(GameSession& session) {
  session.NameFirstProfile(u"Tester");
  session.Do([]() {
    cGameProfile::Current()->mVariables[cNameId("global")]["game_complete"] = "true";
    cGameProfile::Current()->mExtrasShown = true;
  });
  session.ClickObject("main_menu\\wq");
  session.WaitUntil("the extras", []() { return GameSession::IsOpenWindow("menu_extra") && Extras(); }, 120);
}

TEST(ExtrasSession, TheMainMenuOpensTheExtrasAndTheirBackButtonReturns) {
  GameSession session;
  OpenTheExtrasAfterTheStory(session);
  session.Do([]() {
    EXPECT_TRUE(Extras()->GetPage(cExtrasScreen::kScreensavers)->IsVisible());
    EXPECT_TRUE(Extras()->GetLockCover()->IsVisible());
  });
  session.ClickObject("menu_extra\\menu_back\\tab_extra_game");
  session.Do([]() {
    EXPECT_TRUE(Extras()->GetPage(cExtrasScreen::kBonusChapter)->IsVisible());
    EXPECT_FALSE(Extras()->GetLockCover()->IsVisible()) << "the story is complete";
  });
  session.ClickObject("menu_extra\\menu_back\\tab_wallpapers");
  session.ClickObject("menu_extra\\menu_back\\lock");
  session.WaitUntil("the locked box", []() {
    return GetCurrentMessageBox() == GetMessageBoxOk() && GetMessageBoxOk()->GetState() == cPopupWindow::kWorking;
  }, 60);
  // The story is done: what still opens the page is the bonus chapter.
  session.Do([]() {
    EXPECT_EQ(BoxText("title"), u"Locked");
    EXPECT_NE(BoxText("message").find(u"bonus chapter"), std::u16string::npos);
  });
  session.Key(kEnter);
  session.WaitUntil("the box closed", []() { return !IsMessageBoxShown(); }, 60);
  session.ClickObject("menu_extra\\menu_back\\to_menu");
  session.WaitUntil("the menu again", []() { return GameSession::IsOpenWindow("main_menu") && !Extras(); }, 240);
  session.QuitFromTheMainMenu();
  EXPECT_EQ(session.Run("", 3000), 0);
  EXPECT_EQ(session.Failure(), "steps left when the program ended") << session.LogText();
  EXPECT_EQ(session.LogText().find("menu_extra: no"), std::string::npos);
}

float TextHeight(const char* path) {
  auto* text = dynamic_cast<cTextVisual*>(GameSession::Find(path)->GetVisual());
  if (!text) return 0.0f;
  const cBox& bounds = text->GetLayout().GetBounds();
  return bounds.IsEmpty() ? 0.0f : bounds.max.y - bounds.min.y;
}

// The bonus chapter's button reads on one line, as "Back" in the same font does: broken in
// two, its second line stood off the button's middle.
TEST(ExtrasSession, TheBonusChaptersButtonReadsOnOneLine) {
  GameSession session;
  OpenTheExtrasAfterTheStory(session);
  session.ClickObject("menu_extra\\menu_back\\tab_extra_game");
  session.Frames(5);
  float play = 0.0f, back = 0.0f;
  session.Do([&]() {
    play = TextHeight("menu_extra\\menu_back\\extra_game\\play");
    back = TextHeight("menu_extra\\menu_back\\to_menu");
  });
  session.ClickObject("menu_extra\\menu_back\\to_menu");
  session.WaitUntil("the menu again", []() { return GameSession::IsOpenWindow("main_menu") && !Extras(); }, 240);
  session.QuitFromTheMainMenu();
  EXPECT_EQ(session.Run("", 3000), 0);
  EXPECT_EQ(session.Failure(), "steps left when the program ended") << session.LogText();
  EXPECT_GT(back, 0.0f);
  EXPECT_EQ(play, back);
}

// The bonus chapter is the story played again from the extras; its end unlocks the pages
// whose locked box names it.
TEST(ExtrasSession, TheBonusChaptersEndUnlocksTheOtherPages) {
  GameSession session;
  OpenTheExtrasAfterTheStory(session);
  session.ClickObject("menu_extra\\menu_back\\tab_extra_game");
  session.ClickObject("menu_extra\\menu_back\\extra_game\\play");
  session.ChooseTheDifficulty();
  session.WaitForLog("shore: run", 900);
  // The story's end, as its last comic page calls it.
  session.Do([]() { gGame->GetMainScript()->Call("on_end_story"); });
  // The chapter's end opens the extras by themselves, as the story's end does.
  session.WaitUntil("the extras after the chapter", []() {
    return !gGame->IsInGame() && GameSession::IsOpenWindow("menu_extra") && Extras();
  }, 900);
  std::string complete;
  std::vector<int> locked;
  session.Do([&]() {
    complete = cGameProfile::Current()->Variable("global", "extra_game_complete");
    for (int page = 0; page < cExtrasScreen::kPageCount; ++page) {
      Extras()->ShowPage(page);
      if (Extras()->GetLockCover()->IsVisible() || Extras()->GetLockButton()->IsVisible()) locked.push_back(page);
    }
    Extras()->ShowPage(cExtrasScreen::kScreensavers);
  });
  session.ClickObject("menu_extra\\menu_back\\to_menu");
  session.WaitUntil("the menu again", []() { return GameSession::IsOpenWindow("main_menu") && !Extras(); }, 240);
  session.QuitFromTheMainMenu();
  EXPECT_EQ(session.Run("", 6000), 0);
  EXPECT_EQ(session.Failure(), "steps left when the program ended") << session.LogText();
  EXPECT_EQ(complete, "true");
  EXPECT_EQ(locked, std::vector<int>()) << "pages still locked";
}

struct StoryCase {
  const char* name;
  bool ended;       // the last comic page clicked away
  bool bonus;       // played as the bonus chapter
  const char16_t* says;  // a word of the box's message; null: no box
};

void PrintTo(const StoryCase& c, std::ostream* out) { *out << c.name; }

class FinishedStory : public ::testing::TestWithParam<StoryCase> {};

// "Play" after the story's end opens the lighthouse, where nothing is left to do: a box
// says that the story is complete and where the extras are. A story under way says nothing.
// A first player's story played to the shore, then ended (or left) there; "Play" then
// opens the lighthouse. `left` changes the record in the menu, as an earlier close left it.
void PlayAgainAtTheLighthouse(GameSession& session, const StoryCase& c, std::function<void()> left = nullptr) {
  session.NameFirstProfile(u"Tester");
  session.ClickObject("main_menu\\start");
  session.ChooseTheDifficulty();
  session.WaitForLog("shore: run", 900);
  session.Do([c]() {
    cGameProfile* record = cGameProfile::Current();
    if (c.bonus) record->mVariables[cNameId("global")]["extra_game"] = "true";
    if (c.ended) gGame->GetMainScript()->Call("on_end_story");
    else gGame->ToMainMenu();
    // The extras that the end opens by themselves have been seen.
    record->mExtrasShown = true;
  });
  session.WaitUntil("the menu", []() { return !gGame->IsInGame() && GameSession::IsOpenWindow("main_menu"); }, 900);
  // The story ends at the lamp: that is where the game goes on.
  session.Do([left]() {
    cGameProfile::Current()->mLocationToRun = "demo_lighthouse";
    if (left) left();
  });
  session.ClickObject("main_menu\\start");
  session.WaitForLog("lighthouse: run", 900);
}

TEST_P(FinishedStory, PlayTellsWhereTheExtrasAre) {
  const StoryCase& c = GetParam();
  GameSession session;
  PlayAgainAtTheLighthouse(session, c);
  session.Frames(30);
  std::u16string title, message;
  session.Do([&]() {
    if (GetCurrentMessageBox() != GetMessageBoxOk() || !IsMessageBoxShown()) return;
    title = BoxText("title");
    message = BoxText("message");
    std::replace(message.begin(), message.end(), u'\n', u' ');
  });
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  if (!c.says) {
    EXPECT_EQ(title, u"");
    return;
  }
  EXPECT_EQ(title, u"The story is complete");
  EXPECT_NE(message.find(c.says), std::u16string::npos) << WideToUtf8String(message);
  EXPECT_NE(message.find(u"\"Extras\""), std::u16string::npos) << WideToUtf8String(message);
}

INSTANTIATE_TEST_SUITE_P(Extras, FinishedStory,
                         ::testing::Values(StoryCase{"TheStory", true, false, u"bonus chapter"},
                                           StoryCase{"BothChapters", true, true, u"bonus games"},
                                           StoryCase{"AStoryUnderWay", false, false, nullptr}),
                         [](const ::testing::TestParamInfo<StoryCase>& info) { return std::string(info.param.name); });

std::u16string KeeperSays() {
  auto* text = dynamic_cast<cText*>(GameSession::Find("dialog_window_keeper\\cloud\\text"));
  return text ? text->GetTextVisual()->GetText() : u"";
}

// A close in the middle of the keeper's line leaves its dialogue queued. At the next visit
// the box that says the story is complete comes first, alone; the keeper speaks once the
// box is answered, his words shown.
TEST(ExtrasSession, ALineCutByACloseWaitsForTheStoryCompleteBox) {
  GameSession session;
  PlayAgainAtTheLighthouse(session, StoryCase{"TheStory", true, false, nullptr},
                           []() { cGameProfile::Current()->mDialogQueue.push_back({"demo_shore", "found_oil"}); });
  session.WaitUntil("the box", []() { return IsMessageBoxShown() && GetMessageBoxOk()->GetState() == cPopupWindow::kWorking; },
                    120);
  int frames = 0;
  bool underTheBox = false;
  session.WaitUntil("a second of the box", [&]() {
    underTheBox = underTheBox || GameSession::Find("dialog_window_keeper");
    return ++frames == 30;
  }, 40);
  session.Key(kEnter);
  session.WaitUntil("the keeper's line", []() { return KeeperSays() == u"The oil! The lamp can burn again."; }, 300);
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_FALSE(underTheBox) << "the keeper came under the box";
}

}  // namespace

// The test minigame in the whole program, on its real device: its fade draws the whole
// minigame as one picture, from nothing to whole.
namespace {

// The frame drawn now, read back.
std::vector<std::uint32_t> Picture(std::uint32_t* width, std::uint32_t* height) {
  gGame->Render();
  std::vector<std::uint32_t> pixels;
  EXPECT_EQ(GetD3DDevice()->ReadRenderTarget(&pixels, width, height), platform::kGfxOk);
  return pixels;
}

// Two places of the test minigame: the board's centre and the help button in its upper
// right corner (which tells a picture drawn upside down).
struct Probe {
  std::uint32_t centre = 0, corner = 0, cornerFlipped = 0;
};

Probe Look() {
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint32_t> pixels = Picture(&width, &height);
  Probe probe;
  if (pixels.size() < 1024u * 768u) return probe;
  auto at = [&](std::uint32_t x, std::uint32_t y) { return pixels[static_cast<std::size_t>(y) * width + x]; };
  probe.centre = at(width / 2, height / 2);
  probe.corner = at(880 * width / 1024, (768 - 660) * height / 768);
  probe.cornerFlipped = at(880 * width / 1024, 660 * height / 768);
  return probe;
}

int Green(std::uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }

TEST(MinigameSession, TheFadeShowsNothingFirstAndTheWholeBoardAtTheEnd) {
  GameSession session;
  session.NameFirstProfile(u"Tester");
  // The panel comes with a bonus minigame; up before the picture behind is taken.
  session.Do([]() { gGame->GetPanelHolder().ShowGamePanel(); });
  session.Frames(20);
  Probe before, first, middle, whole;
  session.Do([&]() {
    before = Look();
    gGame->GetMinigameRegistry()[cNameId("mgame_test")] = &MakeMinigame<cMinigame>;
    gGame->StartMinigame(nullptr, "mgame_test");
  });
  // The step ran before the frame's update: one fade step has been taken now.
  session.Do([&]() {
    ASSERT_NE(cMinigame::GetRunning(), nullptr);
    EXPECT_EQ(cMinigame::GetRunning()->GetFadeColor().a, 0.0f);
    first = Look();
  });
  session.Frames(6);
  session.Do([&]() { middle = Look(); });
  session.WaitUntil("the working minigame",
                    []() { return cMinigame::GetRunning() && cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking; },
                    60);
  session.Do([&]() {
    whole = Look();
    cMinigame::GetRunning()->Hide();
  });
  session.WaitUntil("the minigame gone", []() { return !cMinigame::GetRunning(); }, 60);
  session.Do([]() { gGame->ToMainMenu(); });
  session.Frames(2);
  session.Run("", 1000);
  EXPECT_EQ(first.centre, before.centre) << "the first appearing frame shows nothing of it";
  EXPECT_EQ(first.corner, before.corner);
  // Half way, each place is part way from what lay behind to the minigame's own colour.
  auto between = [](std::uint32_t behind, std::uint32_t mid, std::uint32_t own) {
    const int low = std::min(Green(behind), Green(own)), high = std::max(Green(behind), Green(own));
    return Green(mid) > low && Green(mid) < high;
  };
  EXPECT_NE(whole.centre, before.centre);
  EXPECT_TRUE(between(before.centre, middle.centre, whole.centre))
      << std::hex << before.centre << " " << middle.centre << " " << whole.centre;
  // The read-back's rows may run either way: the place is where the working frame shows it.
  const bool rowsFromTop = whole.corner != before.corner;
  const std::uint32_t cornerBefore = rowsFromTop ? before.corner : before.cornerFlipped;
  const std::uint32_t cornerMiddle = rowsFromTop ? middle.corner : middle.cornerFlipped;
  const std::uint32_t cornerWhole = rowsFromTop ? whole.corner : whole.cornerFlipped;
  EXPECT_NE(cornerWhole, cornerBefore);
  EXPECT_TRUE(between(cornerBefore, cornerMiddle, cornerWhole))
      << std::hex << cornerBefore << " " << cornerMiddle << " " << cornerWhole;
}

}  // namespace
