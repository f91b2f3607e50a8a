// Compiling, linking and feeding the stage-0 programs, and the cache of variants.
#include "platform/gfx/gfx_program.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform {
namespace glgfx {

namespace {

// Returns 0 on failure, which GL never uses as a shader name, after reporting the log. The prefix
// has to come first because GLSL wants #version ahead of the code. The caller owns the shader
// returned.
GLuint CompileShader(GLenum kind, const std::string& prefix, const char* body) {
  std::string text = prefix + body;
  const char* source = text.c_str();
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

StageProgram::~StageProgram() {
  // A GL call is allowed only while the context is current on this thread, so the name is left
  // alone otherwise.
  if (mName && OnRenderThread()) glDeleteProgram(mName);
}

// A null key builds the general program, any other the variant its defines select. On failure no
// shader or program name is kept and mName is 0. On success the new program is left bound.
bool StageProgram::Link(const ProgramKey* key) {
  mGeneral = key == nullptr;
  // The general sources carry their own #version line.
  std::string prefix = mGeneral ? std::string() : "#version 330 core\n" + ProgramDefines(*key) + "#line 1\n";
  // The prefix of a variant ends in a #line directive, so compile logs number the lines of the
  // body and not those of the defines. Both stages are compiled before either is checked, so one
  // attempt reports the errors of both.
  GLuint vs = CompileShader(GL_VERTEX_SHADER, prefix, mGeneral ? kGeneralVertexSource : kVariantVertexSource);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, prefix, mGeneral ? kGeneralFragmentSource : kVariantFragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  mName = glCreateProgram();
  glAttachShader(mName, vs);
  glAttachShader(mName, fs);
  glLinkProgram(mName);
  // Attached shaders are only marked for deletion here; GL frees them along with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(mName, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(mName, sizeof log, nullptr, log);
    Diagnose("Shader link failed: %s\n", log);
    glDeleteProgram(mName);
    mName = 0;
    return false;
  }
  // glUniform calls act on the bound program, so it must be bound before the sampler is set below.
  glUseProgram(mName);
  // Uniforms a variant does not have are at -1, which GL and the uploads below skip.
  auto at = [&](const char* uniform) { return glGetUniformLocation(mName, uniform); };
  u.draw = at("uDraw");
  u.texMatrix = at("uTexMatrix");
  u.texTransform = at("uTexTransform");
  u.blendMatrices = at("uBlendMatrices");
  u.indexed = at("uIndexed");
  u.pretransformed = at("uPretransformed");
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
  u.normalize = at("uNormalize");
  u.normalMatrix = at("uNormalMatrix");
  GLint sampler = at("uTexture");
  if (sampler >= 0) glUniform1i(sampler, 0);
  GLuint palette = glGetUniformBlockIndex(mName, "Palette");
  // Block bindings are part of the program, so once per link is enough. A block the program lacks
  // has no valid index to pass, hence the test.
  if (palette != GL_INVALID_INDEX) glUniformBlockBinding(mName, palette, kPaletteBinding);
  GLuint camera = glGetUniformBlockIndex(mName, "Camera");
  if (camera != GL_INVALID_INDEX) glUniformBlockBinding(mName, camera, kCameraBinding);
  return true;
}

// Sends the matrix only when its bytes differ from the shadow, the copy of what this program last
// received. While mFresh is set the shadow means nothing yet and is not compared.
void StageProgram::Matrix(GLint location, GfxMatrix& shadow, const GfxMatrix& value) {
  if (location < 0) return;
  if (!mFresh && std::memcmp(&shadow, &value, sizeof value) == 0) return;
  shadow = value;
  // The rows go over untransposed and GL takes them as columns, so matrix times vector in GLSL
  // equals the row vector times matrix of gfx_math.
  glUniformMatrix4fv(location, 1, GL_FALSE, &value.m[0][0]);
}

void StageProgram::Vec4(GLint location, float* shadow, const float* value) {
  if (location < 0) return;
  if (!mFresh && std::memcmp(shadow, value, 4 * sizeof(float)) == 0) return;
  std::memcpy(shadow, value, 4 * sizeof(float));
  glUniform4fv(location, 1, value);
}

// Brings the uniforms up to date for one draw; this program must be bound. GL keeps uniform values
// for each program, so the shadows stay valid while other programs are in use.
void StageProgram::Upload(const ProgramKey& key, const DrawValues& v) {
  // A variant's factor rides in the per-draw array; the general program's is a uniform of
  // its pixel stage.
  const bool factorInDraw = !mGeneral && UsesFactor(key);
  if (u.draw >= 0) {
    float draw[20];
    std::memcpy(draw, v.world, sizeof(GfxMatrix));
    if (factorInDraw) ToColor(v.factor, draw + 16);
    // Without a factor the last four floats of draw are unset, so the comparison, the copy and the
    // upload all stop after the matrix: 64 bytes as four vectors instead of 80 as five.
    const std::size_t bytes = (factorInDraw ? 20 : 16) * sizeof(float);
    if (mFresh || std::memcmp(mDraw, draw, bytes) != 0) {
      std::memcpy(mDraw, draw, bytes);
      glUniform4fv(u.draw, factorInDraw ? 5 : 4, draw);
    }
  }
  // A variant's key is settled when it is linked, so it can skip what the key leaves out; the
  // general program serves changing keys.
  if (mGeneral || key.texTransform) Matrix(u.texMatrix, mTexMatrix, *v.texMatrix);
  if (mGeneral) {
    float factor[4];
    ToColor(v.factor, factor);
    Vec4(u.tfactor, mFactor, factor);
  }
  if (mGeneral || key.alphaTest) {
    // The reference stays on the 0 to 255 scale, with higher bits dropped: 0x180 is sent as 128.
    float ref = static_cast<float>(v.alphaRef & 0xFF);
    if ((mFresh || ref != mAlphaRef) && u.alphaRef >= 0) glUniform1f(u.alphaRef, ref);
    mAlphaRef = ref;
  }
  if (key.lighting) Matrix(u.normalMatrix, mNormalMatrix, *v.normalMatrix);
  // Light and material values are compared by version number and not by content, so a change that
  // keeps the old version is not sent.
  if (key.lighting && (mFresh || v.lightsVersion != mLightsVersion)) {
    Lights(key, v);
    mLightsVersion = v.lightsVersion;
  }
  // The packed key stands for all its cases in one comparison. Whether a texture is set is tracked
  // apart from it, in v.textured.
  if (mGeneral && (mFresh || key.Pack() != mGeneralKey || v.textured != mGeneralTextured)) {
    // The general program takes the key's cases as uniforms.
    GeneralStageValues values = GeneralValuesOf(key);
    glUniform1i(u.texTransform, key.texTransform);
    glUniform1i(u.blendMatrices, key.blendMatrices);
    glUniform1i(u.indexed, key.indexed);
    glUniform1i(u.pretransformed, key.pretransformed);
    glUniform1i(u.hasColor, key.hasColor);
    glUniform1i(u.lighting, key.lighting);
    glUniform1i(u.diffuseSource, key.diffuseSource);
    glUniform1i(u.ambientSource, key.ambientSource);
    glUniform1i(u.emissiveSource, key.emissiveSource);
    glUniform1i(u.lightCount, key.lightCount);
    glUniform1i(u.normalize, key.normalize);
    glUniform1f(u.hasTexture, v.textured ? 1.0f : 0.0f);
    glUniform4fv(u.argWeights, 4, &values.argWeights[0][0]);
    glUniform4fv(u.colorK, 1, values.colorK);
    glUniform4fv(u.alphaK, 1, values.alphaK);
    glUniform3fv(u.alphaPass, 1, values.alphaPass);
    mGeneralKey = key.Pack();
    mGeneralTextured = v.textured;
  }
  // Cleared last, because the comparisons above need it to let their first values through.
  mFresh = false;
}

void StageProgram::Lights(const ProgramKey& key, const DrawValues& v) {
  const LightValues& l = *v.lights;
  glUniform4fv(u.ambient, 1, l.ambient);
  glUniform4fv(u.matDiffuse, 1, l.matDiffuse);
  glUniform4fv(u.matAmbient, 1, l.matAmbient);
  glUniform4fv(u.matEmissive, 1, l.matEmissive);
  // Material and ambient colours are sent even with no light. The arrays are cut to the smaller
  // count: three lights under a key for two send two.
  int count = std::min<int>(l.count, key.lightCount);
  if (count == 0) return;
  glUniform1iv(u.lightType, count, l.types);
  glUniform3fv(u.lightPos, count, &l.positions[0][0]);
  glUniform3fv(u.lightDir, count, &l.directions[0][0]);
  glUniform4fv(u.lightDiffuse, count, &l.diffuse[0][0]);
  glUniform4fv(u.lightAmbient, count, &l.ambients[0][0]);
  glUniform4fv(u.lightAtten, count, &l.attenuation[0][0]);
}

// Links the general program on first use. A failure is remembered, so later draws get null at once
// instead of compiling again, until Clear.
StageProgram* ProgramCache::General() {
  if (!mGeneral && !mGeneralFailed) {
    mGeneral = std::make_unique<StageProgram>();
    if (!mGeneral->Link(nullptr)) {
      mGeneral.reset();
      mGeneralFailed = true;
    }
  }
  return mGeneral.get();
}

// Finds or links the program for a key. The lookup goes by packed alone while linking reads key,
// so the two must describe the same case. The cache owns the result, which is valid until Clear;
// it is null when the general program is needed and has failed too.
StageProgram* ProgramCache::For(const ProgramKey& key, std::uint64_t packed) {
  if (gGfx.generalProgram) return General();
  // Draws in a row often share a key, and this spares them the map lookup.
  if (mLast && packed == mLastKey) return mLast;
  auto found = mVariants.find(packed);
  if (found == mVariants.end()) {
    auto made = std::make_unique<StageProgram>();
    if (!made->Link(&key)) {
      Diagnose("Program variant %016llx failed; drawing with the general program\n",
               static_cast<unsigned long long>(packed));
      made.reset();
    }
    // A failed variant is stored as a null entry, so it is compiled and reported once and later
    // draws go straight to the general program.
    found = mVariants.emplace(packed, std::move(made)).first;
  }
  StageProgram* program = found->second ? found->second.get() : General();
  mLastKey = packed;
  mLast = program;
  return program;
}

void ProgramCache::Clear() {
  mVariants.clear();
  mGeneral.reset();
  mGeneralFailed = false;
  // The pointer refers to a program freed above; left set, For could return it for a matching key.
  mLast = nullptr;
}

}  // namespace glgfx
}  // namespace platform
