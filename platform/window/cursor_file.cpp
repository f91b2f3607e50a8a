// Decoding of Windows cursor files: ".cur"/".ico" directories with DIB or PNG images,
// and ".ani" RIFF files of such icons. Every offset, size, count and index is checked
// against its chunk and the file in 64-bit arithmetic before it is used.
// Sections: reading helpers, DIB and PNG images, cursor directories, animated cursors.
#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/window/cursor.h"

namespace platform {

namespace {

// --- Reading helpers --------------------------------------------------------------------

std::uint32_t U16(const std::uint8_t* p) { return static_cast<std::uint32_t>(p[0] | p[1] << 8); }
// Assembled byte by byte, low byte first, so the address needs no alignment. The casts come before
// the shifts because a top byte of 0x80 or more would not fit a signed int when shifted by 24.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// A range of the file that has been checked to lie inside it.
struct Bytes {
  const std::uint8_t* data = nullptr;
  std::uint64_t size = 0;
  // Written with a subtraction so that no sum can wrap: size - offset is only taken once offset is
  // known to be within size. With size 100, offset 96 and count 8, the test is 8 <= 4 and fails.
  bool Has(std::uint64_t offset, std::uint64_t count) const { return offset <= size && count <= size - offset; }
  // Does no check of its own: the caller must have established the range with Has first.
  Bytes Sub(std::uint64_t offset, std::uint64_t count) const { return {data + offset, count}; }
};

// Returns false so that a decoder can report its reason and give up in one statement; why may be
// null.
bool Fail(std::string* why, const char* reason) {
  if (why) *why = reason;
  return false;
}

// --- DIB and PNG images -----------------------------------------------------------------

bool DecodePngImage(Bytes in, CursorFrame* frame, std::string* why) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  if (!ctx) return Fail(why, "out of memory");
  // Set before the header is read, so that an image over 256 on a side is refused there and the
  // buffer below stays within 256 * 256 * 4 = 262144 bytes.
  spng_set_image_limits(ctx.get(), kMaxCursorSide, kMaxCursorSide);
  spng_set_chunk_limits(ctx.get(), 1u << 20, 1u << 20);
  spng_ihdr ihdr;
  size_t size = 0;
  if (spng_set_png_buffer(ctx.get(), in.data, static_cast<size_t>(in.size)) != 0 ||
      spng_get_ihdr(ctx.get(), &ihdr) != 0 || spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size) != 0)
    return Fail(why, "damaged PNG image");
  std::vector<std::uint8_t> rgba(size);
  if (spng_decode_image(ctx.get(), rgba.data(), rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0)
    return Fail(why, "damaged PNG image");
  frame->width = static_cast<int>(ihdr.width);
  frame->height = static_cast<int>(ihdr.height);
  frame->argb.resize(static_cast<size_t>(ihdr.width) * ihdr.height);
  // Reorders the bytes R, G, B, A into one 0xAARRGGBB value: 10 20 30 80 (hex) becomes 0x80102030.
  for (size_t i = 0; i < frame->argb.size(); ++i)
    frame->argb[i] = std::uint32_t{rgba[i * 4 + 3]} << 24 | std::uint32_t{rgba[i * 4]} << 16 |
                     std::uint32_t{rgba[i * 4 + 1]} << 8 | rgba[i * 4 + 2];
  return true;
}

// A BITMAPINFOHEADER image: colour rows, then the 1-bit AND mask, both bottom-up and
// padded to 4 bytes; the header's height counts both.
bool DecodeDibImage(Bytes in, CursorFrame* frame, std::string* why) {
  if (!in.Has(0, 40)) return Fail(why, "image header cut");
  const std::uint32_t headerSize = U32(in.data);
  const std::int32_t width = static_cast<std::int32_t>(U32(in.data + 4));
  const std::int32_t doubleHeight = static_cast<std::int32_t>(U32(in.data + 8));
  const std::uint32_t bits = U16(in.data + 14);
  const std::uint32_t compression = U32(in.data + 16);
  const std::uint32_t coloursUsed = U32(in.data + 32);
  // The fixed 40 bytes had to be present before this field could be read; a longer header is
  // accepted, and the palette then starts after its stated size.
  if (headerSize < 40 || !in.Has(0, headerSize)) return Fail(why, "image header cut");
  // A negative height, which marks rows stored from the top, is refused here too. The height must
  // be even because it is halved: 64 means 32 colour rows and 32 mask rows.
  if (width < 1 || width > kMaxCursorSide || doubleHeight < 2 || doubleHeight % 2 != 0 ||
      doubleHeight / 2 > kMaxCursorSide)
    return Fail(why, "image size out of range");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return Fail(why, "unsupported bit count");
  if (compression != 0) return Fail(why, "compressed image");
  const std::uint64_t w = static_cast<std::uint64_t>(width), h = static_cast<std::uint64_t>(doubleHeight / 2);
  std::uint64_t paletteSize = 0;
  if (bits <= 8) {
    // Zero colours used means the full palette, such as 16 entries at 4 bits.
    paletteSize = coloursUsed ? coloursUsed : (1u << bits);
    if (paletteSize > (1u << bits)) return Fail(why, "palette too large");
  }
  const std::uint64_t paletteAt = headerSize;
  const std::uint64_t colourAt = paletteAt + paletteSize * 4;
  // Rounds the row's bits up to whole 32-bit units: 10 pixels at 24 bits are 240 bits, giving 8
  // units or 32 bytes.
  const std::uint64_t colourStride = (w * bits + 31) / 32 * 4;
  const std::uint64_t maskAt = colourAt + colourStride * h;
  const std::uint64_t maskStride = (w + 31) / 32 * 4;
  // The mask lies last, so this one check also covers the palette and colour rows before it. The
  // loops below index without further checks.
  if (!in.Has(maskAt, maskStride * h)) return Fail(why, "image data cut");

  frame->width = width;
  frame->height = static_cast<int>(h);
  frame->argb.assign(w * h, 0);
  bool anyAlpha = false;
  for (std::uint64_t y = 0; y < h; ++y) {
    // The file's last row is the top one, so y = 0 reads row h - 1 of both colours and mask.
    const std::uint8_t* row = in.data + colourAt + (h - 1 - y) * colourStride;
    const std::uint8_t* mask = in.data + maskAt + (h - 1 - y) * maskStride;
    for (std::uint64_t x = 0; x < w; ++x) {
      std::uint32_t colour = 0;
      if (bits == 32) {
        colour = U32(row + x * 4);
        anyAlpha = anyAlpha || (colour >> 24) != 0;
      } else if (bits == 24) {
        colour = row[x * 3] | row[x * 3 + 1] << 8 | static_cast<std::uint32_t>(row[x * 3 + 2]) << 16;
      } else {
        const std::uint64_t bit = x * bits;
        // The leftmost pixel sits in the highest bits of a byte. At 4 bits, x = 3 gives bit 12:
        // byte 1, shifted by 0, which is its low half.
        const std::uint32_t index = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index past a short palette reads as black.
        if (index < paletteSize) colour = U32(in.data + paletteAt + index * 4) & 0xFFFFFF;
      }
      const bool masked = (mask[x / 8] >> (7 - x % 8)) & 1;
      std::uint32_t& out = frame->argb[y * w + x];
      // Kept raw for now, since whether the alpha byte means anything is known only after all
      // pixels have been seen.
      if (bits == 32) out = colour;
      // The mask hides the pixel; under a set mask bit a colour would invert the screen,
      // which a colour cursor cannot do: such pixels are black.
      else out = masked ? ((colour & 0xFFFFFF) ? 0xFF000000u : 0) : (0xFF000000u | colour);
    }
  }
  // Left alone, such an image would be fully transparent. The pixels still hold their raw colours,
  // so the second pass can apply the same mask rule as for the lower bit counts.
  if (bits == 32 && !anyAlpha) {
    // 32-bit images without any alpha take it from the mask.
    for (std::uint64_t y = 0; y < h; ++y) {
      const std::uint8_t* mask = in.data + maskAt + (h - 1 - y) * maskStride;
      for (std::uint64_t x = 0; x < w; ++x) {
        std::uint32_t& out = frame->argb[y * w + x];
        const bool masked = (mask[x / 8] >> (7 - x % 8)) & 1;
        out = masked ? ((out & 0xFFFFFF) ? 0xFF000000u : 0) : (0xFF000000u | out);
      }
    }
  }
  return true;
}

// --- Cursor directories -----------------------------------------------------------------

// The entry nearest 32 x 32 of an icon or cursor directory.
bool DecodeDirectory(Bytes file, CursorFrame* frame, std::string* why) {
  // Serves whole files and the icon chunks of an animation alike; the offsets in the entries count
  // from the start of the range passed in.
  if (!file.Has(0, 6)) return Fail(why, "file too short");
  const std::uint32_t type = U16(file.data + 2);
  const std::uint32_t count = U16(file.data + 4);
  if (U16(file.data) != 0 || (type != 1 && type != 2)) return Fail(why, "not a cursor file");
  if (count == 0) return Fail(why, "no images");
  if (!file.Has(6, std::uint64_t{count} * 16)) return Fail(why, "directory cut");
  std::uint32_t best = 0;
  int bestDistance = 1 << 30;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = file.data + 6 + i * 16;
    // A side of 256 does not fit the byte and is stored as 0.
    const int w = entry[0] ? entry[0] : 256, h = entry[1] ? entry[1] : 256;
    const int distance = std::abs(w - 32) + std::abs(h - 32);
    // The strict comparison keeps the earlier entry on a tie: 16 x 16 and 48 x 48 both have
    // distance 32, so whichever comes first wins.
    if (distance < bestDistance) best = i, bestDistance = distance;
  }
  const std::uint8_t* entry = file.data + 6 + best * 16;
  const std::uint64_t size = U32(entry + 8), offset = U32(entry + 12);
  if (!file.Has(offset, size)) return Fail(why, "image outside the file");
  Bytes image = file.Sub(offset, size);
  static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The image's own first bytes choose the decoder; the directory entry does not tell the two
  // formats apart.
  const bool png = image.Has(0, 8) && std::memcmp(image.data, kPng, 8) == 0;
  if (!(png ? DecodePngImage(image, frame, why) : DecodeDibImage(image, frame, why))) return false;
  // Icons have no hotspot (those fields count planes and bits): their centre is used.
  frame->hotX = type == 2 ? static_cast<int>(U16(entry + 4)) : frame->width / 2;
  frame->hotY = type == 2 ? static_cast<int>(U16(entry + 6)) : frame->height / 2;
  // A hotspot outside the image moves to its edge, so 40 in a 32 pixel wide image becomes 31. Both
  // decoders ensure sides of at least 1, so the result is not negative.
  frame->hotX = std::min(frame->hotX, frame->width - 1);
  frame->hotY = std::min(frame->hotY, frame->height - 1);
  return true;
}

