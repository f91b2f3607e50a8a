// The Direct3D-9-shaped device on OpenGL 3.3 core (libepoxy) and SDL2.
// Sections: shared state and helpers, the stage-0 program, textures and surfaces,
// buffers and declarations, the device (life, states, resources, binding, drawing,
// present, read-back), the system object, test switches.
//
// Every object keeps its contents on the CPU; GL objects are made and refreshed only on
// the render thread (the one that created the device), just before they are used. One
// recursive lock guards all of it, so loader threads may create, lock and release
// resources while the render thread draws.
#include <epoxy/gl.h>

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_util.h"
#include "platform/sys/sys.h"
#include "platform/window/window_internal.h"

namespace platform {

// --- Shared state and helpers ------------------------------------------------------------------

namespace {

// Implements the graphics system, its one device and the textures, buffers and declarations that
// device makes. Callers write into CPU copies through LockRect and Lock and set states that are
// merely stored. A draw checks its vertex and index ranges, then PrepareDraw binds the target,
// brings GL state, texture and uniforms up to date and points the attributes at the buffer.
// Drawing goes into an off-screen framebuffer with top-down rows, which Present flips into the
// window. CreateDevice comes first: it records the context and thread that OnRenderThread compares
// against. The test switches at the end steer the same globals.
std::recursive_mutex gLock;
class DeviceImpl;
// At most one device exists: CreateDevice refuses while this is set, and the device's destructor
// clears it. The pointer holds no reference.
DeviceImpl* gDevice = nullptr;
bool gContextAlive = false;
std::thread::id gRenderThread;
// How many of the coming CreateDevice calls fail on purpose; each of them takes one off.
int gFailCreations = 0;
// While not empty, these replace the display's own modes, and belong to adapter 0.
std::vector<DisplayMode> gTestModes;
bool gNonPow2 = true;
int gDefaultPoolObjects = 0;  // alive default-pool resources; a reset needs none
GfxDiagnosticSink gSink = nullptr;

// GL names released off the render thread, deleted at its next GL work.
std::vector<GLuint> gDeadTextures, gDeadBuffers, gDeadFramebuffers, gDeadRenderbuffers;

SDL_GLContext gContext = nullptr;

// GL may be called: the device's context is current on this thread (it stops being current
// when its window goes, and then nothing may touch GL).
bool OnRenderThread() {
  return gContextAlive && std::this_thread::get_id() == gRenderThread && SDL_GL_GetCurrentContext() == gContext;
}

// The attribute lets the compiler check the arguments against the format string at each call.
void Diagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 511 characters is cut. A sink gets the text instead of the debug output, not as
// well, and since the buffer lives in this stack frame, a sink that keeps the text must copy it.
void Diagnose(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (gSink) gSink(text);
  else DebugOutput(text);
}

// Deletes the queued names with one call per kind and empties the queues; off the render thread it
// leaves them alone. Names queued by a loader thread therefore wait until a clear, a draw, a
// Present or a release on the render thread. The queues have no lock of their own, so callers hold
// gLock.
void FlushDeadObjects() {
  if (!OnRenderThread()) return;
  if (!gDeadTextures.empty()) glDeleteTextures(static_cast<GLsizei>(gDeadTextures.size()), gDeadTextures.data());
  if (!gDeadBuffers.empty()) glDeleteBuffers(static_cast<GLsizei>(gDeadBuffers.size()), gDeadBuffers.data());
  if (!gDeadFramebuffers.empty())
    glDeleteFramebuffers(static_cast<GLsizei>(gDeadFramebuffers.size()), gDeadFramebuffers.data());
  if (!gDeadRenderbuffers.empty())
    glDeleteRenderbuffers(static_cast<GLsizei>(gDeadRenderbuffers.size()), gDeadRenderbuffers.data());
  gDeadTextures.clear();
  gDeadBuffers.clear();
  gDeadFramebuffers.clear();
  gDeadRenderbuffers.clear();
}

// Drops a GL name now on the render thread, later from elsewhere; nothing once the
// context is gone (its names went with it).
void DropName(std::vector<GLuint>& dead, GLuint name) {
  // Name 0 means that GL never made the object, as with a texture that was filled but not yet
  // drawn with.
  if (!name || !gContextAlive) return;
  dead.push_back(name);
  FlushDeadObjects();
}

// Reference counting for the objects handed out to callers. An object is born with one reference,
// which belongs to whoever asked for it, so the create methods add none.
template <typename Base>
class Counted : public Base {
 public:
  std::uint32_t AddRef() override { return ++mRefs; }
  std::uint32_t Release() override {
    // Kept in a local because the object, mRefs included, may be gone by the time it is returned.
    std::uint32_t left = --mRefs;
    if (left == 0) {
      // Destructors change the name queues and gDefaultPoolObjects, which gLock guards. The lock
      // must be recursive: a destructor may release other objects, as a surface does its texture,
      // and Release is also called with the lock already held.
      std::lock_guard<std::recursive_mutex> guard(gLock);
      delete this;
    }
    return left;
  }

