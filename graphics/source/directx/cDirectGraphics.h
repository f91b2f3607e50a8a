// The graphics service: the device of the process, the display mode, the render states
// the engine switches, the global matrices and viewport, the render-target stack and the
// objects told about device loss. Everything is drawn on a virtual screen of the
// rectangle given at creation (1024 x 768 units).
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "basic/source/cColor.h"
#include "basic/source/win32/cDelegate.h"
#include "basic/source/win32/cLockGuard.h"
#include "basic/source/win32/cService.h"
#include "graphics/source/directx/VideoMode.h"
#include "graphics/source/directx/cBox.h"
#include "graphics/source/directx/cLostDeviceObject.h"
#include "graphics/source/directx/cMatrix.h"
#include "graphics/source/directx/cQuadGeometry.h"
#include "graphics/source/directx/cRect.h"
#include "platform/gfx/gfx.h"

class cCamera;
class cDirectGraphicsTexture;

struct RequestedShaderVersions {
  std::uint32_t pixelShaderVersion = 0;
  std::uint32_t vertexShaderVersion = 0;
};

class cDirectGraphics : public cSingleton<cDirectGraphics> {
 public:
  cDirectGraphics();
  ~cDirectGraphics() override;
  const char* GetTypeName() const override { return "cDirectGraphics"; }

  // Device life.
  bool CreateDevice(const VideoMode& requested, const cRect& screen, RequestedShaderVersions shaders);
  bool ResetDevice(VideoMode mode);
  void OnWindowEvent(bool active);
  VideoMode ChooseDisplayMode(platform::GraphicsSystem* system, const VideoMode& mode, float aspect);
  void CheckShaders(std::uint32_t pixelShaderVersion, std::uint32_t vertexShaderVersion);
  // The factories and extensions of "hlsl" and "glsl", whose resources load nothing.
  static void RegisterPlaceholderShaders();

  // Frame.
  void BeginFrame();
  void EndFrame();
  // Presents into the given window instead of the device's own (the screensaver's window).
  void EndFrame(platform::WindowHandle target);
  void Clear(std::uint32_t argb, bool depthOnly);

  // Render states.
  void SetDepthTest(bool on);
  void SetLighting(bool on);
  void SetTextureFilter(std::uint32_t filter);
  void SetScissor(bool on, const cBox& box);
  void SetAlphaBlend(bool on);
  void SetSeparateAlphaBlend(bool on, std::uint32_t blendOperation);
  void SetAdditiveBlend(bool on);
  void SetVertexBlend(bool on);
  void SetBlendMatrix(std::uint32_t index, const cMatrix& matrix);
  void SetWorldTransform(const cMatrix& matrix);

  // Drawing with the bound buffers (indexed triangle lists).
  void DrawTriangles(std::uint32_t vertexCount, std::uint32_t triangleCount);
  void DrawTinted(std::int32_t baseVertex, std::uint32_t vertexCount, std::uint32_t triangleCount,
                  const cColor& color);

  // Render targets.
  void PushRenderTarget(std::uint32_t fillArgb);
  cDirectGraphicsTexture* PopRenderTarget();
  void SetRenderTargetTexture(cDirectGraphicsTexture* texture);
  cDirectGraphicsTexture* CreateRenderTargetTexture();

  // State.
  bool GetDepthTest() const { return mDepth; }
  bool GetLighting() const { return mLighting; }
  bool GetScissor() const { return mScissor; }
  std::uint32_t GetConfiguredFilter() const { return mConfiguredFilter; }
  std::uint32_t GetAppliedFilter() const { return mAppliedFilter; }
  // The configured filter, applied when it differs (the application main's POINT choice).
  void SetConfiguredFilter(std::uint32_t filter) { mConfiguredFilter = filter; }
  const VideoMode& GetCurrentMode() const { return mCurrentMode; }
  const VideoMode& GetRequestedMode() const { return mRequestedMode; }
  float GetDesktopAspect() const { return mDesktopAspect; }
  cQuadGeometry& GetQuadGeometry() { return mQuad; }
  // The rectangle given at creation (0, 0, 1024, 768).
  const cRect& GetVirtualScreen() const { return mQuad.GetRect(); }
  cCamera* GetCurrentCamera() const { return mCurrentCamera; }
  void SetCurrentCamera(cCamera* camera) { mCurrentCamera = camera; }
  cDirectGraphicsTexture* GetCurrentRenderTarget() const { return mCurrentTarget; }
  int GetRenderTargetIndex() const { return mTargetIndex; }
  std::size_t GetRenderTargetCount() const { return mTargets.size(); }
  cCriticalSection& GetDeviceLock() { return mDeviceLock; }
  platform::Surface* GetBackBuffer() const { return mBackBuffer; }

  // The lost-device list, under the device lock; each object at most once.
  void AddLostDeviceObject(cLostDeviceObject* object);
  void RemoveLostDeviceObject(cLostDeviceObject* object);

 private:
  void FillPresentParameters(const VideoMode& mode);
  // Desktop composition has no counterpart on this system; kept as the one place a
  // full-screen switch would tell the desktop.
  void SetDwmComposition(bool fullScreen) { (void)fullScreen; }
  void ApplyFilter(std::uint32_t filter);
  void DeleteRenderTargets();
  void RestoreBackBuffer();

  platform::GraphicsSystem* mSystem = nullptr;
  platform::Surface* mBackBuffer = nullptr;
  platform::PresentParameters mParameters;
  cCriticalSection mDeviceLock;  // guards the lost-device list and nothing else
  cQuadGeometry mQuad;
  cCamera* mCurrentCamera = nullptr;
  bool mDepth = true;
  bool mLighting = false;
  bool mScissor = false;
  std::uint32_t mConfiguredFilter = platform::D3DTEXF_LINEAR;
  std::uint32_t mAppliedFilter = platform::D3DTEXF_POINT;
  VideoMode mCurrentMode;
  VideoMode mRequestedMode;
  cDirectGraphicsTexture* mCurrentTarget = nullptr;
  std::vector<cDirectGraphicsTexture*> mTargets;
  int mTargetIndex = -1;
  float mDesktopAspect = 4.0f / 3.0f;
  cDelegatePtr<void(bool)> mActivationListener;
};

// --- Module state: one per process ------------------------------------------------------------

// The device every graphics part draws through; null before creation and after destruction.
platform::Device* GetD3DDevice();

struct cGlobalMatrices {
  cMatrix world, view, projection, viewProjection;
  // world x view x projection: nothing reads it per draw, so it is made on the first read
  // after world or view x projection changed.
  const cMatrix& WorldViewProjection() {
    if (worldViewProjectionStale) {
      platform::MatrixMultiply(&worldViewProjection, &world, &viewProjection);
      worldViewProjectionStale = false;
    }
    return worldViewProjection;
  }
  cMatrix worldViewProjection;
  bool worldViewProjectionStale = false;
};
cGlobalMatrices& GlobalMatrices();

// The vertex buffer bound last; forgotten at each frame start.
const void*& LastBoundVertexBuffer();
// The viewport read back after each reset (narrowed between side bars in wide mode).
platform::Viewport& StoredViewport();
std::deque<cLostDeviceObject*>& LostDeviceList();
// Set only by a passing shader check; stays false here.
bool ShadersOn();
// The format code a texture loaded with code 0 uses: 0 keeps the file's own format.
constexpr int DefaultTextureFormat = 0;
