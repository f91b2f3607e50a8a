/*
 * Builds cameras, clip rectangles and quality-dependent controls from scene descriptions, as
 * loading a scene would, and checks how they behave in a live scene. Describe makes one
 * description, Build applies a set of them to a fresh holder object, and the tests then fetch the
 * created children by name. Frame and Pixel from the base fixture serve the tests that need
 * drawing. Several checks depend on scene updates, since projections, queued work and motion time
 * change there.
 */
#include <gtest/gtest.h>

#include "game_scene/SceneDrawFixture.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cClipRect.h"
#include "game_scene/source/object/cEControl.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cSceneDescription.h"

namespace {

// The local matrix and the properties keep their defaults; a test that needs them fills them in on
// the returned value.
cSceneDescription Describe(const char* type, const char* name,
                           std::vector<cSceneDescription::Attribute> attributes = {}) {
  cSceneDescription d;
  d.type = cNameId(type);
  d.name = cNameId(name);
  d.attributes = std::move(attributes);
  return d;
}

class SimpleTypes : public SceneDrawTest {
 protected:
  // Builds the descriptions under a new object of the root (or under the given parent).
  cGameObject* Build(std::vector<cSceneDescription> children, cGameObject* parent = nullptr) {
    // The top description just carries the children: applying it to the holder creates them
    // beneath that object.
    cSceneDescription top;
    top.children = std::move(children);
    auto* holder = new cGameObject(cNameId("holder"), parent ? parent : scene->GetRoot());
    holder->ApplyDescription(&top);
    return holder;
  }
};

TEST_F(SimpleTypes, CameraAspectAloneGivesPerspectiveWithTheScreensAspectAtTheFirstUpdate) {
  // The attribute asks for aspect 2, but the update replaces it with the screen's 1024 / 768, so
  // the expected horizontal scale is 0.75 and not 0.5.
  cGameObject* holder = Build({Describe("camera", "view", {{cNameId("aspect"), "2"}})});
  auto* camera = static_cast<cCameraObject*>(holder->FindChild("view"));
  ASSERT_NE(camera, nullptr);
  EXPECT_TRUE(camera->IsProjectionChanged());
  const float before = camera->GetCamera().GetProjection().m[2][3];
  scene->Update(0.016f);
  EXPECT_FALSE(camera->IsProjectionChanged());
  const cMatrix& projection = camera->GetCamera().GetProjection();
  EXPECT_NE(before, 1.0f);
  // An element [2][3] of 1 copies view depth into w, the mark of a left-handed perspective matrix;
  // an orthographic one has 0 there.
  EXPECT_EQ(projection.m[2][3], 1.0f);
  // fov pi/2: cot(pi/4) / (1024 / 768).
  EXPECT_NEAR(projection.m[0][0], 0.75f, 1e-5f);
  EXPECT_NEAR(projection.m[1][1], 1.0f, 1e-5f);
  // The value fits -near * far / (far - near) with near 1 and far 1000.
  EXPECT_NEAR(projection.m[3][2], -1000.0f / 999.0f, 1e-4f);
}

TEST_F(SimpleTypes, CameraLoadedLastStandsFirstAndViewsFromOffsetTimesLocal) {
  // The twelve numbers are four rows of three: an identity rotation, then the translation (0, 0,
  // -500). With the local translation (10, 20, 0) the camera ends up at (10, 20, -500).
  cSceneDescription one = Describe("camera", "one", {{cNameId("offset"), "1 0 0 0 1 0 0 0 1 0 0 -500"}});
  one.local[3][0] = 10;
  one.local[3][1] = 20;
  cGameObject* holder = Build({Describe("object", "a"), one, Describe("camera", "two")});
  ASSERT_EQ(holder->GetChildren().size(), 3u);
  // Each camera goes to the front as it is loaded: "one" passes "a", then "two" passes both, which
  // leaves two, one, a.
  EXPECT_EQ(holder->GetChildren()[0]->GetName(), cNameId("two"));
  EXPECT_EQ(holder->GetChildren()[1]->GetName(), cNameId("one"));
  EXPECT_EQ(holder->GetChildren()[2]->GetName(), cNameId("a"));
  auto* camera = static_cast<cCameraObject*>(holder->FindChild("one"));
  const cMatrix& placed = camera->GetCamera().GetWorld();
  EXPECT_FLOAT_EQ(placed.m[3][0], 10.0f);
  EXPECT_FLOAT_EQ(placed.m[3][1], 20.0f);
  EXPECT_FLOAT_EQ(placed.m[3][2], -500.0f);
  EXPECT_EQ(camera->GetProperties().Get("offset").ToString(),
            "1.000000 0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 0.000000 1.000000 "
            "0.000000 0.000000 -500.000000");
  cMatrix native;
  camera->GetProperties().Get("offset")->GetValue(&native);
  EXPECT_EQ(native, camera->GetOffset());
}

TEST_F(SimpleTypes, CameraBuiltApartLeavesTheSceneRefreshToTheMainThreadQueue) {
  // Without a parent this object stands outside the scene, so creating a camera below it must
  // queue the refresh, and the next Update empties the queue.
  cGameObject loose(cNameId("loose"), nullptr);
  Build({Describe("camera", "view")}, &loose);
  EXPECT_EQ(scene->GetQueuedCount(), 1);
  scene->Update(0.0f);
  EXPECT_EQ(scene->GetQueuedCount(), 0);
  // In the live scene the refresh runs at once.
  Build({Describe("camera", "live")});
  EXPECT_EQ(scene->GetQueuedCount(), 0);
}

TEST_F(SimpleTypes, ClipRectCutsItsSubtreeOnlyToItsModelsScreenBox) {
  cSceneDescription clip = Describe("clip_rect", "clip");
  clip.properties.push_back({cNameId("model"), cNameIdPair(cNameId("controls"), cNameId("plain"))});
  // Scale 200 at (300, 300) makes the clip box 200 to 400 both ways. The child reaches from 0 to
  // 600, so 390 lies inside the box while 150 and 450 are covered by the child but cut off.
  clip.local[0][0] = 200;
  clip.local[1][1] = 200;
  clip.local[3][0] = 300;
  clip.local[3][1] = 300;
  cGameObject* holder = Build({clip});
  cGameObject* rect = holder->FindChild("clip");
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->GetTypeId(), cNameId("clip_rect"));
  // The model supplies the box and is not drawn itself, hence no visual.
  EXPECT_EQ(rect->GetVisual(), nullptr);
  // The child's quad is 600 wide (in the clip's 200-unit space: 3 x 3), red.
  cGeometry* inside = Geometry("inside", "controls.plain", 0, 0, 3, 3, rect);
  inside->SetColor(cColor(1, 0, 0, 1));
  // This object is no child of the clip and lies outside its box, so its green pixel shows that
  // the clipping ends with the subtree.
  cGeometry* after = Geometry("after", "controls.plain", 700, 300, 100, 100);
  after->SetColor(cColor(0, 1, 0, 1));
  std::vector<std::uint32_t> pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 300, 300), 0xFFFF0000u);
  EXPECT_EQ(Pixel(pixels, 390, 390), 0xFFFF0000u);
  EXPECT_EQ(Pixel(pixels, 150, 300), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 300, 450), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 700, 300), 0xFF00FF00u);
}