 private:
  std::atomic<std::uint32_t> mRefs{1};
};

// Takes the pointer by reference and clears it, so a null slot or a second call on the same slot
// does nothing.
template <typename T>
void SafeRelease(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

// Swaps the object a slot holds. The new one gets its reference before the old one loses its own,
// so it survives even when the old object was the last to hold it. Assigning null just empties the
// slot.
template <typename T>
void Assign(T*& slot, T* object) {
  if (slot == object) return;
  if (object) object->AddRef();
  if (slot) slot->Release();
  slot = object;
}

// Splits 0xAARRGGBB into red, green, blue and alpha from 0 to 1, in the order GL takes them:
// 0xFF804000 gives 0.502, 0.251, 0 and 1.
void ToColor(std::uint32_t argb, float out[4]) {
  out[0] = ((argb >> 16) & 0xFF) / 255.0f;
  out[1] = ((argb >> 8) & 0xFF) / 255.0f;
  out[2] = (argb & 0xFF) / 255.0f;
  out[3] = ((argb >> 24) & 0xFF) / 255.0f;
}

// --- The stage-0 program ------------------------------------------------------------------------

const char kVertexShader[] = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aTexCoord;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 aIndices;
uniform mat4 uWorld;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat4 uTexMatrix;
uniform int uTexTransform;
uniform int uBlendWeights;
uniform int uIndexed;
uniform int uPretransformed;
uniform vec4 uViewport;
uniform int uHasColor;
uniform int uLighting;
uniform vec4 uAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatEmissive;
uniform int uDiffuseSource;
uniform int uAmbientSource;
uniform int uEmissiveSource;
uniform int uLightCount;
uniform int uLightType[8];
uniform vec3 uLightPos[8];
uniform vec3 uLightDir[8];
uniform vec4 uLightDiffuse[8];
uniform vec4 uLightAmbient[8];
uniform vec4 uLightAtten[8];
layout(std140) uniform Palette { mat4 uBones[256]; };
out vec4 vColor;
out vec2 vTexCoord;

vec4 Source(int source, vec4 vertexColor, vec4 material) {
  return (source == 1 && uHasColor != 0) ? vertexColor : material;
}

vec4 Lit(vec3 position, vec3 normal, vec4 vertexColor) {
  vec4 md = Source(uDiffuseSource, vertexColor, uMatDiffuse);
  vec4 ma = Source(uAmbientSource, vertexColor, uMatAmbient);
  vec4 me = Source(uEmissiveSource, vertexColor, uMatEmissive);
  vec3 n = dot(normal, normal) > 0.0 ? normalize(normal) : vec3(0.0);
  vec3 ambient = uAmbient.rgb;
  vec3 diffuse = vec3(0.0);
  for (int i = 0; i < uLightCount; ++i) {
    vec3 toLight;
    float attenuation = 1.0;
    if (uLightType[i] == 3) {
      toLight = -uLightDir[i];
    } else {
      vec3 d = uLightPos[i] - position;
      float distance = length(d);
      if (uLightAtten[i].w > 0.0 && distance > uLightAtten[i].w) continue;
      toLight = d / max(distance, 1e-6);
      attenuation = 1.0 / max(uLightAtten[i].x + uLightAtten[i].y * distance +
                              uLightAtten[i].z * distance * distance, 1e-6);
    }
    ambient += uLightAmbient[i].rgb * attenuation;
    diffuse += uLightDiffuse[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
  }
  return vec4(clamp(me.rgb + ma.rgb * ambient + md.rgb * diffuse, 0.0, 1.0), md.a);
}

void main() {
  vec4 color = uHasColor != 0 ? aColor : vec4(1.0);
  vec4 clip;
  if (uPretransformed != 0) {
    float rhw = aPosition.w != 0.0 ? aPosition.w : 1.0;
    clip = vec4((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
                1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0, aPosition.z, 1.0) / rhw;
  } else {
    vec4 p = vec4(aPosition.xyz, 1.0);
    vec4 world;
    vec3 normal;
    if (uBlendWeights > 0) {
      world = vec4(0.0);
      normal = vec3(0.0);
      float rest = 1.0;
      for (int i = 0; i <= uBlendWeights && i < 4; ++i) {
        float w = i < uBlendWeights ? aWeights[i] : rest;
        rest -= i < uBlendWeights ? w : 0.0;
        int index = uIndexed != 0 ? int(aIndices[i] + 0.5) : i;
        mat4 m = index == 0 ? uWorld : uBones[index];
        world += w * (m * p);
        normal += w * (mat3(m) * aNormal);
      }
    } else {
      world = uWorld * p;
      normal = mat3(uWorld) * aNormal;
    }
    vec4 eye = uView * world;
    clip = uProj * eye;
    if (uLighting != 0) color = Lit(eye.xyz, mat3(uView) * normal, color);
  }
  vColor = color;
  vec4 t = vec4(aTexCoord.xy, 1.0, 0.0);
  vTexCoord = uTexTransform != 0 ? (uTexMatrix * t).xy : aTexCoord.xy;
  // Direct3D's depth [0, w] becomes GL's [-w, w]; rows are stored top-down; pixel centres
  // fall on whole coordinates (half a pixel right and down of GL's).
  clip.z = 2.0 * clip.z - clip.w;
  clip.y = -clip.y;
  clip.x += clip.w / uViewport.z;
  clip.y += clip.w / uViewport.w;
  gl_Position = clip;
}
)";

const char kFragmentShader[] = R"(#version 330 core
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
uniform float uHasTexture;
// Stage 0 reduced to arithmetic per draw: each argument is constant + weights of
// (diffuse, texture, factor); each operation is k.x a b + k.y a + k.z b + k.w.
uniform vec4 uArgWeights[4];  // colour arg 1, colour arg 2, alpha arg 1, alpha arg 2
uniform vec4 uColorK;
uniform vec4 uAlphaK;
uniform vec4 uTFactor;
// The alpha test as which of below, equal to and above the reference pass; all three
// when the test is off.
uniform vec3 uAlphaPass;
uniform float uAlphaRef;
out vec4 fragColor;

void main() {
  // No texture at the stage reads as opaque white, so it leaves the other argument as it is.
  // Sampled unconditionally: a fetch under a condition costs the software rasterizer dearly.
  vec4 tex = mix(vec4(1.0), texture(uTexture, vTexCoord), uHasTexture);
  vec4 w;
  w = uArgWeights[0];
  vec3 c1 = vec3(w.w) + w.x * vColor.rgb + w.y * tex.rgb + w.z * uTFactor.rgb;
  w = uArgWeights[1];
  vec3 c2 = vec3(w.w) + w.x * vColor.rgb + w.y * tex.rgb + w.z * uTFactor.rgb;
  vec4 sources = vec4(vColor.a, tex.a, uTFactor.a, 1.0);
  float a1 = dot(uArgWeights[2].xyzw, sources.xyzw);
  float a2 = dot(uArgWeights[3].xyzw, sources.xyzw);
  vec3 rgb = uColorK.x * c1 * c2 + uColorK.y * c1 + uColorK.z * c2 + vec3(uColorK.w);
  float alpha = clamp(uAlphaK.x * a1 * a2 + uAlphaK.y * a1 + uAlphaK.z * a2 + uAlphaK.w, 0.0, 1.0);
  float a = floor(alpha * 255.0 + 0.5);
  vec3 where = vec3(a < uAlphaRef, a == uAlphaRef, a > uAlphaRef);
  if (dot(where, uAlphaPass) < 0.5) discard;
  // The target's fixed-point channels clamp the colour.
  fragColor = vec4(rgb, alpha);
}
)";

// Returns the shader's name, or 0 after passing on the compiler's log and deleting the failed
// shader; Init takes a 0 as the failure of the whole device.
GLuint CompileShader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Diagnose("Shader compile failed: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// --- Formats on GL -------------------------------------------------------------------------------

struct GlFormat {
  // How GL stores the texels; format and type below describe the bytes on the CPU side.
  GLint internal;
  GLenum format;
  GLenum type;
  // Which stored channel the shader sees as red, green, blue and alpha. It is a parameter of the
  // texture, so Prepare writes it once, when the storage is first made.
  GLint swizzle[4];
  bool expand;  // decoded to BGRA8 on the CPU first (block formats)
};

// Looks up how a format is uploaded. For a format not listed it returns false and leaves out
// untouched; CreateTexture calls it for that answer alone.
bool GlFormatOf(Format format, GlFormat* out) {
  const GLint kRgba[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
  // The X formats have no alpha: reading a constant one makes them opaque whatever their spare
  // bits hold.
  const GLint kRgb1[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ONE};
  // Core GL has no luminance format, so the value is kept in red and spread over the three
  // colours.
  const GLint kLum[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
  // An alpha-only texel reads as black with the stored value as its alpha.
  const GLint kAlpha[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
  // Two signed channels are stored; blue and alpha read as 1.
  const GLint kUv[4] = {GL_RED, GL_GREEN, GL_ONE, GL_ONE};
  // Returns true in every case, so that each line of the switch can fill out and return in one
  // statement.
  auto set = [&](GLint internal, GLenum fmt, GLenum type, const GLint* swizzle, bool expand) {
    out->internal = internal;
    out->format = fmt;
    out->type = type;
    std::memcpy(out->swizzle, swizzle, sizeof out->swizzle);
    out->expand = expand;
    return true;
  };
  switch (format) {
    case D3DFMT_A8R8G8B8: return set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, kRgba, false);
    case D3DFMT_X8R8G8B8: return set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, kRgb1, false);
    case D3DFMT_R8G8B8: return set(GL_RGB8, GL_BGR, GL_UNSIGNED_BYTE, kRgb1, false);
    case D3DFMT_R5G6B5: return set(GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, kRgb1, false);
    // The _REV types count components from the low bits upwards. With GL_BGRA blue comes lowest
    // and alpha lands in bit 15, which is how the 16-bit Direct3D value is laid out.
    case D3DFMT_X1R5G5B5: return set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgb1, false);
    case D3DFMT_A1R5G5B5: return set(GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, kRgba, false);
    case D3DFMT_A4R4G4B4: return set(GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, kRgba, false);
    case D3DFMT_L8: return set(GL_R8, GL_RED, GL_UNSIGNED_BYTE, kLum, false);
    case D3DFMT_A8: return set(GL_R8, GL_RED, GL_UNSIGNED_BYTE, kAlpha, false);
    case D3DFMT_L16: return set(GL_R16, GL_RED, GL_UNSIGNED_SHORT, kLum, false);
    case D3DFMT_V8U8: return set(GL_RG8_SNORM, GL_RG, GL_BYTE, kUv, false);
    case D3DFMT_V16U16: return set(GL_RG16_SNORM, GL_RG, GL_SHORT, kUv, false);
    case D3DFMT_A16B16G16R16: return set(GL_RGBA16, GL_RGBA, GL_UNSIGNED_SHORT, kRgba, false);
    case D3DFMT_DXT1:
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return set(GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, kRgba, true);
    default: return false;
  }
}

}  // namespace

// Block decoding lives with the image readers.
void DecodeBlocks(Format format, const std::uint8_t* blocks, std::uint32_t width, std::uint32_t height,
                  std::uint32_t* bgra);

namespace {

// One pixel of a colour in a format's bytes; false for formats without a plain pixel.
bool EncodePixel(Format format, std::uint32_t argb, std::uint8_t* out, std::uint32_t* size) {
  std::uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  std::uint32_t value = 0;
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: value = argb; *size = 4; break;
    case D3DFMT_R8G8B8: value = argb & 0xFFFFFF; *size = 3; break;
    // Each channel loses its low bits: 0xFFFF8000 gives 31 << 11 | 32 << 5 | 0 = 0xFC00.
    case D3DFMT_R5G6B5: value = (r >> 3) << 11 | (g >> 2) << 5 | (b >> 3); *size = 2; break;
    case D3DFMT_X1R5G5B5:
    // One bit is left for alpha: 128 and above become 1, anything less 0.
    case D3DFMT_A1R5G5B5: value = (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3); *size = 2; break;
    case D3DFMT_A4R4G4B4: value = (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | (b >> 4); *size = 2; break;
    // The weights 77, 150 and 29 add up to 256, so the shift divides them out and white stays 255.
    case D3DFMT_L8: value = (r * 77 + g * 150 + b * 29) >> 8; *size = 1; break;
    case D3DFMT_A8: value = a; *size = 1; break;
    default: return false;
  }
  // out needs room for up to 4 bytes. The low size bytes of value are copied, which on a
  // little-endian machine come out lowest first.
  std::memcpy(out, &value, *size);
  return true;
}

// --- Textures and surfaces ------------------------------------------------------------------------

class TextureImpl;

// A handle onto one level of a texture or onto the back buffer; it holds no pixels itself.
// GetSurfaceLevel makes a new one on each call, so two surfaces of the same level are different
// objects with the same texture and level.
class SurfaceImpl : public Counted<Surface> {
 public:
  // A level of a texture (holding it) or the back buffer (texture null).
  SurfaceImpl(TextureImpl* texture, std::uint32_t level);
  ~SurfaceImpl() override;
  GfxResult GetDesc(SurfaceDesc* desc) override;

  // Holds one reference, so a caller may release the texture and go on using the surface.
  TextureImpl* texture;
  std::uint32_t level;
};

// A texture whose level bytes live on the CPU, with a GL texture once it has been prepared for a
// draw. LockRect hands out the bytes, UnlockRect marks them changed and the next Prepare uploads
// them. A render target is different: its pixels exist in GL alone, so it has no bytes here and
// cannot be locked.
class TextureImpl : public Counted<Texture> {
 public:
  TextureImpl(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t usage,
              Format format, Pool pool)
      : mWidth(width), mHeight(height), mUsage(usage), mFormat(format), mPool(pool) {
    // Taken back in the destructor; Reset is refused while the count is above zero.
    if (pool == D3DPOOL_DEFAULT) ++gDefaultPoolObjects;
    mLevels.resize(levels);
    // A render target's levels stay empty vectors but are still counted, so GetLevelCount and
    // GetLevelDesc work for it too.
    if (!IsRenderTarget()) {
      for (std::uint32_t i = 0; i < levels; ++i) {
        std::uint32_t w = LevelWidth(i), h = LevelHeight(i);
        // Zero-filled, so a texture drawn before it was ever locked uploads zeros.
        mLevels[i].assign(static_cast<size_t>(FormatPitch(format, w)) * FormatRows(format, h), 0);
      }
    }
  }
  ~TextureImpl() override {
    if (mPool == D3DPOOL_DEFAULT) --gDefaultPoolObjects;
    DropName(gDeadTextures, mGlTexture);
    DropName(gDeadFramebuffers, mFramebuffer);
    // mDepth is still 0 when the framebuffer shares the back buffer's depth, so the shared one is
    // not dropped here.
    DropName(gDeadRenderbuffers, mDepth);
  }

  std::uint32_t GetLevelCount() override { return static_cast<std::uint32_t>(mLevels.size()); }
  GfxResult GetLevelDesc(std::uint32_t level, SurfaceDesc* desc) override {
    if (level >= mLevels.size() || !desc) return kGfxInvalidCall;
    desc->format = mFormat;
    desc->type = 1;
    desc->usage = mUsage;
    desc->pool = mPool;
    desc->multiSampleType = 0;
    desc->multiSampleQuality = 0;
    desc->width = LevelWidth(level);
    desc->height = LevelHeight(level);
    return kGfxOk;
  }
  GfxResult GetSurfaceLevel(std::uint32_t level, Surface** surface) override {
    if (level >= mLevels.size() || !surface) return kGfxInvalidCall;
    // The new surface takes its own reference to this texture; the caller owns the surface and has
    // to release it.
    std::lock_guard<std::recursive_mutex> guard(gLock);
    *surface = new SurfaceImpl(this, level);
    return kGfxOk;
  }
  // The pointer leads straight into the level's bytes and stays good while the texture lives,
  // because levels are not resized after construction. The last argument is ignored.
  GfxResult LockRect(std::uint32_t level, LockedRect* locked, std::uint32_t) override {
    if (level >= mLevels.size() || !locked || IsRenderTarget()) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    locked->pitch = static_cast<std::int32_t>(FormatPitch(mFormat, LevelWidth(level)));
    locked->bits = mLevels[level].data();
    return kGfxOk;
  }
  GfxResult UnlockRect(std::uint32_t level) override {
    if (level >= mLevels.size() || IsRenderTarget()) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // One flag serves the whole texture: unlocking a single level makes Prepare upload all of
    // them.
    mDirty = true;
    return kGfxOk;
  }

  bool IsRenderTarget() const { return (mUsage & D3DUSAGE_RENDERTARGET) != 0; }
  // Each level halves the size, rounded down but not below 1: level 3 of a 20 x 4 texture is 2 x
  // 1.
  std::uint32_t LevelWidth(std::uint32_t level) const { return std::max(1u, mWidth >> level); }
  std::uint32_t LevelHeight(std::uint32_t level) const { return std::max(1u, mHeight >> level); }
  Format GetFormat() const { return mFormat; }
  std::vector<std::uint8_t>& LevelBytes(std::uint32_t level) { return mLevels[level]; }
  void MarkDirty() { mDirty = true; }

  // Render thread: the GL texture, made or refreshed from the CPU copy.
  GLuint Prepare() {
    // A fresh name has neither storage nor contents, so both flags are set to say so.
    if (!mGlTexture) {
      glGenTextures(1, &mGlTexture);
      mDirty = true;
      mAllocated = false;
    }
    if (IsRenderTarget()) {
      if (!mAllocated) {
        glBindTexture(GL_TEXTURE_2D, mGlTexture);
        // Null pixels only reserve the storage; a fill or drawing supplies the contents.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, mWidth, mHeight, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // GL by default expects a full chain of levels and treats a texture without one as
        // incomplete under mipmap filters, so the single level has to be declared.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        mAllocated = true;
      }
      return mGlTexture;
    }
    if (!mDirty) return mGlTexture;
    GlFormat gl;
    if (!GlFormatOf(mFormat, &gl)) return mGlTexture;
    glBindTexture(GL_TEXTURE_2D, mGlTexture);
    // With GL's default of 4, each row would be taken as padded to a multiple of 4 bytes: three
    // R5G6B5 pixels are 6 bytes and would be read as 8. The default is put back after the upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    std::vector<std::uint32_t> expanded;
    for (std::uint32_t i = 0; i < mLevels.size(); ++i) {
      std::uint32_t w = LevelWidth(i), h = LevelHeight(i);
      const void* pixels = mLevels[i].data();
      if (gl.expand) {
        // One buffer serves the levels in turn, resized for each.
        expanded.assign(static_cast<size_t>(w) * h, 0);
        DecodeBlocks(mFormat, mLevels[i].data(), w, h, expanded.data());
        pixels = expanded.data();
      }
      // Once storage exists its contents are replaced in place. That works because a texture's
      // size, level count and format are fixed at construction.
      if (mAllocated) glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, w, h, gl.format, gl.type, pixels);
      else glTexImage2D(GL_TEXTURE_2D, i, gl.internal, w, h, 0, gl.format, gl.type, pixels);
    }
    if (!mAllocated) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(mLevels.size()) - 1);
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, gl.swizzle);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    mAllocated = true;
    mDirty = false;
    return mGlTexture;
  }

