// The device layer driven directly on Mesa's offscreen GL.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_math.h"
#include "platform/input/input.h"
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

// The texels of each 32-bit format reach the back buffer exactly, blended by their alpha
// over black: the alpha of A8R8G8B8 as stored, the unused byte of X8R8G8B8 read as opaque.
TEST_F(GfxDevice, PointFilteredQuadCopiesTexelsExactly) {
  struct Case {
    const char* name;
    Format format;
    std::uint32_t storedAlpha;
    bool shown;
  };
  const Case cases[] = {{"A8R8G8B8 opaque", D3DFMT_A8R8G8B8, 0xFF, true},
                        {"A8R8G8B8 clear", D3DFMT_A8R8G8B8, 0x00, false},
                        {"X8R8G8B8", D3DFMT_X8R8G8B8, 0x00, true}};
  mDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  mDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  mDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  PixelProjection();
  BindQuad(0, 0, kWidth, kHeight);
  for (const Case& c : cases) {
    auto texel = [](std::uint32_t x, std::uint32_t y, std::uint32_t alpha) {
      return alpha << 24 | (x * 16) << 16 | (y * 32) << 8 | ((x + y) & 1) * 0xFF;
    };
    Texture* texture = nullptr;
    ASSERT_EQ(mDevice->CreateTexture(kWidth, kHeight, 1, 0, c.format, D3DPOOL_MANAGED, &texture), kGfxOk) << c.name;
    LockedRect locked;
    ASSERT_EQ(texture->LockRect(0, &locked, 0), kGfxOk) << c.name;
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x)
        reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked.bits) + y * locked.pitch)[x] =
            texel(x, y, c.storedAlpha);
    texture->UnlockRect(0);
    ASSERT_EQ(mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), kGfxOk);
    mDevice->SetTexture(0, texture);
    mDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    ASSERT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk) << c.name;
    std::vector<std::uint32_t> pixels = Read();
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x)
        EXPECT_EQ(pixels[y * kWidth + x], c.shown ? texel(x, y, 0xFF) : 0xFF000000u) << c.name << " " << x << "," << y;
    mDevice->SetTexture(0, nullptr);
    texture->Release();
  }
  ReleaseQuad();
}

// While it fills no pixels (a scripted session's frames that nobody looks at) clears and
// draws leave the target as it was, with the engine's own scissor on or off; switched back,
// the next draw and clear fill again.
TEST_F(GfxDevice, FillingNoPixelsLeavesTheTargetAsItWasUntilSwitchedBack) {
  constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
  PixelProjection();
  BindQuad(0, 0, kWidth, kHeight);
  Texture* blue = nullptr;
  ASSERT_EQ(mDevice->CreateTexture(kWidth, kHeight, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &blue), kGfxOk);
  LockedRect locked;
  ASSERT_EQ(blue->LockRect(0, &locked, 0), kGfxOk);
  for (std::uint32_t y = 0; y < kHeight; ++y)
    std::fill_n(reinterpret_cast<std::uint32_t*>(static_cast<char*>(locked.bits) + y * locked.pitch), kWidth, kBlue);
  blue->UnlockRect(0);
  mDevice->SetTexture(0, blue);
  const ScissorRect whole{0, 0, kWidth, kHeight};
  mDevice->SetScissorRect(&whole);
  auto everywhere = [this](std::uint32_t colour) {
    const std::vector<std::uint32_t> pixels = Read();
    return std::count(pixels.begin(), pixels.end(), colour) == static_cast<std::ptrdiff_t>(pixels.size());
  };
  for (std::uint32_t scissor : {0u, 1u}) {
    SCOPED_TRACE(scissor ? "the engine's scissor on" : "the engine's scissor off");
    mDevice->SetRenderState(D3DRS_SCISSORTESTENABLE, scissor);
    ASSERT_EQ(mDevice->Clear(D3DCLEAR_TARGET, kRed, 1.0f, 0), kGfxOk);
    SetTestFillNoPixels(true);
    EXPECT_EQ(mDevice->Clear(D3DCLEAR_TARGET, kGreen, 1.0f, 0), kGfxOk);
    EXPECT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk);
    EXPECT_TRUE(everywhere(kRed)) << "filled while it should fill nothing";
    SetTestFillNoPixels(false);
    ASSERT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk);
    EXPECT_TRUE(everywhere(kBlue)) << "the draw after the switch fills nothing";
    ASSERT_EQ(mDevice->Clear(D3DCLEAR_TARGET, kGreen, 1.0f, 0), kGfxOk);
    EXPECT_TRUE(everywhere(kGreen)) << "the clear after the switch fills nothing";
  }
  mDevice->SetTexture(0, nullptr);
  blue->Release();
  ReleaseQuad();
}

