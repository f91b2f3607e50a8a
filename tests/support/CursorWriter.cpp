/*
 * Assembles Windows cursor files byte by byte in strings, with numbers in little-endian order.
 * Pixels become a DIB or PNG image, CursorFile puts a directory in front of such images, and
 * AniFile wraps finished cursor files in RIFF chunks. Sizes and offsets are computed from the
 * strings already built, so the inner parts have to be complete before the outer ones. Arrow and
 * Ring draw pixels to feed in.
 */
#include "support/CursorWriter.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "platform/gfx/gfx_image.h"
#include "support/LittleEndian.h"

namespace cursor_writer {

namespace {
// The id must have four characters, hence the space in "seq ". RIFF aligns chunks to two bytes,
// but the size leaves the padding out: a 5 byte body is stored with size 5 and takes 14 bytes with
// its header.
std::string Chunk(const char* id, const std::string& body) {
  std::string out(id, 4);
  Append32(out, static_cast<std::uint32_t>(body.size()));
  out += body;
  if (body.size() & 1) out += '\0';
  return out;
}
}  // namespace

std::string DibImage(const Pixels& p, int bits) {
  std::vector<std::uint32_t> palette;
  if (bits <= 8) {
    for (std::uint32_t c : p.argb) {
      // Masked pixels count as black: under the AND mask a colour other than 0 would still alter
      // the screen.
      const std::uint32_t rgb = (c >> 24) ? c & 0xFFFFFF : 0;
      bool known = false;
      for (std::uint32_t k : palette) known = known || k == rgb;
      if (!known) palette.push_back(rgb);
    }
    palette.resize(std::size_t{1} << bits, 0);  // more colours than entries are cut off
  }
  std::string out;
  Append32(out, 40);
  Append32(out, static_cast<std::uint32_t>(p.width));
  // Doubled, because in a cursor the height covers the colour rows and the mask rows together.
  Append32(out, static_cast<std::uint32_t>(p.height * 2));
  Append16(out, 1);
  Append16(out, static_cast<std::uint32_t>(bits));
  for (int i = 0; i < 6; ++i) Append32(out, 0);
  for (std::uint32_t c : palette) Append32(out, c);
  // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, so 16 bytes.
  const std::size_t stride = (static_cast<std::size_t>(p.width) * bits + 31) / 32 * 4;
  const std::size_t maskStride = (static_cast<std::size_t>(p.width) + 31) / 32 * 4;
  std::string colours, mask;
  // DIB rows run from the bottom up, in the mask as well.
  for (int y = p.height - 1; y >= 0; --y) {
    std::string row(stride, '\0'), maskRow(maskStride, '\0');
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t c = p.argb[static_cast<std::size_t>(y) * p.width + x];
      const bool transparent = (c >> 24) == 0;
      // The leftmost pixel sits in the highest bit of its byte.
      if (transparent) maskRow[x / 8] = static_cast<char>(maskRow[x / 8] | (0x80 >> (x % 8)));
      if (bits == 32) {
        for (int i = 0; i < 4; ++i) row[x * 4 + i] = static_cast<char>((c >> (8 * i)) & 0xFF);
      } else if (bits == 24) {
        const std::uint32_t rgb = transparent ? 0 : c;
        for (int i = 0; i < 3; ++i) row[x * 3 + i] = static_cast<char>((rgb >> (8 * i)) & 0xFF);
      } else {
        const std::uint32_t rgb = transparent ? 0 : c & 0xFFFFFF;
        std::uint32_t index = 0;
        while (index < palette.size() && palette[index] != rgb) ++index;
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        // At 4 bits, pixel 0 shifts by 4 into the high half of the byte and pixel 1 by 0 into the
        // low half.
        row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - bits - bit % 8)));
      }
    }
    colours += row;
    mask += maskRow;
  }
  return out + colours + mask;
}

