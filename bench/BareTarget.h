// Shared by the benchmarks' bare sides that present their frames: the frame is drawn into
// a framebuffer of the screen's size and copied to the window (the offscreen driver's
// window surface has no dependable size), as any off-screen loop does, with whatever
// state the engine's side left undone first.
#pragma once

#include <epoxy/gl.h>

#include <SDL.h>

namespace bench {

struct BareTarget {
  GLuint framebuffer = 0, color = 0;
  SDL_Window* window = nullptr;
  int width = 0, height = 0;

  void Init(int w, int h) {
    width = w;
    height = h;
    window = SDL_GL_GetCurrentWindow();
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
  }
  // Bound and cleared to black; no sampler, scissor, depth test or culling; alpha blending.
  void Begin() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glBindSampler(0, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBlendEquation(GL_FUNC_ADD);
  }
  // Copied to the window upside down (GL's rows run bottom up), presented, finished.
  void Present() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width, height, 0, h, w, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    SDL_GL_SwapWindow(window);
    glFinish();
  }
};

}  // namespace bench