// The device's window going first takes its context along: from then on the device
// refuses what needs GL, and its release still deletes the context.
TEST_F(GfxDevice, AfterItsWindowIsDestroyedTheDeviceTouchesNoGl) {
  PixelProjection();
  BindQuad(0, 0, 4, 4);
  ASSERT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk);
  DestroyAppWindow(mWindow);
  mWindow = nullptr;
  EXPECT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxInvalidCall);
  EXPECT_EQ(mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), kGfxInvalidCall);
  std::vector<std::uint32_t> pixels;
  EXPECT_EQ(mDevice->ReadRenderTarget(&pixels, nullptr, nullptr), kGfxInvalidCall);
  ReleaseQuad();
}

// Once the display is gone, the driver would meet the dead connection on its next call and
// fault: the device then leaves GL alone, and what it drew before stays as it was.
TEST_F(GfxDevice, AfterTheDisplayIsLostTheDeviceTouchesNoGl) {
  constexpr std::uint32_t kRed = 0xFFFF0000u;
  PixelProjection();
  BindQuad(0, 0, kWidth, kHeight);
  ASSERT_EQ(mDevice->Clear(D3DCLEAR_TARGET, kRed, 1.0f, 0), kGfxOk);
  SetTestDisplayLost(true);
  EXPECT_EQ(mDevice->BeginScene(), kGfxOk);
  EXPECT_EQ(mDevice->Clear(D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0), kGfxInvalidCall);
  mDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF0000FFu);
  EXPECT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxInvalidCall);
  EXPECT_EQ(mDevice->EndScene(), kGfxOk);
  EXPECT_EQ(mDevice->Present(), kGfxInvalidCall);
  SetTestDisplayLost(false);
  const std::vector<std::uint32_t> pixels = Read();
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kRed), static_cast<std::ptrdiff_t>(pixels.size()));
  ReleaseQuad();
}

// What the device keeps from draw to draw (the per-draw values, the camera, the program
// chosen for an identity texture matrix) follows every change made between two draws: the
// second draw of a quad over a red | green texture shows the change.
struct BetweenDraws {
  const char* name;
  void (*before)(Device*);  // after the frame's set-up, before the first draw
  void (*change)(Device*, Texture* blue);
  std::uint32_t x, y, expected;  // a pixel of the second draw
};

GfxMatrix Moved(float x) {
  GfxMatrix m;
  MatrixIdentity(&m);
  m.m[3][0] = x;
  return m;
}

GfxMatrix HalfTextureAcross() {
  GfxMatrix m;
  MatrixIdentity(&m);
  m.m[2][0] = 0.5f;  // u + 0.5: the quad's left half samples the green texel
  return m;
}

const BetweenDraws kBetweenDraws[] = {
    {"world", nullptr,
     [](Device* d, Texture*) {
       GfxMatrix m = Moved(8);
       d->SetTransform(D3DTS_WORLD, &m);
     },
     9, 1, 0xFFFF0000u},
    {"view", nullptr,
     [](Device* d, Texture*) {
       GfxMatrix m = Moved(8);
       d->SetTransform(D3DTS_VIEW, &m);
     },
     9, 1, 0xFFFF0000u},
    {"projection", nullptr,
     [](Device* d, Texture*) {
       GfxMatrix m;
       MatrixOrthoOffCenterLH(&m, -8.0f, 8.0f, 8.0f, 0.0f, 0.0f, 1.0f);
       d->SetTransform(D3DTS_PROJECTION, &m);
     },
     9, 1, 0xFFFF0000u},
    {"viewport", nullptr,
     [](Device* d, Texture*) {
       Viewport v;
       v.x = 8;
       v.width = 8;
       v.height = 8;
       d->SetViewport(&v);
     },
     8, 1, 0xFFFF0000u},
    {"tint", nullptr, [](Device* d, Texture*) { d->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFF808080u); }, 1, 1,
     0xFF800000u},
    {"texture", nullptr, [](Device* d, Texture* blue) { d->SetTexture(0, blue); }, 1, 1, 0xFF0000FFu},
    {"texture matrix from the identity", nullptr,
     [](Device* d, Texture*) {
       GfxMatrix m = HalfTextureAcross();
       d->SetTransform(D3DTS_TEXTURE0, &m);
     },
     1, 1, 0xFF00FF00u},
    {"texture matrix back to the identity",
     [](Device* d) {
       GfxMatrix m = HalfTextureAcross();
       d->SetTransform(D3DTS_TEXTURE0, &m);
     },
     [](Device* d, Texture*) {
       GfxMatrix m;
       MatrixIdentity(&m);
       d->SetTransform(D3DTS_TEXTURE0, &m);
     },
     1, 1, 0xFFFF0000u},
};

