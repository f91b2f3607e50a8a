// The graphics service on a real GL device: drawing, render targets, modes, failures.
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "GraphicsTestSupport.h"
#include "graphics/source/directx/cVertexBuffer.h"

namespace {

// Red grows by 8 per column, green by 16 per row, and blue flips between 0 and 255 like a
// chessboard, so a shift by one pixel shows. Pixel 3,2 is 0xFF1820FF: 24, 32 and, as 3 ^ 2 is odd,
// 255. Widths up to 32 and heights up to 16 keep a channel from spilling into its neighbour.
std::vector<std::uint32_t> Gradient(std::uint32_t w, std::uint32_t h) {
  std::vector<std::uint32_t> pixels(static_cast<size_t>(w) * h);
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x)
      pixels[y * w + x] = 0xFF000000u | (x * 8) << 16 | (y * 16) << 8 | ((x ^ y) & 1) * 0xFF;
  return pixels;
}

TEST_F(GraphicsTest, PngDrawnOneToOneWithPointFilteringIsPixelExact) {
  ASSERT_TRUE(CreateDevice());
  // Any smoothing would mix neighbouring texels, and the comparison below is exact.
  mGraphics->SetConfiguredFilter(platform::D3DTEXF_POINT);
  mGraphics->SetTextureFilter(platform::D3DTEXF_POINT);
  const std::uint32_t w = 31, h = 13;  // odd sizes catch half-pixel errors on both axes
  std::vector<std::uint32_t> image = Gradient(w, h);
  cDirectGraphicsTexture texture;
  ASSERT_TRUE(LoadTexture(texture, PngBytes(image, w, h)));
  EXPECT_EQ(texture.GetImageWidth(), w);
  EXPECT_EQ(texture.GetMatrix().m[0][0], 1.0f);
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  // Image rows from the top of the screen: its bottom edge at 768 - h units.
  DrawQuad(&texture, 10, 768.0f - 5 - h, w, h, cColor(1, 1, 1, 1));
  // The quad spans 750 to 763 units from the bottom, which is pixel rows 5 to 17 from the top.
  std::vector<std::uint32_t> pixels = Read();
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) ASSERT_EQ(At(pixels, 10 + x, 5 + y), image[y * w + x]) << x << "," << y;
  // One pixel beyond each of the four edges must still be background, which catches a quad drawn
  // too large or shifted.
  EXPECT_EQ(At(pixels, 9, 5), 0xFF000000u);
  EXPECT_EQ(At(pixels, 10 + w, 5), 0xFF000000u);
  EXPECT_EQ(At(pixels, 10, 4), 0xFF000000u);
  EXPECT_EQ(At(pixels, 10, 5 + h), 0xFF000000u);
  mGraphics->EndFrame();
}

TEST_F(GraphicsTest, TintModulatesTextureAndNullTextureReadsWhite) {
  ASSERT_TRUE(CreateDevice());
  cDirectGraphicsTexture white;
  ASSERT_TRUE(LoadTexture(white, PngBytes(std::vector<std::uint32_t>(16, 0xFFFFFFFFu), 4, 4)));
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  // With blending off the written colour is the tinted texel itself, not a mix with the
  // background.
  mGraphics->SetAlphaBlend(false);
  DrawQuad(&white, 0, 700, 20, 20, cColor(1.0f, 0.5f, 0.0f, 1.0f));
  DrawQuad(nullptr, 100, 700, 20, 20, cColor(0.0f, 0.2f, 1.0f, 1.0f));
  std::vector<std::uint32_t> pixels = Read();
  EXPECT_EQ(At(pixels, 10, 58), 0xFFFF7F00u);  // the packed tint, as 0xFFFF7F00
  // With no texture the tint comes through unchanged, as over white: 0.2 * 255 = 51, which is
  // 0x33. Row 58 is the middle of a quad covering units 700 to 720, or rows 48 to 67.
  EXPECT_EQ(At(pixels, 110, 58), 0xFF0033FFu);
  mGraphics->EndFrame();
}

