// Controls that show text, with the sample fonts ("menu" as id 0, "dialog" as id 1) and
// the sample text tables on a real device: the text buttons' fonts and colours, the
// frame measuring a text key, the edit box's glyph filter and caret.
#include <gtest/gtest.h>

#include <algorithm>

#include "basic/source/cColorValue.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/SceneDrawFixture.h"
#include "game_scene/source/object/cButtonText.h"
#include "game_scene/source/object/cEditBox.h"
#include "game_scene/source/object/cFrame.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "platform/input/input.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"

namespace {

class ControlText : public SceneDrawTest {
 protected:
  void SetUp() override {
    SceneDrawTest::SetUp();
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/lang_pack"));
    cDirectGraphicsText::Instance()->AddFont(0, cNameId("menu"));
    cDirectGraphicsText::Instance()->AddFont(1, cNameId("dialog"));
    mTexts.SetByName("menu_texts");
    ASSERT_TRUE(mTexts);
    cTextManager::Instance()->AddTexts(*mTexts);
    input = cWin32Input::Instance();
    input->Update(0.0f);
    input->Update(0.0f);
  }
  void TearDown() override {
    mTexts.Reset();
    platform::ResetInputForTests();
    platform::SetTestFocus(-1);
    SceneDrawTest::TearDown();
  }

  // An object whose local bounds are w x h units from its origin at (x, y).
  template <typename T>
  T* Make(const char* name, float x, float y, float w, float h) {
    T* object = new T(cNameId(name), scene->GetRoot());
    cMatrix local;
    local.SetTranslation(cVector3(x, y, 0));
    object->SetLocalMatrix(local);
    object->GetCollisionShape().localBounds = cBox(cVector3(0, 0, 0), cVector3(w, h, 0));
    object->UpdateHierarchy(true, true);
    return object;
  }
  // One input frame for the object, the pick ray straight into the screen at (x, y).
  void Input(cGameObject* object, bool leftDown, float x, float y, float dt = 0.016f) {
    platform::InjectMouseButton(0, leftDown);
    input->Update(dt);
    scene->GetPickRay() = cSegment{cVector3(x, y, -1000), cVector3(0, 0, 2000)};
    object->OnInput();
  }
  static cNameId FontOf(cTextVisual* visual) {
    cFontResource* font = visual->GetLayout().GetFont();
    return font ? font->GetName() : cNameId();
  }
  // The brightest pixel inside the rectangle, by the sum of its channels.
  std::uint32_t Brightest(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1) const {
    std::uint32_t best = 0;
    int bestSum = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const std::uint32_t p = Pixel(pixels, x, y);
        const int sum = static_cast<int>((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF));
        if (sum > bestSum) bestSum = sum, best = p;
      }
    return best;
  }
  // The leftmost column with a lit pixel inside the rectangle, or -1.
  int LeftmostLit(const std::vector<std::uint32_t>& pixels, int x0, int y0, int x1, int y1) const {
    for (int x = x0; x < x1; ++x)
      for (int y = y0; y < y1; ++y)
        if ((Pixel(pixels, x, y) & 0x00FFFFFFu) != 0) return x;
    return -1;
  }

  cWin32Input* input = nullptr;
  cResourcePtr<cTextsResource> mTexts;
};

// A channel of a packed colour scaled by its alpha, as the blend leaves it over black.
int Blended(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift & 0xFF) * (argb >> 24) / 255); }

TEST_F(ControlText, TextButtonShowsTheFontAndColourOfEachState) {
  auto* button = Make<cButtonText>("label", 100, 300, 400, 60);
  cPropertyMap& map = button->GetProperties();
  map.Get("normal_font").SetInt(0);
  map.Get("selected_font").SetInt(1);
  map.Get("text").SetString("Press me");
  button->OnLoaded();
  cTextVisual* visual = button->GetTextVisual();
  const float menuWidth = visual->GetLayout().GetBounds().max.x;

  const struct {
    const char* step;
    bool down, over;
    int state;
    const char* font;
    std::uint32_t color;
  } steps[] = {{"loaded", false, false, cButtonBase::kStateNormal, "menu", 0xFFFFFDD7u},
               {"over", false, true, cButtonBase::kStateOver, "dialog", 0xA7C50509u},
               {"pushed: no pushed font, so the normal one", true, true, cButtonBase::kStatePushed, "menu",
                0xA7FFFF03u}};
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    if (s.down || s.over) Input(button, s.down, s.over ? 150.0f : 700.0f, 320);
    EXPECT_EQ(button->GetState(), s.state);
    EXPECT_EQ(FontOf(visual), cNameId(s.font));
    EXPECT_EQ(cColorValue::ToArgb(button->GetColor()), s.color);
    // The glyphs drawn in the state colour: full coverage shows it as blended over black.
    const std::uint32_t lit = Brightest(Frame(), 100, 300, 500, 360);
    for (int shift : {16, 8, 0}) EXPECT_NEAR(static_cast<int>(lit >> shift & 0xFF), Blended(s.color, shift), 10) << shift;
  }
  // The smaller font lays the same text out narrower.
  Input(button, false, 150, 320);
  Input(button, false, 150, 320);
  EXPECT_EQ(FontOf(visual), cNameId("dialog"));
  EXPECT_LT(visual->GetLayout().GetBounds().max.x, menuWidth);
  button->SetEnabled(false);
  EXPECT_EQ(FontOf(visual), cNameId("menu"));
  const std::uint32_t lit = Brightest(Frame(), 100, 300, 500, 360);
  EXPECT_NEAR(static_cast<int>(lit >> 8 & 0xFF), 0x80, 10);
}

