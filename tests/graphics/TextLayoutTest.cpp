/*
 * Checks how text becomes glyph quads, from the font table through layout and placement to drawn
 * pixels. SetFont takes a reference to a font, which loads it, and Build turns a string into four
 * vertices per quad plus bounds; Place then sets the world matrix that Draw uses. Lines run
 * downwards from y 0 into negative values. Build and Place both read the layout's flags, so flags
 * must be set before the call they are meant for. The layout rules stand in tables with
 * hand-computed results, and the remaining tests cover missing, damaged or closed fonts and the
 * reuse of a finished layout.
 */
#include <cfloat>

#include "TextFixture.h"
#include "basic/source/win32/Strings.h"

namespace {

// A quad as the layout wrote it: left x, top y and width (the height is always 16).
struct Quad {
  // Exact float comparison works here because the grid font's metrics are whole numbers, and so
  // are the expected positions.
  float x, top, width;
  bool operator==(const Quad& o) const { return x == o.x && top == o.top && width == o.width; }
};
// Lets the test library print the quads of a failed comparison as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Quad& q) {
  return out << "{" << q.x << ", " << q.top << ", " << q.width << "}";
}

// One string with the geometry it must give. The largest y is 0 in each case, so it is checked in
// the test and not stored here.
struct LayoutCase {
  const char* name;
  // Right and centre alignment measure the glyphs without the gaps. "A B" in 100 has 20 units of
  // glyphs, so right alignment starts at 100 - 20 = 80 and, with the gap of 5, ends at 105, past
  // the box. Justify shares the free space between the words: "A B C" leaves 70 for two gaps, 35
  // each, and in a box of 101 the gap of 35.5 is cut to 35.
  std::uint32_t flags;
  // A word must end strictly before this width: in "A B C" the last glyph ends at 40, which moves
  // on in a box of 40 and fits in 41. The second word of a line is let past the edge, and the
  // third is not. A width of 0 turns wrapping off.
  std::int32_t width;
  // A newline after glyphs adds a zero-width quad where the line ends; one on an empty line adds
  // none. So "A\n\nB" gives three quads, not four.
  const char16_t* text;
  std::vector<Quad> quads;
  // The lower bound counts the line advance of 20, not the glyph height of 16. In "A\n\nB" the
  // first line takes 20 and the empty one 16, so B starts at -36 and the bounds reach -56.
  float minX, minY, maxX;
};

