// Item trails: where they start, how long they fly, the pulse, the arc, the shrink, the
// fade at the end, and the one delivery of their item.
#include <cmath>
#include <memory>
#include <string>

#include "game_scene/source/cGameScene.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/source/scene/cParticlesResource.h"
#include "resource_man/source/cResourceManager.h"
#include "sources/cInventory.h"
#include "sources/cItemTrail.h"
#include "support/ParticlesWriter.h"
#include "tests/game/GameTestSupport.h"
#include "tests/game/ItemTestSupport.h"

namespace {

// Steps item trails by hand with fixed times and checks where each item stands, how it is scaled
// and what is left of its fade. A trail counts down its start delay, flies for its duration, then
// stays put while the fade runs out, and Step returns false once it is finished. Delivery is a
// separate call, so it is tested apart from the flight. The last part draws trails on a real
// device and reads one pixel back to check the depth state and the alpha.
constexpr float kPi = 3.14159265358979f;

// Gives the tests a small game pack with two item models and the trail effect, a current profile
// to deliver into, and a target that can be moved. Most trails start at the origin, so the
// target's coordinates are also the way to fly.
class ItemTrailFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/inventory.gscene"),
                  TestItemModelBytes({{"key", 40.0f, 30.0f}, {"oil", 20.0f, 50.0f}}));
    CreateDirectoryRecursive(mWork.File("game_pack/effects/"));
    WriteFileText(mWork.File("game_pack/effects/object_trail.ee"), ParticlesBytes({SampleObjectTrail()}));
    RegisterGSceneResource();
    RegisterParticlesResource();
    cGameScene::Instance();
    // The model and effect files are written and both resource types registered before the
    // container is opened; the key's model is looked up only after that.
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mWork.File("game_pack")));
    record = std::make_unique<cGameProfile>();
    record->MakeCurrent();
    key.SetModel(cNameIdPair(cNameId("inventory"), cNameId("key")));
    // From the origin this target is 1000 units away, which makes a flight of exactly one second
    // unless a test moves it.
    Place(target, 1000.0f, 0.0f);
  }
  void TearDown() override {
    // Puts back the setting that the low quality test switches on, so that it does not carry over
    // into later tests.
    SetLowQuality(false);
    record.reset();
    GameFixture::TearDown();
  }

  // The default z of 5 differs from the target's 0, so a test can tell whether a trail keeps its
  // starting depth or takes the target's.
  static cMatrix At(float x, float y, float z = 5.0f) {
    cMatrix m;
    m.SetTranslation(cVector3(x, y, z));
    return m;
  }
  // The hierarchy is updated right after the local matrix is set, so a trail made next finds the
  // target at its new place.
  static void Place(cGameObject& object, float x, float y) {
    object.SetLocalMatrix(At(x, y, 0.0f));
    object.UpdateHierarchy(true, false);
  }
  // The count is fixed at 2, which is why one delivery leaves 2 in the record and a second one
  // leaves 4.
  std::unique_ptr<cItemTrail> Make(const cMatrix& start, bool shrink, cGameObject* to) {
    return std::make_unique<cItemTrail>("key", 2, key, start, to, shrink);
  }
  // Returns -1 when the record has no entry for the item, so a missing entry cannot be mistaken
  // for a count of zero.
  std::int32_t RecordCount(const std::string& item) const {
    for (const cInventoryRecord& entry : record->mInventory)
      if (entry.itemName == item) return entry.count;
    return -1;
  }

  std::unique_ptr<cGameProfile> record;
  cModelRefEx key;
  // Has no parent, and outlives the trails, which are locals of the test bodies and are given a
  // plain pointer to it.
  cGameObject target{cNameId("inv_panel_title"), nullptr};
};

