// Sections: module state, construction, device creation and reset, display modes,
// frame, render states, drawing, render targets, lost-device list.
#include "graphics/source/directx/cDirectGraphics.h"

#include <algorithm>
#include <cmath>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/GraphicsResourceTypes.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"

static const char kLogSource[] = "..\\..\\graphics\\source\\directx\\cDirectGraphics.cpp";

// --- Module state --------------------------------------------------------------------------------

namespace {
// Set when a creation attempt in CreateDevice succeeds, released and cleared in the destructor.
// While it is null, SetDepthTest and SetLighting still record their flags, and BeginFrame and
// ResetDevice send them once there is a device.
platform::Device* gDevice = nullptr;
// A bare address with no reference behind it, writable from outside through LastBoundVertexBuffer.
// It is cleared wherever the device's binding may have gone, so that a stale address is not taken
// for the current buffer.
const void* gLastBoundVertexBuffer = nullptr;
platform::Viewport gViewport;
// Bare pointers, not owned: an object must leave the list before it is destroyed, or the next
// reset calls through a dangling pointer.
std::deque<cLostDeviceObject*> gLostDeviceList;
bool gShadersOn = false;

// The text is passed as an argument to "%s", so a percent sign in it is not read as a format.
void LogDeviceRefusal(const char* text) { LOG(kLogError, "%s", text); }
}  // namespace

platform::Device* GetD3DDevice() { return gDevice; }

cGlobalMatrices& GlobalMatrices() {
  // Built on the first call, so the matrices exist however early another module asks for them.
  static cGlobalMatrices matrices;
  return matrices;
}

const void*& LastBoundVertexBuffer() { return gLastBoundVertexBuffer; }
platform::Viewport& StoredViewport() { return gViewport; }
std::deque<cLostDeviceObject*>& LostDeviceList() { return gLostDeviceList; }
bool ShadersOn() { return gShadersOn; }

// --- Construction ------------------------------------------------------------------------------------

cDirectGraphics::cDirectGraphics() {
  cWin32Data* window = cWin32Data::Instance();
  // Measured once, here. A height of zero would spoil the division, so the 4:3 default of the
  // member stays in that case; 1920 x 1080 gives about 1.778.
  if (window->GetScreenHeight() > 0)
    mDesktopAspect = static_cast<float>(window->GetScreenWidth()) / static_cast<float>(window->GetScreenHeight());
  RegisterGraphicsResourceTypes();
  // Kept in a member because the destructor has to hand the same listener back for removal.
  mActivationListener = MakeDelegate(this, &cDirectGraphics::OnWindowEvent);
  window->AddActivationListener(mActivationListener);
  platform::SetGfxDiagnosticSink(&LogDeviceRefusal);
}

cDirectGraphics::~cDirectGraphics() {
  // The window service may be gone before this one, so it is asked for only while it still exists.
  if (cWin32Data::IsCreated()) cWin32Data::Peek()->RemoveActivationListener(mActivationListener);
  // Released from the inside out: target textures, back buffer, device, and last the system that
  // made the device.
  DeleteRenderTargets();
  mCurrentTarget = nullptr;
  if (mBackBuffer) mBackBuffer->Release();
  mBackBuffer = nullptr;
  if (gDevice) gDevice->Release();
  gDevice = nullptr;
  gLastBoundVertexBuffer = nullptr;
  // What the device set goes with it: a camera after it has no screen to unproject from.
  gViewport = platform::Viewport{};
  gShadersOn = false;
  if (mSystem) mSystem->Release();
  mSystem = nullptr;
  // Cleared after the releases above, so a message raised by one of them still reaches the log.
  platform::SetGfxDiagnosticSink(nullptr);
}

// --- Device creation and reset --------------------------------------------------------------------------