// Grid font: glyphs 10 wide, glyph height H 16, line advance L 20, space width S 5.
const LayoutCase kCases[] = {
    {"one line with a blank", 0, 100, u"AB C", {{0, 0, 10}, {10, 0, 10}, {25, 0, 10}}, 0, -20, 35},
    {"newline emits a zero-width quad", 0, 100, u"A\nB", {{0, 0, 10}, {10, 0, 0}, {0, -20, 10}}, 0, -40, 10},
    {"an empty line advances by the glyph height", 0, 100, u"A\n\nB",
     {{0, 0, 10}, {10, 0, 0}, {0, -36, 10}}, 0, -56, 10},
    {"one trailing newline adds no line", 0, 100, u"A\n", {{0, 0, 10}, {10, 0, 0}}, 0, -20, 10},
    {"two trailing newlines add H + L", 0, 100, u"A\n\n", {{0, 0, 10}, {10, 0, 0}}, 0, -56, 10},
    {"leading blanks are dropped", 0, 100, u"  A", {{0, 0, 10}}, 0, -20, 10},
    {"a second overflowing word stays on the line", 0, 35, u"AA BBB",
     {{0, 0, 10}, {10, 0, 10}, {25, 0, 10}, {35, 0, 10}, {45, 0, 10}}, 0, -20, 55},
    {"a third overflowing word moves on", 0, 35, u"A B CCC",
     {{0, 0, 10}, {15, 0, 10}, {0, -20, 10}, {10, -20, 10}, {20, -20, 10}}, 0, -40, 30},
    {"a word exactly filling the line moves on", 0, 40, u"A B C", {{0, 0, 10}, {15, 0, 10}, {0, -20, 10}}, 0, -40, 25},
    {"a word one unit short of filling fits", 0, 41, u"A B C", {{0, 0, 10}, {15, 0, 10}, {30, 0, 10}}, 0, -20, 40},
    {"a long word ends its line with the breaking glyph", 0, 25, u"ABCDE",
     {{0, 0, 10}, {10, 0, 10}, {20, 0, 10}, {0, -20, 10}, {10, -20, 10}}, 0, -40, 30},
    {"a long word filling the box starts the next line with the glyph", 0, 20, u"ABCDE",
     {{0, 0, 10}, {10, 0, 10}, {0, -20, 10}, {10, -20, 10}, {0, -40, 10}}, 0, -60, 20},
    {"a glyph wider than the box stands alone", 0, 5, u"AB", {{0, 0, 10}, {0, -20, 10}}, 0, -40, 10},
    {"justify spreads the words, not after an ended line", cTextLayout::TextJustify, 100, u"A B C\nD E",
     {{0, 0, 10}, {45, 0, 10}, {90, 0, 10}, {100, 0, 0}, {0, -20, 10}, {15, -20, 10}}, 0, -40, 100},
    {"justify truncates the gap", cTextLayout::TextJustify, 101, u"A B C", {{0, 0, 10}, {45, 0, 10}, {90, 0, 10}},
     0, -20, 100},
    {"blanks before a newline take the justified gap", cTextLayout::TextJustify, 100, u"A B  \nC",
     {{0, 0, 10}, {50, 0, 10}, {100, 0, 0}, {0, -20, 10}}, 0, -40, 100},
    {"right alignment ignores the gaps", cTextLayout::TextAlignRight, 100, u"A B", {{80, 0, 10}, {95, 0, 10}}, 80,
     -20, 105},
    {"centre alignment ignores the gaps", cTextLayout::TextAlignCentre, 100, u"A B", {{40, 0, 10}, {55, 0, 10}}, 40,
     -20, 65},
    {"bits 0-1 = 3 build right-aligned", 3, 100, u"AB", {{80, 0, 10}, {90, 0, 10}}, 80, -20, 100},
    {"a code the font lacks acts as a blank", 0, 100, u"A\u00e9B", {{0, 0, 10}, {15, 0, 10}}, 0, -20, 25},
    {"a wide glyph advances by its width", 0, 100, u"_A", {{0, 0, 20}, {20, 0, 10}}, 0, -20, 30},
    {"a box without a width keeps the words on one line", 0, 0, u"AB C",
     {{0, 0, 10}, {10, 0, 10}, {25, 0, 10}}, 0, -20, 35},
    {"a box without a width still breaks at a newline", 0, 0, u"AB\nC", {{0, 0, 10}, {10, 0, 10}, {20, 0, 0}, {0, -20, 10}},
     0, -40, 20},
    {"a centred label without a width centres on its start", cTextLayout::TextAlignCentre, 0, u"A B",
     {{-10, 0, 10}, {5, 0, 10}}, -10, -20, 15},
    {"justify without a width keeps the space gaps", cTextLayout::TextJustify, 0, u"A B",
     {{0, 0, 10}, {15, 0, 10}}, 0, -20, 25},
};

// One device for the whole table: creating it is the slow part.
TEST_F(TextTest, LaysOutAsTheRulesSay) {
  OpenGridFont();
  // The same layout serves all cases, so each Build must fully replace the quads and bounds of the
  // case before.
  cTextLayout layout;
  layout.SetFont(0);
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(c.name);
    layout.SetFlags(c.flags);
    layout.Build(cRect(0, 0, c.width, 50), c.text);
    std::vector<Vertex> vertices = Vertices(layout);
    // Stops here on a wrong count, since the loop below steps through the vertices in fours.
    ASSERT_EQ(vertices.size(), c.quads.size() * 4);
    EXPECT_EQ(layout.GetTriangleCount(), c.quads.size() * 2);
    std::vector<Quad> quads;
    for (std::size_t i = 0; i < vertices.size(); i += 4) {
      const Vertex* v = &vertices[i];
      // Top-left, top-right, bottom-right, bottom-left; every quad 16 high.
      EXPECT_EQ(v[0].y, v[1].y);
      // y grows upwards, so the bottom edge is the smaller value.
      EXPECT_EQ(v[2].y, v[0].y - 16);
      EXPECT_EQ(v[3].y, v[2].y);
      EXPECT_EQ(v[0].x, v[3].x);
      EXPECT_EQ(v[1].x, v[2].x);
      quads.push_back({v[0].x, v[0].y, v[1].x - v[0].x});
    }
    EXPECT_EQ(quads, c.quads);
    EXPECT_EQ(layout.GetBounds().min.x, c.minX);
    EXPECT_EQ(layout.GetBounds().min.y, c.minY);
    EXPECT_EQ(layout.GetBounds().max.x, c.maxX);
    EXPECT_EQ(layout.GetBounds().max.y, 0.0f);
  }
}

