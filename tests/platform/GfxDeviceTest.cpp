// The device layer driven directly on Mesa's offscreen GL.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_math.h"
#include "platform/window/window.h"

using namespace platform;

namespace {

std::intptr_t Procedure(WindowHandle, const Message&) { return 0; }

std::vector<std::string>& Diagnostics() {
  static std::vector<std::string> lines;
  return lines;
}
void Collect(const char* text) { Diagnostics().push_back(text); }

struct QuadVertex {
  float x, y, z, u, v;
};

class GfxDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterWindowClass("gfx-test", &Procedure);
    mWindow = CreateAppWindow("gfx-test", "gfx", WindowStyle::Windowed, 0, 0, 64, 64, nullptr);
    ASSERT_NE(mWindow, nullptr);
    mSystem = CreateGraphicsSystem(31);
    ASSERT_NE(mSystem, nullptr);
    PresentParameters pp;
    pp.backBufferWidth = kWidth;
    pp.backBufferHeight = kHeight;
    pp.deviceWindow = mWindow;
    pp.windowed = true;
    pp.enableAutoDepthStencil = true;
    pp.autoDepthStencilFormat = D3DFMT_D24S8;
    ASSERT_EQ(mSystem->CreateDevice(0, D3DDEVTYPE_HAL, mWindow, 0x44, &pp, &mDevice), kGfxOk);
    SetGfxDiagnosticSink(&Collect);
    Diagnostics().clear();
  }
  void TearDown() override {
    SetGfxDiagnosticSink(nullptr);
    if (mDevice) mDevice->Release();
    if (mSystem) mSystem->Release();
    DestroyAppWindow(mWindow);
    UnregisterWindowClass("gfx-test");
  }

  // A pixel-aligned projection of the back buffer: x right, y down, in pixels.
  void PixelProjection() {
    GfxMatrix projection;
    MatrixOrthoOffCenterLH(&projection, 0.0f, kWidth, kHeight, 0.0f, 0.0f, 1.0f);
    mDevice->SetTransform(D3DTS_PROJECTION, &projection);
    mDevice->SetRenderState(D3DRS_LIGHTING, 0);
    mDevice->SetRenderState(D3DRS_ZENABLE, 0);
    mDevice->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }

  // A quad covering pixels [x0, x1) x [y0, y1) in vertex buffer and index buffer.
  void BindQuad(float x0, float y0, float x1, float y1) {
    QuadVertex vertices[4] = {{x0 - 0.5f, y0 - 0.5f, 0, 0, 0}, {x1 - 0.5f, y0 - 0.5f, 0, 1, 0},
                              {x1 - 0.5f, y1 - 0.5f, 0, 1, 1}, {x0 - 0.5f, y1 - 0.5f, 0, 0, 1}};
    std::uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
    ASSERT_EQ(mDevice->CreateVertexBuffer(sizeof vertices, D3DUSAGE_WRITEONLY, 0x102, D3DPOOL_MANAGED, &mVb), kGfxOk);
    ASSERT_EQ(mDevice->CreateIndexBuffer(sizeof indices, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &mIb), kGfxOk);
    void* data = nullptr;
    mVb->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices, sizeof vertices);
    mVb->Unlock();
    mIb->Lock(0, 0, &data, 0);
    std::memcpy(data, indices, sizeof indices);
    mIb->Unlock();
    mDevice->SetStreamSource(0, mVb, 0, sizeof(QuadVertex));
    mDevice->SetFVF(0x102);
    mDevice->SetIndices(mIb);
  }

  void ReleaseQuad() {
    mDevice->SetStreamSource(0, nullptr, 0, 0);
    mDevice->SetIndices(nullptr);
    if (mVb) mVb->Release();
    if (mIb) mIb->Release();
    mVb = nullptr;
    mIb = nullptr;
  }

  std::vector<std::uint32_t> Read() {
    std::vector<std::uint32_t> pixels;
    std::uint32_t w = 0, h = 0;
    EXPECT_EQ(mDevice->ReadRenderTarget(&pixels, &w, &h), kGfxOk);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    return pixels;
  }

  static constexpr std::uint32_t kWidth = 16, kHeight = 8;
  WindowHandle mWindow = nullptr;
  GraphicsSystem* mSystem = nullptr;
  Device* mDevice = nullptr;
  VertexBuffer* mVb = nullptr;
  IndexBuffer* mIb = nullptr;
};

