#include <gtest/gtest.h>

#include "game_scene/ControlTestSupport.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "game_scene/source/object/cSlider.h"
#include "support/LogCapture.h"

namespace {

void SetText(cGameObject* object, const char* name, const char* text) {
  cPropertyRef value;
  value.SetString(text);
  object->GetProperties().Set(cNameId(name), value);
}

// A track 200 units long around (300, 100) and a thumb 20 units wide standing at the
// track's left end: the thumb travels 180 units for 0..100.
class Sliders : public ControlTest {
 protected:
  cSlider* TrackSlider(const char* thumbKind = "button") {
    auto* slider = new cSlider(cNameId("slider"), scene->GetRoot());
    cMatrix at;
    at.SetTranslation(cVector3(300, 100, 0));
    slider->SetLocalMatrix(at);
    slider->GetCollisionShape().localBounds = cBox(cVector3(-100, -10, 0), cVector3(100, 10, 0));
    thumb = new cGameObject(cNameId("thumb"), slider);
    cMatrix left;
    left.SetTranslation(cVector3(-90, 0, 0));
    thumb->SetLocalMatrix(left);
    thumb->GetCollisionShape().localBounds = cBox(cVector3(-10, -10, 0), cVector3(10, 10, 0));
    SetText(thumb, "object", thumbKind);
    slider->UpdateHierarchy(true, true);
    slider->OnLoaded();
    Watch(slider, "on_change", "change");
    return slider;
  }
  float ThumbX() const { return thumb->GetWorldMatrix().m[3][0]; }
  cGameObject* thumb = nullptr;
};

TEST_F(Sliders, DragAlongTheTravelGivesTheValue) {
  const struct {
    float cursorX;
    int value;
  } cases[] = {{100, 0}, {210, 0}, {300, 50}, {255, 25}, {390, 100}, {500, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cursorX);
    cSlider* slider = TrackSlider();
    Frame(false, 300, 100, {slider});  // hovering
    EXPECT_TRUE(slider->IsHovering());
    Frame(true, 300, 100, {slider});
    Frame(true, c.cursorX, 100, {slider});
    EXPECT_EQ(slider->GetCur(), c.value);
    EXPECT_FLOAT_EQ(ThumbX(), 210.0f + 1.8f * static_cast<float>(c.value));
    Frame(false, 600, 100, {slider});
    delete slider;
  }
}

TEST_F(Sliders, APressOnItDragsItOnTheModalStackUntilLetGo) {
  cSlider* slider = TrackSlider();
  // Hovered, it takes nothing from the others.
  Frame(false, 300, 100, {slider});
  EXPECT_TRUE(slider->IsHovering());
  EXPECT_EQ(scene->GetModalCount(), 0);
  // The press moves the thumb where it lands, in its own frame.
  Frame(true, 255, 100, {slider});
  EXPECT_EQ(slider->GetCur(), 25);
  EXPECT_EQ(scene->GetModalTop(), slider);
  // Dragging off the slider keeps it.
  Frame(true, 300, 400, {slider});
  EXPECT_EQ(slider->GetCur(), 50);
  EXPECT_EQ(scene->GetModalTop(), slider);
  Frame(false, 300, 400, {slider});
  EXPECT_EQ(scene->GetModalCount(), 0);
  EXPECT_FALSE(slider->IsDragging());
  // A press begun elsewhere is not its own, however the pointer goes on.
  Frame(true, 300, 400, {slider});
  Frame(true, 390, 100, {slider});
  Frame(true, 390, 100, {slider});
  EXPECT_EQ(slider->GetCur(), 50);
  EXPECT_EQ(scene->GetModalCount(), 0);
  Frame(false, 390, 100, {slider});
}

// A press that comes in the frame the pointer jumps to it (a touch) is judged where it
// lands, whatever the frame before hovered: a tap with no length, from off the slider or
// from over it, moves the thumb there; one off it leaves the value, from over it or not.
TEST_F(Sliders, ATapMovesItWhereItLandsWhereverThePointerRested) {
  const struct {
    const char* label;
    float restX, restY, tapX, tapY;
    int value;
  } cases[] = {{"onto the track from off it", 300, 400, 255, 100, 25},
               {"along the track from over it", 300, 100, 390, 100, 100},
               {"off the track from over it", 300, 100, 300, 400, 40},
               {"off the track from off it", 600, 400, 300, 400, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    cSlider* slider = TrackSlider();
    slider->SetCur(40);
    Frame(false, c.restX, c.restY, {slider});
    Frame(true, c.tapX, c.tapY, {slider});
    Frame(false, c.tapX, c.tapY, {slider});
    EXPECT_EQ(slider->GetCur(), c.value);
    EXPECT_EQ(scene->GetModalCount(), 0);
    delete slider;
  }
}

TEST_F(Sliders, SetCurClampsAndAlwaysFires) {
  cSlider* slider = TrackSlider();
  slider->SetCur(40);
  slider->SetCur(40);
  EXPECT_EQ(Events(), "change change");
  slider->SetCur(-5);
  EXPECT_EQ(slider->GetCur(), 0);
  slider->SetCur(1000);
  EXPECT_EQ(slider->GetCur(), 100);
  EXPECT_FLOAT_EQ(ThumbX(), 390.0f);
  // "min" above the value moves it up and fires.
  events.clear();
  slider->SetCur(10);
  slider->GetProperties().Get("min").SetInt(30);
  EXPECT_EQ(slider->GetCur(), 30);
  EXPECT_EQ(slider->GetProperties().Get("cur").ToString(), "30");
  EXPECT_EQ(Events(), "change change");
  slider->GetProperties().Get("vertical").SetString("true");
  slider->SetCur(100);
  EXPECT_FLOAT_EQ(thumb->GetWorldMatrix().m[3][1], 100.0f);  // the track has no height to travel
}

TEST_F(Sliders, DescriptionCurIsIgnoredMinAndMaxTakeEffect) {
  cSceneDescription thumbDescription;
  thumbDescription.name = cNameId("thumb");
  thumbDescription.type = cNameId("object");
  thumbDescription.attributes.push_back({cNameId("object"), "button"});
  cSceneDescription sliderDescription;
  sliderDescription.name = cNameId("slider");
  sliderDescription.type = cNameId("slider");
  sliderDescription.attributes = {{cNameId("cur"), "30"}, {cNameId("min"), "10"}, {cNameId("max"), "20"}};
  sliderDescription.children.push_back(thumbDescription);
  cSceneDescription top;
  top.children.push_back(sliderDescription);
  auto* holder = new cGameObject(cNameId("holder"), scene->GetRoot());
  holder->ApplyDescription(&top);
  auto* slider = static_cast<cSlider*>(holder->FindChild("slider"));
  ASSERT_NE(slider, nullptr);
  EXPECT_EQ(slider->GetTypeId(), cNameId("slider"));
  EXPECT_EQ(slider->GetCur(), 0);
  EXPECT_EQ(slider->GetMin(), 10);
  EXPECT_EQ(slider->GetMax(), 20);
  ASSERT_EQ(slider->GetThumb(), slider->FindChild("thumb"));
  slider->GetProperties().Get("cur").SetInt(15);
  EXPECT_EQ(slider->GetCur(), 15);
}

TEST_F(Sliders, WithoutThumbOrRangeItLogsOnceAndDoesNothingHarmful) {
  LogCapture log;
  // "Button" is not "button": no thumb.
  cSlider* slider = TrackSlider("Button");
  EXPECT_EQ(slider->GetThumb(), nullptr);
  slider->SetCur(50);
  EXPECT_EQ(slider->GetCur(), 0);
  EXPECT_EQ(Events(), "");
  Frame(false, 300, 100, {slider});
  Frame(true, 350, 100, {slider});
  EXPECT_EQ(CountOf(log.Text(), "has no thumb"), 1);
  delete slider;

  cSlider* empty = TrackSlider();
  empty->GetProperties().Get("max").SetInt(0);
  empty->SetCur(7);
  Frame(false, 300, 100, {empty});
  Frame(true, 350, 100, {empty});
  EXPECT_EQ(empty->GetCur(), 0);
  EXPECT_FLOAT_EQ(ThumbX(), 210.0f);
  EXPECT_EQ(CountOf(log.Text(), "min equal to max"), 1);

  // A thumb as long as the track: nowhere to drag to.
  cSlider* full = TrackSlider();
  thumb->GetCollisionShape().localBounds = cBox(cVector3(-100, -10, 0), cVector3(100, 10, 0));
  full->OnLoaded();
  Frame(false, 300, 100, {full});
  Frame(true, 350, 100, {full});
  EXPECT_EQ(full->GetCur(), 0);
}

}  // namespace
