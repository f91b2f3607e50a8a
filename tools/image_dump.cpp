// Reads image files as the game loads them and writes what it shows, for comparing the
// image readers with other tools: for each FILE, FILE.rgba (width and height as two
// little-endian 32-bit words, then R, G, B, A bytes, rows top-down) or FILE.refused (the
// reason). Run: image_dump [-t] FILE...; -t also prints "FILE: N ms", the milliseconds of
// each decode. image_dump --peak FILE... prints instead, for each file, the process's peak
// resident memory before and after its load.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/gfx/gfx_image.h"

namespace {

void Put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

// The process's peak resident memory (VmHWM), read from the system's own account of it.
long PeakKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.compare(0, 6, "VmHWM:") == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  // llvmpipe locks up under the sanitizers' unwinding; a decode draws nothing anyway.
  setenv("GALLIUM_DRIVER", "softpipe", 0);
  bool peak = false, timed = false;
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    if (std::strcmp(argv[first], "--peak") == 0) {
      peak = true;
    } else if (std::strcmp(argv[first], "-t") == 0) {
      timed = true;
    } else {
      std::fprintf(stderr, "usage: image_dump [-t | --peak] FILE...\n");
      return 2;
    }
  }
  if (!cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraImageDump", false) ||
      !cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 64, 64), RequestedShaderVersions())) {
    std::fprintf(stderr, "image_dump: no graphics device\n");
    return 2;
  }
  for (int i = first; i < argc; ++i) {
    std::ifstream file(argv[i], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const long before = PeakKilobytes();
    platform::ImageInfo info;
    platform::Texture* texture = nullptr;
    std::string refusal;
    const auto start = std::chrono::steady_clock::now();
    const platform::GfxResult result = platform::CreateTextureFromFileInMemory(
        GetD3DDevice(), bytes.data(), bytes.size(), platform::kDefaultSizeNonPow2, platform::kDefaultSizeNonPow2, 1, 0,
        platform::D3DFMT_UNKNOWN, platform::D3DPOOL_MANAGED, platform::kFilterNone, platform::kFilterNone, 0, &info,
        &texture, &refusal);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const std::string path = argv[i];
    if (peak) {
      std::printf("%s: peak %ld KB before the load, %ld KB after%s\n", argv[i], before, PeakKilobytes(),
                  platform::Failed(result) ? " (refused)" : "");
      if (texture) texture->Release();
      continue;
    }
    if (timed) std::printf("%s: %.3f ms\n", argv[i], took.count());
    if (platform::Failed(result) || !texture) {
      WriteFile(path + ".refused", refusal + "\n");
      continue;
    }
    if (info.format != platform::D3DFMT_A8R8G8B8 && info.format != platform::D3DFMT_X8R8G8B8) {
      WriteFile(path + ".refused", "(a texture format this tool does not dump)\n");
      texture->Release();
      continue;
    }
    platform::LockedRect locked;
    std::string out;
    Put32(out, info.width);
    Put32(out, info.height);
    if (platform::Failed(texture->LockRect(0, &locked, platform::D3DLOCK_READONLY))) {
      WriteFile(path + ".refused", "(its texture could not be locked)\n");
      texture->Release();
      continue;
    }
    const bool alpha = info.format == platform::D3DFMT_A8R8G8B8;
    for (std::uint32_t y = 0; y < info.height; ++y) {
      const auto* row = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::size_t>(locked.pitch) * y;
      for (std::uint32_t x = 0; x < info.width; ++x, row += 4) {
        out += static_cast<char>(row[2]);
        out += static_cast<char>(row[1]);
        out += static_cast<char>(row[0]);
        out += static_cast<char>(alpha ? row[3] : 0xFF);
      }
    }
    texture->UnlockRect(0);
    texture->Release();
    WriteFile(path + ".rgba", out);
  }
  return 0;
}
