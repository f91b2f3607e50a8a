// The device's draws: what is bound (textures, streams, layouts, indices) and how a draw
// turns it into GL state, programs and vertex arrays.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_device_impl.h"

namespace platform {
namespace glgfx {

namespace {

// Turns a primitive count into the number of vertices or indices the draw consumes. Four triangles
// take 12 as a list but 6 as a strip or fan, since each triangle after the first reuses two
// earlier vertices. An unknown type gives 0, which both draws take as nothing to do and answer
// with kGfxOk.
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

// An unknown type falls through to triangles, but the draws do not get here with one: IndexCountOf
// has already given 0 for it and they have returned.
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

// Shared by the source and destination factors, for colour and alpha alike. A factor without a
// case here becomes GL_ONE, so it adds its input unscaled.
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

// D3DBLENDOP_ADD has no case of its own; it and unknown values take the default.
GLenum GlBlendOp(std::uint32_t op) {
  switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
  }
}

// D3DCMP_ALWAYS is served by the default, so an unset or unknown function lets every fragment pass
// rather than hiding the geometry.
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

// Wrap is the default, which also covers modes that have no case here.
GLint GlAddress(std::uint32_t mode) {
  switch (mode) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
  }
}

}  // namespace

GfxResult DeviceImpl::SetTexture(std::uint32_t stage, Texture* texture) {
  if (stage >= kStageCount) return kGfxInvalidCall;
  // Bindings, like the states, are the render thread's; an unchanged one needs no lock.
  if (mTextures[stage] == texture) return kGfxOk;
  // The lock is taken only when the binding really changes, because changing it touches reference
  // counts on objects other threads may share.
  Guard guard(gGfx.lock);
  Assign(mTextures[stage], static_cast<TextureImpl*>(texture));
  return kGfxOk;
}

GfxResult DeviceImpl::SetStreamSource(std::uint32_t stream, VertexBuffer* buffer, std::uint32_t offset,
                                      std::uint32_t stride) {
  // Only stream 0 exists here; a layout's attributes are all read from that one buffer.
  if (stream != 0) return kGfxInvalidCall;
  // Buffer, offset and stride must all match for the call to be skipped. The same buffer at a new
  // offset still has to be recorded, since PrepareDraw compares all three with what the vertex
  // array holds.
  if (mVertexBuffer == buffer && mStreamOffset == offset && mStride == stride) return kGfxOk;
  Guard guard(gGfx.lock);
  Assign(mVertexBuffer, static_cast<VertexBufferImpl*>(buffer));
  mStreamOffset = offset;
  mStride = stride;
  return kGfxOk;
}

// An FVF code and a declaration exclude each other. CheckVertexSource prefers the declaration
// whenever one is set, so it has to be dropped here for the code to take effect.
GfxResult DeviceImpl::SetFVF(std::uint32_t fvf) {
  Guard guard(gGfx.lock);
  mFvf = fvf;
  SafeRelease(mDeclaration);
  return kGfxOk;
}

GfxResult DeviceImpl::SetVertexDeclaration(VertexDeclaration* declaration) {
  Guard guard(gGfx.lock);
  Assign(mDeclaration, static_cast<DeclarationImpl*>(declaration));
  // A null declaration leaves the FVF code as it was, so draws then fall back to the layout made
  // from that code.
  if (declaration) mFvf = 0;
  return kGfxOk;
}

GfxResult DeviceImpl::SetIndices(IndexBuffer* buffer) {
  if (mIndexBuffer == buffer) return kGfxOk;
  Guard guard(gGfx.lock);
  Assign(mIndexBuffer, static_cast<IndexBufferImpl*>(buffer));
  return kGfxOk;
}

