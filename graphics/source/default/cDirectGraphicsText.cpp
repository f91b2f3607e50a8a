#include "graphics/source/default/cDirectGraphicsText.h"

#include "graphics/source/default/cFontResource.h"
#include "graphics/source/default/cTextLayout.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"

void cDirectGraphicsText::Draw(cTextLayout& layout, const cColor& color) {
  const auto triangles = static_cast<std::int16_t>(layout.GetTriangleCount() & 0xFFFF);
  if (triangles == 0) return;
  platform::Device* device = GetD3DDevice();
  cFontResource* font = layout.GetFont();
  cDirectGraphicsTexture* texture = font ? font->GetTextureObject() : nullptr;
  if (!device || !texture) return;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  cVertexBuffer& vertices = layout.GetVertexBuffer();
  vertices.Bind();
  device->SetIndices(graphics->GetQuadGeometry().GetIndexBuffer().GetD3DBuffer());
  graphics->SetTextureFilter((layout.GetFlags() & cTextLayout::TextPointFilter) ? platform::D3DTEXF_POINT
                                                                                 : platform::D3DTEXF_LINEAR);
  texture->Bind(0);
  // Texture factor as the second argument of both stage-0 operations: colour x glyph.
  graphics->DrawTinted(0, vertices.GetCount(), static_cast<std::uint32_t>(triangles), color);
  // As a model does after its subsets: an untextured model drawn next must not show the glyphs.
  UnbindTexture(0);
}
