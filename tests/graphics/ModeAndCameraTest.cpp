// Display-mode choice over listed modes, the pick ray and the light set.
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "graphics/source/directx/cLightSet.h"

namespace {

using platform::DisplayMode;

// The fixture feeds ChooseDisplayMode a made-up mode list, so the results do not depend on the
// monitor of the machine running the tests.
class ModeChoice : public GraphicsTest {
 protected:
  void TearDown() override {
    // The list is held outside the fixture, so it is emptied here to keep one test's modes from
    // reaching the next.
    platform::SetTestDisplayModes({});
    GraphicsTest::TearDown();
  }
  VideoMode Choose(int width, int height, int bits, float aspect = 0.0f) {
    // The graphics system lives only for this call. The chosen mode is held by value, so it can be
    // returned after the release.
    platform::GraphicsSystem* system = platform::CreateGraphicsSystem(31);
    VideoMode mode;
    mode.width = width;
    mode.height = height;
    mode.bitsPerPixel = bits;
    mode.fullScreen = true;
    VideoMode chosen = mGraphics->ChooseDisplayMode(system, mode, aspect);
    system->Release();
    return chosen;
  }
};

TEST_F(ModeChoice, FiltersNarrowOnlyWhileSomethingPasses) {
  platform::SetTestDisplayModes({
      {800, 600, 60, platform::D3DFMT_X8R8G8B8},
      {1024, 768, 60, platform::D3DFMT_R5G6B5},
      {1024, 768, 75, platform::D3DFMT_X8R8G8B8},
      {1024, 768, 60, platform::D3DFMT_X8R8G8B8},
      {1366, 768, 60, platform::D3DFMT_X8R8G8B8},
      {1920, 1080, 60, platform::D3DFMT_X8R8G8B8},
      {1280, 1024, 60, platform::D3DFMT_X1R5G5B5},
  });
  // For 1600 x 1200 the 4:3 entries are 800 x 600 and 1024 x 768, and the larger wins. An aspect
  // of 10 fits no entry, so that filter is dropped instead of leaving an empty list, and 1920 x
  // 1080 remains.
  struct Case {
    int width, height, bits;
    float aspect;
    int wantWidth, wantHeight, wantBits;
  } cases[] = {
      {1024, 768, 32, 0, 1024, 768, 32},        // exact; the higher refresh rate wins the sort
      {1366, 768, 32, 1366.0f / 768.0f, 1366, 768, 32},
      {1600, 1200, 32, 0, 1024, 768, 32},       // 4:3 kept, no size matches: the largest 4:3
      {1000, 700, 32, 10.0f, 1920, 1080, 32},   // nothing but the bits passes: the largest mode
      {1024, 768, 16, 0, 1024, 768, 32},        // 16 bits asked: the highest depth still wins
      {1280, 1024, 0, 0, 1280, 1024, 0},        // only a 0-bit request keeps X1R5G5B5
  };
  for (const Case& c : cases) {
    VideoMode chosen = Choose(c.width, c.height, c.bits, c.aspect);
    EXPECT_EQ(chosen.width, c.wantWidth) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_EQ(chosen.height, c.wantHeight) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_EQ(chosen.bitsPerPixel, c.wantBits) << c.width << "x" << c.height << "x" << c.bits;
    EXPECT_TRUE(chosen.fullScreen);
  }
}

TEST_F(ModeChoice, NoListedModeKeepsTheRequest) {
  // The one listed format is not among those the choice accepts, so 640 x 480 must not be returned
  // in place of the request.
  platform::SetTestDisplayModes({{640, 480, 60, platform::D3DFMT_A16B16G16R16}});
  VideoMode chosen = Choose(1024, 768, 32);
  EXPECT_EQ(chosen.width, 1024);
  EXPECT_EQ(chosen.height, 768);
}

TEST_F(GraphicsTest, PickRayThroughTheScreenCentreRunsAlongZ) {
  ASSERT_TRUE(CreateDevice());
  ApplyScreenCamera();
  cSegment ray = mCamera.GetPickRay(512, 384, 0);
  // Pixel x 512 lies at world 0.5 + 512 = 512.5. World y runs up while pixel y runs down, so row
  // 384 gives 767.5 - 384 = 383.5. The ray starts on the near plane, one unit in front of the
  // camera at z -1800.
  EXPECT_NEAR(ray.origin.x, 512.5f, 1e-2f);
  EXPECT_NEAR(ray.origin.y, 383.5f, 1e-2f);
  EXPECT_NEAR(ray.origin.z, -1799.0f, 1e-1f);
  EXPECT_NEAR(ray.vector.x, 0.0f, 1e-3f);
  EXPECT_NEAR(ray.vector.y, 0.0f, 1e-3f);
  EXPECT_GT(ray.vector.z, 1000.0f);
  EXPECT_EQ(mGraphics->GetCurrentCamera(), &mCamera);
}

TEST_F(GraphicsTest, MirroredClipBoxStillGivesMinBelowMax) {
  ASSERT_TRUE(CreateDevice());
  mCamera.SetOrtho(0.5f, -0.5f, 1024.0f, 768.0f, 1.0f, 2000.0f);
  cMatrix mirror;
  // The view x is 1024 - x, so the clip edges 100 and 200 land at 924 and 824, in swapped order.
  // The screen box has to sort them again, or it would be inside out.
  mirror.SetTranslationScale(cVector3(1024, 0, -1800), cVector3(-1, 1, 1));
  mCamera.SetView(mirror);
  mCamera.SetClipBox(true, cBox(cVector3(100, 100, 0), cVector3(200, 300, 0)));
  EXPECT_LT(mCamera.GetScreenBox().min.x, mCamera.GetScreenBox().max.x);
  EXPECT_LT(mCamera.GetScreenBox().min.y, mCamera.GetScreenBox().max.y);
}

TEST_F(GraphicsTest, LightSetSwitchesLightingAndEmptySetChangesNothing) {
  ASSERT_TRUE(CreateDevice());
  cLightSet empty;
  // A set without lights neither turns lighting on nor becomes the current one.
  empty.Enable();
  EXPECT_FALSE(mGraphics->GetLighting());
  EXPECT_EQ(cLightSet::Current(), nullptr);
  cLightSet lights;
  platform::Light light;
  light.diffuse = {1, 1, 1, 1};
  lights.GetLights().push_back(light);
  lights.Enable();
  EXPECT_TRUE(mGraphics->GetLighting());
  EXPECT_EQ(cLightSet::Current(), &lights);
  // Starting from 0 means that the 1 must come from the device, so the switch is shown to reach it
  // and not just the flag in mGraphics.
  std::uint32_t value = 0;
  GetD3DDevice()->GetRenderState(platform::D3DRS_LIGHTING, &value);
  EXPECT_EQ(value, 1u);
  // Current() holds the address of a local set, so it is cleared while that set still exists.
  cLightSet::DisableAll();
  EXPECT_FALSE(mGraphics->GetLighting());
  EXPECT_EQ(cLightSet::Current(), nullptr);
}

TEST_F(GraphicsTest, LitQuadTakesTheLightsColour) {
  ASSERT_TRUE(CreateDevice());
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  cLightSet lights;
  platform::Light light;
  light.type = platform::D3DLIGHT_DIRECTIONAL;
  light.ambient = {0.25f, 0.25f, 0.25f, 1};
  lights.GetLights().push_back(light);
  lights.Enable();
  platform::Material material;
  material.diffuse = {1, 1, 1, 1};
  // Green is 0 here while the light has 0.25 in every channel, so a green of 0 in the pixel shows
  // that the two are multiplied. Red and blue give 0.25 x 255 = 63.75, hence 64 within 1.
  material.ambient = {1, 0, 1, 1};
  GetD3DDevice()->SetMaterial(&material);
  GetD3DDevice()->SetRenderState(platform::D3DRS_DIFFUSEMATERIALSOURCE, platform::D3DMCS_MATERIAL);
  // Stage 0 selects the lit colour.
  GetD3DDevice()->SetTextureStageState(0, platform::D3DTSS_COLOROP, platform::D3DTOP_SELECTARG2);
  GetD3DDevice()->SetTextureStageState(0, platform::D3DTSS_ALPHAOP, platform::D3DTOP_SELECTARG2);
  cMatrix world;
  // The unit quad covers world x 0..20 and y 700..720. The pixel (10, 58) read below lies at world
  // (10.5, 709.5), near its middle.
  world.SetTranslationScale(cVector3(0, 700, 0), cVector3(20, 20, 1));
  mGraphics->SetWorldTransform(world);
  UnbindTexture(0);
  cQuadGeometry& quad = mGraphics->GetQuadGeometry();
  // The draw goes straight to the device, so the vertex and index buffers must both be bound by
  // hand first.
  quad.GetVertexBuffer().Bind();
  GetD3DDevice()->SetIndices(quad.GetIndexBuffer().GetD3DBuffer());
  GetD3DDevice()->SetTextureStageState(0, platform::D3DTSS_COLORARG2, platform::D3DTA_DIFFUSE);
  GetD3DDevice()->SetTextureStageState(0, platform::D3DTSS_ALPHAARG2, platform::D3DTA_DIFFUSE);
  GetD3DDevice()->DrawIndexedPrimitive(platform::D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
  std::vector<std::uint32_t> pixels = Read();
  // No normals: only the ambient term, material ambient x light ambient.
  std::uint32_t p = At(pixels, 10, 58);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 64, 1);
  EXPECT_EQ((p >> 8) & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 64, 1);
  cLightSet::DisableAll();
  mGraphics->EndFrame();
}

}  // namespace
