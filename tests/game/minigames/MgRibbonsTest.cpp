// The ribbons: won in the program by the eight clicks from the start, each element idle
// before it is clicked again; and the edges of a click in a game fixture, on the sample
// layout and on small layouts whose elements overlap.
#include <memory>
#include <string>
#include <vector>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMgRibbons.h"

namespace {

void SolveRibbons(GameSession& session, const std::string&) {
  static const char* const kClicks[] = {"sfera_1", "sfera_1", "sfera_2", "sfera_2",
                                        "lenta_1", "lenta_2", "lenta_3", "lenta_3"};
  auto next = std::make_shared<std::size_t>(0);
  DriveMinigame(session, "the eight clicks", [next](cClickQueue& clicks) {
    cMinigame* ribbons = cMinigame::GetRunning();
    if (!ribbons || ribbons->IsWon()) return true;
    if (*next == std::size(kClicks)) return false;
    cGameObject* element = ribbons->FindChild(kClicks[*next]);
    if (!IsIdle(element)) return false;
    clicks.push_back(element);
    ++*next;
    return false;
  }, 300);
}

const bool kRow = AddMinigameSolution({"mgame_l30_banketka", &SolveRibbons, 300});

const cNameId kMove1("move_1"), kMove2("move_2"), kMove3("move_3");

// An element of that name and size at (x, 300), the sample's motion on it.
std::string Element(const std::string& name, float x, float width, float height = 100) {
  return "<object name=\"" + name + "\" motion=\"mg.three\" collision=\"demo.square\" local=\"" +
         std::to_string(width) + " 0 0 0 " + std::to_string(height) + " 0 0 0 1 " + std::to_string(x) + " 300 -10\"/>";
}

class Ribbons : public SampleMinigame {
 protected:
  // The sample layout, or sfera_2 and sfera_3 aside with the test's own others.
  cMgRibbons* StartRibbons(const std::string& others = "") {
    const std::string objects = others.empty() ? "" : others + Element("sfera_2", 100, 60) + Element("sfera_3", 200, 60);
    return dynamic_cast<cMgRibbons*>(StartWorking("mgame_l30_banketka", {"shar", "kolco"}, objects));
  }
  // The spheres in the third place, the ribbons in the second, first and third (lenta_3
  // stays where Show put it), and a frame.
  void PoseForTheWin(cMgRibbons* ribbons) {
    for (cGameObject* sphere : ribbons->GetSpheres()) PoseAtEnd(sphere, "move_3");
    PoseAtEnd(ribbons->GetRibbons()[0], "move_2");
    PoseAtEnd(ribbons->GetRibbons()[1], "move_1");
    Frame();
  }
  static int Place(cGameObject* element) {
    return IsPose(element, kMove1) ? 1 : IsPose(element, kMove2) ? 2 : IsPose(element, kMove3) ? 3 : 0;
  }
};

TEST_F(Ribbons, ShowPutsTheSpheresFirstAndTheRibbonsThirdAtOnce) {
  cMgRibbons* ribbons = StartRibbons();
  ASSERT_NE(ribbons, nullptr);
  for (cGameObject* sphere : ribbons->GetSpheres()) {
    EXPECT_EQ(Place(sphere), 1);
    EXPECT_TRUE(IsIdle(sphere));
    EXPECT_FLOAT_EQ(sphere->GetLocalMatrix().m[3][1], 300.0f);
  }
  for (cGameObject* ribbon : ribbons->GetRibbons()) {
    EXPECT_EQ(Place(ribbon), 3);
    EXPECT_FLOAT_EQ(ribbon->GetLocalMatrix().m[3][1], 420.0f) << "standing in the third place";
  }
}

TEST_F(Ribbons, AClickMovesItsGroupOnePlaceRoundAgainAfterTheThird) {
  cMgRibbons* ribbons = StartRibbons();
  ASSERT_NE(ribbons, nullptr);
  const std::vector<cGameObject*>& spheres = ribbons->GetSpheres();
  const std::vector<cGameObject*>& ribbonList = ribbons->GetRibbons();
  ClickOn(spheres[2]);
  EXPECT_EQ(Place(spheres[1]) * 10 + Place(spheres[2]), 22) << "sfera_3 moves 2 and 3";
  EXPECT_EQ(EffectPlays("shar"), 1);
  ClickOn(ribbonList[1]);
  EXPECT_EQ(Place(ribbonList[0]) * 10 + Place(ribbonList[1]), 11) << "lenta_2 moves 1 and 2 on from the third";
  EXPECT_EQ(Place(ribbonList[2]), 3);
  EXPECT_EQ(EffectPlays("kolco"), 1);
  EXPECT_FALSE(ribbons->IsWon());
}

TEST_F(Ribbons, AnElementInNoPlaceGoesToTheFirst) {
  cMgRibbons* ribbons = StartRibbons();
  ASSERT_NE(ribbons, nullptr);
  auto* element = new cGameObject(cNameId("loose"), ribbons);
  element->SetMotion({cNameId("mg"), cNameId("three")});
  ASSERT_EQ(element->GetAnimationController().CurrentAnimation(), DefaultNameId());
  cMgRibbons::CycleState(element);
  EXPECT_EQ(Place(element), 1);
}

// sfera_1 over lenta_1.
TEST_F(Ribbons, ASphereTakesTheClickFromTheRibbonsEvenWhileItMoves) {
  cMgRibbons* ribbons = StartRibbons(Element("sfera_1", 600, 100) + Element("lenta_1", 600, 100) +
                                 Element("lenta_2", 800, 60) + Element("lenta_3", 900, 60));
  ASSERT_NE(ribbons, nullptr);
  cGameObject* sphere = ribbons->GetSpheres()[0];
  ClickOn(sphere);
  EXPECT_EQ(Place(sphere), 2);
  ASSERT_FALSE(IsIdle(sphere));
  ClickOn(sphere);
  EXPECT_EQ(Place(sphere), 2) << "still moving: nothing changes";
  EXPECT_EQ(EffectPlays("shar"), 2) << "but it sounds";
  EXPECT_EQ(Place(ribbons->GetRibbons()[0]), 3) << "the ribbon under it is not tried";
  EXPECT_EQ(EffectPlays("kolco"), 0);
}

// lenta_1 and lenta_2 overlap over x 610 to 650, tall enough to stay under the pointer
// while they move.
TEST_F(Ribbons, EveryRibbonUnderThePointerIsTriedAndAMovingOneIsPassedOver) {
  cMgRibbons* ribbons = StartRibbons(Element("sfera_1", 300, 60) + Element("lenta_1", 600, 100, 400) +
                                 Element("lenta_2", 660, 100, 400) + Element("lenta_3", 900, 60));
  ASSERT_NE(ribbons, nullptr);
  const std::vector<cGameObject*>& ribbonList = ribbons->GetRibbons();
  PointAt(570, 420);  // the ribbons stand in the third place
  Click();
  ASSERT_EQ(Place(ribbonList[0]), 1);
  ASSERT_FALSE(IsIdle(ribbonList[0]));
  PointAt(630, 420);
  Click();
  EXPECT_EQ(EffectPlays("kolco"), 3) << "the moving one sounds too";
  EXPECT_EQ(Place(ribbonList[0]), 2) << "moved on by lenta_2's group only";
  EXPECT_EQ(Place(ribbonList[1]), 1);
  EXPECT_EQ(Place(ribbonList[2]), 1);
}

TEST_F(Ribbons, AClickOnNothingStillTestsTheWin) {
  cMgRibbons* ribbons = StartRibbons();
  ASSERT_NE(ribbons, nullptr);
  PoseForTheWin(ribbons);
  EXPECT_FALSE(ribbons->IsWon()) << "only a click tests it";
  PointAt(512, 650);
  Click();
  EXPECT_TRUE(ribbons->IsWon());
  EXPECT_EQ(EffectPlays("shar") + EffectPlays("kolco"), 0);
}

// The end poses are on the board: posed as the win asks, each element fills the frame
// "end_<name>" beside it.
TEST_F(Ribbons, EveryEndPoseIsFramedOnTheBoard) {
  cMgRibbons* ribbons = StartRibbons();
  ASSERT_NE(ribbons, nullptr);
  PoseForTheWin(ribbons);
  ASSERT_TRUE(ribbons->IsSolved());
  std::vector<cGameObject*> elements = ribbons->GetSpheres();
  elements.insert(elements.end(), ribbons->GetRibbons().begin(), ribbons->GetRibbons().end());
  for (cGameObject* element : elements) {
    const std::string name = element->GetName().GetString();
    cGameObject* mark = ribbons->FindChild("end_" + name);
    ASSERT_NE(mark, nullptr) << name << " has no frame";
    cGameObject* frame = mark->FindChild("frame");
    ASSERT_NE(frame, nullptr) << name;
    EXPECT_TRUE(frame->IsVisibleInTree()) << name;
    const cBox& around = frame->GetWorldBounds();
    const cBox& inside = element->GetWorldBounds();
    EXPECT_NEAR((around.min.x + around.max.x) * 0.5f, (inside.min.x + inside.max.x) * 0.5f, 1.0f) << name;
    EXPECT_NEAR((around.min.y + around.max.y) * 0.5f, (inside.min.y + inside.max.y) * 0.5f, 1.0f) << name;
    // A rim shows all round, no wider than a fifth of the element.
    for (float rim : {inside.min.x - around.min.x, around.max.x - inside.max.x, inside.min.y - around.min.y,
                      around.max.y - inside.max.y}) {
      EXPECT_GT(rim, 2.0f) << name;
      EXPECT_LT(rim, 0.2f * (inside.max.x - inside.min.x)) << name;
    }
  }
}

}  // namespace
