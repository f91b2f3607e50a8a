// The clay: won in the program by one held stroke from part to part round the ring; and
// the trace's rules in a game fixture on the sample ring of eight.
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMgClay.h"

namespace {

// The pointer is read once a frame, so a move from one part's middle to the next one's
// never crosses the seam between them.
void SolveClay(GameSession& session, const std::string& name) {
  session.HoverObject(name + "\\part_1");
  session.PressLeft();
  for (int part = 2; part <= 8; ++part) session.HoverObject(name + "\\part_" + std::to_string(part));
  session.ReleaseLeft();
}

const bool kRow = AddMinigameSolution({"mgame_l33_glina", &SolveClay, 100});

class Clay : public SampleMinigame {
 protected:
  cMgClay* StartClay() {
    clay = dynamic_cast<cMgClay*>(StartWorking("mgame_l33_glina", {"brush_in_casserole_3"}));
    return clay;
  }
  // Part 1 is "part_1".
  void PressOn(int part) {
    PointAt(clay->GetParts()[static_cast<std::size_t>(part - 1)]);
    Press();
  }
  void MoveTo(int part) {
    PointAt(clay->GetParts()[static_cast<std::size_t>(part - 1)]);
    Frame();
  }
  // Which parts are shown, part 1 first, as a row of 1 and 0.
  std::string Ring() {
    std::string out;
    for (std::size_t i = 0; i < clay->GetParts().size(); ++i) out += clay->IsShown(static_cast<std::int32_t>(i)) ? '1' : '0';
    return out;
  }
  static int Brushes() { return EffectPlays("brush_in_casserole_3"); }

  cMgClay* clay = nullptr;
};

TEST_F(Clay, ShowHidesEveryPartAndTheContourAtOnce) {
  ASSERT_NE(StartClay(), nullptr);
  EXPECT_EQ(Ring(), "00000000");
  EXPECT_EQ(clay->GetCurrent(), -1);
  EXPECT_TRUE(IsIdle(clay->GetContour()));
  EXPECT_EQ(clay->GetContour()->GetEffectiveColor().a, 0.0f) << "the contour waits for the win";
}

TEST_F(Clay, TheRingIsWonOnTheStrokeThatReachesItsLastPart) {
  ASSERT_NE(StartClay(), nullptr);
  PressOn(1);
  EXPECT_EQ(Ring(), "10000000") << "the pressed part counts";
  for (int part = 2; part <= 7; ++part) MoveTo(part);
  EXPECT_EQ(Ring(), "11111110");
  EXPECT_FALSE(clay->IsWon());
  MoveTo(8);
  EXPECT_TRUE(clay->IsWon());
  EXPECT_TRUE(IsPose(clay->GetContour(), cNameId("show")));
  EXPECT_EQ(Brushes(), 8) << "the press and each step";
  Release();
}

TEST_F(Clay, TheFirstStepFixesTheDirectionAndGoingBackBreaksTheTrace) {
  ASSERT_NE(StartClay(), nullptr);
  PressOn(1);
  MoveTo(8);
  EXPECT_EQ(clay->GetDirection(), -1) << "part 8 is before part 1";
  MoveTo(7);
  EXPECT_EQ(Ring(), "10000011");
  MoveTo(8);
  EXPECT_EQ(Ring(), "00000000") << "back against the direction";
  EXPECT_EQ(clay->GetCurrent(), -1);
  EXPECT_EQ(Brushes(), 3) << "no sound on a break";
  Release();
}

TEST_F(Clay, AReleaseKeepsTheTraceAndAPressOnEmptySpaceKeepsItToo) {
  ASSERT_NE(StartClay(), nullptr);
  PressOn(2);
  MoveTo(3);
  Release();
  EXPECT_EQ(Ring(), "01100000");
  PointAt(900, 650);
  Press();
  Release();
  EXPECT_EQ(Ring(), "01100000");
  EXPECT_EQ(clay->GetCurrent(), 2);
  // A press next to the chain resumes it, with the direction open again.
  PressOn(1);
  EXPECT_EQ(clay->GetDirection(), 0);
  MoveTo(8);
  EXPECT_EQ(Ring(), "11100001");
  EXPECT_EQ(Brushes(), 4);
  Release();
}

// A player's click holds the button for a few frames, the pointer still.
TEST_F(Clay, AClickOnEmptySpaceKeepsTheTraceHoweverLongTheButtonIsHeld) {
  ASSERT_NE(StartClay(), nullptr);
  PressOn(2);
  MoveTo(3);
  Release();
  for (int frames : {1, 2, 6}) {
    SCOPED_TRACE(frames);
    PointAt(900, 650);
    Press();
    for (int i = 1; i < frames; ++i) Frame();
    Release();
    EXPECT_EQ(Ring(), "01100000");
    EXPECT_EQ(clay->GetCurrent(), 2);
  }
  // The trace goes on from where it stood.
  PressOn(4);
  MoveTo(5);
  EXPECT_EQ(Ring(), "01111000");
  Release();
}

TEST_F(Clay, APressOnAHiddenPartAwayFromTheChainBreaksItSilently) {
  ASSERT_NE(StartClay(), nullptr);
  PressOn(1);
  MoveTo(2);
  Release();
  PressOn(5);
  EXPECT_EQ(Ring(), "00000000");
  EXPECT_EQ(clay->GetCurrent(), -1);
  EXPECT_EQ(Brushes(), 2);
  Release();
}

}  // namespace
