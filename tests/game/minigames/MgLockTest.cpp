// The lock and its levelled variant: won in the program by repeating the sequence; the
// variant through two levels, a wrong hooter, No (level 0, the best kept) and Yes (the
// win); and the edges of a turn in a game fixture.
#include <algorithm>
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cMessageBox.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMgLock.h"
#include "minigames/cMgLockWq.h"

namespace {

const char* const kClicks[] = {"purple_click", "red_click", "green_click", "yellow_click"};

cMgLock* Lock() { return dynamic_cast<cMgLock*>(cMinigame::GetRunning()); }

bool LightGlows() { return cMinigame::GetRunning()->GetAnimationController().IsPlaying(cNameId("light")); }

// The player's turn of a stage of that length: the demonstration over, nothing glowing.
bool PlayersTurn(std::int32_t length) {
  cMgLock* lock = Lock();
  return lock && !lock->IsWon() && lock->GetStageLength() == length && !lock->IsDemonstrating() &&
         lock->GetPosition() == 0 && !LightGlows();
}

// Clicks the hooter the sequence asks for at that place, or (wrong) the next one.
void ClickHooter(GameSession& session, std::size_t index, bool wrong = false) {
  session.ClickFound("the hooter due", [index, wrong]() -> cGameObject* {
    cMgLock* lock = Lock();
    if (!lock || index >= lock->GetSequence().size()) return nullptr;
    const std::int32_t colour = (lock->GetSequence()[index] + (wrong ? 1 : 0)) % cMgLock::kColours;
    return lock->FindChild(kClicks[colour]);
  });
  // A wrong one sets the red lamps flashing until the box is answered.
  if (!wrong) session.WaitUntil("the hooter's light to end", []() { return !LightGlows(); }, 60);
}

void PlayStage(GameSession& session, std::int32_t length) {
  session.WaitUntil("the turn of stage " + std::to_string(length), [length]() { return PlayersTurn(length); }, 300);
  for (std::int32_t k = 0; k < length; ++k) ClickHooter(session, static_cast<std::size_t>(k));
}

void SolveLock(GameSession& session, const std::string&) {
  for (std::int32_t length = 1; length <= cMgLock::kStagesToWin; ++length) PlayStage(session, length);
}

void AnswerBox(GameSession& session, const char* marker) {
  session.WaitUntil("the game-over box", [marker]() { return YesNoAnswer(marker) != nullptr; }, 120);
  session.ClickFound(std::string("the box's ") + marker, [marker]() { return YesNoAnswer(marker); });
}

// Two levels, a wrong hooter, No: level 0 with the best kept; one level, a wrong hooter,
// Yes: the win, the best still 2.
void SolveLockLevels(GameSession& session, const std::string&) {
  PlayStage(session, 1);
  PlayStage(session, 2);
  session.WaitUntil("the turn of stage 3", []() { return PlayersTurn(3); }, 300);
  ClickHooter(session, 0, true);
  AnswerBox(session, "no");
  session.WaitUntil("level 0 and the best kept", []() {
    return MinigameText("cur_lvl") == u"0" && MinigameText("max_lvl") == u"2" && cGameProfile::Current()->mLockBonusLevel == 2;
  }, 60);
  PlayStage(session, 1);
  session.WaitUntil("the turn of stage 2", []() { return PlayersTurn(2); }, 300);
  ClickHooter(session, 0, true);
  AnswerBox(session, "yes");
  session.WaitUntil("the win with the best of 2", []() {
    return Lock() && Lock()->IsWon() && cGameProfile::Current()->mLockBonusLevel == 2;
  }, 60);
}

const bool kRows = AddMinigameSolution({"mgame_l02_lock", &SolveLock, 1500}) &&
                   AddMinigameSolution({"mg_bonus_1", &SolveLock, 1500}) &&
                   AddMinigameSolution({"mgame_l02_lock_wq", &SolveLockLevels, 1500});

// --- The edges of a turn, on the sample layout ---

class LockTurn : public SampleMinigame {
 protected:
  cMgLock* StartLock(const std::string& name = "mgame_l02_lock") {
    return dynamic_cast<cMgLock*>(StartWorking(name));
  }
  // Frames until the player's turn of a stage of that length.
  void UntilTurn(std::int32_t length) {
    for (int i = 0; i < 400 && !PlayersTurn(length); ++i) Frame(0.05f);
    ASSERT_TRUE(PlayersTurn(length)) << "the turn of stage " << length;
  }
  cGameObject* Hooter(std::size_t index, bool wrong = false) {
    const std::int32_t colour = (Lock()->GetSequence()[index] + (wrong ? 1 : 0)) % cMgLock::kColours;
    return Lock()->FindChild(kClicks[colour]);
  }
  static bool Lit(const char* lamp) {
    return Lock()->FindChild(lamp)->GetAnimationController().IsPlaying(cNameId("light"));
  }
};

// After the last colour of a stage, clicks on a wrong hooter in every frame until the
// stage is judged (the frame its light ends among them: the first stage takes the even
// frames, the second the odd ones) count for nothing.
TEST_F(LockTurn, ClicksBeforeTheStageIsJudgedAreIgnored) {
  ASSERT_NE(StartLock(), nullptr);
  for (std::int32_t length = 1; length <= 2; ++length) {
    SCOPED_TRACE(length);
    UntilTurn(length);
    for (std::int32_t k = 0; k < length; ++k) {
      ClickOn(Hooter(static_cast<std::size_t>(k)), 0.05f);
      if (k + 1 < length) {
        for (int i = 0; i < 40 && LightGlows(); ++i) Frame(0.05f);
      }
    }
    PointAt(Hooter(static_cast<std::size_t>(length - 1), true));
    if (length == 2) Frame(0.05f);
    bool red = false;
    for (int i = 0; i < 60 && Lock()->GetStageLength() == length; ++i) {
      Press(0.05f);
      red = red || Lit("left_red");
      Release(0.05f);
      red = red || Lit("left_red");
    }
    EXPECT_EQ(Lock()->GetStageLength(), length + 1) << "the stage was judged correct";
    EXPECT_FALSE(red);
    EXPECT_EQ(Lock()->GetSequence().size(), static_cast<std::size_t>(length + 1));
  }
}

TEST_F(LockTurn, ReplayDuringTheGreenLampsPlaysTheStageAgainWithoutGrowing) {
  ASSERT_NE(StartLock(), nullptr);
  UntilTurn(1);
  const std::vector<std::int32_t> sequence = Lock()->GetSequence();
  ClickOn(Hooter(0), 0.05f);
  for (int i = 0; i < 60 && Lock()->GetPosition() != -1; ++i) Frame(0.05f);
  ASSERT_EQ(Lock()->GetPosition(), -1);
  ASSERT_TRUE(Lit("left_green"));
  Lock()->FindDescendantByMarker("reuse")->FireEvent(cNameId("on_click"));
  EXPECT_TRUE(Lock()->IsDemonstrating());
  UntilTurn(1);
  EXPECT_EQ(Lock()->GetStageLength(), 1);
  EXPECT_EQ(Lock()->GetSequence(), sequence) << "the same sequence, shown again";
}

// On a machine that draws two frames a second (each step near the 0.5 s bound, longer than
// a light's 0.4 s), every light the lock shows and the hooter the player clicks are still
// seen lit after some frame: a step must not pass over a whole light.
TEST_F(LockTurn, EachLightIsSeenLitWhenFramesAreSlowerThanALight) {
  constexpr float kSlowFrame = 0.45f;
  ASSERT_NE(StartLock(), nullptr);
  float brightest = 0.0f;
  auto look = [&brightest]() {
    for (const char* light : {"purple", "red", "green", "yellow"})
      brightest = std::max(brightest, Lock()->FindChild(light)->FindChild("glow")->GetColor().a);
  };
  for (int i = 0; i < 60 && !PlayersTurn(1); ++i) {
    Frame(kSlowFrame);
    look();
  }
  ASSERT_TRUE(PlayersTurn(1));
  EXPECT_GT(brightest, 0.9f) << "the demonstration's light";

  brightest = 0.0f;
  PointAt(Hooter(0));
  Press(kSlowFrame);
  look();
  Release(kSlowFrame);
  look();
  for (int i = 0; i < 20 && LightGlows(); ++i) {
    Frame(kSlowFrame);
    look();
  }
  EXPECT_EQ(Lock()->GetStageLength(), 2) << "the click counted";
  EXPECT_GT(brightest, 0.9f) << "the clicked hooter's light";
}

// "Again" clicked by the player (pointer on it, press, release) at the moments of a turn,
// on quick frames and on frames slower than a light: the sequence of the stage is shown
// again from its first colour, every colour lit in turn, and the player's turn comes back.
struct AgainCase {
  const char* name;
  float frame;
  // 0 during the answer (one right hooter, its light glowing), 1 during the answer (its
  // light over), 2 during the green lamps, 3 twice quickly at the player's turn.
  int moment;
};

void PrintTo(const AgainCase& c, std::ostream* out) { *out << c.name; }

class LockAgain : public LockTurn, public ::testing::WithParamInterface<AgainCase> {
 protected:
  // The colours seen lit, in order, until the player's turn of that length or the time is
  // up.
  std::vector<std::int32_t> ShownUntilTurn(std::int32_t length, float dt, float seconds) {
    // Seen lit: the glow over the dim look drawn (nearly) opaque after a frame.
    auto lit = [](int k) { return Lock()->FindChild(kLights[k])->FindChild("glow")->GetColor().a > 0.9f; };
    std::vector<std::int32_t> shown;
    // A light glowing already (the player's hooter) is not one shown again.
    std::vector<bool> wasLit;
    for (int k = 0; k < cMgLock::kColours; ++k) wasLit.push_back(lit(k));
    for (float t = 0; t < seconds && !(PlayersTurn(length) && !shown.empty()); t += dt) {
      Frame(dt);
      for (int k = 0; k < cMgLock::kColours; ++k) {
        const bool now = lit(k);
        if (now && !wasLit[static_cast<std::size_t>(k)]) shown.push_back(k);
        wasLit[static_cast<std::size_t>(k)] = now;
      }
    }
    return shown;
  }
  static constexpr const char* kLights[cMgLock::kColours] = {"purple", "red", "green", "yellow"};
};

TEST_P(LockAgain, ShowsTheWholeSequenceAgainAndGivesTheTurnBack) {
  const AgainCase& c = GetParam();
  ASSERT_NE(StartLock(), nullptr);
  UntilTurn(1);
  ClickOn(Hooter(0), 0.05f);
  UntilTurn(2);
  cGameObject* again = Lock()->FindDescendantByMarker("reuse");
  const std::vector<std::int32_t> sequence = Lock()->GetSequence();
  switch (c.moment) {
    case 0:
    case 1:
      ClickOn(Hooter(0), c.frame);
      if (c.moment == 1)
        for (int i = 0; i < 40 && LightGlows(); ++i) Frame(c.frame);
      break;
    case 2:
      ClickOn(Hooter(0), c.frame);
      for (int i = 0; i < 40 && LightGlows(); ++i) Frame(c.frame);
      ClickOn(Hooter(1), c.frame);
      for (int i = 0; i < 40 && Lock()->GetPosition() != -1; ++i) Frame(c.frame);
      ASSERT_EQ(Lock()->GetPosition(), -1) << "the green lamps";
      break;
    default:
      break;
  }
  ASSERT_TRUE(again->IsVisibleInTree());
  ClickOn(again, c.frame);
  if (c.moment == 3 && again->IsVisibleInTree()) ClickOn(again, c.frame);
  EXPECT_EQ(ShownUntilTurn(Lock()->GetStageLength(), c.frame, 30.0f), sequence) << "the stage's sequence once";
  EXPECT_TRUE(PlayersTurn(2));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LockAgain,
    ::testing::Values(AgainCase{"DuringALight", 0.05f, 0}, AgainCase{"DuringTheAnswer", 0.05f, 1},
                      AgainCase{"DuringTheGreenLamps", 0.05f, 2}, AgainCase{"TwiceQuickly", 0.05f, 3},
                      AgainCase{"DuringALightOnSlowFrames", 0.45f, 0}, AgainCase{"DuringTheAnswerOnSlowFrames", 0.45f, 1},
                      AgainCase{"DuringTheGreenLampsOnSlowFrames", 0.45f, 2}, AgainCase{"TwiceQuicklyOnSlowFrames", 0.45f, 3}),
    [](const ::testing::TestParamInfo<AgainCase>& info) { return std::string(info.param.name); });

// "reuse" clicked while the light of a wrong hooter still glows.
struct ReuseCase {
  const char* name;
  bool box;  // the levelled game asks whether to end
};

void PrintTo(const ReuseCase& c, std::ostream* out) { *out << c.name; }

class LockReuseAfterAWrongHooter : public LockTurn, public ::testing::WithParamInterface<ReuseCase> {};

TEST_P(LockReuseAfterAWrongHooter, LeavesTheWrongEntryToBeJudged) {
  const ReuseCase& c = GetParam();
  ASSERT_NE(StartLock(c.name), nullptr);
  UntilTurn(1);
  ClickOn(Hooter(0), 0.05f);
  UntilTurn(2);
  const std::vector<std::int32_t> sequence = Lock()->GetSequence();
  ClickOn(Hooter(0, true), 0.05f);
  ASSERT_TRUE(LightGlows());
  Lock()->FindDescendantByMarker("reuse")->FireEvent(cNameId("on_click"));
  bool red = false;
  for (int i = 0; i < 60 && !red; ++i) {
    Frame(0.05f);
    red = Lit("left_red") && Lit("right_red");
  }
  EXPECT_TRUE(red) << "the red lamps for the wrong entry";
  EXPECT_EQ(Lock()->GetStageLength(), 2);
  EXPECT_EQ(Lock()->GetSequence(), sequence);
  EXPECT_EQ(IsMessageBoxShown() && GetCurrentMessageBox() == GetMessageBoxYesNo(), c.box);
}

INSTANTIATE_TEST_SUITE_P(Games, LockReuseAfterAWrongHooter,
                         ::testing::Values(ReuseCase{"mgame_l02_lock_wq", true}, ReuseCase{"mgame_l02_lock", false}),
                         [](const ::testing::TestParamInfo<ReuseCase>& info) {
                           return info.param.box ? std::string("Levelled") : std::string("Plain");
                         });

}  // namespace
