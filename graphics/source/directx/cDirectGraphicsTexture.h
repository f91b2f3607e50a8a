// One device texture with the size of the image it came from and the texture matrix that
// maps the image area onto coordinates 0..1 (the device may allocate a larger texture).
#pragma once

#include <cstdint>
#include <string>

#include "graphics/source/directx/cMatrix.h"
#include "platform/gfx/gfx.h"

class cMemoryStream;

struct cTextureLock {
  void* bits = nullptr;
  std::int32_t pitch = 0;
  std::uint32_t height = 0;  // of level 0
};

class cDirectGraphicsTexture {
 public:
  cDirectGraphicsTexture();
  virtual ~cDirectGraphicsTexture();
  cDirectGraphicsTexture(const cDirectGraphicsTexture&) = delete;
  cDirectGraphicsTexture& operator=(const cDirectGraphicsTexture&) = delete;

  // Decodes the stream's bytes from its position to its end; false (logged with the
  // reader's reason) when no reader takes them, leaving no device texture.
  bool Load(cMemoryStream& stream, int formatCode, platform::Pool pool);
  // As Load, for the bytes of `file` (a resource as cResource::Describe names it): the
  // refusal names it, and is logged only while *reported is false, which it then sets.
  bool Load(cMemoryStream& stream, int formatCode, platform::Pool pool, const std::string& file, bool* reported);
  // The one log line of a refused image, in the same form.
  static void LogRefusal(platform::GfxResult result, const std::string& reason, const std::string* file,
                         bool* reported);
  bool Create(std::uint32_t width, std::uint32_t height, int formatCode, platform::Pool pool, bool renderTarget);
  bool CreateEx(std::uint32_t width, std::uint32_t height, int formatCode, std::uint32_t levels,
                std::uint32_t usage, platform::Pool pool);

  bool Lock(cTextureLock* out, std::uint32_t level, bool discard);
  platform::GfxResult Unlock(std::uint32_t level);
  void Fill(std::uint32_t argb);
  // The texture matrix, then the texture (possibly none) at the stage.
  void Bind(std::uint32_t stage);
  // Exchanges everything but the object itself, so a reload replaces the image behind
  // an object others point to.
  void Swap(cDirectGraphicsTexture& other);

  platform::Texture* GetD3DTexture() const { return mTexture; }
  const platform::SurfaceDesc& GetDesc() const { return mDesc; }
  std::uint32_t GetImageWidth() const { return mImageWidth; }
  std::uint32_t GetImageHeight() const { return mImageHeight; }
  cMatrix& GetMatrix() { return mMatrix; }
  const cMatrix& GetMatrix() const { return mMatrix; }

  // Takes a texture made elsewhere (the PVR reader): image size and level description.
  void Adopt(platform::Texture* texture, std::uint32_t imageWidth, std::uint32_t imageHeight);

  // The reader tried when no image decoder takes the bytes (PVR images); true when it
  // set the texture with Adopt.
  using FallbackReader = bool (*)(const unsigned char* bytes, std::uint64_t size, cDirectGraphicsTexture& texture);
  static void SetFallbackReader(FallbackReader reader);

 private:
  void Release();
  void ReadDesc();
  bool Decode(cMemoryStream& stream, int formatCode, platform::Pool pool, const std::string* file, bool* reported);

  platform::Texture* mTexture = nullptr;
  platform::SurfaceDesc mDesc;
  std::uint32_t mImageWidth = 0;
  std::uint32_t mImageHeight = 0;
  cMatrix mMatrix;
};

// The device format of an engine format code (0 and unknown codes: D3DFMT_UNKNOWN).
platform::Format ToD3DFormat(int formatCode);
// Bits per pixel of a format as the mode choice and pixel copies count them; 0 for others.
int GetFormatBits(platform::Format format);
void UnbindTexture(std::uint32_t stage);