// --- Animated cursors -------------------------------------------------------------------

struct Chunk {
  // The fifth byte stays zero after the four-byte copy, which lets the names be compared with
  // strcmp.
  char id[5] = {};
  Bytes body;
};

// The chunks of a RIFF body, each inside it; odd sizes are padded by one byte (which
// the last chunk may lack).
bool ReadChunks(Bytes body, std::vector<Chunk>* chunks, std::string* why) {
  std::uint64_t at = 0;
  // Fewer than 8 bytes left cannot hold a chunk header; they are ignored and do not count as
  // damage.
  while (at + 8 <= body.size) {
    Chunk chunk;
    std::memcpy(chunk.id, body.data + at, 4);
    const std::uint64_t size = U32(body.data + at + 4);
    if (!body.Has(at + 8, size)) return Fail(why, "chunk outside its parent");
    chunk.body = body.Sub(at + 8, size);
    chunks->push_back(chunk);
    // A body of 5 bytes advances by 8 + 5 + 1 = 14. Without the padding byte at the end, this
    // passes the body's size by one, which simply ends the loop.
    at += 8 + size + (size & 1);
  }
  return true;
}

constexpr std::uint32_t kAniIconFrames = 1;
constexpr std::uint32_t kAniSequence = 2;

// Relies on the caller having checked the first 12 bytes, the RIFF and ACON marks included.
bool DecodeAni(Bytes file, CursorImage* image, std::string* why) {
  const std::uint64_t riffSize = U32(file.data + 4);
  // The RIFF size includes the four bytes of ACON, so the chunks begin at 12 and take riffSize - 4
  // bytes; a smaller size would wrap that subtraction.
  if (riffSize < 4 || !file.Has(8, riffSize)) return Fail(why, "RIFF size outside the file");
  std::vector<Chunk> chunks;
  if (!ReadChunks(file.Sub(12, riffSize - 4), &chunks, why)) return false;
  const Chunk* header = nullptr;
  const Chunk* rates = nullptr;
  const Chunk* sequence = nullptr;
  std::vector<Chunk> icons;
  // The pointers stay valid because the chunk vector no longer grows. A repeated chunk replaces
  // the earlier one, while icons from several lists add up in file order.
  for (const Chunk& chunk : chunks) {
    if (!std::strcmp(chunk.id, "anih")) header = &chunk;
    else if (!std::strcmp(chunk.id, "rate")) rates = &chunk;
    else if (!std::strcmp(chunk.id, "seq ")) sequence = &chunk;
    else if (!std::strcmp(chunk.id, "LIST") && chunk.body.Has(0, 4) && !std::memcmp(chunk.body.data, "fram", 4)) {
      std::vector<Chunk> inner;
      if (!ReadChunks(chunk.body.Sub(4, chunk.body.size - 4), &inner, why)) return false;
      for (const Chunk& c : inner)
        if (!std::strcmp(c.id, "icon")) icons.push_back(c);
    }
  }
  if (!header || header->body.size < 36) return Fail(why, "no animation header");
  const std::uint8_t* h = header->body.data;
  const std::uint32_t frames = U32(h + 4);
  std::uint32_t steps = U32(h + 8);
  const std::uint32_t defaultRate = U32(h + 28);
  const std::uint32_t flags = U32(h + 32);
  if (!(flags & kAniIconFrames)) return Fail(why, "raw frames are not supported");
  if (frames < 1 || frames > kMaxCursorFrames) return Fail(why, "frame count out of range");
  // Without a usable sequence the frames play once each in file order, and the header's step count
  // is ignored.
  if (!(flags & kAniSequence) || !sequence) steps = frames;
  if (steps < 1 || steps > kMaxCursorFrames) return Fail(why, "step count out of range");
  if (icons.size() < frames) return Fail(why, "frames missing");
  // The exact size is what keeps the reads at s * 4 below inside the chunk.
  if (rates && rates->body.size != std::uint64_t{steps} * 4) return Fail(why, "rate chunk does not fit the steps");
  if (sequence && sequence->body.size != std::uint64_t{steps} * 4 && (flags & kAniSequence))
    return Fail(why, "sequence chunk does not fit the steps");

  image->frames.resize(frames);
  for (std::uint32_t i = 0; i < frames; ++i)
    if (!DecodeDirectory(icons[i].body, &image->frames[i], why)) return false;
  image->steps.resize(steps);
  for (std::uint32_t s = 0; s < steps; ++s) {
    std::uint32_t frame = s;
    if ((flags & kAniSequence) && sequence) frame = U32(sequence->body.data + s * 4);
    if (frame >= frames) return Fail(why, "sequence names a missing frame");
    std::uint32_t jiffies = rates ? U32(rates->body.data + s * 4) : defaultRate;
    jiffies = std::clamp<std::uint32_t>(jiffies, 1, 60 * 60);  // 1/60 s each, at most a minute
    // The clamp keeps the product small and the time above zero: 1 jiffy gives 16 ms, 10 give 166
    // ms.
    image->steps[s] = {frame, jiffies * 1000 / 60};
  }
  return true;
}

}  // namespace

bool DecodeCursorFile(const std::uint8_t* data, std::size_t size, CursorImage* image, std::string* why) {
  *image = CursorImage();
  // Null data becomes an empty range, so the checks fail before anything is read.
  const Bytes file{data, data ? size : 0};
  bool ok = false;
  if (file.Has(0, 12) && !std::memcmp(data, "RIFF", 4) && !std::memcmp(data + 8, "ACON", 4)) {
    ok = DecodeAni(file, image, why);
  } else {
    image->frames.resize(1);
    image->steps.push_back({0, 0});
    ok = DecodeDirectory(file, &image->frames[0], why);
  }
  // A failure can come after some frames were already decoded; clearing them means the caller gets
  // a complete image or an empty one.
  if (!ok) *image = CursorImage();
  return ok;
}

}  // namespace platform
