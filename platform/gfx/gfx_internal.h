// Between the files of the GL device: its one state, the lock, reference counting and the
// deferred deletion of GL names. Only platform/gfx includes this header.
//
// Every object keeps its contents on the CPU; GL objects are made and refreshed only on
// the render thread (the one that created the device), just before they are used. One
// recursive lock guards all of it, so loader threads may create, lock and release
// resources while the render thread draws.
#pragma once

#include <epoxy/gl.h>

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/gfx/gfx.h"

namespace platform {
namespace glgfx {

struct GfxState {
  std::recursive_mutex lock;
  Device* device = nullptr;  // the one device of the process
  SDL_GLContext context = nullptr;
  bool contextAlive = false;
  // DestroyedWindowCount() when SDL last said the context was current on the render thread.
  std::uint64_t currentSince = ~0ull;
  std::atomic<std::thread::id> renderThread;  // read by loader threads too
  int defaultPoolObjects = 0;  // alive default-pool resources; a reset needs none
  GfxDiagnosticSink sink = nullptr;
  // GL names released off the render thread, deleted at its next GL work.
  std::vector<GLuint> deadTextures, deadBuffers, deadFramebuffers, deadRenderbuffers;
  std::uint64_t deletions = 0;  // counts deletions of GL names (a deleted name is unbound)
  std::uint64_t bufferUploads = 0;  // vertex and index bytes handed to GL, one per upload
  // Test switches.
  int failCreations = 0;
  std::vector<DisplayMode> testModes;
  bool nonPow2 = true;
  bool generalProgram = false;  // every draw through the general program
  bool fillNoPixels = false;  // an empty scissor for every draw and clear
};

extern GfxState gGfx;

using Guard = std::lock_guard<std::recursive_mutex>;

// GL may be called: the device's context is current on this thread (it stops being current
// when its window goes, and then nothing may touch GL).
bool OnRenderThread();
// Whether the calling thread is the one the device renders on, whatever its context's state.
bool IsRenderThread();
void Diagnose(const char* format, ...) __attribute__((format(printf, 1, 2)));
void FlushDeadObjects();
// Drops a GL name now on the render thread, later from elsewhere; nothing once the
// context is gone (its names went with it).
void DropName(std::vector<GLuint>& dead, GLuint name);
// Every byte value over 255, made as a division would make it: a tinted draw turns its
// colour into floats, and four lookups cost less than four divisions.
struct ByteScale {
  float of[256];
  constexpr ByteScale() : of() {
    for (int i = 0; i < 256; ++i) of[i] = static_cast<float>(i) / 255.0f;
  }
};
inline constexpr ByteScale kByteScale{};

// 0xAARRGGBB as floats r, g, b, a.
inline void ToColor(std::uint32_t argb, float out[4]) {
  out[0] = kByteScale.of[(argb >> 16) & 0xFF];
  out[1] = kByteScale.of[(argb >> 8) & 0xFF];
  out[2] = kByteScale.of[argb & 0xFF];
  out[3] = kByteScale.of[(argb >> 24) & 0xFF];
}

template <typename Base>
class Counted : public Base {
 public:
  std::uint32_t AddRef() override { return ++mRefs; }
  std::uint32_t Release() override {
    std::uint32_t left = --mRefs;
    if (left == 0) {
      Guard guard(gGfx.lock);
      delete this;
    }
    return left;
  }

 private:
  std::atomic<std::uint32_t> mRefs{1};
};

template <typename T>
void SafeRelease(T*& object) {
  if (object) object->Release();
  object = nullptr;
}

template <typename T>
void Assign(T*& slot, T* object) {
  if (slot == object) return;
  if (object) object->AddRef();
  if (slot) slot->Release();
  slot = object;
}

// The device's side, for the system object and the surfaces (gfx_device.cpp).
// Makes the device on a current context; null (the device released) when it cannot start.
Device* CreateGlDevice(SDL_Window* window, SDL_GLContext context, const PresentParameters& parameters);
void MarkDeviceLost(Device* device);
void BackBufferDesc(Device* device, SurfaceDesc* desc);
std::size_t ProgramVariantCount(Device* device);
bool ReadWindowPixels(Device* device, SDL_Window* window, std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                      std::uint32_t* height);

}  // namespace glgfx
}  // namespace platform
