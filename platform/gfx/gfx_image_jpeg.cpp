// JPEG through TurboJPEG: colour and grey pictures straight into the texture, CMYK and
// YCCK ones (print work) through CMYK pixels converted here.
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/gfx/gfx_image_decode.h"

namespace platform {
namespace image {

namespace {

// One handle per thread, made anew after any error: a handle that failed inside a marker
// refuses every later file.
class JpegDecoder {
 public:
  ~JpegDecoder() { Drop(); }
  tjhandle Get() {
    if (!mHandle) mHandle = tjInitDecompress();
    return mHandle;
  }
  // Notes the reader's own words after `what` and drops the handle.
  GfxResult Fail(Target* t, const char* what) {
    std::string why = what;
    if (mHandle) why += std::string(" (") + tjGetErrorStr2(mHandle) + ")";
    Drop();
    return Refuse(t, why);
  }

 private:
  void Drop() {
    if (mHandle) tjDestroy(mHandle);
    mHandle = nullptr;
  }
  tjhandle mHandle = nullptr;
};

// CMYK pixels to BGRX in place of the texture's rows: each colour is what is left of
// white under its ink and the black. The inks are stored inverted (255: none), as
// Adobe's programs write them and as other readers take every CMYK JPEG, with or without
// Adobe's marker.
void CmykToBgra(const std::uint8_t* cmyk, int width, int rows, int columns, Target* t) {
  for (int y = 0; y < rows; ++y) {
    const std::uint8_t* from = cmyk + static_cast<std::size_t>(y) * width * 4;
    std::uint8_t* to = RowOf(t, static_cast<std::uint32_t>(y));
    for (int x = 0; x < columns; ++x, from += 4, to += 4) {
      const std::uint32_t c = from[0], m = from[1], yellow = from[2], k = from[3];
      to[0] = static_cast<std::uint8_t>((yellow * k + 127) / 255);
      to[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
      to[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
      to[3] = 0xFF;
    }
  }
}

}  // namespace

GfxResult DecodeJpeg(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info) {
  thread_local JpegDecoder decoder;
  if (size > 0xFFFFFFFFu) return Refuse(t, "its file is larger than 4 GiB");
  tjhandle handle = decoder.Get();
  if (!handle) return Refuse(t, "the JPEG reader could not start");
  const auto length = static_cast<unsigned long>(size);
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, data, length, &width, &height, &subsampling, &colorspace) != 0)
    return decoder.Fail(t, "its JPEG header is damaged");
  // Every 8 x 8 block of the first scan takes at least one bit.
  if (width <= 0 || height <= 0 || !Plausible(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), size, 512))
    return Refuse(t, SizeRefusal(static_cast<std::uint32_t>(std::max(width, 0)), static_cast<std::uint32_t>(std::max(height, 0)), size));
  info->width = static_cast<std::uint32_t>(width);
  info->height = static_cast<std::uint32_t>(height);
  info->format = D3DFMT_X8R8G8B8;
  info->fileKind = ImageFileKind::Jpg;
  GfxResult result = MakeTexture(t, info->width, info->height, D3DFMT_X8R8G8B8);
  if (Failed(result)) return result;
  std::uint8_t* bits = static_cast<std::uint8_t*>(t->locked.bits);
  int rows = static_cast<int>(std::min(t->textureHeight, info->height));
  int columns = static_cast<int>(std::min(t->textureWidth, info->width));
  const bool inks = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  if (!inks && columns == width && rows == height) {
    if (tjDecompress2(handle, data, length, bits, width, t->locked.pitch, height, TJPF_BGRA, 0) != 0)
      return decoder.Fail(t, "its JPEG data is damaged");
    return kGfxOk;
  }
  // Inks, or a texture smaller or larger than the image: decode aside, then copy or
  // convert the top-left part.
  std::vector<std::uint8_t> whole(static_cast<size_t>(width) * height * 4);
  if (tjDecompress2(handle, data, length, whole.data(), width, width * 4, height, inks ? TJPF_CMYK : TJPF_BGRA, 0) != 0)
    return decoder.Fail(t, "its JPEG data is damaged");
  if (inks) {
    CmykToBgra(whole.data(), width, rows, columns, t);
    return kGfxOk;
  }
  for (int y = 0; y < rows; ++y)
    std::memcpy(bits + static_cast<size_t>(t->locked.pitch) * y, &whole[static_cast<size_t>(y) * width * 4],
                static_cast<size_t>(columns) * 4);
  return kGfxOk;
}

}  // namespace image
}  // namespace platform