// A text and the same text with the line breaks that BreakLines must insert.
struct BreakCase {
  const char* name;
  // "AB CD" is 45 wide: it fits in 50 but not in 45. A path is cut only if it is too wide for a
  // line of its own: in 75, "/ab/cd/ef/" needs 100 and breaks after "In /ab/" at 65, while in 80
  // "/ab/cd/" needs 70 and moves on whole.
  std::int64_t width;
  const char16_t* text;
  const char16_t* lines;
};

// Grid font: glyphs 10 wide, space width 5; a line holds strictly less than the width.
const BreakCase kBreakCases[] = {
    {"words that fit stay, the next one moves on", 50, u"AB CD EF", u"AB CD\nEF"},
    {"a word exactly filling the line moves on", 45, u"AB CD", u"AB\nCD"},
    {"a path wider than a line breaks after its separators", 75, u"In /ab/cd/ef/", u"In /ab/\ncd/ef/"},
    {"a path that fits a line of its own moves on whole", 80, u"Saved in /ab/cd/", u"Saved in\n/ab/cd/"},
    {"a name wider than a line is cut between glyphs", 45, u"/abcdefgh/", u"/abc\ndefg\nh/"},
    {"a path's leading separator stays with its first name", 45, u"At /ab/cd/", u"At\n/ab/\ncd/"},
    {"backslashes separate too", 50, u"C:\\ab\\cd", u"C:\\\nab\\\ncd"},
    {"the text's newlines stay, blanks become one", 100, u"A  B\nC", u"A B\nC"},
    {"a code the font lacks breaks the word", 100, u"A\u00e9B", u"A B"},
    {"a box without a width leaves the text alone", 0, u"A  B", u"A  B"},
};

// The broken text, laid out in the same width, keeps every line inside the box: the
// layout never has to let a word run past it.
TEST_F(TextTest, BreakLinesFitsEveryLineAndKeepsNamesWhole) {
  OpenGridFont();
  cTextLayout layout;
  layout.SetFont(0);
  // The font is dereferenced below, so the test must stop here without one.
  ASSERT_NE(layout.GetFont(), nullptr);
  for (const BreakCase& c : kBreakCases) {
    SCOPED_TRACE(c.name);
    const std::u16string lines = cTextLayout::BreakLines(*layout.GetFont(), c.text, c.width);
    // Compared as UTF-8 so that a failure prints readable text.
    EXPECT_EQ(WideToUtf8String(lines), WideToUtf8String(c.lines));
    // Without a width there is no edge to compare with.
    if (c.width <= 0) continue;
    layout.Build(cRect(0, 0, static_cast<std::int32_t>(c.width), 50), lines);
    // Strictly less, by the same rule BreakLines uses. Given "AB CD" unbroken in 45, the layout
    // would keep the second word on the line and reach the edge.
    EXPECT_LT(layout.GetBounds().max.x, static_cast<float>(c.width));
  }
}

