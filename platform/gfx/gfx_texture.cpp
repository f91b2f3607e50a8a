// Textures and surfaces: the CPU copy of every level, and the GL texture made from it on
// the render thread.
#include "platform/gfx/gfx_resources.h"

namespace platform {
namespace glgfx {

// Each texture keeps its levels' bytes in CPU memory, where LockRect lets callers write them, and
// Prepare copies them into a GL texture on the render thread. A writing lock marks its level
// pending, the last unlock turns pending levels dirty, and the next Prepare uploads those. Render
// targets have no CPU bytes and refuse locks; Prepare gives them empty storage and Framebuffer
// makes them drawable. A surface refers to one level of a texture, or to the device's back buffer
// when its texture is null.
TextureImpl::TextureImpl(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                         Format format, Pool pool)
    : mWidth(width), mHeight(height), mUsage(usage), mFormat(format), mPool(pool) {
  if (pool == D3DPOOL_DEFAULT) ++gGfx.defaultPoolObjects;
  mLevels.resize(levels);
  if (!IsRenderTarget()) {
    for (std::uint32_t i = 0; i < levels; ++i) {
      std::uint32_t w = LevelWidth(i), h = LevelHeight(i);
      mLevels[i].assign(static_cast<size_t>(FormatPitch(format, w)) * FormatRows(format, h), 0);
    }
  }
}

TextureImpl::~TextureImpl() {
  if (mPool == D3DPOOL_DEFAULT) --gGfx.defaultPoolObjects;
  // GL names can be deleted only on the render thread, so DropName queues them until a flush runs
  // there. Names never created are 0 and are ignored.
  DropName(gGfx.deadTextures, mGlTexture);
  DropName(gGfx.deadFramebuffers, mFramebuffer);
  DropName(gGfx.deadRenderbuffers, mDepth);
}

GfxResult TextureImpl::GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) {
  if (level >= mLevels.size() || !desc) return kGfxInvalidCall;
  desc->format = mFormat;
  desc->type = 1;
  desc->usage = mUsage;
  desc->pool = mPool;
  desc->multiSampleType = 0;
  desc->multiSampleQuality = 0;
  // Sizes halve per level but stop at 1: level 7 of a 256 x 64 texture is 2 x 1.
  desc->width = LevelWidth(level);
  desc->height = LevelHeight(level);
  return kGfxOk;
}

GfxResult TextureImpl::GetSurfaceLevel(std::uint32_t level, Surface** surface) {
  if (level >= mLevels.size() || !surface) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  *surface = new SurfaceImpl(this, level);
  return kGfxOk;
}

GfxResult TextureImpl::LockRect(std::uint32_t level, LockedRect* locked, std::uint32_t flags) {
  if (level >= mLevels.size() || !locked || IsRenderTarget()) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  locked->pitch = static_cast<std::int32_t>(FormatPitch(mFormat, LevelWidth(level)));
  locked->bits = mLevels[level].data();
  // A read-only lock marks nothing for upload, yet it still counts in mLocks and so holds back
  // later uploads.
  if (!(flags & D3DLOCK_READONLY)) mPendingLevels |= 1u << level;
  ++mLocks;
  return kGfxOk;
}

GfxResult TextureImpl::UnlockRect(std::uint32_t level) {
  if (level >= mLevels.size() || IsRenderTarget()) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  // One count serves all levels. With levels 0 and 1 locked for writing, the first unlock takes it
  // from 2 to 1 and publishes nothing; the second reaches 0 and marks both dirty. An unlock with
  // no open lock succeeds without effect.
  if (mLocks == 0 || --mLocks > 0) return kGfxOk;
  mDirtyLevels |= mPendingLevels;
  mPendingLevels = 0;
  return kGfxOk;
}

GLuint TextureImpl::Prepare(GLuint* bound) {
  if (!mGlTexture) {
    glGenTextures(1, &mGlTexture);
    mAllocated = false;
  }
  auto bind = [&] {
    if (*bound == mGlTexture) return;
    glBindTexture(GL_TEXTURE_2D, mGlTexture);
    *bound = mGlTexture;
  };
  if (IsRenderTarget()) {
    if (!mAllocated) {
      bind();
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mWidth, mHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
      // Only level 0 has storage, and GL would treat the texture as incomplete if it expected
      // further levels.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
      mAllocated = true;
    }
    return mGlTexture;
  }
  // A level being written waits for its unlock; the first upload cannot wait.
  if (mAllocated && (mLocks > 0 || mDirtyLevels == 0)) return mGlTexture;
  GlFormat gl;
  if (!GlFormatOf(mFormat, &gl)) return mGlTexture;
  bind();
  // Rows are read as tightly packed. Under GL's default alignment of 4, a 6-byte row would be
  // stepped over as 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  std::vector<std::uint32_t> expanded;
  for (std::uint32_t i = 0; i < mLevels.size(); ++i) {
    if (mAllocated && !(mDirtyLevels & (1u << i))) continue;
    std::uint32_t w = LevelWidth(i), h = LevelHeight(i);
    const void* pixels = mLevels[i].data();
    if (gl.expand) {
      expanded.assign(static_cast<size_t>(w) * h, 0);
      DecodeBlocks(mFormat, mLevels[i].data(), w, h, expanded.data());
      pixels = expanded.data();
    }
    if (mAllocated) glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, gl.format, gl.type, pixels);
    else glTexImage2D(GL_TEXTURE_2D, i, gl.internal, w, h, 0, gl.format, gl.type, pixels);
  }
  if (!mAllocated) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mLevels.size()) - 1);
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  mAllocated = true;
  // A level still locked during the first upload keeps its pending bit, so its finished contents
  // go up after the last unlock.
  mDirtyLevels = 0;
  return mGlTexture;
}

GLuint TextureImpl::Framebuffer(GLuint sharedDepth, std::uint32_t depthWidth, std::uint32_t depthHeight,
                                GLuint* bound) {
  // The depth arguments matter only on the first call. Later calls return the name without binding
  // it.
  if (mFramebuffer) return mFramebuffer;
  GLuint texture = Prepare(bound);
  glGenFramebuffers(1, &mFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  GLuint depth = sharedDepth;
  // Drawing is confined to the area all attachments share, so the shared depth must cover the
  // target: 1024 x 768 serves a 512 x 512 target, but a 1024 x 1024 one gets its own.
  if (!depth || depthWidth < mWidth || depthHeight < mHeight) {
    glGenRenderbuffers(1, &mDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, mWidth, mHeight);
    depth = mDepth;
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  return mFramebuffer;
}

SurfaceImpl::SurfaceImpl(TextureImpl* owner, std::uint32_t lvl) : texture(owner), level(lvl) {
  // This reference keeps the texture alive until the surface's destructor releases it.
  if (texture) texture->AddRef();
}

SurfaceImpl::~SurfaceImpl() {
  if (texture) texture->Release();
}

GfxResult SurfaceImpl::GetDesc(SurfaceDesc* desc) {
  if (!desc) return kGfxInvalidCall;
  *desc = SurfaceDesc();
  if (texture) return texture->GetLevelDesc(level, desc);
  Guard guard(gGfx.lock);
  if (!gGfx.device) return kGfxInvalidCall;
  BackBufferDesc(gGfx.device, desc);
  return kGfxOk;
}

}  // namespace glgfx
}  // namespace platform
