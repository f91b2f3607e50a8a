// The device's shared state and helpers, the system object (display modes, device
// creation), and the device's test switches.
#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "platform/gfx/gfx_internal.h"
#include "platform/sys/sys.h"
#include "platform/sys/test_switches.h"
#include "platform/window/window_internal.h"

namespace platform {
namespace glgfx {

GfxState gGfx;

bool IsRenderThread() { return std::this_thread::get_id() == gGfx.renderThread; }

bool OnRenderThread() {
  if (!gGfx.contextAlive || std::this_thread::get_id() != gGfx.renderThread) return false;
  // Once the display is gone, the driver's next call may ask it for the window's size or
  // show a picture, and the driver faults on the failed answer: GL is left alone, and its
  // context goes with the process.
  if (DisplayLostAWindow()) return false;
  // The device puts its context back wherever it moves it, so only a destroyed window can
  // have taken it away since SDL last said it was current.
  const std::uint64_t destroyed = DestroyedWindowCount();
  if (gGfx.currentSince == destroyed) return true;
  if (SDL_GL_GetCurrentContext() != gGfx.context) return false;
  gGfx.currentSince = destroyed;
  return true;
}

void Diagnose(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  if (gGfx.sink) gGfx.sink(text);
  else DebugOutput(text);
}

void FlushDeadObjects() {
  if (gGfx.deadTextures.empty() && gGfx.deadBuffers.empty() && gGfx.deadFramebuffers.empty() &&
      gGfx.deadRenderbuffers.empty())
    return;
  if (!OnRenderThread()) return;
  auto flush = [](std::vector<GLuint>& names, void (*drop)(GLsizei, const GLuint*)) {
    if (names.empty()) return;
    drop(static_cast<GLsizei>(names.size()), names.data());
    names.clear();
    ++gGfx.deletions;
  };
  flush(gGfx.deadTextures, [](GLsizei n, const GLuint* names) { glDeleteTextures(n, names); });
  flush(gGfx.deadBuffers, [](GLsizei n, const GLuint* names) { glDeleteBuffers(n, names); });
  flush(gGfx.deadFramebuffers, [](GLsizei n, const GLuint* names) { glDeleteFramebuffers(n, names); });
  flush(gGfx.deadRenderbuffers, [](GLsizei n, const GLuint* names) { glDeleteRenderbuffers(n, names); });
}

void DropName(std::vector<GLuint>& dead, GLuint name) {
  if (!name || !gGfx.contextAlive) return;
  dead.push_back(name);
  FlushDeadObjects();
}

namespace {

// Debug builds pass GL's own messages on when VELMORA_GL_DEBUG is set (to anything
// but "0"): they name the call a fault came from, which the device's checks cannot.
bool DebugOutputWanted() {
#ifdef NDEBUG
  return false;
#else
  const char* wanted = std::getenv("VELMORA_GL_DEBUG");
  return wanted && std::strcmp(wanted, "0") != 0;
#endif
}

void GLAPIENTRY OnDebugMessage(GLenum, GLenum type, GLuint id, GLenum severity, GLsizei, const GLchar* message,
                               const void*) {
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
  Diagnose("GL %s %u: %s\n", type == GL_DEBUG_TYPE_ERROR ? "error" : "message", id, message);
}

void StartDebugOutput() {
  if (epoxy_gl_version() < 43 && !epoxy_has_gl_extension("GL_KHR_debug")) {
    Diagnose("GL debug output is not available\n");
    return;
  }
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(&OnDebugMessage, nullptr);
}

// --- The system object ----------------------------------------------------------------------------------

class SystemImpl : public Counted<GraphicsSystem> {
 public:
  std::uint32_t GetAdapterModeCount(std::uint32_t adapter, Format format) override {
    return static_cast<std::uint32_t>(Modes(adapter, format).size());
  }

  GfxResult EnumAdapterModes(std::uint32_t adapter, Format format, std::uint32_t index, DisplayMode* mode) override {
    std::vector<DisplayMode> modes = Modes(adapter, format);
    if (!mode || index >= modes.size()) return kGfxInvalidCall;
    *mode = modes[index];
    return kGfxOk;
  }

  GfxResult CreateDevice(std::uint32_t, std::uint32_t, WindowHandle focusWindow, std::uint32_t,
                         PresentParameters* parameters, Device** device) override {
    if (!device || !parameters) return kGfxInvalidCall;
    *device = nullptr;
    Guard guard(gGfx.lock);
    if (gGfx.failCreations > 0) {
      --gGfx.failCreations;
      return kGfxNotAvailable;
    }
    if (gGfx.device) return kGfxInvalidCall;
    WindowHandle handle = parameters->deviceWindow ? parameters->deviceWindow : focusWindow;
    SDL_Window* window = SdlWindowOf(handle);
    if (!window) return kGfxInvalidCall;
    SetGlSurfaceAttributes();
    bool debug = DebugOutputWanted();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    HoldForTestAt("context");
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
      Diagnose("OpenGL 3.3 context failed: %s\n", SDL_GetError());
      return kGfxNotAvailable;
    }
    SDL_GL_MakeCurrent(window, context);
    // Immediate presentation; some servers refuse, which is not an error.
    SDL_GL_SetSwapInterval(0);
    KeepGlDriverMapped();
    gGfx.contextAlive = true;
    gGfx.context = context;
    gGfx.currentSince = ~0ull;
    gGfx.renderThread = std::this_thread::get_id();
    if (debug) StartDebugOutput();
    Device* made = CreateGlDevice(window, context, *parameters);
    if (!made) return kGfxNotAvailable;
    *device = made;
    return kGfxOk;
  }