TEST_F(TextTest, GlyphQuadCarriesItsImageRectangle) {
  OpenGridFont();
  cTextLayout layout;
  layout.SetFont(0);
  layout.Build(cRect(0, 0, 100, 20), u"A");
  std::vector<Vertex> v = Vertices(layout);
  ASSERT_EQ(v.size(), 4u);
  // 'A' is cell 32 of the grid: columns 0-9, rows 34-50 of a 160 x 102 image.
  const float u1 = 10.0f / 160, v0 = 34.0f / 102, v1 = 51.0f / 102;
  // The grid starts at '!', code 33, so 'A' with code 65 is cell 32: column 0 of the third row.
  // The bottom row 50 is counted in for v, hence 51 / 102, although the quad is 50 - 34 = 16 high.
  EXPECT_FLOAT_EQ(v[0].u, 0.0f);
  EXPECT_FLOAT_EQ(v[0].v, v0);
  EXPECT_FLOAT_EQ(v[1].u, u1);
  EXPECT_FLOAT_EQ(v[1].v, v0);
  EXPECT_FLOAT_EQ(v[2].u, u1);
  EXPECT_FLOAT_EQ(v[2].v, v1);
  EXPECT_FLOAT_EQ(v[3].u, 0.0f);
  EXPECT_FLOAT_EQ(v[3].v, v1);
  EXPECT_EQ(v[0].z, 0.0f);
}

TEST_F(TextTest, EmptyTextHasNoTrianglesAndOpenBounds) {
  OpenGridFont();
  cTextLayout layout;
  layout.SetFont(0);
  layout.Build(cRect(0, 0, 100, 20), u"AB");
  // The second Build must drop the quads of the first.
  layout.Build(cRect(0, 0, 100, 20), u"");
  EXPECT_EQ(layout.GetTriangleCount(), 0u);
  EXPECT_EQ(layout.GetVertexBuffer().GetCount(), 0u);
  // With no quad to lower it, the left bound keeps its start value, so bounds of an empty text are
  // no usable rectangle.
  EXPECT_EQ(layout.GetBounds().min.x, FLT_MAX);
  EXPECT_EQ(layout.GetBounds().min.y, 0.0f);
  EXPECT_EQ(layout.GetBounds().max.x, 0.0f);
}

TEST_F(TextTest, FirstRecordOfADuplicateCodeWins) {
  FontWriter font = GridFont("grid_glyphs");
  // Put ahead of the grid's own 'A', which is 10 wide. If the later record won, 'B' would start at
  // 10 instead of 30.
  font.glyphs.insert(font.glyphs.begin(), {'A', 0, 0, 30, 16, 0, 0});
  OpenFolder({{"dup.font", font.Bytes()}, {"grid_glyphs.png", GridImageBytes()}});
  cDirectGraphicsText::Instance()->AddFont(3, cNameId("dup"));
  cTextLayout layout;
  layout.SetFont(3);
  layout.Build(cRect(0, 0, 200, 20), u"AB");
  std::vector<Vertex> v = Vertices(layout);
  ASSERT_EQ(v.size(), 8u);
  EXPECT_EQ(v[1].x - v[0].x, 30.0f);
  EXPECT_EQ(v[4].x, 30.0f);
}

TEST_F(TextTest, MissingFontIdFallsBackToTheLowestIdAndLogs) {
  OpenGridFont();
  cDirectGraphicsText* text = cDirectGraphicsText::Instance();
  cFontResource* grid = text->GetFont(0);
  ASSERT_NE(grid, nullptr);
  text->AddFont(7, cNameId("no_such_font"));  // nothing added, nothing logged
  // Cleared after AddFont so that the message looked for must come from GetFont.
  mLog.Clear();
  EXPECT_EQ(text->GetFont(7), grid);
  EXPECT_NE(mLog.Text().find("Font (7) wasn't found\n"), std::string::npos);
  cTextLayout layout;
  // Id 5 was never registered and falls back to the lowest id too.
  layout.SetFont(5);
  EXPECT_EQ(layout.GetFont(), grid);
  EXPECT_GT(grid->GetRefCount(), 0);
}

