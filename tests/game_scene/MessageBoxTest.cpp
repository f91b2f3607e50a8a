// The global message boxes: texts, answers by button and key, dropped requests, the
// input box's typed text, a missing yes/no box.
#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cMessageBox.h"
#include "platform/sys/sys.h"

namespace {

// Fake clock reading in counter ticks. It moves only when a test assigns it, so time stands still
// between assignments and computed times can be compared exactly.
std::int64_t gNow = 0;
std::int64_t FakeCounter() { return gNow; }

// Fixture for the box tests. SetUp registers the scenes for the OK and input boxes, and each test
// then calls Create, which decides about the yes/no scene and builds the boxes. Handlers made by
// Note append to answers, so one string records which callbacks ran and in what order.
class MessageBoxes : public SceneWithContent {
 protected:
  void SetUp() override {
    SceneWithContent::SetUp();
    gNow = 0;
    platform::SetCounterSource(&FakeCounter);
    const std::string texts = "<object name=\"title\" marker=\"*\"/><object name=\"message\" marker=\"*\"/>";
    AddScene("window_ok", texts + "<object name=\"ok\" marker=\"*\"/>");
    AddScene("window_create", texts + "<object name=\"edit_field\" marker=\"*\"/><object name=\"ok\" marker=\"*\"/>"
                                      "<object name=\"cancel\" marker=\"*\"/>");
  }
  // The base teardown runs first, so it still sees the fake counter; the source is reset only
  // afterwards.
  void TearDown() override {
    SceneWithContent::TearDown();
    platform::SetCounterSource(nullptr);
  }
  // Call once per test, before using any box. Passing false leaves window_yn unregistered, which
  // makes GetMessageBoxYesNo return null.
  void Create(bool withYesNo = true) {
    if (withYesNo)
      AddScene("window_yn", "<object name=\"title\" marker=\"*\"/><object name=\"message\" marker=\"*\"/>"
                            "<object name=\"yes\" marker=\"*\"/><object name=\"no\" marker=\"*\"/>");
    OpenContent();
    CreateMessageBoxes();
    Frame();  // attached under the camera
  }
  // A handler that notes its name and its sender.
  cObjectDelegatePtr Note(const char* name) {
    // Entries stay until the fixture is destroyed, so a delegate kept from an earlier request
    // still points at a live Handler.
    mHandlers.push_back({name, this});
    return MakeDelegate(&mHandlers.back(), &Handler::Call);
  }
  struct Handler {
    std::string name;
    MessageBoxes* test;
    void Call(cGameObject* sender) {
      // A null sender gives "ok ", any other gives "ok(sender) ". Tests expecting the plain form
      // therefore also check that no sender was passed.
      test->answers += name + (sender ? "(sender) " : " ");
    }
  };
  // The part must exist in the box's scene, because the lookup result is used without a null
  // check.
  static std::string Text(cGameObject* box, const char* part) {
    return box->FindDescendantByMarkerId(cNameId(part))->GetProperties().Get("text").ToString();
  }
  static void ClickOn(cGameObject* box, const char* part) {
    box->FindDescendantByMarkerId(cNameId(part))->FireEvent(cNameId("on_click"));
  }
  std::string answers;
  std::deque<Handler> mHandlers;  // stable addresses for the delegates
};

TEST_F(MessageBoxes, BoxesAreBuiltFromTheirScenesUnderTheCamera) {
  Create(false);
  ASSERT_NE(GetMessageBoxOk(), nullptr);
  ASSERT_NE(GetMessageBoxInput(), nullptr);
  EXPECT_EQ(GetMessageBoxYesNo(), nullptr);
  EXPECT_EQ(GetMessageBoxOk()->GetParent(), scene->GetDefaultCamera());
  EXPECT_EQ(GetMessageBoxOk()->GetSortKey(), 100);
  EXPECT_EQ(GetMessageBoxOk()->GetChildren()[0]->GetSortKey(), 100);
  EXPECT_FALSE(GetMessageBoxOk()->IsVisible());
  EXPECT_FALSE(IsMessageBoxShown());
}

TEST_F(MessageBoxes, OkAndYesNoAnswerByButtonAndKey) {
  Create();
  struct Case {
    bool yesNo;
    const char* button;  // or null for the key
    std::uint8_t scanCode;
    const char* answer;
  };
  // Both keys answer "ok " in the OK box, but in the yes/no box 0x01 means no and 0x1C means yes.
  const Case cases[] = {
      {false, "ok", 0, "ok "},   {false, nullptr, 0x01, "ok "}, {false, nullptr, 0x1C, "ok "},
      {true, "yes", 0, "yes "},  {true, "no", 0, "no "},        {true, nullptr, 0x01, "no "},
      {true, nullptr, 0x1C, "yes "},
  };
  for (const Case& c : cases) {
    // The boxes and the string are reused by each case, so old answers must go before the exact
    // comparison below.
    answers.clear();
    cModalWindow* box = c.yesNo ? static_cast<cModalWindow*>(GetMessageBoxYesNo()) : GetMessageBoxOk();
    if (c.yesNo) ShowMessageYesNo(u"Title", u"Sure? \u00e9", Note("yes"), Note("no"));
    else ShowMessageOk(u"Title", u"Done \u00e9", Note("ok"));
    EXPECT_TRUE(IsMessageBoxShown());
    EXPECT_EQ(GetCurrentMessageBox(), box);
    EXPECT_EQ(Text(box, "title"), "Title");
    // The UTF-16 unit 00E9 is stored in the property as the two UTF-8 bytes C3 A9.
    EXPECT_EQ(Text(box, "message"), c.yesNo ? "Sure? \xc3\xa9" : "Done \xc3\xa9");
    Frame();
    if (c.button) {
      ClickOn(box, c.button);
    } else {
      Key(c.scanCode);
    }
    Frame();
    EXPECT_EQ(answers, c.answer) << (c.button ? c.button : "key");
    EXPECT_FALSE(IsMessageBoxShown());
    // Closed by its own answer: the box stays current, and closing it does nothing.
    EXPECT_EQ(GetCurrentMessageBox(), box);
    CloseMessageBox();
    EXPECT_EQ(GetCurrentMessageBox(), box);
    Frame();
  }
}

TEST_F(MessageBoxes, RequestsWhileABoxIsOpenAreDropped) {
  Create();
  ShowMessageYesNo(u"", u"First question", Note("yes"), Note("no"));
  ShowMessageOk(u"", u"Second", Note("ok"));
  ShowMessageInput(u"", u"Third", u"name", Note("accept"), Note("close"));
  EXPECT_EQ(GetCurrentMessageBox(), GetMessageBoxYesNo());
  EXPECT_EQ(Text(GetMessageBoxYesNo(), "message"), "First question");
  EXPECT_FALSE(GetMessageBoxOk()->IsVisible());
  EXPECT_TRUE(answers.empty());
  // Unlike a box closed by its own answer, one closed from outside stops being current.
  CloseMessageBox();
  EXPECT_EQ(GetCurrentMessageBox(), nullptr);
  EXPECT_FALSE(IsMessageBoxShown());
  EXPECT_TRUE(answers.empty());  // closing answers nothing
}

TEST_F(MessageBoxes, EveryRequestResetsTheFrameClock) {
  Create();
  cWin32Data* window = cWin32Data::Instance();
  gNow = 3 * platform::CounterFrequency();
  ShowMessageOk(u"", u"served", Note("ok"));
  const long double served = window->GetLastFrameTime();
  EXPECT_EQ(served, window->GetTime());
  gNow = 7 * platform::CounterFrequency();
  ShowMessageYesNo(u"", u"dropped", Note("yes"), Note("no"));
  // The second request is dropped because the OK box is still open, yet it moves the frame time
  // from 3 to 7 seconds, a difference of 4.
  EXPECT_EQ(window->GetLastFrameTime() - served, 4.0L);
}

TEST_F(MessageBoxes, MissingYesNoBoxAnswersNoAndSaysSo) {
  Create(false);
  ShowMessageYesNo(u"", u"Delete the profile?", Note("yes"), Note("no"));
  // The refusal arrives inside the call itself, with no frame run in between.
  EXPECT_EQ(answers, "no ");
  EXPECT_NE(LogText().find("window_yn"), std::string::npos);
  EXPECT_FALSE(IsMessageBoxShown());
}

TEST_F(MessageBoxes, InputBoxReportsTheTrimmedName) {
  Create();
  cMessageBoxInput* box = GetMessageBoxInput();
  cGameObject* ok = box->FindDescendantByMarkerId(cNameId("ok"));
  cGameObject* edit = box->FindDescendantByMarkerId(cNameId("edit_field"));
  // Imitates typing. The text is set before on_change fires, so a listener reads the new value.
  auto type = [&](const std::string& text) {
    edit->GetProperties().Get("text").SetString(text);
    edit->FireEvent(cNameId("on_change"));
  };
  // Opened with a name: OK is enabled at once.
  ShowMessageInput(u"New profile", u"Your name", u"Anna", Note("accept"), Note("close"));
  EXPECT_TRUE(ok->IsEnabled());
  EXPECT_EQ(GetMessageInputText(), u"Anna");
  Frame();
  Frame();
  // The box needs these two frames to reach its working state; stop here if it has not, since the
  // key checks below build on it.
  ASSERT_EQ(box->GetState(), cPopupWindow::kWorking);
  // Blanks only: OK disabled, Enter does nothing.
  type("  \t ");
  Frame();
  EXPECT_FALSE(ok->IsEnabled());
  EXPECT_TRUE(GetMessageInputText().empty());
  Key(0x1C);
  Frame();
  EXPECT_TRUE(box->IsOpen());
  EXPECT_TRUE(answers.empty());
  // Blanks and control characters around a name are dropped; Enter accepts.
  type("\x01 Bj\xc3\xb6rn \x1f\t\n ");
  EXPECT_TRUE(ok->IsEnabled());
  // The leading \x01 and blank and the trailing run are cut, leaving five UTF-16 units; the bytes
  // C3 B6 become the single unit 00F6.
  EXPECT_EQ(GetMessageInputText(), u"Bj\u00f6rn");
  Frame();
  Key(0x1C);
  Frame();
  // Exactly one entry, so the earlier Enter on blanks left nothing pending.
  EXPECT_EQ(answers, "accept ");
  EXPECT_FALSE(box->IsOpen());
  Frame();
  // Cancel answers close.
  answers.clear();
  ShowMessageInput(u"", u"", u"", Note("accept"), Note("close"));
  // Reopening with an empty name disables OK again, although it was enabled when the box last
  // closed.
  EXPECT_FALSE(ok->IsEnabled());
  ClickOn(box, "cancel");
  EXPECT_EQ(answers, "close ");
}

}  // namespace
