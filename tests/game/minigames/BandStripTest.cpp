// The band drawer and the rope on a real device: a band as wide as asked in its colour, a
// band longer than the shared index buffer drawn up to what it holds, and the rope's
// wrong stretch red while the stretch to the pointer keeps the rope's colour.
#include <vector>

#include "game_scene/source/cGameScene.h"
#include "graphics/GraphicsTestSupport.h"
#include "minigames/cBandStrip.h"
#include "minigames/cMgRope.h"

namespace {

constexpr std::uint32_t kBlack = 0xFF000000u;

class BandDraw : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
  }
  void TearDown() override {
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    GraphicsTest::TearDown();
    StoredViewport() = platform::Viewport{};
  }
  // A frame cleared to black, the drawing, and what it left on the screen.
  template <typename DrawFn>
  std::vector<std::uint32_t> Drawn(DrawFn draw) {
    mGraphics->BeginFrame();
    EXPECT_EQ(GetD3DDevice()->Clear(platform::D3DCLEAR_TARGET, kBlack, 1.0f, 0), platform::kGfxOk);
    ApplyScreenCamera();
    draw();
    std::vector<std::uint32_t> pixels = Read();
    mGraphics->EndFrame();
    return pixels;
  }
};

TEST_F(BandDraw, ABandIsTwiceItsHalfWidthAcrossInItsColour) {
  cBandStrip band("no_such_texture");
  const std::vector<cBandSegment> segments = {{cVector3(200, 384, 0), cVector3(800, 384, 0), 0xFF20C040u}};
  const std::vector<std::uint32_t> pixels = Drawn([&]() { band.Draw(segments, 8.0f, cMatrix::Identity()); });
  EXPECT_EQ(At(pixels, 500, 384), 0xFF20C040u);
  EXPECT_EQ(At(pixels, 500, 384 + 6), 0xFF20C040u);
  EXPECT_EQ(At(pixels, 500, 384 - 6), 0xFF20C040u);
  EXPECT_EQ(At(pixels, 500, 384 + 10), kBlack);
  EXPECT_EQ(At(pixels, 500, 384 - 10), kBlack);
  EXPECT_EQ(At(pixels, 190, 384), kBlack) << "it ends where its segment ends";
}

TEST_F(BandDraw, ABandLongerThanTheIndexBufferHoldsDrawsWhatItHolds) {
  cBandStrip band("no_such_texture");
  std::vector<cBandSegment> segments(cBandStrip::kMaxSegments, {cVector3(290, 384, 0), cVector3(310, 384, 0), 0xFFFFFFFFu});
  // Past what the buffer holds: elsewhere.
  for (int i = 0; i < 100; ++i) segments.push_back({cVector3(690, 384, 0), cVector3(710, 384, 0), 0xFFFFFFFFu});
  const std::vector<std::uint32_t> pixels = Drawn([&]() { band.Draw(segments, 8.0f, cMatrix::Identity()); });
  EXPECT_EQ(band.GetDrawnCount(), cBandStrip::kMaxSegments);
  EXPECT_EQ(band.GetVertexBuffer().GetCount(), cBandStrip::kMaxSegments * 4);
  EXPECT_EQ(At(pixels, 300, 384), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 700, 384), kBlack);
}

TEST_F(BandDraw, TheRopesWrongStretchIsRedAndItsStretchToThePointerIsNot) {
  cGameScene::Instance();
  cGameObject first(cNameId("pipka_1"), nullptr), third(cNameId("pipka_3"), nullptr);
  cMatrix at;
  at.SetTranslation(cVector3(200, 384, -300));
  first.SetLocalMatrix(at);
  at.SetTranslation(cVector3(400, 384, -300));
  third.SetLocalMatrix(at);
  first.UpdateHierarchy(true, false);
  third.UpdateHierarchy(true, false);
  cMgRope rope(cNameId("ropes"), nullptr);
  at.SetTranslation(cVector3(0, 0, -415));
  rope.SetWorldMatrix(at);
  // The first and third pegs are not joined in the figure.
  rope.Click(&first);
  rope.Click(&third);
  ASSERT_EQ(rope.GetWrongCount(), 1u);
  cGameScene::Instance()->GetPickRay().origin = cVector3(700, 384, -1800);
  rope.OnInput();
  const std::vector<std::uint32_t> pixels = Drawn([&]() { rope.Render(); });
  EXPECT_EQ(At(pixels, 300, 384), 0xFFFF3333u) << "white kept below (1, 0.2, 0.2)";
  EXPECT_EQ(At(pixels, 550, 384), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 750, 384), kBlack) << "the rope ends at the pointer";
}

// Two nails dragged onto one spot: a thread of no length has no direction to turn.
TEST(BandStrip, ASegmentOfNoLengthHasFiniteCornersOnItsPoint) {
  cBandStrip::Vertex corners[4];
  cBandStrip::Corners({cVector3(300, 200, -5), cVector3(300, 200, -5), 0xFF102030u}, 3.0f, corners);
  for (const cBandStrip::Vertex& v : corners) {
    EXPECT_FLOAT_EQ(v.x, 300);
    EXPECT_FLOAT_EQ(v.y, 200);
    EXPECT_FLOAT_EQ(v.z, -5);
    EXPECT_EQ(v.diffuse, 0xFF102030u);
  }
}

}  // namespace