// A font whose container closed is gone from the table's view (as when the packs are
// written and closed); once a container brings a font of that name again, the id finds it.
TEST_F(TextTest, TheTableFindsNoFontAfterItsContainerClosedAndTheNextOneOfItsName) {
  OpenGridFont();
  cDirectGraphicsText* text = cDirectGraphicsText::Instance();
  ASSERT_NE(text->GetFont(0), nullptr);
  // "fonts0" is the folder the first OpenFolder call of this test made.
  ASSERT_TRUE(cResourceManager::Instance()->CloseContainer(mTemp.File("fonts0")));
  // The table must give null here, not a pointer to the font that went with its container.
  ASSERT_EQ(text->GetFont(0), nullptr);
  cTextLayout layout;
  layout.SetFont(0);
  EXPECT_EQ(layout.GetFont(), nullptr);
  // There is no second AddFont: id 0 is still tied to the name and finds the new font by it.
  OpenFolder({{"grid.font", GridFont("grid_glyphs").Bytes()}, {"grid_glyphs.png", GridImageBytes()}});
  cFontResource* again = text->GetFont(0);
  ASSERT_NE(again, nullptr);
  layout.SetFont(0);
  EXPECT_EQ(layout.GetFont(), again);
  layout.Build(cRect(0, 0, 100, 20), u"AB");
  EXPECT_EQ(layout.GetTriangleCount(), 4u);
}

TEST_F(TextTest, NoFontsAtAllGiveAnEmptyLayout) {
  cTextLayout layout;
  layout.SetFont(0);
  EXPECT_EQ(layout.GetFont(), nullptr);
  // Building without a font must be harmless and leave no triangles.
  layout.Build(cRect(0, 0, 100, 20), u"AB");
  EXPECT_EQ(layout.GetTriangleCount(), 0u);
}

TEST_F(TextTest, FontLoadsOnFirstReferenceAndDerivesItsHeight) {
  OpenGridFont();
  cFontResource* font = cDirectGraphicsText::Instance()->GetFont(0);
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->GetGlyphs().empty());  // not loaded before a layout holds it
  {
    // This layout holds the font's only reference, so the end of the block unloads it.
    cTextLayout layout;
    layout.SetFont(0);
    // Codes 33 to 126; the blank has no glyph and is covered by the space width.
    EXPECT_EQ(font->GetGlyphs().size(), 94u);
    EXPECT_EQ(font->GetGlyphHeight(), 16u);
    EXPECT_EQ(font->GetLineAdvance(), 20u);
    EXPECT_EQ(font->GetSpaceWidth(), 5);
    ASSERT_NE(font->GetTextureObject(), nullptr);
    EXPECT_EQ(font->GetTextureObject()->GetImageWidth(), 160u);
  }
  EXPECT_TRUE(font->GetGlyphs().empty());  // unloaded with the last reference
}

// Broken files load empty with a log line, and their texts stay empty.
TEST_F(TextTest, DamagedFontFilesLoadEmpty) {
  const std::string good = GridFont("grid_glyphs").Bytes();
  std::string hugeCount = good;
  const std::uint32_t count = 0x7FFFFFFF;
  // The file begins with a 4-byte name length and the 11 characters of "grid_glyphs", so the glyph
  // count lies at byte 15. The value claims far more records than the file has bytes for.
  std::memcpy(&hugeCount[4 + 11], &count, 4);
  std::string hugeName = good;
  const std::uint32_t nameLength = 0xFFFFFFF0u;
  std::memcpy(&hugeName[0], &nameLength, 4);
  // A file cut within its last bytes, the two false sizes, and a file too short for even the name
  // length. The last string needs its explicit size because it holds a zero byte.
  const std::string cases[] = {good.substr(0, good.size() - 3), hugeCount, hugeName, std::string("\1\0", 2)};
  for (const std::string& bytes : cases) {
    OpenFolder({{"bad.font", bytes}, {"grid_glyphs.png", GridImageBytes()}});
    cDirectGraphicsText::Instance()->AddFont(1, cNameId("bad"));
    mLog.Clear();
    cTextLayout layout;
    layout.SetFont(1);
    // A damaged font is still an object with an id; users tell it by its missing glyphs and
    // texture.
    ASSERT_NE(layout.GetFont(), nullptr);
    EXPECT_TRUE(layout.GetFont()->GetGlyphs().empty());
    EXPECT_EQ(layout.GetFont()->GetTexture().Get(), nullptr);
    EXPECT_NE(mLog.Text().find("Font \"bad\" is damaged"), std::string::npos);
    layout.Build(cRect(0, 0, 100, 20), u"AB");
    EXPECT_EQ(layout.GetTriangleCount(), 0u);
  }
}

