// The controls scene as the program shows it with "controls": the sample content opened
// and configured by the application base, the scene's own camera turning the cursor
// into the pick ray, and the mouse and keys given through the input layer's switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cApplication.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cButtonCheck.h"
#include "game_scene/source/object/cButtonText.h"
#include "game_scene/source/object/cEditBox.h"
#include "game_scene/source/object/cFrame.h"
#include "game_scene/source/object/cRotation.h"
#include "game_scene/source/object/cSceneResource.h"
#include "game_scene/source/object/cSlider.h"
#include "game_scene/source/object/cTextVisual.h"
#include "game_scene/source/object/cZoomer.h"
#include "graphics/GraphicsTestSupport.h"
#include "platform/input/input.h"
#include "resource_man/source/cResourcePtr.h"
#include "support/ControlSamples.h"

namespace {

class SampleApplication : public cApplication {
 public:
  bool Update(float) override { return true; }
  void UpdateIdle(float) override {}
  void Render() override {}
};

class ControlsOnScreen : public GraphicsTest {
 protected:
  void SetUp() override {
    PushCurrentFolder(VELMORA_SOURCE_DIR "/data");
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    input = cWin32Input::Instance();
    scene = cGameScene::Instance();
    application = std::make_unique<SampleApplication>();
    cResourcePtr<cSceneResource> resource;
    resource.SetByName("controls_scene");
    ASSERT_TRUE(resource && resource->GetRoot());
    auto* root = new cGameObject(cNameId("controls_scene"), scene->GetRoot());
    root->ApplyDescription(resource->GetRoot());
    controls = root->FindChild("controls");
    ASSERT_NE(controls, nullptr);
    auto* frame = dynamic_cast<cFrame*>(controls->FindChild("note"));
    ASSERT_NE(frame, nullptr);
    frame->SetTextId("menu\\options\\window");
  }
  void TearDown() override {
    application.reset();
    platform::ResetInputForTests();
    platform::SetTestFocus(-1);
    platform::ClearInjectedCursorPosition();
    GraphicsTest::TearDown();
    PopCurrentFolder();
  }

  // One frame of the program: the cursor at (x, y) of the virtual screen (y up), the left
  // button, the input poll, the scene's input walk and its update.
  void Step(float x, float y, bool leftDown, float dt = 0.016f) {
    platform::InjectCursorPosition(x, 768 - y);
    platform::InjectMouseButton(0, leftDown);
    input->Update(dt);
    scene->ProcessInput();
    scene->Update(dt);
  }
  std::vector<std::uint32_t> Draw() {
    mGraphics->BeginFrame();
    scene->Render();
    std::vector<std::uint32_t> pixels = Read();
    mGraphics->EndFrame();
    return pixels;
  }
  // Points left of and above the cursor: the cursor's shape lies right of and below it.
  std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, int x, int y) const {
    return At(pixels, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(767 - y));
  }
  template <typename T>
  T* Find(const char* path) {
    T* object = dynamic_cast<T*>(controls->FindByPath(path));
    EXPECT_NE(object, nullptr) << path;
    return object;
  }

  std::unique_ptr<SampleApplication> application;
  cWin32Input* input = nullptr;
  cGameScene* scene = nullptr;
  cGameObject* controls = nullptr;
  LogCapture log;
};

struct Clicks {
  int count = 0;
  void OnClick(cGameObject*) { ++count; }
};

