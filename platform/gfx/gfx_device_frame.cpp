// The device's frame: the back buffer and the render targets, clears, Present into a
// window, and the read-back of both.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_device_impl.h"
#include "platform/sys/test_switches.h"

namespace platform {
namespace glgfx {

// Scenes do not nest. A lost display does not stop the scene from starting; PresentInto is where
// the loss becomes a failure.
GfxResult DeviceImpl::BeginScene() {
  if (mInScene) return kGfxInvalidCall;
  // A display that went is found before the frame's first call into the driver.
  NoticeDisplayLoss();
  mInScene = true;
  ForgetGlState();
  return kGfxOk;
}

// Only closes the pair with BeginScene. Nothing is flushed or shown here, and the draws do not
// test the flag.
GfxResult DeviceImpl::EndScene() {
  if (!mInScene) return kGfxInvalidCall;
  mInScene = false;
  return kGfxOk;
}

// Clears the chosen buffers of the current target straight through GL, overriding the scissor and
// write masks that draws rely on. Those are not put back here; the dirty flag makes the next draw
// apply them again.
GfxResult DeviceImpl::Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) {
  if (!OnRenderThread()) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  FlushDeadObjects();
  BindTarget();
  // Direct3D clears the viewport, within the scissor rectangle when that test is on.
  int left = static_cast<int>(mViewport.x), top = static_cast<int>(mViewport.y);
  int right = left + static_cast<int>(mViewport.width), bottom = top + static_cast<int>(mViewport.height);
  if (mRenderStates[D3DRS_SCISSORTESTENABLE]) {
    // The clear covers the overlap of both rectangles. A 640 x 480 viewport with a scissor from
    // (100, 50) to (300, 700) clears from (100, 50) to (300, 480).
    left = std::max(left, mScissor.left);
    top = std::max(top, mScissor.top);
    right = std::min(right, mScissor.right);
    bottom = std::min(bottom, mScissor.bottom);
  }
  // An empty overlap is a successful clear of nothing. Returning here also keeps a negative width
  // or height away from glScissor.
  if (right <= left || bottom <= top || gGfx.fillNoPixels) return kGfxOk;
  std::uint32_t targetWidth = 0, targetHeight = 0;
  TargetSize(&targetWidth, &targetHeight);
  // A clear of the whole target needs no scissor, and is cheaper without one.
  if (left == 0 && top == 0 && static_cast<std::uint32_t>(right) == targetWidth &&
      static_cast<std::uint32_t>(bottom) == targetHeight) {
    glDisable(GL_SCISSOR_TEST);
  } else {
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, top, right - left, bottom - top);
  }
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    float c[4];
    ToColor(argb, c);
    // glClear obeys the colour mask, so a mask left by the last draw would leave some channels
    // uncleared.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c[0], c[1], c[2], c[3]);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    // The depth mask matters in the same way: after a draw with depth writes off, the depth buffer
    // would keep its old contents.
    glDepthMask(GL_TRUE);
    glClearDepth(z);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  // Nothing draws with stencil, so a depth clear takes the stencil bits along: the software
  // rasterizer fills a whole depth-stencil buffer plainly, but its depth alone through a mask.
  if (flags & (D3DCLEAR_STENCIL | D3DCLEAR_ZBUFFER)) {
    glStencilMask(0xFF);
    // When only depth was asked for, the stencil is filled with 0 and the caller's stencil value
    // is ignored.
    glClearStencil(flags & D3DCLEAR_STENCIL ? static_cast<GLint>(stencil) : 0);
    mask |= GL_STENCIL_BUFFER_BIT;
  }
  glClear(mask);
  mStatesDirty = true;
  return kGfxOk;
}

GfxResult DeviceImpl::Present(WindowHandle destWindowOverride) {
  SDL_Window* target = SdlWindowOf(destWindowOverride);
  if (!target) return kGfxInvalidCall;
  return PresentInto(target);
}

