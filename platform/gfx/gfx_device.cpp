// The device: its life, states, resources, binding, drawing, presenting and read-back.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "platform/gfx/gfx_program.h"
#include "platform/gfx/gfx_resources.h"
#include "platform/window/window_internal.h"

namespace platform {
namespace glgfx {

namespace {

std::uint32_t IndexCountOf(std::uint32_t type, std::uint32_t primitives) {
  switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

GLenum GlPrimitive(std::uint32_t type) {
  switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

GLenum GlBlend(std::uint32_t blend) {
  switch (blend) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

GLenum GlBlendOp(std::uint32_t op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

GLenum GlCompare(std::uint32_t func) {
  switch (func) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

GLint GlAddress(std::uint32_t mode) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

bool IsIdentity(const GfxMatrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m.m[r][c] != (r == c ? 1.0f : 0.0f)) return false;
  return true;
}

// --- The device ------------------------------------------------------------------------------------

class DeviceImpl : public Counted<Device> {
 public:
  DeviceImpl(SDL_Window* window, SDL_GLContext context) : mWindow(window), mContext(context) {}

  ~DeviceImpl() override {
    for (auto*& texture : mTextures) SafeRelease(texture);
    SafeRelease(mVertexBuffer);
    SafeRelease(mIndexBuffer);
    SafeRelease(mDeclaration);
    SafeRelease(mRenderTarget);
    SafeRelease(mBackBufferSurface);
    // When the window went first the context is no longer current; deleting it frees all.
    if (OnRenderThread()) {
      FlushDeadObjects();
      DestroyBackBuffer();
      mPrograms.Clear();
      if (mVao) glDeleteVertexArrays(1, &mVao);
      if (mPalette) glDeleteBuffers(1, &mPalette);
      if (mCamera) glDeleteBuffers(1, &mCamera);
      SDL_GL_MakeCurrent(mWindow, nullptr);
    }
    if (!DisplayLostAWindow()) SDL_GL_DeleteContext(mContext);
    gGfx.contextAlive = false;
    gGfx.context = nullptr;
    gGfx.deadTextures.clear();
    gGfx.deadBuffers.clear();
    gGfx.deadFramebuffers.clear();
    gGfx.deadRenderbuffers.clear();
    gGfx.device = nullptr;
  }

  bool Init(const PresentParameters& parameters) {
    glGenVertexArrays(1, &mVao);
    glBindVertexArray(mVao);
    glGenBuffers(1, &mPalette);
    glBindBuffer(GL_UNIFORM_BUFFER, mPalette);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(GfxMatrix) * kBlendMatrixCount, nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, kPaletteBinding, mPalette);
    glGenBuffers(1, &mCamera);
    glActiveTexture(GL_TEXTURE0);
    if (!ResetState(parameters)) return false;
    // The variants every scene draws, built before the first frame (a GLSL compile and
    // link, well under a millisecond each after the first): the engine's quads (texture
    // times factor, texture transform on) with and without a texture, and vertex-coloured
    // textured geometry (text, particles) with and without the additive blend's alpha test.
    // Their texture transform is on, but with the identity matrix of a texture of the
    // picture's own size, which leaves it out; a padded texture's quads keep it.
    ProgramKey quads;
    quads.textured = 1;
    quads.colorOp = quads.alphaOp = D3DTOP_MODULATE;
    quads.colorArg1 = quads.alphaArg1 = kArgTexture;
    quads.colorArg2 = quads.alphaArg2 = kArgFactor;
    ProgramKey paddedQuads = quads;
    paddedQuads.texTransform = 1;
    ProgramKey plainQuads = quads;
    plainQuads.textured = 0;
    ProgramKey colored = quads;
    colored.colorArg2 = colored.alphaArg2 = kArgDiffuse;
    colored.hasColor = 1;
    ProgramKey coloredTested = colored;
    coloredTested.alphaTest = D3DCMP_GREATEREQUAL;
    for (const ProgramKey& key : {quads, paddedQuads, plainQuads, colored, coloredTested}) mPrograms.For(key);
    return true;
  }

  // --- Device life ---

  GfxResult TestCooperativeLevel() override { return mLost ? kGfxDeviceNotReset : kGfxOk; }

  GfxResult Reset(PresentParameters* parameters) override {
    if (!parameters || !OnRenderThread()) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    // What the device itself still has bound does not keep a reset from happening: the
    // bindings end with the reset anyway.
    for (auto*& texture : mTextures) SafeRelease(texture);
    SafeRelease(mVertexBuffer);
    SafeRelease(mIndexBuffer);
    SafeRelease(mDeclaration);
    Assign(mRenderTarget, mBackBufferSurface);
    // As on Direct3D: every other default-pool resource must be gone first.
    if (gGfx.defaultPoolObjects > 0) {
      Diagnose("Reset refused: %i default-pool resources still exist\n", gGfx.defaultPoolObjects);
      return kGfxInvalidCall;
    }
    if (!ResetState(*parameters)) return kGfxNotAvailable;
    mLost = false;
    return kGfxOk;
  }

  GfxResult GetDeviceCaps(DeviceCaps* caps) override {
    if (!caps) return kGfxInvalidCall;
    *caps = DeviceCaps();
    caps->nonPow2Textures = gGfx.nonPow2;
    caps->maxTextureWidth = caps->maxTextureHeight = static_cast<std::uint32_t>(mMaxTextureSize);
    return kGfxOk;
  }

  // --- Frame ---

  GfxResult BeginScene() override {
    if (mInScene) return kGfxInvalidCall;
    // A display that went is found before the frame's first call into the driver.
    NoticeDisplayLoss();
    mInScene = true;
    ForgetGlState();
    return kGfxOk;
  }
  GfxResult EndScene() override {
    if (!mInScene) return kGfxInvalidCall;
    mInScene = false;
    return kGfxOk;
  }

  GfxResult Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) override {
    if (!OnRenderThread()) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    FlushDeadObjects();
    BindTarget();
    // Direct3D clears the viewport, within the scissor rectangle when that test is on.
    int left = static_cast<int>(mViewport.x), top = static_cast<int>(mViewport.y);
    int right = left + static_cast<int>(mViewport.width), bottom = top + static_cast<int>(mViewport.height);
    if (mRenderStates[D3DRS_SCISSORTESTENABLE]) {
      left = std::max(left, mScissor.left);
      top = std::max(top, mScissor.top);
      right = std::min(right, mScissor.right);
      bottom = std::min(bottom, mScissor.bottom);
    }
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
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(c[0], c[1], c[2], c[3]);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
      glDepthMask(GL_TRUE);
      glClearDepth(z);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    // Nothing draws with stencil, so a depth clear takes the stencil bits along: the software
    // rasterizer fills a whole depth-stencil buffer plainly, but its depth alone through a mask.
    if (flags & (D3DCLEAR_STENCIL | D3DCLEAR_ZBUFFER)) {
      glStencilMask(0xFF);
      glClearStencil(flags & D3DCLEAR_STENCIL ? static_cast<GLint>(stencil) : 0);
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    mStatesDirty = true;
    return kGfxOk;
  }

  GfxResult Present() override { return PresentInto(mWindow); }

  GfxResult Present(WindowHandle destWindowOverride) override {
    SDL_Window* target = SdlWindowOf(destWindowOverride);
    if (!target) return kGfxInvalidCall;
    return PresentInto(target);
  }

  // Blits the back buffer into the window's drawable and shows it.
  GfxResult PresentInto(SDL_Window* target) {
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
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(target, &width, &height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    bool same = static_cast<std::uint32_t>(width) == mBackWidth && static_cast<std::uint32_t>(height) == mBackHeight;
    // A drawable of another shape shows the picture at its own shape, with black bars,
    // as a display does after a change of mode.
    const PresentedArea area =
        FitPicture(static_cast<int>(mBackWidth), static_cast<int>(mBackHeight), width, height);
    SetPresentedPictureSize(target, area.pictureWidth, area.pictureHeight);
    if (!same) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // The back buffer's rows are top-down; the window's are bottom-up.
    const int bottom = height - area.y - area.height;
    glBlitFramebuffer(0, 0, mBackWidth, mBackHeight, area.x, bottom + area.height, area.x + area.width, bottom,
                      GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(target);
    if (foreign) SDL_GL_MakeCurrent(mWindow, mContext);
    mBoundFramebuffer = ~0u;
    ForgetGlState();
    return mLost ? kGfxDeviceLost : kGfxOk;
  }

  // --- States ---

  GfxResult SetRenderState(std::uint32_t state, std::uint32_t value) override {
    if (state >= kRenderStateCount) return kGfxInvalidCall;
    if (mRenderStates[state] == value) return kGfxOk;
    mRenderStates[state] = value;
    // Only the states that ApplyStates turns into GL state need it again; the program's
    // inputs are looked at on every draw anyway.
    switch (state) {
      case D3DRS_ZENABLE:
      case D3DRS_ZFUNC:
      case D3DRS_ZWRITEENABLE:
      case D3DRS_FILLMODE:
      case D3DRS_CULLMODE:
      case D3DRS_SCISSORTESTENABLE:
      case D3DRS_ALPHABLENDENABLE:
      case D3DRS_SEPARATEALPHABLENDENABLE:
      case D3DRS_SRCBLEND:
      case D3DRS_DESTBLEND:
      case D3DRS_SRCBLENDALPHA:
      case D3DRS_DESTBLENDALPHA:
      case D3DRS_BLENDOP:
      case D3DRS_BLENDOPALPHA:
      case D3DRS_COLORWRITEENABLE: mStatesDirty = true; break;
      case D3DRS_AMBIENT: ++mLightsVersion; break;
      // Values the program takes as uniforms; every other state may shape its key.
      case D3DRS_TEXTUREFACTOR:
      case D3DRS_ALPHAREF: break;
      default: ++mKeyVersion; break;
    }
    return kGfxOk;
  }
  GfxResult GetRenderState(std::uint32_t state, std::uint32_t* value) override {
    if (state >= kRenderStateCount || !value) return kGfxInvalidCall;
    *value = mRenderStates[state];
    return kGfxOk;
  }
  GfxResult SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override {
    if (stage >= kStageCount || state >= kStageStateCount) return kGfxInvalidCall;
    if (mStageStates[stage][state] == value) return kGfxOk;
    mStageStates[stage][state] = value;
    if (stage == 0) ++mKeyVersion;
    return kGfxOk;
  }
  GfxResult GetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) override {
    if (stage >= kStageCount || state >= kStageStateCount || !value) return kGfxInvalidCall;
    *value = mStageStates[stage][state];
    return kGfxOk;
  }
  GfxResult SetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override {
    if (stage >= kStageCount || state >= kSamplerStateCount) return kGfxInvalidCall;
    if (mSamplerStates[stage][state] != value) {
      mSamplerStates[stage][state] = value;
    }
    return kGfxOk;
  }
  GfxResult GetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) override {
    if (stage >= kStageCount || state >= kSamplerStateCount || !value) return kGfxInvalidCall;
    *value = mSamplerStates[stage][state];
    return kGfxOk;
  }
  GfxResult SetTransform(std::uint32_t state, const GfxMatrix* matrix) override {
    GfxMatrix* slot = TransformSlot(state);
    if (!slot || !matrix) return kGfxInvalidCall;
    if ((state == D3DTS_VIEW || state == D3DTS_PROJECTION) && std::memcmp(slot, matrix, sizeof *matrix) != 0)
      ++mCameraVersion;
    *slot = *matrix;
    if (state == D3DTS_VIEW) ++mLightsVersion;
    if (state == D3DTS_TEXTURE0) {
      // The identity leaves texture coordinates as they are, exactly: no transform to run.
      const bool identity = IsIdentity(*matrix);
      if (identity != mTexIdentity) ++mKeyVersion;
      mTexIdentity = identity;
    }
    if (state > D3DTS_WORLD && state < D3DTS_WORLD + kBlendMatrixCount) {
      mPaletteDirty = true;
      mPaletteUsed = std::max(mPaletteUsed, state - D3DTS_WORLD + 1);
    }
    return kGfxOk;
  }
  GfxResult GetTransform(std::uint32_t state, GfxMatrix* matrix) override {
    GfxMatrix* slot = TransformSlot(state);
    if (!slot || !matrix) return kGfxInvalidCall;
    *matrix = *slot;
    return kGfxOk;
  }
  GfxResult SetViewport(const Viewport* viewport) override {
    if (!viewport) return kGfxInvalidCall;
    std::uint32_t width = 0, height = 0;
    TargetSize(&width, &height);
    if (viewport->width == 0 || viewport->height == 0 || viewport->x + viewport->width > width ||
        viewport->y + viewport->height > height)
      return kGfxInvalidCall;
    mViewport = *viewport;
    ++mCameraVersion;
    mStatesDirty = true;
    return kGfxOk;
  }
  GfxResult GetViewport(Viewport* viewport) override {
    if (!viewport) return kGfxInvalidCall;
    *viewport = mViewport;
    return kGfxOk;
  }
  GfxResult SetScissorRect(const ScissorRect* rect) override {
    if (!rect) return kGfxInvalidCall;
    mScissor = *rect;
    mStatesDirty = true;
    return kGfxOk;
  }
  GfxResult SetMaterial(const Material* material) override {
    if (!material) return kGfxInvalidCall;
    mMaterial = *material;
    ++mLightsVersion;
    return kGfxOk;
  }
  GfxResult SetLight(std::uint32_t index, const Light* light) override {
    if (!light || index >= 8) return kGfxInvalidCall;
    mLights[index] = *light;
    ++mLightsVersion;
    return kGfxOk;
  }
  GfxResult LightEnable(std::uint32_t index, bool enable) override {
    if (index >= 8) return kGfxInvalidCall;
    if (mLightOn[index] != enable) ++mKeyVersion;
    mLightOn[index] = enable;
    ++mLightsVersion;
    return kGfxOk;
  }

  // --- Resources ---

  GfxResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                          Format format, Pool pool, Texture** texture) override {
    if (!texture) return kGfxInvalidCall;
    *texture = nullptr;
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(mMaxTextureSize) ||
        height > static_cast<std::uint32_t>(mMaxTextureSize))
      return kGfxInvalidCall;
    if ((usage & D3DUSAGE_RENDERTARGET) &&
        (pool != D3DPOOL_DEFAULT || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)))
      return kGfxInvalidCall;
    GlFormat gl;
    if (!GlFormatOf(format, &gl)) return kGfxInvalidCall;
    if (!gGfx.nonPow2 && ((width & (width - 1)) || (height & (height - 1)))) return kGfxInvalidCall;
    std::uint32_t maxLevels = 1;
    for (std::uint32_t size = std::max(width, height); size > 1; size >>= 1) ++maxLevels;
    if (levels == 0 || levels > maxLevels) levels = (usage & D3DUSAGE_RENDERTARGET) ? 1 : maxLevels;
    Guard guard(gGfx.lock);
    *texture = new TextureImpl(width, height, levels, usage, format, pool);
    return kGfxOk;
  }

  GfxResult CreateVertexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t, Pool pool,
                               VertexBuffer** buffer) override {
    if (!buffer) return kGfxInvalidCall;
    *buffer = nullptr;
    if (length == 0) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    *buffer = new VertexBufferImpl(length, pool);
    return kGfxOk;
  }

