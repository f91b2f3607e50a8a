// The input service over the platform layer's injected keys, buttons, cursor and focus.
#include <gtest/gtest.h>

#include <vector>

#include "basic/source/win32/cWin32Input.h"
#include "platform/input/input.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    platform::SetTestMouseButtonsSwapped(false);
    mInput = cWin32Input::Instance();
    ASSERT_EQ(mInput->GetDeviceCount(), 3);
  }
  void TearDown() override {
    DestroyServices();
    platform::SetTestFocus(-1);
    platform::SetTestMouseButtonsSwapped(false);
    platform::ClearInjectedCursorPosition();
    platform::ResetInputForTests();
  }
  cWin32Input* mInput = nullptr;
};

TEST_F(InputTest, HeldKeyIsPressedOnceDownThroughoutReleasedAfter) {
  platform::InjectKey(0x39, true);
  mInput->Update(0.016f);
  EXPECT_TRUE(mInput->IsKeyPressed(0x39));
  EXPECT_TRUE(mInput->IsKeyDown(0x39));
  mInput->Update(0.016f);
  EXPECT_FALSE(mInput->IsKeyPressed(0x39));
  EXPECT_TRUE(mInput->IsKeyDown(0x39));
  platform::InjectKey(0x39, false);
  mInput->Update(0.016f);
  EXPECT_TRUE(mInput->IsKeyReleased(0x39));
  EXPECT_FALSE(mInput->IsKeyDown(0x39));
  mInput->Update(0.016f);
  EXPECT_FALSE(mInput->IsKeyReleased(0x39));
}

TEST_F(InputTest, TapBetweenPollsStillReadsDownOnce) {
  platform::InjectKey(0x1C, true);
  platform::InjectKey(0x1C, false);
  mInput->Update(0.016f);
  EXPECT_TRUE(mInput->IsKeyPressed(0x1C));
  EXPECT_TRUE(mInput->IsKeyDown(256));  // Enter on the modifier device
  mInput->Update(0.016f);
  EXPECT_FALSE(mInput->IsKeyDown(0x1C));
}

TEST_F(InputTest, ModifierCodesCoverBothKeysOfEachPair) {
  const struct {
    std::uint8_t scan;
    int code;
  } cases[] = {{0x9C, 256}, {0x38, 257}, {0xB8, 257}, {0x1D, 258}, {0x9D, 258}, {0x2A, 259}, {0x36, 259}};
  for (const auto& c : cases) {
    platform::InjectKey(c.scan, true);
    mInput->Update(0.016f);
    EXPECT_TRUE(mInput->IsKeyDown(c.code)) << std::hex << int(c.scan);
    platform::InjectKey(c.scan, false);
    mInput->Update(0.016f);
    EXPECT_FALSE(mInput->IsKeyDown(c.code));
  }
}

TEST_F(InputTest, NoFocusKeepsTheLastStateAndUnknownDevicesReadUp) {
  platform::InjectKey(0x1E, true);
  mInput->Update(0.016f);
  platform::SetTestFocus(0);
  platform::InjectKey(0x1E, false);
  mInput->Update(0.016f);
  EXPECT_TRUE(mInput->IsKeyDown(0x1E));
  EXPECT_FALSE(mInput->IsKeyPressed(0x1E));
  platform::SetTestFocus(1);
  mInput->Update(0.016f);
  EXPECT_TRUE(mInput->IsKeyReleased(0x1E));
  EXPECT_FALSE(mInput->IsKeyDown(3 * 256 + 0x1E));
  EXPECT_FALSE(mInput->IsKeyDown(15 * 256 + 1));
}

TEST_F(InputTest, DoubleClickNeedsTheSecondPressWithinAQuarterSecond) {
  auto click = [&](float wait) {
    // The frames between presses, then the press itself.
    mInput->Update(wait);
    platform::InjectMouseButton(0, true);
    platform::InjectMouseButton(0, false);
    mInput->Update(0.0f);
    return mInput->IsKeyDown(517);
  };
  EXPECT_FALSE(click(1.0f));
  EXPECT_TRUE(click(0.2f));
  EXPECT_FALSE(click(0.1f));  // a third quick press starts a new count
  EXPECT_TRUE(click(0.1f));
  EXPECT_FALSE(click(1.0f));
  EXPECT_FALSE(click(0.3f));
}

