// The graphics device of the engine, in the shape of Direct3D 9, on OpenGL 3.3 core.
// Offers: the system object (display modes, device creation), one device per process with
// the render states, stage-0 texture states, sampler states, transforms, viewport and
// scissor, lights and material, FVF codes and vertex declarations, textures, vertex and
// index buffers, render-target textures and surfaces, indexed drawing, clear and present,
// reading the render target back; test switches for a failed creation and a device loss.
// Drawing happens in an off-screen back buffer with Direct3D's conventions (top-down rows,
// pixel centres on whole coordinates, clip z in [0, w], default cull CCW); Present
// stretches it to the window.
// Resources may be created, locked and released on any thread (under the device lock, on
// the CPU copy); GL objects are made and updated lazily on the render thread, the thread
// that created the device.
// Not here: texture stages beyond 0 in the pixel pipeline (their states and textures are
// kept but not drawn with), fog, specular highlights, stencil, shaders, queries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/window.h"

namespace platform {

// --- Result codes (HRESULT values, as the logs print them) --------------------------
using GfxResult = std::uint32_t;
constexpr GfxResult kGfxOk = 0;
constexpr GfxResult kGfxFail = 0x80004005;
constexpr GfxResult kGfxOutOfMemory = 0x8007000E;
constexpr GfxResult kGfxInvalidCall = 0x8876086C;
constexpr GfxResult kGfxNotAvailable = 0x8876086A;
constexpr GfxResult kGfxDeviceLost = 0x88760868;
constexpr GfxResult kGfxDeviceNotReset = 0x88760869;
constexpr GfxResult kGfxInvalidData = 0x88760B59;  // undecodable image bytes
inline bool Failed(GfxResult result) { return (result & 0x80000000u) != 0; }

// --- Formats (D3DFORMAT values) -------------------------------------------------------
using Format = std::uint32_t;
constexpr Format D3DFMT_UNKNOWN = 0;
constexpr Format D3DFMT_R8G8B8 = 20;
constexpr Format D3DFMT_A8R8G8B8 = 21;
constexpr Format D3DFMT_X8R8G8B8 = 22;
constexpr Format D3DFMT_R5G6B5 = 23;
constexpr Format D3DFMT_X1R5G5B5 = 24;
constexpr Format D3DFMT_A1R5G5B5 = 25;
constexpr Format D3DFMT_A4R4G4B4 = 26;
constexpr Format D3DFMT_A8 = 28;
constexpr Format D3DFMT_A16B16G16R16 = 36;
constexpr Format D3DFMT_L8 = 50;
constexpr Format D3DFMT_V8U8 = 60;
constexpr Format D3DFMT_V16U16 = 64;
constexpr Format D3DFMT_D24S8 = 75;
constexpr Format D3DFMT_D16 = 80;
constexpr Format D3DFMT_L16 = 81;
constexpr Format D3DFMT_INDEX16 = 101;
constexpr Format D3DFMT_DXT1 = 0x31545844;  // 'DXT1'
constexpr Format D3DFMT_DXT3 = 0x33545844;
constexpr Format D3DFMT_DXT5 = 0x35545844;

// Bytes of one row of a level in the format (a row of 4x4 blocks for DXT); 0 when unknown.
std::uint32_t FormatPitch(Format format, std::uint32_t width);
// Rows of pitch bytes in a level (block rows for DXT).
std::uint32_t FormatRows(Format format, std::uint32_t height);

// --- Pools, usages, lock flags ----------------------------------------------------------
using Pool = std::uint32_t;
constexpr Pool D3DPOOL_DEFAULT = 0;
constexpr Pool D3DPOOL_MANAGED = 1;
constexpr Pool D3DPOOL_SYSTEMMEM = 2;
constexpr Pool D3DPOOL_SCRATCH = 3;

constexpr std::uint32_t D3DUSAGE_RENDERTARGET = 0x1;
constexpr std::uint32_t D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr std::uint32_t D3DUSAGE_WRITEONLY = 0x8;
constexpr std::uint32_t D3DUSAGE_DYNAMIC = 0x200;

constexpr std::uint32_t D3DLOCK_READONLY = 0x10;
constexpr std::uint32_t D3DLOCK_NOOVERWRITE = 0x1000;
constexpr std::uint32_t D3DLOCK_DISCARD = 0x2000;

// --- Render states (D3DRENDERSTATETYPE values and their value codes) --------------------
enum RenderState : std::uint32_t {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_TEXTUREFACTOR = 60,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_COLORVERTEX = 141,
  D3DRS_NORMALIZENORMALS = 143,
  D3DRS_DIFFUSEMATERIALSOURCE = 145,
  D3DRS_AMBIENTMATERIALSOURCE = 147,
  D3DRS_EMISSIVEMATERIALSOURCE = 148,
  D3DRS_VERTEXBLEND = 151,
  D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
  D3DRS_COLORWRITEENABLE = 168,
  D3DRS_BLENDOP = 171,
  D3DRS_SCISSORTESTENABLE = 174,
  D3DRS_SEPARATEALPHABLENDENABLE = 206,
  D3DRS_SRCBLENDALPHA = 207,
  D3DRS_DESTBLENDALPHA = 208,
  D3DRS_BLENDOPALPHA = 209,
};
constexpr std::uint32_t kRenderStateCount = 256;

enum : std::uint32_t {
  // D3DBLEND
  D3DBLEND_ZERO = 1, D3DBLEND_ONE = 2, D3DBLEND_SRCCOLOR = 3, D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5, D3DBLEND_INVSRCALPHA = 6, D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8, D3DBLEND_DESTCOLOR = 9, D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
  // D3DBLENDOP
  D3DBLENDOP_ADD = 1, D3DBLENDOP_SUBTRACT = 2, D3DBLENDOP_REVSUBTRACT = 3,
  D3DBLENDOP_MIN = 4, D3DBLENDOP_MAX = 5,
  // D3DCMPFUNC
  D3DCMP_NEVER = 1, D3DCMP_LESS = 2, D3DCMP_EQUAL = 3, D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5, D3DCMP_NOTEQUAL = 6, D3DCMP_GREATEREQUAL = 7, D3DCMP_ALWAYS = 8,
  // D3DCULL
  D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3,
  // D3DFILLMODE
  D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3,
  // D3DVERTEXBLENDFLAGS
  D3DVBF_DISABLE = 0, D3DVBF_1WEIGHTS = 1, D3DVBF_2WEIGHTS = 2, D3DVBF_3WEIGHTS = 3, D3DVBF_0WEIGHTS = 256,
  // D3DMATERIALCOLORSOURCE
  D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2,
};

// --- Texture stage states (D3DTEXTURESTAGESTATETYPE) and their values -------------------
enum StageState : std::uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_TEXCOORDINDEX = 11,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
};
constexpr std::uint32_t kStageStateCount = 33;
constexpr std::uint32_t kStageCount = 8;