  GfxResult CreateIndexBuffer(std::uint32_t length, std::uint32_t, Format format, Pool pool,
                              IndexBuffer** buffer) override {
    if (!buffer) return kGfxInvalidCall;
    *buffer = nullptr;
    if (length == 0 || (format != D3DFMT_INDEX16 && format != 102)) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    *buffer = new IndexBufferImpl(length, format, pool);
    return kGfxOk;
  }

  GfxResult CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) override {
    if (!elements || !declaration) return kGfxInvalidCall;
    std::vector<VertexElement> list;
    for (int i = 0; i < 64 && elements[i].stream != 0xFF; ++i) list.push_back(elements[i]);
    Guard guard(gGfx.lock);
    *declaration = DeclarationImpl::Find(list);
    return kGfxOk;
  }

  GfxResult ColorFill(Surface* surface, std::uint32_t argb) override {
    auto* target = static_cast<SurfaceImpl*>(surface);
    if (!target) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    TextureImpl* texture = target->texture;
    if (texture && !texture->IsRenderTarget()) {
      std::uint8_t pixel[4];
      std::uint32_t size = 0;
      if (!EncodePixel(texture->GetFormat(), argb, pixel, &size)) return kGfxInvalidCall;
      std::vector<std::uint8_t>& bytes = texture->LevelBytes(target->level);
      for (size_t i = 0; i + size <= bytes.size(); i += size) std::memcpy(&bytes[i], pixel, size);
      texture->MarkDirty(target->level);
      return kGfxOk;
    }
    if (texture) {
      texture->fillPending = true;
      texture->fillColor = argb;
      if (OnRenderThread()) ApplyFill(texture);
      return kGfxOk;
    }
    if (!OnRenderThread()) return kGfxInvalidCall;
    glBindFramebuffer(GL_FRAMEBUFFER, mBackFramebuffer);
    mBoundFramebuffer = mBackFramebuffer;
    FillBound(argb);
    return kGfxOk;
  }

