// From Direct3D states to the stage-0 program's key, and from the key to the general
// program's uniforms and to a variant's #defines.
#include "platform/gfx/gfx_program_key.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace glgfx {

namespace {

// Only the low four bits pick the source, so D3DTA_DIFFUSE, D3DTA_CURRENT and whatever else the
// switch does not name all end as kArgDiffuse. D3DTA_COMPLEMENT is tested apart from them and kept
// as bit 8 beside the source: D3DTA_TEXTURE with the complement gives 1 | 8 = 9.
std::uint8_t ReduceArg(std::uint32_t arg) {
  std::uint8_t source = kArgDiffuse;  // current is diffuse at stage 0
  switch (arg & 0xF) {
    case D3DTA_TEXTURE: source = kArgTexture; break;
    case D3DTA_TFACTOR: source = kArgFactor; break;
    case D3DTA_SPECULAR: source = kArgBlack; break;  // no specular colour here: black
    default: break;
  }
  return static_cast<std::uint8_t>(source | ((arg & D3DTA_COMPLEMENT) ? kArgComplement : 0));
}

// Operations the program knows; every other one is taken as modulate.
std::uint8_t ReduceOp(std::uint32_t op) {
  switch (op) {
    case D3DTOP_SELECTARG1:
    case D3DTOP_SELECTARG2:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X:
    case D3DTOP_ADD:
    case D3DTOP_ADDSIGNED:
    case D3DTOP_SUBTRACT: return static_cast<std::uint8_t>(op);
    // D3DTOP_DISABLE would land here too and turn into modulate. ProgramKeyOf therefore replaces a
    // disabled stage by SELECTARG1 of diffuse before it calls this function.
    default: return D3DTOP_MODULATE;
  }
}

// These two are asked about an operation already reduced by ReduceOp. Of those that remain, only
// the two selections leave an argument unread.
bool ReadsArg1(std::uint8_t op) { return op != D3DTOP_SELECTARG2; }
bool ReadsArg2(std::uint8_t op) { return op != D3DTOP_SELECTARG1; }

// Builds the GLSL expression for one argument; the swizzle picks colour (".rgb") or alpha (".a").
// A complemented texture argument for colour becomes "(1.0 - tex.rgb)", in brackets so that it
// stays one operand wherever it is pasted.
std::string ArgText(std::uint8_t arg, bool textured, const char* swizzle) {
  std::string value;
  switch (arg & 7) {
    // The variant fragment source declares tex only under TEXTURED, so an untextured key must not
    // name it. White stands in for it, the same value the general program selects when uHasTexture
    // is 0.
    case kArgTexture: value = textured ? std::string("tex") + swizzle : std::string("vec4(1.0)") + swizzle; break;
    case kArgFactor: value = std::string("vFactor") + swizzle; break;
    case kArgBlack: value = std::string("vec4(0.0)") + swizzle; break;
    default: value = std::string("vColor") + swizzle; break;
  }
  return (arg & kArgComplement) ? "(1.0 - " + value + ")" : value;
}

// The text is the body of a macro with parameters a and b. Each parameter has its own brackets
// because whole expressions are substituted: MODULATE2X of texture and diffuse expands to (2.0 *
// (tex.rgb) * (vColor.rgb)).
const char* OpText(std::uint8_t op) {
  switch (op) {
    case D3DTOP_SELECTARG1: return "(a)";
    case D3DTOP_SELECTARG2: return "(b)";
    case D3DTOP_MODULATE2X: return "(2.0 * (a) * (b))";
    case D3DTOP_MODULATE4X: return "(4.0 * (a) * (b))";
    case D3DTOP_ADD: return "((a) + (b))";
    case D3DTOP_ADDSIGNED: return "((a) + (b) - 0.5)";
    case D3DTOP_SUBTRACT: return "((a) - (b))";
    default: return "((a) * (b))";
  }
}

// The body of ALPHA_PASS: a is the fragment's alpha rounded to 0-255 and r is uAlphaRef on the
// same scale, which is why == and != are exact. The result says whether the fragment stays; the
// shader negates it to discard.
const char* CompareText(std::uint8_t func) {
  switch (func) {
    case D3DCMP_NEVER: return "false";
    case D3DCMP_LESS: return "(a) < (r)";
    case D3DCMP_EQUAL: return "(a) == (r)";
    case D3DCMP_LESSEQUAL: return "(a) <= (r)";
    case D3DCMP_GREATER: return "(a) > (r)";
    case D3DCMP_NOTEQUAL: return "(a) != (r)";
    case D3DCMP_GREATEREQUAL: return "(a) >= (r)";
    default: return "true";
  }
}

}  // namespace