enum : std::uint32_t {
  // D3DTEXTUREOP
  D3DTOP_DISABLE = 1, D3DTOP_SELECTARG1 = 2, D3DTOP_SELECTARG2 = 3, D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5, D3DTOP_MODULATE4X = 6, D3DTOP_ADD = 7, D3DTOP_ADDSIGNED = 8,
  D3DTOP_SUBTRACT = 10,
  // D3DTA arguments and modifiers
  D3DTA_DIFFUSE = 0, D3DTA_CURRENT = 1, D3DTA_TEXTURE = 2, D3DTA_TFACTOR = 3,
  D3DTA_SPECULAR = 4, D3DTA_COMPLEMENT = 0x10,
  // D3DTEXTURETRANSFORMFLAGS
  D3DTTFF_DISABLE = 0, D3DTTFF_COUNT1 = 1, D3DTTFF_COUNT2 = 2, D3DTTFF_COUNT3 = 3,
  D3DTTFF_COUNT4 = 4,
};

// --- Sampler states (D3DSAMPLERSTATETYPE) and filters -------------------------------------
enum SamplerState : std::uint32_t {
  D3DSAMP_ADDRESSU = 1,
  D3DSAMP_ADDRESSV = 2,
  D3DSAMP_ADDRESSW = 3,
  D3DSAMP_MAGFILTER = 5,
  D3DSAMP_MINFILTER = 6,
  D3DSAMP_MIPFILTER = 7,
};
constexpr std::uint32_t kSamplerStateCount = 14;

