// The spider and its levelled variant: won in the program by clicking the flies in the
// order they were caught; the variant through two waves, a wrong fly, No (level 0, the
// best kept) and Yes (the win); and in a game fixture the turn towards a fly straight
// behind the spider.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "../GameTestSupport.h"
#include "../MinigameSolutions.h"
#include "AimedSpider.h"
#include "SampleMinigameFixture.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/cTextVisual.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMgSpider.h"
#include "minigames/cMgSpiderWq.h"

namespace {

cMgSpider* Spider() { return dynamic_cast<cMgSpider*>(cMinigame::GetRunning()); }

// The caught fly at that place of the catching order, by its web.
cGameObject* CaughtWeb(cMgSpider* spider, std::size_t index) {
  const std::vector<cGameObject*>& caught = spider->GetCaughtOrder();
  return index < caught.size() ? caught[index]->FindChild("web") : nullptr;
}

bool ReadyForFly(cMgSpider* spider) {
  return spider && spider->IsWaitingForClick() &&
         spider->GetEaten() < static_cast<std::int32_t>(spider->GetCaughtOrder().size());
}

void SolveSpider(GameSession& session, const std::string&) {
  DriveMinigame(session, "four waves eaten", [](cClickQueue& clicks) {
    cMgSpider* spider = Spider();
    if (!spider) return false;
    if (spider->IsWon()) return true;
    if (ReadyForFly(spider)) clicks.push_back(CaughtWeb(spider, static_cast<std::size_t>(spider->GetEaten())));
    return false;
  }, 6000);
}

// Two waves, then the fly after the one due: No, level 0 with the best kept; then the
// same again: Yes, the win.
void SolveSpiderLevels(GameSession& session, const std::string&) {
  auto stage = std::make_shared<int>(0);
  DriveMinigame(session, "two waves, No, then Yes", [stage](cClickQueue& clicks) {
    cMgSpider* spider = Spider();
    if (!spider) return false;
    if (*stage == 3) return spider->IsWon();
    if (YesNoAnswer("no")) {
      clicks.push_back(YesNoAnswer(*stage == 1 ? "no" : "yes"));
      *stage = *stage == 1 ? 2 : 3;
      return false;
    }
    if (!ReadyForFly(spider)) return false;
    if (*stage == 0 && spider->GetLevel() >= 2) *stage = 1;
    if (*stage == 2 && (MinigameText("cur_lvl") != u"0" || cGameProfile::Current()->mSpiderBonusLevel < 2)) return false;
    const std::size_t due = static_cast<std::size_t>(spider->GetEaten());
    const bool wrong = *stage != 0 && due + 1 < spider->GetCaughtOrder().size();
    clicks.push_back(CaughtWeb(spider, wrong ? due + 1 : due));
    return false;
  }, 6000);
}

const bool kRows = AddMinigameSolution({"mgame_l23_spider", &SolveSpider, 6000}) &&
                   AddMinigameSolution({"mg_bonus_4", &SolveSpider, 6000}) &&
                   AddMinigameSolution({"mgame_l23_spider_wq", &SolveSpiderLevels, 6000});

using cAimedSpider = cAimed<cMgSpider>;

class SpiderTurn : public SampleMinigame {};

TEST_F(SpiderTurn, FacingStraightAwayFromItsPreyItTurnsRoundAtItsSpeedUnmirrored) {
  minigames.push_back({"mgame_l23_spider", &MakeMinigame<cAimedSpider>});
  auto* spider = dynamic_cast<cAimedSpider*>(StartWorking("mgame_l23_spider"));
  ASSERT_NE(spider, nullptr);
  const cVector3 facing = spider->Facing();
  spider->AttackTowards(facing * -1.0f);
  Frame(0.1f);
  const cVector3 turned = spider->Facing();
  EXPECT_NEAR(std::acos(std::clamp(facing.Dot(turned), -1.0f, 1.0f)), 3.14159265f * 0.1f, 1e-3f)
      << "a tenth of a half turn in a tenth of a second";
  const cMatrix& world = spider->FindChild("spider")->GetWorldMatrix();
  EXPECT_NEAR(world.m[2][2], 1.0f, 1e-5f) << "turned about the view axis, not reflected through its centre";
  for (int i = 0; i < 12; ++i) Frame(0.1f);
  EXPECT_NEAR(spider->Facing().Dot(facing), -1.0f, 1e-3f) << "round to face it";
}

// --- Where the flies show ---

// A wave flown from a seed of the generator, in the plain spider or the levelled one.
struct WebCase {
  const char* label;
  bool levelled;
  std::int32_t wave;  // counted from 0: wave + 3 flies
  std::uint32_t seed;
};

void PrintTo(const WebCase& c, std::ostream* out) { *out << c.label << " seed " << c.seed; }

// The box of what the object and its shown descendants draw.
void AddShownBounds(cGameObject* object, cBox& box) {
  if (!object->IsVisibleInTree()) return;
  const cBox& own = object->GetWorldBounds();
  // A part without a picture has endless bounds.
  if (!own.IsEmpty() && own.max.x - own.min.x < 1e30f) {
    box.AddPoint(own.min);
    box.AddPoint(own.max);
  }
  for (cGameObject* child : object->GetChildren()) AddShownBounds(child, box);
}

bool Inside(const cBox& outer, const cBox& inner) {
  constexpr float kRounding = 0.01f;
  return inner.min.x >= outer.min.x - kRounding && inner.max.x <= outer.max.x + kRounding &&
         inner.min.y >= outer.min.y - kRounding && inner.max.y <= outer.max.y + kRounding;
}

bool Overlap(const cBox& a, const cBox& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

std::string Where(const cBox& b) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)-(%.0f, %.0f)", b.min.x, b.min.y, b.max.x, b.max.y);
  return text;
}

