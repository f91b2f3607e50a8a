/*
 * Checks how frames round their size and place their "cc" child, and how text and menu buttons
 * turn pointer input into colours, child visibility and events. The frame tests build a frame,
 * change its size or properties and read back its size or the child's matrix. The button tests
 * place a control, call OnLoaded and then feed pointer states through Frame. A click takes two
 * such frames over the control, one with the button down and one with it up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "basic/source/cColorValue.h"
#include "game_scene/ControlTestSupport.h"
#include "game_scene/source/object/cButtonMenu.h"
#include "game_scene/source/object/cFrame.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "support/LogCapture.h"

namespace {

class FrameAndTextButtons : public ControlTest {
 protected:
  // A loaded frame with its "cc" and "text" children.
  cFrame* LoadedFrame(const char* alignment) {
    auto* frame = new cFrame(cNameId("frame"), scene->GetRoot());
    centre = new cGameObject(cNameId("cc"), frame);
    new cText(cNameId("text"), frame);
    frame->GetProperties().Get("alignment").SetString(alignment);
    // Both children have to exist by now: a frame loaded without "cc" logs the missing child.
    frame->OnLoaded();
    return frame;
  }
  // Belongs to the frame made last, so it dangles once that frame is deleted; the next LoadedFrame
  // call points it at the new child.
  cGameObject* centre = nullptr;
};

// A size becomes a whole number, and an odd one goes up by one: 101 gives 102, 4.5 gives 4 and -3
// gives -2. NaN becomes 0, and values beyond the int range stop at its ends.
TEST_F(FrameAndTextButtons, FrameSizesAreEvenWholeNumbers) {
  const struct {
    float w, h, width, height;
  } cases[] = {{101, 40, 102, 40}, {100, 40, 100, 40}, {4.5f, 3, 4, 4}, {5, 0, 6, 0},
               {NAN, INFINITY, 0, 2147483646.0f}, {-3, -1e30f, -2, -2147483648.0f}};
  for (const auto& c : cases) {
    cFrame* frame = LoadedFrame("cc");
    frame->SetSize(c.w, c.h);
    EXPECT_EQ(frame->GetWidth(), c.width) << c.w;
    EXPECT_EQ(frame->GetHeight(), c.height) << c.h;
    delete frame;
  }
  cFrame* frame = LoadedFrame("");
  frame->GetProperties().Get("size").SetString("101 40");
  EXPECT_EQ(frame->GetWidth(), 102.0f);
  EXPECT_EQ(frame->GetClassTypeId(), cNameId("frame"));
  EXPECT_EQ(frame->GetTypeId(), cNameId("object"));
}

// The child's matrix scales by the frame's size and moves it by half of that size. For "lt" at 100
// by 40 the centre lies 50 right of and 20 below the origin, hence (50, -20). Unknown or
// incomplete alignments centre the frame.
TEST_F(FrameAndTextButtons, AlignmentPlacesTheOriginOnTheNamedEdges) {
  const struct {
    const char* alignment;
    float x, y;
  } cases[] = {{"lt", 50, -20}, {"rb", -50, 20}, {"c", 0, 0}, {"", 0, 0}, {"cc", 0, 0}, {"xl", 0, 0}};
  for (const auto& c : cases) {
    cFrame* frame = LoadedFrame(c.alignment);
    frame->SetSize(100, 40);
    const cMatrix& local = centre->GetLocalMatrix();
    EXPECT_EQ(local.m[0][0], 100.0f) << c.alignment;
    EXPECT_EQ(local.m[1][1], 40.0f) << c.alignment;
    EXPECT_EQ(local.m[3][0], c.x) << c.alignment;
    EXPECT_EQ(local.m[3][1], c.y) << c.alignment;
    EXPECT_EQ(centre->GetWorldMatrix().m[3][0], c.x) << c.alignment;
    delete frame;
  }
}

TEST_F(FrameAndTextButtons, FrameWithoutChildrenOrEarlyTextKeyLogsOnceAndKeepsItsShape) {
  LogCapture log;
  // Neither child is created, so the calls below have to cope without them, and repeated calls
  // must not repeat the messages.
  auto* frame = new cFrame(cNameId("bare"), scene->GetRoot());
  frame->GetProperties().Get("text_id").SetString("menu\\main\\start");
  frame->GetProperties().Get("text_id").SetString("menu\\main\\quit");
  frame->GetProperties().Get("size").SetString("10 10");
  frame->OnLoaded();
  frame->SetSize(20, 20);
  frame->SetTextId("menu\\main\\start");
  EXPECT_EQ(frame->GetWidth(), 20.0f);
  EXPECT_EQ(CountOf(log.Text(), "set before the frame is loaded"), 1);
  EXPECT_EQ(CountOf(log.Text(), "has no \"cc\" child"), 1);
  // The text child's layout ignores its own model's bounds.
  cFrame* loaded = LoadedFrame("cc");
  EXPECT_TRUE(static_cast<cText*>(loaded->FindChild("text"))->GetTextVisual()->GetIgnoreRect());
}

// The black set before loading never shows, because the button's state picks the colour. ToArgb
// puts alpha in the top byte.
TEST_F(FrameAndTextButtons, TextButtonShowsTheStateColourOverTheDescriptions) {
  auto* button = Make<cButtonText>("label", 100, 100, 100, 50);
  button->SetColor(cColor(0, 0, 0, 1));
  button->OnLoaded();
  const struct {
    bool over, down;
    std::uint32_t color;
  } steps[] = {{false, false, 0xFFFFFDD7u}, {true, false, 0xA7C50509u}, {true, true, 0xA7FFFF03u}};
  for (const auto& s : steps) {
    if (s.over || s.down) Frame(s.down, s.over ? 100.0f : 400.0f, 100, {button});
    EXPECT_EQ(cColorValue::ToArgb(button->GetColor()), s.color);
  }
  button->SetEnabled(false);
  EXPECT_EQ(cColorValue::ToArgb(button->GetColor()), 0xFF808080u);
  // All fonts -1: the visual never gets one.
  EXPECT_EQ(button->GetTextVisual()->GetLayout().GetFont(), nullptr);
  // Replaces the colour for a pointer resting on the button, which was 0xA7C50509 above; opaque
  // red reads back as 0xFFFF0000.
  button->GetProperties().Get("selected_c").SetString("1 0 0 1");
  button->SetEnabled(true);
  Frame(false, 100, 100, {button});
  Frame(false, 100, 100, {button});
  EXPECT_EQ(cColorValue::ToArgb(button->GetColor()), 0xFFFF0000u);
  EXPECT_EQ(button->GetClassTypeId(), cNameId("button_text"));
}

TEST_F(FrameAndTextButtons, MenuButtonsSelectOneOfTheirGroup) {
  auto* group = new cGameObject(cNameId("menu"), scene->GetRoot());
  cButtonMenu* items[2];
  for (int i = 0; i < 2; ++i) {
    items[i] = Make<cButtonMenu>(i ? "second" : "first", 100 + 200.0f * i, 100, 100, 50, group);
    new cGameObject(cNameId("selection"), items[i]);
    new cGameObject(cNameId("mouse_over"), items[i]);
    items[i]->OnLoaded();
    Watch(items[i], "on_click", i ? "second" : "first");
    EXPECT_FALSE(items[i]->FindChild("selection")->IsVisible());
    EXPECT_FALSE(items[i]->FindChild("mouse_over")->IsVisible());
  }
  // Selecting through the property fires no click, which is why only "second" is among the events
  // at the end.
  items[0]->GetProperties().Get("menu_select").SetString("true");
  EXPECT_TRUE(items[0]->IsMenuSelected());
  Frame(false, 300, 100, {items[0], items[1]});
  EXPECT_TRUE(items[1]->FindChild("mouse_over")->IsVisible());
  Frame(true, 300, 100, {items[0], items[1]});
  Frame(false, 300, 100, {items[0], items[1]});
  EXPECT_TRUE(items[1]->IsMenuSelected());
  EXPECT_FALSE(items[0]->IsMenuSelected());
  // The pointer still rests on the second item, but a selected item hides its hover child.
  EXPECT_FALSE(items[1]->FindChild("mouse_over")->IsVisible());
  EXPECT_EQ(Events(), "second");

  // Without "selection" it logs once and a click only fires.
  LogCapture log;
  auto* lone = Make<cButtonMenu>("lone", 600, 100, 100, 50);
  lone->OnLoaded();
  Frame(true, 600, 100, {lone});
  Frame(false, 600, 100, {lone});
  lone->SetMenuSelect(true);
  EXPECT_FALSE(lone->IsMenuSelected());
  EXPECT_EQ(CountOf(log.Text(), "no child \"selection\""), 1);
}

}  // namespace
