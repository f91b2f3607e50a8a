// The hidden-object round of the demo shore, played headless by the scripted player: the
// list as the panel shows it, each find by a click, the end of the round.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "GameSession.h"
#include "ScreenCheck.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"

namespace {

cIspyManager* Ispy() {
  cGamePanel* panel = gGame ? gGame->GetGamePanel() : nullptr;
  return panel ? static_cast<cIspyManager*>(panel->GetIspyManager()) : nullptr;
}

std::vector<std::string> EntryTexts() {
  std::vector<std::string> texts;
  if (cIspyManager* ispy = Ispy()) {
    for (cGameObject* entry : ispy->GetEntries()) {
      auto* text = dynamic_cast<cText*>(entry);
      texts.push_back(text ? WideToUtf8String(text->GetTextVisual()->GetText()) : "?");
    }
  }
  return texts;
}

TEST(IspyRound, TheShoreRoundIsFoundClickByClickAndEndsWithTheKey) {
  GameSession session;
  session.WaitForLog("shore: run", 600);
  session.WaitUntil("the list", []() { return Ispy() && Ispy()->IsListActive(); }, 60);
  std::vector<std::string> shown;
  session.Do([&]() { shown = EntryTexts(); });
  for (const char* item : {"shell_a", "starfish", "shell_b", "bottle", "feather"}) {
    const std::string path = std::string("demo_shore\\") + item;
    session.WaitUntil(std::string("no penalty before ") + item, []() {
      return !Ispy()->GetWrongWindow() || !Ispy()->GetWrongWindow()->IsOpen();
    }, 120);
    session.ClickObject(path);
    session.WaitUntil(std::string("the find of ") + item, [item]() {
      for (cGameObject* left : Ispy()->GetClickables())
        if (left->GetName() == cNameId(item)) return false;
      return true;
    }, 10);
  }
  std::vector<std::string> completed;
  session.Do([&]() { completed = EntryTexts(); });
  session.WaitUntil("the end of the round", []() { return !Ispy()->IsShown(); }, 300);
  bool recordGone = false;
  session.Do([&]() { recordGone = cGameProfile::Current()->mIspyRecords.count("demo_shore") == 0; });
  session.Frames(2);
  EXPECT_EQ(session.Run("-location demo_shore", 3000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
            (std::vector<std::string>{"Bottle", "Feather", "Shell x 2", "Starfish"}));
  ASSERT_GE(completed.size(), 4u);
  EXPECT_EQ(completed[2], "Shell");
  EXPECT_TRUE(recordGone);
}

// A hint with a full charge: the charge goes and the gauge shows it, and the beacon on the
// thing pointed at is big and stays long enough to be found. On the second level, so that
// the first level's sparkles stay out of the picture.
TEST(IspyRound, AHintEmptiesTheGaugeAndItsBeaconIsSeenWhereTheThingLies) {
  constexpr float kGaugeEnd = 140.0f, kGaugeY = 84.0f;  // the right end of the full gauge
  constexpr float kStep = 10.0f, kReach = 100.0f;
  struct Look {
    float charge;
    std::uint32_t gauge;
    float spread;  // across the pixels around the thing that changed since before the hint
  };
  std::vector<std::pair<float, float>> around;
  std::vector<std::uint32_t> before;
  std::uint32_t fullGauge = 0;
  std::vector<Look> looks;
  GameSession session;
  session.WaitForLog("shore: run", 600);
  session.WaitUntil("the list", []() { return Ispy() && Ispy()->IsListActive(); }, 60);
  session.Do([]() {
    cGameProfile::Current()->mDifficulty = 1;
    cGameProfile::Current()->mHintCharge = 1.0f;
  });
  session.Frames(45);
  session.Do([&]() {
    cGameObject* thing = Ispy()->GetClickables().front();
    const cMatrix& world = thing->GetWorldMatrix();
    for (float dy = -kReach; dy <= kReach; dy += kStep)
      for (float dx = -kReach; dx <= kReach; dx += kStep) around.emplace_back(world.m[3][0] + dx, world.m[3][1] + dy);
    // The gauge's end last, so that each look reads the screen once.
    around.emplace_back(kGaugeEnd, kGaugeY);
    gGame->Render();
    before = ScreenPixels(around);
    fullGauge = before.back();
  });
  session.ClickObject("games_panel\\hint_root\\hint");
  for (int i = 0; i < 40; ++i) {
    session.Do([&]() {
      gGame->Render();
      const std::vector<std::uint32_t> now = ScreenPixels(around);
      float low = 1e9f, high = -1e9f;
      for (std::size_t k = 0; k + 1 < now.size(); ++k) {
        if (now[k] == before[k]) continue;
        low = std::min(low, around[k].first);
        high = std::max(high, around[k].first);
      }
      looks.push_back({cGameProfile::Current()->mHintCharge, now.back(), std::max(0.0f, high - low)});
    });
    session.Frames(2);
  }
  EXPECT_EQ(session.Run("-location demo_shore", 3000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  ASSERT_EQ(looks.size(), 40u);
  // Three frames a look: a look is a tenth of a second.
  int charged = 0, lookingFull = 0, seen = 0;
  for (const Look& look : looks) {
    if (look.charge >= 0.1f) ++charged;
    if (look.gauge == fullGauge) ++lookingFull;
    if (look.spread >= 100.0f) ++seen;
  }
  EXPECT_EQ(charged, 0) << "the hint left the charge";
  EXPECT_EQ(lookingFull, 0) << "the empty gauge looks full";
  EXPECT_GE(seen, 15) << "the beacon is seen across 100 units for " << seen / 10.0f << " s only";
}

}  // namespace