  // Render thread: the framebuffer that draws into level 0 of a render target.
  GLuint Framebuffer(GLuint sharedDepth, std::uint32_t depthWidth, std::uint32_t depthHeight) {
    if (mFramebuffer) return mFramebuffer;
    GLuint texture = Prepare();
    glGenFramebuffers(1, &mFramebuffer);
    // This binds behind the back of mBoundFramebuffer; BindTarget and ApplyFill set that field
    // after calling here.
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GLuint depth = sharedDepth;
    // A shared depth buffer must cover the whole target. With a 640 x 480 back buffer a 256 x 256
    // target shares its depth, while a 512 x 512 one gets its own, since 480 < 512. The choice is
    // made once, when the framebuffer is first needed.
    if (!depth || depthWidth < mWidth || depthHeight < mHeight) {
      glGenRenderbuffers(1, &mDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, mDepth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, mWidth, mHeight);
      depth = mDepth;
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    return mFramebuffer;
  }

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
  // The CPU bytes are newer than GL's; starts true so that the first Prepare uploads.
  bool mDirty = true;
  // GL has storage for the levels, so a refresh may use glTexSubImage2D.
  bool mAllocated = false;
};

SurfaceImpl::SurfaceImpl(TextureImpl* owner, std::uint32_t lvl) : texture(owner), level(lvl) {
  if (texture) texture->AddRef();
}

SurfaceImpl::~SurfaceImpl() {
  if (texture) texture->Release();
}

// --- Buffers and declarations ------------------------------------------------------------------------

// The CPU copy of a vertex or index buffer and its GL buffer.
class BufferStore {
 public:
  BufferStore(std::uint32_t length, Pool pool) : mBytes(length, 0), mPool(pool) {
    if (pool == D3DPOOL_DEFAULT) ++gDefaultPoolObjects;
  }
  ~BufferStore() {
    if (mPool == D3DPOOL_DEFAULT) --gDefaultPoolObjects;
    DropName(gDeadBuffers, mGlBuffer);
  }

  // Gives a pointer into the CPU bytes. A size of 0 means everything from offset on: in a buffer
  // of 100 bytes, offset 40 with size 0 covers 60. The range test subtracts instead of adding, so
  // a huge size cannot wrap round and pass. A failed lock leaves data null.
  GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data) {
    if (!data) return kGfxInvalidCall;
    *data = nullptr;
    if (size == 0 && offset <= mBytes.size()) size = static_cast<std::uint32_t>(mBytes.size()) - offset;
    if (offset > mBytes.size() || size > mBytes.size() - offset) return kGfxInvalidCall;
    *data = mBytes.data() + offset;
    // Marked at the lock because Unlock does nothing. A caller must finish writing before the next
    // draw: what it writes after that upload stays on the CPU until another lock.
    mDirty = true;
    // Tells MaxIndex that its cached value is out of date.
    ++mVersion;
    return kGfxOk;
  }

  std::uint32_t Size() const { return static_cast<std::uint32_t>(mBytes.size()); }
  const std::uint8_t* Bytes() const { return mBytes.data(); }
  std::uint64_t Version() const { return mVersion; }

  // Render thread: the GL buffer, refreshed from the CPU copy.
  GLuint Prepare(GLenum target) {
    if (!mGlBuffer) {
      glGenBuffers(1, &mGlBuffer);
      mDirty = true;
    }
    // Bound even when there is nothing to upload: the draws rely on this buffer being the current
    // one for target afterwards.
    glBindBuffer(target, mGlBuffer);
    if (mDirty) {
      // The whole buffer goes up again, however small the locked range was. The pool only chooses
      // the usage hint.
      glBufferData(target, static_cast<GLsizeiptr>(mBytes.size()), mBytes.data(),
                   mPool == D3DPOOL_DEFAULT ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
      mDirty = false;
    }
    return mGlBuffer;
  }

 private:
  std::vector<std::uint8_t> mBytes;
  Pool mPool;
  GLuint mGlBuffer = 0;
  bool mDirty = true;
  std::uint64_t mVersion = 0;
};

// A counted shell around a BufferStore. How many vertices it holds depends on the stride, so
// CheckVertexSource works that out for each draw.
class VertexBufferImpl : public Counted<VertexBuffer> {
 public:
  VertexBufferImpl(std::uint32_t length, Pool pool) : store(length, pool) {}
  GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) override {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return store.Lock(offset, size, data);
  }
  GfxResult Unlock() override { return kGfxOk; }
  std::uint32_t GetSize() override { return store.Size(); }
  BufferStore store;
};

// A BufferStore read as 2-byte or 4-byte indices. Count, At and MaxIndex read the CPU copy, so
// DrawIndexedPrimitive can check a draw's range without asking GL.
class IndexBufferImpl : public Counted<IndexBuffer> {
 public:
  IndexBufferImpl(std::uint32_t length, Format format, Pool pool) : store(length, pool), format(format) {}
  GfxResult Lock(std::uint32_t offset, std::uint32_t size, void** data, std::uint32_t) override {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    return store.Lock(offset, size, data);
  }
  GfxResult Unlock() override { return kGfxOk; }
  std::uint32_t GetSize() override { return store.Size(); }
  std::uint32_t IndexSize() const { return format == D3DFMT_INDEX16 ? 2 : 4; }
  // A partial index at the end does not count: 7 bytes of 2-byte indices hold 3.
  std::uint32_t Count() const { return store.Size() / IndexSize(); }
  // i is not checked, so callers stay below Count. Copying with memcpy reads the index from the
  // byte store without assuming alignment.
  std::uint32_t At(std::uint32_t i) const {
    if (IndexSize() == 2) {
      std::uint16_t v;
      std::memcpy(&v, store.Bytes() + 2 * static_cast<size_t>(i), 2);
      return v;
    }
    std::uint32_t v;
    std::memcpy(&v, store.Bytes() + 4 * static_cast<size_t>(i), 4);
    return v;
  }
  // The largest index of the whole buffer, recomputed after a lock.
  std::uint32_t MaxIndex() {
    // The scan runs over the whole buffer, so its result is kept until the store's version moves.
    // mMaxKnown covers a buffer that was never locked: its version 0 equals the starting
    // mMaxVersion, though nothing has been computed.
    if (mMaxVersion != store.Version() || !mMaxKnown) {
      mMax = 0;
      for (std::uint32_t i = 0, n = Count(); i < n; ++i) mMax = std::max(mMax, At(i));
      mMaxVersion = store.Version();
      mMaxKnown = true;
    }
    return mMax;
  }

  BufferStore store;
  Format format;