bool cDirectGraphics::CreateDevice(const VideoMode& requested, const cRect& screen, RequestedShaderVersions shaders) {
  // ResetDevice takes its picture shape from this stored request and not from the mode passed to
  // it, so it must be set before the call at the end.
  mRequestedMode = requested;
  // The system outlives a failed creation, so a second call goes on with the same one.
  if (!mSystem) mSystem = platform::CreateGraphicsSystem(31);
  if (!mSystem) {
    LOG(kLogFatal, "Direct3D creation failed\n");
    return false;
  }
  // A windowed request skips the mode search: the device is first created from whatever
  // mCurrentMode holds, and the ResetDevice at the end brings in the requested size.
  if (requested.fullScreen) {
    if (requested.wide) {
      VideoMode widened = requested;
      // The height is kept and the width follows the desktop's shape, with the fraction cut off:
      // 768 lines on a 16:9 desktop give 1365.
      widened.width = static_cast<std::int32_t>(static_cast<float>(widened.height) * mDesktopAspect);
      mCurrentMode = ChooseDisplayMode(mSystem, widened, 0.0f);
    } else {
      mCurrentMode = ChooseDisplayMode(mSystem, requested, 0.0f);
    }
  }
  FillPresentParameters(mCurrentMode);
  platform::WindowHandle window = mParameters.deviceWindow;
  // One attempt tries hardware vertex processing, then software. It reads mParameters by
  // reference, so calling it again after changing them is a new try; with the retry below, up to
  // four creations are made. gDevice is written only on success.
  auto attempt = [&]() {
    platform::Device* device = nullptr;
    platform::GfxResult result = mSystem->CreateDevice(
        0, platform::D3DDEVTYPE_HAL, window,
        platform::D3DCREATE_HARDWARE_VERTEXPROCESSING | platform::D3DCREATE_MULTITHREADED, &mParameters, &device);
    if (platform::Failed(result))
      result = mSystem->CreateDevice(
          0, platform::D3DDEVTYPE_HAL, window,
          platform::D3DCREATE_SOFTWARE_VERTEXPROCESSING | platform::D3DCREATE_MULTITHREADED, &mParameters, &device);
    if (!platform::Failed(result)) gDevice = device;
    return result;
  };
  platform::GfxResult result = attempt();
  if (platform::Failed(result)) {
    LOG(kLogError, "Tried create device: ( %i, %i, %x )\n", mParameters.backBufferWidth, mParameters.backBufferHeight,
        mParameters.backBufferFormat);
    LogWin32Error(result, "Unable create 3d device", kLogSource, __LINE__);
    // The second attempt asks for less: a 16-bit depth buffer without stencil, and a back buffer
    // without alpha if one with alpha was named. A windowed format of D3DFMT_UNKNOWN stays as it
    // is.
    mParameters.autoDepthStencilFormat = platform::D3DFMT_D16;
    if (mParameters.backBufferFormat == platform::D3DFMT_A8R8G8B8)
      mParameters.backBufferFormat = platform::D3DFMT_X8R8G8B8;
    result = attempt();
  }
  if (platform::Failed(result)) {
    LOG(kLogError, "Tried D3DFMT_D16 create device: ( %i, %i, %x )\n", mParameters.backBufferWidth,
        mParameters.backBufferHeight, mParameters.backBufferFormat);
    LogWin32Error(result, "Unable create 3d device", kLogSource, __LINE__);
    platform::ShowErrorBox("Error", "Unable to create D3D Device. Now exiting...");
    LOG(kLogError, "Hasn't suitable D3D Device. Unable to continue...");
    return false;
  }
  // GetRenderTarget adds a reference. ResetDevice gives it back before the reset, since Direct3D
  // refuses to reset while the back buffer is still held.
  gDevice->GetRenderTarget(0, &mBackBuffer);
  mQuad.Build(screen, 0.0f, 0.0f);
  if (requested.fullScreen) SetDwmComposition(true);
  // Two zeros mean that no shaders are wanted, and the check is left out.
  if (shaders.pixelShaderVersion != 0 || shaders.vertexShaderVersion != 0)
    CheckShaders(shaders.pixelShaderVersion, shaders.vertexShaderVersion);
  // A new device goes through a full reset too, because the render states, the viewport and the
  // registered objects are set up there. Its result decides whether creation succeeded.
  return ResetDevice(requested);
}