TEST_F(TextTest, FontWithoutTextureGivesEmptyTextLoggedOnce) {
  OpenFolder({{"blind.font", GridFont("no_texture").Bytes()}});
  cDirectGraphicsText::Instance()->AddFont(0, cNameId("blind"));
  cTextLayout layout;
  layout.SetFont(0);
  // Drops what loading the font logged, so that just the messages of the two Builds are counted.
  mLog.Clear();
  layout.Build(cRect(0, 0, 100, 20), u"AB");
  // A different string, so this Build can't simply keep the result of the first and the single log
  // line is a real check.
  layout.Build(cRect(0, 0, 100, 20), u"CD");
  EXPECT_EQ(layout.GetTriangleCount(), 0u);
  EXPECT_EQ(CountOf(mLog.Text(), "has no glyphs or no texture"), 1);
}

TEST_F(TextTest, GlyphsOutsideTheImageOrInvertedAreBlanks) {
  FontWriter font = GridFont("grid_glyphs");
  // The image is 160 x 102: 'A' runs past its right edge, 'B' has its right side before its left,
  // 'C' runs past the bottom and 'D' starts at -1. They stand before the grid's good records and
  // so replace them.
  font.glyphs.insert(font.glyphs.begin(), {{'A', 150, 0, 170, 16, 0, 0}, {'B', 20, 0, 10, 16, 0, 0},
                                           {'C', 0, 90, 10, 106, 0, 0}, {'D', -1, 0, 9, 16, 0, 0}});
  OpenFolder({{"odd.font", font.Bytes()}, {"grid_glyphs.png", GridImageBytes()}});
  cDirectGraphicsText::Instance()->AddFont(2, cNameId("odd"));
  cTextLayout layout;
  layout.SetFont(2);
  layout.Build(cRect(0, 0, 200, 20), u"EABCDF");
  std::vector<Vertex> v = Vertices(layout);
  ASSERT_EQ(v.size(), 8u);
  // E ends at 10, and the four bad glyphs together make one gap of 5.
  EXPECT_EQ(v[4].x, 15.0f);  // E, one gap, F
}

// A Build from the same inputs keeps the quads it made (a mark written into them stays);
// any input the layout reads, changed, lays the text out again.
TEST_F(TextTest, KeptLayoutIsRedoneOnlyWhenAnInputChanges) {
  OpenGridFont();
  // The same metrics under another name: the quads would come out equal, so the test shows that
  // the font itself is one of the compared inputs. Its image comes from the first folder, which
  // stays open.
  OpenFolder({{"twin.font", GridFont("grid_glyphs").Bytes()}});
  cDirectGraphicsText::Instance()->AddFont(1, cNameId("twin"));
  struct Change {
    const char* name;
    // Captureless lambdas convert to this plain function pointer, so a change reaches the layout,
    // box and text through its arguments alone.
    void (*apply)(cTextLayout& layout, cRect* box, std::u16string* text);
    bool redone;
  };
  // Vertical placement flags are used by Place and not by Build, so changing them keeps the quads.
  // Lost buffer contents and Clear force a new layout even though string, font, box and flags are
  // the same.
  const Change kChanges[] = {
      {"nothing", [](cTextLayout&, cRect*, std::u16string*) {}, false},
      {"placement flags only", [](cTextLayout& l, cRect*, std::u16string*) { l.SetFlags(cTextLayout::TextAlignTop); },
       false},
      {"the string", [](cTextLayout&, cRect*, std::u16string* t) { *t = u"BA"; }, true},
      {"the font", [](cTextLayout& l, cRect*, std::u16string*) { l.SetFont(1); }, true},
      {"the box width", [](cTextLayout&, cRect* b, std::u16string*) { b->right = 15; }, true},
      {"the alignment", [](cTextLayout& l, cRect*, std::u16string*) { l.SetFlags(cTextLayout::TextAlignRight); },
       true},
      {"the quads lost by the device",
       [](cTextLayout& l, cRect*, std::u16string*) { l.GetVertexBuffer().SetFlags(cVertexBuffer::kContentsLost, true); },
       true},
      {"cleared", [](cTextLayout& l, cRect*, std::u16string*) { l.Clear(); }, true},
  };
  for (const Change& change : kChanges) {
    SCOPED_TRACE(change.name);
    // A new layout per change, so no earlier change or mark carries over.
    cTextLayout layout;
    layout.SetFont(0);
    cRect box(0, 0, 100, 20);
    std::u16string text = u"AB";
    layout.Build(box, text);
    ASSERT_EQ(Vertices(layout).size(), 8u);
    auto* first = reinterpret_cast<Vertex*>(layout.GetVertexBuffer().Lock(0, 0));
    ASSERT_NE(first, nullptr);
    // No case here places a glyph at -77, so finding it later proves that the buffer was not
    // rewritten.
    first->x = -77.0f;
    layout.GetVertexBuffer().Unlock();

    change.apply(layout, &box, &text);
    layout.Build(box, text);
    std::vector<Vertex> after = Vertices(layout);
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after[0].x == -77.0f, !change.redone);
    // Each change still leaves two glyphs to draw, whether the quads were kept or redone.
    EXPECT_EQ(layout.GetTriangleCount(), 4u);
  }
}