// Equality and the variant cache both work on this number, so a field added to ProgramKey needs a
// put here; without one, two keys that differ only in it would share a program. The widths add up
// to 46 bits, so a packed key can never equal the ~0ull that StageProgram starts its mGeneralKey
// with.
std::uint64_t ProgramKey::Pack() const {
  std::uint64_t k = 0;
  // Shifts what is there up and adds the value below it, so the first field ends highest. Textured
  // 1 followed by colorOp 4 gives 1, then (1 << 5) | 4 = 36. Bits beyond the width are cut off, so
  // a width must hold the field's largest value.
  auto put = [&](std::uint32_t value, int bits) { k = (k << bits) | (value & ((1u << bits) - 1)); };
  put(textured, 1);
  put(colorOp, 5);
  put(alphaOp, 5);
  put(colorArg1, 4);
  put(colorArg2, 4);
  put(alphaArg1, 4);
  put(alphaArg2, 4);
  put(alphaTest, 4);
  put(pretransformed, 1);
  // Up to 4 matrices, which needs three bits.
  put(blendMatrices, 3);
  put(indexed, 1);
  put(hasColor, 1);
  put(lighting, 1);
  // Counts run from 0 to 8 inclusive, and 8 needs the fourth bit.
  put(lightCount, 4);
  put(diffuseSource, 1);
  put(ambientSource, 1);
  put(emissiveSource, 1);
  put(texTransform, 1);
  return k;
}