TEST_F(GfxDevice, EveryChangeBetweenTwoDrawsReachesTheSecond) {
  auto make = [&](std::uint32_t width, std::uint32_t left, std::uint32_t right) {
    Texture* texture = nullptr;
    EXPECT_EQ(mDevice->CreateTexture(width, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), kGfxOk);
    LockedRect locked;
    EXPECT_EQ(texture->LockRect(0, &locked, 0), kGfxOk);
    auto* texels = static_cast<std::uint32_t*>(locked.bits);
    texels[0] = left;
    if (width > 1) texels[1] = right;
    texture->UnlockRect(0);
    return texture;
  };
  Texture* redGreen = make(2, 0xFFFF0000u, 0xFF00FF00u);
  Texture* blue = make(1, 0xFF0000FFu, 0);
  BindQuad(0, 0, 4, 4);
  for (const BetweenDraws& c : kBetweenDraws) {
    SCOPED_TRACE(c.name);
    Viewport whole;
    whole.width = kWidth;
    whole.height = kHeight;
    mDevice->SetViewport(&whole);
    GfxMatrix identity;
    MatrixIdentity(&identity);
    mDevice->SetTransform(D3DTS_WORLD, &identity);
    mDevice->SetTransform(D3DTS_VIEW, &identity);
    mDevice->SetTransform(D3DTS_TEXTURE0, &identity);
    PixelProjection();
    mDevice->SetRenderState(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu);
    mDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    mDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    mDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    mDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
    mDevice->SetTexture(0, redGreen);
    ASSERT_EQ(mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0), kGfxOk);
    if (c.before) c.before(mDevice);
    ASSERT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk);
    const std::uint32_t first = Read()[1 * kWidth + 1];
    c.change(mDevice, blue);
    ASSERT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk);
    std::vector<std::uint32_t> pixels = Read();
    EXPECT_EQ(pixels[c.y * kWidth + c.x], c.expected) << std::hex << pixels[c.y * kWidth + c.x];
    // The first draw had the states from before the change.
    EXPECT_EQ(first, c.before ? 0xFF00FF00u : 0xFFFF0000u) << std::hex << first;
  }
  mDevice->SetTexture(0, nullptr);
  ReleaseQuad();
  redGreen->Release();
  blue->Release();
}

