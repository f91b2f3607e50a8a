// The GL device, between the files that define it: gfx_device.cpp (its life and the
// resources it makes), gfx_device_frame.cpp (the back buffer and the targets, clears,
// Present and read-back), gfx_device_states.cpp (render, stage and sampler states,
// transforms, lights) and gfx_device_draw.cpp (binding and drawing). Only platform/gfx
// includes this header.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/gfx_math.h"
#include "platform/gfx/gfx_program.h"
#include "platform/gfx/gfx_resources.h"
#include "platform/window/window_internal.h"

namespace platform {
namespace glgfx {

class DeviceImpl : public Counted<Device> {
 public:
  DeviceImpl(SDL_Window* window, SDL_GLContext context) : mWindow(window), mContext(context) {}

  ~DeviceImpl() override;
  bool Init(const PresentParameters& parameters);

  // --- Device life ---

  GfxResult TestCooperativeLevel() override { return mLost ? kGfxDeviceNotReset : kGfxOk; }

  GfxResult Reset(PresentParameters* parameters) override;
  GfxResult GetDeviceCaps(DeviceCaps* caps) override;

  // --- Frame ---

  GfxResult BeginScene() override;
  GfxResult EndScene() override;
  GfxResult Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) override;

  GfxResult Present() override { return PresentInto(mWindow); }

  GfxResult Present(WindowHandle destWindowOverride) override;

  // Blits the back buffer into the window's drawable and shows it.
  GfxResult PresentInto(SDL_Window* target);

  // --- States ---

  GfxResult SetRenderState(std::uint32_t state, std::uint32_t value) override;
  GfxResult GetRenderState(std::uint32_t state, std::uint32_t* value) override;
  GfxResult SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override;
  GfxResult GetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) override;
  GfxResult SetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override;
  GfxResult GetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) override;
  GfxResult SetTransform(std::uint32_t state, const GfxMatrix* matrix) override;
  GfxResult GetTransform(std::uint32_t state, GfxMatrix* matrix) override;
  GfxResult SetViewport(const Viewport* viewport) override;
  GfxResult GetViewport(Viewport* viewport) override;
  GfxResult SetScissorRect(const ScissorRect* rect) override;
  GfxResult SetMaterial(const Material* material) override;
  GfxResult SetLight(std::uint32_t index, const Light* light) override;
  GfxResult LightEnable(std::uint32_t index, bool enable) override;

  // --- Resources ---

  GfxResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
                          Format format, Pool pool, Texture** texture) override;
  GfxResult CreateVertexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t, Pool pool,
                               VertexBuffer** buffer) override;
  GfxResult CreateIndexBuffer(std::uint32_t length, std::uint32_t, Format format, Pool pool,
                              IndexBuffer** buffer) override;
  GfxResult CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) override;
  GfxResult ColorFill(Surface* surface, std::uint32_t argb) override;

  // --- Binding ---

  GfxResult SetTexture(std::uint32_t stage, Texture* texture) override;
  GfxResult SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                            std::uint32_t stride) override;
  GfxResult SetFVF(std::uint32_t fvf) override;
  GfxResult SetVertexDeclaration(VertexDeclaration* declaration) override;
  GfxResult SetIndices(IndexBuffer* buffer) override;
  GfxResult SetRenderTarget(std::uint32_t index, Surface* surface) override;
  GfxResult GetRenderTarget(std::uint32_t index, Surface** surface) override;
  GfxResult GetBackBuffer(Surface** surface) override;

  // --- Drawing ---

  GfxResult DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t, std::uint32_t,
                                 std::uint32_t startIndex, std::uint32_t primitiveCount) override;
  GfxResult DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) override;
  GfxResult ReadRenderTarget(std::vector<std::uint32_t>* pixels, std::uint32_t* width, std::uint32_t* height) override;

  // What was last presented into the window, as 0xAARRGGBB rows top-down.
  bool ReadWindow(SDL_Window* window, std::vector<std::uint32_t>* pixels, std::uint32_t* width, std::uint32_t* height);

  void MarkLost() { mLost = true; }
  std::size_t VariantCount() const { return mPrograms.VariantCount(); }

 private:
  // --- Back buffer and targets ---

  bool ResetState(const PresentParameters& parameters);
  void DestroyBackBuffer();
  void DefaultStates(bool depth);
  GfxMatrix* TransformSlot(std::uint32_t state);
  void TargetSize(std::uint32_t* width, std::uint32_t* height);
  void BindTarget();
  void ApplyFill(TextureImpl* texture);
  void FillBound(std::uint32_t argb);

  // --- Drawing ---

  bool CheckVertexSource(const VertexLayout** layout, std::uint32_t* vertices);
  void ApplyStates();

  // Stage-0 sampler states go into the bound texture's own parameters: the software
  // rasterizer samples through texture parameters far faster than through sampler objects.
  void ApplySampler(TextureImpl* texture);

  // The draw's program key: stage 0, the vertex format, the lights switched on. Made again
  // only when a state it reads, the format's traits or the texture's presence changed.
  const ProgramKey& KeyOf(const VertexLayout& layout, bool textured);

  // The lights in view space, recomputed only after a light, the material, the ambient
  // colour or the view changed.
  void ComputeLights();

  // Normals go through the inverse transpose of world x view (the 3 x 3 part), kept in
  // the program's convention; a matrix that cannot be inverted is used as it is.
  void ComputeNormalMatrix();

  // GL state the device's caches may not know any more: others draw straight against GL
  // in the same context between frames (benchmarks, tests), and deleting a bound object
  // unbinds it.
  void ForgetGlState();

  // The view, the projection and the viewport into the camera block, after any of them
  // changed; new storage each time, so that draws still queued keep what they read.
  void UploadCamera();
  bool PrepareDraw(const VertexLayout& layout);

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
  void BackBufferDesc(SurfaceDesc* desc) const;
};

}  // namespace glgfx
}  // namespace platform
