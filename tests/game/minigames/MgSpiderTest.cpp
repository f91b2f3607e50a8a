// The spider and its levelled variant: won in the program by clicking the flies in the
// order they were caught; the variant through two waves, a wrong fly, No (level 0, the
// best kept) and Yes (the win); and in a game fixture the turn towards a fly straight
// behind the spider.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "../GameTestSupport.h"
#include "../MinigameSolutions.h"
#include "AimedSpider.h"
#include "SampleMinigameFixture.h"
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

}  // namespace
