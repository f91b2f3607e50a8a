// Run-length pictures: BMP's BI_RLE8 and BI_RLE4, which stb_image does not read, and the
// walk over a TGA's packets that stb_image does not make (it fills what is missing with
// zeros). A run that leaves its row or the picture, or data that ends before the picture
// is filled, refuses the file.
#include <algorithm>
#include <cstdio>

#include "platform/gfx/gfx_image_decode.h"

namespace platform {
namespace image {

namespace {

constexpr std::uint32_t kBmpRle8 = 1, kBmpRle4 = 2;

bool Say(std::string* refusal, const char* why) {
  *refusal = why;
  return false;
}

// Walks the runs of a BMP into palette indices, rows in file order (bottom-up unless the
// header says otherwise). Pixels the runs skip keep index 0. A row may be run up to its
// stored width, padded to whole 32-bit words, as writers encode whole stored rows; what
// lies past the picture's width is dropped.
class BmpRunReader {
 public:
  BmpRunReader(const std::uint8_t* data, std::size_t size, std::uint32_t width, std::uint32_t height, bool fourBits)
      : mData(data), mSize(size), mWidth(width), mHeight(height), mFourBits(fourBits),
        mRowPixels(fourBits ? (width + 7) / 8 * 8 : (width + 3) / 4 * 4),
        mIndices(static_cast<std::size_t>(width) * height, 0) {}

  // False with the reason when the runs do not make a whole picture.
  bool Read(std::size_t at, std::string* refusal) {
    mAt = at;
    while (mAt + 2 <= mSize) {
      const std::uint8_t count = mData[mAt], value = mData[mAt + 1];
      mAt += 2;
      const char* fault = count ? Run(count, value) : Escape(value);
      if (fault == kEnd) return true;
      if (fault) return Fail(fault, refusal);
    }
    // A picture whose last row is whole needs no end mark.
    if (mY >= mHeight || (mY + 1 == mHeight && mX >= mWidth)) return true;
    return Fail("its run-length data ends before the picture is filled", refusal);
  }

  const std::vector<std::uint8_t>& Indices() const { return mIndices; }

 private:
  static constexpr const char* kEnd = "";

  bool Fail(const char* fault, std::string* refusal) {
    char text[160];
    std::snprintf(text, sizeof text, "%s (at byte %zu)", fault, mAt);
    *refusal = text;
    return false;
  }

  // Room for `count` pixels from the cursor, or why there is none.
  const char* Room(std::uint32_t count) const {
    if (mY >= mHeight) return "a run of its run-length data goes past the end of the picture";
    if (mX + count > mRowPixels) return "a run of its run-length data goes past the end of its row";
    return nullptr;
  }

  void Put(std::uint8_t index) {
    if (mX < mWidth) mIndices[static_cast<std::size_t>(mY) * mWidth + mX] = index;
    ++mX;
  }

  const char* Run(std::uint32_t count, std::uint8_t value) {
    if (const char* fault = Room(count)) return fault;
    for (std::uint32_t i = 0; i < count; ++i) Put(mFourBits ? (i & 1 ? value & 15 : value >> 4) : value);
    return nullptr;
  }

  const char* Escape(std::uint8_t code) {
    switch (code) {
      case 0:  // end of line
        mX = 0;
        mY = std::min(mY + 1, mHeight);
        return nullptr;
      case 1:  // end of the picture
        return kEnd;
      case 2: {  // move right and on by rows
        if (mAt + 2 > mSize) return "its run-length data ends inside a move";
        mX += mData[mAt];
        mY += mData[mAt + 1];
        mAt += 2;
        if (mX > mRowPixels || mY >= mHeight) return "a move of its run-length data goes past the picture";
        return nullptr;
      }
      default: {  // pixels as they are, padded to a whole 16-bit word
        const std::size_t bytes = mFourBits ? (code + 1u) / 2 : code;
        if (mAt + bytes > mSize) return "its run-length data ends inside a run";
        if (const char* fault = Room(code)) return fault;
        const std::uint8_t* p = mData + mAt;
        for (std::uint32_t i = 0; i < code; ++i) Put(mFourBits ? (i & 1 ? p[i / 2] & 15 : p[i / 2] >> 4) : p[i]);
        mAt = std::min(mSize, mAt + (bytes + 1) / 2 * 2);
        return nullptr;
      }
    }
  }