void cDirectGraphics::CheckShaders(std::uint32_t pixelShaderVersion, std::uint32_t vertexShaderVersion) {
  platform::DeviceCaps caps;
  // When the capabilities cannot be read, the flag keeps its earlier value.
  if (!gDevice || platform::Failed(gDevice->GetDeviceCaps(&caps))) return;
  // This device has no programmable stages, so the check never passes.
  gShadersOn = caps.pixelShaderVersion >= pixelShaderVersion && caps.vertexShaderVersion >= vertexShaderVersion &&
               caps.pixelShaderVersion != 0;
}

bool cDirectGraphics::ResetDevice(VideoMode mode) {
  if (mode.fullScreen != mCurrentMode.fullScreen) SetDwmComposition(mode.fullScreen);
  // The shape the picture was designed for, against da, the shape of the desktop. A request of
  // 1024 x 768 gives 1.333 and a 16:9 desktop 1.778; only when da is larger by more than 0.0001 is
  // the mode widened here and the viewport narrowed further down.
  float a = static_cast<float>(mRequestedMode.width) / static_cast<float>(mRequestedMode.height);
  float da = mDesktopAspect;
  mCurrentMode = mode;
  if (mode.fullScreen) {
    if (mode.wide && da - a > 0.0001f) {
      VideoMode widened = mode;
      widened.width = static_cast<std::int32_t>(static_cast<float>(widened.height) * da);
      // The desktop's aspect is passed on because the truncated width would miss it: 1365 / 768 is
      // 1.7773, about 0.0004 away from 1.7778, and the chooser allows only 0.0001.
      mCurrentMode = ChooseDisplayMode(mSystem, widened, da);
    } else {
      mCurrentMode = ChooseDisplayMode(mSystem, mode, 0.0f);
    }
    LOG(kLogPlain, "da: %f\na: %f\nwidth: %i\nheight: %i\nwide: %i\n", da, a, mCurrentMode.width,
        mCurrentMode.height, mCurrentMode.wide ? 1 : 0);
  }
  // Has to come before FillPresentParameters, which derives the windowed flag, the back buffer
  // format and the window's own mode from this field.
  if (cWin32Data::Instance()->IsChildWindow()) mCurrentMode.fullScreen = false;

  // Target textures take their pool from the surface they were modelled on, and a default-pool
  // resource would make the reset fail. The index goes back to -1 with them, so the next push
  // starts a new stack.
  DeleteRenderTargets();
  mTargetIndex = -1;
  mCurrentTarget = nullptr;
  if (gDevice) {
    // Let go of what the device holds, so the reset finds no default-pool resource alive.
    if (mBackBuffer) gDevice->SetRenderTarget(0, mBackBuffer);
    for (std::uint32_t stage = 0; stage < platform::kStageCount; ++stage) gDevice->SetTexture(stage, nullptr);
    gDevice->SetStreamSource(0, nullptr, 0, 0);
    gDevice->SetIndices(nullptr);
    gLastBoundVertexBuffer = nullptr;
  }
  if (mBackBuffer) mBackBuffer->Release();
  mBackBuffer = nullptr;
  {
    cLockGuard guard(&mDeviceLock);
    // The handlers run while the list is being walked, so they must not add or remove entries:
    // that would invalidate the loop's iterators.
    for (cLostDeviceObject* object : gLostDeviceList) object->OnLostDevice();
  }
  // Without a device the objects have still been told of the loss, but no OnResetDevice follows.
  if (!gDevice) return false;
  FillPresentParameters(mCurrentMode);
  bool ok = !platform::Failed(gDevice->Reset(&mParameters));
  // When the window had to be fitted, the back buffer is rebuilt at the size of its client area,
  // while mCurrentMode keeps the size asked for. The configured filter itself is overwritten with
  // linear, so an earlier POINT choice does not survive this.
  if (!mCurrentMode.fullScreen && cWin32Data::Instance()->FitToWorkArea()) {
    mConfiguredFilter = platform::D3DTEXF_LINEAR;
    ApplyFilter(mConfiguredFilter);
    int width = 0, height = 0;
    platform::GetClientSize(cWin32Data::Instance()->GetWindow(), &width, &height);
    mParameters.backBufferWidth = static_cast<std::uint32_t>(width);
    mParameters.backBufferHeight = static_cast<std::uint32_t>(height);
    gDevice->Reset(&mParameters);
  }
  // The reset made a new back buffer, so a new reference is taken before the objects are told that
  // they may rebuild.
  gDevice->GetRenderTarget(0, &mBackBuffer);
  {
    cLockGuard guard(&mDeviceLock);
    for (cLostDeviceObject* object : gLostDeviceList) object->OnResetDevice();
  }
  gLastBoundVertexBuffer = nullptr;

  using namespace platform;
  // A reset returns the device to its default states, so everything the engine relies on is sent
  // again from here to the end.
  gDevice->SetRenderState(D3DRS_LIGHTING, mLighting ? 1 : 0);
  // Stage 0 multiplies the texture by a second argument. That argument is left to the draw calls:
  // DrawTriangles picks the vertex colour, DrawTinted the constant colour.
  gDevice->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  gDevice->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  gDevice->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  gDevice->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);

  gDevice->GetViewport(&gViewport);
  // The picture keeps its requested shape between side bars. With a = 1.333 in a 1366 x 768 mode
  // the width becomes 1024 and x becomes (1366 - 1024) / 2 = 171.
  if (mCurrentMode.wide && da - a > 0.0001f) {
    std::uint32_t oldWidth = gViewport.width;
    gViewport.width = static_cast<std::uint32_t>(static_cast<float>(gViewport.height) * a);
    gViewport.x = (oldWidth - gViewport.width) / 2;
    gDevice->SetViewport(&gViewport);
  }

  // Stages from 1 up are linear whatever is configured; only stage 0 follows the configured
  // filter.
  for (std::uint32_t stage = 1; stage < kStageCount; ++stage) {
    gDevice->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    gDevice->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  }
  // Called directly and not through SetTextureFilter, which would return early when mAppliedFilter
  // already has this value, although the reset has made the device forget it.
  ApplyFilter(mConfiguredFilter);

  gDevice->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
  gDevice->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  gDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
  // Makes stage 0 run its two texture coordinates through the texture matrix. Without it the scale
  // that cDirectGraphicsTexture::Bind sets would have no effect.
  gDevice->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_COUNT2);
  gDevice->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
  return ok;
}

