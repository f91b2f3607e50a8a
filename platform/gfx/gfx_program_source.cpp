// The sources of the stage-0 program: the fixed-function vertex and pixel work the engine
// uses (transform, vertex blending, lighting, texture transform; stage 0's colour and alpha
// operations, the alpha test).
//
// Two forms. The general program reads every case from uniforms; it is the reference the
// variants are tested against and what a draw falls back to when a variant cannot be
// built. The variant sources are specialised by #defines made from a ProgramKey, so the
// arithmetic a draw does not need is never compiled in: on the software rasterizer the
// general program's per-pixel arithmetic costs two to three times a bare textured quad.
#include "platform/gfx/gfx_program.h"

namespace platform {
namespace glgfx {

// Pre-transformed vertices go from pixels to clip space through the viewport, and dividing by rhw
// restores w: rhw 0.5 gives w = 2. The others go through the world matrix or the blend, are lit in
// view space if asked, and then pass through uClip. With three matrices, weights 0.5 and 0.2 leave
// 0.3 for the last; index 0 means uWorld, not uBones[0]. Depth 0.25 at w = 1 becomes 2 * 0.25 - 1
// = -0.5. Attribute locations and the Camera and Palette layouts must stay the same as in the
// variant source, and the arithmetic must change in both together.
const char kGeneralVertexSource[] = R"(#version 330 core
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aTexCoord;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 aIndices;
uniform vec4 uDraw[4];  // the world matrix's columns
#define uWorld mat4(uDraw[0], uDraw[1], uDraw[2], uDraw[3])
layout(std140) uniform Camera { mat4 uView; mat4 uProj; vec4 uViewport; mat4 uClip; };
uniform mat4 uTexMatrix;
uniform int uTexTransform;
uniform int uBlendMatrices;  // the last takes what the weights leave
uniform int uIndexed;
uniform int uPretransformed;
uniform int uHasColor;
uniform int uLighting;
uniform int uNormalize;
uniform mat4 uNormalMatrix;  // world x view inverted and transposed, for normals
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
  // As the fixed-function stage: normals are normalised only when the state asks for it.
  vec3 n = uNormalize != 0 && dot(normal, normal) > 0.0 ? normalize(normal) : normal;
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
      // Nothing beyond the range, and a range of 0 reaches nothing.
      if (!(distance <= uLightAtten[i].w) || uLightAtten[i].w <= 0.0) continue;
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
    // Direct3D's depth [0, w] becomes GL's [-w, w]; rows are stored top-down; pixel centres
    // fall on whole coordinates (half a pixel right and down of GL's). uClip holds the same
    // for the other vertices.
    clip.z = 2.0 * clip.z - clip.w;
    clip.y = -clip.y;
    clip.x += clip.w / uViewport.z;
    clip.y += clip.w / uViewport.w;
  } else {
    vec4 p = vec4(aPosition.xyz, 1.0);
    vec4 world;
    vec3 normal;
    if (uBlendMatrices > 0) {
      world = vec4(0.0);
      normal = vec3(0.0);
      float rest = 1.0;
      for (int i = 0; i < uBlendMatrices && i < 4; ++i) {
        float w = i < uBlendMatrices - 1 ? aWeights[i] : rest;
        rest -= i < uBlendMatrices - 1 ? w : 0.0;
        int index = uIndexed != 0 ? int(aIndices[i] + 0.5) : i;
        mat4 m = index == 0 ? uWorld : uBones[index];
        world += w * (m * p);
        if (uLighting != 0) normal += w * (transpose(inverse(mat3(uView) * mat3(m))) * aNormal);
      }
    } else {
      world = uWorld * p;
      normal = mat3(uNormalMatrix) * aNormal;
    }
    if (uLighting != 0) color = Lit((uView * world).xyz, normal, color);
    clip = uClip * world;
  }
  vColor = color;
  vec4 t = vec4(aTexCoord.xy, 1.0, 0.0);
  vTexCoord = uTexTransform != 0 ? (uTexMatrix * t).xy : aTexCoord.xy;
  gl_Position = clip;
}
)";

