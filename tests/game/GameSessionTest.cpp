// The session harness itself: a fatal check inside a step ends its own test only.
#include <gtest/gtest.h>

#include "GameSession.h"

namespace {

// What the test main's listener throws for a fatal check, without a failure to report.
[[noreturn]] void ThrowAsAFatalCheckDoes() {
  throw ::testing::AssertionException(
      ::testing::TestPartResult(::testing::TestPartResult::kFatalFailure, __FILE__, __LINE__, "a step's check"));
}

// The program closes as it does at a failure, the check reaches the test once it has, and
// the next session in the same process starts on clean ground and runs.
TEST(GameSessionHarness, AFatalCheckInAStepLeavesTheNextSessionRunning) {
  {
    GameSession session;
    session.NameFirstProfile(u"Tester");
    session.Do([]() { ThrowAsAFatalCheckDoes(); });
    session.Frames(30);
    EXPECT_THROW(session.Run("", 3000), ::testing::AssertionException);
    EXPECT_EQ(session.Failure(), "a step ended by an exception");
  }
  GameSession next;
  next.NameFirstProfile(u"Tester");
  next.QuitFromTheMainMenu();
  EXPECT_EQ(next.Run("", 3000), 0);
  EXPECT_EQ(next.Failure(), "steps left when the program ended") << next.LogText();
}

}  // namespace