// A window of another shape than the picture (a full-screen window on a 5:4 or 16:9
// display) shows it at its own shape between black bars, and the pointer is read in the
// picture's pixels.
TEST_F(GfxDevice, PresentKeepsThePicturesShapeAndThePointerFollowsIt) {
  ASSERT_EQ(mDevice->Clear(D3DCLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), kGfxOk);
  ASSERT_EQ(mDevice->Present(), kGfxOk);
  std::vector<std::uint32_t> window;
  std::uint32_t w = 0, h = 0;
  ASSERT_TRUE(ReadWindowForTests(mWindow, &window, &w, &h));
  ASSERT_EQ(w, 64u);
  ASSERT_EQ(h, 64u);
  // The 16 x 8 picture becomes 64 x 32 in the middle rows.
  struct Pixel {
    std::uint32_t x, y, argb;
  };
  for (const Pixel& p : {Pixel{32, 4, 0xFF000000u}, Pixel{32, 15, 0xFF000000u}, Pixel{32, 16, 0xFFFF0000u},
                         Pixel{0, 32, 0xFFFF0000u}, Pixel{63, 47, 0xFFFF0000u}, Pixel{32, 48, 0xFF000000u},
                         Pixel{32, 60, 0xFF000000u}})
    EXPECT_EQ(window[p.y * w + p.x], p.argb) << p.x << "," << p.y;

  float x = 0, y = 0;
  InjectCursorPosition(32.0f, 32.0f);
  GetCursorClientPosition(mWindow, &x, &y);
  EXPECT_EQ(x, 8.0f);
  EXPECT_EQ(y, 4.0f);
  InjectCursorPosition(0.0f, 16.0f);
  GetCursorClientPosition(mWindow, &x, &y);
  EXPECT_EQ(x, 0.0f);
  EXPECT_EQ(y, 0.0f);

  // A press is read where it was made, through the bars as the pointer is.
  SetTestFocus(1);
  InjectCursorPosition(32.0f, 32.0f);
  InjectMouseButton(0, true);
  InjectCursorPosition(0.0f, 16.0f);
  MouseButtons buttons;
  const bool read = ReadMouse(&buttons, mWindow);
  SetTestFocus(-1);
  ResetInputForTests();
  ClearInjectedCursorPosition();
  ASSERT_TRUE(read);
  ASSERT_TRUE(buttons.placed[0]);
  EXPECT_EQ(buttons.x[0], 8.0f);
  EXPECT_EQ(buttons.y[0], 4.0f);
  EXPECT_FALSE(buttons.placed[1]) << "a button that never moved";
}

