// Run-length BMPs (BI_RLE8 and BI_RLE4), read by our own code: SDL's reader reads
// top-down runs upside down, and takes runs and moves that leave their row or the picture.
// A run that leaves its row (past the stored row's padding) or the picture, data that ends
// before the picture is filled, or a picture larger than its bytes could fill with runs,
// refuses the file. The runs are walked once to be sure of them before the texture is
// made, then again into it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gfx/gfx_image_decode.h"

namespace platform {
namespace image {

namespace {

constexpr std::uint32_t kBmpRle8 = 1, kBmpRle4 = 2;

// Walks the runs of a BMP, handing each pixel's palette index with its place (rows in
// file order: bottom-up unless the header says otherwise) to a sink, when there is one.
// Pixels the runs skip are not handed on. A row may be run up to its stored width, padded
// to whole 32-bit words, as writers encode whole stored rows; what lies past the picture's
// width is dropped.
class BmpRunReader {
 public:
  using Sink = void (*)(void* context, std::uint32_t x, std::uint32_t y, std::uint8_t index);

  BmpRunReader(const std::uint8_t* data, std::size_t size, std::uint32_t width, std::uint32_t height, bool fourBits,
               Sink sink = nullptr, void* context = nullptr)
      : mData(data), mSize(size), mWidth(width), mHeight(height), mFourBits(fourBits),
        mRowPixels(fourBits ? (width + 7) / 8 * 8 : (width + 3) / 4 * 4), mSink(sink), mContext(context) {}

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

  // Where the walk stopped: past the end of the picture's mark, or at the data's end.
  std::size_t At() const { return mAt; }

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
    if (mX < mWidth && mSink) mSink(mContext, mX, mY, index);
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
  Sink mSink;
  void* mContext;
  std::uint32_t mX = 0, mY = 0;
};

// Where the second walk puts its pixels: the texture, through the palette.
struct BmpRunTarget {
  Target* t;
  const std::uint32_t* palette;  // 0xFFRRGGBB
  std::uint32_t height;
  bool bottomUp;
};

void PutRunPixel(void* context, std::uint32_t x, std::uint32_t y, std::uint8_t index) {
  const auto* to = static_cast<const BmpRunTarget*>(context);
  if (x >= to->t->textureWidth) return;
  std::uint8_t* row = RowOf(to->t, to->bottomUp ? to->height - 1 - y : y);
  if (row) std::memcpy(row + 4 * x, &to->palette[index], 4);
}

}  // namespace

GfxResult DecodeBmpRuns(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info) {
  // File header, then an information header of at least 40 bytes (the 12-byte one of
  // OS/2 has no compression), then the palette.
  if (size < 54 || ReadU32(data + 14) < 40 || ReadU32(data + 14) > size - 14)
    return Refuse(t, "its BMP header is cut short");
  const std::uint32_t compression = ReadU32(data + 30);
  const std::uint32_t bits = ReadU16(data + 28), dataAt = ReadU32(data + 10);
  const std::int64_t width = static_cast<std::int32_t>(ReadU32(data + 18));
  const std::int64_t height = static_cast<std::int32_t>(ReadU32(data + 22));
  if ((compression == kBmpRle8 && bits != 8) || (compression == kBmpRle4 && bits != 4))
    return Refuse(t, "its run-length compression does not match its bits per pixel");
  const std::uint64_t w = width > 0 ? width : 0, h = height < 0 ? -height : height;
  if (!Plausible(w, h, size, kMaxImagePixels)) return Refuse(t, SizeRefusal(w, h, size));
  if (dataAt > size) return Refuse(t, "its pixel data lies outside the file");
  BmpPalette stored;
  const GfxResult found = FindBmpPalette(data, size, &stored, t);
  if (Failed(found)) return found;
  const auto width32 = static_cast<std::uint32_t>(w), height32 = static_cast<std::uint32_t>(h);
  {
    std::string fault;
    BmpRunReader check(data, size, width32, height32, bits == 4);
    if (!check.Read(dataAt, &fault)) return Refuse(t, fault);
    // A run fills at most 255 pixels for its two bytes. The pixels that the ends of lines
    // and of the picture and moves skip count against the bytes as if run, so a few bytes
    // cannot make the texture of a vast picture.
    const std::uint64_t runBytes = check.At() - dataAt;
    if (w * h > runBytes * 128) {
      char text[160];
      std::snprintf(text, sizeof text, "its size, %u x %u, is more than its %llu bytes of run-length data can hold",
                    width32, height32, static_cast<unsigned long long>(runBytes));
      return Refuse(t, text);
    }
  }
  // Entries past those stored are black, as are those past the header's count.
  std::uint32_t palette[256] = {};
  for (std::uint32_t i = 0; i < 256; ++i) palette[i] = 0xFF000000u;
  for (std::uint32_t i = 0; i < stored.stored; ++i) palette[i] = 0xFF000000u | (ReadU32(data + stored.at + 4 * i) & 0xFFFFFFu);
  info->width = width32;
  info->height = height32;
  info->format = D3DFMT_X8R8G8B8;
  info->fileKind = ImageFileKind::Bmp;
  GfxResult result = MakeTexture(t, width32, height32, info->format);
  if (Failed(result)) return result;
  // Pixels the runs skip show palette entry 0.
  const std::uint32_t columns = std::min(t->textureWidth, width32);
  for (std::uint32_t y = 0; y < height32; ++y) {
    std::uint32_t* row = reinterpret_cast<std::uint32_t*>(RowOf(t, y));
    if (row) std::fill(row, row + columns, palette[0]);
  }
  BmpRunTarget target{t, palette, height32, height > 0};
  std::string fault;
  BmpRunReader reader(data, size, width32, height32, bits == 4, &PutRunPixel, &target);
  reader.Read(dataAt, &fault);
  return kGfxOk;
}

}  // namespace image
}  // namespace platform