// Accepts the back buffer's surface, which has no texture, or level 0 of a render-target texture.
// Null is refused, so a successful call leaves a target in place for TargetSize. GL is not touched
// yet; BindTarget does the binding at the next draw, clear or read-back.
GfxResult DeviceImpl::SetRenderTarget(std::uint32_t index, Surface* surface) {
  auto* target = static_cast<SurfaceImpl*>(surface);
  if (index != 0 || !target) return kGfxInvalidCall;
  if (target->texture && (!target->texture->IsRenderTarget() || target->level != 0)) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  Assign(mRenderTarget, target);
  std::uint32_t width = 0, height = 0;
  TargetSize(&width, &height);
  // As in Direct3D, a new target resets the viewport and scissor to its full size. A caller that
  // wants a smaller viewport must set it after the target, not before.
  mViewport = {0, 0, width, height, 0.0f, 1.0f};
  // The viewport size is part of the camera block, where it gives the half-pixel shift, so
  // UploadCamera has to run again.
  ++mCameraVersion;
  mScissor = {0, 0, static_cast<std::int32_t>(width), static_cast<std::int32_t>(height)};
  mStatesDirty = true;
  return kGfxOk;
}

GfxResult DeviceImpl::GetRenderTarget(std::uint32_t index, Surface** surface) {
  if (index != 0 || !surface) return kGfxInvalidCall;
  // The reference added here belongs to the caller, who has to release it.
  mRenderTarget->AddRef();
  *surface = mRenderTarget;
  return kGfxOk;
}

GfxResult DeviceImpl::GetBackBuffer(Surface** surface) {
  if (!surface) return kGfxInvalidCall;
  mBackBufferSurface->AddRef();
  *surface = mBackBufferSurface;
  return kGfxOk;
}

// All checks come before PrepareDraw, so a draw refused for its arguments leaves GL and the cached
// bindings untouched. The two unnamed parameters, the caller's own vertex range, are ignored; the
// range is taken from the indices themselves.
GfxResult DeviceImpl::DrawIndexedPrimitive(std::uint32_t type, std::int32_t baseVertex, std::uint32_t, std::uint32_t,
                                           std::uint32_t startIndex, std::uint32_t primitiveCount) {
  if (!OnRenderThread()) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  std::uint32_t count = IndexCountOf(type, primitiveCount);
  // An empty draw succeeds even with nothing bound, because this test comes before the checks on
  // the buffers.
  if (count == 0) return kGfxOk;
  const VertexLayout* layout = nullptr;
  std::uint32_t vertices = 0;
  if (!CheckVertexSource(&layout, &vertices)) return kGfxInvalidCall;
  if (!mIndexBuffer) {
    Diagnose("Draw refused: no index buffer bound\n");
    return kGfxInvalidCall;
  }
  std::uint32_t indexCount = mIndexBuffer->Count();
  // The test is split so that startIndex + count cannot wrap around. With 100 indices and a start
  // of 90, at most 10 may follow; a count of 12 is refused.
  if (startIndex > indexCount || count > indexCount - startIndex) {
    Diagnose("Draw refused: indices %u..%u outside the index buffer of %u\n", startIndex,
             startIndex + count - 1, indexCount);
    return kGfxInvalidCall;
  }
  // Every index must name a vertex of the bound buffer.
  std::uint32_t low = 0, high = 0;
  // The bounds are raw index values, before baseVertex is added. They serve the check below and
  // are also the range hint the GL call expects in that same form.
  mIndexBuffer->RangeBounds(startIndex, count, &low, &high);
  // The sums are made in 64 bits because baseVertex may be negative. Indices 5 to 20 with a base
  // of -5 reach vertices 0 to 15 and pass; a base of -6 would reach -1 and is refused.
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
  // This has to follow PrepareDraw, which binds the vertex array object. Done earlier, the element
  // buffer could be attached to whatever vertex array was bound before.
  if (indices != mBoundElementBuffer) {
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    mBoundElementBuffer = indices;
  }
  // GL wants the start as a byte offset into the element buffer, passed as a pointer: index 30 of
  // a 16-bit buffer lies at byte 60.
  std::uint32_t indexSize = mIndexBuffer->IndexSize();
  glDrawRangeElementsBaseVertex(GlPrimitive(type), low, high, static_cast<GLsizei>(count),
                           indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * indexSize),
                           baseVertex);
  return kGfxOk;
}