// The device builds the programs of the engine's quads before the first frame.
TEST_F(GraphicsTest, QuadsDrawWithProgramsBuiltAtDeviceCreation) {
  ASSERT_TRUE(CreateDevice());
  // Taken before the first draw. A program built on first use, for the textured or the untextured
  // quad, would raise the count by the end.
  const std::size_t built = platform::ProgramVariantCountForTests();
  EXPECT_GE(built, 2u);
  cDirectGraphicsTexture white;
  ASSERT_TRUE(LoadTexture(white, PngBytes(std::vector<std::uint32_t>(16, 0xFFFFFFFFu), 4, 4)));
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  DrawQuad(&white, 0, 700, 20, 20, cColor(1, 1, 1, 1));
  DrawQuad(nullptr, 100, 700, 20, 20, cColor(1, 1, 1, 1));
  EXPECT_EQ(platform::ProgramVariantCountForTests(), built);
  mGraphics->EndFrame();
}

TEST_F(GraphicsTest, AlphaBlendMixesWithWhatIsBelow) {
  ASSERT_TRUE(CreateDevice());
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  mGraphics->Clear(0xFF0000FFu, false);
  DrawQuad(nullptr, 0, 0, 1024, 768, cColor(1.0f, 0.0f, 0.0f, 0.5f));
  std::vector<std::uint32_t> pixels = Read();
  std::uint32_t p = At(pixels, 512, 384);
  // An alpha of 0.5 packs to 127, so red is about 127 and the blue below keeps about 255 * 128 /
  // 255 = 128. The tolerance of 1 leaves room for rounding.
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 127, 1);
  EXPECT_EQ((p >> 8) & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 128, 1);
  mGraphics->EndFrame();
}

// Answers 0 to every message, so the target window needs no behaviour of its own.
std::intptr_t QuietWindowProc(platform::WindowHandle, const platform::Message&) { return 0; }

TEST_F(GraphicsTest, EndFrameIntoAnotherWindowShowsTheFrameThereOnly) {
  ASSERT_TRUE(CreateDevice());
  ASSERT_TRUE(platform::RegisterWindowClass("VelmoraPresentTarget", &QuietWindowProc));
  // As large as the back buffer, so a pixel of the frame has the same place in the window and can
  // be indexed as y * 1024 + x.
  platform::WindowHandle target = platform::CreateAppWindow("VelmoraPresentTarget", "target",
                                                            platform::WindowStyle::Popup, 0, 0, 1024, 768, nullptr);
  ASSERT_NE(target, nullptr);
  platform::ShowAppWindow(target, true);
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  DrawQuad(nullptr, 0, 700, 20, 20, cColor(1, 0, 0, 1));
  mGraphics->EndFrame(target);
  std::vector<std::uint32_t> shown;
  std::uint32_t width = 0, height = 0;
  ASSERT_TRUE(platform::ReadWindowForTests(target, &shown, &width, &height));
  ASSERT_EQ(width, 1024u);
  ASSERT_EQ(height, 768u);
  EXPECT_EQ(shown[58 * 1024 + 10], 0xFFFF0000u);
  EXPECT_EQ(shown[400 * 1024 + 500], 0xFF000000u);

  // The device keeps its own window: the next frame draws and presents as before.
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  DrawQuad(nullptr, 0, 700, 20, 20, cColor(0, 0, 1, 1));
  EXPECT_EQ(At(Read(), 10, 58), 0xFF0000FFu);
  mGraphics->EndFrame();
  // The blue frame went to the device's own window, so the target must still show the red one.
  ASSERT_TRUE(platform::ReadWindowForTests(target, &shown, &width, &height));
  EXPECT_EQ(shown[58 * 1024 + 10], 0xFFFF0000u) << "only the frame meant for it";

  platform::DestroyAppWindow(target);
  platform::UnregisterWindowClass("VelmoraPresentTarget");
  // With the window gone, presenting to its old handle has to report an invalid call, and reading
  // it has to fail instead of returning earlier pixels.
  EXPECT_EQ(GetD3DDevice()->Present(target), platform::kGfxInvalidCall);
  EXPECT_FALSE(platform::ReadWindowForTests(target, &shown, &width, &height));
}