 private:
  // Display modes of the display: 32-bit ones under X8R8G8B8, 16-bit ones under R5G6B5.
  std::vector<DisplayMode> Modes(std::uint32_t adapter, Format format) {
    std::vector<DisplayMode> modes;
    {
      Guard guard(gGfx.lock);
      if (!gGfx.testModes.empty()) {
        for (const DisplayMode& mode : gGfx.testModes)
          if (mode.format == format && adapter == 0) modes.push_back(mode);
        return modes;
      }
    }
    if (!EnsureSdlVideo()) return modes;
    int display = static_cast<int>(adapter);
    int count = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < count; ++i) {
      SDL_DisplayMode sdl;
      if (SDL_GetDisplayMode(display, i, &sdl) != 0) continue;
      int bits = SDL_BITSPERPIXEL(sdl.format);
      Format own = bits >= 24 ? D3DFMT_X8R8G8B8 : bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_UNKNOWN;
      if (own != format) continue;
      DisplayMode mode;
      mode.width = static_cast<std::uint32_t>(sdl.w);
      mode.height = static_cast<std::uint32_t>(sdl.h);
      mode.refreshRate = static_cast<std::uint32_t>(sdl.refresh_rate);
      mode.format = own;
      modes.push_back(mode);
    }
    AddScaledModes(display, format, &modes);
    return modes;
  }

  // A full-screen window always covers the desktop in its own mode, and Present scales the
  // picture to it keeping its shape (Present in gfx_device.cpp), as a display does after a
  // change of mode. So the common sizes up to the desktop's are modes too, and a 1024 x 768
  // picture is shown at its own shape on a 5:4 or 16:9 desktop.
  static void AddScaledModes(int display, Format format, std::vector<DisplayMode>* modes) {
    static const std::uint32_t kSizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1152, 864},
                                              {1280, 720},  {1280, 960},  {1280, 1024}, {1366, 768},
                                              {1440, 900},  {1600, 900},  {1600, 1200}, {1680, 1050},
                                              {1920, 1080}, {1920, 1200}};
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0) return;
    const int bits = SDL_BITSPERPIXEL(desktop.format);
    const Format own = bits >= 24 ? D3DFMT_X8R8G8B8 : bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_UNKNOWN;
    if (own != format) return;
    for (const auto& size : kSizes) {
      if (size[0] > static_cast<std::uint32_t>(desktop.w) || size[1] > static_cast<std::uint32_t>(desktop.h)) continue;
      const bool listed = std::any_of(modes->begin(), modes->end(), [&](const DisplayMode& mode) {
        return mode.width == size[0] && mode.height == size[1];
      });
      if (listed) continue;
      DisplayMode mode;
      mode.width = size[0];
      mode.height = size[1];
      mode.refreshRate = static_cast<std::uint32_t>(desktop.refresh_rate);
      mode.format = own;
      modes->push_back(mode);
    }
  }
};

}  // namespace
}  // namespace glgfx

using namespace glgfx;

GraphicsSystem* CreateGraphicsSystem(std::uint32_t) {
  if (!EnsureSdlVideo()) return nullptr;
  return new SystemImpl;
}

Device* CurrentDevice() { return gGfx.device; }

void SetGfxDiagnosticSink(GfxDiagnosticSink sink) { gGfx.sink = sink; }

// --- Test switches -----------------------------------------------------------------------------------------

void SetTestDeviceCreationFailures(int count) {
  Guard guard(gGfx.lock);
  gGfx.failCreations = count;
}

void SetTestDisplayModes(const std::vector<DisplayMode>& modes) {
  Guard guard(gGfx.lock);
  gGfx.testModes = modes;
}

void InjectDeviceLoss() {
  Guard guard(gGfx.lock);
  if (gGfx.device) MarkDeviceLost(gGfx.device);
}

void SetTestGeneralProgram(bool on) {
  Guard guard(gGfx.lock);
  gGfx.generalProgram = on;
}

void SetTestFillNoPixels(bool on) {
  Guard guard(gGfx.lock);
  gGfx.fillNoPixels = on;
}

std::size_t ProgramVariantCountForTests() {
  Guard guard(gGfx.lock);
  return gGfx.device ? ProgramVariantCount(gGfx.device) : 0;
}

bool ReadWindowForTests(WindowHandle window, std::vector<std::uint32_t>* pixels, std::uint32_t* width,
                        std::uint32_t* height) {
  Guard guard(gGfx.lock);
  return gGfx.device && ReadWindowPixels(gGfx.device, SdlWindowOf(window), pixels, width, height);
}

std::uint64_t BufferUploadCountForTests() {
  Guard guard(gGfx.lock);
  return gGfx.bufferUploads;
}

void SetTestNonPow2Textures(bool supported) {
  Guard guard(gGfx.lock);
  gGfx.nonPow2 = supported;
}

}  // namespace platform