// Brings states that compute the same thing to the same key, so that they share one variant. The
// two arrays are indexed directly by the D3DRS_ and D3DTSS_ numbers and must reach every state
// read here. Fields whose feature is off stay at their defaults, so stale states of an unused
// feature do not split the cache.
ProgramKey ProgramKeyOf(const std::uint32_t* rs, const std::uint32_t* st, const FormatTraits& format, bool textured,
                        int lightsOn) {
  ProgramKey key;
  key.textured = textured ? 1 : 0;
  std::uint32_t colorOp = st[D3DTSS_COLOROP], alphaOp = st[D3DTSS_ALPHAOP];
  // A disabled colour stage passes the diffuse colour and alpha on; a disabled alpha
  // stage the diffuse alpha.
  bool colorOff = colorOp == D3DTOP_DISABLE;
  // Disabling colour ends the whole stage, so alpha is off as well, whatever its own operation
  // says.
  bool alphaOff = colorOff || alphaOp == D3DTOP_DISABLE;
  key.colorOp = colorOff ? static_cast<std::uint8_t>(D3DTOP_SELECTARG1) : ReduceOp(colorOp);
  key.alphaOp = alphaOff ? static_cast<std::uint8_t>(D3DTOP_SELECTARG1) : ReduceOp(alphaOp);
  key.colorArg1 = colorOff ? static_cast<std::uint8_t>(kArgDiffuse) : ReduceArg(st[D3DTSS_COLORARG1]);
  // The second arguments are reduced even for a disabled stage, since SELECTARG1 does not read
  // them and they are cleared below.
  key.colorArg2 = ReduceArg(st[D3DTSS_COLORARG2]);
  key.alphaArg1 = alphaOff ? static_cast<std::uint8_t>(kArgDiffuse) : ReduceArg(st[D3DTSS_ALPHAARG1]);
  key.alphaArg2 = ReduceArg(st[D3DTSS_ALPHAARG2]);
  // Arguments an operation does not read are left out, so equal arithmetic gives equal keys.
  if (!ReadsArg1(key.colorOp)) key.colorArg1 = 0;
  // Example: SELECTARG1 of texture with the factor left over in argument 2 gets colorArg2 = 0. It
  // then equals the key without the factor, and UsesFactor does not count it.
  if (!ReadsArg2(key.colorOp)) key.colorArg2 = 0;
  if (!ReadsArg1(key.alphaOp)) key.alphaArg1 = 0;
  if (!ReadsArg2(key.alphaOp)) key.alphaArg2 = 0;
  // D3DCMP_ALWAYS and values outside the enumeration leave alphaTest at 0, as if the test were
  // off, and the variant then has no discard. D3DCMP_NEVER is kept, because it rejects every
  // fragment.
  if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] >= D3DCMP_NEVER && rs[D3DRS_ALPHAFUNC] < D3DCMP_ALWAYS)
    key.alphaTest = static_cast<std::uint8_t>(rs[D3DRS_ALPHAFUNC]);

  key.pretransformed = format.pretransformed ? 1 : 0;
  std::uint32_t blend = rs[D3DRS_VERTEXBLEND];
  int weights = 0;
  // The blend state may ask for more weights than the vertex carries; the smaller number counts.
  // D3DVBF_2WEIGHTS on a format with one weight gives 1, and a format with none gives 0, which
  // turns blending off. Values above D3DVBF_3WEIGHTS are not blended either.
  if (blend != D3DVBF_DISABLE && blend <= D3DVBF_3WEIGHTS)
    weights = std::min(static_cast<int>(blend), format.blendWeights);
  bool indexedOn = rs[D3DRS_INDEXEDVERTEXBLENDENABLE] != 0;
  // Indexed blending without indices in the vertex has no way to choose bones, so the draw falls
  // back to the world matrix alone.
  if (weights > 0 && indexedOn && !format.indexed) weights = 0;
  if (weights > 0 && !format.pretransformed) {
    // One matrix more than there are weights: the shader gives the last one what the others leave
    // of 1. A single weight of 0.3 blends two matrices by 0.3 and 0.7.
    key.blendMatrices = static_cast<std::uint8_t>(weights + 1);
    key.indexed = indexedOn && format.indexed ? 1 : 0;
  }
  bool hasColor = format.hasColor && rs[D3DRS_COLORVERTEX];
  key.hasColor = hasColor ? 1 : 0;
  // Pre-transformed vertices are already in screen space and are never lit. For an unlit draw the
  // light count and the material sources stay 0, so switching lights on or off does not change its
  // key.
  if (rs[D3DRS_LIGHTING] && !format.pretransformed) {
    key.lighting = 1;
    // Held to 8, the size of the light arrays in LightValues and in the general vertex shader. A
    // count of 0 is still a lit draw: the global ambient and the emissive colour remain.
    key.lightCount = static_cast<std::uint8_t>(std::max(0, std::min(lightsOn, 8)));
    // The vertex colour replaces a material colour only if it is really read, which takes both the
    // format and D3DRS_COLORVERTEX. Otherwise the material colour applies.
    auto source = [&](std::uint32_t state) { return rs[state] == D3DMCS_COLOR1 && hasColor ? 1 : 0; };
    key.diffuseSource = static_cast<std::uint8_t>(source(D3DRS_DIFFUSEMATERIALSOURCE));
    key.ambientSource = static_cast<std::uint8_t>(source(D3DRS_AMBIENTMATERIALSOURCE));
    key.emissiveSource = static_cast<std::uint8_t>(source(D3DRS_EMISSIVEMATERIALSOURCE));
  }
  // As in Direct3D, the texture transform applies to pre-transformed vertices too.
  key.texTransform = (st[D3DTSS_TEXTURETRANSFORMFLAGS] & 0xFF) != 0 ? 1 : 0;
  return key;
}

bool UsesFactor(const ProgramKey& key) {
  // The mask drops the complement bit, so a factor argument of 3 and its complement 11 both count.
  auto reads = [](std::uint8_t arg) { return (arg & 7) == kArgFactor; };
  return reads(key.colorArg1) || reads(key.colorArg2) || reads(key.alphaArg1) || reads(key.alphaArg2);
}