void cDirectGraphics::OnWindowEvent(bool active) {
  // Only gaining activation matters, and a device that still reports no loss is left alone,
  // because a reset drops every render target. ResetDevice takes its mode by value, so handing it
  // mCurrentMode is fine although it assigns that field.
  if (gDevice && active && gDevice->TestCooperativeLevel() != platform::kGfxOk) ResetDevice(mCurrentMode);
}

void cDirectGraphics::FillPresentParameters(const VideoMode& mode) {
  using namespace platform;
  mParameters = PresentParameters();
  mParameters.backBufferWidth = static_cast<std::uint32_t>(mode.width);
  mParameters.backBufferHeight = static_cast<std::uint32_t>(mode.height);
  // The engine's own window stands for its parent here: embedding is not available.
  mParameters.deviceWindow = cWin32Data::Instance()->GetWindow();
  mParameters.enableAutoDepthStencil = true;
  mParameters.autoDepthStencilFormat = D3DFMT_D24S8;
  mParameters.swapEffect = D3DSWAPEFFECT_FLIP;
  // Present does not wait for the vertical retrace, so it does not limit the frame rate.
  mParameters.presentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
  mParameters.windowed = !mode.fullScreen;
  // With D3DFMT_UNKNOWN a windowed device takes the desktop's format. Full screen needs a named
  // one, chosen from the depth; a depth other than 16, 24 or 32 leaves it unknown.
  mParameters.backBufferFormat = D3DFMT_UNKNOWN;
  if (mode.fullScreen) {
    if (mode.bitsPerPixel == 16) mParameters.backBufferFormat = D3DFMT_R5G6B5;
    else if (mode.bitsPerPixel == 24) mParameters.backBufferFormat = D3DFMT_R8G8B8;
    else if (mode.bitsPerPixel == 32) mParameters.backBufferFormat = D3DFMT_A8R8G8B8;
  }
  // The window takes on the mode in the same step, so window and back buffer already agree when
  // the device is created or reset.
  cWin32Data::Instance()->SetVideoMode(0, 0, mode.width, mode.height, mode.fullScreen);
}

