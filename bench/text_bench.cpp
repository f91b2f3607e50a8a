// Text benchmark (not a test). A frame of 200 labels of 40 characters in the sample font
// "menu", each laid out again and drawn through cTextLayout and cDirectGraphicsText,
// against the same glyph quads copied once into one vertex buffer and drawn each frame
// through the same device. Between them, the labels laid out once and only placed and
// drawn each frame, which parts the cost of the layout from that of the draw calls.
// The empty frame (clear and present) is measured too, and each ratio is given again with
// it taken off both sides. Run from the repository root: the font is read from
// data/game_pack/fonts.
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchFrames.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/default/cTextLayout.h"
#include "graphics/source/directx/cCamera.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cVertexBuffer.h"
#include "resource_man/source/cResourceManager.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kLabels = 200, kLength = 40, kColumns = 4;
const cColor kGold(1.0f, 0.85f, 0.3f, 1.0f);

struct Label {
  std::u16string text;
  cRect box;
  cMatrix world;
};

// Letters, digits and blanks, a different string for every label.
std::vector<Label> MakeLabels() {
  const char16_t alphabet[] = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789    ";
  const std::size_t letters = sizeof alphabet / sizeof alphabet[0] - 1;
  std::uint32_t seed = 4242;
  std::vector<Label> labels(kLabels);
  for (int i = 0; i < kLabels; ++i) {
    Label& label = labels[i];
    for (int c = 0; c < kLength; ++c) {
      seed = seed * 214013 + 2531011;
      label.text += alphabet[(seed >> 16) % letters];
    }
    const int x = (i % kColumns) * (kWidth / kColumns), y = (i / kColumns) * (kHeight / (kLabels / kColumns));
    label.box = cRect(0, 0, kWidth, 40);
    label.world.SetTranslation(cVector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
  }
  return labels;
}

struct Frame {
  cCamera* camera = nullptr;
  void Begin() {
    cDirectGraphics::Instance()->BeginFrame();
    camera->Apply();
  }
  void End() {
    cDirectGraphics::Instance()->EndFrame();
    glFinish();
  }
};

// Every label laid out and drawn, as a text whose string changes each frame is.
struct LayoutEachFrame : Frame {
  std::vector<Label>* labels = nullptr;
  std::vector<std::unique_ptr<cTextLayout>> layouts;

  void Draw() {
    Begin();
    for (int i = 0; i < kLabels; ++i) {
      cTextLayout& layout = *layouts[i];
      const Label& label = (*labels)[i];
      layout.Build(label.box, label.text);
      layout.Place(label.box, label.world);
      cDirectGraphicsText::Instance()->Draw(layout, kGold);
    }
    End();
  }
};

// The same labels laid out once; each frame only placed and drawn.
struct DrawEachFrame : Frame {
  LayoutEachFrame* source = nullptr;

  void Draw() {
    Begin();
    for (int i = 0; i < kLabels; ++i) {
      const Label& label = (*source->labels)[i];
      source->layouts[i]->Place(label.box, label.world);
      cDirectGraphicsText::Instance()->Draw(*source->layouts[i], kGold);
    }
    End();
  }
};

// All glyph quads in screen space in one buffer, built once, drawn in one call.
struct Prebuilt : Frame {
  struct Vertex {
    float x, y, z, u, v;
  };
  cVertexBuffer buffer;
  cDirectGraphicsTexture* texture = nullptr;
  std::uint32_t triangles = 0;

  void Init(LayoutEachFrame& source) {
    std::vector<Vertex> all;
    for (int i = 0; i < kLabels; ++i) {
      cTextLayout& layout = *source.layouts[i];
      const Label& label = (*source.labels)[i];
      cVertexBuffer& glyphs = layout.GetVertexBuffer();
      if (glyphs.GetCount() == 0) continue;
      const std::size_t first = all.size();
      all.resize(first + glyphs.GetCount());
      std::memcpy(&all[first], glyphs.Lock(0, 0), glyphs.GetCount() * sizeof(Vertex));
      glyphs.Unlock();
      // Where Place puts a left-bottom text: the world translation, raised by its height.
      const float dx = label.world.m[3][0];
      const float dy = label.world.m[3][1] + layout.GetBounds().max.y - layout.GetBounds().min.y;
      for (std::size_t v = first; v < all.size(); ++v) {
        all[v].x += dx;
        all[v].y += dy;
      }
      triangles += layout.GetTriangleCount();
    }
    buffer.CopyFormat(source.layouts[0]->GetVertexBuffer());
    buffer.SetCount(static_cast<std::uint32_t>(all.size()));
    buffer.SetData(0, all.data(), static_cast<std::uint32_t>(all.size()));
    texture = source.layouts[0]->GetFont()->GetTextureObject();
  }

  void Draw() {
    Begin();
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    graphics->SetWorldTransform(cMatrix::Identity());
    buffer.Bind();
    GetD3DDevice()->SetIndices(graphics->GetQuadGeometry().GetIndexBuffer().GetD3DBuffer());
    graphics->SetTextureFilter(platform::D3DTEXF_LINEAR);
    texture->Bind(0);
    graphics->DrawTinted(0, buffer.GetCount(), triangles, kGold);
    End();
  }
};

// Clear and present only: what every frame costs before it draws anything.
struct EmptyFrame : Frame {
  void Draw() {
    Begin();
    End();
  }
};

}  // namespace