std::string ProgramDefines(const ProgramKey& key) {
  std::string d;
  // The name may carry a parameter list, as in "COLOR_OP(a, b)", which makes the line a
  // function-like macro.
  auto def = [&](const char* name, const std::string& value) { d += std::string("#define ") + name + " " + value + "\n"; };
  auto num = [](int value) { return std::to_string(value); };
  bool textured = key.textured != 0;
  def("TEXTURED", num(key.textured));
  // Has to agree with ArgText: vFactor is declared, and the fifth element of uDraw exists, only
  // when this is 1. Both apply the same mask and compare with kArgFactor, so an argument that
  // names vFactor always sets it.
  def("USES_FACTOR", UsesFactor(key) ? "1" : "0");
  def("ARG_C1", ArgText(key.colorArg1, textured, ".rgb"));
  def("ARG_C2", ArgText(key.colorArg2, textured, ".rgb"));
  def("ARG_A1", ArgText(key.alphaArg1, textured, ".a"));
  def("ARG_A2", ArgText(key.alphaArg2, textured, ".a"));
  def("COLOR_OP(a, b)", OpText(key.colorOp));
  def("ALPHA_OP(a, b)", OpText(key.alphaOp));
  // Selection and modulation of values in [0, 1] stay in [0, 1]; the rest is clamped
  // where the alpha test and the target read it.
  bool inRange = key.alphaOp == D3DTOP_SELECTARG1 || key.alphaOp == D3DTOP_SELECTARG2 || key.alphaOp == D3DTOP_MODULATE;
  // MODULATE2X of 0.8 and 0.9 gives 1.44, and SUBTRACT of 0.5 from 0.2 gives -0.3; both need the
  // clamp before alpha is rounded to 0-255 for the test.
  def("ALPHA_CLAMP", inRange ? "0" : "1");
  def("ALPHA_TEST", key.alphaTest ? "1" : "0");
  def("ALPHA_PASS(a, r)", CompareText(key.alphaTest));
  def("PRETRANSFORMED", num(key.pretransformed));
  def("BLEND_MATRICES", num(key.blendMatrices));
  def("INDEXED", num(key.indexed));
  def("HAS_COLOR", num(key.hasColor));
  def("LIGHTING", num(key.lighting));
  def("LIGHT_COUNT", num(key.lightCount));
  def("DIFFUSE_SOURCE", num(key.diffuseSource));
  def("AMBIENT_SOURCE", num(key.ambientSource));
  def("EMISSIVE_SOURCE", num(key.emissiveSource));
  def("TEX_TRANSFORM", num(key.texTransform));
  return d;
}

GeneralStageValues GeneralValuesOf(const ProgramKey& key) {
  GeneralStageValues v;
  // The switches below write only the entries that are not 0 and rely on this for the rest.
  std::memset(&v, 0, sizeof v);
  auto argument = [&](int slot, std::uint8_t arg) {
    float* w = v.argWeights[slot];
    switch (arg & 7) {
      case kArgTexture: w[1] = 1; break;
      case kArgFactor: w[2] = 1; break;
      case kArgBlack: break;
      default: w[0] = 1; break;
    }
    // 1 - value in the same linear form: the weights change sign and the constant becomes 1. A
    // complemented texture gives (0, -1, 0, 1), that is 1 - tex; complemented black has no weights
    // and gives plain 1.
    if (arg & kArgComplement) {
      for (int i = 0; i < 3; ++i) w[i] = -w[i];
      w[3] = 1;
    }
  };
  // Fills k for k[0] a b + k[1] a + k[2] b + k[3]. ADDSIGNED is (0, 1, 1, -0.5), so 0.7 and 0.4
  // give 0.6. The cases must match OpText, or the general program and the variants would draw
  // differently.
  auto operation = [](std::uint8_t op, float k[4]) {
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
  argument(0, key.colorArg1);
  argument(1, key.colorArg2);
  argument(2, key.alphaArg1);
  argument(3, key.alphaArg2);
  operation(key.colorOp, v.colorK);
  operation(key.alphaOp, v.alphaK);
  float* pass = v.alphaPass;  // below, equal, above the reference
  // Starts with all three passing, which is the test switched off; each case clears the outcomes
  // it rejects. LESSEQUAL leaves (1, 1, 0): against a reference of 128, alpha 128 counts as equal
  // and stays, while 129 counts as above and is discarded.
  pass[0] = pass[1] = pass[2] = 1;
  switch (key.alphaTest) {
    case D3DCMP_NEVER: pass[0] = pass[1] = pass[2] = 0; break;
    case D3DCMP_LESS: pass[1] = pass[2] = 0; break;
    case D3DCMP_EQUAL: pass[0] = pass[2] = 0; break;
    case D3DCMP_LESSEQUAL: pass[2] = 0; break;
    case D3DCMP_GREATER: pass[0] = pass[1] = 0; break;
    case D3DCMP_NOTEQUAL: pass[1] = 0; break;
    case D3DCMP_GREATEREQUAL: pass[0] = 0; break;
    default: break;
  }
  return v;
}

}  // namespace glgfx
}  // namespace platform