// In the second case the way is 300 by 400, so 500 units and half a second, although the start
// lies at z -300. Only a trail that does not shrink gets the 0.8 start delay, and it keeps that
// delay even when the distance is zero.
TEST_F(ItemTrailFixture, DurationIsThePlaneDistanceAtAThousandUnitsASecond) {
  struct Case {
    float startX, startY, startZ, targetX, targetY;
    bool shrink;
    float duration, delay;
  };
  const Case cases[] = {
      {0, 0, 5, 1000, 0, false, 1.0f, 0.8f},
      {100, 100, -300, 400, 500, true, 0.5f, 0.0f},  // z plays no part
      {250, 40, 0, 250, 40, false, 0.0f, 0.8f},
  };
  for (const Case& c : cases) {
    Place(target, c.targetX, c.targetY);
    auto trail = Make(At(c.startX, c.startY, c.startZ), c.shrink, &target);
    EXPECT_FLOAT_EQ(trail->GetDuration(), c.duration) << c.startX;
    EXPECT_FLOAT_EQ(trail->GetStartDelay(), c.delay) << c.startX;
    EXPECT_FLOAT_EQ(trail->GetFade(), 0.3f);
    EXPECT_EQ(trail->GetStartPosition(), cVector3(c.startX, c.startY, c.startZ));
    EXPECT_EQ(trail->GetItemName(), "key");
    EXPECT_EQ(trail->GetCount(), 2);
    EXPECT_NE(trail->GetItemModel().GetNode(), nullptr);
  }
}

TEST_F(ItemTrailFixture, WaitsInFrontWithAPulseThenFliesOnAnArc) {
  auto trail = Make(At(0, 0), false, &target);
  ASSERT_TRUE(trail->Step(0.2f));  // delay 0.6: u 0.75, the pulse at its widest
  // A reference, so the checks further down read the matrix as the later steps have left it.
  const cMatrix& m = trail->GetModelMatrix();
  // With u at 0.75 the sine is -1, so x grows to 1.2, the same as y.
  EXPECT_NEAR(GetMatrixScale(m).x, 1.0f - 0.2f * std::sin(2 * kPi * 0.75f), 1e-5f);
  EXPECT_NEAR(GetMatrixScale(m).y, 1.2f, 1e-5f);
  EXPECT_EQ(cVector3(m.m[3][0], m.m[3][1], m.m[3][2]), cVector3(0, 0, -1700));
  EXPECT_FLOAT_EQ(trail->GetElapsed(), 0.0f);
  ASSERT_TRUE(trail->Step(0.6f));  // delay 0: still waiting, unscaled
  EXPECT_NEAR(GetMatrixScale(trail->GetModelMatrix()).x, 1.0f, 1e-5f);
  // The step that uses up the delay does not move the flight on; flying begins with the next step.
  EXPECT_FLOAT_EQ(trail->GetElapsed(), 0.0f);

  ASSERT_TRUE(trail->Step(0.5f));  // under way: half of the second-long flight
  EXPECT_FLOAT_EQ(trail->GetElapsed(), 0.5f);
  EXPECT_NEAR(m.m[3][0], 500.0f, 1e-3f);
  EXPECT_NEAR(m.m[3][1], 100.0f, 1e-3f);  // the arc's top, square to the way
  // Halfway between the start's z 5 and the target's 0 would be 2.5; the trail keeps its starting
  // depth instead.
  EXPECT_FLOAT_EQ(m.m[3][2], 5.0f);
  EXPECT_NEAR(GetMatrixScale(m).x, 1.0f, 1e-5f);
}

// The side is square to the way and points upward whether the trail goes right or left. For the
// way (600, 800) the unit side is (-0.8, 0.6): a quarter of the way is (150, 200), the bow is
// about 70.7, and the item stands near (93.4, 242.4).
TEST_F(ItemTrailFixture, TheArcBowsByTheWayItGoes) {
  struct Case {
    float targetX, targetY, x, y;
  };
  // A quarter of the flight: t 0.25, 100 sin(pi/4) across the way.
  const float side = 100.0f * std::sin(kPi * 0.25f);
  const Case cases[] = {
      {1000, 0, 250, side},
      {-1000, 0, -250, side},
      {0, 1000, 0, 250},  // straight up: no side at all
      {600, 800, 150 - 0.8f * side, 200 + 0.6f * side},
  };
  for (const Case& c : cases) {
    Place(target, c.targetX, c.targetY);
    // A shrinking trail has no start delay, so the whole step of 0.25 goes into the flight.
    auto trail = Make(At(0, 0), true, &target);
    ASSERT_TRUE(trail->Step(0.25f));
    EXPECT_NEAR(trail->GetModelMatrix().m[3][0], c.x, 1e-3f) << c.targetX << "," << c.targetY;
    EXPECT_NEAR(trail->GetModelMatrix().m[3][1], c.y, 1e-3f) << c.targetX << "," << c.targetY;
  }
}