// --- Display modes ------------------------------------------------------------------------------------------

VideoMode cDirectGraphics::ChooseDisplayMode(platform::GraphicsSystem* system, const VideoMode& mode, float aspect) {
  using namespace platform;
  // Zero stands for the shape of the mode itself, so the mode's height must not be zero then.
  if (aspect == 0.0f) aspect = static_cast<float>(mode.width) / static_cast<float>(mode.height);
  std::vector<DisplayMode> modes;
  const Format formats[] = {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8};
  for (Format format : formats) {
    // A null system counts as one that lists no modes, which ends in the requested mode being
    // returned.
    std::uint32_t count = system ? system->GetAdapterModeCount(0, format) : 0;
    for (std::uint32_t i = 0; i < count; ++i) {
      DisplayMode found;
      if (!Failed(system->EnumAdapterModes(0, format, i, &found))) modes.push_back(found);
    }
  }
  // Without any listed mode the requested one stands.
  if (modes.empty()) return mode;
  // Narrows the list only if something is left, so a wish that no mode meets is dropped and not
  // fatal. The order of the calls is therefore the order of importance: depth, shape, height,
  // width. Asked for 1365 x 768 at 1.7778 with 1024 x 768, 1280 x 720 and 1920 x 1080 listed at
  // one depth, shape keeps the last two, height and width match neither, and the sort picks 1920 x
  // 1080.
  auto filter = [&](auto keep) {
    std::vector<DisplayMode> kept;
    for (const DisplayMode& m : modes)
      if (keep(m)) kept.push_back(m);
    if (!kept.empty()) modes.swap(kept);
  };
  filter([&](const DisplayMode& m) { return GetFormatBits(m.format) >= mode.bitsPerPixel; });
  filter([&](const DisplayMode& m) {
    // The tolerance absorbs rounding only: 1366 x 768 is 1.7786 and does not count as 1.7778.
    return std::fabs(static_cast<float>(m.width) / static_cast<float>(m.height) - aspect) < 0.0001f;
  });
  filter([&](const DisplayMode& m) { return static_cast<std::int32_t>(m.height) == mode.height; });
  filter([&](const DisplayMode& m) { return static_cast<std::int32_t>(m.width) == mode.width; });
  // Ascending, so the last entry wins: the deepest colour first, then the widest, the tallest and
  // the fastest refresh.
  std::sort(modes.begin(), modes.end(), [](const DisplayMode& x, const DisplayMode& y) {
    int bx = GetFormatBits(x.format), by = GetFormatBits(y.format);
    if (bx != by) return bx < by;
    if (x.width != y.width) return x.width < y.width;
    if (x.height != y.height) return x.height < y.height;
    return x.refreshRate < y.refreshRate;
  });
  const DisplayMode& best = modes.back();
  VideoMode chosen;
  chosen.width = static_cast<std::int32_t>(best.width);
  chosen.height = static_cast<std::int32_t>(best.height);
  chosen.bitsPerPixel = GetFormatBits(best.format);
  chosen.fullScreen = mode.fullScreen;
  chosen.wide = mode.wide;
  return chosen;
}

// --- Frame --------------------------------------------------------------------------------------------------

