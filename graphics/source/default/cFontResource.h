// The "font" resource: the texture that holds the glyph image, and for each UTF-16 code
// the glyph's rectangle in that image and its spacing. Fonts enter the font registry
// when their container opens and load on their first counted reference.
#pragma once

#include <cstdint>
#include <map>

#include "graphics/source/directx/cTextureResource.h"
#include "resource_man/source/cRegisteredResource.h"
#include "resource_man/source/cResourcePtr.h"

// Pixel metrics of one glyph; its advance is offset + (right - left) + spacing.
struct FontGlyph {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;   // the column just after the glyph
  std::int32_t bottom = 0;  // the last row; the texture rectangle ends one row below
  std::int32_t offset = 0;  // added to the pen before the quad
  std::int32_t spacing = 0; // added after the quad

  std::int64_t Advance() const {
    return static_cast<std::int64_t>(offset) + (static_cast<std::int64_t>(right) - left) + spacing;
  }
};

cResourceRegistry& GetFontRegistry();

class cFontResource : public cRegisteredResource<&GetFontRegistry> {
 public:
  cFontResource(const cNameId* name, cDataSource* source);

  // True in every case; unreadable or damaged data leaves the font empty (logged).
  bool Load() override;
  bool Unload() override;
  cNameId GetTypeId() const override { return TypeId(); }

  static cNameId TypeId();

  const cResourcePtr<cTextureResource>& GetTexture() const { return mTexture; }
  // The loaded glyph image, or null.
  cDirectGraphicsTexture* GetTextureObject() const;
  const std::map<std::uint16_t, FontGlyph>& GetGlyphs() const { return mGlyphs; }
  std::uint32_t GetLineAdvance() const { return mLineAdvance; }
  std::uint32_t GetGlyphHeight() const { return mGlyphHeight; }
  std::int32_t GetSpaceWidth() const { return mSpaceWidth; }

  // Grows with every load and unload, so that a layout built from older glyphs knows.
  std::uint32_t GetGeneration() const { return mGeneration; }

  // Whether a layout already logged that this font cannot show text (once per load).
  bool TakeUnusableReport();

 private:
  void Read(cStream& stream);

  cResourcePtr<cTextureResource> mTexture;
  std::map<std::uint16_t, FontGlyph> mGlyphs;
  std::uint32_t mLineAdvance = 0;
  std::uint32_t mGlyphHeight = 0;
  std::int32_t mSpaceWidth = 0;
  bool mUnusableReported = false;
  std::uint32_t mGeneration = 0;
};

// The type "font" and the extension "font".
void RegisterFontResource();