TEST_F(GraphicsTest, AdditiveBlendAddsAndItsAlphaTestDropsClearPixels) {
  ASSERT_TRUE(CreateDevice());
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  mGraphics->SetAdditiveBlend(true);
  // With the source taken whole, only the alpha test can keep a pixel of alpha 0 out.
  GetD3DDevice()->SetRenderState(platform::D3DRS_SRCBLEND, platform::D3DBLEND_ONE);
  // Full red with alpha 0: if the alpha test let it through, the pixel would turn red.
  DrawQuad(nullptr, 0, 700, 20, 20, cColor(1, 0, 0, 0));
  // An alpha of 1/255 is the smallest that is not zero, and it passes the test. The two quads
  // overlap exactly, so red from the first and green from the second add up to about 127 each.
  DrawQuad(nullptr, 100, 700, 20, 20, cColor(0.5f, 0, 0, 1.0f / 255.0f));
  DrawQuad(nullptr, 100, 700, 20, 20, cColor(0, 0.5f, 0, 1.0f / 255.0f));
  std::vector<std::uint32_t> pixels = Read();
  EXPECT_EQ(At(pixels, 10, 58), 0xFF000000u);
  std::uint32_t p = At(pixels, 110, 58);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 127, 1);
  EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 127, 1);
  mGraphics->SetAdditiveBlend(false);
  // This state was set directly on the device, so it is put back by hand and not left to
  // SetAdditiveBlend.
  GetD3DDevice()->SetRenderState(platform::D3DRS_SRCBLEND, platform::D3DBLEND_SRCALPHA);
  mGraphics->EndFrame();
}

TEST_F(GraphicsTest, RenderTargetKeepsTheLargestAlphaWithSeparateMax) {
  ASSERT_TRUE(CreateDevice());
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  mGraphics->Clear(0, true);
  mGraphics->SetSeparateAlphaBlend(true, platform::D3DBLENDOP_MAX);
  // The fill has alpha 0 and a faint colour, so an untouched pixel can be told from one cleared to
  // plain zero.
  mGraphics->PushRenderTarget(0x00010101u);
  ASSERT_NE(mGraphics->GetCurrentRenderTarget(), nullptr);
  // The alphas pack to 191 and 63. An ordinary blend of the second over the first would leave
  // about 159, while the maximum leaves 191.
  DrawQuad(nullptr, 0, 0, 512, 768, cColor(1.0f, 1.0f, 1.0f, 0.75f));
  DrawQuad(nullptr, 0, 0, 512, 768, cColor(1.0f, 1.0f, 1.0f, 0.25f));
  // Read while the target is still pushed, so these are the target's pixels and not the back
  // buffer's.
  std::vector<std::uint32_t> target = Read();
  mGraphics->SetSeparateAlphaBlend(false, platform::D3DBLENDOP_ADD);
  // Alpha is the larger of the two draws, not their blend; the untouched half keeps the fill.
  EXPECT_EQ(At(target, 100, 100) >> 24, 191u);
  EXPECT_EQ(At(target, 900, 100), 0x00010101u);
  cDirectGraphicsTexture* popped = mGraphics->PopRenderTarget();
  EXPECT_NE(popped, nullptr);
  EXPECT_EQ(mGraphics->GetCurrentRenderTarget(), nullptr);
  EXPECT_EQ(mGraphics->GetRenderTargetIndex(), -1);
  mGraphics->EndFrame();
}

TEST_F(GraphicsTest, RenderTargetStackEndsOnTheBackBuffer) {
  ASSERT_TRUE(CreateDevice());
  // Popping an empty stack is allowed and gives null.
  EXPECT_EQ(mGraphics->PopRenderTarget(), nullptr);
  mGraphics->PushRenderTarget(0);
  mGraphics->PushRenderTarget(0);
  EXPECT_EQ(mGraphics->GetRenderTargetCount(), 2u);
  EXPECT_NE(mGraphics->PopRenderTarget(), nullptr);
  // The index is that of the top entry, counted from 0; it is -1 once the stack is empty.
  EXPECT_EQ(mGraphics->GetRenderTargetIndex(), 0);
  EXPECT_NE(mGraphics->PopRenderTarget(), nullptr);
  EXPECT_EQ(mGraphics->GetCurrentRenderTarget(), nullptr);
  std::uint32_t w = 0, h = 0;
  // The size shows which surface is current again: 1024 by 768 is the back buffer.
  Read(&w, &h);
  EXPECT_EQ(w, 1024u);
  EXPECT_EQ(h, 768u);
  // A reset empties the stack; the next push makes a fresh target.
  EXPECT_TRUE(mGraphics->ResetDevice(mGraphics->GetCurrentMode()));
  EXPECT_EQ(mGraphics->GetRenderTargetCount(), 0u);
}