// Input is read before the frame presents, so after each step of a resize (a drag,
// maximise, full screen) the pointer must already map through the bars of the new size:
// the same as after the next Present, the window's middle on the picture's middle and the
// picture's edge on its first pixel.
TEST_F(GfxDevice, AfterAResizeThePointerMapsThroughTheNewBarsBeforeTheNextPresent) {
  PresentParameters pp;
  pp.backBufferWidth = 1024;
  pp.backBufferHeight = 768;
  pp.deviceWindow = mWindow;
  pp.windowed = true;
  ASSERT_EQ(mDevice->Reset(&pp), kGfxOk);
  ASSERT_EQ(mDevice->Present(), kGfxOk);  // at 64 x 64
  struct Size {
    int width, height;
  };
  for (const Size size : {Size{1001, 500}, Size{333, 777}, Size{801, 601}, Size{640, 480}, Size{1279, 1023}}) {
    PlaceWindow(mWindow, 0, 0, size.width, size.height, false);
    int w = 0, h = 0;
    GetClientSize(mWindow, &w, &h);
    ASSERT_EQ(w, size.width);
    ASSERT_EQ(h, size.height);
    // The picture's size in the window, in whole pixels at most one off.
    const bool sideBars = size.width * 3 > size.height * 4;
    const float shownWidth = sideBars ? size.height * 4.0f / 3.0f : static_cast<float>(size.width);
    const float shownHeight = sideBars ? static_cast<float>(size.height) : size.width * 3.0f / 4.0f;
    const float left = (size.width - shownWidth) / 2, top = (size.height - shownHeight) / 2;
    const float slack = 1024.0f / shownWidth + 0.01f;
    struct Point {
      float x, y, pictureX, pictureY;
    };
    const Point points[] = {{size.width / 2.0f, size.height / 2.0f, 512, 384},
                            {left, top, 0, 0},
                            {left + shownWidth, top + shownHeight, 1024, 768}};
    float before[3][2];
    for (int i = 0; i < 3; ++i) {
      InjectCursorPosition(points[i].x, points[i].y);
      GetCursorClientPosition(mWindow, &before[i][0], &before[i][1]);
      EXPECT_NEAR(before[i][0], points[i].pictureX, slack) << size.width << "x" << size.height << " point " << i;
      EXPECT_NEAR(before[i][1], points[i].pictureY, slack) << size.width << "x" << size.height << " point " << i;
    }
    ASSERT_EQ(mDevice->Present(), kGfxOk);
    for (int i = 0; i < 3; ++i) {
      float x = 0, y = 0;
      InjectCursorPosition(points[i].x, points[i].y);
      GetCursorClientPosition(mWindow, &x, &y);
      EXPECT_EQ(x, before[i][0]) << size.width << "x" << size.height << " point " << i;
      EXPECT_EQ(y, before[i][1]) << size.width << "x" << size.height << " point " << i;
    }
  }
  ClearInjectedCursorPosition();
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

// Indexed blending with three weights, the way skinned models draw, for every blended
// vertex format: half the vertex goes with the matrix of its first index (8 pixels right)
// and what the weights leave with the matrix of the last index used (8 right, 8 down),
// which puts a 4 x 4 quad at (8, 4); a vertex with indices only takes its first matrix.
TEST_F(GfxDevice, IndexedBlendingWithThreeWeightsMovesEveryBlendedFormat) {
  struct Case {
    const char* name;
    std::uint32_t fvf;  // 0: declared
    int weights;        // floats in the vertex
    std::uint8_t indexType;
  };
  const Case cases[] = {
      {"XYZB1 indices only", D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4, 0, D3DDECLTYPE_UBYTE4},
      {"XYZB2", D3DFVF_XYZB2 | D3DFVF_LASTBETA_UBYTE4, 1, D3DDECLTYPE_UBYTE4},
      {"XYZB3", D3DFVF_XYZB3 | D3DFVF_LASTBETA_UBYTE4, 2, D3DDECLTYPE_UBYTE4},
      {"XYZB4", D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4, 3, D3DDECLTYPE_UBYTE4},
      {"XYZB5", D3DFVF_XYZB5 | D3DFVF_LASTBETA_UBYTE4, 4, D3DDECLTYPE_UBYTE4},
      {"XYZB3 colour indices", D3DFVF_XYZB3 | D3DFVF_LASTBETA_D3DCOLOR, 2, D3DDECLTYPE_UBYTE4},
      {"declared, indices only", 0, 0, D3DDECLTYPE_UBYTE4},
      {"declared, one weight", 0, 1, D3DDECLTYPE_UBYTE4},
      {"declared, two weights", 0, 2, D3DDECLTYPE_UBYTE4},
      {"declared, three weights", 0, 3, D3DDECLTYPE_UBYTE4},
      {"declared, colour indices", 0, 3, D3DDECLTYPE_D3DCOLOR},
  };
  PixelProjection();
  GfxMatrix first, last;
  MatrixIdentity(&first);
  first.m[3][0] = 8;
  MatrixIdentity(&last);
  last.m[3][0] = 8;
  last.m[3][1] = 8;
  mDevice->SetTransform(WorldMatrixState(2), &first);
  mDevice->SetTransform(WorldMatrixState(5), &last);
  mDevice->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_3WEIGHTS);
  mDevice->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
  for (const Case& c : cases) {
    mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    const float corners[4][2] = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
    std::vector<std::uint8_t> bytes;
    for (const auto& corner : corners) {
      float position[3] = {corner[0] - 0.5f, corner[1] - 0.5f, 0};
      bytes.insert(bytes.end(), reinterpret_cast<std::uint8_t*>(position), reinterpret_cast<std::uint8_t*>(position) + 12);
      // The first weight 0.5, the other explicit ones 0; a fourth one is never read.
      float weights[4] = {0.5f, 0.0f, 0.0f, 0.9f};
      const auto* w = reinterpret_cast<std::uint8_t*>(weights);
      bytes.insert(bytes.end(), w, w + 4 * c.weights);
      std::uint8_t indices[4] = {2, 0, 0, 0};
      indices[std::min(c.weights, 3)] = c.weights > 0 ? 5 : 2;
      bytes.insert(bytes.end(), indices, indices + 4);
    }
    std::uint32_t stride = static_cast<std::uint32_t>(bytes.size() / 4);
    VertexDeclaration* declaration = nullptr;
    if (c.fvf) {
      mDevice->SetFVF(c.fvf);
    } else {
      std::vector<VertexElement> elements = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}};
      if (c.weights > 0)
        elements.push_back({0, 12, static_cast<std::uint8_t>(D3DDECLTYPE_FLOAT1 + c.weights - 1), 0,
                            D3DDECLUSAGE_BLENDWEIGHT, 0});
      elements.push_back({0, static_cast<std::uint16_t>(12 + 4 * c.weights), c.indexType, 0, D3DDECLUSAGE_BLENDINDICES, 0});
      elements.push_back(kVertexElementEnd);
      ASSERT_EQ(mDevice->CreateVertexDeclaration(elements.data(), &declaration), kGfxOk);
      mDevice->SetVertexDeclaration(declaration);
    }
    ASSERT_EQ(mDevice->CreateVertexBuffer(static_cast<std::uint32_t>(bytes.size()), 0, 0, D3DPOOL_MANAGED, &mVb), kGfxOk);
    void* data = nullptr;
    mVb->Lock(0, 0, &data, 0);
    std::memcpy(data, bytes.data(), bytes.size());
    mVb->Unlock();
    mDevice->SetStreamSource(0, mVb, 0, stride);
    EXPECT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), kGfxOk) << c.name;
    std::vector<std::uint32_t> pixels = Read();
    int top = c.weights > 0 ? 4 : 0, filled = 0;
    for (std::uint32_t y = 0; y < kHeight; ++y)
      for (std::uint32_t x = 0; x < kWidth; ++x) {
        bool inside = x >= 8 && x < 12 && static_cast<int>(y) >= top && static_cast<int>(y) < top + 4;
        if (pixels[y * kWidth + x] == 0xFFFFFFFFu) ++filled;
        if (inside) {
          EXPECT_EQ(pixels[y * kWidth + x], 0xFFFFFFFFu) << c.name << " at " << x << "," << y;
        }
      }
    EXPECT_EQ(filled, 16) << c.name;
    mDevice->SetStreamSource(0, nullptr, 0, 0);
    mDevice->SetVertexDeclaration(nullptr);
    if (declaration) declaration->Release();
    mVb->Release();
    mVb = nullptr;
  }
}

