// The device's resources: formats on GL, textures and their surfaces, vertex and index
// buffers, vertex declarations and the vertex layouts drawn from them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_internal.h"

namespace platform {

// Block decoding lives with the image readers.
void DecodeBlocks(Format format, const std::uint8_t* blocks, std::uint32_t width, std::uint32_t height,
                  std::uint32_t* bgra);

namespace glgfx {

// --- Formats (gfx_formats.cpp) ---

struct GlFormat {
  GLint internal;
  GLenum format;
  GLenum type;
  GLint swizzle[4];
  bool expand;  // decoded to BGRA8 on the CPU first (block formats)
};

bool GlFormatOf(Format format, GlFormat* out);
// One pixel of a colour in a format's bytes; false for formats without a plain pixel.
bool EncodePixel(Format format, std::uint32_t argb, std::uint8_t* out, std::uint32_t* size);

// --- Textures and surfaces (gfx_texture.cpp) ---

class TextureImpl;

class SurfaceImpl : public Counted<Surface> {
 public:
  // A level of a texture (holding it) or the back buffer (texture null).
  SurfaceImpl(TextureImpl* texture, std::uint32_t level);
  ~SurfaceImpl() override;
  GfxResult GetDesc(SurfaceDesc* desc) override;

  TextureImpl* texture;
  std::uint32_t level;
};

class TextureImpl : public Counted<Texture> {
 public:
  TextureImpl(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
              Format format, Pool pool);
  ~TextureImpl() override;

  std::uint32_t GetLevelCount() override { return static_cast<std::uint32_t>(mLevels.size()); }
  GfxResult GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) override;
  GfxResult GetSurfaceLevel(std::uint32_t level, Surface** surface) override;
  GfxResult LockRect(std::uint32_t level, LockedRect* locked, std::uint32_t flags) override;
  GfxResult UnlockRect(std::uint32_t level) override;

  bool IsRenderTarget() const { return (mUsage & D3DUSAGE_RENDERTARGET) != 0; }
  std::uint32_t LevelWidth(std::uint32_t level) const { return std::max(1u, mWidth >> level); }
  std::uint32_t LevelHeight(std::uint32_t level) const { return std::max(1u, mHeight >> level); }
  Format GetFormat() const { return mFormat; }
  // Under the device lock.
  std::vector<std::uint8_t>& LevelBytes(std::uint32_t level) { return mLevels[level]; }
  void MarkDirty(std::uint32_t level) { mDirtyLevels |= 1u << level; }

  // Render thread: the GL texture, made or refreshed from the CPU copy (only the levels
  // written since; nothing while a lock is open). `bound` is the device's record of the
  // texture bound on GL, kept true when this binds.
  GLuint Prepare(GLuint* bound);
  // Render thread: the framebuffer that draws into level 0 of a render target.
  GLuint Framebuffer(GLuint sharedDepth, std::uint32_t depthWidth, std::uint32_t depthHeight, GLuint* bound);

  // The stage-0 sampler states last written into this texture's parameters.
  std::uint32_t samplerKey[5] = {~0u, ~0u, ~0u, ~0u, ~0u};

  // A render target's fill waiting for the render thread.
  bool fillPending = false;
  std::uint32_t fillColor = 0;

 private:
  std::uint32_t mWidth, mHeight, mUsage;
  Format mFormat;
  Pool mPool;
  std::vector<std::vector<std::uint8_t>> mLevels;
  GLuint mGlTexture = 0;
  GLuint mFramebuffer = 0;
  GLuint mDepth = 0;
  bool mAllocated = false;
  // Lock state, under the device lock: levels written since the last upload, levels
  // written under the open locks, and how many locks are open.
  std::uint32_t mDirtyLevels = ~0u, mPendingLevels = 0;
  int mLocks = 0;
};

// --- Buffers and declarations (gfx_buffer.cpp) ---

// The CPU copy of a vertex or index buffer and its GL buffer.
class BufferStore {
 public:
  BufferStore(std::uint32_t length, Pool pool);
  ~BufferStore();

  // Both under the device lock. What a lock writes reaches GL after its unlock.
  GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags);
  void Unlock();

