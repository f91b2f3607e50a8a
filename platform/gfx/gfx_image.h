// Beside the graphics device, in the shape of D3DX 9: texture creation from image file
// bytes in memory (JPEG with CMYK and YCCK ones, PNG, BMP with its run-length forms, TGA,
// DDS with DXT1/3/5 and uncompressed formats; the kind is found from the bytes, never from
// a file name), and writing a PNG.
// Not here: effects, meshes, fonts, saving textures, palettes, colour keys, mip chains.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/gfx.h"

namespace platform {

constexpr std::uint32_t kDefaultSizeNonPow2 = 0xFFFFFFFEu;  // the image's own size
constexpr std::uint32_t kDefaultSize = 0xFFFFFFFFu;         // the image size rounded up to powers of 2
constexpr std::uint32_t kFilterNone = 1;

enum class ImageFileKind : std::uint32_t { Bmp = 0, Jpg = 1, Tga = 2, Png = 3, Dds = 4 };

struct ImageInfo {
  std::uint32_t width = 0, height = 0, depth = 1, mipLevels = 1;
  Format format = D3DFMT_UNKNOWN;  // the file's own format
  std::uint32_t resourceType = 3;  // texture
  ImageFileKind fileKind = ImageFileKind::Bmp;
};

// Decodes the bytes and makes a texture of `levels` (1 here) with the image in its top-left
// corner; format D3DFMT_UNKNOWN keeps the file's own format. kGfxInvalidData when the
// bytes are no image this reads (a damaged one among them), and then `refusal`, when
// given, says why in a phrase that follows "is not shown: ". Callable on any thread.
GfxResult CreateTextureFromFileInMemory(Device* device, const void* data, std::size_t size,
                                        std::uint32_t width, std::uint32_t height,
                                        std::uint32_t levels, std::uint32_t usage, Format format,
                                        Pool pool, std::uint32_t filter, std::uint32_t mipFilter,
                                        std::uint32_t colorKey, ImageInfo* info, Texture** texture,
                                        std::string* refusal = nullptr);

// Writes 0xAARRGGBB pixels (rows top-down) as an RGBA PNG file; false on failure.
bool WritePng(const std::string& path, const std::uint32_t* pixels, std::uint32_t width,
              std::uint32_t height);

}  // namespace platform