enum : std::uint32_t {
  D3DTEXF_NONE = 0, D3DTEXF_POINT = 1, D3DTEXF_LINEAR = 2, D3DTEXF_ANISOTROPIC = 3,
  D3DTADDRESS_WRAP = 1, D3DTADDRESS_MIRROR = 2, D3DTADDRESS_CLAMP = 3, D3DTADDRESS_BORDER = 4,
};

// --- Transforms (D3DTRANSFORMSTATETYPE) ------------------------------------------------------
enum : std::uint32_t {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  D3DTS_TEXTURE0 = 16,
  D3DTS_WORLD = 256,
};
constexpr std::uint32_t kBlendMatrixCount = 256;
constexpr std::uint32_t WorldMatrixState(std::uint32_t index) { return 256 + index; }

// --- Vertex formats: FVF codes and declarations -----------------------------------------------
enum : std::uint32_t {
  D3DFVF_XYZ = 0x002,
  D3DFVF_XYZRHW = 0x004,
  D3DFVF_XYZB1 = 0x006,
  D3DFVF_XYZB2 = 0x008,
  D3DFVF_XYZB3 = 0x00A,
  D3DFVF_XYZB4 = 0x00C,
  D3DFVF_XYZB5 = 0x00E,
  D3DFVF_XYZW = 0x4002,
  D3DFVF_POSITION_MASK = 0x400E,
  D3DFVF_NORMAL = 0x010,
  D3DFVF_PSIZE = 0x020,
  D3DFVF_DIFFUSE = 0x040,
  D3DFVF_SPECULAR = 0x080,
  D3DFVF_TEXCOUNT_MASK = 0xF00,
  D3DFVF_TEXCOUNT_SHIFT = 8,
  D3DFVF_TEX1 = 0x100,
  D3DFVF_TEX2 = 0x200,
  D3DFVF_LASTBETA_UBYTE4 = 0x1000,
  D3DFVF_LASTBETA_D3DCOLOR = 0x8000,
};
// Floats of texture coordinate set i of an FVF code (1 to 4).
int FvfTexCoordSize(std::uint32_t fvf, int set);

enum : std::uint8_t {
  D3DDECLTYPE_FLOAT1 = 0, D3DDECLTYPE_FLOAT2 = 1, D3DDECLTYPE_FLOAT3 = 2, D3DDECLTYPE_FLOAT4 = 3,
  D3DDECLTYPE_D3DCOLOR = 4, D3DDECLTYPE_UBYTE4 = 5, D3DDECLTYPE_UNUSED = 17,
  D3DDECLUSAGE_POSITION = 0, D3DDECLUSAGE_BLENDWEIGHT = 1, D3DDECLUSAGE_BLENDINDICES = 2,
  D3DDECLUSAGE_NORMAL = 3, D3DDECLUSAGE_PSIZE = 4, D3DDECLUSAGE_TEXCOORD = 5,
  D3DDECLUSAGE_COLOR = 10,
};

// One element of a vertex declaration (8 bytes, as files store them).
struct VertexElement {
  std::uint16_t stream;  // 0xFF ends the list
  std::uint16_t offset;
  std::uint8_t type;
  std::uint8_t method;
  std::uint8_t usage;
  std::uint8_t usageIndex;
};
static_assert(sizeof(VertexElement) == 8, "vertex elements are 8 bytes in files");
constexpr VertexElement kVertexElementEnd = {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};