// The draw without indices follows the same order of checks as DrawIndexedPrimitive, but the
// vertex range comes straight from the arguments. startVertex counts from the stream offset, which
// PrepareDraw has already put into the attribute pointers.
GfxResult DeviceImpl::DrawPrimitive(std::uint32_t type, std::uint32_t startVertex, std::uint32_t primitiveCount) {
  if (!OnRenderThread()) return kGfxInvalidCall;
  Guard guard(gGfx.lock);
  std::uint32_t count = IndexCountOf(type, primitiveCount);
  if (count == 0) return kGfxOk;
  const VertexLayout* layout = nullptr;
  std::uint32_t vertices = 0;
  if (!CheckVertexSource(&layout, &vertices)) return kGfxInvalidCall;
  // Subtracting on the right keeps the sum from wrapping, as in the index check above.
  if (startVertex > vertices || count > vertices - startVertex) {
    Diagnose("Draw refused: vertices %u..%u outside the vertex buffer of %u\n", startVertex,
             startVertex + count - 1, vertices);
    return kGfxInvalidCall;
  }
  if (!PrepareDraw(*layout)) return kGfxInvalidCall;
  glDrawArrays(GlPrimitive(type), static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
  return kGfxOk;
}

// Finds the layout the draw will read with and how many whole vertices the bound buffer holds. The
// layout returned points into the declaration or the device, so it holds only until the format is
// next changed or rebuilt. On failure neither output may be used.
bool DeviceImpl::CheckVertexSource(const VertexLayout** layout, std::uint32_t* vertices) {
  if (!mVertexBuffer || mStride == 0) {
    Diagnose("Draw refused: no vertex buffer bound\n");
    return false;
  }
  // The low 16 bits choose the texture coordinate set; Direct3D keeps its coordinate generation
  // flags in the high ones. The set shapes the layout, so a change of it forces a rebuild below
  // even with the same format.
  int set = static_cast<int>(mStageStates[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF);
  if (mDeclaration) {
    if (mDeclaration->layoutSet != set) {
      mDeclaration->layout = LayoutOfDeclaration(*mDeclaration, set);
      // Each rebuild takes the next number from one counter shared by declarations and FVF
      // layouts, so a rebuilt layout can be told from the one it replaced at the same address.
      mDeclaration->layout.serial = ++mLayoutSerials;
      mDeclaration->layoutSet = set;
    }
    *layout = &mDeclaration->layout;
  } else {
    // The single cached FVF layout is keyed by code and coordinate set. Draws that alternate
    // between two codes rebuild it each time.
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
  // Only whole strides past the offset count. A 1000-byte buffer with offset 40 and stride 32
  // holds 30 vertices; an offset at or past the end gives 0, so the draws then refuse any range.
  std::uint32_t size = mVertexBuffer->store.Size();
  *vertices = mStreamOffset < size ? (size - mStreamOffset) / mStride : 0;
  return true;
}

// Sends the whole fixed-function state to GL at once, without comparing single values. PrepareDraw
// calls it only while mStatesDirty is set, so code that changes these GL states directly must set
// that flag. Alpha testing and the texture factor are not here; they travel with the program.
void DeviceImpl::ApplyStates() {
  const std::uint32_t* rs = mRenderStates;
  // The y values go to GL unflipped, here and in the scissor, because the target's first row is
  // the top one.
  glViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
  glDepthRange(mViewport.minZ, mViewport.maxZ);
  // An empty scissor rectangle makes draws run in full but write no pixels. It takes precedence
  // over the caller's own scissor.
  if (mFillingNoPixels) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
  } else if (rs[D3DRS_SCISSORTESTENABLE]) {
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative width or height, so the corner is clamped first and the size measured
    // from it. A left of -10 with a right of 50 becomes 0 with width 50; an inverted rectangle
    // becomes empty.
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
    // Direct3D names the winding to discard, GL the face. Clockwise faces are the front ones here,
    // so D3DCULL_CW discards GL_FRONT.
    glCullFace(rs[D3DRS_CULLMODE] == D3DCULL_CW ? GL_FRONT : GL_BACK);
  }
  if (rs[D3DRS_ALPHABLENDENABLE]) {
    glEnable(GL_BLEND);
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
      glBlendFuncSeparate(GlBlend(rs[D3DRS_SRCBLEND]), GlBlend(rs[D3DRS_DESTBLEND]),
                          GlBlend(rs[D3DRS_SRCBLENDALPHA]), GlBlend(rs[D3DRS_DESTBLENDALPHA]));
      glBlendEquationSeparate(GlBlendOp(rs[D3DRS_BLENDOP]), GlBlendOp(rs[D3DRS_BLENDOPALPHA]));
    } else {
      // Without separate alpha blending the same factors and operation apply to colour and alpha,
      // so the alpha states are ignored rather than reset.
      glBlendFunc(GlBlend(rs[D3DRS_SRCBLEND]), GlBlend(rs[D3DRS_DESTBLEND]));
      glBlendEquation(GlBlendOp(rs[D3DRS_BLENDOP]));
    }
  } else {
    glDisable(GL_BLEND);
  }
  // The bits are red, green, blue and alpha from the lowest up: 0x7 writes colour and keeps the
  // destination alpha.
  std::uint32_t mask = rs[D3DRS_COLORWRITEENABLE];
  glColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE, mask & 4 ? GL_TRUE : GL_FALSE,
              mask & 8 ? GL_TRUE : GL_FALSE);
  glPolygonMode(GL_FRONT_AND_BACK, rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                   : rs[D3DRS_FILLMODE] == D3DFILL_POINT   ? GL_POINT
                                                                           : GL_FILL);
}