TEST_F(ControlText, FrameTakesTheSizeOfItsLaidOutTextKey) {
  // A text drawn before the frame: its glyph image must not stay on the untextured box.
  auto* caption = Make<cText>("caption", 100, 500, 400, 40);
  caption->GetProperties().Get("font_id").SetInt(0);
  caption->GetProperties().Get("text_id").SetString("menu\\main\\start");
  ASSERT_GT(caption->GetTextVisual()->GetLayout().GetTriangleCount(), 0u);
  // The frame's origin at its bottom-left corner; the centre piece a dark blue plain quad.
  auto* frame = new cFrame(cNameId("note"), scene->GetRoot());
  cMatrix local;
  local.SetTranslation(cVector3(100, 200, 0));
  frame->SetLocalMatrix(local);
  frame->GetProperties().Get("alignment").SetString("lb");
  cGeometry* centre = Geometry("cc", "controls.plain", 0, 0, 1, 1, frame);
  centre->SetColor(cColor(0, 0, 128.0f / 255.0f, 1));
  auto* text = new cText(cNameId("text"), frame);
  text->GetProperties().Get("font_id").SetInt(1);
  frame->OnLoaded();

  // Without "ignore_rect" the text would break at every blank in its empty bounds.
  frame->SetTextId("menu\\options\\window");
  EXPECT_EQ(text->GetTextVisual()->GetText(), u"Play in a window");
  const cFontResource* font = text->GetTextVisual()->GetLayout().GetFont();
  ASSERT_NE(font, nullptr);
  const cVector3 measured = text->GetTextSize();
  EXPECT_EQ(measured.y, static_cast<float>(font->GetLineAdvance())) << "one line";
  const float width = 2.0f * static_cast<float>(static_cast<int>(measured.x + 1) / 2);
  const float height = 2.0f * static_cast<float>(static_cast<int>(measured.y + 1) / 2);
  EXPECT_EQ(frame->GetWidth(), width);
  EXPECT_EQ(frame->GetHeight(), height);
  EXPECT_EQ(centre->GetLocalMatrix().m[0][0], width);
  EXPECT_EQ(centre->GetLocalMatrix().m[3][0], width / 2);
  EXPECT_EQ(centre->GetLocalMatrix().m[3][1], height / 2);

  // The same key again: the measured size differs from the rounded one, nothing moves.
  frame->SetTextId("menu\\options\\window");
  EXPECT_EQ(frame->GetWidth(), width);
  // A shorter text shrinks the frame.
  frame->SetTextId("menu\\main\\quit");
  EXPECT_LT(frame->GetWidth(), width);
  frame->SetTextId("menu\\options\\window");

  // On screen the box spans the text, from the frame's origin up and to the right.
  std::vector<std::uint32_t> pixels = Frame();
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  EXPECT_EQ(Pixel(pixels, 101, 201), 0xFF000080u);
  EXPECT_EQ(Pixel(pixels, 100 + w - 1, 200 + h - 1), 0xFF000080u);
  EXPECT_EQ(Pixel(pixels, 100 + w + 1, 201), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 101, 200 + h + 1), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 99, 201), 0xFF000000u);
  int glyphPixels = 0;
  for (int y = 200; y < 200 + h; ++y)
    for (int x = 100; x < 100 + w; ++x) glyphPixels += (Pixel(pixels, x, y) & 0xFF00u) > 0x4000u;
  EXPECT_GT(glyphPixels, 50) << "the text stands inside the box";
}

// A key with no text behind it, or none at all, lays out no glyph: the frame measures it
// as nothing, whatever it measured before.
TEST_F(ControlText, AFrameWithoutATextMeasuresNothing) {
  for (const char* key : {"", "menu\\no\\such_key"}) {
    SCOPED_TRACE(key);
    auto* frame = new cFrame(cNameId("note"), scene->GetRoot());
    Geometry("cc", "controls.plain", 0, 0, 1, 1, frame);
    auto* text = new cText(cNameId("text"), frame);
    text->GetProperties().Get("font_id").SetInt(1);
    frame->OnLoaded();
    frame->SetTextId("menu\\options\\window");
    ASSERT_GT(frame->GetWidth(), 0.0f);
    frame->SetTextId(key);
    EXPECT_EQ(text->GetTextSize(), cVector3());
    EXPECT_EQ(frame->GetWidth(), 0.0f);
    EXPECT_EQ(frame->GetHeight(), 0.0f);
    delete frame;
  }
}

