#include "graphics/source/default/cTextLayout.h"

#include <algorithm>
#include <cfloat>
#include <limits>
#include <vector>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/directx/cDirectGraphics.h"

// Sections: font, building (entries, word scan, line loop), placing.

namespace {

const char kLogSource[] = "..\\..\\graphics\\source\\default\\cTextLayout.cpp";

struct TextVertex {
  float x, y, z, u, v;
};
static_assert(sizeof(TextVertex) == 20, "five floats a vertex");

constexpr std::uint32_t kFormat = platform::D3DFVF_XYZ | platform::D3DFVF_TEX1;

// An entry of the text: a glyph, a newline marker, or none (a blank or a code the font
// lacks; words break at them).
const FontGlyph kNewline{};
using Entry = const FontGlyph*;

bool IsGlyph(Entry entry) { return entry && entry != &kNewline; }

// The glyph as the layout may draw it: inside the image and not inverted.
bool IsDrawable(const FontGlyph& glyph, std::uint32_t width, std::uint32_t height) {
  return glyph.right >= glyph.left && glyph.left >= 0 && glyph.top >= 0 &&
         static_cast<std::int64_t>(glyph.right) <= width && static_cast<std::int64_t>(glyph.bottom) < height;
}

class cLineBuilder {
 public:
  cLineBuilder(const std::vector<Entry>& entries, std::int64_t width) : mEntries(entries), mWidth(width) {}

  // One word from q: its width, the position after it, and whether it was broken
  // because the next glyph would make it wider than the box. Leading nones are skipped;
  // a word always takes its first glyph.
  std::size_t ScanWord(std::size_t q, std::int64_t* wordWidth, bool* forcedBreak) const {
    *wordWidth = 0;
    *forcedBreak = false;
    const std::size_t end = mEntries.size();
    while (q < end && !mEntries[q]) ++q;
    while (q < end && IsGlyph(mEntries[q])) {
      const std::int64_t wider = *wordWidth + mEntries[q]->Advance();
      if (wider > mWidth && *wordWidth != 0) {
        *forcedBreak = true;
        return q;
      }
      *wordWidth = wider;
      ++q;
    }
    return q;
  }

 private:
  const std::vector<Entry>& mEntries;
  std::int64_t mWidth;
};

}  // namespace

cTextLayout::cTextLayout() : mVertices(static_cast<std::int32_t>(kFormat), nullptr, 0) {}

// --- Font ------------------------------------------------------------------------------------------

void cTextLayout::SetFont(int fontId) {
  cFontResource* font = cDirectGraphicsText::Instance()->GetFont(fontId);
  if (!font) {
    mFont.Reset();
    return;
  }
  mFont.SetById(font->GetName());
}

// --- Building --------------------------------------------------------------------------------------

void cTextLayout::Clear() {
  mBuilt.valid = false;
  Finish(0, FLT_MAX, 0.0f, 0.0f);
}

void cTextLayout::Finish(std::uint32_t vertexCount, float minX, float maxX, float y) {
  mVertices.SetCount(vertexCount);
  mTriangles = vertexCount / 2;
  mBounds = cBox(cVector3(minX, y, 0.0f), cVector3(maxX, 0.0f, 0.0f));
  mVertices.SetFlags(cVertexBuffer::kContentsLost, false);
}

void cTextLayout::Build(const cRect& box, const std::u16string& text) {
  // Texts are rebuilt every frame by owners that cannot tell a change; the layout can.
  const cFontResource* font = mFont.Get();
  const cDirectGraphicsTexture* texture = font ? font->GetTextureObject() : nullptr;
  BuiltFrom from;
  from.valid = true;
  from.font = font;
  from.fontGeneration = font ? font->GetGeneration() : 0;
  from.texture = texture;
  from.textureWidth = texture ? texture->GetImageWidth() : 0;
  from.textureHeight = texture ? texture->GetImageHeight() : 0;
  from.width = static_cast<std::int64_t>(box.right) - box.left;
  from.lineFlags = mFlags & (0x3 | TextJustify);
  if (mBuilt.valid && !IsContentsLost() && mBuilt.font == from.font && mBuilt.fontGeneration == from.fontGeneration &&
      mBuilt.texture == from.texture && mBuilt.textureWidth == from.textureWidth &&
      mBuilt.textureHeight == from.textureHeight && mBuilt.width == from.width &&
      mBuilt.lineFlags == from.lineFlags && mBuilt.text == text)
    return;
  Lay(box, text);
  from.text = text;
  mBuilt = std::move(from);
}

