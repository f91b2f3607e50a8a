/*
 * Checks how text objects turn their properties into layout flags, line breaks, colours and
 * finally pixels. The first group needs no device: it sets properties on a parentless text and
 * reads the flags or colour back from its visual. The second group runs on a device with a font of
 * known glyph sizes, so that widths, heights, triangle counts and pixel positions can be worked
 * out by hand. Text makes an object with given bounds, and Frame renders the scene and returns its
 * pixels. The last tests create text through the scene's type table and from the sample scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "game_scene/source/object/cSceneResource.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "graphics/TextFixture.h"

namespace {

// Alignment letters and the filter value map onto the layout flags; no device needed.
TEST(TextVisualFlags, AlignmentLettersAndFilterGiveTheLayoutFlags) {
  struct Case {
    const char* alignment;
    std::uint32_t flags;
  };
  // The first letter sets the horizontal part (r 0x1, c 0x2, a 0x200) and the second the vertical
  // part (t 0x4, c 0xC); other letters add nothing. So "cc" is 0x2 | 0xC = 0xE, "tt" counts just
  // its second letter, and "right" is r followed by an unknown i, with the rest ignored.
  const Case cases[] = {
      {"", 0},        {"l", 0},      {"r", 0x1},   {"c", 0x2},    {"a", 0x200}, {"x", 0},
      {"cc", 0xE},    {"rt", 0x5},   {"lb", 0},    {"ab", 0x200}, {"ct", 0x6},  {"lc", 0xC},
      {"rx", 0x1},    {"tt", 0x4},   {"right", 0x1},
  };
  for (const Case& c : cases) EXPECT_EQ(cTextVisual::AlignmentFlags(c.alignment), c.flags) << c.alignment;

  cText text(cNameId("label"), nullptr);
  cPropertyMap& properties = text.GetProperties();
  // A reference to the live layout, so each later read sees the effect of the property set just
  // before it.
  const cTextLayout& layout = text.GetTextVisual()->GetLayout();
  EXPECT_EQ(layout.GetFlags(), 0u);
  properties.Get("filter").SetString("point");
  EXPECT_EQ(layout.GetFlags(), cTextLayout::TextPointFilter);
  properties.Get("alignment").SetString("cc");  // the filter bit stays
  EXPECT_EQ(layout.GetFlags(), 0xEu | cTextLayout::TextPointFilter);
  for (const char* smooth : {"true", "linear", "anisotropic"}) {
    // Point filtering is set again before each value; otherwise the second and third would find
    // the bit already clear and prove nothing.
    properties.Get("filter").SetString("point");
    properties.Get("filter").SetString(smooth);
    EXPECT_EQ(layout.GetFlags(), 0xEu) << smooth;
  }
  // "false" means the same as "point", just as "true" is one of the smooth values.
  properties.Get("filter").SetString("false");
  EXPECT_EQ(layout.GetFlags(), 0xEu | cTextLayout::TextPointFilter);
  // A single letter replaces both parts: 0xE becomes 0x1, and the filter bit stays.
  properties.Get("alignment").SetString("r");  // the vertical part back to bottom
  EXPECT_EQ(layout.GetFlags(), 0x1u | cTextLayout::TextPointFilter);
}

TEST(TextVisualFlags, TextColorIsBoundToTheVisual) {
  cText text(cNameId("label"), nullptr);
  cPropertyRef color = text.GetProperties().Get("text_color");
  std::string shown;
  color.GetString(&shown);
  // The default colour is opaque white, printed as red, green, blue, alpha.
  EXPECT_EQ(shown, "1.000000 1.000000 1.000000 1.000000");
  color.SetString("1 0.5 0 1");
  EXPECT_EQ(text.GetTextVisual()->GetTextColor(), cColor(1.0f, 0.5f, 0.0f, 1.0f));
  std::uint32_t packed = 0;
  color->GetUInt32(&packed);
  // Packing drops the fraction: 0.5 * 255 = 127.5 becomes 127, which is 0x7F and not 0x80.
  EXPECT_EQ(packed, 0xFFFF7F00u);
  EXPECT_EQ(text.GetTypeId(), cNameId("text"));
}

// Text objects on a device with the grid font (glyphs 10 wide, H 16, L 20, S 5) as id 0.
class TextVisual : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    scene = cGameScene::Instance();
    OpenGridFont();
  }
  // A "text" object whose local bounds are w x h units from (x, y).
  cText* Text(float x, float y, float w, float h) {
    auto* text = new cText(cNameId("label"), scene->GetRoot());
    text->GetCollisionShape().localBounds = cBox(cVector3(x, y, 0), cVector3(x + w, y + h, 0));
    // The bounds are written straight into the shape, so the transform has to be told by hand that
    // what it derived from them is out of date.
    text->GetTransform().stale |= cTransform::kBoundsStale;
    return text;
  }
  // The text is updated, drawn and read back within one frame; the read has to come before
  // EndFrame.
  std::vector<std::uint32_t> Frame() {
    scene->Update(0.0f);
    mGraphics->BeginFrame();
    scene->Render();
    std::vector<std::uint32_t> pixels = Read();
    mGraphics->EndFrame();
    return pixels;
  }
  // Turns y over, because row 0 of the buffer is the top of the screen.
  std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, int x, int y) const {
    return At(pixels, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(767 - y));
  }

  cGameScene* scene = nullptr;
};

TEST_F(TextVisual, LaysOutInTheOwnerBoundsOrTheWholeScreen) {
  cText* text = Text(0, 0, 35, 50);
  cPropertyMap& properties = text->GetProperties();
  properties.Get("text").SetString("A B CCC");
  EXPECT_EQ(text->GetTextVisual()->GetLayout().GetTriangleCount(), 0u);  // no font yet
  properties.Get("font_id").SetInt(0);
  // With glyphs 10 wide and blanks 5, "A B" takes 25 units, and adding a blank and CCC would make
  // 60. So CCC goes to a second line: two lines of 20 give height 40, and the wider line, CCC,
  // gives width 30.
  EXPECT_EQ(text->GetTextSize().y, 40.0f);  // CCC wraps in 35 units
  EXPECT_EQ(text->GetTextSize().x, 30.0f);
  properties.Get("ignore_rect").SetString("true");
  EXPECT_EQ(text->GetTextSize().y, 20.0f);  // one line in 1024 units
  EXPECT_EQ(text->GetTextSize().x, 60.0f);
  properties.Get("ignore_rect").SetString("false");
  properties.Get("alignment").SetString("r");  // lines are aligned when built
  // The widest line is 30 units in a width of 35, so right alignment starts it at 5.
  EXPECT_EQ(text->GetTextVisual()->GetLayout().GetBounds().min.x, 5.0f);
  // Five letters at two triangles each; the two blanks produce none.
  EXPECT_EQ(text->GetTextVisual()->GetLayout().GetTriangleCount(), 5u * 2);
}

TEST_F(TextVisual, UnknownTextKeyShowsAnEmptyText) {
  cText* text = Text(0, 0, 200, 50);
  text->GetProperties().Get("font_id").SetInt(0);
  text->GetProperties().Get("text").SetString("AB");
  EXPECT_EQ(text->GetTextVisual()->GetLayout().GetTriangleCount(), 4u);
  // A key that is not found must clear the text, not leave the earlier "AB" and its four triangles
  // on show.
  text->GetProperties().Get("text_id").SetString("menu\\main\\nothing");
  EXPECT_TRUE(text->GetTextVisual()->GetText().empty());
  EXPECT_EQ(text->GetTextVisual()->GetLayout().GetTriangleCount(), 0u);
}

TEST_F(TextVisual, ModelGivesOnlyItsBounds) {
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack/models"));
  cText* text = Text(0, 0, 200, 50);
  text->GetProperties().Get("model").SetString("samples.quad");
  // Held by reference, so the check after the second model name reads the current bounds and not a
  // copy.
  const cBox& bounds = text->GetCollisionShape().localBounds;
  EXPECT_EQ(bounds.min.x, -0.5f);
  EXPECT_EQ(bounds.max.y, 0.5f);
  // Neither the visual nor the collision shape keeps the model; its box, half a unit each way from
  // the centre, has simply replaced the 200 x 50 one.
  EXPECT_EQ(text->GetVisual()->GetModel(), nullptr);
  EXPECT_EQ(text->GetCollisionShape().model, nullptr);
  text->GetProperties().Get("model").SetString("samples.no_such_node");
  EXPECT_EQ(bounds.min.x, -0.5f);  // unchanged
}

TEST_F(TextVisual, DrawsAtItsBoundsInTheColourMinimum) {
  // The local bounds start at (10, 20) and the matrix moves them by (100, 300), which puts their
  // lower left corner at (110, 320).
  cText* text = Text(10, 20, 300, 40);
  cMatrix local;
  local.SetTranslation(cVector3(100, 300, 0));
  text->SetLocalMatrix(local);
  cPropertyMap& properties = text->GetProperties();
  properties.Get("font_id").SetInt(0);
  properties.Get("text_color").SetString("1 0 1 1");
  properties.Get("text").SetString("AA");
  // The smaller value is taken channel by channel: text colour (1, 0, 1) with object colour (1, 1,
  // 0) gives (1, 0, 0), pure red.
  text->SetColor(cColor(1.0f, 1.0f, 0.0f, 1.0f));
  std::vector<std::uint32_t> pixels = Frame();
  // Left and bottom: the block's bottom (one line, 20 units) at the bounds' corner
  // (110, 320), its glyphs in the line's top 16 units: y 324..340, x 110..130.
  EXPECT_EQ(Pixel(pixels, 115, 335), 0xFFFF0000u);
  EXPECT_EQ(Pixel(pixels, 128, 326), 0xFFFF0000u);
  // The dark points lie just past the second glyph, in the 4 empty units below the glyphs, and
  // left of the bounds.
  EXPECT_EQ(Pixel(pixels, 132, 335), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 115, 321), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 108, 335), 0xFF000000u);

  // Lost buffer contents are laid out again before the draw.
  cTextLayout& layout = text->GetTextVisual()->GetLayout();
  // Setting the flag by hand imitates a lost buffer; the next frame has to notice it, fill the
  // buffer again and clear the flag.
  layout.GetVertexBuffer().SetFlags(cVertexBuffer::kContentsLost, true);
  pixels = Frame();
  EXPECT_FALSE(layout.IsContentsLost());
  EXPECT_EQ(Pixel(pixels, 115, 335), 0xFFFF0000u);

  properties.Get("alignment").SetString("rt");
  pixels = Frame();
  // Right and top in {0, 0, 304, 44}: the line's right end at 110 + 304, its top at 320 + 44.
  EXPECT_EQ(Pixel(pixels, 412, 362), 0xFFFF0000u);
  EXPECT_EQ(Pixel(pixels, 392, 350), 0xFF000000u);
  EXPECT_EQ(Pixel(pixels, 115, 335), 0xFF000000u);
}

TEST_F(TextVisual, SceneMakesTextObjectsByTypeName) {
  cObjectCreator create = scene->FindCreator(cNameId("text"));
  ASSERT_NE(create, nullptr);
  // The description names no type; the creator found under "text" decides the class, which the
  // cast below confirms.
  cSceneDescription description;
  description.name = cNameId("caption");
  cGameObject* object = create(&description, scene->GetRoot());
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetTypeId(), cNameId("text"));
  EXPECT_NE(dynamic_cast<cText*>(object), nullptr);
}

// The program's sample scene: its "title" text, in the sample font "menu" as id 0.
TEST_F(TextVisual, SampleSceneShowsItsTitle) {
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack"));
  // The fixture has already put the grid font at id 0. Registering "menu" under the same id before
  // the description is applied makes the title use it, as the font name check shows.
  cDirectGraphicsText::Instance()->AddFont(0, cNameId("menu"));
  cResourcePtr<cSceneResource> resource;
  resource.SetByName("sample_scene");
  ASSERT_TRUE(resource);
  auto* root = new cGameObject(cNameId("sample_scene"), scene->GetRoot());
  root->ApplyDescription(resource->GetRoot());
  auto* title = dynamic_cast<cText*>(root->FindByPath("sample_window\\title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetTextVisual()->GetLayout().GetFont()->GetName(), cNameId("menu"));
  EXPECT_EQ(title->GetTextVisual()->GetLayout().GetTriangleCount(), 18u * 2);  // two blanks
  EXPECT_GT(title->GetTextSize().x, 100.0f);
  std::vector<std::uint32_t> pixels = Frame();
  int lit = 0;
  // Counts pixels with red above 0x80 and blue below 0x80, which leaves out black, white and grey
  // ones; green is not looked at.
  for (std::uint32_t pixel : pixels) lit += (pixel & 0x00FF0000u) > 0x00800000u && (pixel & 0xFFu) < 0x80u;
  EXPECT_GT(lit, 100);  // gold glyph pixels
}

}  // namespace
