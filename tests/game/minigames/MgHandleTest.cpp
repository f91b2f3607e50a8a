// The handle rings: won in the program by pushing the handle whenever the active ring
// stands early in a window; in a game fixture the push after the third ring, the stop,
// the miss and the windows' ends.
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../MinigameSolutions.h"
#include "../ScreenCheck.h"
#include "SampleMinigameFixture.h"
#include "game_scene/source/object/cTextVisual.h"
#include "minigames/cMgHandle.h"
#include "sources/cGame.h"

namespace {

cMgHandle* Handle() { return dynamic_cast<cMgHandle*>(cMinigame::GetRunning()); }

// Early in a window: the push, a frame later, still falls inside it.
bool EarlyInWindow(float phase) { return IsBetween(phase, 0.425f, 0.47f) || IsBetween(phase, 0.925f, 0.97f); }

void SolveHandle(GameSession& session, const std::string&) {
  auto pressed = std::make_shared<bool>(false);
  session.WaitUntil("three rings stopped", [pressed]() {
    cMgHandle* handle = Handle();
    if (!handle) return false;
    if (*pressed) {
      GameSession::SetLeftButton(false);
      *pressed = false;
      return false;
    }
    if (handle->GetStep() == cMgHandle::kRings) return true;
    if (EarlyInWindow(handle->GetPhases()[static_cast<std::size_t>(handle->GetStep())])) {
      GameSession::AimAt(handle->FindDescendantByMarker("push"));
      GameSession::SetLeftButton(true);
      *pressed = true;
    }
    return false;
  }, 400);
}

const bool kRow = AddMinigameSolution({"mgame_l36_handle", &SolveHandle, 400});

class HandleRings : public SampleMinigame {
 protected:
  cMgHandle* Start() { return dynamic_cast<cMgHandle*>(StartWorking("mgame_l36_handle")); }
  static bool Playing(cMgHandle* handle, const std::string& clip) {
    return handle->GetAnimationController().IsPlaying(cNameId(clip));
  }
  float ActivePhase(cMgHandle* handle) { return handle->GetPhases()[static_cast<std::size_t>(handle->GetStep())]; }
  // Frames of 10 ms until the active ring stands in (from, to) and no stop is playing.
  bool WaitForPhase(cMgHandle* handle, float from, float to) {
    for (int i = 0; i < 1500; ++i) {
      const float x = ActivePhase(handle);
      if (x > from && x < to && !Playing(handle, "step_" + std::to_string(handle->GetStep()))) return true;
      Frame(0.01f);
    }
    return false;
  }
  void Push(cMgHandle* handle) {
    PointAt(handle->FindDescendantByMarker("push"));
    Click(0.01f);
  }
};

TEST_F(HandleRings, APushAfterTheThirdRingIsIgnoredAndTheRingRunsOnToTheWin) {
  cMgHandle* handle = Start();
  ASSERT_NE(handle, nullptr);
  for (std::int32_t ring = 0; ring < cMgHandle::kRings; ++ring) {
    ASSERT_TRUE(WaitForPhase(handle, 0.42f, 0.425f)) << "ring " << ring;
    Push(handle);
    ASSERT_EQ(handle->GetStep(), ring + 1);
  }
  while (Playing(handle, "step_3")) Frame(0.01f);
  ASSERT_FALSE(handle->IsWon()) << "the third ring is still on its way to the mark";
  Push(handle);
  EXPECT_EQ(handle->GetStep(), 3) << "no fourth ring to judge";
  EXPECT_FALSE(Playing(handle, "back_3"));
  for (int i = 0; i < 100 && !handle->IsWon(); ++i) Frame(0.01f);
  EXPECT_TRUE(handle->IsWon()) << "won from the update, once the ring reached its mark";
  for (std::size_t ring = 0; ring < 3; ++ring) {
    EXPECT_EQ(handle->GetRestMarks()[ring], 0.5f);
    EXPECT_NEAR(handle->GetPhases()[ring], 0.5f, 0.01f) << ring;
  }
}

TEST_F(HandleRings, AStopNearTheEndRunsThroughZeroAMissLetsTheRingGoAndAPushDuringTheStopIsIgnored) {
  cMgHandle* handle = Start();
  ASSERT_NE(handle, nullptr);
  ASSERT_TRUE(WaitForPhase(handle, 0.92f, 0.925f));
  Push(handle);
  ASSERT_EQ(handle->GetStep(), 1);
  Push(handle);
  EXPECT_EQ(handle->GetStep(), 1) << "the stop still plays";
  EXPECT_FALSE(Playing(handle, "back_1"));
  for (int i = 0; i < 50; ++i) Frame(0.01f);
  EXPECT_EQ(handle->GetRestMarks()[0], 0.0f);
  EXPECT_LT(handle->GetPhases()[0], 0.01f) << "stopped just past its mark";
  ASSERT_TRUE(WaitForPhase(handle, 0.6f, 0.8f)) << "the second ring outside its windows";
  const float stood = handle->GetPhases()[0];
  Push(handle);
  EXPECT_EQ(handle->GetStep(), 0);
  EXPECT_TRUE(Playing(handle, "back_1"));
  EXPECT_EQ(handle->GetPhases()[0], stood) << "it stands while it is let go";
  while (Playing(handle, "back_1")) Frame(0.01f);
  Frame(0.1f);
  EXPECT_GT(handle->GetPhases()[0], stood) << "then it turns again";
}

TEST(HandleRingsWindows, AreOpenAtBothEnds) {
  const struct {
    float phase;
    bool hits;
  } cases[] = {{0.42f, false}, {0.421f, true}, {0.499f, true}, {0.5f, false},
               {0.92f, false}, {0.95f, true},  {1.0f, false},  {0.0f, false}};
  for (const auto& c : cases) EXPECT_EQ(cMgHandle::IsInWindow(c.phase), c.hits) << c.phase;
}

// The angle of the ring's bar, counter-clockwise from straight up, in degrees.
float BarAngle(const cGameObject* ring) {
  const cMatrix& world = ring->GetWorldMatrix();
  return std::atan2(-world.m[1][0], world.m[1][1]) * 180.0f / 3.14159265f;
}

// The difference a - b of two angles, in -180 .. 180.
float AngleBetween(float a, float b) { return std::remainder(a - b, 360.0f); }

// As drawn: round each ring, where its bar can end, the lit window covers just the angles
// at which a push would stop the ring (for either end of its bar, the middle ring turning
// the other way), so a player can push from what the board shows, as the help says.
TEST(HandleScreen, EachRingsLitWindowIsWhereAPushStopsIt) {
  const float radii[cMgHandle::kRings] = {145.0f, 95.0f, 50.0f};  // the middle of what each ring shows
  constexpr float kBarHalf = 16.0f;                               // degrees hidden under the bar at 50
  constexpr float kEdge = 4.0f;                                   // a frame's turn and a pixel's rounding
  struct Ring {
    float phase[2] = {}, angle[2] = {};
    std::vector<std::pair<float, bool>> lit;  // angle from straight up, window colour there
  };
  std::vector<Ring> rings(cMgHandle::kRings);
  std::u16string help;
  GameSession session;
  session.WaitUntil("the rings at work", []() { return Handle() && Handle()->GetState() == cPopupWindow::kWorking; }, 120);
  auto pose = [&rings](int when) {
    for (std::size_t k = 0; k < rings.size(); ++k) {
      rings[k].phase[when] = Handle()->GetPhases()[k];
      rings[k].angle[when] = BarAngle(Handle()->FindChild("ring_" + std::to_string(k + 1)));
    }
  };
  session.Do([&]() {
    gGame->Render();
    pose(0);
    for (std::size_t k = 0; k < rings.size(); ++k) {
      const cGameObject* ring = Handle()->FindChild("ring_" + std::to_string(k + 1));
      const cColor& own = ring->FindChild("disc")->GetColor();
      const std::uint32_t disc = (static_cast<std::uint32_t>(own.r * 255) << 16) |
                                 (static_cast<std::uint32_t>(own.g * 255) << 8) | static_cast<std::uint32_t>(own.b * 255);
      const cVector3 centre = WorldPosition(ring);
      std::vector<std::pair<float, float>> points;
      for (float a = -90.0f; a <= 90.0f; a += 0.5f) {
        const float r = a * 3.14159265f / 180.0f;
        points.push_back({centre.x - radii[k] * std::sin(r), centre.y + radii[k] * std::cos(r)});
      }
      const std::vector<std::uint32_t> pixels = ScreenPixels(points);
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        const float a = -90.0f + 0.5f * static_cast<float>(i);
        if (std::fabs(std::remainder(a - rings[k].angle[0], 180.0f)) < kBarHalf) continue;
        rings[k].lit.push_back({a, ColourDistance(pixels[i], disc) > 40});
      }
    }
    if (auto* text = dynamic_cast<cTextVisual*>(Handle()->FindByPath("help\\text")->GetVisual())) help = text->GetText();
  });
  session.Frames(3);
  session.Do([&]() { pose(1); });
  session.Run("-minigame mgame_l36_handle", 300);
  ASSERT_EQ(session.Failure(), "") << session.LogText();