TEST_F(GfxDevice, PointFilteredQuadCopiesTexelsExactly) {
  Texture* texture = nullptr;
  ASSERT_EQ(mDevice->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), kGfxOk);
  LockedRect locked;
  ASSERT_EQ(texture->LockRect(0, &locked, 0), kGfxOk);
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x)
      reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked.bits) + y * locked.pitch)[x] =
          0xFF000000u | (x * 16) << 16 | (y * 32) << 8 | ((x + y) & 1) * 0xFF;
  texture->UnlockRect(0);
  PixelProjection();
  BindQuad(0, 0, kWidth, kHeight);
  mDevice->SetTexture(0, texture);
  mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  ASSERT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk);
  std::vector<std::uint32_t> pixels = Read();
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x)
      EXPECT_EQ(pixels[y * kWidth + x], 0xFF000000u | (x * 16) << 16 | (y * 32) << 8 | ((x + y) & 1) * 0xFF)
          << x << "," << y;
  mDevice->SetTexture(0, nullptr);
  texture->Release();
  ReleaseQuad();
}

TEST_F(GfxDevice, DrawOutsideTheVertexBufferIsRefusedWithALine) {
  PixelProjection();
  BindQuad(0, 0, 4, 4);
  // Base vertex 1 makes index 3 name vertex 4 of a four-vertex buffer.
  EXPECT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 1, 0, 4, 0, 2), kGfxInvalidCall);
  // Seven indices do not exist in a buffer of six.
  EXPECT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 3, 2), kGfxInvalidCall);
  ASSERT_EQ(Diagnostics().size(), 2u);
  EXPECT_EQ(Diagnostics()[0], "Draw refused: vertices 1..4 outside the vertex buffer of 4\n");
  EXPECT_EQ(Diagnostics()[1], "Draw refused: indices 3..8 outside the index buffer of 6\n");
  std::vector<std::uint32_t> pixels = Read();
  EXPECT_EQ(pixels[0], 0xFF000000u);
  ReleaseQuad();
}

TEST_F(GfxDevice, InjectedLossLastsUntilReset) {
  EXPECT_EQ(mDevice->TestCooperativeLevel(), kGfxOk);
  InjectDeviceLoss();
  EXPECT_EQ(mDevice->TestCooperativeLevel(), kGfxDeviceNotReset);
  PresentParameters pp;
  pp.backBufferWidth = 8;
  pp.backBufferHeight = 4;
  pp.deviceWindow = mWindow;
  pp.enableAutoDepthStencil = true;
  EXPECT_EQ(mDevice->Reset(&pp), kGfxOk);
  EXPECT_EQ(mDevice->TestCooperativeLevel(), kGfxOk);
  Surface* back = nullptr;
  ASSERT_EQ(mDevice->GetBackBuffer(&back), kGfxOk);
  SurfaceDesc desc;
  back->GetDesc(&desc);
  EXPECT_EQ(desc.width, 8u);
  EXPECT_EQ(desc.height, 4u);
  back->Release();
}

TEST_F(GfxDevice, ResetIsRefusedWhileDefaultPoolResourcesLive) {
  Texture* target = nullptr;
  ASSERT_EQ(mDevice->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target), kGfxOk);
  PresentParameters pp;
  pp.deviceWindow = mWindow;
  EXPECT_EQ(mDevice->Reset(&pp), kGfxInvalidCall);
  target->Release();
  EXPECT_EQ(mDevice->Reset(&pp), kGfxOk);
}

TEST_F(GfxDevice, SecondDeviceAndInjectedCreationFailureAreRefused) {
  PresentParameters pp;
  pp.deviceWindow = mWindow;
  Device* second = nullptr;
  EXPECT_EQ(mSystem->CreateDevice(0, D3DDEVTYPE_HAL, mWindow, 0x44, &pp, &second), kGfxInvalidCall);
  SetTestDeviceCreationFailures(1);
  EXPECT_EQ(mSystem->CreateDevice(0, D3DDEVTYPE_HAL, mWindow, 0x44, &pp, &second), kGfxNotAvailable);
  EXPECT_EQ(second, nullptr);
}

}  // namespace
