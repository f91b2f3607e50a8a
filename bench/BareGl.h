// Shared by the benchmarks' bare sides: a GL program linked from two sources, without the
// engine's device in between.
#pragma once

#include <epoxy/gl.h>

namespace bench {

inline GLuint LinkBare(const char* vs, const char* fs) {
  auto compile = [](GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
  };
  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, vs));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, fs));
  glLinkProgram(program);
  return program;
}

}  // namespace bench