// Stage-0 sampler states go into the bound texture's own parameters: the software
// rasterizer samples through texture parameters far faster than through sampler objects.
void DeviceImpl::ApplySampler(TextureImpl* texture) {
  const std::uint32_t* ss = mSamplerStates[0];
  // A texture with a single level is treated as having no mip filter. Otherwise GL would be asked
  // to sample levels that do not exist, and an incomplete texture does not sample properly.
  std::uint32_t key[5] = {ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MAGFILTER],
                          texture->GetLevelCount() > 1 ? ss[D3DSAMP_MIPFILTER] : D3DTEXF_NONE,
                          ss[D3DSAMP_ADDRESSU], ss[D3DSAMP_ADDRESSV]};
  // The key lives on the texture because the parameters do too. It therefore stays right when
  // another texture is bound in between, and ForgetGlState need not clear it.
  if (std::memcmp(key, texture->samplerKey, sizeof key) == 0) return;
  std::memcpy(texture->samplerKey, key, sizeof key);
  // Filters above linear, such as anisotropic, count as linear here and in the two tests below.
  bool linearMin = key[0] >= D3DTEXF_LINEAR;
  GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
  if (key[2] != D3DTEXF_NONE) {
    bool linearMip = key[2] >= D3DTEXF_LINEAR;
    // GL folds both choices into one value: a point filter within a level and a linear one between
    // levels gives GL_NEAREST_MIPMAP_LINEAR.
    minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                          : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  }
  // These calls act on whatever texture is bound, so PrepareDraw must bind this one before calling
  // here.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, key[1] >= D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GlAddress(key[3]));
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GlAddress(key[4]));
}

// The draw's program key: stage 0, the vertex format, the lights switched on. Made again
// only when a state it reads, the format's traits or the texture's presence changed.
const ProgramKey& DeviceImpl::KeyOf(const VertexLayout& layout, bool textured) {
  FormatTraits format;
  format.pretransformed = layout.pretransformed;
  format.blendWeights = layout.blendWeights;
  format.indexed = layout.indexed;
  format.hasColor = layout.attributes[kAttrColor].present;
  // Setters of states that feed the key have to raise mKeyVersion; without that this test returns
  // the old key and the draw runs with the wrong program.
  if (mKeyMade == mKeyVersion && textured == mKeyTextured && format.pretransformed == mKeyFormat.pretransformed &&
      format.blendWeights == mKeyFormat.blendWeights && format.indexed == mKeyFormat.indexed &&
      format.hasColor == mKeyFormat.hasColor)
    return mKey;
  int lightsOn = 0;
  for (bool on : mLightOn) lightsOn += on ? 1 : 0;
  mKey = ProgramKeyOf(mRenderStates, mStageStates[0], format, textured, lightsOn);
  // An identity texture matrix changes nothing, so the key drops the transform and the cheaper
  // program serves.
  if (mTexIdentity) mKey.texTransform = 0;
  // The packed form is kept beside the key and handed with it to the program lookup, so the two
  // must be renewed together.
  mKeyPacked = mKey.Pack();
  mKeyMade = mKeyVersion;
  mKeyTextured = textured;
  mKeyFormat = format;
  return mKey;
}