void cDirectGraphics::BeginFrame() {
  using namespace platform;
  gLastBoundVertexBuffer = nullptr;
  if (!gDevice) return;
  // Depth 1.0 is the far end, so whatever is drawn first passes the depth test. The stencil is
  // left out here, unlike in Clear.
  gDevice->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
  gDevice->BeginScene();
  // ResetDevice does not send the depth states, so after a reset this is what brings them back.
  gDevice->SetRenderState(D3DRS_ZENABLE, mDepth ? 1 : 0);
  gDevice->SetRenderState(D3DRS_ZWRITEENABLE, mDepth ? 1 : 0);
  for (std::uint32_t stage = 1; stage < kStageCount; ++stage) {
    gDevice->SetSamplerState(stage, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    gDevice->SetSamplerState(stage, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
  }
  // A filter set through SetTextureFilter lasts at most until here, where stage 0 returns to the
  // configured one. A new choice made with SetConfiguredFilter also takes effect here.
  if (mConfiguredFilter != mAppliedFilter) ApplyFilter(mConfiguredFilter);
}

void cDirectGraphics::EndFrame() {
  // Closes the scene that BeginFrame opened, so each BeginFrame needs exactly one of the two
  // EndFrame forms.
  if (!gDevice) return;
  gDevice->EndScene();
  gDevice->Present();
}

void cDirectGraphics::EndFrame(platform::WindowHandle target) {
  if (!gDevice) return;
  gDevice->EndScene();
  gDevice->Present(target);
}

void cDirectGraphics::Clear(std::uint32_t argb, bool depthOnly) {
  using namespace platform;
  if (!gDevice) return;
  // With depthOnly the colour and the stencil stay as they are and argb plays no part.
  gDevice->Clear(depthOnly ? D3DCLEAR_ZBUFFER : (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL), argb, 1.0f,
                 0);
}

// --- Render states ----------------------------------------------------------------------------------------------

void cDirectGraphics::SetDepthTest(bool on) {
  // Depth test and depth writing are switched together. The flag is stored even without a device,
  // for BeginFrame to send.
  mDepth = on;
  if (!gDevice) return;
  gDevice->SetRenderState(platform::D3DRS_ZENABLE, on ? 1 : 0);
  gDevice->SetRenderState(platform::D3DRS_ZWRITEENABLE, on ? 1 : 0);
}

void cDirectGraphics::SetLighting(bool on) {
  mLighting = on;
  if (gDevice) gDevice->SetRenderState(platform::D3DRS_LIGHTING, on ? 1 : 0);
}

void cDirectGraphics::ApplyFilter(std::uint32_t filter) {
  // Recorded even without a device; the reset at the end of creation sends the configured filter
  // anyway.
  mAppliedFilter = filter;
  if (!gDevice) return;
  gDevice->SetSamplerState(0, platform::D3DSAMP_MINFILTER, filter);
  gDevice->SetSamplerState(0, platform::D3DSAMP_MAGFILTER, filter);
}

void cDirectGraphics::SetTextureFilter(std::uint32_t filter) {
  if (filter == mAppliedFilter) return;
  ApplyFilter(filter);
}

void cDirectGraphics::SetScissor(bool on, const cBox& box) {
  // Switching off twice costs nothing, but while it is on every call goes through, since the box
  // may have moved.
  if (!mScissor && !on) return;
  mScissor = on;
  if (!gDevice) return;
  if (on) {
    platform::ScissorRect rect;
    // The casts cut off the fraction, so 10.7 becomes 10. The rectangle is set before the test is
    // switched on, so no stale one is in force.
    rect.left = static_cast<std::int32_t>(box.min.x);
    rect.top = static_cast<std::int32_t>(box.min.y);
    rect.right = static_cast<std::int32_t>(box.max.x);
    rect.bottom = static_cast<std::int32_t>(box.max.y);
    gDevice->SetScissorRect(&rect);
  }
  gDevice->SetRenderState(platform::D3DRS_SCISSORTESTENABLE, on ? 1 : 0);
}

void cDirectGraphics::SetAlphaBlend(bool on) {
  if (gDevice) gDevice->SetRenderState(platform::D3DRS_ALPHABLENDENABLE, on ? 1 : 0);
}

void cDirectGraphics::SetSeparateAlphaBlend(bool on, std::uint32_t blendOperation) {
  if (!gDevice) return;
  gDevice->SetRenderState(platform::D3DRS_SEPARATEALPHABLENDENABLE, on ? 1 : 0);
  // Sent even when switching off; Direct3D uses it only while separate alpha blending is enabled.
  gDevice->SetRenderState(platform::D3DRS_BLENDOPALPHA, blendOperation);
}

void cDirectGraphics::SetAdditiveBlend(bool on) {
  using namespace platform;
  if (!gDevice) return;
  if (on) {
    // The source factor stays at source alpha from ResetDevice, so the source is added to what is
    // there: 0.8 at alpha 0.5 over 0.3 gives 0.4 + 0.3 = 0.7. The alpha test drops pixels of alpha
    // 0, which would add nothing.
    gDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    gDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    gDevice->SetRenderState(D3DRS_ALPHAREF, 1);
    gDevice->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  } else {
    // Back to the ordinary transparency that ResetDevice sets up.
    gDevice->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    gDevice->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
  }
  // In both cases the second argument returns to the vertex colour, which undoes what an earlier
  // DrawTinted left behind.
  gDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  gDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  gDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
}

void cDirectGraphics::SetVertexBlend(bool on) {
  if (!gDevice) return;
  gDevice->SetRenderState(platform::D3DRS_INDEXEDVERTEXBLENDENABLE, on ? 1 : 0);
  // Three weights are stored per vertex and the fourth is one minus their sum, so up to four of
  // the matrices given to SetBlendMatrix act on a vertex, picked by its indices.
  gDevice->SetRenderState(platform::D3DRS_VERTEXBLEND, on ? platform::D3DVBF_3WEIGHTS : platform::D3DVBF_DISABLE);
}

void cDirectGraphics::SetBlendMatrix(std::uint32_t index, const cMatrix& matrix) {
  // Goes to the device alone: the world matrix in GlobalMatrices does not change.
  if (gDevice) gDevice->SetTransform(platform::WorldMatrixState(index), &matrix);
}

void cDirectGraphics::SetWorldTransform(const cMatrix& matrix) {
  cGlobalMatrices& globals = GlobalMatrices();
  globals.world = matrix;
  // Only marks the combined matrix; the product is made when WorldViewProjection is next read.
  globals.worldViewProjectionStale = true;
  if (gDevice) gDevice->SetTransform(platform::D3DTS_WORLD, &matrix);
}

// --- Drawing ---------------------------------------------------------------------------------------------------

void cDirectGraphics::DrawTriangles(std::uint32_t vertexCount, std::uint32_t triangleCount) {
  using namespace platform;
  if (!gDevice) return;
  // Set on each call because DrawTinted leaves the texture factor selected. The caller must have
  // bound the vertex and index buffers, which are read from their start.
  gDevice->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1);
  gDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
  gDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
  gDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, vertexCount, 0, triangleCount);
}