TEST_F(TextTest, OverlongTextIsCutAndLogged) {
  OpenGridFont();
  cTextLayout layout;
  layout.SetFont(0);
  mLog.Clear();
  // 20000 glyphs of 10 units need 200000, so the box is wide enough to keep wrapping out of this
  // test.
  layout.Build(cRect(0, 0, 1000000, 20), std::u16string(20000, u'A'));
  EXPECT_EQ(layout.GetTriangleCount(), cTextLayout::kMaxGlyphs * 2);
  EXPECT_NE(mLog.Text().find("A text of 20000 characters is cut to 16383"), std::string::npos);
}

// One set of flags and where the block must land.
struct PlaceCase {
  std::uint32_t flags;
  float x, y;  // the translation of the placed world matrix
};

// The block hangs down from its origin to -20, so bottom placement lifts it by 20, top placement
// by the box height 50 and middle placement by (50 + 20) / 2 = 35. The world matrix's own offset
// of (7, 3) is added on top.
TEST_F(TextTest, PlaceMovesTheBlockIntoTheBoxAsTheFlagsSay) {
  OpenGridFont();
  cTextLayout layout;
  layout.SetFont(0);
  // Box 100 x 50; "AB C" built left-aligned spans x 0..35 and y -20..0.
  const PlaceCase cases[] = {
      {0, 7, 3 + 20},                              // left, bottom: the height added to y
      {cTextLayout::TextAlignRight, 100 - 35 + 7, 20 + 3},
      {cTextLayout::TextAlignCentre, (100 - 35) * 0.5f + 7, 20 + 3},
      {3, 7, 20 + 3},                              // built right, placed left
      {cTextLayout::TextAlignTop, 7, 50 + 3},
      {cTextLayout::TextAlignMiddle, 7, (50 + 20) * 0.5f + 3},
      {0x8, 7, 20 + 3},
  };
  cMatrix world;
  world.SetTranslation(cVector3(7, 3, 0));
  for (const PlaceCase& c : cases) {
    // The mask clears the horizontal bits for Build; the full flags are set again before Place,
    // which is the call under test.
    layout.SetFlags(c.flags & 0xC);  // built left-aligned, so min x is 0 and max x 35
    layout.Build(cRect(0, 0, 100, 50), u"AB C");
    layout.SetFlags(c.flags);
    layout.Place(cRect(0, 0, 100, 50), world);
    // Place returns nothing: its result is the global world matrix that drawing uses.
    const cMatrix& placed = GlobalMatrices().world;
    EXPECT_FLOAT_EQ(placed.m[3][0], c.x) << c.flags;
    EXPECT_FLOAT_EQ(placed.m[3][1], c.y) << c.flags;
  }
}