// A frame that drew into a render target, drew that target as a texture and drew from
// a dynamic buffer leaves them bound on the device; a mode change must still reset.
TEST_F(GraphicsTest, ResetSucceedsAfterAFrameUsingATargetAsTextureAndADynamicBuffer) {
  ASSERT_TRUE(CreateDevice());
  cVertexBuffer dynamic(platform::D3DFVF_XYZ, nullptr, 0);
  dynamic.SetFlags(cVertexBuffer::kDynamic, true);
  // D3DFVF_XYZ takes three floats per vertex, so nine floats make the three vertices of one
  // triangle.
  const float triangle[9] = {0, 0, 0.5f, 100, 0, 0.5f, 0, 100, 0.5f};
  dynamic.SetData(0, triangle, 3);
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  mGraphics->PushRenderTarget(0xFF102030u);
  DrawQuad(nullptr, 0, 0, 64, 64, cColor(1.0f, 0.0f, 0.0f, 1.0f));
  cDirectGraphicsTexture* target = mGraphics->PopRenderTarget();
  ASSERT_NE(target, nullptr);
  // Drawn after the pop, so the target is no longer being drawn into while it serves as a texture.
  DrawQuad(target, 0, 0, 256, 256, cColor(1.0f, 1.0f, 1.0f, 1.0f));
  dynamic.Bind();
  EXPECT_EQ(GetD3DDevice()->DrawPrimitive(platform::D3DPT_TRIANGLELIST, 0, 1), platform::kGfxOk);
  mGraphics->EndFrame();
  EXPECT_TRUE(mGraphics->ResetDevice(mGraphics->GetCurrentMode()));
  EXPECT_EQ(GetD3DDevice()->TestCooperativeLevel(), platform::kGfxOk);
  // The device draws again after the reset.
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  DrawQuad(nullptr, 0, 0, 1024, 768, cColor(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(At(Read(), 10, 10), 0xFF00FF00u);
  mGraphics->EndFrame();
  // Clearing the flag takes the buffer off the list of things to restore after a device loss
  // before the object itself goes.
  dynamic.SetFlags(cVertexBuffer::kDynamic, false);
}

TEST_F(GraphicsTest, ScissorFollowsTheCameraClipBox) {
  ASSERT_TRUE(CreateDevice());
  mGraphics->BeginFrame();
  mCamera.SetOrtho(0.5f, -0.5f, 1024.0f, 768.0f, 1.0f, 2000.0f);
  cMatrix look;
  look.SetLookAt(cVector3(0, 0, -1800), cVector3(0, 0, 0));
  mCamera.SetView(look);
  mCamera.SetClipBox(true, cBox(cVector3(100, 100, 0), cVector3(200, 300, 0)));
  // The camera is shifted by half a pixel and screen y runs downwards. So x 100 becomes 99.5, and
  // the box's upper edge at 300 becomes 768 - 300 - 0.5 = 467.5, the smaller screen y.
  EXPECT_FLOAT_EQ(mCamera.GetScreenBox().min.x, 99.5f);
  EXPECT_FLOAT_EQ(mCamera.GetScreenBox().min.y, 467.5f);
  EXPECT_FLOAT_EQ(mCamera.GetScreenBox().max.x, 199.5f);
  EXPECT_FLOAT_EQ(mCamera.GetScreenBox().max.y, 667.5f);
  mCamera.Apply();
  EXPECT_TRUE(mGraphics->GetScissor());
  DrawQuad(nullptr, 0, 0, 1024, 768, cColor(1, 1, 1, 1));
  std::vector<std::uint32_t> pixels = Read();
  // The box covers columns 99 to 198 and rows 467 to 666, exactly 100 by 200 pixels. Two opposite
  // corners are checked inside, then one pixel beyond each side.
  EXPECT_EQ(At(pixels, 99, 467), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 198, 666), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 98, 467), 0xFF000000u);
  EXPECT_EQ(At(pixels, 99, 466), 0xFF000000u);
  EXPECT_EQ(At(pixels, 199, 666), 0xFF000000u);
  EXPECT_EQ(At(pixels, 198, 667), 0xFF000000u);
  // Switching the clip off switches the test off.
  mCamera.SetClipBox(false, cBox());
  mCamera.Apply();
  EXPECT_FALSE(mGraphics->GetScissor());
  mGraphics->EndFrame();
}