enum : std::uint32_t {
  D3DPT_POINTLIST = 1, D3DPT_LINELIST = 2, D3DPT_LINESTRIP = 3, D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5, D3DPT_TRIANGLEFAN = 6,
};

constexpr std::uint32_t D3DCLEAR_TARGET = 1;
constexpr std::uint32_t D3DCLEAR_ZBUFFER = 2;
constexpr std::uint32_t D3DCLEAR_STENCIL = 4;

// --- Plain records ------------------------------------------------------------------------------
struct GfxMatrix {
  float m[4][4];  // row-vector convention: p' = p x M, translation in row 3
};

struct Viewport {
  std::uint32_t x = 0, y = 0, width = 0, height = 0;
  float minZ = 0.0f, maxZ = 1.0f;
};

struct ScissorRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct SurfaceDesc {
  Format format = D3DFMT_UNKNOWN;
  std::uint32_t type = 0;  // 1 surface, 3 texture
  std::uint32_t usage = 0;
  Pool pool = D3DPOOL_DEFAULT;
  std::uint32_t multiSampleType = 0;
  std::uint32_t multiSampleQuality = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct LockedRect {
  std::int32_t pitch = 0;
  void* bits = nullptr;
};

struct ColorValue {
  float r = 0, g = 0, b = 0, a = 0;
};

enum : std::uint32_t { D3DLIGHT_POINT = 1, D3DLIGHT_SPOT = 2, D3DLIGHT_DIRECTIONAL = 3 };

struct Light {
  std::uint32_t type = D3DLIGHT_DIRECTIONAL;
  ColorValue diffuse, specular, ambient;
  float position[3] = {0, 0, 0};
  float direction[3] = {0, 0, 1};
  float range = 0;
  float falloff = 0;
  float attenuation0 = 1, attenuation1 = 0, attenuation2 = 0;
  float theta = 0, phi = 0;
};

struct Material {
  ColorValue diffuse, ambient, specular, emissive;
  float power = 0;
};

struct DisplayMode {
  std::uint32_t width = 0, height = 0, refreshRate = 0;
  Format format = D3DFMT_UNKNOWN;
};

constexpr std::uint32_t D3DSWAPEFFECT_DISCARD = 1;
constexpr std::uint32_t D3DSWAPEFFECT_FLIP = 2;
constexpr std::uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000u;
constexpr std::uint32_t D3DDEVTYPE_HAL = 1;
constexpr std::uint32_t D3DCREATE_MULTITHREADED = 0x4;
constexpr std::uint32_t D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20;
constexpr std::uint32_t D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40;

struct PresentParameters {
  std::uint32_t backBufferWidth = 0;  // 0: the window's client size
  std::uint32_t backBufferHeight = 0;
  Format backBufferFormat = D3DFMT_UNKNOWN;
  std::uint32_t backBufferCount = 0;
  std::uint32_t multiSampleType = 0;
  std::uint32_t multiSampleQuality = 0;
  std::uint32_t swapEffect = 0;
  WindowHandle deviceWindow = nullptr;
  bool windowed = true;
  bool enableAutoDepthStencil = false;
  Format autoDepthStencilFormat = D3DFMT_UNKNOWN;
  std::uint32_t flags = 0;
  std::uint32_t fullScreenRefreshRate = 0;
  std::uint32_t presentationInterval = 0;
};

struct DeviceCaps {
  bool nonPow2Textures = true;
  std::uint32_t maxTextureWidth = 0, maxTextureHeight = 0;
  std::uint32_t pixelShaderVersion = 0, vertexShaderVersion = 0;  // no shaders here
  std::uint32_t maxVertexBlendMatrixIndex = kBlendMatrixCount - 1;
};

// --- Objects --------------------------------------------------------------------------------------
// Counted like COM objects: Release of the last reference destroys the object.
class GfxObject {
 public:
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  virtual ~GfxObject() = default;
};

class Surface : public GfxObject {
 public:
  virtual GfxResult GetDesc(SurfaceDesc* desc) = 0;
};

class Texture : public GfxObject {
 public:
  virtual std::uint32_t GetLevelCount() = 0;
  virtual GfxResult GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) = 0;
  virtual GfxResult GetSurfaceLevel(std::uint32_t level, Surface** surface) = 0;
  // The whole level; render targets cannot be locked.
  virtual GfxResult LockRect(std::uint32_t level, LockedRect* locked, std::uint32_t flags) = 0;
  virtual GfxResult UnlockRect(std::uint32_t level) = 0;
};

