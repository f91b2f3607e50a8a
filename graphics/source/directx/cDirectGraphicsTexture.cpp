/*
 * Holds one Direct3D texture with its description, the size of the picture in it and a matrix that
 * scales texture coordinates to that picture. Content comes from an encoded image in a stream,
 * from an empty texture of a given size, or from a finished texture handed over by a fallback
 * reader. Each of these paths first releases the old texture and then reads the description again
 * if it succeeds. Bind later sends matrix and texture to the device together.
 */
#include "graphics/source/directx/cDirectGraphicsTexture.h"

#include <utility>

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/gfx/gfx_image.h"

static const char kLogSource[] = "..\\..\\graphics\\source\\directx\\cDirectGraphicsTexture.cpp";

namespace {
// One reader for the whole process; while it is null, an image the platform cannot decode simply
// fails to load.
cDirectGraphicsTexture::FallbackReader gFallbackReader = nullptr;
}

platform::Format ToD3DFormat(int code) {
  using namespace platform;
  switch (code) {
    case 1: return D3DFMT_R8G8B8;
    case 2: return D3DFMT_A8R8G8B8;
    case 3: return D3DFMT_X8R8G8B8;
    case 4: return D3DFMT_R5G6B5;
    case 5: return D3DFMT_A1R5G5B5;
    case 6: return D3DFMT_A4R4G4B4;
    case 7: return D3DFMT_L8;
    case 8: return D3DFMT_L16;
    case 9: return D3DFMT_V8U8;
    case 10: return D3DFMT_V16U16;
    case 11: return D3DFMT_A16B16G16R16;
    case 12: return D3DFMT_DXT1;
    case 13: return D3DFMT_DXT3;
    case 14: return D3DFMT_DXT5;
    // Code 0 and any code outside 1 to 14 end here, which leaves the choice of format to the
    // loader.
    default: return D3DFMT_UNKNOWN;
  }
}

int GetFormatBits(platform::Format format) {
  using namespace platform;
  switch (format) {
    case D3DFMT_R8G8B8: return 24;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_V16U16: return 32;
    case D3DFMT_R5G6B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return 16;
    // Formats not listed, the compressed ones among them, count as 0 bits. ChooseDisplayMode
    // therefore ranks such a mode lowest.
    default: return 0;
  }
}

void UnbindTexture(std::uint32_t stage) {
  if (platform::Device* device = GetD3DDevice()) device->SetTexture(stage, nullptr);
}

void cDirectGraphicsTexture::SetFallbackReader(FallbackReader reader) { gFallbackReader = reader; }

cDirectGraphicsTexture::cDirectGraphicsTexture() = default;

cDirectGraphicsTexture::~cDirectGraphicsTexture() { Release(); }

void cDirectGraphicsTexture::Release() {
  // Gives up this object's reference only; description, picture size and matrix keep their values
  // until the caller sets them.
  if (mTexture) mTexture->Release();
  mTexture = nullptr;
}

void cDirectGraphicsTexture::ReadDesc() {
  // Cleared first, so without a texture the description is the default one and not that of the
  // texture before.
  mDesc = platform::SurfaceDesc();
  if (mTexture) mTexture->GetLevelDesc(0, &mDesc);
}

void cDirectGraphicsTexture::LogRefusal(platform::GfxResult result, const std::string& reason,
                                        const std::string* file, bool* reported) {
  // The flag belongs to the caller and outlives the call, so an image tried again and again is
  // logged once. Without a flag every refusal is logged.
  if (reported && *reported) return;
  if (reported) *reported = true;
  // The result first, as the log has always given it; then what an author needs to mend.
  if (file)
    LOG(kLogError, "Loading image failed: 0x%x: image %s is not shown: %s.\n", result, file->c_str(), reason.c_str());
  else
    LOG(kLogError, "Loading image failed: 0x%x: %s.\n", result, reason.c_str());
}

bool cDirectGraphicsTexture::Load(cMemoryStream& stream, int code, platform::Pool pool) {
  return Decode(stream, code, pool, nullptr, nullptr);
}

bool cDirectGraphicsTexture::Load(cMemoryStream& stream, int code, platform::Pool pool, const std::string& file,
                                  bool* reported) {
  return Decode(stream, code, pool, &file, reported);
}

bool cDirectGraphicsTexture::Decode(cMemoryStream& stream, int code, platform::Pool pool, const std::string* file,
                                    bool* reported) {
  if (code == 0) code = DefaultTextureFormat;
  // The old texture goes before decoding starts, so a failed load does not leave the previous
  // picture showing.
  Release();
  mImageWidth = mImageHeight = 0;
  mMatrix.SetIdentity();
  std::uint64_t position = stream.GetPosition();
  std::uint64_t size = stream.GetSize();
  const unsigned char* bytes = stream.GetBuffer() + position;
  // Everything from the stream's position to its end is the image. A position past the end gives
  // 0, where the unsigned subtraction would wrap to a huge count.
  std::uint64_t count = size > position ? size - position : 0;
  platform::ImageInfo info;
  platform::GfxResult result = platform::kGfxInvalidData;
  std::string refusal = "there is no graphics device";
  if (platform::Device* device = GetD3DDevice()) {
    // One mip level, the image's own size without rounding to powers of two, and no filtering.
    // info receives the size of the picture, which may differ from that of the texture made for
    // it.
    result = platform::CreateTextureFromFileInMemory(
        device, bytes, static_cast<std::size_t>(count), platform::kDefaultSizeNonPow2, platform::kDefaultSizeNonPow2,
        1, 0, ToD3DFormat(code), pool, platform::kFilterNone, platform::kFilterNone, 0, &info, &mTexture, &refusal);
  } else {
    result = platform::kGfxInvalidCall;
  }
  if (platform::Failed(result)) {
    mTexture = nullptr;
    // The reader gets this object to fill, and on success the code below uses its picture size and
    // description, so it has to set them, as Adopt does.
    if (!(count > 0 && gFallbackReader && gFallbackReader(bytes, count, *this))) {
      LogRefusal(result, refusal, file, reported);
      return false;
    }
  } else {
    mImageWidth = info.width;
    mImageHeight = info.height;
    ReadDesc();
  }
  mMatrix.SetIdentity();
  if (mDesc.width > 0 && mDesc.height > 0) {
    // Coordinates run from 0 to 1 over the picture, not the texture: a picture 300 wide in a
    // texture 512 wide gives 0.586, so u = 1 lands on the picture's right edge. Equal sizes give
    // 1.
    mMatrix.m[0][0] = static_cast<float>(mImageWidth) / static_cast<float>(mDesc.width);
    mMatrix.m[1][1] = static_cast<float>(mImageHeight) / static_cast<float>(mDesc.height);
  }
  return true;
}