TEST_F(SimpleTypes, LowQualityHidesAndFreezesEveryEControlSubtree) {
  cGameObject* holder = Build({Describe("econtrol", "fancy")});
  auto* fancy = static_cast<cEControl*>(holder->FindChild("fancy"));
  ASSERT_NE(fancy, nullptr);
  // The two type ids differ: GetTypeId reports a plain object, and GetClassTypeId is the one that
  // tells the class.
  EXPECT_EQ(fancy->GetTypeId(), cNameId("object"));
  EXPECT_EQ(fancy->GetClassTypeId(), cNameId("econtrol"));
  cGeometry* spinner = Geometry("spinner", "controls.plain", 300, 300, 100, 100, fancy);
  spinner->SetMotion(cNameIdPair(cNameId("controls"), cNameId("rotate")));
  spinner->GetAnimationController().Play(cNameId("rotate"));
  cMotionPlayer* motion = spinner->GetMotionPlayer();
  // Looks in the render list left by the latest Frame, so call it after the frame in question.
  auto drawn = [this, spinner] {
    for (const cRenderItem& item : scene->GetRenderList())
      if (item.object == spinner) return true;
    return false;
  };
  Frame(0.25f);
  EXPECT_TRUE(drawn());
  EXPECT_FLOAT_EQ(motion->GetTime(), 0.25f);
  SetLowQuality(true);
  EXPECT_TRUE(IsLowQuality());
  Frame(0.25f);
  EXPECT_FALSE(drawn());
  EXPECT_FLOAT_EQ(motion->GetTime(), 0.25f);
  SetLowQuality(false);
  // Motion resumes where it stopped: 0.25 plus this frame's 0.25 gives 0.5, and the quarter second
  // spent in low quality is not made up.
  Frame(0.25f);
  EXPECT_TRUE(drawn());
  EXPECT_FLOAT_EQ(motion->GetTime(), 0.5f);
}

}  // namespace
