// One laid-out text: a quad per glyph in its own vertex buffer (x, y, z, u, v), with line
// breaks, word wrap and alignment, and the bounds of the result. Owned as a plain member
// by whatever shows the text; build it when the text, the font or the box width change,
// then each frame place it and draw it (cDirectGraphicsText::Draw). A Build with the same
// string, font, box width and line flags as the last one keeps the quads it made.
// Main thread only.
//
// Layout space is in pixels with y growing upward: the first line's top is at y 0 and the
// following lines lie below it, so the bounds run from minus the height up to 0.
#pragma once

#include <cstdint>
#include <string>

#include "graphics/source/default/cFontResource.h"
#include "graphics/source/directx/cBox.h"
#include "graphics/source/directx/cMatrix.h"
#include "graphics/source/directx/cRect.h"
#include "graphics/source/directx/cVertexBuffer.h"
#include "resource_man/source/cResourcePtr.h"

class cTextLayout {
 public:
  // Flag bits. Bits 0-1: 0 left, 1 right, 2 centre (3 builds right, places left);
  // bits 2-3: 0 or 8 bottom, 4 top, 0xc middle.
  enum : std::uint32_t {
    TextAlignRight = 0x1,
    TextAlignCentre = 0x2,
    TextAlignTop = 0x4,
    TextAlignMiddle = 0xc,
    TextPointFilter = 0x40,
    TextJustify = 0x200,
  };
  // Quads one text may hold: the draw call counts triangles in 16 bits and the shared
  // quad indices reach only the first 65,536 vertices.
  static constexpr std::uint32_t kMaxGlyphs = 16383;

  cTextLayout();
  cTextLayout(const cTextLayout&) = delete;
  cTextLayout& operator=(const cTextLayout&) = delete;

  // The font the text service gives for the id (with its fallback); counted.
  void SetFont(int fontId);
  // Lays the text out; of the box only its width counts. Nothing is redone when nothing
  // the layout reads changed since the last Build.
  void Build(const cRect& box, const std::u16string& text);
  // Drops the quads: an empty text.
  void Clear();
  // Sets the device's world transform so that the text stands in the box as the flags ask.
  void Place(const cRect& box, const cMatrix& world) const;
  // The world transform Place sets.
  cMatrix PlacedMatrix(const cRect& box, const cMatrix& world) const;

  // The text with newlines where it must break to stand inside a box that wide in this
  // font, as Build fits lines: at blanks, and inside a path only after a '/' or '\', so
  // a folder's name stays whole; a name wider than the box alone is cut between glyphs.
  // Blanks between words become one, newlines of the text stay. Width 0: unchanged.
  static std::u16string BreakLines(const cFontResource& font, const std::u16string& text, std::int64_t width);

  cFontResource* GetFont() const { return mFont.Get(); }
  cVertexBuffer& GetVertexBuffer() { return mVertices; }
  const cVertexBuffer& GetVertexBuffer() const { return mVertices; }
  const cBox& GetBounds() const { return mBounds; }
  std::uint32_t GetTriangleCount() const { return mTriangles; }
  std::uint32_t GetFlags() const { return mFlags; }
  void SetFlags(std::uint32_t flags) { mFlags = flags; }
  // The device lost the quads: the owner builds the text again before drawing.
  bool IsContentsLost() const { return (mVertices.GetFlags() & cVertexBuffer::kContentsLost) != 0; }

 private:
  void Finish(std::uint32_t vertexCount, float minX, float maxX, float y);
  void Lay(const cRect& box, const std::u16string& text);

  // What the quads were last built from.
  struct BuiltFrom {
    bool valid = false;
    std::u16string text;
    const cFontResource* font = nullptr;
    std::uint32_t fontGeneration = 0;
    const cDirectGraphicsTexture* texture = nullptr;
    std::uint32_t textureWidth = 0, textureHeight = 0;
    std::int64_t width = 0;
    std::uint32_t lineFlags = 0;
  };
  BuiltFrom mBuilt;

  cResourcePtr<cFontResource> mFont;
  cVertexBuffer mVertices;
  cBox mBounds;
  std::uint32_t mTriangles = 0;
  std::uint32_t mFlags = 0;
};
