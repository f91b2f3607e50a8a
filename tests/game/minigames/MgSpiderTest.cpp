// The spider and its levelled variant: won in the program by clicking the flies in the
// order they were caught; the variant through two waves, a wrong fly, No (level 0, the
// best kept) and Yes (the win); and the turn and the edges in a game fixture.
#include <cmath>
#include <memory>
#include <string>

#include "../MinigameSolutions.h"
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

// --- The turn, on the sample layout ---

class SpiderTurn : public SampleMinigame {};

float RowLength(const cMatrix& m, int row) {
  return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

// The first caught fly put straight behind the spider, which faces down at the start: the
// turn about the view axis faces it, keeps the spider's size and side, and it is eaten.
TEST_F(SpiderTurn, AFlyStraightBehindIsFacedByATurnThatKeepsTheSpidersShape) {
  auto* spider = dynamic_cast<cMgSpider*>(StartWorking("mgame_l23_spider"));
  ASSERT_NE(spider, nullptr);
  for (int i = 0; i < 2000 && !spider->IsWaitingForClick(); ++i) Frame(0.05f);
  ASSERT_TRUE(spider->IsWaitingForClick()) << "the first wave caught";
  cGameObject* body = spider->FindChild("spider");
  const cVector3 at = WorldPosition(body);
  const cMatrix before = body->GetWorldMatrix();
  ASSERT_FLOAT_EQ(before.m[1][1], 1.0f) << "facing minus y";
  cGameObject* fly = spider->GetCaughtOrder()[0];
  cMatrix place = fly->GetWorldMatrix();
  place.m[3][0] = at.x;
  place.m[3][1] = at.y + 280.0f;
  fly->SetWorldMatrix(place);
  Frame(0.05f);  // its web follows it
  ClickOn(fly);
  for (int i = 0; i < 200 && spider->GetEaten() == 0; ++i) Frame(0.05f);
  EXPECT_EQ(spider->GetEaten(), 1);
  const cMatrix& after = body->GetWorldMatrix();
  EXPECT_GT(-after.m[1][1], 0.9499f) << "facing the fly, up";
  EXPECT_NEAR(RowLength(after, 0), 1.0f, 1e-4f);
  EXPECT_NEAR(RowLength(after, 1), 1.0f, 1e-4f);
  EXPECT_GT(after.m[0][0] * after.m[1][1] - after.m[0][1] * after.m[1][0], 0.0f) << "turned, not mirrored";
  const cVector3 now = WorldPosition(body);
  EXPECT_FLOAT_EQ(now.x, at.x);
  EXPECT_FLOAT_EQ(now.y, at.y);
}

}  // namespace
