#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "game_scene/ControlTestSupport.h"
#include "game_scene/source/object/cEditBox.h"
#include "game_scene/source/object/cTextVisual.h"

namespace {

constexpr std::uint8_t kScanA = 0x1E, kScanB = 0x30, kScanC = 0x2E, kScanD = 0x20, kScanE = 0x12, kScanL = 0x26;
constexpr std::uint8_t kScanN = 0x31, kScanS = 0x1F, kScanT = 0x14;
constexpr std::uint8_t kBackspace = 0x0E;

// The key of a letter of the tables below, capital or not.
std::uint8_t ScanOf(char16_t letter) {
  const std::pair<char16_t, std::uint8_t> keys[] = {{u'a', kScanA}, {u'b', kScanB}, {u'e', kScanE}, {u'l', kScanL},
                                                    {u'n', kScanN}, {u's', kScanS}, {u't', kScanT}};
  for (const auto& key : keys)
    if (key.first == letter || key.first == letter - u'A' + u'a') return key.second;
  return 0;
}

// Frames of 1/20 s: the input poll, the boxes' input, then their update.
class EditBoxes : public ControlTest {
 protected:
  cEditBox* Box(const char* name = "name") { return new cEditBox(cNameId(name), scene->GetRoot()); }
  void Step(std::vector<cEditBox*> boxes, float dt = 0.05f) {
    input->Update(dt);
    for (cEditBox* box : boxes) box->OnInput();
    for (cEditBox* box : boxes) box->Update(dt);
  }
  void Press(std::uint8_t scan, const std::u16string& typed) {
    platform::InjectTypedCharacters(scan, typed);
    platform::InjectKey(scan, true);
  }
  void Release(std::uint8_t scan) { platform::InjectKey(scan, false); }
  // Down for one frame, up for the next.
  void Tap(std::vector<cEditBox*> boxes, std::uint8_t scan, const std::u16string& typed, float dt = 0.05f) {
    Press(scan, typed);
    Step(boxes, dt);
    Release(scan);
    Step(boxes, dt);
  }
};

TEST_F(EditBoxes, LengthStopsOneBelowTheLimitAndCapsUpperCaseLetters) {
  cEditBox* box = Box();
  box->GetProperties().Get("max_length").SetInt(5);
  const std::pair<std::uint8_t, const char16_t*> keys[] = {{kScanA, u"a"}, {kScanB, u"b"}, {kScanC, u"c"},
                                                           {kScanD, u"d"}, {kScanE, u"e"}};
  for (const auto& key : keys) Tap({box}, key.first, key.second, 0.3f);
  EXPECT_EQ(box->GetText(), u"abcd");
  EXPECT_EQ(box->GetProperties().Get("text").ToString(), "abcd");

  cEditBox* capital = Box("capital");
  capital->GetProperties().Get("caps").SetString("true");
  Tap({capital}, kScanA, u"a");
  // Only ASCII letters change case.
  Tap({capital}, kScanE, u"\u00e9", 0.3f);
  EXPECT_EQ(capital->GetText(), u"A\u00e9");
}

// A key that went up and down again types its letter again however soon; a key that
// stays down types it once until the repeat time runs out, in capitals too.
TEST_F(EditBoxes, SameLetterAgainIsTakenOnceItsKeyWentUp) {
  const struct {
    const char* name;
    std::u16string keys;  // one tap each, capitals typed with the letter's own key
    float dt;
    int downFrames, upFrames;
    std::u16string expected;
  } cases[] = {{"Anna at 150 ms a key", u"Anna", 0.05f, 1, 2, u"Anna"},
               {"Tess at 150 ms a key", u"Tess", 0.05f, 2, 1, u"Tess"},
               {"Anna, one frame up between keys", u"Anna", 1.0f / 60, 1, 1, u"Anna"},
               {"Tess, one frame up between keys", u"Tess", 1.0f / 60, 1, 1, u"Tess"},
               {"capital L right after l", u"lL", 0.05f, 1, 1, u"lL"},
               {"l twice slowly", u"ll", 0.3f, 1, 1, u"ll"},
               {"another letter at once", u"lb", 0.05f, 1, 1, u"lb"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cEditBox* box = Box();
    for (char16_t key : c.keys) {
      const std::uint8_t scan = ScanOf(key);
      Press(scan, std::u16string(1, key));
      for (int i = 0; i < c.downFrames; ++i) Step({box}, c.dt);
      Release(scan);
      for (int i = 0; i < c.upFrames; ++i) Step({box}, c.dt);
    }
    EXPECT_EQ(box->GetText(), c.expected);
    delete box;
    Step({}, 1.0f);
  }

  // Held for 0.2 s, and then with Shift making it a capital: still one letter.
  cEditBox* box = Box();
  Press(kScanL, u"l");
  for (int i = 0; i < 4; ++i) Step({box});
  platform::InjectTypedCharacters(kScanL, u"L");
  Step({box}, 0.04f);
  Release(kScanL);
  Step({box});
  EXPECT_EQ(box->GetText(), u"l");
}

// Key events as they come between two input reads, and the text they give: "+n" the key
// of n goes down (typing n, or N for a capital), "-n" it goes up, "|" is one frame (the
// input read, the box's input, its update), "|7" seven frames.
TEST_F(EditBoxes, EveryPressIsOneLetterInTheOrderPressedAtAnyFrameRate) {
  const struct {
    const char* name;
    float dt;
    const char* events;
    std::u16string expected;
  } cases[] = {
      {"down and up within one frame", 0.05f, "+n -n |", u"n"},
      {"nn within one frame", 0.2f, "+n -n +n -n |", u"nn"},
      {"nn at 0.2 s frames, up and down again between two reads", 0.2f, "+n | -n +n | -n |", u"nn"},
      {"Anna at 0.2 s frames", 0.2f, "+A | -A +n | -n +n | -n +a | -a |", u"Anna"},
      {"two letters in one frame, up in the order pressed", 0.05f, "+n +a -n -a |", u"na"},
      {"two letters in one frame, the second up first", 0.05f, "+n +a -a -n |", u"na"},
      {"the second up first, frames later", 0.05f, "+n +a | -a | -n |", u"na"},
      {"a letter pressed while another is held", 0.05f, "+n | +a | -a | -n |", u"na"},
      {"held 0.28 s", 0.02f, "+a |14 -a |", u"a"},
      {"held 0.6 s", 0.05f, "+a |12 -a |", u"aa"},
      {"held 1.0 s: after 0.5 s, then every 0.25 s", 0.05f, "+a |20 -a |", u"aaa"},
      {"held 0.6 s, then the next letter", 0.05f, "+a |12 -a +b -b |", u"aab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    cEditBox* box = Box();
    std::istringstream events(c.events);
    for (std::string event; events >> event;) {
      if (event[0] == '|') {
        const int frames = event.size() > 1 ? std::stoi(event.substr(1)) : 1;
        for (int i = 0; i < frames; ++i) Step({box}, c.dt);
      } else if (event[0] == '+') {
        Press(ScanOf(static_cast<char16_t>(event[1])), std::u16string(1, static_cast<char16_t>(event[1])));
      } else {
        Release(ScanOf(static_cast<char16_t>(event[1])));
      }
    }
    EXPECT_EQ(box->GetText(), c.expected);
    delete box;
    Step({}, 1.0f);
  }
}

TEST_F(EditBoxes, HeldKeysRepeatAndBackspaceDeletesWithItsOwnRate) {
  cEditBox* box = Box();
  Press(kScanA, u"a");
  // 1.0 s held in 1/20 s frames: at once, then after 0.5 s and 0.25 s later.
  for (int i = 0; i < 20; ++i) Step({box});
  Release(kScanA);
  Step({box});
  EXPECT_EQ(box->GetText(), u"aaa");

  // Held over eight characters in 0.03 s frames: at once, then every seventh frame
  // (the first past 0.2 s).
  box->GetProperties().Get("data").SetString("abcdefgh");
  Press(kBackspace, u"\b");
  const struct {
    int frames;
    std::u16string text;
  } marks[] = {{1, u"abcdefg"}, {6, u"abcdefg"}, {1, u"abcdef"}, {6, u"abcdef"}, {1, u"abcde"}, {19, u"abc"}};
  for (const auto& mark : marks) {
    for (int i = 0; i < mark.frames; ++i) Step({box}, 0.03f);
    EXPECT_EQ(box->GetText(), mark.text);
  }
  // A letter pressed while Backspace is down is typed, and its key is the one that
  // repeats from then on.
  Press(kScanA, u"a");
  Step({box}, 0.03f);
  EXPECT_EQ(box->GetText(), u"abca");
  for (int i = 0; i < 17; ++i) Step({box}, 0.03f);
  EXPECT_EQ(box->GetText(), u"abcaa");
  Release(kScanA);
  Release(kBackspace);
}

TEST_F(EditBoxes, ChangeFiresForTypingDeletingAndTextButNotData) {
  cEditBox* first = Box("first");
  cEditBox* second = Box("second");
  Watch(first, "on_change", "first");
  Watch(second, "on_change", "second");
  Tap({first, second}, kScanA, u"a");
  EXPECT_EQ(Events(), "first second");
  EXPECT_EQ(second->GetText(), u"a");
  events.clear();
  first->GetProperties().Get("data").SetString("quiet");
  EXPECT_EQ(Events(), "");
  first->GetProperties().Get("text").SetString("loud");
  EXPECT_EQ(Events(), "first");
  std::u16string native;
  first->GetProperties().Get("data")->GetValue(&native);
  EXPECT_EQ(native, u"loud");
  events.clear();
  Tap({first}, kBackspace, u"\b");
  EXPECT_EQ(Events(), "first");
  EXPECT_EQ(first->GetText(), u"lou");
  EXPECT_EQ(first->GetTypeId(), cNameId("editbox"));
}

TEST_F(EditBoxes, CaretShowsAfterTheFirstUpdateAndBlinksEveryHalfSecond) {
  cEditBox* box = Box();
  box->GetProperties().Get("data").SetString("ab");
  box->GetProperties().Get("cursor").SetString("|x");
  input->Update(0.1f);
  box->OnInput();
  EXPECT_FALSE(box->IsCaretShown());
  box->Update(0.1f);
  box->OnInput();
  EXPECT_TRUE(box->IsCaretShown());
  EXPECT_EQ(box->GetTextVisual()->GetText(), u"ab|");
  EXPECT_EQ(box->GetText(), u"ab");
  const struct {
    float dt;
    bool shown;
  } steps[] = {{0.3f, true}, {0.3f, false}, {0.4f, false}, {0.2f, true}};
  for (const auto& s : steps) {
    box->Update(s.dt);
    box->OnInput();
    EXPECT_EQ(box->IsCaretShown(), s.shown);
  }
  EXPECT_EQ(box->GetTextVisual()->GetText(), u"ab|");
}

}  // namespace