const char kGeneralFragmentSource[] = R"(#version 330 core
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
  // Selected, not mixed: a mix moves the texel by a rounding step.
  vec4 sampled = texture(uTexture, vTexCoord);
  vec4 tex = uHasTexture > 0.5 ? sampled : vec4(1.0);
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

// Every macro is defined by ProgramDefines (0 or 1, a count, or an expression); the
// arithmetic keeps the general program's order, so both give the same pixels.
const char kVariantVertexSource[] = R"(
layout(location = 0) in vec4 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aTexCoord;
layout(location = 4) in vec4 aWeights;
layout(location = 5) in vec4 aIndices;
// What changes from draw to draw, in one array so that it goes to GL in one call: the
// world matrix's columns, then the texture factor. The camera sits in a block of its own,
// so a draw's upload carries none of it.
#if USES_FACTOR
uniform vec4 uDraw[5];
#else
uniform vec4 uDraw[4];
#endif
#define uWorld mat4(uDraw[0], uDraw[1], uDraw[2], uDraw[3])
layout(std140) uniform Camera { mat4 uView; mat4 uProj; vec4 uViewport; mat4 uClip; };
#if TEX_TRANSFORM
uniform mat4 uTexMatrix;
#endif
#if USES_FACTOR
// The texture factor reaches the fragment stage as a flat varying, not as a fragment
// uniform: on the software rasterizer a fragment uniform that changes between draws costs
// several microseconds a draw, a vertex uniform next to nothing.
flat out vec4 vFactor;
#endif
#if LIGHTING
uniform mat4 uNormalMatrix;  // world x view inverted and transposed, for normals
uniform vec4 uAmbient;
uniform vec4 uMatDiffuse;
uniform vec4 uMatAmbient;
uniform vec4 uMatEmissive;
#if LIGHT_COUNT > 0
uniform int uLightType[LIGHT_COUNT];
uniform vec3 uLightPos[LIGHT_COUNT];
uniform vec3 uLightDir[LIGHT_COUNT];
uniform vec4 uLightDiffuse[LIGHT_COUNT];
uniform vec4 uLightAmbient[LIGHT_COUNT];
uniform vec4 uLightAtten[LIGHT_COUNT];
#endif
#endif
#if BLEND_MATRICES > 0
layout(std140) uniform Palette { mat4 uBones[256]; };
#endif
out vec4 vColor;
out vec2 vTexCoord;

#if LIGHTING
vec4 Lit(vec3 position, vec3 normal, vec4 vertexColor) {
  vec4 md = DIFFUSE_SOURCE != 0 ? vertexColor : uMatDiffuse;
  vec4 ma = AMBIENT_SOURCE != 0 ? vertexColor : uMatAmbient;
  vec4 me = EMISSIVE_SOURCE != 0 ? vertexColor : uMatEmissive;
#if NORMALIZE
  vec3 n = dot(normal, normal) > 0.0 ? normalize(normal) : normal;
#else
  vec3 n = normal;
#endif
  vec3 ambient = uAmbient.rgb;
  vec3 diffuse = vec3(0.0);
#if LIGHT_COUNT > 0
  for (int i = 0; i < LIGHT_COUNT; ++i) {
    vec3 toLight;
    float attenuation = 1.0;
    if (uLightType[i] == 3) {
      toLight = -uLightDir[i];
    } else {
      vec3 d = uLightPos[i] - position;
      float distance = length(d);
      // Nothing beyond the range, and a range of 0 reaches nothing.
      if (!(distance <= uLightAtten[i].w) || uLightAtten[i].w <= 0.0) continue;
      toLight = d / max(distance, 1e-6);
      attenuation = 1.0 / max(uLightAtten[i].x + uLightAtten[i].y * distance +
                              uLightAtten[i].z * distance * distance, 1e-6);
    }
    ambient += uLightAmbient[i].rgb * attenuation;
    diffuse += uLightDiffuse[i].rgb * max(dot(n, toLight), 0.0) * attenuation;
  }
#endif
  return vec4(clamp(me.rgb + ma.rgb * ambient + md.rgb * diffuse, 0.0, 1.0), md.a);
}
#endif

