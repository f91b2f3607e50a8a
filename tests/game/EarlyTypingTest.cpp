// A name typed from the first frame of a first start, while the intro plays, the menu
// loads and the name box fades in: every press reaches the box once, in order.
#include <gtest/gtest.h>

#include <string>

#include "GameSession.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"
#include "platform/input/input.h"

namespace {

constexpr std::uint8_t kLetterKey = 0x1E;

// A press and its release, both before the next input read.
void Tap(char16_t letter) {
  platform::InjectTypedCharacters(kLetterKey, std::u16string(1, letter));
  platform::InjectKey(kLetterKey, true);
  platform::InjectKey(kLetterKey, false);
}

// The letters, the first at this step, then one every that many frames.
void TypeFromNow(GameSession& session, const std::u16string& letters, int framesApart) {
  for (char16_t letter : letters) {
    session.Do([letter]() { Tap(letter); });
    if (framesApart > 1) session.Frames(framesApart - 1);
  }
}

// When the presses of a case start, and how far apart they come.
struct EarlyStart {
  const char* what;
  bool fromTheFadeIn;  // else from the first frame, before the name box exists
  int framesApart;     // 0: every press before the first input read
};

bool NameBoxIs(std::int32_t state) {
  return GetCurrentMessageBox() == GetMessageBoxInput() && GetMessageBoxInput()->GetState() == state;
}

TEST(EarlyTyping, PressesFromTheFirstFrameAreTypedIntoTheNameBoxOnceInOrder) {
  const EarlyStart cases[] = {
      {"all before the first read", false, 0},
      {"one a frame from the first", false, 1},
      {"one every 200 ms from the first frame", false, 6},
      {"one a frame while the box fades in", true, 1},
  };
  const std::u16string name = u"Annabella";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSession session;
    if (c.fromTheFadeIn)
      session.WaitUntil("the name box appearing", []() { return NameBoxIs(cPopupWindow::kAppearing); }, 600);
    if (c.framesApart == 0)
      session.Do([name]() {
        for (char16_t letter : name) Tap(letter);
      });
    else
      TypeFromNow(session, name, c.framesApart);
    session.WaitUntil("the name box", []() { return NameBoxIs(cPopupWindow::kWorking); }, 600);
    // Time for a press to come twice.
    session.Frames(30);
    std::u16string typed;
    session.Do([&typed]() { typed = GetMessageInputText(); });
    session.Run("", 2000);
    EXPECT_EQ(session.Failure(), "");
    EXPECT_EQ(std::string(typed.begin(), typed.end()), "Annabella");
  }
}

// An Enter typed right after the name, however early, is the player's answer: the box
// takes the name, then the Enter, as it would a moment later, and the menu comes.
TEST(EarlyTyping, AnEnterAfterTheNameAcceptsItOnceTheBoxWorks) {
  const EarlyStart cases[] = {
      {"all before the first read", false, 0},
      {"one every 100 ms from the first frame", false, 3},
      {"one a frame while the box fades in", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameSession session;
    if (c.fromTheFadeIn)
      session.WaitUntil("the name box appearing", []() { return NameBoxIs(cPopupWindow::kAppearing); }, 600);
    const auto enter = []() {
      platform::InjectKey(0x1C, true);
      platform::InjectKey(0x1C, false);
    };
    if (c.framesApart == 0) {
      session.Do([enter]() {
        for (char16_t letter : std::u16string(u"Ann")) Tap(letter);
        enter();
      });
    } else {
      TypeFromNow(session, u"Ann", c.framesApart);
      session.Do(enter);
    }
    session.WaitUntil("the player Ann", []() {
      cProfile* current = cProfileManager::Instance()->GetCurrent();
      return current && current->GetName() == u"Ann" && !IsMessageBoxShown();
    }, 600);
    session.Run("", 2000);
    EXPECT_EQ(session.Failure(), "") << session.LogText();
  }
}

// A player who has a name types nothing at the start: what was pressed while the intro
// played is not kept for a box opened later.
TEST(EarlyTyping, WithAPlayerThePressesOfTheStartReachNoLaterBox) {
  GameSession session;
  session.NameFirstProfile(u"Kira");
  session.Do([]() { platform::PostMessage(cWin32Data::Instance()->GetWindow(), platform::WindowMessage::Close, 0, 0); });
  ASSERT_EQ(session.Run("", 2000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();

  TypeFromNow(session, u"Annabella", 1);
  session.WaitUntil("the menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 600);
  session.ClickObject("main_menu\\profile");
  session.WaitUntil("the players", []() { return GameSession::IsOpenWindow("main_menu\\window_profile"); }, 120);
  session.ClickFound("the players' create", []() {
    return GameSession::Find("main_menu\\window_profile")->FindDescendantByMarker("create");
  });
  session.WaitUntil("the name box", []() { return NameBoxIs(cPopupWindow::kWorking); }, 120);
  session.Frames(5);
  std::u16string typed = u"unread";
  session.Do([&typed]() { typed = GetMessageInputText(); });
  session.Run("", 2000);
  EXPECT_EQ(session.Failure(), "");
  EXPECT_TRUE(typed.empty()) << std::string(typed.begin(), typed.end());
}

}  // namespace