  // --- Binding ---

  GfxResult SetTexture(std::uint32_t stage, Texture* texture) override {
    if (stage >= kStageCount) return kGfxInvalidCall;
    // Bindings, like the states, are the render thread's; an unchanged one needs no lock.
    if (mTextures[stage] == texture) return kGfxOk;
    Guard guard(gGfx.lock);
    Assign(mTextures[stage], static_cast<TextureImpl*>(texture));
    return kGfxOk;
  }
  GfxResult SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                            std::uint32_t stride) override {
    if (stream != 0) return kGfxInvalidCall;
    if (mVertexBuffer == buffer && mStreamOffset == offset && mStride == stride) return kGfxOk;
    Guard guard(gGfx.lock);
    Assign(mVertexBuffer, static_cast<VertexBufferImpl*>(buffer));
    mStreamOffset = offset;
    mStride = stride;
    return kGfxOk;
  }
  GfxResult SetFVF(std::uint32_t fvf) override {
    Guard guard(gGfx.lock);
    mFvf = fvf;
    SafeRelease(mDeclaration);
    return kGfxOk;
  }
  GfxResult SetVertexDeclaration(VertexDeclaration* declaration) override {
    Guard guard(gGfx.lock);
    Assign(mDeclaration, static_cast<DeclarationImpl*>(declaration));
    if (declaration) mFvf = 0;
    return kGfxOk;
  }
  GfxResult SetIndices(IndexBuffer* buffer) override {
    if (mIndexBuffer == buffer) return kGfxOk;
    Guard guard(gGfx.lock);
    Assign(mIndexBuffer, static_cast<IndexBufferImpl*>(buffer));
    return kGfxOk;
  }

