// Models drawn on the real device (Mesa offscreen) and read back.
#include <cstdlib>
#include <cstring>

#include "ModelSceneFixture.h"
#include "graphics/source/scene/cModelInstance.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cSkinnedModel.h"
#include "platform/gfx/gfx_image.h"
#include "platform/gfx/gfx_math.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cRect.h"

using namespace platform;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

class ModelDrawTest : public ModelSceneTest {
 protected:
  void SetUp() override {
    ModelSceneTest::SetUp();
    ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraModelTest", false));
    ASSERT_TRUE(cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 1024, 768), RequestedShaderVersions()));
    mDevice = GetD3DDevice();
    ASSERT_NE(nullptr, mDevice);
    // Model space x -1..1, y -0.5..1.5 (y up) over the back buffer.
    GfxMatrix projection, identity;
    MatrixOrthoOffCenterLH(&projection, -1.0f, 1.0f, -0.5f, 1.5f, -1.0f, 1.0f);
    MatrixIdentity(&identity);
    mDevice->SetTransform(D3DTS_PROJECTION, &projection);
    mDevice->SetTransform(D3DTS_VIEW, &identity);
    mDevice->SetTransform(D3DTS_WORLD, &identity);
    mDevice->SetRenderState(D3DRS_LIGHTING, 0);
    mDevice->SetRenderState(D3DRS_ZENABLE, 0);
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    mDevice->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    mDevice->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  }
  void TearDown() override {
    cSkinnedModel::SetForceCpuSkinning(false);
    // Scenes and textures let go of their device objects before the device goes.
    if (cResourceManager* manager = cResourceManager::Alive()) manager->CloseAllContainers();
    ModelSceneTest::TearDown();
  }

  // The sample scene with its sheet texture (2 x 2 cells: red, green / blue, white).
  void OpenSamples() {
    std::vector<std::uint32_t> png(4 * 4);
    const std::uint32_t cells[2][2] = {{kRed, kGreen}, {kBlue, kWhite}};
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) png[y * 4 + x] = cells[y / 2][x / 2];
    const std::string folder = mTemp.File("samples");
    CreateDirectoryRecursive(folder + "/");
    ASSERT_TRUE(WritePng(folder + "/sheet_texture.png", png.data(), 4, 4));
    WriteFileText(folder + "/samples.gscene", SampleGSceneBytes());
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(folder));
  }

  std::vector<std::uint32_t> Frame(cModelRef& model, const cColor& color) {
    mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    mDevice->BeginScene();
    model.Draw(color);
    mDevice->EndScene();
    std::vector<std::uint32_t> pixels;
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(kGfxOk, mDevice->ReadRenderTarget(&pixels, &w, &h));
    EXPECT_EQ(1024u, w);
    EXPECT_EQ(768u, h);
    return pixels;
  }
  // The pixel at a model-space point.
  static std::uint32_t At(const std::vector<std::uint32_t>& pixels, float x, float y) {
    const int px = static_cast<int>((x + 1.0f) * 1024 / 2.0f);
    const int py = static_cast<int>((1.5f - y) * 768 / 2.0f);
    return pixels[py * 1024 + px];
  }

  Device* mDevice = nullptr;
};

TEST_F(ModelDrawTest, SkinnedTwoBoneQuadBendsOnTheDeviceAndOnTheCpuAlike) {
  OpenSamples();
  cModelRef model(cNameId("samples"), cNameId("skin"));
  ASSERT_NE(nullptr, model.GetInstance());
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  const cColor red(1, 0, 0, 1);

  const std::vector<std::uint32_t> bind = Frame(model, red);
  EXPECT_EQ(kRed, At(bind, 0.4f, 0.9f));
  EXPECT_EQ(0xFF000000, At(bind, -0.55f, 0.5f));
  EXPECT_EQ(kRed, At(bind, 0.0f, 0.2f));

  model.GetInstance()->Play(cNameId("bend"));
  model.GetInstance()->Update(0.5f);  // the upper half turns 45 degrees to the left
  const std::vector<std::uint32_t> blended = Frame(model, red);
  EXPECT_EQ(0xFF000000, At(blended, 0.4f, 0.9f));
  EXPECT_EQ(kRed, At(blended, -0.55f, 0.5f));
  EXPECT_EQ(kRed, At(blended, 0.0f, 0.2f));

  cSkinnedModel::SetForceCpuSkinning(true);
  const std::vector<std::uint32_t> cpu = Frame(model, red);
  int differing = 0;
  for (std::size_t i = 0; i < cpu.size(); ++i) differing += cpu[i] != blended[i];
  EXPECT_LE(differing, 64);  // edge pixels may round differently
  EXPECT_EQ(kRed, At(cpu, -0.55f, 0.5f));

  // Drawing leaves vertex blending off and the world matrix as it was.
  std::uint32_t blend = 1;
  mDevice->GetRenderState(D3DRS_VERTEXBLEND, &blend);
  EXPECT_EQ(static_cast<std::uint32_t>(D3DVBF_DISABLE), blend);
  GfxMatrix world;
  mDevice->GetTransform(D3DTS_WORLD, &world);
  EXPECT_EQ(1.0f, world.m[0][0]);
  EXPECT_EQ(0.0f, world.m[3][1]);
}

TEST_F(ModelDrawTest, SpriteSheetShowsItsCellsOverTime) {
  OpenSamples();
  cModelRef model(cNameId("samples"), cNameId("sheet"));
  ASSERT_NE(nullptr, model.GetInstance());
  ASSERT_NE(nullptr, model.GetSubsets()[0]->textures[0]);
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
  cModelInstance* sheet = model.GetInstance();
  sheet->Play(cNameId("run"));  // frames 0-3 over 2 seconds
  const struct {
    float dt;
    std::uint32_t color;
  } steps[] = {{0.0f, kRed}, {0.5f, kGreen}, {0.5f, kBlue}, {0.9f, kWhite}, {1.0f, kWhite}};
  for (const auto& step : steps) {
    sheet->Update(step.dt);
    const std::vector<std::uint32_t> pixels = Frame(model, cColor(1, 1, 1, 1));
    EXPECT_EQ(step.color, At(pixels, 0.0f, 0.0f)) << sheet->GetTime();
    EXPECT_EQ(step.color, At(pixels, 0.4f, 0.4f)) << sheet->GetTime();
    EXPECT_EQ(0xFF000000, At(pixels, 0.7f, 0.0f)) << sheet->GetTime();
  }
}

TEST_F(ModelDrawTest, StaticQuadDrawsInTheTintWithLightingOnAsOff) {
  OpenSamples();
  cModelRef model(cNameId("samples"), cNameId("quad"));
  mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  const std::vector<std::uint32_t> unlit = Frame(model, cColor(0, 0, 1, 1));
  EXPECT_EQ(kBlue, At(unlit, 0.0f, 0.0f));
  EXPECT_EQ(0xFF000000, At(unlit, 0.0f, 0.7f));
  // With lighting, the material carries the colour; a white ambient light shows it as is.
  mDevice->SetRenderState(D3DRS_LIGHTING, 1);
  mDevice->SetRenderState(D3DRS_AMBIENT, 0xFFFFFFFF);
  const std::vector<std::uint32_t> lit = Frame(model, cColor(0, 1, 0, 1));
  EXPECT_EQ(kGreen, At(lit, 0.0f, 0.0f));
}

}  // namespace
