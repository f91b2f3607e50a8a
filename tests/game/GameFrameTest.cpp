// The game's frame on a real device.
#include <cstdint>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cService.h"
#include "game_scene/source/cGameScene.h"
#include "graphics/GraphicsTestSupport.h"
#include "sources/cGame.h"

namespace {

class GameFrame : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    previousAppData = GetAppDataPath();
    CreateDirectoryRecursive(work.File("appdata/"));
    SetAppDataPath(work.File("appdata") + "/");
    PushCurrentFolder(work.Path());
  }
  void TearDown() override {
    PopCurrentFolder();
    SetAppDataPath(previousAppData);
    GraphicsTest::TearDown();
  }

  // A white quad across the screen at the scene's depth, drawn with the depth test on.
  void DrawDepthTestedQuad() {
    mGraphics->SetDepthTest(true);
    ApplyScreenCamera();
    DrawQuad(nullptr, 0, 0, 1024, 768, cColor(1, 1, 1, 1));
    mGraphics->SetDepthTest(false);
  }

  TempFolder work;
  std::string previousAppData;
  LogCapture log;
};

// Whatever the last frame left in colour and depth, the next frame starts from opaque
// black and the far depth.
TEST_F(GameFrame, StartsFromOpaqueBlackAndTheFarDepth) {
  ASSERT_TRUE(CreateDevice());
  cGame game;
  using namespace platform;
  mGraphics->BeginFrame();
  ASSERT_EQ(GetD3DDevice()->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF3060A0u, 0.0f, 0), kGfxOk);
  DrawDepthTestedQuad();
  EXPECT_EQ(At(Read(), 512, 384), 0xFF3060A0u);  // the nearest depth hides the quad
  mGraphics->EndFrame();

  game.Render();
  std::vector<std::uint32_t> pixels = Read();
  ASSERT_EQ(pixels.size(), 1024u * 768u);
  for (std::size_t i = 0; i < pixels.size(); ++i) ASSERT_EQ(pixels[i], 0xFF000000u) << i;
  // Drawn on into the same frame: the cleared depth lets the quad through.
  ASSERT_EQ(GetD3DDevice()->BeginScene(), kGfxOk);
  DrawDepthTestedQuad();
  EXPECT_EQ(At(Read(), 512, 384), 0xFFFFFFFFu);
  GetD3DDevice()->EndScene();
}

}  // namespace