  GfxResult SetRenderTarget(std::uint32_t index, Surface* surface) override {
    auto* target = static_cast<SurfaceImpl*>(surface);
    if (index != 0 || !target) return kGfxInvalidCall;
    if (target->texture && (!target->texture->IsRenderTarget() || target->level != 0)) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    Assign(mRenderTarget, target);
    std::uint32_t width = 0, height = 0;
    TargetSize(&width, &height);
    mViewport = {0, 0, width, height, 0.0f, 1.0f};
    ++mCameraVersion;
    mScissor = {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    mStatesDirty = true;
    return kGfxOk;
  }
  GfxResult GetRenderTarget(std::uint32_t index, Surface** surface) override {
    if (index != 0 || !surface) return kGfxInvalidCall;
    mRenderTarget->AddRef();
    *surface = mRenderTarget;
    return kGfxOk;
  }
  GfxResult GetBackBuffer(Surface** surface) override {
    if (!surface) return kGfxInvalidCall;
    mBackBufferSurface->AddRef();
    *surface = mBackBufferSurface;
    return kGfxOk;
  }

  // --- Drawing ---

  GfxResult DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t, std::uint32_t,
                                 std::uint32_t startIndex, std::uint32_t primitiveCount) override {
    if (!OnRenderThread()) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    std::uint32_t count = IndexCountOf(type, primitiveCount);
    if (count == 0) return kGfxOk;
    const VertexLayout* layout = nullptr;
    std::uint32_t vertices = 0;
    if (!CheckVertexSource(&layout, &vertices)) return kGfxInvalidCall;
    if (!mIndexBuffer) {
      Diagnose("Draw refused: no index buffer bound\n");
      return kGfxInvalidCall;
    }
    std::uint32_t indexCount = mIndexBuffer->Count();
    if (startIndex > indexCount || count > indexCount - startIndex) {
      Diagnose("Draw refused: indices %u..%u outside the index buffer of %u\n", startIndex,
               startIndex + count - 1, indexCount);
      return kGfxInvalidCall;
    }
    // Every index must name a vertex of the bound buffer.
    std::uint32_t low = 0, high = 0;
    mIndexBuffer->RangeBounds(startIndex, count, &low, &high);
    std::int64_t lowest = baseVertex + static_cast<std::int64_t>(low);
    std::int64_t highest = baseVertex + static_cast<std::int64_t>(high);
    if (lowest < 0 || highest >= static_cast<std::int64_t>(vertices)) {
      Diagnose("Draw refused: vertices %lld..%lld outside the vertex buffer of %u\n", static_cast<long long>(lowest),
               static_cast<long long>(highest), vertices);
      return kGfxInvalidCall;
    }
    if (!PrepareDraw(*layout)) return kGfxInvalidCall;
    // The element binding belongs to the vertex array object, which is always bound here.
    GLuint indices = mIndexBuffer->store.Prepare(GL_ELEMENT_ARRAY_BUFFER, &mBoundElementBuffer);
    if (indices != mBoundElementBuffer) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
      mBoundElementBuffer = indices;
    }
    std::uint32_t indexSize = mIndexBuffer->IndexSize();
    glDrawRangeElementsBaseVertex(GlPrimitive(type), low, high, static_cast<GLsizei>(count),
                             indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * indexSize),
                             baseVertex);
    return kGfxOk;
  }

  GfxResult DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) override {
    if (!OnRenderThread()) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    std::uint32_t count = IndexCountOf(type, primitiveCount);
    if (count == 0) return kGfxOk;
    const VertexLayout* layout = nullptr;
    std::uint32_t vertices = 0;
    if (!CheckVertexSource(&layout, &vertices)) return kGfxInvalidCall;
    if (startVertex > vertices || count > vertices - startVertex) {
      Diagnose("Draw refused: vertices %u..%u outside the vertex buffer of %u\n", startVertex,
               startVertex + count - 1, vertices);
      return kGfxInvalidCall;
    }
    if (!PrepareDraw(*layout)) return kGfxInvalidCall;
    glDrawArrays(GlPrimitive(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    return kGfxOk;
  }

  GfxResult ReadRenderTarget(std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                             std::uint32_t* height) override {
    if (!pixels || !OnRenderThread()) return kGfxInvalidCall;
    Guard guard(gGfx.lock);
    BindTarget();
    std::uint32_t w = 0, h = 0;
    TargetSize(&w, &h);
    pixels->assign(static_cast<size_t>(w) * h, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
    if (width) *width = w;
    if (height) *height = h;
    return kGfxOk;
  }

  // What was last presented into the window, as 0xAARRGGBB rows top-down.
  bool ReadWindow(SDL_Window* window, std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                  std::uint32_t* height) {
    if (!window || !pixels || !OnRenderThread()) return false;
    Guard guard(gGfx.lock);
    if (window != mWindow) gGfx.currentSince = ~0ull;
    if (window != mWindow && SDL_GL_MakeCurrent(window, mContext) != 0) return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    std::vector<std::uint32_t> rows(static_cast<size_t>(w) * h, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
    if (window != mWindow) SDL_GL_MakeCurrent(mWindow, mContext);
    mBoundFramebuffer = ~0u;
    pixels->assign(rows.size(), 0);
    for (int y = 0; y < h; ++y)
      std::copy_n(rows.begin() + static_cast<std::ptrdiff_t>(y) * w, w,
                  pixels->begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w);
    if (width) *width = static_cast<std::uint32_t>(w);
    if (height) *height = static_cast<std::uint32_t>(h);
    return true;
  }

  void MarkLost() { mLost = true; }
  std::size_t VariantCount() const { return mPrograms.VariantCount(); }

 private:
  // --- Back buffer and targets ---

  bool ResetState(const PresentParameters& parameters) {
    mParameters = parameters;
    std::uint32_t width = parameters.backBufferWidth, height = parameters.backBufferHeight;
    if (width == 0 || height == 0) {
      int w = 0, h = 0;
      SDL_GL_GetDrawableSize(mWindow, &w, &h);
      width = static_cast<std::uint32_t>(std::max(1, w));
      height = static_cast<std::uint32_t>(std::max(1, h));
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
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
    mBoundFramebuffer = mBackFramebuffer;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (!mBackBufferSurface) mBackBufferSurface = new SurfaceImpl(nullptr, 0);
    Assign(mRenderTarget, mBackBufferSurface);
    DefaultStates(parameters.enableAutoDepthStencil);
    mViewport = {0, 0, width, height, 0.0f, 1.0f};
    ++mCameraVersion;
    mScissor = {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    mPaletteDirty = true;
    ++mLightsVersion;
    ++mKeyVersion;
    ForgetGlState();
    return true;
  }

  void DestroyBackBuffer() {
    if (mBackFramebuffer) glDeleteFramebuffers(1, &mBackFramebuffer);
    if (mBackTexture) glDeleteTextures(1, &mBackTexture);
    if (mBackDepth) glDeleteRenderbuffers(1, &mBackDepth);
    mBackFramebuffer = mBackTexture = mBackDepth = 0;
  }

  void DefaultStates(bool depth) {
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
    mTexIdentity = true;
    for (auto& m : mWorld) m = identity;
    mPaletteUsed = 1;
    mMaterial = Material();
    for (auto& on : mLightOn) on = false;
    mFvf = 0;
    mStreamOffset = mStride = 0;
  }

  GfxMatrix* TransformSlot(std::uint32_t state) {
    if (state == D3DTS_VIEW) return &mView;
    if (state == D3DTS_PROJECTION) return &mProjection;
    if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + kStageCount) return &mTextureMatrices[state - D3DTS_TEXTURE0];
    if (state >= D3DTS_WORLD && state < D3DTS_WORLD + kBlendMatrixCount) return &mWorld[state - D3DTS_WORLD];
    return nullptr;
  }

  void TargetSize(std::uint32_t* width, std::uint32_t* height) {
    SurfaceDesc desc;
    mRenderTarget->GetDesc(&desc);
    *width = desc.width;
    *height = desc.height;
  }

  void BindTarget() {
    GLuint framebuffer = mBackFramebuffer;
    TextureImpl* texture = mRenderTarget ? mRenderTarget->texture : nullptr;
    if (texture) {
      framebuffer = texture->Framebuffer(mBackDepth, mBackWidth, mBackHeight, &mBoundTexture);
      if (texture->fillPending) ApplyFill(texture);
    }
    if (framebuffer != mBoundFramebuffer) {
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      mBoundFramebuffer = framebuffer;
    }
  }

  void ApplyFill(TextureImpl* texture) {
    texture->fillPending = false;
    glBindFramebuffer(GL_FRAMEBUFFER, texture->Framebuffer(mBackDepth, mBackWidth, mBackHeight, &mBoundTexture));
    FillBound(texture->fillColor);
    mBoundFramebuffer = ~0u;
  }

  void FillBound(std::uint32_t argb) {
    float c[4];
    ToColor(argb, c);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(c[0], c[1], c[2], c[3]);
    glClear(GL_COLOR_BUFFER_BIT);
    mStatesDirty = true;
  }

  // --- Drawing ---

  bool CheckVertexSource(const VertexLayout** layout, std::uint32_t* vertices) {
    if (!mVertexBuffer || mStride == 0) {
      Diagnose("Draw refused: no vertex buffer bound\n");
      return false;
    }
    int set = static_cast<int>(mStageStates[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
    if (mDeclaration) {
      if (mDeclaration->layoutSet != set) {
        mDeclaration->layout = LayoutOfDeclaration(*mDeclaration, set);
        mDeclaration->layout.serial = ++mLayoutSerials;
        mDeclaration->layoutSet = set;
      }
      *layout = &mDeclaration->layout;
    } else {
      if (mFvfLayoutCode != mFvf || mFvfLayoutSet != set) {
        mFvfLayout = LayoutOfFvf(mFvf, set);
        mFvfLayout.serial = ++mLayoutSerials;
        mFvfLayoutCode = mFvf;
        mFvfLayoutSet = set;
      }
      *layout = &mFvfLayout;
    }
    if (!(*layout)->attributes[kAttrPosition].present) {
      Diagnose("Draw refused: the vertex format has no position\n");
      return false;
    }
    std::uint32_t size = mVertexBuffer->store.Size();
    *vertices = mStreamOffset < size ? (size - mStreamOffset) / mStride : 0;
    return true;
  }

  void ApplyStates() {
    const std::uint32_t* rs = mRenderStates;
    glViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
    glDepthRange(mViewport.minZ, mViewport.maxZ);
    if (mFillingNoPixels) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, 0, 0, 0);
    } else if (rs[D3DRS_SCISSORTESTENABLE]) {
      glEnable(GL_SCISSOR_TEST);
      int left = std::max(0, mScissor.left), top = std::max(0, mScissor.top);
      glScissor(left, top, std::max(0, mScissor.right - left), std::max(0, mScissor.bottom - top));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (rs[D3DRS_ZENABLE]) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GlCompare(rs[D3DRS_ZFUNC]));
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    // Rows are stored top-down, so Direct3D's clockwise front faces are GL's counter-clockwise.
    if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
    }
    if (rs[D3DRS_ALPHABLENDENABLE]) {
      glEnable(GL_BLEND);
      if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
        glBlendFuncSeparate(GlBlend(rs[D3DRS_SRCBLEND]), GlBlend(rs[D3DRS_DESTBLEND]),
                            GlBlend(rs[D3DRS_SRCBLENDALPHA]), GlBlend(rs[D3DRS_DESTBLENDALPHA]));
        glBlendEquationSeparate(GlBlendOp(rs[D3DRS_BLENDOP]), GlBlendOp(rs[D3DRS_BLENDOPALPHA]));
      } else {
        glBlendFunc(GlBlend(rs[D3DRS_SRCBLEND]), GlBlend(rs[D3DRS_DESTBLEND]));
        glBlendEquation(GlBlendOp(rs[D3DRS_BLENDOP]));
      }
    } else {
      glDisable(GL_BLEND);
    }
    std::uint32_t mask = rs[D3DRS_COLORWRITEENABLE];
    glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
                mask & 8 ? GL_TRUE : GL_FALSE);
    glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                     : rs[D3DRS_FILLMODE] == D3DFILL_POINT   ? GL_POINT
                                                                             : GL_FILL);
  }

  // Stage-0 sampler states go into the bound texture's own parameters: the software
  // rasterizer samples through texture parameters far faster than through sampler objects.
  void ApplySampler(TextureImpl* texture) {
    const std::uint32_t* ss = mSamplerStates[0];
    std::uint32_t key[5] = {ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MAGFILTER],
                            texture->GetLevelCount() > 1 ? ss[D3DSAMP_MIPFILTER] : D3DTEXF_NONE,
                            ss[D3DSAMP_ADDRESSU], ss[D3DSAMP_ADDRESSV]};
    if (std::memcmp(key, texture->samplerKey, sizeof key) == 0) return;
    std::memcpy(texture->samplerKey, key, sizeof key);
    bool linearMin = key[0] >= D3DTEXF_LINEAR;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    if (key[2] != D3DTEXF_NONE) {
      bool linearMip = key[2] >= D3DTEXF_LINEAR;
      minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                            : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, key[1] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlAddress(key[3]));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlAddress(key[4]));
  }

  // The draw's program key: stage 0, the vertex format, the lights switched on. Made again
  // only when a state it reads, the format's traits or the texture's presence changed.
  const ProgramKey& KeyOf(const VertexLayout& layout, bool textured) {
    FormatTraits format;
    format.pretransformed = layout.pretransformed;
    format.blendWeights = layout.blendWeights;
    format.indexed = layout.indexed;
    format.hasColor = layout.attributes[kAttrColor].present;
    if (mKeyMade == mKeyVersion && textured == mKeyTextured && format.pretransformed == mKeyFormat.pretransformed &&
        format.blendWeights == mKeyFormat.blendWeights && format.indexed == mKeyFormat.indexed &&
        format.hasColor == mKeyFormat.hasColor)
      return mKey;
    int lightsOn = 0;
    for (bool on : mLightOn) lightsOn += on ? 1 : 0;
    mKey = ProgramKeyOf(mRenderStates, mStageStates[0], format, textured, lightsOn);
    if (mTexIdentity) mKey.texTransform = 0;
    mKeyPacked = mKey.Pack();
    mKeyMade = mKeyVersion;
    mKeyTextured = textured;
    mKeyFormat = format;
    return mKey;
  }

  // The lights in view space, recomputed only after a light, the material, the ambient
  // colour or the view changed.
  void ComputeLights() {
    if (mLightsComputed == mLightsVersion) return;
    mLightsComputed = mLightsVersion;
    LightValues& l = mLightValues;
    ToColor(mRenderStates[D3DRS_AMBIENT], l.ambient);
    std::memcpy(l.matDiffuse, &mMaterial.diffuse.r, sizeof l.matDiffuse);
    std::memcpy(l.matAmbient, &mMaterial.ambient.r, sizeof l.matAmbient);
    std::memcpy(l.matEmissive, &mMaterial.emissive.r, sizeof l.matEmissive);
    int count = 0;
    for (int i = 0; i < 8; ++i) {
      if (!mLightOn[i]) continue;
      const Light& light = mLights[i];
      // Lights are given in world space; the program lights in view space.
      GfxVector4 p = {light.position[0], light.position[1], light.position[2], 1.0f}, pv;
      GfxVector4 d = {light.direction[0], light.direction[1], light.direction[2], 0.0f}, dv;
      Vec4Transform(&pv, &p, &mView);
      Vec4Transform(&dv, &d, &mView);
      float length = std::sqrt(dv.x * dv.x + dv.y * dv.y + dv.z * dv.z);
      if (length > 0.0f) dv.x /= length, dv.y /= length, dv.z /= length;
      l.types[count] = static_cast<GLint>(light.type);
      l.positions[count][0] = pv.x, l.positions[count][1] = pv.y, l.positions[count][2] = pv.z;
      l.directions[count][0] = dv.x, l.directions[count][1] = dv.y, l.directions[count][2] = dv.z;
      std::memcpy(l.diffuse[count], &light.diffuse.r, sizeof l.diffuse[count]);
      std::memcpy(l.ambients[count], &light.ambient.r, sizeof l.ambients[count]);
      l.attenuation[count][0] = light.attenuation0;
      l.attenuation[count][1] = light.attenuation1;
      l.attenuation[count][2] = light.attenuation2;
      l.attenuation[count][3] = light.range;
      ++count;
    }
    l.count = count;
  }

  // Normals go through the inverse transpose of world x view (the 3 x 3 part), kept in
  // the program's convention; a matrix that cannot be inverted is used as it is.
  void ComputeNormalMatrix() {
    if (std::memcmp(&mNormalWorld, &mWorld[0], sizeof(GfxMatrix)) == 0 &&
        std::memcmp(&mNormalView, &mView, sizeof(GfxMatrix)) == 0)
      return;
    mNormalWorld = mWorld[0];
    mNormalView = mView;
    GfxMatrix worldView, inverse;
    MatrixMultiply(&worldView, &mWorld[0], &mView);
    worldView.m[3][0] = worldView.m[3][1] = worldView.m[3][2] = 0.0f;
    if (!MatrixInverse(&inverse, nullptr, &worldView)) {
      mNormalMatrix = worldView;
      return;
    }
    MatrixIdentity(&mNormalMatrix);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) mNormalMatrix.m[r][c] = inverse.m[c][r];
  }

  // GL state the device's caches may not know any more: others draw straight against GL
  // in the same context between frames (benchmarks, tests), and deleting a bound object
  // unbinds it.
  void ForgetGlState() {
    mCurrentProgram = ~0u;
    mBoundTexture = mBoundArrayBuffer = mBoundElementBuffer = ~0u;
    mArrays.valid = false;
    mVaoBound = false;
    mStatesDirty = true;
    mCameraUploaded = 0;
  }

  // The view, the projection and the viewport into the camera block, after any of them
  // changed; new storage each time, so that draws still queued keep what they read.
  void UploadCamera() {
    if (mCameraUploaded == mCameraVersion) return;
    mCameraUploaded = mCameraVersion;
    float block[52];
    std::memcpy(block, &mView, sizeof(GfxMatrix));
    std::memcpy(block + 16, &mProjection, sizeof(GfxMatrix));
    block[32] = static_cast<float>(mViewport.x);
    block[33] = static_cast<float>(mViewport.y);
    block[34] = static_cast<float>(mViewport.width);
    block[35] = static_cast<float>(mViewport.height);
    // World to GL's clip space in one matrix, so that a vertex takes two products, not
    // three: view x projection, then Direct3D's depth [0, w] made GL's [-w, w], the rows
    // stored top-down, and pixel centres on whole coordinates (half a pixel right and down
    // of GL's).
    GfxMatrix clip;
    MatrixMultiply(&clip, &mView, &mProjection);
    for (auto& row : clip.m) {
      const float w = row[3];
      row[0] += w / block[34];
      row[1] = w / block[35] - row[1];
      row[2] = 2.0f * row[2] - w;
    }
    std::memcpy(block + 36, &clip, sizeof(GfxMatrix));
    glBindBufferBase(GL_UNIFORM_BUFFER, kCameraBinding, mCamera);
    glBufferData(GL_UNIFORM_BUFFER, sizeof block, block, GL_DYNAMIC_DRAW);
  }

  bool PrepareDraw(const VertexLayout& layout) {
    FlushDeadObjects();
    if (mDeletions != gGfx.deletions) {
      mDeletions = gGfx.deletions;
      ForgetGlState();
    }
    BindTarget();
    if (!mVaoBound) {
      glBindVertexArray(mVao);
      glActiveTexture(GL_TEXTURE0);
      mVaoBound = true;
    }
    // The test switch may have changed since the scissor went to GL.
    if (mFillingNoPixels != gGfx.fillNoPixels) {
      mFillingNoPixels = gGfx.fillNoPixels;
      mStatesDirty = true;
    }
    if (mStatesDirty) {
      ApplyStates();
      mStatesDirty = false;
    }
    TextureImpl* texture = mTextures[0];
    bool textured = texture != nullptr && !(mRenderTarget && texture == mRenderTarget->texture);
    if (textured) {
      GLuint name = texture->Prepare(&mBoundTexture);
      if (name != mBoundTexture) {
        glBindTexture(GL_TEXTURE_2D, name);
        mBoundTexture = name;
      }
      ApplySampler(texture);
    }
    const ProgramKey& key = KeyOf(layout, textured);
    StageProgram* program = mPrograms.For(key, mKeyPacked);
    if (!program) {
      Diagnose("Draw refused: no program could be built\n");
      return false;
    }
    if (program->Name() != mCurrentProgram) {
      glUseProgram(program->Name());
      mCurrentProgram = program->Name();
    }
    if (key.blendMatrices > 0 && mPaletteDirty) {
      glBindBuffer(GL_UNIFORM_BUFFER, mPalette);
      glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(GfxMatrix) * mPaletteUsed, mWorld);
      mPaletteDirty = false;
    }
    if (key.lighting) {
      ComputeLights();
      ComputeNormalMatrix();
    }
    UploadCamera();
    DrawValues values;
    values.world = &mWorld[0];
    values.texMatrix = &mTextureMatrices[0];
    values.normalMatrix = &mNormalMatrix;
    values.factor = mRenderStates[D3DRS_TEXTUREFACTOR];
    values.alphaRef = mRenderStates[D3DRS_ALPHAREF];
    values.lights = &mLightValues;
    values.lightsVersion = mLightsVersion;
    values.textured = textured;
    program->Upload(key, values);

    GLuint buffer = mVertexBuffer->store.Prepare(GL_ARRAY_BUFFER, &mBoundArrayBuffer);
    if (!mArrays.Same(buffer, mStride, mStreamOffset, layout)) {
      if (buffer != mBoundArrayBuffer) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        mBoundArrayBuffer = buffer;
      }
      for (int slot = 0; slot < 6; ++slot) {
        const VertexLayout::Attribute& a = layout.attributes[slot];
        if (!a.present) {
          glDisableVertexAttribArray(slot);
          continue;
        }
        glEnableVertexAttribArray(slot);
        glVertexAttribPointer(slot, a.size, a.type, a.normalized, static_cast<GLsizei>(mStride),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(mStreamOffset + a.offset)));
      }
      if (!layout.attributes[kAttrColor].present) glVertexAttrib4f(kAttrColor, 1, 1, 1, 1);
      if (!layout.attributes[kAttrNormal].present) glVertexAttrib3f(kAttrNormal, 0, 0, 0);
      if (!layout.attributes[kAttrTexCoord].present) glVertexAttrib4f(kAttrTexCoord, 0, 0, 0, 1);
      mArrays.Record(buffer, mStride, mStreamOffset, layout);
    }
    return true;
  }

  // What the vertex arrays were last pointed at; a draw from the same source skips them.
  // A layout is known by its serial: every layout made gets a new one.
  struct ArraySource {
    GLuint buffer = 0;
    std::uint32_t stride = 0, offset = 0;
    std::uint64_t layout = 0;
    bool valid = false;

    bool Same(GLuint b, std::uint32_t s, std::uint32_t o, const VertexLayout& l) const {
      return valid && b == buffer && s == stride && o == offset && l.serial == layout;
    }
    void Record(GLuint b, std::uint32_t s, std::uint32_t o, const VertexLayout& l) {
      buffer = b;
      stride = s;
      offset = o;
      layout = l.serial;
      valid = true;
    }
  };

  SDL_Window* mWindow;
  SDL_GLContext mContext;
  PresentParameters mParameters;
  GLint mMaxTextureSize = 4096;
  bool mLost = false;
  bool mInScene = false;

  GLuint mBackFramebuffer = 0, mBackTexture = 0, mBackDepth = 0;
  std::uint32_t mBackWidth = 0, mBackHeight = 0;
  Format mBackFormat = D3DFMT_X8R8G8B8;
  SurfaceImpl* mBackBufferSurface = nullptr;
  SurfaceImpl* mRenderTarget = nullptr;
  GLuint mBoundFramebuffer = ~0u;

  ProgramCache mPrograms;
  GLuint mVao = 0, mPalette = 0, mCamera = 0;
  // What is bound on GL (~0u: not known).
  GLuint mCurrentProgram = ~0u, mBoundTexture = ~0u, mBoundArrayBuffer = ~0u, mBoundElementBuffer = ~0u;
  bool mVaoBound = false;
  ArraySource mArrays;
  std::uint64_t mDeletions = 0;
  std::uint64_t mLightsVersion = 1, mLightsComputed = 0;
  // Grows whenever the view, the projection or the viewport change; the camera block
  // holds the values of mCameraUploaded (0: nothing known).
  std::uint64_t mCameraVersion = 1, mCameraUploaded = 0;
  // The last draw's key and what it was made from; mKeyVersion counts changes of the states it reads.
  std::uint64_t mKeyVersion = 1, mKeyMade = 0, mKeyPacked = 0;
  ProgramKey mKey;
  FormatTraits mKeyFormat;
  bool mKeyTextured = false;
  LightValues mLightValues;
  GfxMatrix mNormalMatrix{}, mNormalWorld{}, mNormalView{};  // and the matrices it was made from

  std::uint32_t mRenderStates[kRenderStateCount] = {};
  std::uint32_t mStageStates[kStageCount][kStageStateCount] = {};
  std::uint32_t mSamplerStates[kStageCount][kSamplerStateCount] = {};
  bool mStatesDirty = true, mPaletteDirty = true;
  bool mFillingNoPixels = false;  // the test switch as ApplyStates last saw it
  GfxMatrix mView{}, mProjection{};
  GfxMatrix mTextureMatrices[kStageCount]{};
  bool mTexIdentity = true;  // stage 0's texture matrix is the identity
  GfxMatrix mWorld[kBlendMatrixCount]{};
  std::uint32_t mPaletteUsed = 1;
  Viewport mViewport;
  ScissorRect mScissor;
  Material mMaterial;
  Light mLights[8];
  bool mLightOn[8] = {};

  TextureImpl* mTextures[kStageCount] = {};
  VertexBufferImpl* mVertexBuffer = nullptr;
  std::uint32_t mStreamOffset = 0, mStride = 0;
  std::uint32_t mFvf = 0;
  DeclarationImpl* mDeclaration = nullptr;
  // The layout of the FVF code and texture coordinate set last drawn.
  VertexLayout mFvfLayout;
  std::uint32_t mFvfLayoutCode = ~0u;
  int mFvfLayoutSet = -1;
  std::uint64_t mLayoutSerials = 0;
  IndexBufferImpl* mIndexBuffer = nullptr;

 public:
  void BackBufferDesc(SurfaceDesc* desc) const {
    desc->format = mBackFormat;
    desc->type = 1;
    desc->usage = D3DUSAGE_RENDERTARGET;
    desc->pool = D3DPOOL_DEFAULT;
    desc->width = mBackWidth;
    desc->height = mBackHeight;
  }
};

}  // namespace

Device* CreateGlDevice(SDL_Window* window, SDL_GLContext context, const PresentParameters& parameters) {
  auto* made = new DeviceImpl(window, context);
  gGfx.device = made;
  if (!made->Init(parameters)) {
    made->Release();
    return nullptr;
  }
  return made;
}

void MarkDeviceLost(Device* device) { static_cast<DeviceImpl*>(device)->MarkLost(); }

std::size_t ProgramVariantCount(Device* device) { return static_cast<DeviceImpl*>(device)->VariantCount(); }

bool ReadWindowPixels(Device* device, SDL_Window* window, std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                      std::uint32_t* height) {
  return static_cast<DeviceImpl*>(device)->ReadWindow(window, pixels, width, height);
}

void BackBufferDesc(Device* device, SurfaceDesc* desc) { static_cast<DeviceImpl*>(device)->BackBufferDesc(desc); }

}  // namespace glgfx
}  // namespace platform