class VertexBuffer : public GfxObject {
 public:
  // offset and size in bytes; size 0 means to the end.
  virtual GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
  virtual GfxResult Unlock() = 0;
  virtual std::uint32_t GetSize() = 0;
};

class IndexBuffer : public GfxObject {
 public:
  virtual GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t flags) = 0;
  virtual GfxResult Unlock() = 0;
  virtual std::uint32_t GetSize() = 0;
};

class VertexDeclaration : public GfxObject {};

class Device : public GfxObject {
 public:
  // Device life.
  virtual GfxResult TestCooperativeLevel() = 0;
  virtual GfxResult Reset(PresentParameters* parameters) = 0;
  virtual GfxResult GetDeviceCaps(DeviceCaps* caps) = 0;

  // Frame.
  virtual GfxResult BeginScene() = 0;
  virtual GfxResult EndScene() = 0;
  // Clears the viewport (within the scissor rectangle when the scissor test is on).
  virtual GfxResult Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) = 0;
  // Stretches the back buffer to the window and shows it.
  virtual GfxResult Present() = 0;
  // The same into another window of the window layer (Direct3D's destination-window
  // override); the device's own window stays its window. A dead or null handle is refused.
  virtual GfxResult Present(WindowHandle destWindowOverride) = 0;

  // States.
  virtual GfxResult SetRenderState(std::uint32_t state, std::uint32_t value) = 0;
  virtual GfxResult GetRenderState(std::uint32_t state, std::uint32_t* value) = 0;
  virtual GfxResult SetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) = 0;
  virtual GfxResult GetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) = 0;
  virtual GfxResult SetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) = 0;
  virtual GfxResult GetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) = 0;
  virtual GfxResult SetTransform(std::uint32_t state, const GfxMatrix* matrix) = 0;
  virtual GfxResult GetTransform(std::uint32_t state, GfxMatrix* matrix) = 0;
  virtual GfxResult SetViewport(const Viewport* viewport) = 0;
  virtual GfxResult GetViewport(Viewport* viewport) = 0;
  virtual GfxResult SetScissorRect(const ScissorRect* rect) = 0;
  virtual GfxResult SetMaterial(const Material* material) = 0;
  virtual GfxResult SetLight(std::uint32_t index, const Light* light) = 0;
  virtual GfxResult LightEnable(std::uint32_t index, bool enable) = 0;

  // Resources.
  virtual GfxResult CreateTexture(std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  std::uint32_t usage, Format format, Pool pool, Texture** texture) = 0;
  virtual GfxResult CreateVertexBuffer(std::uint32_t length, std::uint32_t usage, std::uint32_t fvf,
                                       Pool pool, VertexBuffer** buffer) = 0;
  virtual GfxResult CreateIndexBuffer(std::uint32_t length, std::uint32_t usage, Format format,
                                      Pool pool, IndexBuffer** buffer) = 0;
  virtual GfxResult CreateVertexDeclaration(const VertexElement* elements,
                                            VertexDeclaration** declaration) = 0;
  // Fills a texture level-0 surface (or the back buffer) with a colour.
  virtual GfxResult ColorFill(Surface* surface, std::uint32_t argb) = 0;

  // Binding.
  virtual GfxResult SetTexture(std::uint32_t stage, Texture* texture) = 0;
  virtual GfxResult SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                                    std::uint32_t stride) = 0;
  virtual GfxResult SetFVF(std::uint32_t fvf) = 0;
  virtual GfxResult SetVertexDeclaration(VertexDeclaration* declaration) = 0;
  virtual GfxResult SetIndices(IndexBuffer* buffer) = 0;
  // Render target 0: the back buffer or a render-target texture's level 0. The viewport
  // becomes the whole target, as Direct3D does.
  virtual GfxResult SetRenderTarget(std::uint32_t index, Surface* surface) = 0;
  virtual GfxResult GetRenderTarget(std::uint32_t index, Surface** surface) = 0;
  virtual GfxResult GetBackBuffer(Surface** surface) = 0;

  // Drawing. A range outside the bound buffers is refused with a log line.
  virtual GfxResult DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex,
                                         std::uint32_t minIndex, std::uint32_t vertexCount,
                                         std::uint32_t startIndex, std::uint32_t primitiveCount) = 0;
  virtual GfxResult DrawPrimitive(std::uint32_t type, std::uint32_t startVertex,
                                  std::uint32_t primitiveCount) = 0;

  // The current render target's pixels as 0xAARRGGBB, rows top-down (screenshots, tests).
  virtual GfxResult ReadRenderTarget(std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                                     std::uint32_t* height) = 0;
};