int main() {
  if (!bench::CreateDevice(kWidth, kHeight)) return 1;
  if (!bench::OpenSamplePacks({"data/game_pack/fonts"})) return 1;
  cDirectGraphicsText::Instance()->AddFont(0, cNameId("menu"));

  cCamera camera;
  camera.SetOrtho(0.5f, -0.5f, kWidth, kHeight, 1, 2000);
  cMatrix look;
  look.SetLookAt(cVector3(0, 0, -1800), cVector3(0, 0, 0));
  camera.SetView(look);

  std::vector<Label> labels = MakeLabels();
  LayoutEachFrame layoutEach;
  layoutEach.camera = &camera;
  layoutEach.labels = &labels;
  for (const Label& label : labels) {
    layoutEach.layouts.push_back(std::make_unique<cTextLayout>());
    layoutEach.layouts.back()->SetFont(0);
    layoutEach.layouts.back()->Build(label.box, label.text);
  }
  if (!layoutEach.layouts[0]->GetFont() || layoutEach.layouts[0]->GetTriangleCount() == 0) {
    std::fprintf(stderr, "the font \"menu\" gave no glyphs\n");
    return 1;
  }
  DrawEachFrame drawEach;
  drawEach.camera = &camera;
  drawEach.source = &layoutEach;
  Prebuilt prebuilt;
  prebuilt.camera = &camera;
  prebuilt.Init(layoutEach);

  const int rounds = 8, frames = 20;
  bench::Timing layoutTiming, prebuiltTiming, drawTiming, prebuiltTiming2, emptyTiming, prebuiltTiming3;
  bench::Compare(layoutEach, prebuilt, rounds, frames, &layoutTiming, &prebuiltTiming);
  bench::Compare(drawEach, prebuilt, rounds, frames, &drawTiming, &prebuiltTiming2);
  EmptyFrame empty;
  empty.camera = &camera;
  bench::Compare(empty, prebuilt, rounds, frames, &emptyTiming, &prebuiltTiming3);
  const double layoutTime = layoutTiming.best, drawTime = drawTiming.best, emptyTime = emptyTiming.best;
  const double prebuiltTime = std::min({prebuiltTiming.best, prebuiltTiming2.best, prebuiltTiming3.best});
  auto net = [&](double time) { return std::max(time - emptyTime, 1e-9); };
  std::printf("frame of %d labels of %d characters (%u quads), best of %d rounds of %d frames:\n", kLabels, kLength,
              prebuilt.triangles / 2, rounds, frames);
  std::printf("  laid out and drawn each frame:   %8.3f ms, ratio %.2f, without the empty frame %.2f\n",
              1000 * layoutTime, layoutTime / prebuiltTime, net(layoutTime) / net(prebuiltTime));
  std::printf("  laid out once, drawn each frame: %8.3f ms, ratio %.2f, without the empty frame %.2f\n",
              1000 * drawTime, drawTime / prebuiltTime, net(drawTime) / net(prebuiltTime));
  std::printf("  prebuilt quads in one buffer:    %8.3f ms\n", 1000 * prebuiltTime);
  // The submitting thread's CPU, less swayed by the rasterizer's threads under load.
  std::printf("  submitting thread's CPU: laid out each frame ratio %.2f, laid out once ratio %.2f\n",
              layoutTiming.cpu / prebuiltTiming.cpu, drawTiming.cpu / prebuiltTiming2.cpu);
  std::printf("  empty frame (clear, present):    %8.3f ms\n", 1000 * emptyTime);
  layoutEach.layouts.clear();
  DestroyServices();
  return 0;
}