TEST_F(ItemTrailFixture, AShrinkingTrailLosesScaleDownToAThird) {
  cMatrix start = At(0, 0);
  start.ScaleRows(cVector3(2, 2, 2));
  // Four seconds of flight, long enough for the scale to reach its floor before the item arrives.
  Place(target, 4000, 0);
  auto trail = Make(start, true, &target);
  ASSERT_TRUE(trail->Step(0.5f));
  EXPECT_NEAR(GetMatrixScale(trail->GetModelMatrix()).x, 1.6f, 1e-5f);
  // Three seconds in all. The first half second took 0.4 off the scale of 2; at that rate it would
  // be below zero by now, so this checks the floor. The floor is 0.3 itself, not a third of the
  // starting scale.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(trail->Step(0.5f));
  EXPECT_NEAR(GetMatrixScale(trail->GetModelMatrix()).x, 0.3f, 1e-5f);
  EXPECT_NEAR(GetMatrixScale(trail->GetModelMatrix()).z, 0.3f, 1e-5f);

  auto steady = Make(start, false, &target);
  // Uses up exactly the 0.8 delay, so the next step is all flight. The scale is then 1 although
  // the start matrix had 2.
  steady->Step(0.8f);
  steady->Step(0.5f);
  EXPECT_NEAR(GetMatrixScale(steady->GetModelMatrix()).x, 1.0f, 1e-5f);
}

// The flight takes half a second. The step from 0.4 to 0.6 passes its end: elapsed stops at the
// duration, the whole 0.2 comes off the fade of 0.3, and the item stays at x 400 instead of being
// moved on to 500. The next step takes the fade to zero, not below, and ends both the trail and
// its particles.
TEST_F(ItemTrailFixture, ArrivesStaysAndFadesOutWithItsParticles) {
  Place(target, 500, 0);
  auto trail = Make(At(0, 0), true, &target);
  trail->StartParticles();
  ASSERT_NE(trail->GetDescription(), nullptr);
  ASSERT_TRUE(trail->IsEmitting());
  ASSERT_TRUE(trail->Step(0.4f));
  EXPECT_FALSE(trail->HasArrived());
  ASSERT_TRUE(trail->Step(0.2f));
  EXPECT_TRUE(trail->HasArrived());
  EXPECT_FLOAT_EQ(trail->GetDuration(), trail->GetElapsed());
  EXPECT_NEAR(trail->GetFade(), 0.1f, 1e-5f);
  EXPECT_NEAR(trail->GetModelMatrix().m[3][0], 400.0f, 1e-3f);  // where it last flew to
  EXPECT_TRUE(trail->IsEmitting());
  EXPECT_FALSE(trail->Step(0.2f));
  EXPECT_FLOAT_EQ(trail->GetFade(), 0.0f);
  EXPECT_FALSE(trail->IsEmitting());
}

TEST_F(ItemTrailFixture, LowQualityFliesWithoutParticles) {
  SetLowQuality(true);
  auto trail = Make(At(0, 0), true, &target);
  trail->StartParticles();
  EXPECT_EQ(trail->GetDescription(), nullptr);
  EXPECT_TRUE(trail->Step(0.5f));
  // The flight had half a second left, yet the full 0.8 counts against the fade of 0.3, so the
  // same step that arrives also ends the trail.
  EXPECT_FALSE(trail->Step(0.8f));  // arrived and faded in one long step
}