  EXPECT_NE(help.find(u"lit window"), std::u16string::npos) << "the help does not point at the window drawn";
  for (std::size_t k = 0; k < rings.size(); ++k) {
    const Ring& ring = rings[k];
    // Which way the bar turns as the phase grows, read off the two frames.
    const float turned = AngleBetween(ring.angle[1], ring.angle[0]), grown = ring.phase[1] - ring.phase[0];
    ASSERT_GT(std::fabs(grown), 0.0f) << "ring " << k + 1 << " stands";
    const float way = turned / grown > 0.0f ? 1.0f : -1.0f;
    // The phase at which an end of the bar would stand at angle a.
    auto stops = [&](float a) {
      const float phase = ring.phase[0] + AngleBetween(a, ring.angle[0]) / (360.0f * way);
      const float p = phase - std::floor(phase), q = p + 0.5f - std::floor(p + 0.5f);
      return cMgHandle::IsInWindow(p) || cMgHandle::IsInWindow(q);
    };
    int litSeen = 0;
    std::string wrong;
    for (const auto& [a, lit] : ring.lit) {
      if (stops(a - kEdge) != stops(a + kEdge)) continue;
      litSeen += lit;
      if (lit != stops(a)) wrong += " " + std::to_string(static_cast<int>(a)) + (lit ? " lit" : " dark");
    }
    EXPECT_EQ(wrong, "") << "ring " << k + 1 << ": angles from straight up where the window is drawn wrong";
    EXPECT_GE(litSeen, 10) << "ring " << k + 1 << " shows no window";
  }
}

}  // namespace
