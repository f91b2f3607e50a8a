// The Direct3D states that shape the stage-0 program, reduced to a key: what every
// fragment and vertex computes, without the values (matrices, colours, lights, the alpha
// reference), which stay uniforms. A pure mapping, testable without GL.
#pragma once

#include <cstdint>
#include <string>

#include "platform/gfx/gfx.h"

namespace platform {
namespace glgfx {

// Where a stage argument comes from; kArgComplement marks 1 - value.
enum ArgSource : std::uint8_t { kArgDiffuse = 0, kArgTexture = 1, kArgFactor = 2, kArgBlack = 3 };
constexpr std::uint8_t kArgComplement = 8;

// What the bound vertex format offers.
struct FormatTraits {
  bool pretransformed = false;
  int blendWeights = 0;  // weights in the vertex
  bool indexed = false;  // blend indices in the vertex
  bool hasColor = false;
};

struct ProgramKey {
  // Fragment side.
  std::uint8_t textured = 0;
  std::uint8_t colorOp = D3DTOP_SELECTARG1, alphaOp = D3DTOP_SELECTARG1;  // after the DISABLE rules
  std::uint8_t colorArg1 = 0, colorArg2 = 0, alphaArg1 = 0, alphaArg2 = 0;  // ArgSource | complement
  std::uint8_t alphaTest = 0;  // D3DCMP_* of an enabled test; 0 when off or always passing
  // Vertex side.
  std::uint8_t pretransformed = 0;
  std::uint8_t blendMatrices = 0;  // matrices blended per vertex, 0 when not blending
  std::uint8_t indexed = 0;
  std::uint8_t hasColor = 0;       // vertex colour read (present and COLORVERTEX on)
  std::uint8_t lighting = 0;
  std::uint8_t lightCount = 0;
  std::uint8_t diffuseSource = 0, ambientSource = 0, emissiveSource = 0;  // D3DMCS_*: 1 = vertex colour
  std::uint8_t texTransform = 0;

  std::uint64_t Pack() const;
  bool operator==(const ProgramKey& other) const { return Pack() == other.Pack(); }
};

// The key of a draw: the render states, stage 0's states, the vertex format, whether a
// texture is sampled, and the number of lights switched on.
ProgramKey ProgramKeyOf(const std::uint32_t* renderStates, const std::uint32_t* stage0, const FormatTraits& format,
                        bool textured, int lightsOn);

// The key as the general program's uniform values: each argument as constant + weights of
// (diffuse, texture, factor); each operation as k.x a b + k.y a + k.z b + k.w; the alpha
// test as which of below, equal to and above the reference pass.
struct GeneralStageValues {
  float argWeights[4][4];  // colour arg 1, colour arg 2, alpha arg 1, alpha arg 2
  float colorK[4];
  float alphaK[4];
  float alphaPass[3];
};
GeneralStageValues GeneralValuesOf(const ProgramKey& key);

// Whether a stage argument reads the texture factor.
bool UsesFactor(const ProgramKey& key);
// The #define lines that specialise the variant sources to a key.
std::string ProgramDefines(const ProgramKey& key);

}  // namespace glgfx
}  // namespace platform