TEST_F(InputTest, SwappedButtonsMakeTheRightButtonPrimary) {
  DestroyServices();
  platform::SetTestMouseButtonsSwapped(true);
  mInput = cWin32Input::Instance();
  platform::InjectCursorPosition(20, 30);
  platform::InjectMouseButton(1, true);
  platform::InjectCursorPosition(200, 300);
  mInput->Update(0.016f);
  EXPECT_TRUE(mInput->IsKeyDown(512));
  EXPECT_FALSE(mInput->IsKeyDown(513));
  EXPECT_EQ(mInput->GetMousePosition().x, 20.0f) << "read where the primary button went down";
}

// A press or a release is read where it was made: the pointer may go on before the poll
// (a quick hand, a busy machine), and a press and its release within one poll may lie apart.
TEST_F(InputTest, EachPressAndReleaseIsReadWhereItWasMade) {
  enum Kind { kMove, kDown, kUp, kRightDown };
  struct Event {
    Kind kind;
    float x = 0, y = 0;
  };
  struct Read {
    float x, y;
    bool down;
  };
  const struct {
    const char* what;
    std::vector<std::vector<Event>> polls;  // the events before each poll
    std::vector<Read> reads;                // what each poll reads
  } cases[] = {
      {"a jump, the press, on again", {{{kMove, 100, 100}, {kDown}, {kMove, 300, 300}}, {}},
       {{100, 100, true}, {300, 300, true}}},
      {"a jump and the press, resting", {{{kMove, 100, 100}, {kDown}}, {}}, {{100, 100, true}, {100, 100, true}}},
      {"a press and its release apart in one poll",
       {{{kMove, 10, 20}, {kDown}, {kMove, 30, 40}, {kUp}, {kMove, 50, 60}}, {}, {}},
       {{10, 20, true}, {30, 40, false}, {50, 60, false}}},
      {"held over polls, let go elsewhere",
       {{{kMove, 1, 1}, {kDown}, {kMove, 2, 2}}, {{kMove, 3, 3}}, {{kMove, 4, 4}, {kUp}, {kMove, 5, 5}}, {}},
       {{1, 1, true}, {3, 3, true}, {4, 4, false}, {5, 5, false}}},
      {"two presses and releases in one poll: the first press, the last release",
       {{{kMove, 7, 7}, {kDown}, {kMove, 8, 8}, {kUp}, {kMove, 9, 9}, {kDown}, {kMove, 10, 10}, {kUp}, {kMove, 11, 11}},
        {}},
       {{7, 7, true}, {10, 10, false}}},
      {"the right button", {{{kMove, 40, 50}, {kRightDown}, {kMove, 60, 70}}}, {{40, 50, false}}},
  };
  for (const auto& c : cases) {
    platform::ResetInputForTests();
    for (int i = 0; i < 3; ++i) mInput->Update(0.016f);  // nothing held from the case before
    for (std::size_t poll = 0; poll < c.polls.size(); ++poll) {
      for (const Event& event : c.polls[poll]) {
        if (event.kind == kMove) platform::InjectCursorPosition(event.x, event.y);
        else if (event.kind == kRightDown) platform::InjectMouseButton(1, true);
        else platform::InjectMouseButton(0, event.kind == kDown);
      }
      mInput->Update(0.016f);
      const Read& read = c.reads[poll];
      EXPECT_EQ(mInput->GetMousePosition().x, read.x) << c.what << ", poll " << poll;
      EXPECT_EQ(mInput->GetMousePosition().y, read.y) << c.what << ", poll " << poll;
      EXPECT_EQ(mInput->IsKeyDown(512), read.down) << c.what << ", poll " << poll;
    }
    platform::InjectMouseButton(1, false);
  }
}