// Fixed-function lighting of a quad facing the viewer under a light shining away from it
// (diffuse 0.8, nothing else): normals go through the inverse transpose of the world
// matrix and are normalised only when NORMALIZENORMALS asks; a point light reaches no
// farther than its range, and a range of 0 reaches nothing.
TEST_F(GfxDevice, LightingFollowsTheFixedFunctionNormalAndRangeRules) {
  struct Case {
    const char* name;
    float scaleX, scaleY;     // of the world matrix (y and z)
    float normalX;            // the normal is (normalX, 0, -1)
    bool normalize;
    std::uint32_t lightType;
    float range;
    int expected;  // the red channel
  };
  const float root2 = std::sqrt(2.0f);
  const Case cases[] = {
      {"unit normal", 1, 1, 0, false, D3DLIGHT_DIRECTIONAL, 0, 204},
      // Scaled by 2: the inverse transpose halves the normal; only normalising restores it.
      {"scaled, not normalised", 2, 2, 0, false, D3DLIGHT_DIRECTIONAL, 0, 102},
      {"scaled, normalised", 2, 2, 0, true, D3DLIGHT_DIRECTIONAL, 0, 204},
      // Flattened in y and z: the tilted normal leans back towards the viewer (0.5, 0, -1),
      // where the world matrix itself would lean it away (2, 0, -1) and give 91.
      {"stretched, normalised", 2, 1, 1.0f / root2, true, D3DLIGHT_DIRECTIONAL, 0, 182},
      {"point light in range", 1, 1, 0, false, D3DLIGHT_POINT, 2000, 204},
      {"point light out of range", 1, 1, 0, false, D3DLIGHT_POINT, 5, 0},
      {"point light of range 0", 1, 1, 0, false, D3DLIGHT_POINT, 0, 0},
  };
  PixelProjection();
  mDevice->SetRenderState(D3DRS_LIGHTING, 1);
  mDevice->SetRenderState(D3DRS_AMBIENT, 0);
  mDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_MATERIAL);
  Material material;
  material.diffuse = {1, 1, 1, 1};
  mDevice->SetMaterial(&material);
  for (const Case& c : cases) {
    mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    float nz = c.normalX != 0 ? -1.0f / root2 : -1.0f;
    struct LitVertex {
      float x, y, z, nx, ny, nz;
    };
    LitVertex vertices[4] = {{-0.5f, -0.5f, 0.5f, c.normalX, 0, nz},
                             {3.5f, -0.5f, 0.5f, c.normalX, 0, nz},
                             {3.5f, 3.5f, 0.5f, c.normalX, 0, nz},
                             {-0.5f, 3.5f, 0.5f, c.normalX, 0, nz}};
    ASSERT_EQ(mDevice->CreateVertexBuffer(sizeof vertices, 0, 0, D3DPOOL_MANAGED, &mVb), kGfxOk);
    void* data = nullptr;
    mVb->Lock(0, 0, &data, 0);
    std::memcpy(data, vertices, sizeof vertices);
    mVb->Unlock();
    mDevice->SetStreamSource(0, mVb, 0, sizeof(LitVertex));
    mDevice->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    GfxMatrix world;
    MatrixIdentity(&world);
    world.m[0][0] = c.scaleX;
    world.m[1][1] = c.scaleY;
    world.m[2][2] = c.scaleY;
    world.m[3][2] = 0.5f * (1.0f - c.scaleY);  // z stays 0.5
    world.m[3][0] = 0.5f * (c.scaleX - 1.0f);  // pixel 1,1 stays inside
    world.m[3][1] = 0.5f * (c.scaleY - 1.0f);
    mDevice->SetTransform(D3DTS_WORLD, &world);
    mDevice->SetRenderState(D3DRS_NORMALIZENORMALS, c.normalize ? 1 : 0);
    Light light;
    light.type = c.lightType;
    light.diffuse = {0.8f, 0.8f, 0.8f, 1.0f};
    light.direction[0] = light.direction[1] = 0;
    light.direction[2] = 1;
    light.position[0] = 1.5f;
    light.position[1] = 1.5f;
    light.position[2] = -1000.0f;  // far in front of the quad, so its rays are all but parallel
    light.range = c.range;
    mDevice->SetLight(0, &light);
    mDevice->LightEnable(0, true);
    ASSERT_EQ(mDevice->DrawPrimitive(D3DPT_TRIANGLEFAN, 0, 2), kGfxOk) << c.name;
    std::vector<std::uint32_t> pixels = Read();
    int red = static_cast<int>((pixels[1 * kWidth + 1] >> 16) & 0xFF);
    EXPECT_NEAR(red, c.expected, 1) << c.name;
    mDevice->SetStreamSource(0, nullptr, 0, 0);
    mVb->Release();
    mVb = nullptr;
  }
}