// The first trail goes through the model's bar and the record gets its count as well. Each trail
// delivers once, and Deliver returns false from then on, so calling it again cannot double the
// items.
TEST_F(ItemTrailFixture, DeliversOnceToTheBarOrIntoTheRecord) {
  cGameObject panel(cNameId("games_panel"), nullptr);
  cInventoryModel model;
  model.MakeActive();
  auto* slot = new cInventory(cNameId("slot"), &panel);
  slot->OnLoaded();
  model.CapturePositions();

  auto trail = Make(At(0, 0), true, &target);
  EXPECT_TRUE(trail->Deliver(&model));
  EXPECT_TRUE(trail->IsDelivered());
  EXPECT_FALSE(trail->Deliver(&model));
  ASSERT_EQ(model.GetBar().size(), 1u);
  EXPECT_EQ(model.GetBar()[0]->GetItemName(), "key");
  EXPECT_EQ(RecordCount("key"), 2);

  // Without a bar the record's count grows by the trail's count.
  auto second = Make(At(0, 0), true, &target);
  EXPECT_TRUE(second->Deliver(nullptr));
  EXPECT_FALSE(second->Deliver(nullptr));
  EXPECT_EQ(RecordCount("key"), 4);
  // The model is declared after the panel and so is destroyed first; deleting the slot here keeps
  // it from outliving the model.
  panel.DeleteChildren();
}

// Without a target both the 0.8 delay and the fade are skipped: a step of 0.01 is enough to end
// the trail. Its item can still be delivered, so nothing is lost.
TEST_F(ItemTrailFixture, ATrailWithoutATargetEndsAtOnce) {
  auto trail = Make(At(300, 200), false, nullptr);
  trail->StartParticles();
  EXPECT_FLOAT_EQ(trail->GetDuration(), 0.0f);
  EXPECT_FALSE(trail->Step(0.01f));
  EXPECT_TRUE(trail->HasArrived());
  EXPECT_FALSE(trail->IsEmitting());
  EXPECT_TRUE(trail->Deliver(nullptr));
  EXPECT_EQ(RecordCount("key"), 2);
}

}  // namespace

namespace {

// A trail's model on a real device: drawn in front whatever the depth test says, with
// the fade as its alpha, and the device's depth state left as it was.
class ItemTrailDraw : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    RegisterGSceneResource();
    CreateDirectoryRecursive(work.File("models/"));
    WriteFileText(work.File("models/inventory.gscene"), TestItemModelBytes({{"key", 100.0f, 100.0f}}));
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(work.Path()));
    key.SetModel(cNameIdPair(cNameId("inventory"), cNameId("key")));
    ASSERT_NE(key.GetNode(), nullptr);
  }
  // Draws the trail over black and returns the middle pixel, so a white model shows its alpha
  // directly as brightness. The depth test is on before Draw and must still be on after it, while
  // the model has to appear in spite of it.
  std::uint32_t DrawnCentre(cItemTrail& trail) {
    mGraphics->BeginFrame();
    // The nearest depth everywhere: only a draw without the depth test shows.
    using namespace platform;
    EXPECT_EQ(GetD3DDevice()->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 0.0f, 0), kGfxOk);
    ApplyScreenCamera();
    mGraphics->SetDepthTest(true);
    trail.Draw();
    EXPECT_TRUE(mGraphics->GetDepthTest());
    mGraphics->SetDepthTest(false);
    // Read before the frame ends. The middle row is 384 whether y is counted from the top or from
    // the bottom.
    const std::uint32_t centre = At(Read(), 512, 384);
    mGraphics->EndFrame();
    return centre;
  }

  TempFolder work;
  cModelRefEx key;
};

TEST_F(ItemTrailDraw, TheModelShowsWithTheFadeAsItsAlpha) {
  cMatrix start;
  start.SetTranslation(cVector3(512, 384, 0));
  cGameObject target(cNameId("title"), nullptr);
  target.SetLocalMatrix(start);
  target.UpdateHierarchy(true, false);
  cItemTrail waiting("key", 1, key, start, &target, false);
  ASSERT_TRUE(waiting.Step(0.1f));
  EXPECT_EQ(DrawnCentre(waiting), 0xFFFFFFFFu);

  // Already at its target: it arrives at once and fades; half the fade is left.
  cItemTrail fading("key", 1, key, start, &target, true);
  // The distance is zero and there is no delay, so this one step arrives and takes 0.15 off the
  // fade of 0.3. Half alpha of white over black is about 0x80, and the tolerance allows for
  // rounding.
  ASSERT_TRUE(fading.Step(0.15f));
  const std::uint32_t grey = DrawnCentre(fading) & 0xFFu;
  EXPECT_NEAR(static_cast<int>(grey), 0x80, 2);
}

}  // namespace