TEST_F(ControlsOnScreen, ButtonsAnswerTheCursorAndTheLeftButton) {
  auto* push = Find<cButtonBase>("push");
  Clicks clicks;
  push->Connect(cButtonBase::OnClickId(), MakeDelegate(&clicks, &Clicks::OnClick));
  Step(900, 100, false);
  EXPECT_EQ(Pixel(Draw(), 60, 680), kButtonSheetColors[0]);

  const struct {
    const char* step;
    float x, y;
    bool down;
    int state;
    std::uint32_t color;
  } steps[] = {{"over", 120, 660, false, cButtonBase::kStateOver, kButtonSheetColors[1]},
               {"pressed", 120, 660, true, cButtonBase::kStatePushed, kButtonSheetColors[2]},
               {"released: clicked, normal again", 125, 662, false, cButtonBase::kStateNormal, kButtonSheetColors[0]},
               {"entered again", 125, 662, false, cButtonBase::kStateOver, kButtonSheetColors[1]},
               {"left", 900, 100, false, cButtonBase::kStateNormal, kButtonSheetColors[0]}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    Step(s.x, s.y, s.down);
    EXPECT_EQ(push->GetState(), s.state);
    EXPECT_EQ(Pixel(Draw(), 60, 680), s.color);
  }
  EXPECT_EQ(clicks.count, 1);

  // A click on the last radio button checks it and clears the first.
  auto* first = Find<cButtonCheck>("radios\\radio0");
  auto* last = Find<cButtonCheck>("radios\\radio2");
  ASSERT_TRUE(first->GetChecked());
  Step(560, 660, false);
  Step(560, 660, true);
  Step(560, 660, false);
  EXPECT_TRUE(last->GetChecked());
  EXPECT_FALSE(first->GetChecked());
  EXPECT_EQ(Pixel(Draw(), 440, 680), kCheckSheetColors[0][0]);

  // The text button shows its "selected_font" while the cursor is over it.
  auto* label = Find<cButtonText>("label");
  Step(600, 580, false);
  EXPECT_EQ(label->GetTextVisual()->GetLayout().GetFont()->GetName(), cNameId("dialog"));
  Step(900, 100, false);
  EXPECT_EQ(label->GetTextVisual()->GetLayout().GetFont()->GetName(), cNameId("menu"));
}

TEST_F(ControlsOnScreen, SliderFollowsTheDragAndTheEditBoxTheKeys) {
  auto* slider = Find<cSlider>("volume");
  EXPECT_EQ(slider->GetCur(), 0);
  // Its thumb: 20 x 20 at the left end of the 200-unit track around (720, 500).
  // The thumb's colour limited by the slider's.
  const std::uint32_t thumb = 0xFF666633u;
  EXPECT_EQ(Pixel(Draw(), 625, 505), thumb);
  Step(630, 500, false);
  EXPECT_TRUE(slider->IsHovering());
  Step(630, 500, true);
  const struct {
    float x;
    int cur;
  } drags[] = {{720, 50}, {800, 94}, {1000, 100}, {500, 0}, {675, 25}};
  for (const auto& d : drags) {
    Step(d.x, 560, true);  // the drag holds wherever the cursor goes
    EXPECT_EQ(slider->GetCur(), d.cur) << d.x;
  }
  Step(675, 560, false);
  std::vector<std::uint32_t> pixels = Draw();
  EXPECT_EQ(Pixel(pixels, 670, 505), thumb);
  EXPECT_NE(Pixel(pixels, 625, 505), thumb);
  Step(900, 100, false);
  EXPECT_FALSE(slider->IsHovering());

  // Every edit box takes the keys: "entry" shows "Name" and gets an s.
  auto* entry = Find<cEditBox>("entry");
  EXPECT_EQ(entry->GetText(), u"Name");
  platform::InjectTypedCharacters(0x1F, u"s");
  platform::InjectKey(0x1F, true);
  Step(900, 100, false);
  platform::InjectKey(0x1F, false);
  Step(900, 100, false);
  EXPECT_EQ(entry->GetText(), u"Names");

  // The frame stands behind its text, sized to it.
  auto* frame = Find<cFrame>("note");
  EXPECT_GT(frame->GetWidth(), 100.0f);
  EXPECT_EQ(Pixel(Draw(), 561, 241), 0xFF193366u);
}

// A tap after a tap elsewhere, as a touch screen gives it: the pointer rests where the
// last tap left it and jumps to the next one with its press, in one frame. The control
// under the tap takes it, whatever the resting place held (a slider's hover, a button's).
struct TapCase {
  const char* label;
  float restX, restY;  // the tap before, where the pointer stays
  const char* target;
  float x, y;          // the press, made in the frame the pointer comes
  float upX, upY;      // where it is let go: one frame later, one held frame between when elsewhere
  float expected;      // a slider's value or a rotation's angle; a button is clicked once
};

