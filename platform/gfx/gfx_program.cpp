// Compiling and linking the stage-0 program.
#include "platform/gfx/gfx_program.h"

namespace platform {
namespace glgfx {

namespace {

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

}  // namespace

bool StageProgram::Link() {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, kVertexShader);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, kFragmentShader);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  name = glCreateProgram();
  glAttachShader(name, vs);
  glAttachShader(name, fs);
  glLinkProgram(name);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(name, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(name, sizeof log, nullptr, log);
    Diagnose("Shader link failed: %s\n", log);
    return false;
  }
  glUseProgram(name);
  auto at = [&](const char* uniform) { return glGetUniformLocation(name, uniform); };
  u.world = at("uWorld");
  u.view = at("uView");
  u.proj = at("uProj");
  u.texMatrix = at("uTexMatrix");
  u.texTransform = at("uTexTransform");
  u.blendWeights = at("uBlendWeights");
  u.indexed = at("uIndexed");
  u.pretransformed = at("uPretransformed");
  u.viewport = at("uViewport");
  u.hasColor = at("uHasColor");
  u.lighting = at("uLighting");
  u.ambient = at("uAmbient");
  u.matDiffuse = at("uMatDiffuse");
  u.matAmbient = at("uMatAmbient");
  u.matEmissive = at("uMatEmissive");
  u.diffuseSource = at("uDiffuseSource");
  u.ambientSource = at("uAmbientSource");
  u.emissiveSource = at("uEmissiveSource");
  u.lightCount = at("uLightCount");
  u.lightType = at("uLightType");
  u.lightPos = at("uLightPos");
  u.lightDir = at("uLightDir");
  u.lightDiffuse = at("uLightDiffuse");
  u.lightAmbient = at("uLightAmbient");
  u.lightAtten = at("uLightAtten");
  u.hasTexture = at("uHasTexture");
  u.argWeights = at("uArgWeights");
  u.colorK = at("uColorK");
  u.alphaK = at("uAlphaK");
  u.tfactor = at("uTFactor");
  u.alphaPass = at("uAlphaPass");
  u.alphaRef = at("uAlphaRef");
  glUniform1i(at("uTexture"), 0);
  glUniformBlockBinding(name, glGetUniformBlockIndex(name, "Palette"), 0);
  return true;
}

void StageProgram::Destroy() {
  if (name) glDeleteProgram(name);
  name = 0;
}

}  // namespace glgfx
}  // namespace platform