void cDirectGraphicsTexture::Adopt(platform::Texture* texture, std::uint32_t imageWidth, std::uint32_t imageHeight) {
  // Takes over the caller's reference without adding one, so the caller must not release it. The
  // texture already held must not be passed in, since it is released first. The matrix is left
  // alone; Decode sets it after the reader returns.
  Release();
  mTexture = texture;
  mImageWidth = imageWidth;
  mImageHeight = imageHeight;
  ReadDesc();
}

bool cDirectGraphicsTexture::Create(std::uint32_t width, std::uint32_t height, int code, platform::Pool pool,
                                    bool renderTarget) {
  Release();
  mImageWidth = width;
  mImageHeight = height;
  mMatrix.SetIdentity();
  platform::Device* device = GetD3DDevice();
  platform::GfxResult result = platform::kGfxInvalidCall;
  // Direct3D accepts render targets in the default pool only, so such a texture must be released
  // before the device is reset.
  if (device)
    result = device->CreateTexture(width, height, 1, renderTarget ? platform::D3DUSAGE_RENDERTARGET : 0,
                                   ToD3DFormat(code), pool, &mTexture);
  if (platform::Failed(result)) {
    mTexture = nullptr;
    LOG(kLogError, "Create texture failed( %x )\n", result);
    ReadDesc();
    return false;
  }
  ReadDesc();
  return true;
}

bool cDirectGraphicsTexture::CreateEx(std::uint32_t width, std::uint32_t height, int code, std::uint32_t levels,
                                      std::uint32_t usage, platform::Pool pool) {
  Release();
  mImageWidth = width;
  mImageHeight = height;
  mMatrix.SetIdentity();
  platform::Device* device = GetD3DDevice();
  platform::GfxResult result = platform::kGfxInvalidCall;
  // Unlike Create, the caller picks levels and usage; 0 levels asks Direct3D for the full mip
  // chain.
  if (device) result = device->CreateTexture(width, height, levels, usage, ToD3DFormat(code), pool, &mTexture);
  if (platform::Failed(result)) {
    mTexture = nullptr;
    LOG(kLogError, "Create texture failed ( %x )\n", result);
    ReadDesc();
    return false;
  }
  ReadDesc();
  return true;
}

bool cDirectGraphicsTexture::Lock(cTextureLock* out, std::uint32_t level, bool discard) {
  if (!out) return false;
  *out = cTextureLock();
  if (!mTexture) return false;
  platform::LockedRect locked;
  // Discarding is meant for dynamic textures and gives up the old content, so the caller must then
  // write the whole level. Each successful lock needs an Unlock of the same level.
  if (platform::Failed(mTexture->LockRect(level, &locked, discard ? platform::D3DLOCK_DISCARD : 0))) return false;
  out->bits = locked.bits;
  // Bytes from one row to the next, which can be more than the pixels take up, so rows must be
  // stepped by this value.
  out->pitch = locked.pitch;
  out->height = mDesc.height;
  return true;
}

platform::GfxResult cDirectGraphicsTexture::Unlock(std::uint32_t level) {
  return mTexture ? mTexture->UnlockRect(level) : 0;
}

void cDirectGraphicsTexture::Fill(std::uint32_t argb) {
  platform::Device* device = GetD3DDevice();
  if (!mTexture || !device) return;
  platform::Surface* surface = nullptr;
  // The surface comes with a reference of its own, given back after the fill.
  if (platform::Failed(mTexture->GetSurfaceLevel(0, &surface))) return;
  device->ColorFill(surface, argb);
  surface->Release();
}

void cDirectGraphicsTexture::Bind(std::uint32_t stage) {
  platform::Device* device = GetD3DDevice();
  if (!device) return;
  // The matrix is sent with each bind, because the stage may still hold the scale of another
  // texture. An empty object binds null and so clears the stage.
  device->SetTransform(platform::D3DTS_TEXTURE0 + stage, &mMatrix);
  device->SetTexture(stage, mTexture);
}

void cDirectGraphicsTexture::Swap(cDirectGraphicsTexture& other) {
  if (&other == this) return;
  // Ownership changes hands without touching reference counts. Size, description and matrix must
  // move along, as the matrix is worked out from the other two. What is bound on the device stays
  // bound.
  std::swap(mTexture, other.mTexture);
  std::swap(mDesc, other.mDesc);
  std::swap(mImageWidth, other.mImageWidth);
  std::swap(mImageHeight, other.mImageHeight);
  std::swap(mMatrix, other.mMatrix);
}