void cDirectGraphics::DrawTinted(std::int32_t baseVertex, std::uint32_t vertexCount, std::uint32_t triangleCount,
                                 const cColor& color) {
  using namespace platform;
  if (!gDevice) return;
  // One constant colour takes the place of the vertex colours and multiplies the texture, so a
  // texture alpha of 1 with a colour alpha of 0.5 gives 0.5.
  gDevice->SetRenderState(D3DRS_TEXTUREFACTOR, PackArgb(color));
  gDevice->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
  gDevice->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
  // baseVertex is added to each index: index 2 with a base of 100 reads vertex 102.
  gDevice->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, baseVertex, 0, vertexCount, 0, triangleCount);
}

// --- Render targets --------------------------------------------------------------------------------------------

void cDirectGraphics::DeleteRenderTargets() {
  // The list owns its textures, so a pointer obtained from PushRenderTarget's texture or
  // PopRenderTarget is dead after this.
  for (cDirectGraphicsTexture*& texture : mTargets) delete texture;
  mTargets.clear();
}

void cDirectGraphics::RestoreBackBuffer() {
  mCurrentTarget = nullptr;
  if (!gDevice || !mBackBuffer) return;
  gDevice->SetRenderTarget(0, mBackBuffer);
  // Setting a render target makes the viewport cover the whole surface, so the stored one, with
  // its side bars, has to be put back afterwards.
  gDevice->SetViewport(&gViewport);
}