  std::uint32_t Size() const { return static_cast<std::uint32_t>(mBytes.size()); }
  const std::uint8_t* Bytes() const { return mBytes.data(); }
  // Changes at every unlock that wrote.
  std::uint64_t Version() const { return mVersion; }

  // Render thread: the GL buffer, refreshed from the CPU copy (only the bytes written
  // since; nothing while a lock is open). `bound` is the device's record of the buffer
  // bound at `target`, kept true when this binds.
  GLuint Prepare(GLenum target, GLuint* bound);

 private:
  std::vector<std::uint8_t> mBytes;
  Pool mPool;
  GLuint mGlBuffer = 0;
  bool mAllocated = false;
  // Lock state: bytes written since the last upload, bytes written under the open locks,
  // and how many locks are open.
  std::uint32_t mDirtyBegin = 0, mDirtyEnd = 0, mPendingBegin = 0, mPendingEnd = 0;
  int mLocks = 0;
  std::uint64_t mVersion = 0;
};

class VertexBufferImpl : public Counted<VertexBuffer> {
 public:
  VertexBufferImpl(std::uint32_t length, Pool pool) : store(length, pool) {}
  GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
  GfxResult Unlock() override;
  std::uint32_t GetSize() override { return store.Size(); }
  BufferStore store;
};

class IndexBufferImpl : public Counted<IndexBuffer> {
 public:
  IndexBufferImpl(std::uint32_t length, Format indexFormat, Pool pool) : store(length, pool), format(indexFormat) {}
  GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) override;
  GfxResult Unlock() override;
  std::uint32_t GetSize() override { return store.Size(); }
  std::uint32_t IndexSize() const { return format == D3DFMT_INDEX16 ? 2 : 4; }
  std::uint32_t Count() const { return store.Size() / IndexSize(); }
  std::uint32_t At(std::uint32_t i) const;
  // The smallest and largest index of `count` indices from `first` (a valid range).
  // Draws repeat their ranges, so recent answers are kept until the next write.
  void RangeBounds(std::uint32_t first, std::uint32_t count, std::uint32_t* low, std::uint32_t* high);

  BufferStore store;
  Format format;

 private:
  static constexpr std::uint32_t kBlock = 256;
  void Refresh();

  std::uint64_t mKnownVersion = ~0ull;
  std::vector<std::uint32_t> mBlockLow, mBlockHigh;  // per block of kBlock indices
  struct Range {
    std::uint32_t first = 0, count = 0, low = 0, high = 0;
  } mRecent[8];
  std::uint32_t mNextRecent = 0;
};

// Where each attribute of the program sits in a vertex.
struct VertexLayout {
  struct Attribute {
    bool present = false;
    GLint size = 0;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
    std::uint32_t offset = 0;
  } attributes[6];
  int blendWeights = 0;  // weights in the vertex; 0 when none
  bool indexed = false;  // blend indices present
  bool pretransformed = false;
  std::uint64_t serial = 0;  // set by the device when it makes the layout: equal serials, equal layouts
};

enum { kAttrPosition, kAttrNormal, kAttrColor, kAttrTexCoord, kAttrWeights, kAttrIndices };

// Declarations are shared: creating one equal to a live one hands out that one, so a
// caller that makes its declaration on every draw costs a lookup, not an allocation.
// Counted under the device lock, so a lookup never finds one that is being deleted.
class DeclarationImpl : public VertexDeclaration {
 public:
  std::uint32_t AddRef() override;
  std::uint32_t Release() override;
  // Under the device lock: a live declaration of these elements (referenced), or a new one.
  static DeclarationImpl* Find(const std::vector<VertexElement>& list);

  const std::vector<VertexElement> elements;  // without the terminator
  // The layout for the texture coordinate set last asked for (render thread).
  int layoutSet = -1;
  VertexLayout layout;

 private:
  explicit DeclarationImpl(std::vector<VertexElement> list) : elements(std::move(list)) {}
  ~DeclarationImpl();
  std::uint32_t mRefs = 1;
};

// --- Vertex layouts (gfx_buffer.cpp) ---

// Render thread.

VertexLayout LayoutOfFvf(std::uint32_t fvf, int texCoordSet);
VertexLayout LayoutOfDeclaration(const DeclarationImpl& declaration, int texCoordSet);

}  // namespace glgfx
}  // namespace platform