void PrintTo(const TapCase& c, std::ostream* out) { *out << c.label; }

class TapsWhereTheyLand : public ControlsOnScreen, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapsWhereTheyLand, TheControlUnderTheTapTakesIt) {
  const TapCase& c = GetParam();
  auto* slider = Find<cSlider>("volume");
  for (bool down : {false, true, false, false}) Step(c.restX, c.restY, down);
  const int sliderBefore = slider->GetCur();
  cGameObject* target = controls->FindByPath(c.target);
  ASSERT_NE(target, nullptr) << c.target;
  Clicks clicks;
  target->Connect(cButtonBase::OnClickId(), MakeDelegate(&clicks, &Clicks::OnClick));
  Step(c.x, c.y, true);
  if (c.upX != c.x || c.upY != c.y) Step(c.upX, c.upY, true);
  Step(c.upX, c.upY, false);
  if (target == slider) {
    EXPECT_EQ(slider->GetCur(), static_cast<int>(c.expected));
    return;
  }
  EXPECT_EQ(slider->GetCur(), sliderBefore) << "the slider took the tap";
  if (auto* dial = dynamic_cast<cRotation*>(target)) {
    EXPECT_NEAR(dial->GetAngle(), c.expected, 1.0f);
  } else {
    EXPECT_EQ(clicks.count, 1) << "the tap did not click it";
  }
  if (auto* box = dynamic_cast<cButtonCheck*>(target)) {
    EXPECT_TRUE(box->GetChecked());
  }
}

INSTANTIATE_TEST_SUITE_P(
    AfterATap, TapsWhereTheyLand,
    ::testing::Values(
        TapCase{"TheButtonAfterTheSlider", 720, 500, "push", 120, 660, 120, 660, 0},
        TapCase{"TheCheckBoxAfterTheSlider", 720, 500, "tick", 300, 660, 300, 660, 0},
        TapCase{"TheRadioButtonAfterTheSlider", 720, 500, "radios\\radio2", 560, 660, 560, 660, 0},
        TapCase{"TheAnimatedButtonAfterTheSlider", 720, 500, "glow", 740, 660, 740, 660, 0},
        TapCase{"TheTextButtonAfterTheSlider", 720, 500, "label", 600, 580, 600, 580, 0},
        TapCase{"TheDialDraggedAfterTheSlider", 720, 500, "extras\\dial", 900, 430, 950, 380, 90},
        TapCase{"TheSlidersTrackAfterAButton", 120, 660, "volume", 675, 500, 675, 500, 25},
        TapCase{"TheSlidersOtherEndAfterTheSlider", 720, 500, "volume", 800, 500, 800, 500, 94}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.label); });

// The zoomed picture's drag starts where its press lands, after a tap on the slider as
// after anything: the picture follows the pointer from there, not from where it rested.
TEST_F(ControlsOnScreen, TheZoomedPicturesDragAfterASliderTapStartsWhereThePressLands) {
  auto* zoomer = Find<cZoomer>("window\\zoomer");
  ASSERT_FALSE(zoomer->ZoomIn(cVector3(240, 160, 0), cObjectDelegatePtr()));
  for (int i = 0; i < 20; ++i) scene->Update(1.0f / 64);
  ASSERT_FALSE(zoomer->IsAnimating());
  for (bool down : {false, true, false}) Step(720, 500, down);
  // Slow enough not to count as a double click, which zooms out.
  Step(720, 500, false, 1.0f);
  const cVector3 before = zoomer->GetPosition();
  Step(280, 190, true);
  Step(240, 160, true);
  Step(240, 160, false);
  const cVector3 after = zoomer->GetPosition();
  EXPECT_NEAR(after.x - before.x, -40.0f, 1.0f);
  EXPECT_NEAR(after.y - before.y, -30.0f, 1.0f);
  EXPECT_EQ(Find<cSlider>("volume")->GetCur(), 50) << "the slider took the press";
}

}  // namespace