void cDirectGraphics::PushRenderTarget(std::uint32_t fillArgb) {
  ++mTargetIndex;
  // Popped textures stay in the list for reuse, so one is created only when the stack gets deeper
  // than before: push, push, pop, push uses the second texture again.
  if (mTargetIndex >= static_cast<int>(mTargets.size())) mTargets.push_back(CreateRenderTargetTexture());
  cDirectGraphicsTexture* texture = mTargets[static_cast<size_t>(mTargetIndex)];
  // Zero means no fill, so a reused texture then still holds its earlier picture.
  if (fillArgb != 0) texture->Fill(fillArgb);
  SetRenderTargetTexture(texture);
}

cDirectGraphicsTexture* cDirectGraphics::PopRenderTarget() {
  cDirectGraphicsTexture* current = mCurrentTarget;
  if (!current) return nullptr;
  // The current target may have been set through SetRenderTargetTexture and not pushed. The index
  // then stays, and the top of the stack becomes the target again. The returned texture still
  // belongs to the list, and the next push at that depth draws into it.
  if (mTargetIndex >= 0 && mTargets[static_cast<size_t>(mTargetIndex)] == current) --mTargetIndex;
  if (mTargetIndex < 0) RestoreBackBuffer();
  else SetRenderTargetTexture(mTargets[static_cast<size_t>(mTargetIndex)]);
  return current;
}

void cDirectGraphics::SetRenderTargetTexture(cDirectGraphicsTexture* texture) {
  if (texture) {
    mCurrentTarget = texture;
    platform::Surface* surface = nullptr;
    if (gDevice && texture->GetD3DTexture() &&
        !platform::Failed(texture->GetD3DTexture()->GetSurfaceLevel(0, &surface))) {
      // The device takes its own reference to the surface, so the one from GetSurfaceLevel is
      // given back at once.
      gDevice->SetRenderTarget(0, surface);
      surface->Release();
    }
    return;
  }
  // Null means going back: to the back buffer when nothing is pushed, otherwise by one pop.
  // PopRenderTarget calls in here again only with a texture from the list, so this does not loop.
  if (mTargetIndex < 0) RestoreBackBuffer();
  else PopRenderTarget();
}

cDirectGraphicsTexture* cDirectGraphics::CreateRenderTargetTexture() {
  auto* texture = new cDirectGraphicsTexture;
  platform::Surface* target = nullptr;
  // Without a device the texture is returned empty, not null, so PushRenderTarget can store it
  // like any other.
  if (!gDevice || platform::Failed(gDevice->GetRenderTarget(0, &target))) return texture;
  platform::SurfaceDesc desc;
  target->GetDesc(&desc);
  target->Release();
  // Size, usage and pool copy the target that is current now, so a nested push matches the one
  // around it. Code 2 is A8R8G8B8, which gives the texture an alpha channel whatever the back
  // buffer has; it has a single level.
  texture->CreateEx(desc.width, desc.height, 2, 1, desc.usage, desc.pool);
  return texture;
}

// --- Lost-device list ------------------------------------------------------------------------------------------

void cDirectGraphics::AddLostDeviceObject(cLostDeviceObject* object) {
  cLockGuard guard(&mDeviceLock);
  // A second entry would make the object hear of each loss and reset twice.
  if (std::find(gLostDeviceList.begin(), gLostDeviceList.end(), object) == gLostDeviceList.end())
    gLostDeviceList.push_back(object);
}

void cDirectGraphics::RemoveLostDeviceObject(cLostDeviceObject* object) {
  cLockGuard guard(&mDeviceLock);
  auto found = std::find(gLostDeviceList.begin(), gLostDeviceList.end(), object);
  // An object that was never added, or is already gone, is quietly ignored.
  if (found != gLostDeviceList.end()) gLostDeviceList.erase(found);
}