std::string PngImage(const Pixels& p) {
  char path[] = "/tmp/cursor_writer_XXXXXX";
  // Creates the file and fills in the unique name; the descriptor can be closed at once because
  // WritePng works by path.
  const int fd = mkstemp(path);
  if (fd < 0) return "";
  close(fd);
  std::string bytes;
  if (platform::WritePng(path, p.argb.data(), static_cast<std::uint32_t>(p.width), static_cast<std::uint32_t>(p.height))) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Reached after a failed write too, so no file is left behind; the result is then empty.
  std::remove(path);
  return bytes;
}

std::string CursorFile(const std::vector<Entry>& entries, int type) {
  std::string out;
  Append16(out, 0);
  Append16(out, static_cast<std::uint32_t>(type));
  Append16(out, static_cast<std::uint32_t>(entries.size()));
  // Images follow the 6 byte header and the 16 byte entries, in entry order. With two entries the
  // first image starts at 38.
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
  for (const Entry& e : entries) {
    // One byte per side: 256 is stored as 0, which the format reads as 256.
    out += static_cast<char>(e.width & 0xFF);
    out += static_cast<char>(e.height & 0xFF);
    out += '\0';
    out += '\0';
    Append16(out, static_cast<std::uint32_t>(e.hotX));
    Append16(out, static_cast<std::uint32_t>(e.hotY));
    Append32(out, static_cast<std::uint32_t>(e.image.size()));
    Append32(out, offset);
    offset += static_cast<std::uint32_t>(e.image.size());
  }
  for (const Entry& e : entries) out += e.image;
  return out;
}

std::string AniFile(const Animation& a) {
  const std::uint32_t steps =
      static_cast<std::uint32_t>(a.sequence.empty() ? a.frames.size() : a.sequence.size());
  std::string header;
  // The header's own size: nine 32-bit fields.
  Append32(header, 36);
  Append32(header, static_cast<std::uint32_t>(a.frames.size()));
  Append32(header, steps);
  for (int i = 0; i < 4; ++i) Append32(header, 0);  // size, bits, planes: taken from the frames
  Append32(header, a.defaultRate);
  // Bit 2 announces the "seq " chunk, so it is set exactly when that chunk is written below.
  Append32(header, a.flags | (a.sequence.empty() ? 0u : 2u));
  // The form type is part of the RIFF body and counts towards its size, as "fram" does in the
  // list.
  std::string body = "ACON" + Chunk("anih", header);
  auto list = [](const std::vector<std::uint32_t>& values) {
    std::string out;
    for (std::uint32_t v : values) Append32(out, v);
    return out;
  };
  if (!a.rates.empty()) body += Chunk("rate", list(a.rates));
  if (!a.sequence.empty()) body += Chunk("seq ", list(a.sequence));
  std::string frames = "fram";
  for (const std::string& f : a.frames) frames += Chunk("icon", f);
  body += Chunk("LIST", frames);
  return Chunk("RIFF", body);
}

Pixels Arrow() {
  Pixels p;
  p.width = p.height = 32;
  p.argb.assign(32 * 32, 0);
  // A right triangle from the tip at (1, 1): 20 rows high, each row one pixel wider.
  for (int y = 1; y <= 20; ++y)
    for (int x = 1; x <= y; ++x) {
      // The left column, the slanted side and the bottom row.
      const bool edge = x == 1 || x == y || y == 20;
      p.argb[static_cast<std::size_t>(y) * 32 + x] = edge ? 0xFFFFFFFFu : 0xFF000000u;
    }
  return p;
}

Pixels Ring(std::uint32_t argb) {
  Pixels p;
  p.width = p.height = 32;
  p.argb.assign(32 * 32, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int dx = x - 16, dy = y - 16, d = dx * dx + dy * dy;
      // Squared distances avoid a root; the band lies 8 to 13 pixels from (16, 16), so it spans
      // columns 3 to 29.
      if (d >= 8 * 8 && d <= 13 * 13) p.argb[static_cast<std::size_t>(y) * 32 + x] = argb;
    }
  return p;
}

}  // namespace cursor_writer