void cTextLayout::Lay(const cRect& box, const std::u16string& text) {
  mTriangles = 0;
  cFontResource* font = mFont.Get();
  cDirectGraphicsTexture* texture = font ? font->GetTextureObject() : nullptr;
  const std::uint32_t texW = texture ? texture->GetImageWidth() : 0;
  const std::uint32_t texH = texture ? texture->GetImageHeight() : 0;
  if (!font || text.empty()) return Clear();
  if (texW == 0 || texH == 0 || font->GetGlyphs().empty()) {
    if (font->TakeUnusableReport()) {
      SetLogLocation(kLogLocated, kLogSource, 1);
      LogMessage("Font \"%s\" has no glyphs or no texture: its texts stay empty\n",
                 cNameTable::Instance()->GetString(font->GetName()).c_str());
    }
    return Clear();
  }

  std::size_t length = text.size();
  if (length > kMaxGlyphs) {
    SetLogLocation(kLogLocated, kLogSource, 2);
    LogMessage("A text of %zu characters is cut to %u\n", length, kMaxGlyphs);
    length = kMaxGlyphs;
  }
  const auto& glyphs = font->GetGlyphs();
  std::vector<Entry> entries(length, nullptr);
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] == u'\n') {
      entries[i] = &kNewline;
      continue;
    }
    auto found = glyphs.find(static_cast<std::uint16_t>(text[i]));
    if (found != glyphs.end() && IsDrawable(found->second, texW, texH)) entries[i] = &found->second;
  }

  const std::int64_t W = box.right - box.left;
  // A box without a width (a label placed by its owner) sets no limit: its text keeps
  // one line a paragraph instead of breaking after every glyph.
  const std::int64_t fitW = W > 0 ? W : std::numeric_limits<std::int64_t>::max() / 4;
  const float H = static_cast<float>(font->GetGlyphHeight());
  const float L = static_cast<float>(font->GetLineAdvance());
  const std::int64_t S = font->GetSpaceWidth();
  const float invW = 1.0f / static_cast<float>(texW), invH = 1.0f / static_cast<float>(texH);

  mVertices.SetCount(static_cast<std::uint32_t>(length * 4));
  auto* out = reinterpret_cast<TextVertex*>(mVertices.Lock(0, 0));
  std::uint32_t written = 0;
  auto emitQuad = [&](const FontGlyph& g, float pen, float top) {
    if (!out) return;
    const float qx = pen + static_cast<float>(g.offset);
    const float w = static_cast<float>(static_cast<std::int64_t>(g.right) - g.left);
    const float u0 = static_cast<float>(g.left) * invW, u1 = static_cast<float>(g.right) * invW;
    const float v0 = static_cast<float>(g.top) * invH;
    const float v1 = static_cast<float>(static_cast<std::int64_t>(g.bottom) + 1) * invH;
    TextVertex* q = out + written;
    q[0] = {qx, top, 0.0f, u0, v0};
    q[1] = {qx + w, top, 0.0f, u1, v0};
    q[2] = {qx + w, top - H, 0.0f, u1, v1};
    q[3] = {qx, top - H, 0.0f, u0, v1};
    written += 4;
  };

  const cLineBuilder lines(entries, fitW);
  const std::size_t end = entries.size();
  float y = 0.0f, minX = FLT_MAX, maxX = 0.0f;
  bool prevEnded = false;
  std::size_t p = 0;
  do {
    // Leading blanks are dropped; each leading newline moves down by the glyph height.
    for (; p < end && !IsGlyph(entries[p]); ++p)
      if (entries[p] == &kNewline) y -= H;

    // Word fitting: a word fits only strictly inside the box; an overflowing word moves
    // to the next line only when two or more words already stand on this one.
    std::int64_t gap = S, sum = 0;
    int words = 0;
    bool ended = false;
    std::size_t lastFit = p, q = p, lineEnd = p;
    while (p < end) {
      std::int64_t wordWidth = 0;
      bool forced = false;
      const std::size_t after = lines.ScanWord(q, &wordWidth, &forced);
      if (S * words + wordWidth + sum < fitW) {
        sum += wordWidth;
        ++words;
        lastFit = lineEnd = after;
        if ((after < end && entries[after] == &kNewline) || forced) {
          lineEnd = after + 1;  // the newline, or the breaking glyph, ends this line
          ended = true;
          break;
        }
        if (after == end) break;
        q = after;
      } else {
        lineEnd = words > 1 ? lastFit : after;
        break;
      }
    }

    // The line start; the sums count the words alone, without the gaps between them.
    float x0 = 0.0f;
    if (mFlags & TextJustify) {
      if (words > 1 && !prevEnded && W > 0) gap = (W - sum) / (words - 1);
    } else if (mFlags & TextAlignRight) {
      x0 = static_cast<float>(W - sum);
    } else if (mFlags & TextAlignCentre) {
      x0 = static_cast<float>(W - sum) * 0.5f;
    }
    minX = std::min(minX, x0);

    float pen = x0;
    bool glyphOnLine = false;
    for (std::size_t i = p; i < lineEnd;) {
      Entry entry = entries[i];
      if (!entry) {
        while (i < lineEnd && !entries[i]) ++i;
        if (glyphOnLine) pen += static_cast<float>(gap);
        continue;
      }
      emitQuad(*entry, pen, y);
      if (entry != &kNewline) {
        pen += static_cast<float>(entry->Advance());
        glyphOnLine = true;
      }
      ++i;
    }
    maxX = std::max(maxX, pen);
    y -= L;
    prevEnded = ended;
    p = lineEnd;
  } while (p < end);

  if (out) mVertices.Unlock();
  Finish(written, minX, maxX, y);
}