class SpiderWeb : public SampleMinigame, public ::testing::WithParamInterface<WebCase> {};

// Every frame of a whole wave, every fly shown (flying in, buzzing about or caught)
// stands wholly on the drawn web; and no two caught flies cover each other, so the
// order of the catches can be read off the board.
TEST_P(SpiderWeb, EveryFlyShowsOnTheWebAndEveryCatchApart) {
  const WebCase& row = GetParam();
  const char* name = row.levelled ? "mgame_l23_spider_wq" : "mgame_l23_spider";
  minigames.push_back({name, row.levelled ? &MakeMinigame<cAimed<cMgSpiderWq>> : &MakeMinigame<cAimed<cMgSpider>>});
  auto* spider = dynamic_cast<cMgSpider*>(StartWorking(name));
  ASSERT_NE(spider, nullptr);
  cGameObject* web = spider->FindChild("web");
  ASSERT_NE(web, nullptr);
  const cBox drawnWeb = web->GetWorldBounds();
  SRand(row.seed);
  if (auto* plain = dynamic_cast<cAimed<cMgSpider>*>(spider)) plain->StartWave(row.wave);
  if (auto* levelled = dynamic_cast<cAimed<cMgSpiderWq>*>(spider)) levelled->StartWave(row.wave);
  std::string outside;
  for (int frame = 0; frame < 30 * 600 && spider->GetAirborneCount() > 0; ++frame) {
    Frame(1.0f / 30.0f);
    for (cGameObject* fly : spider->GetFlies()) {
      cBox shown;
      AddShownBounds(fly, shown);
      if (outside.empty() && !shown.IsEmpty() && !Inside(drawnWeb, shown))
        outside = fly->GetName().GetString() + " shows at " + Where(shown) + " in frame " + std::to_string(frame);
    }
  }
  ASSERT_EQ(spider->GetAirborneCount(), 0u) << "the wave is not caught in ten minutes";
  EXPECT_EQ(outside, "") << "off the web " << Where(drawnWeb);
  const std::vector<cGameObject*>& caught = spider->GetCaughtOrder();
  ASSERT_EQ(caught.size(), static_cast<std::size_t>(row.wave + 3));
  for (std::size_t a = 0; a < caught.size(); ++a) {
    for (std::size_t b = a + 1; b < caught.size(); ++b) {
      cBox first, second;
      AddShownBounds(caught[a], first);
      AddShownBounds(caught[b], second);
      EXPECT_FALSE(Overlap(first, second)) << "catch " << a << " at " << Where(first) << " and catch " << b << " at "
                                           << Where(second) << " cover each other";
    }
  }
}

// The plain spider's first and last waves, and the levelled one's last (16 flies).
INSTANTIATE_TEST_SUITE_P(Seeds, SpiderWeb, ::testing::Values(
    WebCase{"plain first", false, 0, 1}, WebCase{"plain first", false, 0, 2}, WebCase{"plain first", false, 0, 3},
    WebCase{"plain last", false, 3, 1}, WebCase{"plain last", false, 3, 4}, WebCase{"plain last", false, 3, 5},
    WebCase{"plain last", false, 3, 6}, WebCase{"plain last", false, 3, 7},
    WebCase{"levelled last", true, 13, 1}, WebCase{"levelled last", true, 13, 8}, WebCase{"levelled last", true, 13, 9},
    WebCase{"levelled last", true, 13, 10}));