TEST_F(InputTest, CursorPositionAndTypedTextOfEveryPressInOrder) {
  platform::InjectCursorPosition(321, 123);
  platform::InjectTypedCharacters(0x1E, u"a");
  platform::InjectKey(0x1E, true);
  platform::InjectKey(0x0E, true);
  mInput->Update(0.016f);
  EXPECT_EQ(mInput->GetMousePosition().x, 321.0f);
  EXPECT_EQ(mInput->GetMousePosition().y, 123.0f);
  std::u16string text = u">";
  EXPECT_TRUE(mInput->GetTypedText(text));
  EXPECT_EQ(text, u">a\b");
  mInput->Update(0.016f);
  std::u16string again;
  EXPECT_FALSE(mInput->GetTypedText(again)) << "keys held down are pressed once";
  EXPECT_TRUE(mInput->IsKeyDown(0x1E));
}

// The presses between two reads, as the window system delivers them: each one once, in
// order, with the text that follows it; the system's repeats of a held key are no press.
TEST_F(InputTest, EveryPressBetweenTwoReadsIsTakenOnceInOrderWithItsText) {
  const auto typed = [this]() {
    std::vector<std::pair<int, std::u16string>> presses;
    for (const platform::KeyPress& press : mInput->GetTypedKeys()) presses.emplace_back(press.scanCode, press.text);
    return presses;
  };
  using Presses = std::vector<std::pair<int, std::u16string>>;
  // n twice and a, each up again before the read; the text event names the layout's
  // character, here another one than the key alone would give.
  for (std::uint8_t key : {0x31, 0x31, 0x1E}) {
    platform::InjectKey(key, true);
    platform::InjectTextEvent(key == 0x1E ? "\xc3\xa4" : "n");
    platform::InjectKey(key, false);
  }
  mInput->Update(0.2f);
  EXPECT_EQ(typed(), (Presses{{0x31, u"n"}, {0x31, u"n"}, {0x1E, u"\u00e4"}}));
  EXPECT_TRUE(mInput->IsKeyPressed(0x31));
  mInput->Update(0.2f);
  EXPECT_EQ(typed(), Presses{}) << "taken by the read before";

  // Held: the system's repeats and their texts add nothing.
  platform::InjectKey(0x1E, true);
  platform::InjectTextEvent("a");
  mInput->Update(0.2f);
  for (int i = 0; i < 3; ++i) {
    platform::InjectKey(0x1E, true, true);
    platform::InjectTextEvent("a");
  }
  EXPECT_EQ(typed(), (Presses{{0x1E, u"a"}}));
  mInput->Update(0.2f);
  EXPECT_EQ(typed(), Presses{});
  EXPECT_TRUE(mInput->IsKeyDown(0x1E));
  platform::InjectKey(0x1E, false);

  // With Ctrl held the press keeps its control character, whatever text follows.
  platform::InjectKey(0x1D, true);
  platform::InjectKey(0x1E, true);
  platform::InjectTextEvent("a");
  mInput->Update(0.2f);
  EXPECT_EQ(typed(), (Presses{{0x1D, u""}, {0x1E, u"\x01"}}));

  // Read by a program that wants no presses (the screensaver), they are taken all the same.
  platform::ResetInputForTests();
  platform::InjectKey(0x31, true);
  std::uint8_t keys[256];
  ASSERT_TRUE(platform::ReadKeyboard(keys));
  std::vector<platform::KeyPress> presses;
  ASSERT_TRUE(platform::ReadKeyboard(keys, &presses));
  EXPECT_TRUE(presses.empty());
  // And a program that never reads keeps at most so many.
  for (std::size_t i = 0; i < platform::kMaxKeyPresses + 10; ++i) platform::InjectKey(0x31, true);
  ASSERT_TRUE(platform::ReadKeyboard(keys, &presses));
  EXPECT_EQ(presses.size(), platform::kMaxKeyPresses);
}

