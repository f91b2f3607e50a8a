/*
 * Loads a font from its data source and keeps its glyph metrics and texture reference. The stream
 * holds a texture name, a glyph count, the glyph records, then the line advance and space width.
 * Read parses into locals and stores them only when everything was read, so damaged data never
 * leaves a half-filled font.
 */
#include "graphics/source/default/cFontResource.h"

#include <algorithm>
#include <string>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

namespace {
const char kLogSource[] = "..\\..\\graphics\\source\\default\\cFontResource.cpp";
// A 2-byte code followed by six 4-byte metrics.
constexpr std::uint32_t kGlyphRecordSize = 26;
}  // namespace

cResourceRegistry& GetFontRegistry() {
  static cResourceRegistry registry;
  return registry;
}

cNameId cFontResource::TypeId() {
  static const cNameId id("font");
  return id;
}

void RegisterFontResource() {
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterType(cFontResource::TypeId(), &CreateResource<cFontResource>);
  manager->RegisterExtension("font", cFontResource::TypeId());
}

cFontResource::cFontResource(const cNameId* name, cDataSource* source) : cRegisteredResource(name, source) {}

cDirectGraphicsTexture* cFontResource::GetTextureObject() const {
  return mTexture ? mTexture->GetTexture() : nullptr;
}

bool cFontResource::Load() {
  // Counted before reading, so even a load that fails marks older layouts as outdated.
  ++mGeneration;
  mUnusableReported = false;
  cMemoryStream bytes;
  if (!mDataSource || !mDataSource->ReadAll(bytes)) return true;
  bytes.Seek(0, cStream::kBegin);
  Read(bytes);
  return true;
}

void cFontResource::Read(cStream& stream) {
  std::string textureName;
  std::uint32_t count = 0;
  // Checks the count against the remaining bytes before the loop; the 8 covers the two trailing
  // values. 100 glyphs need 2608 bytes. The 64-bit product cannot overflow.
  bool ok = ReadString(stream, textureName) && ReadValue(stream, count) &&
            static_cast<std::uint64_t>(count) * kGlyphRecordSize + 8 <= stream.GetBytesLeft();
  std::map<std::uint16_t, FontGlyph> glyphs;
  for (std::uint32_t i = 0; ok && i < count; ++i) {
    std::uint16_t code = 0;
    FontGlyph glyph;
    ok = ReadValue(stream, code) && ReadValue(stream, glyph.left) && ReadValue(stream, glyph.top) &&
         ReadValue(stream, glyph.right) && ReadValue(stream, glyph.bottom) && ReadValue(stream, glyph.offset) &&
         ReadValue(stream, glyph.spacing);
    glyphs.emplace(code, glyph);  // the first record of a code wins
  }
  std::uint32_t lineAdvance = 0;
  std::int32_t spaceWidth = 0;
  ok = ok && ReadValue(stream, lineAdvance) && ReadValue(stream, spaceWidth);
  if (!ok) {
    SetLogLocation(kLogLocated, kLogSource, 1);
    LogMessage("Font \"%s\" is damaged: it loads empty\n", cNameTable::Instance()->GetString(mName).c_str());
    return;
  }
  mGlyphs = std::move(glyphs);
  mLineAdvance = lineAdvance;
  mSpaceWidth = spaceWidth;
  mTexture.SetById(cNameId(textureName));
  if (!mGlyphs.empty()) {
    const FontGlyph& first = mGlyphs.begin()->second;
    // The glyph with the lowest code sets the height for the whole font: top 10 and bottom 30 give
    // 20. The 64-bit difference cannot overflow, and a negative one becomes 0.
    const std::int64_t height = static_cast<std::int64_t>(first.bottom) - first.top;
    mGlyphHeight = static_cast<std::uint32_t>(std::clamp<std::int64_t>(height, 0, 0x7FFFFFFF));
  }
}

bool cFontResource::Unload() {
  ++mGeneration;
  // Drops this font's reference to the texture along with the glyphs.
  mTexture.Reset();
  mGlyphs.clear();
  mLineAdvance = 0;
  mGlyphHeight = 0;
  mSpaceWidth = 0;
  return true;
}

// Answers true on the first call after a load and false from then on, so a caller that logs on
// true does so once.
bool cFontResource::TakeUnusableReport() {
  if (mUnusableReported) return false;
  mUnusableReported = true;
  return true;
}
