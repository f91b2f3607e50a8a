// PowerVR texture files (the 44- and 52-byte legacy headers) and PVRTC decompression:
// the reader that textures fall back to when no image decoder takes their bytes.
#pragma once

#include <cstdint>
#include <vector>

class cDirectGraphicsTexture;
class cMemoryStream;

// The decoded file, kept only while a texture loads. Levels of every surface follow
// each other in file order; PVRTC levels are already decompressed to R, G, B, A bytes.
struct cPvrImage {
  static constexpr int kMaxLevels = 16;
  struct cLevel {
    std::vector<unsigned char> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
  };
  int levelCount = 0;
  cLevel levels[kMaxLevels];
  int formatCode = 0;  // engine texture format code
};

// False for a header size, pixel type, bit count, twiddling or size that is not
// accepted, a cube map, more than 16 levels, or a level that runs past the data.
bool ReadPvr(const unsigned char* data, std::uint64_t size, cPvrImage& image);
bool ReadPvr(cMemoryStream& stream, cPvrImage& image);

// Decodes a PVRTC level (2 or 4 bits per pixel) of a power-of-two image to width x height
// pixels of R, G, B, A. `size` is the level's byte count; false when it is too short.
// Blocks wrap around the edges when `wrap` is set, else the edge blocks repeat.
bool DecompressPvrtc(const unsigned char* compressed, std::uint64_t size, bool twoBit, std::uint32_t width,
                     std::uint32_t height, bool wrap, unsigned char* out);

// Reads the stream's whole buffer (not from its position) into the texture, one level
// each; false when it is no accepted PVR file or the texture cannot be made or locked.
bool ReadPvrTexture(cDirectGraphicsTexture& texture, cMemoryStream& stream);
bool ReadPvrTexture(cDirectGraphicsTexture& texture, const unsigned char* data, std::uint64_t size);

// Installs ReadPvrTexture as the textures' fallback reader.
void RegisterPvrReader();