// Blits the back buffer into the window's drawable and shows it.
GfxResult DeviceImpl::PresentInto(SDL_Window* target) {
  // A lost display is checked first, before any GL call, and from another thread the context may
  // not be used at all.
  if (NoticeDisplayLoss() || !OnRenderThread()) return kGfxInvalidCall;
  HoldForTestAt("frame");
  Guard guard(gGfx.lock);
  FlushDeadObjects();
  // Another window shares the context for the blit and the swap, then gives it back.
  const bool foreign = target != mWindow;
  // SDL is asked again whether the context is current after it was moved.
  if (foreign) gGfx.currentSince = ~0ull;
  if (foreign && SDL_GL_MakeCurrent(target, mContext) != 0) {
    Diagnose("Present into another window failed: %s\n", SDL_GetError());
    return kGfxInvalidCall;
  }
  // The drawable's size is in pixels and may differ from the window's own size on high-density
  // displays, so it is asked for at each present.
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(target, &width, &height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackFramebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The scissor would clip both the clear and the blit, and the colour mask would limit the clear.
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  bool same = static_cast<std::uint32_t>(width) == mBackWidth && static_cast<std::uint32_t>(height) == mBackHeight;
  // A drawable of another shape shows the picture at its own shape, with black bars,
  // as a display does after a change of mode.
  const PresentedArea area =
      FitPicture(static_cast<int>(mBackWidth), static_cast<int>(mBackHeight), width, height);
  SetPresentedPictureSize(target, area.pictureWidth, area.pictureHeight);
  if (!same) {
    // The bars lie outside the picture and would otherwise show old contents. With equal sizes the
    // blit covers every pixel and no clear is needed.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  // The back buffer's rows are top-down; the window's are bottom-up.
  const int bottom = height - area.y - area.height;
  glBlitFramebuffer(0, 0, mBackWidth, mBackHeight, area.x, bottom + area.height, area.x + area.width, bottom,
                    GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  SDL_GL_SwapWindow(target);
  // The context has to return to the device's own window before the lock is released, or later
  // draws would run against the other one.
  if (foreign) SDL_GL_MakeCurrent(mWindow, mContext);
  // The blit moved both framebuffer bindings, and ForgetGlState does not cover this cache, so it
  // is invalidated separately.
  mBoundFramebuffer = ~0u;
  ForgetGlState();
  // The loss is reported even though this frame's swap was issued.
  return mLost ? kGfxDeviceLost : kGfxOk;
}

GfxResult DeviceImpl::ReadRenderTarget(std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                                       std::uint32_t* height) {
  if (!pixels || !OnRenderThread()) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  // Besides binding, this carries out a fill still pending on a texture target, so the read sees
  // the filled colour.
  BindTarget();
  std::uint32_t w = 0, h = 0;
  TargetSize(&w, &h);
  pixels->assign(static_cast<size_t>(w) * h, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Targets store their top row first, so the pixels come out top-down without the flip ReadWindow
  // needs. BGRA bytes read as 0xAARRGGBB words on a little-endian machine.
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
  if (width) *width = w;
  if (height) *height = h;
  return kGfxOk;
}

// What was last presented into the window, as 0xAARRGGBB rows top-down.
bool DeviceImpl::ReadWindow(SDL_Window* window, std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                            std::uint32_t* height) {
  if (!window || !pixels || !OnRenderThread()) return false;
  Guard guard(gGfx.lock);
  if (window != mWindow) gGfx.currentSince = ~0ull;
  // If the window cannot be made current, the outputs are left unwritten.
  if (window != mWindow && SDL_GL_MakeCurrent(window, mContext) != 0) return false;
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window, &w, &h);
  std::vector<std::uint32_t> rows(static_cast<size_t>(w) * h, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
  if (window != mWindow) SDL_GL_MakeCurrent(mWindow, mContext);
  // Only the read framebuffer was moved, so this one cache is invalidated and the others keep
  // their values.
  mBoundFramebuffer = ~0u;
  pixels->assign(rows.size(), 0);
  // The window's rows arrive bottom-up, so row 0 goes to the last place: with 480 rows, row 0
  // lands at 479 and row 479 at 0.
  for (int y = 0; y < h; ++y)
    std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                pixels->begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
  if (width) *width = static_cast<std::uint32_t>(w);
  if (height) *height = static_cast<std::uint32_t>(h);
  return true;
}

// Builds the back buffer for the given parameters and returns the device to its default states.
// The GL context must be current. On false the old back buffer is already gone and the states have
// not been reset, so the device is not ready to draw.
bool DeviceImpl::ResetState(const PresentParameters& parameters) {
  mParameters = parameters;
  std::uint32_t width = parameters.backBufferWidth, height = parameters.backBufferHeight;
  // If either size is missing, both come from the window: 800 x 0 does not keep the 800. The
  // minimum of 1 covers a window without a drawable area.
  if (width == 0 || height == 0) {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(mWindow, &w, &h);
    width = static_cast<std::uint32_t>(std::max(1, w));
    height = static_cast<std::uint32_t>(std::max(1, h));
  }
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
  // The old objects go first, so that their names are not overwritten and leaked and two back
  // buffers do not take up memory at once.
  DestroyBackBuffer();
  mBackWidth = width;
  mBackHeight = height;
  Format format = parameters.backBufferFormat;
  if (format == D3DFMT_UNKNOWN) format = D3DFMT_X8R8G8B8;
  mBackFormat = format;
  glGenTextures(1, &mBackTexture);
  glBindTexture(GL_TEXTURE_2D, mBackTexture);
  // A back buffer without alpha reads its destination alpha as 1, as Direct3D's does.
  glTexImage2D(GL_TEXTURE_2D, 0, format == D3DFMT_A8R8G8B8 ? GL_RGBA8 : GL_RGB8, width, height, 0, GL_BGRA,
               GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenRenderbuffers(1, &mBackDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, mBackDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &mBackFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, mBackFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mBackTexture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mBackDepth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Diagnose("Back buffer %ux%u incomplete\n", width, height);
    return false;
  }
  // The cache is set to what was just bound, so that BindTarget does not bind it again.
  mBoundFramebuffer = mBackFramebuffer;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

  // The surface is made once and kept over later resets, so pointers given out by GetBackBuffer
  // remain the device's back buffer. It has no texture, which is how BindTarget recognises it.
  if (!mBackBufferSurface) mBackBufferSurface = new SurfaceImpl(nullptr, 0);
  Assign(mRenderTarget, mBackBufferSurface);
  DefaultStates(parameters.enableAutoDepthStencil);
  mViewport = {0, 0, width, height, 0.0f, 1.0f};
  ++mCameraVersion;
  mScissor = {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  // The defaults have replaced the matrices, lights and states, so each cache made from them is
  // marked stale: palette, lights, program key and, through ForgetGlState, the GL bindings.
  mPaletteDirty = true;
  ++mLightsVersion;
  ++mKeyVersion;
  ForgetGlState();
  return true;
}

// Needs the context that made the objects. Setting the names to 0 makes a second call do nothing.
void DeviceImpl::DestroyBackBuffer() {
  if (mBackFramebuffer) glDeleteFramebuffers(1, &mBackFramebuffer);
  if (mBackTexture) glDeleteTextures(1, &mBackTexture);
  if (mBackDepth) glDeleteRenderbuffers(1, &mBackDepth);
  mBackFramebuffer = mBackTexture = mBackDepth = 0;
}

// Writes the device's starting values into its own copies without calling GL. Everything not named
// is zero. Apart from the camera's, the versions are left for the caller to raise, as ResetState
// does. Bound textures and buffers are not released here.
void DeviceImpl::DefaultStates(bool depth) {
  std::memset(mRenderStates, 0, sizeof mRenderStates);
  mRenderStates[D3DRS_ZENABLE] = depth ? 1 : 0;
  mRenderStates[D3DRS_FILLMODE] = D3DFILL_SOLID;
  mRenderStates[D3DRS_ZWRITEENABLE] = 1;
  mRenderStates[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  mRenderStates[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  mRenderStates[D3DRS_CULLMODE] = D3DCULL_CCW;
  mRenderStates[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  mRenderStates[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  mRenderStates[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  mRenderStates[D3DRS_LIGHTING] = 1;
  mRenderStates[D3DRS_COLORVERTEX] = 1;
  mRenderStates[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  mRenderStates[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
  mRenderStates[D3DRS_EMISSIVEMATERIALSOURCE] = D3DMCS_MATERIAL;
  mRenderStates[D3DRS_COLORWRITEENABLE] = 0xF;
  mRenderStates[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
  mRenderStates[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
  mRenderStates[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
  mRenderStates[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;
  std::memset(mStageStates, 0, sizeof mStageStates);
  for (std::uint32_t stage = 0; stage < kStageCount; ++stage) {
    // Only the first stage is active at the start: it multiplies texture and current colour and
    // takes alpha from the texture. The later stages are off.
    mStageStates[stage][D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    mStageStates[stage][D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    mStageStates[stage][D3DTSS_COLORARG2] = D3DTA_CURRENT;
    mStageStates[stage][D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    mStageStates[stage][D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    mStageStates[stage][D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    mStageStates[stage][D3DTSS_TEXCOORDINDEX] = stage;
    for (std::uint32_t s = 0; s < kSamplerStateCount; ++s) mSamplerStates[stage][s] = 0;
    mSamplerStates[stage][D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
    mSamplerStates[stage][D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
    mSamplerStates[stage][D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
    mSamplerStates[stage][D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
    mSamplerStates[stage][D3DSAMP_MINFILTER] = D3DTEXF_POINT;
    mSamplerStates[stage][D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
  }
  GfxMatrix identity;
  MatrixIdentity(&identity);
  mView = mProjection = identity;
  ++mCameraVersion;
  for (auto& m : mTextureMatrices) m = identity;
  // Has to agree with the matrices reset above, because KeyOf relies on it to leave the texture
  // transform out of the program.
  mTexIdentity = true;
  for (auto& m : mWorld) m = identity;
  mPaletteUsed = 1;
  mMaterial = Material();
  for (auto& on : mLightOn) on = false;
  mFvf = 0;
  // With a stride of 0 CheckVertexSource refuses draws, so the stream has to be set again after a
  // reset even when the buffer is the same.
  mStreamOffset = mStride = 0;
}

// Maps a Direct3D transform number to the matrix it stands for, or null when there is none. World
// matrices are the blending palette, so D3DTS_WORLD + 3 is mWorld[3]. Whoever writes through the
// pointer must also mark the camera, lights or palette as changed.
GfxMatrix* DeviceImpl::TransformSlot(std::uint32_t state) {
  if (state == D3DTS_VIEW) return &mView;
  if (state == D3DTS_PROJECTION) return &mProjection;
  if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + kStageCount) return &mTextureMatrices[state - D3DTS_TEXTURE0];
  if (state >= D3DTS_WORLD && state < D3DTS_WORLD + kBlendMatrixCount) return &mWorld[state - D3DTS_WORLD];
  return nullptr;
}

// Needs a render target to be set and both pointers to be valid; neither is checked.
void DeviceImpl::TargetSize(std::uint32_t* width, std::uint32_t* height) {
  SurfaceDesc desc;
  mRenderTarget->GetDesc(&desc);
  *width = desc.width;
  *height = desc.height;
}

// Makes the current target GL's framebuffer. A surface without a texture means the back buffer.
// Texture targets are given the back buffer's depth buffer and size to build their framebuffer
// with.
void DeviceImpl::BindTarget() {
  GLuint framebuffer = mBackFramebuffer;
  TextureImpl* texture = mRenderTarget ? mRenderTarget->texture : nullptr;
  if (texture) {
    framebuffer = texture->Framebuffer(mBackDepth, mBackWidth, mBackHeight, &mBoundTexture);
    // A fill put off until now must land before the first draw or read. It leaves the cached
    // binding unknown, so the test below binds the target again.
    if (texture->fillPending) ApplyFill(texture);
  }
  if (framebuffer != mBoundFramebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    mBoundFramebuffer = framebuffer;
  }
}

void DeviceImpl::ApplyFill(TextureImpl* texture) {
  // The flag is dropped first, so the fill is carried out once.
  texture->fillPending = false;
  glBindFramebuffer(GL_FRAMEBUFFER, texture->Framebuffer(mBackDepth, mBackWidth, mBackHeight, &mBoundTexture));
  FillBound(texture->fillColor);
  // The bind above bypassed the cache, and the texture need not be the current target, so the next
  // BindTarget has to bind afresh.
  mBoundFramebuffer = ~0u;
}

// Fills the colour of whatever framebuffer is bound, over its whole area and all channels; depth
// is left alone. The caller's scissor and mask come back with the next draw through the dirty
// flag.
void DeviceImpl::FillBound(std::uint32_t argb) {
  float c[4];
  ToColor(argb, c);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(c[0], c[1], c[2], c[3]);
  glClear(GL_COLOR_BUFFER_BIT);
  mStatesDirty = true;
}

// Reports the format chosen in ResetState, so a request for an unknown format reads back as
// D3DFMT_X8R8G8B8, and the size reflects one taken from the window.
void DeviceImpl::BackBufferDesc(SurfaceDesc* desc) const {
  desc->format = mBackFormat;
  desc->type = 1;
  desc->usage = D3DUSAGE_RENDERTARGET;
  desc->pool = D3DPOOL_DEFAULT;
  desc->width = mBackWidth;
  desc->height = mBackHeight;
}

}  // namespace glgfx
}  // namespace platform