// --- Won, and what stands still after ---

// Where the spider stands when a skip wins it: flies still in the air, or the shot at a
// wave's last fly playing (wave counted from 0).
struct WonCase {
  const char* label;
  bool levelled;
  std::int32_t shotInWave;  // -1: the flies still fly
};

void PrintTo(const WonCase& c, std::ostream* out) { *out << c.label; }

class SpiderWon : public SampleMinigame, public ::testing::WithParamInterface<WonCase> {
 protected:
  cMgSpider* StartSpider(bool levelled) {
    const char* name = levelled ? "mgame_l23_spider_wq" : "mgame_l23_spider";
    minigames.push_back({name, levelled ? &MakeMinigame<cAimed<cMgSpiderWq>> : &MakeMinigame<cAimed<cMgSpider>>});
    auto* spider = dynamic_cast<cMgSpider*>(StartWorking(name));
    Frames(0.6f);
    return spider;
  }
  static void ShootLastFly(cMgSpider* spider, std::int32_t wave) {
    if (auto* plain = dynamic_cast<cAimed<cMgSpider>*>(spider)) plain->ShootLastFly(wave);
    if (auto* levelled = dynamic_cast<cAimed<cMgSpiderWq>*>(spider)) levelled->ShootLastFly(wave);
  }
};

TEST_P(SpiderWon, BySkipStandsStillButForTheWinShow) {
  const WonCase& row = GetParam();
  cMgSpider* spider = StartSpider(row.levelled);
  ASSERT_NE(spider, nullptr);
  if (row.shotInWave >= 0) {
    ShootLastFly(spider, row.shotInWave);
    Frame(0.02f);
  }
  Record()->mHintCharge = 1.0f;
  game->GetGamePanel()->FireEvent(cNameId("on_skip_mg"));
  ASSERT_TRUE(spider->IsWon());
  const std::int32_t level = spider->GetLevel();
  const std::int32_t eaten = spider->GetEaten();
  const std::size_t airborne = spider->GetAirborneCount();
  const cVector3 facing = spider->Facing();
  std::vector<cVector3> flies;
  for (cGameObject* fly : spider->GetFlies()) flies.push_back(WorldPosition(fly));
  Frames(0.8f);
  EXPECT_EQ(spider->GetLevel(), level) << "no wave ends";
  EXPECT_EQ(spider->GetEaten(), eaten) << "no fly eaten";
  EXPECT_EQ(spider->GetAirborneCount(), airborne) << "no wave launched, none caught";
  EXPECT_NEAR(spider->Facing().Dot(facing), 1.0f, 1e-5f);
  for (std::size_t i = 0; i < flies.size(); ++i) {
    const cVector3 now = WorldPosition(spider->GetFlies()[i]);
    EXPECT_NEAR(now.x, flies[i].x, 1e-3f) << "fly " << i;
    EXPECT_NEAR(now.y, flies[i].y, 1e-3f) << "fly " << i;
  }
  EXPECT_LT(spider->GetWinCountdown(), 0.3f) << "the win counted once, not started again";
  EXPECT_EQ(Record()->mSpiderBonusLevel, 0) << "a skip raises no best";
}

INSTANTIATE_TEST_SUITE_P(Ways, SpiderWon,
                         ::testing::Values(WonCase{"FliesInTheAir", false, -1}, WonCase{"FirstWavesLastShot", false, 0},
                                           WonCase{"LastWavesLastShot", false, 3},
                                           WonCase{"LevelledFliesInTheAir", true, -1},
                                           WonCase{"LevelledThirdWavesLastShot", true, 2}),
                         [](const ::testing::TestParamInfo<WonCase>& info) { return std::string(info.param.label); });

TEST_F(SpiderWon, TheLevelledVariantCountsItsLastWaveTowardsTheBest) {
  cMgSpider* spider = StartSpider(true);
  ASSERT_NE(spider, nullptr);
  Record()->mSpiderBonusLevel = 13;
  ShootLastFly(spider, 13);
  for (int i = 0; i < 60 && !spider->IsWon(); ++i) Frame(0.05f);
  ASSERT_TRUE(spider->IsWon()) << "the fourteenth wave wins";
  EXPECT_EQ(spider->GetLevel(), 14);
  EXPECT_EQ(Record()->mSpiderBonusLevel, 14);
  auto* best = dynamic_cast<cTextVisual*>(spider->FindDescendantByMarker("max_lvl")->GetVisual());
  ASSERT_NE(best, nullptr);
  EXPECT_EQ(best->GetText(), u"14");
}

}  // namespace