TEST_F(GraphicsTest, WideModeDrawsBetweenSideBars) {
  // The content is 960 x 768 (aspect 1.25) on a wider desktop: a 1024 x 768 back buffer
  // gets a centred 960-pixel column.
  VideoMode content;
  content.width = 960;
  content.wide = true;
  float desktop = static_cast<float>(cWin32Data::Instance()->GetScreenWidth()) /
                  static_cast<float>(cWin32Data::Instance()->GetScreenHeight());
  // The bars need a desktop wider than the content's 960 / 768 = 1.25; otherwise there is nothing
  // to test.
  if (desktop - 1.25f <= 0.0001f) GTEST_SKIP() << "the desktop is not wider than 5:4";
  ASSERT_TRUE(CreateDevice(content));
  VideoMode mode;
  mode.wide = true;
  ASSERT_TRUE(mGraphics->ResetDevice(mode));
  // The bars share what the column leaves over: (1024 - 960) / 2 = 32 on each side, so the content
  // fills columns 32 to 991.
  EXPECT_EQ(StoredViewport().x, 32u);
  EXPECT_EQ(StoredViewport().width, 960u);
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  DrawQuad(nullptr, 0, 0, 1024, 768, cColor(1, 1, 1, 1));
  std::vector<std::uint32_t> pixels = Read();
  EXPECT_EQ(At(pixels, 31, 384), 0xFF000000u);
  EXPECT_EQ(At(pixels, 32, 384), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 991, 384), 0xFFFFFFFFu);
  EXPECT_EQ(At(pixels, 992, 384), 0xFF000000u);
  mGraphics->EndFrame();
}

TEST_F(GraphicsTest, FailedCreationLogsBothAttemptsAndShowsTheBox) {
  LogCapture log;
  platform::SetTestRecordErrorBoxes(true);
  // An attempt uses up two failures, as the next test shows by succeeding on its second attempt
  // after two. Four therefore make both attempts fail.
  platform::SetTestDeviceCreationFailures(4);
  EXPECT_FALSE(CreateDevice());
  // Put back at once, so that later tests can create a device.
  platform::SetTestDeviceCreationFailures(0);
  EXPECT_EQ(platform::LastErrorBoxForTests(), "Error|Unable to create D3D Device. Now exiting...");
  platform::SetTestRecordErrorBoxes(false);
  std::string text = log.Text();
  EXPECT_NE(text.find("Tried create device: ( 1024, 768, 0 )\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Tried D3DFMT_D16 create device: ( 1024, 768, 0 )\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Hasn't suitable D3D Device. Unable to continue..."), std::string::npos) << text;
  EXPECT_EQ(GetD3DDevice(), nullptr);
}

TEST_F(GraphicsTest, SecondAttemptWithSixteenBitDepthSucceeds) {
  // Just enough failures for the first attempt, leaving the one with D3DFMT_D16 to succeed.
  platform::SetTestDeviceCreationFailures(2);
  EXPECT_TRUE(CreateDevice());
  platform::SetTestDeviceCreationFailures(0);
  EXPECT_NE(GetD3DDevice(), nullptr);
}