// --- Breaking into lines -------------------------------------------------------------------------

std::u16string cTextLayout::BreakLines(const cFontResource& font, const std::u16string& text, std::int64_t width) {
  if (width <= 0) return text;
  const auto& glyphs = font.GetGlyphs();
  const std::int64_t space = font.GetSpaceWidth();
  auto advance = [&](char16_t c) -> std::int64_t {
    auto found = glyphs.find(static_cast<std::uint16_t>(c));
    return found == glyphs.end() ? -1 : found->second.Advance();
  };
  std::u16string out;
  std::int64_t lineWidth = 0;  // of the glyphs on the line now, with their gaps
  bool lineEmpty = true;
  auto newLine = [&]() {
    out += u'\n';
    lineWidth = 0;
    lineEmpty = true;
  };
  // A piece never broken but between glyphs: a word, or a path's name with its separator.
  auto place = [&](const std::u16string& piece, std::int64_t pieceWidth, bool joined) {
    const std::int64_t gap = lineEmpty || joined ? 0 : space;
    // A line holds what stays strictly inside the box, as Build fits it; a piece wider
    // than a line is cut anyway, from where the line stands.
    if (!lineEmpty && lineWidth + gap + pieceWidth >= width && pieceWidth < width) newLine();
    if (!lineEmpty && !joined) out += u' ';
    lineWidth += lineEmpty || joined ? 0 : space;
    for (char16_t c : piece) {
      const std::int64_t w = std::max<std::int64_t>(advance(c), 0);
      if (!lineEmpty && lineWidth + w >= width) newLine();
      out += c;
      lineWidth += w;
      lineEmpty = false;
    }
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char16_t c = text[i];
    if (c == u'\n') {
      newLine();
      ++i;
      continue;
    }
    if (advance(c) < 0) {  // a blank, or a code the font lacks: words break there
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != u'\n' && advance(text[end]) >= 0) ++end;
    std::int64_t wordWidth = 0;
    for (std::size_t k = i; k < end; ++k) wordWidth += advance(text[k]);
    // A word that fits a line of its own goes there whole; a wider one is broken.
    if (!lineEmpty && lineWidth + space + wordWidth >= width && wordWidth < width) newLine();
    // The word's pieces: up to and with each separator; a separator that starts the word
    // (a path from the root) goes with the first name.
    bool joined = false;
    for (std::size_t start = i; start < end;) {
      std::size_t stop = start;
      std::int64_t pieceWidth = 0;
      while (stop < end) {
        pieceWidth += advance(text[stop]);
        const char16_t glyph = text[stop++];
        if ((glyph == u'/' || glyph == u'\\') && stop - 1 > i) break;
      }
      place(text.substr(start, stop - start), pieceWidth, joined);
      joined = true;
      start = stop;
    }
    i = end;
  }
  return out;
}

// --- Placing ---------------------------------------------------------------------------------------

void cTextLayout::Place(const cRect& box, const cMatrix& world) const {
  cDirectGraphics::Instance()->SetWorldTransform(PlacedMatrix(box, world));
}

cMatrix cTextLayout::PlacedMatrix(const cRect& box, const cMatrix& world) const {
  const float width = mBounds.max.x - mBounds.min.x;
  const float height = mBounds.max.y - mBounds.min.y;
  if ((mFlags & 0xF) == 0) {
    cMatrix placed = world;
    placed.m[3][1] += height;
    return placed;
  }
  float x = 0.0f, y = height;
  switch (mFlags & 0x3) {
    case TextAlignRight: x = static_cast<float>(box.right) - mBounds.max.x; break;
    case TextAlignCentre: x = (static_cast<float>(box.right - box.left) - width) * 0.5f - mBounds.min.x; break;
    default: break;
  }
  switch (mFlags & 0xC) {
    case TextAlignTop: y = static_cast<float>(box.bottom); break;
    case TextAlignMiddle: y = (static_cast<float>(box.bottom - box.top) + height) * 0.5f; break;
    default: break;
  }
  cMatrix translation;
  translation.SetTranslation(cVector3(x, y, 0.0f));
  return translation * world;
}
