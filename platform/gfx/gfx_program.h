// The stage-0 program on GL: its sources, linking, and the uniform locations.
#pragma once

#include "platform/gfx/gfx_internal.h"
#include "platform/gfx/gfx_program_key.h"

namespace platform {
namespace glgfx {

// The general program's sources (gfx_program_source.cpp).
extern const char kVertexShader[];
extern const char kFragmentShader[];

// One linked program and where its uniforms are.
struct StageProgram {
  GLuint name = 0;
  struct {
    GLint world, view, proj, texMatrix, texTransform, blendWeights, indexed, pretransformed, viewport;
    GLint hasColor, lighting, ambient, matDiffuse, matAmbient, matEmissive, diffuseSource, ambientSource;
    GLint emissiveSource, lightCount, lightType, lightPos, lightDir, lightDiffuse, lightAmbient, lightAtten;
    GLint hasTexture, argWeights, colorK, alphaK, tfactor, alphaPass, alphaRef;
  } u{};

  // Render thread: compiles and links the general program; false (with a diagnosis) on failure.
  bool Link();
  void Destroy();
};

}  // namespace glgfx
}  // namespace platform