 private:
  std::uint32_t mMax = 0;
  std::uint64_t mMaxVersion = 0;
  bool mMaxKnown = false;
};

class DeclarationImpl : public Counted<VertexDeclaration> {
 public:
  std::vector<VertexElement> elements;  // without the terminator
};

// Where each attribute of the program sits in a vertex.
struct VertexLayout {
  struct Attribute {
    bool present = false;
    // The number of components, or GL_BGRA for a colour stored as 0xAARRGGBB, which
    // glVertexAttribPointer accepts in place of a count with normalized unsigned bytes.
    GLint size = 0;
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
    // Bytes from the start of the vertex; PrepareDraw adds the stream's own offset.
    std::uint32_t offset = 0;
  } attributes[6];
  int blendWeights = 0;  // weights in the vertex; 0 when none
  bool indexed = false;  // blend indices present
  // Positions are already in screen space, so the vertex shader skips the matrices and the
  // lighting.
  bool pretransformed = false;
};

// These values are both the indices into VertexLayout::attributes and the attribute locations
// written in kVertexShader, so the order must agree with both.
enum { kAttrPosition, kAttrNormal, kAttrColor, kAttrTexCoord, kAttrWeights, kAttrIndices };

// Walks the FVF code in the order its fields have in memory, moving offset past each one. Fields
// the program does not read, such as point size and specular, still take up their bytes. Position,
// normal, diffuse colour and one set of two coordinates give offsets 0, 12, 24 and 28 in a vertex
// of 36 bytes.
VertexLayout LayoutOfFvf(std::uint32_t fvf, int texCoordSet) {
  VertexLayout layout;
  std::uint32_t offset = 0;
  auto add = [&](int slot, GLint size, GLenum type, GLboolean normalized, std::uint32_t bytes) {
    layout.attributes[slot] = {true, size, type, normalized, offset};
    offset += bytes;
  };
  std::uint32_t position = fvf & D3DFVF_POSITION_MASK;
  if (position == D3DFVF_XYZRHW || position == D3DFVF_XYZW) {
    add(kAttrPosition, 4, GL_FLOAT, GL_FALSE, 16);
    layout.pretransformed = position == D3DFVF_XYZRHW;
  } else if (position != 0) {
    add(kAttrPosition, 3, GL_FLOAT, GL_FALSE, 12);
    int betas = position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5 ? (position - D3DFVF_XYZRHW) / 2 : 0;  // XYZB1 (6): 1
    bool lastIndices = (fvf & (D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) != 0 && betas > 0;
    // When the last beta holds packed indices it is not a weight: XYZB4 with LASTBETA_UBYTE4 has
    // three weights in 12 bytes, followed by four index bytes.
    int weights = lastIndices ? betas - 1 : betas;
    // An attribute has at most four components, but offset moves past every weight in the vertex.
    if (weights > 0) add(kAttrWeights, std::min(weights, 4), GL_FLOAT, GL_FALSE, 4 * weights);
    if (lastIndices) {
      add(kAttrIndices, 4, GL_UNSIGNED_BYTE, GL_FALSE, 4);
      layout.indexed = true;
    }
    layout.blendWeights = weights;
  }
  if (fvf & D3DFVF_NORMAL) add(kAttrNormal, 3, GL_FLOAT, GL_FALSE, 12);
  if (fvf & D3DFVF_PSIZE) offset += 4;
  if (fvf & D3DFVF_DIFFUSE) add(kAttrColor, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4);
  if (fvf & D3DFVF_SPECULAR) offset += 4;
  int sets = static_cast<int>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  // Sets other than the wanted one are stepped over by their own size, as sizes may differ from
  // set to set. If the vertex lacks the wanted set, the attribute stays absent and PrepareDraw
  // supplies a constant.
  for (int i = 0; i < sets && i < 8; ++i) {
    int size = FvfTexCoordSize(fvf, i);
    if (i == texCoordSet) add(kAttrTexCoord, size, GL_FLOAT, GL_FALSE, 4 * size);
    else offset += 4 * size;
  }
  return layout;
}

// Gives the same result from a declaration, whose elements name their offsets, so no running sum
// is needed. Elements of other streams and usages the program has no attribute for are passed
// over.
VertexLayout LayoutOfDeclaration(const DeclarationImpl& declaration, int texCoordSet) {
  VertexLayout layout;
  for (const VertexElement& element : declaration.elements) {
    if (element.stream != 0) continue;
    int slot = -1;
    switch (element.usage) {
      case D3DDECLUSAGE_POSITION: slot = element.usageIndex == 0 ? kAttrPosition : -1; break;
      case D3DDECLUSAGE_NORMAL: slot = element.usageIndex == 0 ? kAttrNormal : -1; break;
      case D3DDECLUSAGE_COLOR: slot = element.usageIndex == 0 ? kAttrColor : -1; break;
      case D3DDECLUSAGE_TEXCOORD: slot = element.usageIndex == texCoordSet ? kAttrTexCoord : -1; break;
      case D3DDECLUSAGE_BLENDWEIGHT: slot = kAttrWeights; break;
      case D3DDECLUSAGE_BLENDINDICES: slot = kAttrIndices; break;
      default: break;
    }
    if (slot < 0) continue;
    VertexLayout::Attribute& a = layout.attributes[slot];
    a.present = true;
    a.offset = element.offset;
    switch (element.type) {
      case D3DDECLTYPE_FLOAT1: a.size = 1; a.type = GL_FLOAT; break;
      case D3DDECLTYPE_FLOAT2: a.size = 2; a.type = GL_FLOAT; break;
      case D3DDECLTYPE_FLOAT3: a.size = 3; a.type = GL_FLOAT; break;
      case D3DDECLTYPE_FLOAT4: a.size = 4; a.type = GL_FLOAT; break;
      case D3DDECLTYPE_D3DCOLOR: a.size = GL_BGRA; a.type = GL_UNSIGNED_BYTE; a.normalized = GL_TRUE; break;
      case D3DDECLTYPE_UBYTE4: a.size = 4; a.type = GL_UNSIGNED_BYTE; break;
      // A type that is not listed leaves the attribute absent, so the draw treats it as if the
      // vertex did not have it.
      default: a.present = false; break;
    }
    if (a.present && slot == kAttrWeights) layout.blendWeights = a.size;
    if (a.present && slot == kAttrIndices) layout.indexed = true;
  }
  return layout;
}

// The vertices or indices that a number of primitives takes: 10 triangles need 30 as a list and 12
// as a strip or fan. An unknown type gives 0, which both draw calls answer with kGfxOk without
// drawing.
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

// The default stands for triangle lists; an unknown type does not get this far, since IndexCountOf
// gave 0 for it and the draw returned.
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

// This and the next three mappings give a usable GL value for any input: an unlisted blend factor
// becomes one, an unlisted operation add, a comparison always and an addressing mode repeat.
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

// --- The device ------------------------------------------------------------------------------------

class DeviceImpl : public Counted<Device> {
 public:
  // Takes over the context, which the destructor deletes. GL objects are made later in Init, which
  // can report failure.
  DeviceImpl(SDL_Window* window, SDL_GLContext context) : mWindow(window), mContext(context) {}

  ~DeviceImpl() override {
    // Bound objects go first, while the context still lives, so that the GL names they drop can
    // still be deleted properly.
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
      if (mProgram) glDeleteProgram(mProgram);
      if (mVao) glDeleteVertexArrays(1, &mVao);
      if (mPalette) glDeleteBuffers(1, &mPalette);
      SDL_GL_MakeCurrent(mWindow, nullptr);
    }
    SDL_GL_DeleteContext(mContext);
    gContextAlive = false;
    gContext = nullptr;
    // These names belonged to the context just deleted; if kept, they could hit unrelated objects
    // of the next device.
    gDeadTextures.clear();
    gDeadBuffers.clear();
    gDeadFramebuffers.clear();
    gDeadRenderbuffers.clear();
    gDevice = nullptr;
  }

  // Builds the program, the vertex array and the buffer for the blend matrices, then lets
  // ResetState make the back buffer. It needs the context to be current. After a false,
  // CreateDevice releases the device and the destructor deletes what had been stored so far.
  bool Init(const PresentParameters& parameters) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    mProgram = glCreateProgram();
    glAttachShader(mProgram, vs);
    glAttachShader(mProgram, fs);
    glLinkProgram(mProgram);
    // GL only marks attached shaders here and frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(mProgram, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(mProgram, sizeof log, nullptr, log);
      Diagnose("Shader link failed: %s\n", log);
      return false;
    }
    glUseProgram(mProgram);
    // Linking fixes the locations, so one lookup lasts for the program's life.
    LookUpUniforms();
    // The sampler reads texture unit 0, the unit PrepareDraw binds to. glUniform1i writes into the
    // current program, so glUseProgram has to come before it.
    glUniform1i(glGetUniformLocation(mProgram, "uTexture"), 0);
    glGenVertexArrays(1, &mVao);
    // A core context draws only with a vertex array object bound; this one is reused for all
    // draws.
    glBindVertexArray(mVao);
    glGenBuffers(1, &mPalette);
    glBindBuffer(GL_UNIFORM_BUFFER, mPalette);
    // Reserves room for every blend matrix, so that ApplyUniforms can later replace just the part
    // in use.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(GfxMatrix) * kBlendMatrixCount, nullptr, GL_DYNAMIC_DRAW);
    // The shader's block and the buffer meet at binding point 0: this line ties the block to it,
    // the next one the buffer.
    glUniformBlockBinding(mProgram, glGetUniformBlockIndex(mProgram, "Palette"), 0);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, mPalette);
    glActiveTexture(GL_TEXTURE0);
    return ResetState(parameters);
  }

  // --- Device life ---

  GfxResult TestCooperativeLevel() override { return mLost ? kGfxDeviceNotReset : kGfxOk; }

  // Returns the device to its defaults with a new back buffer. What is still bound counts as well:
  // a default-pool texture left at a stage is kept alive by the device's own reference and makes
  // Reset fail, so callers unbind such objects first.
  GfxResult Reset(PresentParameters* parameters) override {
    if (!parameters || !OnRenderThread()) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // As on Direct3D: every default-pool resource must be gone first.
    if (gDefaultPoolObjects > 0) {
      Diagnose("Reset refused: %i default-pool resources still exist\n", gDefaultPoolObjects);
      return kGfxInvalidCall;
    }
    // Objects from the other pools are only unbound. The context stays the same, so their GL names
    // remain good.
    for (auto*& texture : mTextures) SafeRelease(texture);
    SafeRelease(mVertexBuffer);
    SafeRelease(mIndexBuffer);
    SafeRelease(mDeclaration);
    SafeRelease(mRenderTarget);
    if (!ResetState(*parameters)) return kGfxNotAvailable;
    // Cleared after success only: a lost device whose Reset fails still answers
    // TestCooperativeLevel with kGfxDeviceNotReset.
    mLost = false;
    return kGfxOk;
  }

  GfxResult GetDeviceCaps(DeviceCaps* caps) override {
    if (!caps) return kGfxInvalidCall;
    *caps = DeviceCaps();
    caps->nonPow2Textures = gNonPow2;
    // The limit GL reported in ResetState, which CreateTexture also enforces.
    caps->maxTextureWidth = caps->maxTextureHeight = static_cast<std::uint32_t>(mMaxTextureSize);
    return kGfxOk;
  }

  // --- Frame ---

  GfxResult BeginScene() override {
    // mInScene makes sure that BeginScene and EndScene alternate; the draw calls do not look at
    // it.
    if (mInScene) return kGfxInvalidCall;
    mInScene = true;
    return kGfxOk;
  }
  GfxResult EndScene() override {
    if (!mInScene) return kGfxInvalidCall;
    mInScene = false;
    return kGfxOk;
  }

  GfxResult Clear(std::uint32_t flags, std::uint32_t argb, float z, std::uint32_t stencil) override {
    if (!OnRenderThread()) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    FlushDeadObjects();
    BindTarget();
    // Direct3D clears the viewport, within the scissor rectangle when that test is on.
    int left = static_cast<int>(mViewport.x), top = static_cast<int>(mViewport.y);
    int right = left + static_cast<int>(mViewport.width), bottom = top + static_cast<int>(mViewport.height);
    if (mRenderStates[D3DRS_SCISSORTESTENABLE]) {
      // The two rectangles are intersected: a viewport from 0 to 640 and a scissor from 100 to 700
      // leave 100 to 640. An empty result clears nothing and still counts as success.
      left = std::max(left, mScissor.left);
      top = std::max(top, mScissor.top);
      right = std::min(right, mScissor.right);
      bottom = std::min(bottom, mScissor.bottom);
    }
    if (right <= left || bottom <= top) return kGfxOk;
    std::uint32_t targetWidth = 0, targetHeight = 0;
    TargetSize(&targetWidth, &targetHeight);
    // A clear of the whole target needs no scissor, and is cheaper without one.
    if (left == 0 && top == 0 && static_cast<std::uint32_t>(right) == targetWidth &&
        static_cast<std::uint32_t>(bottom) == targetHeight) {
      glDisable(GL_SCISSOR_TEST);
    } else {
      glEnable(GL_SCISSOR_TEST);
      // The y value needs no flip: rows are stored top-down, so Direct3D's top row is GL's lowest.
      glScissor(left, top, right - left, bottom - top);
    }
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
      float c[4];
      ToColor(argb, c);
      // glClear obeys the write masks, which the last draw may have left closed; the depth and
      // stencil masks below are opened for the same reason.
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glClearColor(c[0], c[1], c[2], c[3]);
      mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_ZBUFFER) {
      glDepthMask(GL_TRUE);
      glClearDepth(z);
      mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
      glStencilMask(0xFF);
      glClearStencil(static_cast<GLint>(stencil));
      mask |= GL_STENCIL_BUFFER_BIT;
    }
    glClear(mask);
    // Scissor test and masks were changed past the stored render states, so the next draw has to
    // apply those again.
    mStatesDirty = true;
    return kGfxOk;
  }

  // Copies the back buffer into the window, stretched if the sizes differ, and swaps. A lost
  // device still shows its picture, but the answer kGfxDeviceLost tells the caller that a Reset is
  // due.
  GfxResult Present() override {
    if (!OnRenderThread()) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    FlushDeadObjects();
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mBackFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor test, so one left over from a draw would cut the picture; the
    // colour mask matters to the glClear below.
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // At equal sizes pixels are copied one to one and cover the whole window, so neither the clear
    // nor linear filtering is needed.
    bool same = static_cast<std::uint32_t>(width) == mBackWidth && static_cast<std::uint32_t>(height) == mBackHeight;
    if (!same) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    // The back buffer's rows are top-down; the window's are bottom-up.
    glBlitFramebuffer(0, 0, mBackWidth, mBackHeight, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(mWindow);
    // The window's framebuffer is now bound for drawing, so the remembered name no longer holds
    // and BindTarget must bind again.
    mBoundFramebuffer = ~0u;
    mStatesDirty = true;
    return mLost ? kGfxDeviceLost : kGfxOk;
  }

  // --- States ---

  GfxResult SetRenderState(std::uint32_t state, std::uint32_t value) override {
    if (state >= kRenderStateCount) return kGfxInvalidCall;
    // Setting the same value again does not make ApplyStates run. Any real change does, even of a
    // state that only ApplyUniforms reads.
    if (mRenderStates[state] != value) {
      mRenderStates[state] = value;
      mStatesDirty = true;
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
    // No flag is raised: StageUniforms reads stage 0 afresh on every draw.
    mStageStates[stage][state] = value;
    return kGfxOk;
  }
  GfxResult GetTextureStageState(std::uint32_t stage, std::uint32_t state, std::uint32_t* value) override {
    if (stage >= kStageCount || state >= kStageStateCount || !value) return kGfxInvalidCall;
    *value = mStageStates[stage][state];
    return kGfxOk;
  }
  GfxResult SetSamplerState(std::uint32_t stage, std::uint32_t state, std::uint32_t value) override {
    if (stage >= kStageCount || state >= kSamplerStateCount) return kGfxInvalidCall;
    // No flag is needed here either: ApplySampler compares stage 0's values with those last
    // written into the texture.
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
    *slot = *matrix;
    // World matrix 0 travels as a uniform of its own on every draw, and the shader reads uWorld
    // rather than uBones[0] for index 0, so changing it leaves the palette good. mPaletteUsed is
    // one past the highest matrix set: D3DTS_WORLD + 3 gives 4, and four matrices are uploaded.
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
    // The viewport must fit the current target. SetRenderTarget puts it back to the whole target,
    // so a viewport of one's own has to be set after the target.
    if (viewport->width == 0 || viewport->height == 0 || viewport->x + viewport->width > width ||
        viewport->y + viewport->height > height)
      return kGfxInvalidCall;
    mViewport = *viewport;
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
    // Taken as given, even where it reaches beyond the target; Clear and ApplyStates trim it when
    // they use it.
    mScissor = *rect;
    mStatesDirty = true;
    return kGfxOk;
  }
  GfxResult SetMaterial(const Material* material) override {
    if (!material) return kGfxInvalidCall;
    mMaterial = *material;
    return kGfxOk;
  }
  GfxResult SetLight(std::uint32_t index, const Light* light) override {
    if (!light || index >= 8) return kGfxInvalidCall;
    // Kept in world space; UploadLights converts it on each lit draw, so a view set later is taken
    // into account.
    mLights[index] = *light;
    return kGfxOk;
  }
  GfxResult LightEnable(std::uint32_t index, bool enable) override {
    if (index >= 8) return kGfxInvalidCall;
    mLightOn[index] = enable;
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
    // Render targets are limited to the default pool and the two 32-bit formats, which fit the
    // GL_RGBA8 storage that Prepare gives them.
    if ((usage & D3DUSAGE_RENDERTARGET) &&
        (pool != D3DPOOL_DEFAULT || (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)))
      return kGfxInvalidCall;
    GlFormat gl;
    if (!GlFormatOf(format, &gl)) return kGfxInvalidCall;
    // n & (n - 1) clears the lowest set bit, so it is zero for powers of two only: 256 & 255 = 0,
    // but 300 & 299 = 296.
    if (!gNonPow2 && ((width & (width - 1)) || (height & (height - 1)))) return kGfxInvalidCall;
    std::uint32_t maxLevels = 1;
    // One level for each halving down to 1: 256 x 64 counts 256, 128 and so on to 1, which is nine
    // levels.
    for (std::uint32_t size = std::max(width, height); size > 1; size >>= 1) ++maxLevels;
    // Asking for 0 levels, or more than there can be, means the full chain. A render target gets
    // one level instead, as only its level 0 can be drawn into.
    if (levels == 0 || levels > maxLevels) levels = (usage & D3DUSAGE_RENDERTARGET) ? 1 : maxLevels;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    *texture = new TextureImpl(width, height, levels, usage, format, pool);
    return kGfxOk;
  }

  GfxResult CreateVertexBuffer(std::uint32_t length, std::uint32_t, std::uint32_t, Pool pool,
                               VertexBuffer** buffer) override {
    // The result is set to null before the length is checked, so after a refusal the caller is not
    // left with an old pointer.
    if (!buffer) return kGfxInvalidCall;
    *buffer = nullptr;
    if (length == 0) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    *buffer = new VertexBufferImpl(length, pool);
    return kGfxOk;
  }

  GfxResult CreateIndexBuffer(std::uint32_t length, std::uint32_t, Format format, Pool pool,
                              IndexBuffer** buffer) override {
    if (!buffer) return kGfxInvalidCall;
    *buffer = nullptr;
    // Of the two codes accepted, IndexSize reads D3DFMT_INDEX16 as 2 bytes per index and the other
    // as 4.
    if (length == 0 || (format != D3DFMT_INDEX16 && format != 102)) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    *buffer = new IndexBufferImpl(length, format, pool);
    return kGfxOk;
  }

  GfxResult CreateVertexDeclaration(const VertexElement* elements, VertexDeclaration** declaration) override {
    if (!elements || !declaration) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    auto* made = new DeclarationImpl;
    // Copies up to the terminator, an element whose stream is 0xFF, and looks at no more than 64
    // elements.
    for (int i = 0; i < 64 && elements[i].stream != 0xFF; ++i) made->elements.push_back(elements[i]);
    *declaration = made;
    return kGfxOk;
  }

  // Has three cases. A level of an ordinary texture is filled in its CPU bytes. A render target's
  // fill is noted, then done at once on the render thread or, if asked for elsewhere, when the
  // texture is next bound as the target. The back buffer is filled directly, so that works on the
  // render thread only.
  GfxResult ColorFill(Surface* surface, std::uint32_t argb) override {
    auto* target = static_cast<SurfaceImpl*>(surface);
    if (!target) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    TextureImpl* texture = target->texture;
    if (texture && !texture->IsRenderTarget()) {
      std::uint8_t pixel[4];
      std::uint32_t size = 0;
      // Formats without a plain pixel, such as the block formats, are refused before a byte is
      // written.
      if (!EncodePixel(texture->GetFormat(), argb, pixel, &size)) return kGfxInvalidCall;
      std::vector<std::uint8_t>& bytes = texture->LevelBytes(target->level);
      // The pixel is repeated from end to end through the level's bytes; a remainder smaller than
      // one pixel is left alone.
      for (size_t i = 0; i + size <= bytes.size(); i += size) std::memcpy(&bytes[i], pixel, size);
      texture->MarkDirty();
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
    // Recorded so that BindTarget knows what is bound; FillBound clears whichever framebuffer that
    // is.
    mBoundFramebuffer = mBackFramebuffer;
    FillBound(argb);
    return kGfxOk;
  }

  // --- Binding ---

  GfxResult SetTexture(std::uint32_t stage, Texture* texture) override {
    if (stage >= kStageCount) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // The device holds a reference of its own, so the caller may release a bound texture. Textures
    // above stage 0 are kept, but PrepareDraw samples stage 0 only.
    Assign(mTextures[stage], static_cast<TextureImpl*>(texture));
    return kGfxOk;
  }
  GfxResult SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                            std::uint32_t stride) override {
    if (stream != 0) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // A null buffer or a stride of 0 is accepted here and refused at the draw, by
    // CheckVertexSource.
    Assign(mVertexBuffer, static_cast<VertexBufferImpl*>(buffer));
    mStreamOffset = offset;
    mStride = stride;
    return kGfxOk;
  }
  GfxResult SetFVF(std::uint32_t fvf) override {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    mFvf = fvf;
    // Of SetFVF and SetVertexDeclaration the later call wins: this drops the declaration, and
    // setting one clears the FVF code. CheckVertexSource prefers a declaration whenever there is
    // one.
    SafeRelease(mDeclaration);
    return kGfxOk;
  }
  GfxResult SetVertexDeclaration(VertexDeclaration* declaration) override {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    Assign(mDeclaration, static_cast<DeclarationImpl*>(declaration));
    if (declaration) mFvf = 0;
    return kGfxOk;
  }
  GfxResult SetIndices(IndexBuffer* buffer) override {
    std::lock_guard<std::recursive_mutex> guard(gLock);
    Assign(mIndexBuffer, static_cast<IndexBufferImpl*>(buffer));
    return kGfxOk;
  }

  GfxResult SetRenderTarget(std::uint32_t index, Surface* surface) override {
    auto* target = static_cast<SurfaceImpl*>(surface);
    if (index != 0 || !target) return kGfxInvalidCall;
    // The back buffer has no texture and passes. A texture must have been made as a render target,
    // and only its level 0 has a framebuffer.
    if (target->texture && (!target->texture->IsRenderTarget() || target->level != 0)) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    Assign(mRenderTarget, target);
    std::uint32_t width = 0, height = 0;
    TargetSize(&width, &height);
    // Viewport and scissor go back to the full target even when the same surface is set again.
    mViewport = {0, 0, width, height, 0.0f, 1.0f};
    mScissor = {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    mStatesDirty = true;
    return kGfxOk;
  }
  GfxResult GetRenderTarget(std::uint32_t index, Surface** surface) override {
    if (index != 0 || !surface) return kGfxInvalidCall;
    // Here and in GetBackBuffer the caller receives a reference of its own and has to release it.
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
    std::lock_guard<std::recursive_mutex> guard(gLock);
    std::uint32_t count = IndexCountOf(type, primitiveCount);
    if (count == 0) return kGfxOk;
    VertexLayout layout;
    std::uint32_t vertices = 0;
    if (!CheckVertexSource(&layout, &vertices)) return kGfxInvalidCall;
    if (!mIndexBuffer) {
      Diagnose("Draw refused: no index buffer bound\n");
      return kGfxInvalidCall;
    }
    std::uint32_t indexCount = mIndexBuffer->Count();
    // Written as a subtraction so that startIndex + count cannot wrap and pass. Of 36 indices,
    // start 30 with count 6 is accepted and count 7 is not.
    if (startIndex > indexCount || count > indexCount - startIndex) {
      Diagnose("Draw refused: indices %u..%u outside the index buffer of %u\n", startIndex,
               startIndex + count - 1, indexCount);
      return kGfxInvalidCall;
    }
    // Every index must name a vertex of the bound buffer.
    std::int64_t lowest = baseVertex, highest = static_cast<std::int64_t>(baseVertex) + mIndexBuffer->MaxIndex();
    // The cheap test comes first: the cached maximum of the whole buffer gives the highest vertex
    // and index 0 the lowest. Only if that fails are the draw's own indices scanned. With base
    // vertex 100, 200 vertices and a buffer maximum of 150 the quick test sees 250; a draw whose
    // own indices stop at 50 reaches 150 and goes ahead. The sums are 64 bits wide, so a negative
    // base works too.
    if (lowest < 0 || highest >= static_cast<std::int64_t>(vertices)) {
      std::uint32_t low = ~0u, high = 0;
      for (std::uint32_t i = startIndex; i < startIndex + count; ++i) {
        std::uint32_t value = mIndexBuffer->At(i);
        low = std::min(low, value);
        high = std::max(high, value);
      }
      lowest = baseVertex + static_cast<std::int64_t>(low);
      highest = baseVertex + static_cast<std::int64_t>(high);
      if (lowest < 0 || highest >= static_cast<std::int64_t>(vertices)) {
        Diagnose("Draw refused: vertices %lld..%lld outside the vertex buffer of %u\n",
                 static_cast<long long>(lowest), static_cast<long long>(highest), vertices);
        return kGfxInvalidCall;
      }
    }
    if (!PrepareDraw(layout)) return kGfxInvalidCall;
    // The element buffer binding belongs to the vertex array object, so this must follow
    // PrepareDraw, which binds mVao.
    mIndexBuffer->store.Prepare(GL_ELEMENT_ARRAY_BUFFER);
    std::uint32_t indexSize = mIndexBuffer->IndexSize();
    // GL adds baseVertex to each index, so the indices need no rewriting. With an element buffer
    // bound the pointer argument is a byte offset: start 30 with 2-byte indices is 60.
    glDrawElementsBaseVertex(GlPrimitive(type), static_cast<GLsizei>(count),
                             indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                             reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * indexSize),
                             baseVertex);
    return kGfxOk;
  }

  GfxResult DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) override {
    if (!OnRenderThread()) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    std::uint32_t count = IndexCountOf(type, primitiveCount);
    if (count == 0) return kGfxOk;
    VertexLayout layout;
    std::uint32_t vertices = 0;
    if (!CheckVertexSource(&layout, &vertices)) return kGfxInvalidCall;
    // Without indices the vertex range follows from the arguments alone, so one test is enough.
    if (startVertex > vertices || count > vertices - startVertex) {
      Diagnose("Draw refused: vertices %u..%u outside the vertex buffer of %u\n", startVertex,
               startVertex + count - 1, vertices);
      return kGfxInvalidCall;
    }
    if (!PrepareDraw(layout)) return kGfxInvalidCall;
    glDrawArrays(GlPrimitive(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    return kGfxOk;
  }

  GfxResult ReadRenderTarget(std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                             std::uint32_t* height) override {
    if (!pixels || !OnRenderThread()) return kGfxInvalidCall;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    BindTarget();
    std::uint32_t w = 0, h = 0;
    TargetSize(&w, &h);
    pixels->assign(static_cast<size_t>(w) * h, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // No flip is needed: the target's rows are stored top-down. Read as GL_BGRA bytes, each pixel
    // is 0xAARRGGBB on a little-endian machine. The call waits until the drawing queued before it
    // is done.
    glReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, pixels->data());
    if (width) *width = w;
    if (height) *height = h;
    return kGfxOk;
  }

  // Touches nothing in GL: the flag changes what Present and TestCooperativeLevel answer, and
  // drawing goes on as before.
  void MarkLost() { mLost = true; }

 private:
  // --- Back buffer and targets ---

  bool ResetState(const PresentParameters& parameters) {
    // Shared by Init and Reset: replaces the back buffer, makes it the target and puts the states
    // back to their defaults.
    mParameters = parameters;
    std::uint32_t width = parameters.backBufferWidth, height = parameters.backBufferHeight;
    // A zero in either dimension takes both from the window's drawable size, raised to at least 1
    // x 1.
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
    // On failure the caller gets false before a target or any state is set, and must not go on to
    // draw.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Diagnose("Back buffer %ux%u incomplete\n", width, height);
      return false;
    }
    mBoundFramebuffer = mBackFramebuffer;
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // Kept across resets. It has no texture and asks the device for its description, so a surface
    // a caller still holds describes the new back buffer.
    if (!mBackBufferSurface) mBackBufferSurface = new SurfaceImpl(nullptr, 0);
    Assign(mRenderTarget, mBackBufferSurface);
    DefaultStates(parameters.enableAutoDepthStencil);
    mViewport = {0, 0, width, height, 0.0f, 1.0f};
    mScissor = {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
    // DefaultStates writes the arrays directly, past the setters that would have raised these
    // flags.
    mStatesDirty = mPaletteDirty = true;
    return true;
  }

  // Deletes at once instead of through the queues, so it must run on the render thread. Zeroing
  // the names makes a second call do nothing.
  void DestroyBackBuffer() {
    if (mBackFramebuffer) glDeleteFramebuffers(1, &mBackFramebuffer);
    if (mBackTexture) glDeleteTextures(1, &mBackTexture);
    if (mBackDepth) glDeleteRenderbuffers(1, &mBackDepth);
    mBackFramebuffer = mBackTexture = mBackDepth = 0;
  }

  // Clears the render and stage states first, so a state not named below starts at 0.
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
      // Stage 0 starts by multiplying the texture with the diffuse colour; the stages above it
      // start switched off.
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
    for (auto& m : mTextureMatrices) m = identity;
    for (auto& m : mWorld) m = identity;
    mPaletteUsed = 1;
    mMaterial = Material();
    // Only the switches are cleared; the light descriptions in mLights stay as they were.
    for (auto& on : mLightOn) on = false;
    mFvf = 0;
    mStreamOffset = mStride = 0;
  }

  // Maps a transform number to its matrix: view, projection, one texture matrix per stage and the
  // world matrices from D3DTS_WORLD on. Any other number gives null, which SetTransform and
  // GetTransform turn into kGfxInvalidCall.
  GfxMatrix* TransformSlot(std::uint32_t state) {
    if (state == D3DTS_VIEW) return &mView;
    if (state == D3DTS_PROJECTION) return &mProjection;
    if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + kStageCount) return &mTextureMatrices[state - D3DTS_TEXTURE0];
    if (state >= D3DTS_WORLD && state < D3DTS_WORLD + kBlendMatrixCount) return &mWorld[state - D3DTS_WORLD];
    return nullptr;
  }

  // Asks the bound surface, so the answer holds for a texture and for the back buffer alike.
  // mRenderTarget must not be null.
  void TargetSize(std::uint32_t* width, std::uint32_t* height) {
    SurfaceDesc desc;
    mRenderTarget->GetDesc(&desc);
    *width = desc.width;
    *height = desc.height;
  }

  // Makes the current target GL's framebuffer, creating a texture's framebuffer on first use.
  // mBoundFramebuffer saves the bind when nothing changed, so code that binds another one must
  // record it there or set the field to ~0u.
  void BindTarget() {
    GLuint framebuffer = mBackFramebuffer;
    TextureImpl* texture = mRenderTarget ? mRenderTarget->texture : nullptr;
    if (texture) {
      framebuffer = texture->Framebuffer(mBackDepth, mBackWidth, mBackHeight);
      // Has to come before the comparison below: ApplyFill sets mBoundFramebuffer to ~0u, which
      // forces the bind that follows.
      if (texture->fillPending) ApplyFill(texture);
    }
    if (framebuffer != mBoundFramebuffer) {
      glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
      mBoundFramebuffer = framebuffer;
    }
  }

  void ApplyFill(TextureImpl* texture) {
    texture->fillPending = false;
    glBindFramebuffer(GL_FRAMEBUFFER, texture->Framebuffer(mBackDepth, mBackWidth, mBackHeight));
    FillBound(texture->fillColor);
    mBoundFramebuffer = ~0u;
  }

  // Clears the whole bound framebuffer. Scissor test and colour mask are opened first because
  // glClear obeys them, and mStatesDirty makes the next draw put them back.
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

  bool CheckVertexSource(VertexLayout* layout, std::uint32_t* vertices) {
    // The first step of both draw calls: finds the vertex layout and the number of vertices on
    // offer, or reports why nothing can be drawn.
    if (!mVertexBuffer || mStride == 0) {
      Diagnose("Draw refused: no vertex buffer bound\n");
      return false;
    }
    // The low 16 bits name the coordinate set; Direct3D keeps flags in the bits above, which are
    // masked off.
    int set = static_cast<int>(mStageStates[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
    *layout = mDeclaration ? LayoutOfDeclaration(*mDeclaration, set) : LayoutOfFvf(mFvf, set);
    if (!layout->attributes[kAttrPosition].present) {
      Diagnose("Draw refused: the vertex format has no position\n");
      return false;
    }
    // Counts whole vertices behind the stream offset: 1000 bytes, offset 40 and stride 32 give 960
    // / 32 = 30. An offset at or past the end gives 0, and the range checks then refuse the draw.
    std::uint32_t size = mVertexBuffer->store.Size();
    *vertices = mStreamOffset < size ? (size - mStreamOffset) / mStride : 0;
    return true;
  }

  // Turns the stored render states into GL state; PrepareDraw runs it when mStatesDirty is set.
  // The off branches matter as much as the on ones, since GL keeps whatever an earlier draw
  // switched on.
  void ApplyStates() {
    const std::uint32_t* rs = mRenderStates;
    std::uint32_t width = 0, height = 0;
    TargetSize(&width, &height);
    glViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
    glDepthRange(mViewport.minZ, mViewport.maxZ);
    if (rs[D3DRS_SCISSORTESTENABLE]) {
      glEnable(GL_SCISSOR_TEST);
      // An edge below 0 moves to 0 and the size shrinks with it: left -10 and right 100 give x 0
      // and width 100. An inverted rectangle becomes size 0, because glScissor rejects negative
      // sizes.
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
      // The Direct3D value names the faces to drop: D3DCULL_CW drops GL's front faces here, the
      // counter-clockwise mode its back faces.
      glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
    }
    if (rs[D3DRS_ALPHABLENDENABLE]) {
      glEnable(GL_BLEND);
      // Without separate blending, alpha uses the same factors and operation as the colours.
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
    // Bits 0 to 3 stand for red, green, blue and alpha: 0x7 writes the colours and keeps the
    // target's alpha.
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
    // A texture with one level counts as having no mip filter, whatever the state says.
    std::uint32_t key[5] = {ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MAGFILTER],
                            texture->GetLevelCount() > 1 ? ss[D3DSAMP_MIPFILTER] : D3DTEXF_NONE,
                            ss[D3DSAMP_ADDRESSU], ss[D3DSAMP_ADDRESSV]};
    // GL keeps these parameters with each texture, so the key is remembered per texture and an
    // unchanged one needs no GL call. The texture must be bound when this runs, as glTexParameteri
    // writes to the bound one.
    if (std::memcmp(key, texture->samplerKey, sizeof key) == 0) return;
    std::memcpy(texture->samplerKey, key, sizeof key);
    // Filters numbered above linear, such as anisotropic, are treated as linear.
    bool linearMin = key[0] >= D3DTEXF_LINEAR;
    GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
    // GL joins Direct3D's min and mip filters into one value: linear with a point mip filter
    // becomes GL_LINEAR_MIPMAP_NEAREST. Without a mip filter only level 0 is sampled.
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

  // Sets the program's uniforms from the stored states on each draw, which is why most setters
  // need no flag for them. The blend matrices go into a buffer and are the exception, with
  // mPaletteDirty.
  void ApplyUniforms(const VertexLayout& layout) {
    const std::uint32_t* rs = mRenderStates;
    const std::uint32_t* st = mStageStates[0];
    // Not transposed on purpose: Direct3D multiplies row vectors from the left, GL column vectors
    // from the right. Rows read as GL's columns are just the transpose that change needs, so a
    // translation in the fourth row lands in the fourth column.
    glUniformMatrix4fv(mU.world, 1, GL_FALSE, &mWorld[0].m[0][0]);
    glUniformMatrix4fv(mU.view, 1, GL_FALSE, &mView.m[0][0]);
    glUniformMatrix4fv(mU.proj, 1, GL_FALSE, &mProjection.m[0][0]);
    glUniformMatrix4fv(mU.texMatrix, 1, GL_FALSE, &mTextureMatrices[0].m[0][0]);
    // In Direct3D the low byte is the number of coordinates the transform yields; the shader asks
    // only whether it is zero.
    glUniform1i(mU.texTransform, static_cast<GLint>(st[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF));
    int blend = 0;
    // A vertex cannot blend with more weights than it carries: a state of three weights on
    // vertices with one gives 1. The shader then uses two matrices, the last weighted by what
    // remains up to 1.
    if (rs[D3DRS_VERTEXBLEND] != D3DVBF_DISABLE && rs[D3DRS_VERTEXBLEND] <= D3DVBF_3WEIGHTS)
      blend = std::min(static_cast<int>(rs[D3DRS_VERTEXBLEND]), layout.blendWeights);
    bool indexed = blend > 0 && rs[D3DRS_INDEXEDVERTEXBLENDENABLE] && layout.indexed;
    // Indexed blending on vertices without indices falls back to the world matrix alone.
    if (blend > 0 && rs[D3DRS_INDEXEDVERTEXBLENDENABLE] && !layout.indexed) blend = 0;
    glUniform1i(mU.blendWeights, blend);
    glUniform1i(mU.indexed, indexed ? 1 : 0);
    // Draws that do not blend leave the palette dirty, so matrices nobody has used yet are not
    // uploaded.
    if (blend > 0 && mPaletteDirty) {
      glBindBuffer(GL_UNIFORM_BUFFER, mPalette);
      glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(GfxMatrix) * mPaletteUsed, mWorld);
      mPaletteDirty = false;
    }
    glUniform1i(mU.pretransformed, layout.pretransformed ? 1 : 0);
    glUniform4f(mU.viewport, static_cast<float>(mViewport.x), static_cast<float>(mViewport.y),
                static_cast<float>(mViewport.width), static_cast<float>(mViewport.height));
    glUniform1i(mU.hasColor, layout.attributes[kAttrColor].present && rs[D3DRS_COLORVERTEX] ? 1 : 0);
    bool lighting = rs[D3DRS_LIGHTING] != 0 && !layout.pretransformed;
    glUniform1i(mU.lighting, lighting ? 1 : 0);
    if (lighting) UploadLights();
    float factor[4];
    ToColor(rs[D3DRS_TEXTUREFACTOR], factor);
    glUniform4fv(mU.tfactor, 1, factor);
    StageUniforms(st);
    float pass[3] = {1, 1, 1};  // below, equal, above the reference
    // With the test off all three stay 1 and no pixel is discarded. GREATEREQUAL clears just the
    // first, so values equal to or above the reference pass.
    if (rs[D3DRS_ALPHATESTENABLE]) {
      switch (rs[D3DRS_ALPHAFUNC]) {
        case D3DCMP_NEVER: pass[0] = pass[1] = pass[2] = 0; break;
        case D3DCMP_LESS: pass[1] = pass[2] = 0; break;
        case D3DCMP_EQUAL: pass[0] = pass[2] = 0; break;
        case D3DCMP_LESSEQUAL: pass[2] = 0; break;
        case D3DCMP_GREATER: pass[0] = pass[1] = 0; break;
        case D3DCMP_NOTEQUAL: pass[1] = 0; break;
        case D3DCMP_GREATEREQUAL: pass[0] = 0; break;
        default: break;
      }
    }
    glUniform3fv(mU.alphaPass, 1, pass);
    glUniform1f(mU.alphaRef, static_cast<float>(rs[D3DRS_ALPHAREF] & 0xFF));
  }

  // Stage 0's operations and arguments as weights and coefficients for the program.
  void StageUniforms(const std::uint32_t* st) {
    float weights[4][4];
    // Writes one argument as weights of diffuse, texture and factor plus a constant, in the order
    // the fragment shader reads them.
    auto argument = [&](int slot, std::uint32_t arg) {
      float w[4] = {0, 0, 0, 0};
      switch (arg & 0xF) {
        case D3DTA_TEXTURE: w[1] = 1; break;
        case D3DTA_TFACTOR: w[2] = 1; break;
        case D3DTA_SPECULAR: break;  // no specular colour here: black
        default: w[0] = 1; break;    // diffuse; current is diffuse at stage 0
      }
      // The complement is one minus the value, so the weights are negated and the constant becomes
      // 1: a complemented texture has weights 0, -1, 0, 1, and a texel of 0.3 gives 0.7.
      if (arg & D3DTA_COMPLEMENT) {
        for (float& v : w) v = -v;
        w[3] = 1;
      }
      std::memcpy(weights[slot], w, sizeof w);
    };
    // Writes an operation as k0 * a * b + k1 * a + k2 * b + k3. ADDSIGNED is 0, 1, 1, -0.5, so 0.7
    // and 0.4 give 0.6. Operations not listed count as modulate.
    auto operation = [](std::uint32_t op, float k[4]) {
      k[0] = k[1] = k[2] = k[3] = 0;
      switch (op) {
        case D3DTOP_SELECTARG1: k[1] = 1; break;
        case D3DTOP_SELECTARG2: k[2] = 1; break;
        case D3DTOP_MODULATE2X: k[0] = 2; break;
        case D3DTOP_MODULATE4X: k[0] = 4; break;
        case D3DTOP_ADD: k[1] = k[2] = 1; break;
        case D3DTOP_ADDSIGNED: k[1] = k[2] = 1; k[3] = -0.5f; break;
        case D3DTOP_SUBTRACT: k[1] = 1; k[2] = -1; break;
        default: k[0] = 1; break;  // modulate
      }
    };
    float colorK[4], alphaK[4];
    std::uint32_t colorOp = st[D3DTSS_COLOROP], alphaOp = st[D3DTSS_ALPHAOP];
    // A disabled stage passes the diffuse colour on.
    bool disabled = colorOp == D3DTOP_DISABLE;
    argument(0, disabled ? D3DTA_DIFFUSE : st[D3DTSS_COLORARG1]);
    argument(1, st[D3DTSS_COLORARG2]);
    // Alpha has its own switch: it can be off while the colours are still combined, whereas a
    // disabled colour operation ends the stage for both.
    argument(2, disabled || alphaOp == D3DTOP_DISABLE ? D3DTA_DIFFUSE : st[D3DTSS_ALPHAARG1]);
    argument(3, st[D3DTSS_ALPHAARG2]);
    operation(disabled ? D3DTOP_SELECTARG1 : colorOp, colorK);
    operation(disabled || alphaOp == D3DTOP_DISABLE ? D3DTOP_SELECTARG1 : alphaOp, alphaK);
    glUniform4fv(mU.argWeights, 4, &weights[0][0]);
    glUniform4fv(mU.colorK, 1, colorK);
    glUniform4fv(mU.alphaK, 1, alphaK);
  }

  void UploadLights() {
    const std::uint32_t* rs = mRenderStates;
    float ambient[4];
    ToColor(rs[D3DRS_AMBIENT], ambient);
    glUniform4fv(mU.ambient, 1, ambient);
    // Passing the address of r relies on the four colour values being floats that lie one after
    // another.
    glUniform4fv(mU.matDiffuse, 1, &mMaterial.diffuse.r);
    glUniform4fv(mU.matAmbient, 1, &mMaterial.ambient.r);
    glUniform4fv(mU.matEmissive, 1, &mMaterial.emissive.r);
    glUniform1i(mU.diffuseSource, static_cast<GLint>(rs[D3DRS_DIFFUSEMATERIALSOURCE]));
    glUniform1i(mU.ambientSource, static_cast<GLint>(rs[D3DRS_AMBIENTMATERIALSOURCE]));
    glUniform1i(mU.emissiveSource, static_cast<GLint>(rs[D3DRS_EMISSIVEMATERIALSOURCE]));
    int count = 0;
    GLint types[8];
    float positions[8][3], directions[8][3], diffuse[8][4], ambients[8][4], attenuation[8][4];
    // Lights that are on are packed to the front, because the shader loops over the first
    // uLightCount entries: with lights 0 and 5 on, they land in entries 0 and 1.
    for (int i = 0; i < 8; ++i) {
      if (!mLightOn[i]) continue;
      const Light& light = mLights[i];
      // Lights are given in world space; the program lights in view space.
      GfxVector4 p = {light.position[0], light.position[1], light.position[2], 1.0f}, pv;
      // The fourth component is 1 for the position and 0 for the direction, so the view's
      // translation moves only the position.
      GfxVector4 d = {light.direction[0], light.direction[1], light.direction[2], 0.0f}, dv;
      Vec4Transform(&pv, &p, &mView);
      Vec4Transform(&dv, &d, &mView);
      float length = std::sqrt(dv.x * dv.x + dv.y * dv.y + dv.z * dv.z);
      // A direction of length zero is left as it is instead of being divided by zero.
      if (length > 0.0f) dv.x /= length, dv.y /= length, dv.z /= length;
      types[count] = static_cast<GLint>(light.type);
      positions[count][0] = pv.x, positions[count][1] = pv.y, positions[count][2] = pv.z;
      directions[count][0] = dv.x, directions[count][1] = dv.y, directions[count][2] = dv.z;
      std::memcpy(diffuse[count], &light.diffuse.r, sizeof diffuse[count]);
      std::memcpy(ambients[count], &light.ambient.r, sizeof ambients[count]);
      attenuation[count][0] = light.attenuation0;
      attenuation[count][1] = light.attenuation1;
      attenuation[count][2] = light.attenuation2;
      // The range travels as the fourth attenuation value. The shader skips a light with a
      // position when the vertex lies beyond it; a range of 0 sets no limit.
      attenuation[count][3] = light.range;
      ++count;
    }
    glUniform1i(mU.lightCount, count);
    if (count == 0) return;
    glUniform1iv(mU.lightType, count, types);
    glUniform3fv(mU.lightPos, count, &positions[0][0]);
    glUniform3fv(mU.lightDir, count, &directions[0][0]);
    glUniform4fv(mU.lightDiffuse, count, &diffuse[0][0]);
    glUniform4fv(mU.lightAmbient, count, &ambients[0][0]);
    glUniform4fv(mU.lightAtten, count, &attenuation[0][0]);
  }

  // Brings GL to the point where only the draw call is left: target, program and vertex array,
  // render states, texture, uniforms, attributes. Both draws call it after their range checks, on
  // the render thread and with gLock held.
  bool PrepareDraw(const VertexLayout& layout) {
    FlushDeadObjects();
    BindTarget();
    glUseProgram(mProgram);
    glBindVertexArray(mVao);
    // Checked after BindTarget, since a waiting fill carried out there sets mStatesDirty.
    if (mStatesDirty) {
      ApplyStates();
      mStatesDirty = false;
    }
    TextureImpl* texture = mTextures[0];
    // A texture that is also the current target is left out, because GL does not define reading
    // from what is being drawn into; the stage then reads as opaque white.
    bool textured = texture != nullptr && !(mRenderTarget && texture == mRenderTarget->texture);
    if (textured) {
      glActiveTexture(GL_TEXTURE0);
      // Prepare binds nothing when the texture is unchanged, so it is bound here in any case;
      // ApplySampler writes to this binding.
      glBindTexture(GL_TEXTURE_2D, texture->Prepare());
      ApplySampler(texture);
    }
    glUniform1f(mU.hasTexture, textured ? 1.0f : 0.0f);
    ApplyUniforms(layout);

    // glVertexAttribPointer takes its buffer from the GL_ARRAY_BUFFER binding, so this must come
    // before the loop.
    mVertexBuffer->store.Prepare(GL_ARRAY_BUFFER);
    for (int slot = 0; slot < 6; ++slot) {
      const VertexLayout::Attribute& a = layout.attributes[slot];
      if (!a.present) {
        // All draws share one vertex array, so an array that an earlier format switched on has to
        // be switched off again.
        glDisableVertexAttribArray(slot);
        continue;
      }
      glEnableVertexAttribArray(slot);
      // The last argument is a byte offset into the buffer: a stream offset of 64 and an attribute
      // offset of 12 give 76.
      glVertexAttribPointer(slot, a.size, a.type, a.normalized, static_cast<GLsizei>(mStride),
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(mStreamOffset + a.offset)));
    }
    // An attribute whose array is off reads one constant for every vertex: white, a zero normal or
    // coordinate (0, 0). Lit gives a zero normal no diffuse light.
    if (!layout.attributes[kAttrColor].present) glVertexAttrib4f(kAttrColor, 1, 1, 1, 1);
    if (!layout.attributes[kAttrNormal].present) glVertexAttrib3f(kAttrNormal, 0, 0, 0);
    if (!layout.attributes[kAttrTexCoord].present) glVertexAttrib4f(kAttrTexCoord, 0, 0, 0, 1);
    return true;
  }

  // The names must match the shader source letter for letter: GL answers an unknown one with -1
  // and ignores writes to it without an error.
  void LookUpUniforms() {
    auto at = [&](const char* name) { return glGetUniformLocation(mProgram, name); };
    mU.world = at("uWorld");
    mU.view = at("uView");
    mU.proj = at("uProj");
    mU.texMatrix = at("uTexMatrix");
    mU.texTransform = at("uTexTransform");
    mU.blendWeights = at("uBlendWeights");
    mU.indexed = at("uIndexed");
    mU.pretransformed = at("uPretransformed");
    mU.viewport = at("uViewport");
    mU.hasColor = at("uHasColor");
    mU.lighting = at("uLighting");
    mU.ambient = at("uAmbient");
    mU.matDiffuse = at("uMatDiffuse");
    mU.matAmbient = at("uMatAmbient");
    mU.matEmissive = at("uMatEmissive");
    mU.diffuseSource = at("uDiffuseSource");
    mU.ambientSource = at("uAmbientSource");
    mU.emissiveSource = at("uEmissiveSource");
    mU.lightCount = at("uLightCount");
    mU.lightType = at("uLightType");
    mU.lightPos = at("uLightPos");
    mU.lightDir = at("uLightDir");
    mU.lightDiffuse = at("uLightDiffuse");
    mU.lightAmbient = at("uLightAmbient");
    mU.lightAtten = at("uLightAtten");
    mU.hasTexture = at("uHasTexture");
    mU.argWeights = at("uArgWeights");
    mU.colorK = at("uColorK");
    mU.alphaK = at("uAlphaK");
    mU.tfactor = at("uTFactor");
    mU.alphaPass = at("uAlphaPass");
    mU.alphaRef = at("uAlphaRef");
  }

  friend class SurfaceImpl;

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
  // The framebuffer last bound for drawing; ~0u means not known and forces the next bind.
  GLuint mBoundFramebuffer = ~0u;

  GLuint mProgram = 0, mVao = 0, mPalette = 0;
  struct {
    GLint world, view, proj, texMatrix, texTransform, blendWeights, indexed, pretransformed, viewport;
    GLint hasColor, lighting, ambient, matDiffuse, matAmbient, matEmissive, diffuseSource, ambientSource;
    GLint emissiveSource, lightCount, lightType, lightPos, lightDir, lightDiffuse, lightAmbient, lightAtten;
    GLint hasTexture, argWeights, colorK, alphaK, tfactor, alphaPass, alphaRef;
  } mU{};

  std::uint32_t mRenderStates[kRenderStateCount] = {};
  // Of these and the sampler states only stage 0 reaches GL; the rest are stored for the getters.
  std::uint32_t mStageStates[kStageCount][kStageStateCount] = {};
  std::uint32_t mSamplerStates[kStageCount][kSamplerStateCount] = {};
  bool mStatesDirty = true, mPaletteDirty = true;
  GfxMatrix mView{}, mProjection{};
  GfxMatrix mTextureMatrices[kStageCount]{};
  // Entry 0 is the world matrix, the others the further matrices of vertex blending.
  GfxMatrix mWorld[kBlendMatrixCount]{};
  std::uint32_t mPaletteUsed = 1;
  Viewport mViewport;
  ScissorRect mScissor;
  Material mMaterial;
  Light mLights[8];
  bool mLightOn[8] = {};

  // Each slot holds a reference, as do the pointers to the buffers and the declaration below.
  TextureImpl* mTextures[kStageCount] = {};
  VertexBufferImpl* mVertexBuffer = nullptr;
  std::uint32_t mStreamOffset = 0, mStride = 0;
  std::uint32_t mFvf = 0;
  DeclarationImpl* mDeclaration = nullptr;
  IndexBufferImpl* mIndexBuffer = nullptr;

 public:
  // Answers SurfaceImpl::GetDesc for the back buffer, which has no texture to ask. The multisample
  // fields are left as the caller set them.
  void BackBufferDesc(SurfaceDesc* desc) const {
    desc->format = mBackFormat;
    desc->type = 1;
    desc->usage = D3DUSAGE_RENDERTARGET;
    desc->pool = D3DPOOL_DEFAULT;
    desc->width = mBackWidth;
    desc->height = mBackHeight;
  }
};

GfxResult SurfaceImpl::GetDesc(SurfaceDesc* desc) {
  if (!desc) return kGfxInvalidCall;
  *desc = SurfaceDesc();
  if (texture) return texture->GetLevelDesc(level, desc);
  std::lock_guard<std::recursive_mutex> guard(gLock);
  // A back-buffer surface may outlive the device; there is nothing left to describe then.
  if (!gDevice) return kGfxInvalidCall;
  gDevice->BackBufferDesc(desc);
  return kGfxOk;
}

// The GL driver keeps some memory for the whole process. Keeping its libraries mapped
// until the process ends (SDL unloads them at exit) lets leak reports name them.
int KeepDriverMapped(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  // The main program is listed with an empty name and is passed over.
  if (name && name[0] && (std::strstr(name, "_dri.so") || std::strstr(name, "libgallium") ||
                          std::strstr(name, "libLLVM") || std::strstr(name, "libEGL") ||
                          std::strstr(name, "libGLX") || std::strstr(name, "libglapi"))) {
    // RTLD_NOLOAD yields a handle only for a library that is already mapped. RTLD_NODELETE keeps
    // it mapped afterwards, so dlclose can give the reference back at once.
    if (void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
  }
  // Zero goes on to the next library; any other value would end the walk.
  return 0;
}

// --- The system object ----------------------------------------------------------------------------------

class SystemImpl : public Counted<GraphicsSystem> {
 public:
  std::uint32_t GetAdapterModeCount(std::uint32_t adapter, Format format) override {
    return static_cast<std::uint32_t>(Modes(adapter, format).size());
  }

  GfxResult EnumAdapterModes(std::uint32_t adapter, Format format, std::uint32_t index, DisplayMode* mode) override {
    // The list is built again for each index, so index has to stay below what GetAdapterModeCount
    // gave for the same adapter and format.
    std::vector<DisplayMode> modes = Modes(adapter, format);
    if (!mode || index >= modes.size()) return kGfxInvalidCall;
    *mode = modes[index];
    return kGfxOk;
  }

  GfxResult CreateDevice(std::uint32_t, std::uint32_t, WindowHandle focusWindow, std::uint32_t,
                         PresentParameters* parameters, Device** device) override {
    if (!device || !parameters) return kGfxInvalidCall;
    *device = nullptr;
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // After SetTestDeviceCreationFailures(2) the next two calls that get here fail and the third
    // goes on.
    if (gFailCreations > 0) {
      --gFailCreations;
      return kGfxNotAvailable;
    }
    if (gDevice) return kGfxInvalidCall;
    WindowHandle handle = parameters->deviceWindow ? parameters->deviceWindow : focusWindow;
    SDL_Window* window = SdlWindowOf(handle);
    if (!window) return kGfxInvalidCall;
    // SDL applies these attributes when it creates a context, so they must be set before
    // SDL_GL_CreateContext.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The window needs no depth buffer of its own: ResetState attaches one to the off-screen back
    // buffer.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      Diagnose("OpenGL 3.3 context failed: %s\n", SDL_GetError());
      return kGfxNotAvailable;
    }
    SDL_GL_MakeCurrent(window, context);
    // Immediate presentation; some servers refuse, which is not an error.
    SDL_GL_SetSwapInterval(0);
    // A static local is initialised once per process. It stands after the creation of the context
    // because the walk finds only libraries that are mapped by then.
    static const bool kept = (dl_iterate_phdr(&KeepDriverMapped, nullptr), true);
    (void)kept;
    // Set before Init, so that if Init fails the destructor finds a live context on its own thread
    // and can delete what was made.
    gContextAlive = true;
    gContext = context;
    gRenderThread = std::this_thread::get_id();
    auto* made = new DeviceImpl(window, context);
    gDevice = made;
    if (!made->Init(*parameters)) {
      // This was the only reference, so the destructor runs, deletes the context and clears
      // gDevice; a later call may try again.
      made->Release();
      return kGfxNotAvailable;
    }
    *device = made;
    return kGfxOk;
  }

 private:
  // Display modes of the display: 32-bit ones under X8R8G8B8, 16-bit ones under R5G6B5.
  std::vector<DisplayMode> Modes(std::uint32_t adapter, Format format) {
    std::vector<DisplayMode> modes;
    {
      std::lock_guard<std::recursive_mutex> guard(gLock);
      // Test modes replace the real ones even when none of them matches, so the result may be
      // empty.
      if (!gTestModes.empty()) {
        for (const DisplayMode& mode : gTestModes)
          if (mode.format == format && adapter == 0) modes.push_back(mode);
        return modes;
      }
    }
    if (!EnsureSdlVideo()) return modes;
    int display = static_cast<int>(adapter);
    // On an error, such as a display that does not exist, SDL returns a negative number and the
    // loop adds nothing.
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode sdl;
      if (SDL_GetDisplayMode(display, i, &sdl) != 0) continue;
      int bits = SDL_BITSPERPIXEL(sdl.format);
      // 24 and 32 bits both count as X8R8G8B8; other depths, 15 for instance, become
      // D3DFMT_UNKNOWN.
      Format own = bits >= 24 ? D3DFMT_X8R8G8B8 : bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_UNKNOWN;
      if (own != format) continue;
      DisplayMode mode;
      mode.width = static_cast<std::uint32_t>(sdl.w);
      mode.height = static_cast<std::uint32_t>(sdl.h);
      mode.refreshRate = static_cast<std::uint32_t>(sdl.refresh_rate);
      mode.format = own;
      // Modes that differ only in refresh rate stay separate entries.
      modes.push_back(mode);
    }
    return modes;
  }
};

}  // namespace