constexpr std::uint8_t kScanA = 0x1E, kScanB = 0x30, kScanEnter = 0x1C, kScanQ = 0x10;

class EditBoxText : public ControlText {
 protected:
  cEditBox* Box(float x, float y) {
    auto* box = Make<cEditBox>("name", x, y, 300, 40);
    box->GetProperties().Get("font_id").SetInt(1);
    return box;
  }
  // The key down for one frame and up for the next, each frame long enough for the
  // repeat time to run out.
  void Type(cEditBox* box, std::uint8_t scan, const std::u16string& typed) {
    platform::InjectTypedCharacters(scan, typed);
    platform::InjectKey(scan, true);
    Step(box);
    platform::InjectKey(scan, false);
    Step(box);
  }
  void Step(cEditBox* box, float dt = 0.3f) {
    input->Update(dt);
    box->OnInput();
    box->Update(dt);
  }
};

TEST_F(EditBoxText, CharactersTheFontCannotDrawAreRefused) {
  cEditBox* box = Box(100, 300);
  const cFontResource* font = nullptr;
  Type(box, kScanA, u"a");
  font = box->GetTextVisual()->GetLayout().GetFont();
  ASSERT_NE(font, nullptr);
  ASSERT_EQ(font->GetGlyphs().count(u'\u0101'), 0u);
  ASSERT_EQ(font->GetGlyphs().count(u'\u00e9'), 1u);
  const struct {
    std::uint8_t scan;
    std::u16string typed;
    std::u16string text;
  } keys[] = {{kScanA, u"\u0101", u"a"},  // a with macron: not in the font
              {kScanEnter, u"\r", u"a"},   // Enter's control character has no glyph
              {kScanA, u"\u00e9", u"a\u00e9"},
              {kScanB, u" ", u"a\u00e9 "},  // the blank has no glyph, only the space width
              {kScanQ, u"\u4e2d", u"a\u00e9 "}};
  for (const auto& k : keys) {
    Type(box, k.scan, k.typed);
    EXPECT_EQ(box->GetText(), k.text);
  }
  // What "data" set before goes at the next accepted key.
  box->GetProperties().Get("data").SetString("x\xe4\xb8\xady");
  EXPECT_EQ(box->GetText(), u"x\u4e2dy");
  Type(box, kScanB, u"b");
  EXPECT_EQ(box->GetText(), u"xyb");
}

TEST_F(EditBoxText, CaretStandsAfterTheTextAndTheTextStandsStillWhileItBlinks) {
  cEditBox* box = Box(100, 300);
  Type(box, kScanA, u"a");
  Type(box, kScanB, u"b");
  // Frames of 0.3 s toggle the caret every other frame: find a frame that shows it.
  for (int i = 0; i < 3 && !box->IsCaretShown(); ++i) Step(box);
  ASSERT_TRUE(box->IsCaretShown());
  cTextVisual* visual = box->GetTextVisual();
  EXPECT_EQ(visual->GetText(), u"ab_");
  const auto& glyphs = visual->GetLayout().GetFont()->GetGlyphs();
  const FontGlyph& a = glyphs.at(u'a');
  const FontGlyph& b = glyphs.at(u'b');
  const FontGlyph& caret = glyphs.at(u'_');
  EXPECT_EQ(visual->GetLayout().GetBounds().max.x, static_cast<float>(a.Advance() + b.Advance() + caret.Advance()));
  // The caret's quad is the last one: it starts after both letters.
  cVertexBuffer& vertices = visual->GetLayout().GetVertexBuffer();
  ASSERT_EQ(vertices.GetCount(), 12u);
  const float* quad = reinterpret_cast<const float*>(vertices.Lock(0, 0));
  ASSERT_NE(quad, nullptr);
  const float caretLeft = quad[8 * 5];
  vertices.Unlock();
  EXPECT_EQ(caretLeft, static_cast<float>(a.Advance() + b.Advance() + caret.offset));
  delete box;

  // Centred or right-aligned, the letters keep their place whether the caret shows or not.
  for (const char* alignment : {"c", "r"}) {
    SCOPED_TRACE(alignment);
    box = Box(100, 300);
    box->GetProperties().Get("alignment").SetString(alignment);
    Type(box, kScanA, u"a");
    Type(box, kScanB, u"b");
    int left[2] = {-1, -1};
    for (int i = 0; i < 4; ++i) {
      Step(box);
      left[box->IsCaretShown()] = LeftmostLit(Frame(), 100, 300, 420, 350);
    }
    ASSERT_NE(left[0], -1);
    EXPECT_EQ(left[0], left[1]) << "the first letter moved";
    delete box;
  }
}

}  // namespace
