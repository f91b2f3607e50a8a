#include <gtest/gtest.h>

#include <cmath>

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/SceneDrawFixture.h"
#include "game_scene/source/object/cButtonAnim.h"
#include "game_scene/source/object/cButtonCheck.h"
#include "game_scene/source/object/cFrame.h"
#include "game_scene/source/object/cSceneResource.h"
#include "game_scene/source/object/cZoomer.h"
#include "platform/input/input.h"
#include "resource_man/source/cResourcePtr.h"
#include "support/ControlSamples.h"
#include "support/TempFolder.h"

namespace {

// The sample data's "controls_scene" as the program shows it, its look read back.
class ControlsScene : public SceneDrawTest {
 protected:
  void SetUp() override {
    SceneDrawTest::SetUp();
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    cResourcePtr<cSceneResource> resource;
    resource.SetByName("controls_scene");
    ASSERT_TRUE(resource && resource->GetRoot());
    root = new cGameObject(cNameId("controls_scene"), scene->GetRoot());
    root->ApplyDescription(resource->GetRoot());
    controls = root->FindChild("controls");
    ASSERT_NE(controls, nullptr);
  }
  void TearDown() override {
    platform::ResetInputForTests();
    platform::SetTestFocus(-1);
    SceneDrawTest::TearDown();
  }
  cGameObject* Find(const char* path) { return controls->FindByPath(path); }
  // One input frame for one object with the scene's pick ray straight down at (x, y).
  void Input(cGameObject* object, bool leftDown, float x, float y) {
    platform::InjectMouseButton(0, leftDown);
    cWin32Input::Instance()->Update(0.016f);
    scene->GetPickRay() = cSegment{cVector3(x, y, -1000), cVector3(0, 0, 2000)};
    object->OnInput();
  }

