// Decodes image files as the game's textures are made from them and writes the pixels,
// for comparing the readers with other tools.
//   image_pixels [-t] FILE OUT.pam ...   (or "FILE OUT.pam" one pair a line on stdin)
// Prints one line a file: "shown WIDTH HEIGHT" (and OUT.pam written: RGB_ALPHA, rows top-down)
// or "refused: REASON"; -t adds the milliseconds of the decode.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/gfx/gfx.h"
#include "platform/gfx/gfx_image.h"

namespace {

// Prints one file's result line and, for a picture it can convert, writes the PAM. A refused image
// counts as handled and returns true; false means only that the PAM could not be opened or written
// in full.
bool Dump(platform::Device* device, const std::string& in, const std::string& out, bool timed) {
  std::ifstream file(in, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  platform::ImageInfo info;
  platform::Texture* texture = nullptr;
  std::string refusal;
  // The file is already in memory, so the time covers the decode and the texture's creation, not
  // the disk.
  const auto start = std::chrono::steady_clock::now();
  const platform::GfxResult result = platform::CreateTextureFromFileInMemory(
      device, bytes.data(), bytes.size(), platform::kDefaultSizeNonPow2, platform::kDefaultSizeNonPow2, 1, 0,
      platform::D3DFMT_UNKNOWN, platform::D3DPOOL_MANAGED, platform::kFilterNone, platform::kFilterNone, 0, &info,
      &texture, &refusal);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::string time;
  if (timed) time = " " + std::to_string(ms) + " ms";
  if (platform::Failed(result) || !texture) {
    std::printf("refused: %s%s\n", refusal.c_str(), time.c_str());
    return true;
  }
  platform::LockedRect locked;
  if (platform::Failed(texture->LockRect(0, &locked, platform::D3DLOCK_READONLY))) {
    texture->Release();
    std::printf("refused: the texture cannot be locked\n");
    return true;
  }
  // Both formats hold blue, green, red and a fourth byte in memory, so red and blue trade places
  // below. The fourth byte of X8 carries no alpha and becomes 0xFF.
  const bool bgra = info.format == platform::D3DFMT_A8R8G8B8 || info.format == platform::D3DFMT_X8R8G8B8;
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(info.width) * info.height * 4);
  for (std::uint32_t y = 0; y < info.height && bgra; ++y) {
    // Rows lie pitch bytes apart, which may exceed width * 4, while rgba is packed: at width 64,
    // pixel (3, 2) lands at (2 * 64 + 3) * 4 = 524.
    const auto* row = static_cast<const std::uint8_t*>(locked.bits) + static_cast<std::size_t>(locked.pitch) * y;
    for (std::uint32_t x = 0; x < info.width; ++x) {
      std::uint8_t* to = &rgba[(static_cast<std::size_t>(y) * info.width + x) * 4];
      to[0] = row[4 * x + 2];
      to[1] = row[4 * x + 1];
      to[2] = row[4 * x + 0];
      to[3] = info.format == platform::D3DFMT_A8R8G8B8 ? row[4 * x + 3] : 0xFF;
    }
  }
  // The pixels now live in rgba, so the texture can go before any of the returns below.
  texture->UnlockRect(0);
  texture->Release();
  if (!bgra) {
    std::printf("shown %u %u (format 0x%x not dumped)%s\n", info.width, info.height, info.format, time.c_str());
    return true;
  }
  std::FILE* pam = std::fopen(out.c_str(), "wb");
  if (!pam) return false;
  std::fprintf(pam, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", info.width, info.height);
  const bool written = std::fwrite(rgba.data(), 1, rgba.size(), pam) == rgba.size();
  // fclose comes first in the test, so the file is closed even after a short write; it also
  // reports buffered bytes that fail to go out.
  if (std::fclose(pam) != 0 || !written) return false;
  std::printf("shown %u %u%s\n", info.width, info.height, time.c_str());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The final 0 keeps a value the caller has already set. These come before the window and device
  // are created, which is when the drivers are chosen.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("GALLIUM_DRIVER", "softpipe", 0);
  int first = 1;
  const bool timed = argc > 1 && std::strcmp(argv[1], "-t") == 0;
  if (timed) ++first;
  if (!cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraImagePixels", false) ||
      !cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 64, 64), RequestedShaderVersions())) {
    std::fprintf(stderr, "image_pixels: no graphics device\n");
    return 2;
  }
  platform::Device* device = GetD3DDevice();
  std::vector<std::pair<std::string, std::string>> files;
  for (int i = first; i + 1 < argc; i += 2) files.emplace_back(argv[i], argv[i + 1]);
  // Standard input is read only when no file arguments are given; it splits at white space, so
  // paths there cannot contain spaces.
  if (argc <= first) {
    std::string in, out;
    while (std::cin >> in >> out) files.emplace_back(in, out);
  }
  for (const auto& [in, out] : files) {
    if (!Dump(device, in, out, timed)) {
      std::fprintf(stderr, "image_pixels: %s cannot be written\n", out.c_str());
      return 1;
    }
    // Each result reaches a reading program at once, and lines already printed survive a crash in
    // a later decode.
    std::fflush(stdout);
  }
  return 0;
}