  const std::uint8_t* mData;
  std::size_t mSize;
  std::size_t mAt = 0;
  std::uint32_t mWidth, mHeight;
  bool mFourBits;
  std::uint32_t mRowPixels;  // the stored row's pixels, its padding among them
  std::uint32_t mX = 0, mY = 0;
  std::vector<std::uint8_t> mIndices;
};

}  // namespace

bool DecodeBmpRuns(const std::uint8_t* data, std::size_t size, RgbaImage* out, std::string* refusal) {
  // File header, then an information header of at least 40 bytes (the 12-byte one of
  // OS/2 has no compression), then the palette.
  if (size < 54 || ReadU32(data + 14) < 40 || ReadU32(data + 14) > size - 14)
    return Say(refusal, "its BMP header is cut short");
  const std::uint32_t headerSize = ReadU32(data + 14), compression = ReadU32(data + 30);
  const std::uint32_t bits = ReadU16(data + 28), dataAt = ReadU32(data + 10);
  const std::int64_t width = static_cast<std::int32_t>(ReadU32(data + 18));
  const std::int64_t height = static_cast<std::int32_t>(ReadU32(data + 22));
  if ((compression == kBmpRle8 && bits != 8) || (compression == kBmpRle4 && bits != 4))
    return Say(refusal, "its run-length compression does not match its bits per pixel");
  const std::uint64_t w = width > 0 ? width : 0, h = height < 0 ? -height : height;
  // Two bytes of runs can skip a row of 255 pixels, four a block of 255 rows: a file of
  // real pictures holds far more than a byte for every 4096 pixels.
  if (!Plausible(w, h, size, 4096)) {
    *refusal = SizeRefusal(w, h, size);
    return false;
  }
  std::uint32_t colours = ReadU32(data + 46);
  if (colours == 0 || colours > (1u << bits)) colours = 1u << bits;
  const std::size_t paletteAt = 14 + static_cast<std::size_t>(headerSize);
  if (paletteAt + colours * 4u > size || dataAt > size || dataAt < paletteAt)
    return Say(refusal, "its palette or its pixel data lies outside the file");
  BmpRunReader reader(data, size, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), bits == 4);
  if (!reader.Read(dataAt, refusal)) return false;
  std::uint8_t palette[256][4] = {};
  for (std::uint32_t i = 0; i < colours; ++i) {
    const std::uint8_t* entry = data + paletteAt + 4 * i;  // blue, green, red, unused
    palette[i][0] = entry[2];
    palette[i][1] = entry[1];
    palette[i][2] = entry[0];
    palette[i][3] = 0xFF;
  }
  out->width = static_cast<std::uint32_t>(w);
  out->height = static_cast<std::uint32_t>(h);
  out->alpha = false;
  out->rgba.resize(static_cast<std::size_t>(w) * h * 4);
  const bool bottomUp = height > 0;
  for (std::uint64_t y = 0; y < h; ++y) {
    const std::uint8_t* row = reader.Indices().data() + (bottomUp ? h - 1 - y : y) * w;
    std::uint8_t* to = out->rgba.data() + y * w * 4;
    for (std::uint64_t x = 0; x < w; ++x, to += 4) std::copy(palette[row[x]], palette[row[x]] + 4, to);
  }
  return true;
}

bool TgaRunsFill(const std::uint8_t* data, std::size_t size, std::string* refusal) {
  if (size < 18) return Say(refusal, "its TGA header is cut short");
  const std::uint64_t pixelBytes = (data[16] + 7u) / 8;
  const std::uint64_t colourMap = data[1] ? static_cast<std::uint64_t>(ReadU16(data + 5)) * ((data[7] + 7u) / 8) : 0;
  const std::uint64_t pixels = static_cast<std::uint64_t>(ReadU16(data + 12)) * ReadU16(data + 14);
  std::uint64_t at = 18 + data[0] + colourMap, filled = 0;
  if (pixelBytes == 0) return Say(refusal, "its TGA header names no bits per pixel");
  while (filled < pixels) {
    if (at >= size) break;
    const std::uint8_t packet = data[at++];
    const std::uint64_t count = (packet & 0x7Fu) + 1;
    const std::uint64_t bytes = packet & 0x80 ? pixelBytes : count * pixelBytes;
    if (at + bytes > size) break;
    at += bytes;
    filled += count;
  }
  if (filled >= pixels) return true;
  char text[160];
  std::snprintf(text, sizeof text, "its run-length data ends after %llu of the %u x %u pixels its header declares",
                static_cast<unsigned long long>(filled), ReadU16(data + 12), ReadU16(data + 14));
  *refusal = text;
  return false;
}

}  // namespace image
}  // namespace platform