// The argument is ignored. Returns null when SDL's video part cannot be had; otherwise the caller
// owns the one reference.
GraphicsSystem* CreateGraphicsSystem(std::uint32_t) {
  if (!EnsureSdlVideo()) return nullptr;
  return new SystemImpl;
}

// Null while there is no device. No reference is added, so a caller that keeps the pointer must
// add one.
Device* CurrentDevice() { return gDevice; }

// Passing null sends the messages back to the debug output.
void SetGfxDiagnosticSink(GfxDiagnosticSink sink) { gSink = sink; }

// --- Test switches -----------------------------------------------------------------------------------------

void SetTestDeviceCreationFailures(int count) {
  std::lock_guard<std::recursive_mutex> guard(gLock);
  gFailCreations = count;
}

void SetTestDisplayModes(const std::vector<DisplayMode>& modes) {
  std::lock_guard<std::recursive_mutex> guard(gLock);
  // An empty list brings the display's real modes back.
  gTestModes = modes;
}

// Lets a test act out a lost device: Present and TestCooperativeLevel report the loss until a
// Reset succeeds. Without a device nothing happens.
void InjectDeviceLoss() {
  std::lock_guard<std::recursive_mutex> guard(gLock);
  if (gDevice) gDevice->MarkLost();
}

// Changes what GetDeviceCaps reports and what CreateTexture accepts from now on; textures already
// made stay as they are.
void SetTestNonPow2Textures(bool supported) { gNonPow2 = supported; }

namespace {
bool gRecordErrorBoxes = false;
// The last box as caption and text with a bar between them, kept whether or not recording is on.
std::string gLastErrorBox;
}  // namespace

void ShowErrorBox(const char* caption, const char* text) {
  {
    // The inner block gives gLock back before the message box, which waits for the user. Held that
    // long, the lock would stop other threads at their next create or release.
    std::lock_guard<std::recursive_mutex> guard(gLock);
    // A null caption or text is stored as empty: no caption and the text Lost give |Lost.
    gLastErrorBox = std::string(caption ? caption : "") + "|" + (text ? text : "");
    // While recording, no window opens, so a test is not left waiting for a click.
    if (gRecordErrorBoxes) return;
  }
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, nullptr);
}

void SetTestRecordErrorBoxes(bool record) {
  std::lock_guard<std::recursive_mutex> guard(gLock);
  gRecordErrorBoxes = record;
  // Switching recording on or off forgets the last box, so one from an earlier test is not taken
  // for a new one.
  gLastErrorBox.clear();
}

// Returns a copy made under the lock, which stays as it is when another box follows.
std::string LastErrorBoxForTests() {
  std::lock_guard<std::recursive_mutex> guard(gLock);
  return gLastErrorBox;
}

}  // namespace platform