// What is pressed before anything types waits for the first box that does: every press
// since the start, in order, of those before as many as one read may bring, and every
// press of the frame the box types in; and then never again.
TEST_F(InputTest, PressesWaitForTheFirstTypingAndAreTypedOnce) {
  const auto letters = [](const std::vector<platform::KeyPress>& presses) {
    std::u16string text;
    for (const platform::KeyPress& press : presses) text += press.text;
    return text;
  };
  const auto tap = [](char16_t letter) {
    platform::InjectTypedCharacters(0x1E, std::u16string(1, letter));
    platform::InjectKey(0x1E, true);
    platform::InjectKey(0x1E, false);
  };
  // 300 presses over three frames, nobody typing: the first 256 are kept.
  std::u16string pressed;
  for (int frame = 0; frame < 3; ++frame) {
    for (int i = 0; i < 100; ++i) {
      const char16_t letter = static_cast<char16_t>(u'a' + (frame * 100 + i) % 26);
      pressed += letter;
      tap(letter);
    }
    mInput->Update(0.05f);
  }
  tap(u'!');
  mInput->Update(0.05f);
  EXPECT_EQ(letters(mInput->GetTypedKeys()), u"!") << "other readers see each frame's own";
  // The presses the box works to take are never the ones dropped.
  const std::u16string kept = pressed.substr(0, platform::kMaxKeyPresses) + u"!";
  EXPECT_EQ(letters(mInput->TakeTypedKeys()), kept);
  EXPECT_EQ(letters(mInput->TakeTypedKeys()), kept) << "a second box of the same frame";
  tap(u'z');
  mInput->Update(0.05f);
  EXPECT_EQ(letters(mInput->TakeTypedKeys()), u"z");
  mInput->Update(0.05f);
  EXPECT_EQ(letters(mInput->TakeTypedKeys()), u"");

  // Dropped when no box is to come: the next box types only what comes after.
  DestroyServices();
  mInput = cWin32Input::Instance();
  tap(u'q');
  mInput->Update(0.05f);
  mInput->DropHeldKeys();
  tap(u'r');
  mInput->Update(0.05f);
  EXPECT_EQ(letters(mInput->TakeTypedKeys()), u"r");
}

TEST_F(InputTest, TypedTextIsTheKeyTranslatedWithTheModifiersHeldNow) {
  // Nothing injected as text: the platform layer translates the keys itself.
  const struct {
    std::vector<std::uint8_t> keys;  // held down, in this order
    std::u16string typed;
  } cases[] = {
      {{0x1E}, u"a"},
      {{0x2A, 0x1E}, u"A"},
      {{0x1D, 0x1E}, u"\x01"},  // Ctrl+A
      {{0x9D, 0x2C}, u"\x1a"},  // right Ctrl+Z
      {{0x1D, 0x1A}, u"\x1b"},  // Ctrl+[
      {{0x1D, 0x02}, u""},      // Ctrl+1 types nothing
      {{0x02}, u"1"},
      {{0x3B}, u""},            // F1
  };
  for (const auto& c : cases) {
    platform::ResetInputForTests();
    for (std::uint8_t key : c.keys) platform::InjectKey(key, true);
    mInput->Update(0.016f);
    std::u16string text;
    mInput->GetTypedText(text);
    EXPECT_EQ(text, c.typed) << "last key " << int(c.keys.back());
  }
  // Text the window system sent for a key is stale once Ctrl is held.
  platform::ResetInputForTests();
  platform::InjectTypedCharacters(0x1E, u"a");
  platform::InjectKey(0x1D, true);
  platform::InjectKey(0x1E, true);
  mInput->Update(0.016f);
  std::u16string text;
  mInput->GetTypedText(text);
  EXPECT_EQ(text, u"\x01");
}

TEST(InputTable, ExtendedKeysHaveTheirOwnScanCodes) {
  EXPECT_EQ(platform::ScanCodeOfSdl(88), 0x9C);   // keypad Enter
  EXPECT_EQ(platform::ScanCodeOfSdl(230), 0xB8);  // right Alt
  EXPECT_EQ(platform::ScanCodeOfSdl(228), 0x9D);  // right Ctrl
  EXPECT_EQ(platform::ScanCodeOfSdl(67), 0x44);   // F10
  EXPECT_EQ(platform::ScanCodeOfSdl(0), 0);
}

}  // namespace