TEST_F(TextTest, DrawnTextShowsItsGlyphsInTheColour) {
  // A font whose 'A' is a white block and whose 'B' is transparent.
  std::vector<std::uint32_t> image(32 * 16, 0x00000000u);
  // Opaque white in the left half leaves the text colour unchanged when multiplied, so a drawn
  // glyph shows pure red.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) image[y * 32 + x] = 0xFFFFFFFFu;
  FontWriter font;
  font.texture = "blocks";
  font.lineAdvance = 20;
  font.spaceWidth = 4;
  // Each glyph is 16 wide and advances by 18, the last field adding 2. So the glyphs of "ABA"
  // start at 100, 118 and 136, and the sampled columns 108, 126 and 144 lie in their middles.
  font.Add({'A', 0, 0, 16, 15, 0, 2});
  font.Add({'B', 16, 0, 32, 15, 0, 2});
  OpenFolder({{"blocks.font", font.Bytes()}, {"blocks.png", PngBytes(image, 32, 16)}});
  cDirectGraphicsText* text = cDirectGraphicsText::Instance();
  text->AddFont(0, cNameId("blocks"));
  cTextLayout layout;
  layout.SetFont(0);
  // Point filtering keeps the edge between the white and the transparent half from blending.
  layout.SetFlags(cTextLayout::TextPointFilter);
  layout.Build(cRect(0, 0, 200, 40), u"ABA");
  ASSERT_EQ(layout.GetTriangleCount(), 6u);
  mGraphics->BeginFrame();
  // The camera and the placed matrix must be set before Draw, and the pixels are read before the
  // frame ends.
  ApplyScreenCamera();
  cMatrix world;
  // The block is 20 high and placed at the bottom, so its top is 600 + 20 = 620, which is row 148
  // of a screen 768 high.
  world.SetTranslation(cVector3(100, 600, 0));  // left and bottom: the line's top at y 620
  layout.Place(cRect(0, 0, 200, 40), world);
  text->Draw(layout, cColor(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(mGraphics->GetAppliedFilter(), static_cast<std::uint32_t>(platform::D3DTEXF_POINT));
  std::vector<std::uint32_t> pixels = Read();
  // Pixel rows count from the top; the glyphs are 15 rows high.
  const std::uint32_t row = 768 - 620 + 7;
  EXPECT_EQ(At(pixels, 108, row), 0xFFFF0000u);        // first A, red
  EXPECT_EQ(At(pixels, 126, row), 0xFF000000u);        // B is transparent
  EXPECT_EQ(At(pixels, 144, row), 0xFFFF0000u);        // second A at 100 + 36
  EXPECT_EQ(At(pixels, 108, 768 - 620 - 2), 0xFF000000u);  // above the line
  EXPECT_EQ(At(pixels, 160, row), 0xFF000000u);        // past the last glyph
  mGraphics->EndFrame();
}

}  // namespace

namespace {

// The checked-in fonts: structure and metrics only (the rendering differs between
// FreeType versions).
TEST_F(TextTest, SampleFontsHaveOneCellHeightAndNoBlank) {
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack/fonts"));
  cDirectGraphicsText::Instance()->AddFont(0, cNameId("menu"));
  cDirectGraphicsText::Instance()->AddFont(1, cNameId("dialog"));
  for (int id : {0, 1}) {
    cTextLayout layout;
    layout.SetFont(id);
    cFontResource* font = layout.GetFont();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->GetTextureObject(), nullptr);
    // 94 visible ASCII characters and 95 further ones, among them the accented letter used below.
    EXPECT_EQ(font->GetGlyphs().size(), 94u + 95u);
    EXPECT_EQ(font->GetGlyphs().count(u' '), 0u);
    EXPECT_GT(font->GetSpaceWidth(), 0);
    EXPECT_GT(font->GetLineAdvance(), font->GetGlyphHeight() / 2);
    // The layout uses a single glyph height for the whole font, so a cell of another height would
    // be drawn stretched or squeezed.
    for (const auto& entry : font->GetGlyphs())
      EXPECT_EQ(static_cast<std::uint32_t>(entry.second.bottom - entry.second.top), font->GetGlyphHeight());
    layout.Build(cRect(0, 0, 1024, 100), u"Velmora \u00e9t\u00e9");
    // Seven letters and three more after the blank; a letter missing from the font would lower the
    // count.
    EXPECT_EQ(layout.GetTriangleCount(), 10u * 2);  // the blank draws nothing
  }
}

}  // namespace