class GraphicsSystem : public GfxObject {
 public:
  virtual std::uint32_t GetAdapterModeCount(std::uint32_t adapter, Format format) = 0;
  virtual GfxResult EnumAdapterModes(std::uint32_t adapter, Format format, std::uint32_t index,
                                     DisplayMode* mode) = 0;
  // One device per process; the window must be an OpenGL-capable window of the window layer.
  virtual GfxResult CreateDevice(std::uint32_t adapter, std::uint32_t deviceType, WindowHandle focusWindow,
                                 std::uint32_t behaviourFlags, PresentParameters* parameters,
                                 Device** device) = 0;
};

// The system object; null when no OpenGL can be had at all.
GraphicsSystem* CreateGraphicsSystem(std::uint32_t sdkVersion);

// The device of the process, or null (helpers such as texture creation use it).
Device* CurrentDevice();

// Where the device's refusals go (one line each); standard error until the engine sets its log.
using GfxDiagnosticSink = void (*)(const char* text);
void SetGfxDiagnosticSink(GfxDiagnosticSink sink);

// --- Test switches ------------------------------------------------------------------------------------
// The next `count` device creations fail with kGfxNotAvailable.
void SetTestDeviceCreationFailures(int count);
// The device reports itself lost (TestCooperativeLevel: kGfxDeviceNotReset) until Reset.
void InjectDeviceLoss();
// Whether the device claims to support textures of any size (default true).
void SetTestNonPow2Textures(bool supported);
// The display modes adapter 0 lists, in place of the display's (empty list: the real ones).
void SetTestDisplayModes(const std::vector<DisplayMode>& modes);
// Every draw through the general stage-0 program instead of the variant made for its
// states (the reference the variants are compared with).
void SetTestGeneralProgram(bool on);
// Draws and clears fill no pixel: the device and GL take every call as they would, and the
// target keeps what it held. For frames a test runs through without looking at them (on
// the software rasterizer, filling them is most of what a scripted session costs).
void SetTestFillNoPixels(bool on);
// How many program variants the device has built so far.
std::size_t ProgramVariantCountForTests();
// What the device last presented into the window (0xAARRGGBB, rows top-down); false
// without a device or for a dead window.
bool ReadWindowForTests(WindowHandle window, std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                        std::uint32_t* height);
// How many times vertex or index buffer contents went to GL so far (each allocation or update).
std::uint64_t BufferUploadCountForTests();

}  // namespace platform