// The lights in view space, recomputed only after a light, the material, the ambient
// colour or the view changed.
void DeviceImpl::ComputeLights() {
  // Lights are worked out only for draws whose key has lighting. Changes made during unlit draws
  // simply leave the versions apart until the next lit one.
  if (mLightsComputed == mLightsVersion) return;
  mLightsComputed = mLightsVersion;
  LightValues& l = mLightValues;
  ToColor(mRenderStates[D3DRS_AMBIENT], l.ambient);
  // These copies start at r and run on through the following members, so they depend on the
  // colour's components lying next to each other in memory.
  std::memcpy(l.matDiffuse, &mMaterial.diffuse.r, sizeof l.matDiffuse);
  std::memcpy(l.matAmbient, &mMaterial.ambient.r, sizeof l.matAmbient);
  std::memcpy(l.matEmissive, &mMaterial.emissive.r, sizeof l.matEmissive);
  int count = 0;
  for (int i = 0; i < 8; ++i) {
    // Lights that are on are packed to the front: with lights 0 and 3 on, they fill entries 0 and
    // 1 and the count is 2. KeyOf counts the same flags for the program.
    if (!mLightOn[i]) continue;
    const Light& light = mLights[i];
    // Lights are given in world space; the program lights in view space.
    GfxVector4 p = {light.position[0], light.position[1], light.position[2], 1.0f}, pv;
    // A w of 0 keeps the view's translation out of the direction, while the position above uses 1
    // to receive it.
    GfxVector4 d = {light.direction[0], light.direction[1], light.direction[2], 0.0f}, dv;
    Vec4Transform(&pv, &p, &mView);
    Vec4Transform(&dv, &d, &mView);
    float length = std::sqrt(dv.x * dv.x + dv.y * dv.y + dv.z * dv.z);
    // The view may scale, so the direction is brought back to unit length. A zero direction stays
    // zero instead of dividing by zero.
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
void DeviceImpl::ComputeNormalMatrix() {
  // The cache compares the matrices themselves instead of a version, so a caller that sets the
  // same world matrix again costs no inversion.
  if (std::memcmp(&mNormalWorld, &mWorld[0], sizeof(GfxMatrix)) == 0 &&
      std::memcmp(&mNormalView, &mView, sizeof(GfxMatrix)) == 0)
    return;
  mNormalWorld = mWorld[0];
  mNormalView = mView;
  GfxMatrix worldView, inverse;
  MatrixMultiply(&worldView, &mWorld[0], &mView);
  // Normals must not be moved, and the fallback below uses this matrix directly, so the
  // translation is removed before either path.
  worldView.m[3][0] = worldView.m[3][1] = worldView.m[3][2] = 0.0f;
  if (!MatrixInverse(&inverse, nullptr, &worldView)) {
    mNormalMatrix = worldView;
    return;
  }
  MatrixIdentity(&mNormalMatrix);
  // Swapping r and c makes the transpose. For a world that doubles x, the inverse holds 0.5 there,
  // which keeps normals perpendicular to the stretched surface.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) mNormalMatrix.m[r][c] = inverse.m[c][r];
}

// GL state the device's caches may not know any more: others draw straight against GL
// in the same context between frames (benchmarks, tests), and deleting a bound object
// unbinds it.
void DeviceImpl::ForgetGlState() {
  // ~0u stands for an unknown binding. Zero would not do, since it is a valid binding in GL and
  // could match by accident.
  mCurrentProgram = ~0u;
  mBoundTexture = mBoundArrayBuffer = mBoundElementBuffer = ~0u;
  // The vertex array's pointers and the constant values for absent attributes are both covered by
  // this flag, so the next draw sets them all again.
  mArrays.valid = false;
  mVaoBound = false;
  mStatesDirty = true;
  mCameraUploaded = 0;
}

// The view, the projection and the viewport into the camera block, after any of them
// changed; new storage each time, so that draws still queued keep what they read.
void DeviceImpl::UploadCamera() {
  if (mCameraUploaded == mCameraVersion) return;
  mCameraUploaded = mCameraVersion;
  // The block is 52 floats: view at 0, projection at 16, viewport at 32 and the combined matrix at
  // 36. The programs read it by position, so the order and offsets must match their declaration.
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
    // Each row is changed on its own, using its share of w saved first. At a width of 800 a pixel
    // spans 2/800 after the divide, so adding w/800 moves x by half a pixel. For depth, 0 becomes
    // -w and w stays w.
    const float w = row[3];
    row[0] += w / block[34];
    row[1] = w / block[35] - row[1];
    row[2] = 2.0f * row[2] - w;
  }
  std::memcpy(block + 36, &clip, sizeof(GfxMatrix));
  // Binding to the indexed point also sets the general uniform buffer binding, which is the one
  // glBufferData writes to.
  glBindBufferBase(GL_UNIFORM_BUFFER, kCameraBinding, mCamera);
  glBufferData(GL_UNIFORM_BUFFER, sizeof block, block, GL_DYNAMIC_DRAW);
}

// Brings GL in line with the device's state for one draw, skipping whatever the caches say is
// already set. The order matters: steps that can upset cached state come before those that rely on
// it. False means no program could be had and the draw must not be issued.
bool DeviceImpl::PrepareDraw(const VertexLayout& layout) {
  FlushDeadObjects();
  // A deleted name may be unbound by GL or handed out again for a new object, so the caches are
  // dropped before any of them is compared.
  if (mDeletions != gGfx.deletions) {
    mDeletions = gGfx.deletions;
    ForgetGlState();
  }
  // Binding the target may carry out a pending fill, which turns the scissor off and marks the
  // states dirty. It therefore has to come before the states are applied.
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
  // A texture that is also the render target is not sampled, because GL leaves reading and writing
  // the same image undefined. Such a draw goes on as untextured.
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
  // Only draws that blend matrices need the palette, so the flag stays set through the others.
  // Just the used part is sent: 20 matrices of 64 bytes make 1280 bytes.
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
  // The values mostly point into the device rather than copy from it, and are meant for the Upload
  // call below alone.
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
      // An attribute pointer captures the buffer bound at the moment it is set, so the bind has to
      // come before the loop. When the arrays already match, the current binding does not matter
      // and is left alone.
      glBindBuffer(GL_ARRAY_BUFFER, buffer);
      mBoundArrayBuffer = buffer;
    }
    for (int slot = 0; slot < 6; ++slot) {
      const VertexLayout::Attribute& a = layout.attributes[slot];
      if (!a.present) {
        // Slots left enabled by an earlier format would keep reading through their old pointers,
        // so absent attributes are turned off explicitly.
        glDisableVertexAttribArray(slot);
        continue;
      }
      glEnableVertexAttribArray(slot);
      glVertexAttribPointer(slot, a.size, a.type, a.normalized, static_cast<GLsizei>(mStride),
                            reinterpret_cast<const void*>(static_cast<std::uintptr_t>(mStreamOffset + a.offset)));
    }
    // With its array off, an attribute reads one constant value. A missing colour is white, so it
    // does not tint; a missing normal is zero and a missing coordinate is the origin with w of 1.
    if (!layout.attributes[kAttrColor].present) glVertexAttrib4f(kAttrColor, 1, 1, 1, 1);
    if (!layout.attributes[kAttrNormal].present) glVertexAttrib3f(kAttrNormal, 0, 0, 0);
    if (!layout.attributes[kAttrTexCoord].present) glVertexAttrib4f(kAttrTexCoord, 0, 0, 0, 1);
    mArrays.Record(buffer, mStride, mStreamOffset, layout);
  }
  return true;
}

}  // namespace glgfx
}  // namespace platform