// What a lock writes reaches GL after its unlock, even when the buffer is drawn while
// the lock is open (a loader thread filling a buffer the render thread draws).
TEST_F(GfxDevice, WritesUnderAnOpenLockReachTheDrawAfterTheUnlock) {
  PixelProjection();
  BindQuad(0, 0, 4, 4);
  ASSERT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk);
  QuadVertex moved[4] = {{7.5f, -0.5f, 0, 0, 0}, {11.5f, -0.5f, 0, 1, 0}, {11.5f, 3.5f, 0, 1, 1}, {7.5f, 3.5f, 0, 0, 1}};
  void* data = nullptr;
  ASSERT_EQ(mVb->Lock(0, 0, &data, 0), kGfxOk);
  std::memcpy(data, moved, 2 * sizeof(QuadVertex));
  mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
  std::memcpy(static_cast<QuadVertex*>(data) + 2, moved + 2, 2 * sizeof(QuadVertex));
  mVb->Unlock();
  mDevice->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
  ASSERT_EQ(mDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2), kGfxOk);
  std::vector<std::uint32_t> pixels = Read();
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) {
      bool inside = x >= 8 && x < 12 && y < 4;
      EXPECT_EQ(pixels[y * kWidth + x], inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
    }
  ReleaseQuad();
}

// The device's own bindings (a render target, a texture of the default pool, a dynamic
// buffer) do not keep a reset from happening.
TEST_F(GfxDevice, ResetReleasesWhatTheDeviceHasBound) {
  Texture* target = nullptr;
  ASSERT_EQ(mDevice->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target), kGfxOk);
  Surface* surface = nullptr;
  ASSERT_EQ(target->GetSurfaceLevel(0, &surface), kGfxOk);
  ASSERT_EQ(mDevice->SetRenderTarget(0, surface), kGfxOk);
  surface->Release();
  VertexBuffer* dynamic = nullptr;
  ASSERT_EQ(mDevice->CreateVertexBuffer(64, D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT, &dynamic), kGfxOk);
  mDevice->SetStreamSource(0, dynamic, 0, 16);
  mDevice->SetTexture(0, target);
  dynamic->Release();
  target->Release();
  PresentParameters pp;
  pp.deviceWindow = mWindow;
  pp.backBufferWidth = kWidth;
  pp.backBufferHeight = kHeight;
  EXPECT_EQ(mDevice->Reset(&pp), kGfxOk);
  EXPECT_TRUE(Diagnostics().empty());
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