void main() {
#if HAS_COLOR
  vec4 color = aColor;
#else
  vec4 color = vec4(1.0);
#endif
  vec4 clip;
#if PRETRANSFORMED
  float rhw = aPosition.w != 0.0 ? aPosition.w : 1.0;
  clip = vec4((aPosition.x - uViewport.x) / uViewport.z * 2.0 - 1.0,
              1.0 - (aPosition.y - uViewport.y) / uViewport.w * 2.0, aPosition.z, 1.0) / rhw;
  // Direct3D's depth [0, w] becomes GL's [-w, w]; rows are stored top-down; pixel centres
  // fall on whole coordinates (half a pixel right and down of GL's). uClip holds the same
  // for the other vertices.
  clip.z = 2.0 * clip.z - clip.w;
  clip.y = -clip.y;
  clip.x += clip.w / uViewport.z;
  clip.y += clip.w / uViewport.w;
#else
  vec4 p = vec4(aPosition.xyz, 1.0);
  vec4 world;
  vec3 normal;
#if BLEND_MATRICES > 0
  world = vec4(0.0);
  normal = vec3(0.0);
  float rest = 1.0;
  for (int i = 0; i < BLEND_MATRICES; ++i) {
    float w = i < BLEND_MATRICES - 1 ? aWeights[i] : rest;
    rest -= i < BLEND_MATRICES - 1 ? w : 0.0;
#if INDEXED
    int index = int(aIndices[i] + 0.5);
#else
    int index = i;
#endif
    mat4 m = index == 0 ? uWorld : uBones[index];
    world += w * (m * p);
#if LIGHTING
    normal += w * (transpose(inverse(mat3(uView) * mat3(m))) * aNormal);
#endif
  }
#else
  world = uWorld * p;
#if LIGHTING
  normal = mat3(uNormalMatrix) * aNormal;
#endif
#endif
#if LIGHTING
  color = Lit((uView * world).xyz, normal, color);
#endif
  clip = uClip * world;
#endif
  vColor = color;
#if USES_FACTOR
  vFactor = uDraw[4];
#endif
#if TEX_TRANSFORM
  vTexCoord = (uTexMatrix * vec4(aTexCoord.xy, 1.0, 0.0)).xy;
#else
  vTexCoord = aTexCoord.xy;
#endif
  gl_Position = clip;
}
)";

// Stage 0 as the key's arguments and operations. Without an alpha test there is no
// discard at all: the software rasterizer's fast paths need a program without one.
const char kVariantFragmentSource[] = R"(
in vec4 vColor;
in vec2 vTexCoord;
#if USES_FACTOR
flat in vec4 vFactor;
#endif
#if TEXTURED
uniform sampler2D uTexture;
#endif
#if ALPHA_TEST
uniform float uAlphaRef;
#endif
out vec4 fragColor;

void main() {
#if TEXTURED
  vec4 tex = texture(uTexture, vTexCoord);
#endif
  vec3 rgb = COLOR_OP(ARG_C1, ARG_C2);
  float alpha = ALPHA_OP(ARG_A1, ARG_A2);
#if ALPHA_CLAMP
  alpha = clamp(alpha, 0.0, 1.0);
#endif
#if ALPHA_TEST
  float a = floor(alpha * 255.0 + 0.5);
  if (!(ALPHA_PASS(a, uAlphaRef))) discard;
#endif
  // The target's fixed-point channels clamp the colour.
  fragColor = vec4(rgb, alpha);
}
)";

}  // namespace glgfx
}  // namespace platform
