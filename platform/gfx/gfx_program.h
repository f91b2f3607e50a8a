// The stage-0 program on GL: the general program and its variants, each with its
// uniform locations and the values last uploaded to them, and the cache from a key to
// its linked variant.
#pragma once

#include <memory>
#include <unordered_map>

#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/gfx_math.h"
#include "platform/gfx/gfx_program_key.h"

namespace platform {
namespace glgfx {

// The sources (gfx_program_source.cpp); the variant ones come without their #version and
// #define lines.
extern const char kGeneralVertexSource[];
extern const char kGeneralFragmentSource[];
extern const char kVariantVertexSource[];
extern const char kVariantFragmentSource[];

// The lights of a lit draw in view space, as the program takes them.
struct LightValues {
  float ambient[4];
  float matDiffuse[4], matAmbient[4], matEmissive[4];
  int count = 0;
  GLint types[8];
  float positions[8][3], directions[8][3], diffuse[8][4], ambients[8][4], attenuation[8][4];
};

// The uniform block binding points: the bone palette and the camera (view, projection,
// viewport), which the device keeps in buffers of its own shared by every program.
constexpr GLuint kPaletteBinding = 0, kCameraBinding = 1;

// The device's values for one draw.
struct DrawValues {
  const GfxMatrix* world;
  const GfxMatrix* texMatrix;
  const GfxMatrix* normalMatrix;  // lit draws: world x view inverted and transposed
  std::uint32_t factor;    // 0xAARRGGBB
  std::uint32_t alphaRef;  // 0-255
  const LightValues* lights;
  std::uint64_t lightsVersion;  // changes whenever the lights do
  bool textured;
};

// One linked program, where its uniforms are, and what it was last given: GL keeps
// uniform values per program, so a value is uploaded only when it differs from what this
// program last received.
class StageProgram {
 public:
  ~StageProgram();
  // Render thread: compiles and links the variant of a key, or the general program when
  // key is null; false (with a diagnosis) on failure.
  bool Link(const ProgramKey* key);
  GLuint Name() const { return mName; }
  bool IsGeneral() const { return mGeneral; }
  void Upload(const ProgramKey& key, const DrawValues& values);

 private:
  void Lights(const ProgramKey& key, const DrawValues& values);
  void Matrix(GLint location, GfxMatrix& shadow, const GfxMatrix& value);
  void Vec4(GLint location, float* shadow, const float* value);

  GLuint mName = 0;
  bool mGeneral = false;
  struct {
    GLint draw, texMatrix, texTransform, blendMatrices, indexed, pretransformed;
    GLint hasColor, lighting, ambient, matDiffuse, matAmbient, matEmissive, diffuseSource, ambientSource;
    GLint emissiveSource, lightCount, lightType, lightPos, lightDir, lightDiffuse, lightAmbient, lightAtten;
    GLint hasTexture, argWeights, colorK, alphaK, tfactor, alphaPass, alphaRef, normalize, normalMatrix;
  } u{};
  bool mFresh = true;  // nothing uploaded yet
  float mDraw[20] = {};  // the world matrix, then the factor where the array holds it
  GfxMatrix mTexMatrix{}, mNormalMatrix{};
  float mFactor[4] = {};
  float mAlphaRef = -1;
  std::uint64_t mLightsVersion = ~0ull;
  std::uint64_t mGeneralKey = ~0ull;  // the general program: the key its switches were set for
  bool mGeneralTextured = false;
};

// The programs of the device: a variant per key, linked the first time the key is drawn;
// the general program when a variant cannot be built (or when a test asks for it).
// Render thread only; everything is deleted with the device.
class ProgramCache {
 public:
  StageProgram* For(const ProgramKey& key) { return For(key, key.Pack()); }
  // The same with the key already packed.
  StageProgram* For(const ProgramKey& key, std::uint64_t packed);
  StageProgram* General();
  void Clear();
  std::size_t VariantCount() const { return mVariants.size(); }

 private:
  std::unordered_map<std::uint64_t, std::unique_ptr<StageProgram>> mVariants;  // null: failed to build
  std::unique_ptr<StageProgram> mGeneral;
  bool mGeneralFailed = false;
  std::uint64_t mLastKey = 0;
  StageProgram* mLast = nullptr;
};

}  // namespace glgfx
}  // namespace platform
