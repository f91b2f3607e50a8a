// The device: its life (start, reset, end) and the resources it makes.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_device_impl.h"

namespace platform {
namespace glgfx {

DeviceImpl::~DeviceImpl() {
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

bool DeviceImpl::Init(const PresentParameters& parameters) {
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

GfxResult DeviceImpl::Reset(PresentParameters* parameters) {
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

GfxResult DeviceImpl::GetDeviceCaps(DeviceCaps* caps) {
  if (!caps) return kGfxInvalidCall;
  *caps = DeviceCaps();
  caps->nonPow2Textures = gGfx.nonPow2;
  caps->maxTextureWidth = caps->maxTextureHeight = static_cast<std::uint32_t>(mMaxTextureSize);
  return kGfxOk;
}

GfxResult DeviceImpl::CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                    std::uint32_t usage, Format format, Pool pool, Texture** texture) {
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

GfxResult DeviceImpl::CreateVertexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t, Pool pool,
                                         VertexBuffer** buffer) {
  if (!buffer) return kGfxInvalidCall;
  *buffer = nullptr;
  if (length == 0) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  *buffer = new VertexBufferImpl(length, pool);
  return kGfxOk;
}

GfxResult DeviceImpl::CreateIndexBuffer(std::uint32_t length, std::uint32_t, Format format, Pool pool,
                                        IndexBuffer** buffer) {
  if (!buffer) return kGfxInvalidCall;
  *buffer = nullptr;
  if (length == 0 || (format != D3DFMT_INDEX16 && format != 102)) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  *buffer = new IndexBufferImpl(length, format, pool);
  return kGfxOk;
}

GfxResult DeviceImpl::CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) {
  if (!elements || !declaration) return kGfxInvalidCall;
  std::vector<VertexElement> list;
  for (int i = 0; i < 64 && elements[i].stream != 0xFF; ++i) list.push_back(elements[i]);
  Guard guard(gGfx.lock);
  *declaration = DeclarationImpl::Find(list);
  return kGfxOk;
}

GfxResult DeviceImpl::ColorFill(Surface* surface, std::uint32_t argb) {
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