TEST_F(GraphicsTest, ActivationResetsOnlyALostDevice) {
  ASSERT_TRUE(CreateDevice());
  cVertexBuffer dynamic(platform::D3DFVF_XYZ, nullptr, 0);
  dynamic.SetFlags(cVertexBuffer::kDynamic, true);
  // Set a second time on purpose: the buffer must still be listed once, or it would be restored
  // twice.
  dynamic.SetFlags(cVertexBuffer::kDynamic, true);
  EXPECT_EQ(LostDeviceList().size(), 1u);
  dynamic.SetCount(6);
  // Activation with a device that was not lost must leave the buffer's contents alone.
  mGraphics->OnWindowEvent(true);
  EXPECT_EQ(dynamic.GetFlags() & cVertexBuffer::kContentsLost, 0u);
  platform::InjectDeviceLoss();
  // Losing focus does not reset the device, so it still reports that it needs a reset; the
  // activation after it does the work.
  mGraphics->OnWindowEvent(false);
  EXPECT_EQ(GetD3DDevice()->TestCooperativeLevel(), platform::kGfxDeviceNotReset);
  mGraphics->OnWindowEvent(true);
  EXPECT_EQ(GetD3DDevice()->TestCooperativeLevel(), platform::kGfxOk);
  // The buffer is made again with the same count and capacity, but its data is gone. The flag
  // tells its user to write the vertices again.
  EXPECT_NE(dynamic.GetFlags() & cVertexBuffer::kContentsLost, 0u);
  EXPECT_EQ(dynamic.GetCount(), 6u);
  EXPECT_EQ(dynamic.GetCapacity(), 6u);
  EXPECT_NE(dynamic.GetD3DBuffer(), nullptr);
  // Leaving dynamic mode also releases the device buffer, so the pointer is null afterwards.
  dynamic.SetFlags(cVertexBuffer::kDynamic, false);
  EXPECT_TRUE(LostDeviceList().empty());
  EXPECT_EQ(dynamic.GetD3DBuffer(), nullptr);
}

TEST_F(GraphicsTest, TextureMadeOnALoaderThreadDrawsOnTheRenderThread) {
  ASSERT_TRUE(CreateDevice());
  std::string bytes = PngBytes(std::vector<std::uint32_t>(64, 0xFF20C040u), 8, 8);
  cDirectGraphicsTexture texture;
  // Written by the loader thread and read here after the join, so the two accesses cannot overlap.
  bool loaded = false;
  std::thread loader([&] { loaded = LoadTexture(texture, bytes); });
  // The render thread keeps drawing meanwhile.
  for (int i = 0; i < 3; ++i) {
    mGraphics->BeginFrame();
    mGraphics->EndFrame();
  }
  loader.join();
  ASSERT_TRUE(loaded);
  mGraphics->BeginFrame();
  ApplyScreenCamera();
  // Units 760 to 768 are the top eight pixel rows, so pixel 4,4 lies in the middle of the quad.
  DrawQuad(&texture, 0, 760, 8, 8, cColor(1, 1, 1, 1));
  EXPECT_EQ(At(Read(), 4, 4), 0xFF20C040u);
  mGraphics->EndFrame();
  // Released on another thread, deleted on the render thread's next GL work.
  std::thread releaser([&] { texture.Create(4, 4, 2, platform::D3DPOOL_MANAGED, false); });
  releaser.join();
  mGraphics->BeginFrame();
  mGraphics->EndFrame();
}

TEST_F(GraphicsTest, BackBufferOfTheVirtualScreenSizeDrawsWithoutScaling) {
  ASSERT_TRUE(CreateDevice());
  platform::SurfaceDesc desc;
  mGraphics->GetBackBuffer()->GetDesc(&desc);
  EXPECT_EQ(desc.width, 1024u);
  EXPECT_EQ(desc.height, 768u);
  // An offset of 0 and the full width mean no side bars, unlike the 32 and 960 of the wide mode.
  EXPECT_EQ(StoredViewport().x, 0u);
  EXPECT_EQ(StoredViewport().width, 1024u);
}

// A camera after the device has no viewport to unproject the mouse with, rather than the
// gone device's.
TEST_F(GraphicsTest, TheViewportGoesWithTheGraphicsService) {
  ASSERT_TRUE(CreateDevice());
  // Shows that a viewport was stored to begin with, so the zeros below come from the teardown.
  ASSERT_EQ(StoredViewport().width, 1024u);
  DestroyServices();
  EXPECT_EQ(StoredViewport().width, 0u);
  EXPECT_EQ(StoredViewport().height, 0u);
  EXPECT_FALSE(ShadersOn());
}

}  // namespace