  cGameObject* root = nullptr;
  cGameObject* controls = nullptr;
};

TEST_F(ControlsScene, EveryControlIsBuiltFromTheSampleData) {
  EXPECT_EQ(CountOf(log.Text(), "Not found creator"), 0) << log.Text();
  const struct {
    const char* path;
    const char* type;
  } expected[] = {{"push", "object"},           {"tick", "object"},          {"radios\\radio1", "object"},
                  {"volume", "slider"},         {"extras\\dial", "rotation"}, {"window", "clip_rect"},
                  {"window\\zoomer", "zoomer"}, {"volume\\thumb", "geometry"}, {"note", "object"},
                  {"note\\cc", "geometry"},     {"note\\text", "text"}};
  for (const auto& e : expected) {
    cGameObject* object = Find(e.path);
    ASSERT_NE(object, nullptr) << e.path;
    EXPECT_EQ(object->GetTypeId(), cNameId(e.type)) << e.path;
  }
  EXPECT_EQ(static_cast<cButtonBase*>(Find("tick"))->GetClassTypeId(), cNameId("button_check"));
  EXPECT_EQ(static_cast<cButtonBase*>(Find("glow"))->GetClassTypeId(), cNameId("button_anim"));
  auto* frame = dynamic_cast<cFrame*>(Find("note"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetClassTypeId(), cNameId("frame"));
}

TEST_F(ControlsScene, SheetCellsAndAnimationsShowTheButtonStates) {
  std::vector<std::uint32_t> pixels = Frame(0.016f);
  EXPECT_EQ(Pixel(pixels, 120, 660), kButtonSheetColors[0]);  // normal
  EXPECT_EQ(Pixel(pixels, 120, 580), kButtonSheetColors[3]);  // loaded disabled
  EXPECT_EQ(Pixel(pixels, 300, 660), kCheckSheetColors[0][0]);
  EXPECT_EQ(Pixel(pixels, 420, 660), kCheckSheetColors[0][3]);  // checked by its description
  EXPECT_EQ(Pixel(pixels, 490, 660), kCheckSheetColors[0][0]);
  EXPECT_EQ(Pixel(pixels, 740, 660), kStateColors[0]);  // "normal"

  cGameObject* push = Find("push");
  Input(push, false, 120, 660);
  EXPECT_EQ(Pixel(Frame(0.016f), 120, 660), kButtonSheetColors[1]);  // over
  Input(push, true, 120, 660);
  EXPECT_EQ(Pixel(Frame(0.016f), 120, 660), kButtonSheetColors[2]);  // pushed

  cGameObject* radio = Find("radios\\radio2");
  // The release frame drops the entering; the next one enters.
  Input(radio, false, 560, 660);
  Input(radio, false, 560, 660);
  pixels = Frame(0.016f);
  EXPECT_EQ(Pixel(pixels, 560, 660), kCheckSheetColors[0][1]);  // over, unchecked
  Input(radio, true, 560, 660);
  Input(radio, false, 560, 660);
  pixels = Frame(0.016f);
  EXPECT_EQ(Pixel(pixels, 560, 660), kCheckSheetColors[0][3]);
  EXPECT_EQ(Pixel(pixels, 420, 660), kCheckSheetColors[0][0]);  // cleared by its sibling

  auto* glow = static_cast<cButtonAnim*>(Find("glow"));
  Input(glow, false, 740, 660);
  EXPECT_EQ(Pixel(Frame(0.016f), 740, 660), kStateColors[1]);  // "mouse_over"

  // Disabled through an ancestor: "disabled" whatever the button's own state.
  glow->SetEnabled(false);
  controls->SetEnabled(false);
  controls->UpdateHierarchy(false, false);
  glow->SetEnabled(true);
  EXPECT_EQ(glow->GetState(), cButtonBase::kStateNormal);
  EXPECT_EQ(Pixel(Frame(0.016f), 740, 660), kStateColors[3]);
}

TEST_F(ControlsScene, ZoomerWindowShowsThePictureClippedToItsView) {
  std::vector<std::uint32_t> pixels = Frame(0.016f);
  // The overview: the whole picture in the 480 x 320 window at the origin.
  EXPECT_EQ(Pixel(pixels, 5, 5), kPictureColors[2][0]);
  EXPECT_EQ(Pixel(pixels, 475, 315), kPictureColors[0][3]);
  EXPECT_EQ(Pixel(pixels, 485, 200), 0xFF000000u);
  auto* zoomer = static_cast<cZoomer*>(Find("window\\zoomer"));
  // Zoom in on the picture's centre: full scale, cut to the window.
  EXPECT_FALSE(zoomer->ZoomIn(cVector3(240, 160, 0), cObjectDelegatePtr()));
  for (int i = 0; i < 20; ++i) scene->Update(1.0f / 64);
  pixels = Frame(0.016f);
  EXPECT_EQ(Pixel(pixels, 5, 5), kPictureColors[2][1]);
  EXPECT_EQ(Pixel(pixels, 475, 315), kPictureColors[0][2]);
  EXPECT_EQ(Pixel(pixels, 600, 200), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 200, 340), 0xFF000000u);
}

// The dial points at a pointer going round its origin in small steps, either way (the
// scene's y points up; its pointer runs from the origin up).
TEST_F(ControlsScene, TheDialFollowsThePointerGoingRoundIt) {
  cGameObject* dial = Find("extras\\dial");
  ASSERT_NE(dial, nullptr);
  const float x = 900.0f, y = 380.0f, radius = 60.0f;
  float from = 90.0f;
  for (float sweep : {150.0f, -300.0f}) {
    SCOPED_TRACE(sweep);
    // The press on the pointer where it stands.
    const float at = from * 3.14159265f / 180.0f;
    Input(dial, true, x + 50.0f * std::cos(at), y + 50.0f * std::sin(at));
    constexpr int kSteps = 30;
    for (int step = 1; step <= kSteps; ++step) {
      const float degrees = from + sweep * static_cast<float>(step) / kSteps;
      const float a = degrees * 3.14159265f / 180.0f;
      Input(dial, true, x + radius * std::cos(a), y + radius * std::sin(a));
      dial->UpdateHierarchy(false, false);
      const cMatrix& world = dial->GetWorldMatrix();
      const float pointing = std::atan2(world.m[1][1], world.m[1][0]) * 180.0f / 3.14159265f;
      EXPECT_NEAR(std::remainder(pointing - degrees, 360.0f), 0.0f, 1.0f) << "step " << step;
    }
    from += sweep;
    Input(dial, false, x, y);
  }
}

}  // namespace

namespace {

TEST(ControlSamples, SampleDataIsWhatTheGeneratorMakes) {
  EXPECT_EQ(ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/models/controls.gscene"), ControlGSceneBytes());
}

}  // namespace
