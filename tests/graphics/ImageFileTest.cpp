// Image files as content authors bring them: BMPs of every header and row order, run-length
// BMPs and TGAs, TGAs of every pixel form and origin, JPEGs of every sampling, coding and
// colour space, and damaged files, which are shown as ImageMagick shows them or refused one
// by one, with a true reason, and named once in the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GraphicsTestSupport.h"
#include "graphics/source/directx/cTextureResource.h"
#include "resource_man/source/cFileSource.h"
#include "support/LittleEndian.h"

namespace {

// A BMP of `bits` 8 (BI_RLE8) or 4 (BI_RLE4) per pixel, `height` negative for top-down
// rows, with 0xRRGGBB palette entries and `runs` as its pixel data.
std::string RunBmp(int bits, std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& palette,
                   const std::string& runs) {
  const std::uint32_t dataAt = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
  std::string out = "BM";
  Append32(out, dataAt + static_cast<std::uint32_t>(runs.size()));
  Append32(out, 0);
  Append32(out, dataAt);
  Append32(out, 40);
  Append32(out, static_cast<std::uint32_t>(width));
  Append32(out, static_cast<std::uint32_t>(height));
  Append16(out, 1);
  Append16(out, static_cast<std::uint32_t>(bits));
  Append32(out, bits == 8 ? 1 : 2);
  Append32(out, static_cast<std::uint32_t>(runs.size()));
  Append32(out, 2835);
  Append32(out, 2835);
  Append32(out, static_cast<std::uint32_t>(palette.size()));
  Append32(out, 0);
  for (std::uint32_t rgb : palette) Append32(out, rgb);  // blue, green, red, unused
  return out + runs;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

const std::vector<std::uint32_t> kPalette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0x808080};

// A 24 x 24 top-left TGA of type 10: each row a run of 12 pixels and 12 raw ones, then
// the TGA 2 footer.
std::string RunTga() {
  std::string out(18, '\0');
  out[2] = 10;
  out[12] = 24;
  out[14] = 24;
  out[16] = 24;
  out[17] = 0x20;
  for (int y = 0; y < 24; ++y) {
    out += static_cast<char>(0x80 | 11);
    out += Bytes({0x30, 0x20, static_cast<char>(0x10 + y)});  // blue, green, red
    out += static_cast<char>(11);
    for (int x = 12; x < 24; ++x) out += Bytes({x * 8, y * 8, 0x80});
  }
  return out + std::string(8, '\0') + "TRUEVISION-XFILE." + std::string(1, '\0');
}
constexpr std::size_t kRunTgaDataEnd = 18 + 24 * (4 + 1 + 36);

// A plain BMP of `header` 12 (OS/2), 40 or 124 bytes, `bits` a pixel and `height`
// negative for top-down rows. `values` are palette indices (1, 4 or 8 bits, with
// 0xRRGGBB `palette` entries, three bytes each under the OS/2 header), 0xAARRGGBB colours
// as 5-6-5 bit fields (16), as they are (24) or through a v5 alpha mask (32); with other
// `masks` of red, green, blue and alpha, written as given, 16 and 32-bit values are stored
// as they are. Rows top-down.
std::string PlainBmp(int header, int bits, std::int32_t width, std::int32_t height,
                     const std::vector<std::uint32_t>& palette, const std::vector<std::uint32_t>& values,
                     std::vector<std::uint32_t> masks = {}) {
  const bool stored = !masks.empty();
  const std::uint32_t rows = static_cast<std::uint32_t>(height < 0 ? -height : height);
  const std::uint32_t w = static_cast<std::uint32_t>(width);
  const std::uint32_t stride = (w * static_cast<std::uint32_t>(bits) + 31) / 32 * 4;
  std::string pixels;
  for (std::uint32_t n = 0; n < rows; ++n) {
    const std::uint32_t y = height < 0 ? n : rows - 1 - n;
    std::string row(stride, '\0');
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint32_t v = values[y * w + x];
      if (bits < 8) {
        row[x * bits / 8] = static_cast<char>(row[x * bits / 8] | v << (8 - bits - x * bits % 8));
      } else if (bits == 8) {
        row[x] = static_cast<char>(v);
      } else if (bits == 16) {
        const std::uint32_t c = stored ? v : (v >> 8 & 0xF800) | (v >> 5 & 0x7E0) | (v >> 3 & 0x1F);
        row[2 * x] = static_cast<char>(c);
        row[2 * x + 1] = static_cast<char>(c >> 8);
      } else {
        for (int i = 0; i < bits / 8; ++i) row[x * bits / 8 + i] = static_cast<char>(v >> (8 * i));
      }
    }
    pixels += row;
  }
  std::string info;
  if (header == 12) {
    Append32(info, 12);
    Append16(info, w);
    Append16(info, static_cast<std::uint32_t>(height));
    Append16(info, 1);
    Append16(info, static_cast<std::uint32_t>(bits));
  } else {
    Append32(info, static_cast<std::uint32_t>(header));
    Append32(info, w);
    Append32(info, static_cast<std::uint32_t>(height));
    Append16(info, 1);
    Append16(info, static_cast<std::uint32_t>(bits));
    Append32(info, bits == 16 || bits == 32 ? 3 : 0);
    Append32(info, static_cast<std::uint32_t>(pixels.size()));
    Append32(info, 2835);
    Append32(info, 2835);
    Append32(info, static_cast<std::uint32_t>(palette.size()));
    Append32(info, 0);
    if (masks.empty())
      masks = {bits == 16 ? 0xF800u : 0xFF0000u, bits == 16 ? 0x7E0u : 0xFF00u, bits == 16 ? 0x1Fu : 0xFFu,
               bits == 32 ? 0xFF000000u : 0};
    for (int i = 0; i < (header == 40 ? (bits == 16 || bits == 32 ? 3 : 0) : 4); ++i) Append32(info, masks[i]);
    if (header > 40) info += "BGRs" + std::string(static_cast<std::size_t>(header) - 40 - 16 - 4, '\0');
  }
  for (std::uint32_t rgb : palette) {
    info += Bytes({static_cast<int>(rgb & 0xFF), static_cast<int>(rgb >> 8 & 0xFF), static_cast<int>(rgb >> 16 & 0xFF)});
    if (header != 12) info += '\0';
  }
  const std::uint32_t dataAt = 14 + static_cast<std::uint32_t>(info.size());
  std::string out = "BM";
  Append32(out, dataAt + static_cast<std::uint32_t>(pixels.size()));
  Append32(out, 0);
  Append32(out, dataAt);
  return out + info + pixels;
}

// PlainBmp's BMP of a 40-byte header and bit fields made one of BI_ALPHABITFIELDS: its
// alpha mask follows the other three.
std::string AlphaBitFieldsBmp(int bits, std::int32_t width, std::int32_t height, const std::vector<std::uint32_t>& values,
                              const std::vector<std::uint32_t>& masks) {
  std::string out = PlainBmp(40, bits, width, height, {}, values, masks);
  std::string alpha;
  Append32(alpha, masks[3]);
  out.insert(66, alpha);
  out[30] = 6;
  std::string sizes;
  Append32(sizes, static_cast<std::uint32_t>(out.size()));
  Append32(sizes, 0);
  Append32(sizes, 70);
  return out.replace(2, 12, sizes);
}

// An uncompressed TGA: `type` 1 (`bits` 8, indices from `first` into `map`, entries of
// `mapBits`), 2 or 3 (`values` as pixels of `bits`), `descriptor` its origin and attribute
// bits; `values` in the file's order, 16-bit ones as they are, others 0xAARRGGBB.
std::string PlainTga(int type, int bits, int descriptor, int width, int height, const std::vector<std::uint32_t>& values,
                     int first = 0, int mapBits = 0, const std::vector<std::uint32_t>& map = {}) {
  auto put = [](std::string& out, std::uint32_t v, int size) {
    if (size == 16) Append16(out, v);
    else for (int i = 0; i < size / 8; ++i) out += static_cast<char>(v >> (8 * i));
  };
  std::string out = Bytes({0, type == 1 ? 1 : 0, type});
  Append16(out, static_cast<std::uint32_t>(first));
  Append16(out, static_cast<std::uint32_t>(map.size()));
  out += static_cast<char>(mapBits);
  Append32(out, 0);
  Append16(out, static_cast<std::uint32_t>(width));
  Append16(out, static_cast<std::uint32_t>(height));
  out += static_cast<char>(bits);
  out += static_cast<char>(descriptor);
  for (std::uint32_t entry : map) put(out, entry, mapBits);
  for (std::uint32_t v : values) put(out, v, bits);
  return out;
}

// The texel as 0xAARRGGBB, its alpha as stored.
std::uint32_t RawTexel(cDirectGraphicsTexture& texture, std::uint32_t x, std::uint32_t y) {
  cTextureLock lock;
  if (!texture.Lock(&lock, 0, false)) return 0;
  std::uint32_t value;
  std::memcpy(&value, static_cast<std::uint8_t*>(lock.bits) + static_cast<std::size_t>(lock.pitch) * y + 4 * x, 4);
  texture.Unlock(0);
  return value;
}

std::uint32_t Texel(cDirectGraphicsTexture& texture, std::uint32_t x, std::uint32_t y) {
  return RawTexel(texture, x, y) | 0xFF000000u;
}

// The largest difference of a channel, alpha among them, between two 0xAARRGGBB colours.
int WorstChannel(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)));
  return worst;
}

std::string Fixture(const std::string& name) { return ReadFileText(VELMORA_FIXTURES "/images/" + name); }

// The colour JPEG fixture with the counts of its first Huffman table made impossible:
// the reader fails inside the table's marker.
std::string JpegWithBogusHuffmanTable() {
  std::string bytes = Fixture("colour.jpg");
  const std::size_t dht = bytes.find("\xFF\xC4");
  if (dht == std::string::npos || dht + 5 + 16 > bytes.size()) return "";
  for (std::size_t i = 0; i < 16; ++i) bytes[dht + 5 + i] = '\xFF';
  return bytes;
}

// The largest difference of a colour channel between two textures of the same size.
int WorstDifference(cDirectGraphicsTexture& a, cDirectGraphicsTexture& b) {
  int worst = 0;
  for (std::uint32_t y = 0; y < a.GetImageHeight(); ++y)
    for (std::uint32_t x = 0; x < a.GetImageWidth(); ++x)
      worst = std::max(worst, WorstChannel(Texel(a, x, y), Texel(b, x, y)));
  return worst;
}

// A progressive JPEG with its last scan given `extra` more times: each copy is one more
// pass over the picture.
std::string JpegWithRepeatedScan(const char* fixture, int extra) {
  const std::string bytes = Fixture(fixture);
  const std::size_t last = bytes.rfind("\xFF\xDA");
  if (last == std::string::npos || bytes.size() < last + 2) return "";
  std::string out = bytes.substr(0, bytes.size() - 2);
  const std::string scan = bytes.substr(last, bytes.size() - 2 - last);
  for (int i = 0; i < extra; ++i) out += scan;
  return out + "\xFF\xD9";
}

// The colour JPEG fixture (baseline, 8-bit samples) under another frame marker and sample
// precision, as a 12-bit or a lossless file starts.
std::string JpegWithFrame(int marker, int precision) {
  std::string bytes = Fixture("colour.jpg");
  const std::size_t sof = bytes.find("\xFF\xC0");
  if (sof == std::string::npos || sof + 5 > bytes.size()) return "";
  bytes[sof + 1] = static_cast<char>(marker);
  bytes[sof + 4] = static_cast<char>(precision);
  return bytes;
}

class ImageFileTest : public GraphicsTest {
 protected:
  // Loads the bytes and compares every texel with `expected` (0xAARRGGBB, rows top-down),
  // alpha among them when `alpha`, each channel within `tolerance`.
  void ExpectPixels(const std::string& bytes, std::uint32_t width, std::uint32_t height,
                    const std::vector<std::uint32_t>& expected, bool alpha, int tolerance = 0) {
    cDirectGraphicsTexture texture;
    ASSERT_TRUE(LoadTexture(texture, bytes));
    ASSERT_EQ(texture.GetImageWidth(), width);
    ASSERT_EQ(texture.GetImageHeight(), height);
    EXPECT_EQ(texture.GetDesc().format, alpha ? platform::D3DFMT_A8R8G8B8 : platform::D3DFMT_X8R8G8B8);
    for (std::uint32_t y = 0; y < height; ++y) {
      for (std::uint32_t x = 0; x < width; ++x) {
        const std::uint32_t got = alpha ? RawTexel(texture, x, y) : Texel(texture, x, y), want = expected[y * width + x];
        EXPECT_LE(WorstChannel(got, want), tolerance)
            << std::hex << "x " << x << ", y " << y << ": 0x" << got << " for 0x" << want;
      }
    }
  }

  // The fixture NAME.jpg shows the pixels of NAME.rgb.png, ImageMagick's reading of it,
  // each colour channel within 2.
  void ExpectShownAsItsReading(const std::string& name) {
    LogCapture log;
    cDirectGraphicsTexture jpeg, expected;
    ASSERT_TRUE(LoadTexture(jpeg, Fixture(name + ".jpg"))) << log.Text();
    ASSERT_TRUE(LoadTexture(expected, Fixture(name + ".rgb.png")));
    ASSERT_EQ(jpeg.GetImageWidth(), expected.GetImageWidth());
    ASSERT_EQ(jpeg.GetImageHeight(), expected.GetImageHeight());
    EXPECT_LE(WorstDifference(jpeg, expected), 2);
  }

  // The bytes are refused, leaving no texture, with one log line that gives the reason.
  void ExpectRefused(const std::string& bytes, const std::string& reason) {
    LogCapture log;
    cDirectGraphicsTexture texture;
    EXPECT_FALSE(LoadTexture(texture, bytes));
    EXPECT_EQ(texture.GetD3DTexture(), nullptr);
    const std::string text = log.Text();
    EXPECT_EQ(CountOf(text, "Loading image failed: 0x88760b59: "), 1) << text;
    EXPECT_NE(text.find(reason), std::string::npos) << text;
  }
  struct Refusal {
    std::string what, bytes, reason;
  };
  static Refusal FixtureRefused(const char* file, const char* reason) { return {file, Fixture(file), reason}; }
  void ExpectEachRefused(const std::vector<Refusal>& cases) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      ExpectRefused(c.bytes, c.reason);
    }
  }

};

TEST_F(ImageFileTest, RunLengthBmpsAreReadInBothRowOrders) {
  ASSERT_TRUE(CreateDevice());
  // Four by three: a run, an absolute run of odd length (with its pad byte), an end of
  // line, a move, and an end of picture that leaves the rest at palette entry 0.
  const std::string rle8 = Bytes({4, 1, 0, 0,                    // file row 0: four of red
                                  0, 3, 2, 3, 1, 0, 1, 2, 0, 0,  // row 1: green, blue, red, then green
                                  2, 3, 0, 2, 1, 0,              // row 2: two blue, move right 1
                                  0, 1});
  // Five by two in four bits: a run alternating two nibbles, an absolute run of five
  // nibbles padded to a whole word.
  const std::string rle4 = Bytes({5, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1});
  const std::uint32_t K = 0xFF000000u, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu;
  const std::uint32_t Y = 0xFFFFFF00u, C = 0xFF00FFFFu, M = 0xFFFF00FFu, E = 0xFF808080u;
  const struct {
    const char* what;
    std::string bytes;
    std::uint32_t width, height;
    std::vector<std::uint32_t> fileRows;  // in the order the file stores them
  } cases[] = {
      {"RLE8", RunBmp(8, 4, 3, kPalette, rle8), 4, 3, {R, R, R, R, G, B, R, G, B, B, K, K}},
      {"RLE8 top-down", RunBmp(8, 4, -3, kPalette, rle8), 4, 3, {R, R, R, R, G, B, R, G, B, B, K, K}},
      {"RLE4", RunBmp(4, 5, 2, kPalette, rle4), 5, 2, {R, G, R, G, R, B, Y, C, M, E}},
      {"RLE4 top-down", RunBmp(4, 5, -2, kPalette, rle4), 5, 2, {R, G, R, G, R, B, Y, C, M, E}},
      // Writers run whole stored rows, padded to 32 bits: what lies past the width is dropped.
      {"RLE8 run into the row's padding", RunBmp(8, 3, 1, kPalette, Bytes({4, 1, 0, 1})), 3, 1, {R, R, R}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cDirectGraphicsTexture texture;
    ASSERT_TRUE(LoadTexture(texture, c.bytes));
    EXPECT_EQ(texture.GetImageWidth(), c.width);
    EXPECT_EQ(texture.GetImageHeight(), c.height);
    EXPECT_EQ(texture.GetDesc().format, platform::D3DFMT_X8R8G8B8);
    const bool topDown = std::strstr(c.what, "top-down") != nullptr;
    for (std::uint32_t row = 0; row < c.height; ++row) {
      const std::uint32_t y = topDown ? row : c.height - 1 - row;
      for (std::uint32_t x = 0; x < c.width; ++x)
        EXPECT_EQ(Texel(texture, x, y), c.fileRows[row * c.width + x]) << "file row " << row << ", x " << x;
    }
  }
  // The move of RLE8 lands at (3, 2) of the file's rows, the picture's last: a pixel there.
  const std::string moved = Bytes({4, 1, 0, 0, 0, 0, 0, 2, 3, 0, 1, 3, 0, 1});
  cDirectGraphicsTexture texture;
  ASSERT_TRUE(LoadTexture(texture, RunBmp(8, 4, 3, kPalette, moved)));
  EXPECT_EQ(Texel(texture, 3, 0), B);
  EXPECT_EQ(Texel(texture, 2, 0), K);
}

TEST_F(ImageFileTest, DamagedRunLengthBmpsAreRefusedWithTheirFault) {
  ASSERT_TRUE(CreateDevice());
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"run past its row", RunBmp(8, 4, 2, kPalette, Bytes({5, 1, 0, 1})), "past the end of its row"},
      {"absolute run past its row", RunBmp(8, 4, 2, kPalette, Bytes({0, 5, 1, 1, 1, 1, 1, 0, 0, 1})),
       "past the end of its row"},
      {"RLE4 run past its stored row", RunBmp(4, 3, 1, kPalette, Bytes({9, 0x11, 0, 1})), "past the end of its row"},
      {"run past the picture", RunBmp(8, 4, 1, kPalette, Bytes({4, 1, 0, 0, 2, 1, 0, 1})),
       "past the end of the picture"},
      {"move past the picture", RunBmp(8, 4, 2, kPalette, Bytes({0, 2, 0, 2, 0, 1})), "move"},
      {"data ending before the picture is filled", RunBmp(8, 4, 3, kPalette, Bytes({4, 1, 0, 0, 4, 2})),
       "ends before the picture is filled"},
      {"absolute run cut short", RunBmp(8, 4, 1, kPalette, Bytes({0, 4, 1, 2})), "ends inside a run"},
      {"move cut short", RunBmp(8, 4, 2, kPalette, Bytes({0, 2, 1})), "ends inside a move"},
      {"RLE4 with 8 bits per pixel", RunBmp(8, 4, 1, kPalette, Bytes({0, 1})).replace(30, 1, 1, '\x02'),
       "does not match"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.bytes, c.reason);
  }
}

TEST_F(ImageFileTest, RunLengthBmpsDeclaringMorePixelsThanTheirRunsCouldFillAreRefused) {
  ASSERT_TRUE(CreateDevice());
  // Runs fill at most 255 pixels for two bytes; what the codes skip counts as run.
  std::string lineEnds, moves;
  for (int i = 0; i < 511; ++i) lineEnds += Bytes({0, 0});
  for (int i = 0; i < 7; ++i) moves += Bytes({0, 2, 255, 255});
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"8 KB whose first code ends the picture",
       RunBmp(8, 5792, 5792, kPalette, Bytes({0, 1}) + std::string(8192 - 14 - 40 - 4 * kPalette.size() - 2, '\0')),
       "its size, 5792 x 5792, is more than its 2 bytes of run-length data can hold"},
      {"ends of lines", RunBmp(8, 2048, 512, kPalette, lineEnds + Bytes({0, 1})),
       "its size, 2048 x 512, is more than its 1024 bytes of run-length data can hold"},
      {"moves", RunBmp(4, 4096, 2048, kPalette, moves + Bytes({0, 1})),
       "its size, 4096 x 2048, is more than its 30 bytes of run-length data can hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.bytes, c.reason);
  }
  // Half the rows run whole, the rest ended: within what its bytes could fill.
  std::string half;
  for (int i = 0; i < 64; ++i) half += Bytes({255, 1, 0, 0});
  cDirectGraphicsTexture texture;
  ASSERT_TRUE(LoadTexture(texture, RunBmp(8, 255, 128, kPalette, half + Bytes({0, 1}))));
  EXPECT_EQ(Texel(texture, 254, 127), 0xFFFF0000u);
  EXPECT_EQ(Texel(texture, 0, 0), 0xFF000000u);
}

TEST_F(ImageFileTest, RunLengthTgasCutShortOrWithAFlippedSizeBitAreRefused) {
  ASSERT_TRUE(CreateDevice());
  const std::string whole = RunTga();
  {
    cDirectGraphicsTexture texture;
    ASSERT_TRUE(LoadTexture(texture, whole));
    EXPECT_EQ(texture.GetImageWidth(), 24u);
    EXPECT_EQ(texture.GetImageHeight(), 24u);
    EXPECT_EQ(Texel(texture, 0, 5), 0xFF152030u);
    EXPECT_EQ(Texel(texture, 13, 2), 0xFF801068u);
  }
  std::vector<std::pair<std::string, std::string>> cases;
  for (std::size_t cut = 19; cut < kRunTgaDataEnd; cut += 37)
    cases.emplace_back("cut at " + std::to_string(cut), whole.substr(0, cut));
  cases.emplace_back("cut before the last pixel", whole.substr(0, kRunTgaDataEnd - 1));
  for (int bit : {0, 5, 10, 13}) {  // each makes the side larger
    for (std::size_t at : {12u, 14u}) {
      std::string flipped = whole;
      flipped[at + bit / 8] = static_cast<char>(flipped[at + bit / 8] ^ (1 << (bit % 8)));
      cases.emplace_back((at == 12 ? "width" : "height") + std::string(" bit ") + std::to_string(bit), flipped);
    }
  }
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ExpectRefused(c.second, "its run-length data ends after ");
  }
}

TEST_F(ImageFileTest, BmpsOfEveryHeaderAndRowOrderShowTheirPixels) {
  ASSERT_TRUE(CreateDevice());
  // Three by two, in colours of kPalette; OS/2 palettes are as long as their bits allow,
  // as their writers store them.
  const std::uint32_t K = 0xFF000000u, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, Y = 0xFFFFFF00u;
  const std::vector<std::uint32_t> indices = {1, 0, 1, 0, 1, 1};
  const std::vector<std::uint32_t> indices8 = {1, 2, 3, 4, 3, 2};
  std::vector<std::uint32_t> full4 = kPalette, full8 = kPalette;
  full4.resize(16, 0x654321);
  full8.resize(256, 0x123456);
  const std::vector<std::uint32_t> colours = {R, G, B, Y, K, 0xFF80C020u};
  const std::vector<std::uint32_t> alphas = {0x80FF0000u, 0x0000FF00u, 0xFF0000FFu, 0x40FFFF00u, 0xFF000000u, 0x01102030u};
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::uint32_t> expected;
    bool alpha;
    int tolerance = 0;  // 5 and 6 bits widened to 8 may round either way
  } cases[] = {
      {"OS/2 1-bit", PlainBmp(12, 1, 3, 2, {0x000000, 0xFF0000}, indices), {R, K, R, K, R, R}, false},
      {"OS/2 4-bit", PlainBmp(12, 4, 3, 2, full4, indices8), {R, G, B, Y, B, G}, false},
      {"OS/2 8-bit", PlainBmp(12, 8, 3, 2, full8, indices8), {R, G, B, Y, B, G}, false},
      {"top-down 1-bit", PlainBmp(40, 1, 3, -2, {0x000000, 0xFF0000}, indices), {R, K, R, K, R, R}, false},
      {"top-down 8-bit", PlainBmp(40, 8, 3, -2, kPalette, indices8), {R, G, B, Y, B, G}, false},
      {"top-down 16-bit", PlainBmp(40, 16, 3, -2, {}, colours), {R, G, B, Y, K, 0xFF84C221u}, false, 1},
      {"top-down 24-bit", PlainBmp(40, 24, 3, -2, {}, colours), colours, false},
      {"top-down 32-bit v5 alpha", PlainBmp(124, 32, 3, -2, {}, alphas), alphas, true},
      {"bottom-up 32-bit v5 alpha", PlainBmp(124, 32, 3, 2, {}, alphas), alphas, true},
      // Ten bits a channel, a form SDL has no pixel format for.
      {"32-bit v5 10-bit fields",
       PlainBmp(124, 32, 3, 2, {}, {0x3FF00000u, 0xFFC00u, 0x3FFu, 0x3FFFFFFFu, 0, 0x20080200u},
                {0x3FF00000u, 0xFFC00u, 0x3FFu, 0}),
       {R, G, B, 0xFFFFFFFFu, K, 0xFF808080u}, false},
      // Channels wider than 24 bits: full is 255 whatever the width.
      {"32-bit v5 28-bit red, 4-bit green",
       PlainBmp(124, 32, 3, 2, {}, {0xFFFFFFFFu, 0x7FFFFFF7u, 0, 0x1Fu, 0xFFFFFFF0u, 0x1234567Fu},
                {0xFFFFFFF0u, 0xFu, 0, 0}),
       {Y, 0xFF7F7700u, K, G, R, 0xFF12FF00u}, false},
      {"32-bit v5 grey of 32-bit masks",
       PlainBmp(124, 32, 3, 2, {}, {0xFFFFFFFFu, 0x80000000u, 0, 0x40000000u, 0xC0000000u, 0x01000000u},
                {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0}),
       {0xFFFFFFFFu, 0xFF808080u, K, 0xFF404040u, 0xFFBFBFBFu, 0xFF010101u}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPixels(c.bytes, 3, 2, c.expected, c.alpha, c.tolerance);
  }
}

TEST_F(ImageFileTest, IndexedBmpsWithoutAPaletteAreRefusedAndAShortOneShowsWhatItHolds) {
  ASSERT_TRUE(CreateDevice());
  const std::vector<std::uint32_t> indices = {1, 0, 1, 0, 1, 1}, indices8 = {1, 2, 3, 4, 3, 2};
  const std::string runs = Bytes({3, 1, 0, 0, 3, 2, 0, 1});
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } refused[] = {
      {"OS/2 1-bit", PlainBmp(12, 1, 3, 2, {}, indices), "a palette of 2 colours, and none is stored"},
      {"OS/2 8-bit", PlainBmp(12, 8, 3, 2, {}, indices8), "a palette of 256 colours, and none is stored"},
      {"4-bit", PlainBmp(40, 4, 3, 2, {}, indices8), "a palette of 16 colours, and none is stored"},
      {"8-bit top-down", PlainBmp(40, 8, 3, -2, {}, indices8), "a palette of 256 colours, and none is stored"},
      {"8-bit v5", PlainBmp(124, 8, 3, 2, {}, indices8), "a palette of 256 colours, and none is stored"},
      {"RLE8", RunBmp(8, 3, 2, {}, runs), "a palette of 256 colours, and none is stored"},
      {"RLE4", RunBmp(4, 3, 2, {}, Bytes({3, 0x11, 0, 0, 3, 0x22, 0, 1})), "a palette of 16 colours, and none is stored"},
      // A palette of 8 where the header implies 256: a pixel naming entry 9 would show
      // colours out of the pixels.
      {"8-bit naming past a short palette", PlainBmp(40, 8, 3, 2, kPalette, {1, 2, 9, 4, 3, 2}).replace(46, 1, 1, '\0'),
       "a pixel of it names a colour its palette does not hold"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.bytes, c.reason);
  }
  const std::uint32_t K = 0xFF000000u, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, Y = 0xFFFFFF00u;
  ExpectPixels(PlainBmp(40, 8, 3, 2, kPalette, indices8).replace(46, 1, 1, '\0'), 3, 2, {R, G, B, Y, B, G}, false);
  // Run-length pixels past a short palette are black, as those past a counted one.
  ExpectPixels(RunBmp(8, 3, 1, kPalette, Bytes({1, 1, 2, 12, 0, 1})).replace(46, 1, 1, '\0'), 3, 1, {R, K, K}, false);
}

TEST_F(ImageFileTest, AlphaBitFieldBmpsShowTheirPixelsThroughTheirOwnMasks) {
  ASSERT_TRUE(CreateDevice());
  const std::uint32_t K = 0xFF000000u, R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu;
  const std::vector<std::uint32_t> argb = {0x80FF0000u, 0x0000FF00u, 0xFF0000FFu, 0x40FFFF00u, 0xFF000000u, 0x01102030u};
  const std::uint32_t a8r8g8b8[] = {0xFF0000u, 0xFF00u, 0xFFu, 0xFF000000u};
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::uint32_t> expected;
    bool alpha;
  } cases[] = {
      {"32-bit A8R8G8B8", AlphaBitFieldsBmp(32, 3, 2, argb, {a8r8g8b8, a8r8g8b8 + 4}), argb, true},
      {"32-bit A8R8G8B8 top-down", AlphaBitFieldsBmp(32, 3, -2, argb, {a8r8g8b8, a8r8g8b8 + 4}), argb, true},
      {"32-bit B8G8R8A8",
       AlphaBitFieldsBmp(32, 3, 2, {0x0000FF80u, 0x00FF0000u, 0xFF0000FFu, 0x00FFFF40u, 0x000000FFu, 0x30201001u},
                         {0xFF00u, 0xFF0000u, 0xFF000000u, 0xFFu}),
       argb, true},
      {"32-bit A2R10G10B10",
       AlphaBitFieldsBmp(32, 3, 2, {0xFFF00000u, 0x400FFC00u, 0x800003FFu, 0x3FFFFFFFu, 0xC0000000u, 0xE0080200u},
                         {0x3FF00000u, 0xFFC00u, 0x3FFu, 0xC0000000u}),
       {R, 0x5500FF00u, 0xAA0000FFu, 0x00FFFFFFu, K, 0xFF808080u}, true},
      {"16-bit A4R4G4B4",
       AlphaBitFieldsBmp(16, 3, 2, {0x8F00u, 0x00F0u, 0xF00Fu, 0x4FF0u, 0xF000u, 0x0123u}, {0xF00u, 0xF0u, 0xFu, 0xF000u}),
       {0x88FF0000u, 0x0000FF00u, B, 0x44FFFF00u, K, 0x00112233u}, true},
      {"16-bit A1R5G5B5",
       AlphaBitFieldsBmp(16, 3, 2, {0xFC00u, 0x03E0u, 0x801Fu, 0xFFFFu, 0x8000u, 0x7FFFu}, {0x7C00u, 0x3E0u, 0x1Fu, 0x8000u}),
       {R, 0x0000FF00u, B, W, K, 0x00FFFFFFu}, true},
      {"32-bit without an alpha mask",
       AlphaBitFieldsBmp(32, 3, 2, {0x12FF0000u, 0x3400FF00u, 0x560000FFu, 0x78FFFFFFu, 0, 0x9A102030u},
                         {0xFF0000u, 0xFF00u, 0xFFu, 0}),
       {R, G, B, W, K, 0xFF102030u}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPixels(c.bytes, 3, 2, c.expected, c.alpha);
  }
  ExpectRefused(AlphaBitFieldsBmp(32, 3, 2, argb, {a8r8g8b8, a8r8g8b8 + 4}).replace(28, 1, 1, '\x18'),
                "its BMP bit fields of 24 bits a pixel are a form this game does not read");
  // Pixels right after the 40-byte header, where its masks belong.
  for (const std::uint32_t compression : {3u, 6u}) {
    SCOPED_TRACE(compression);
    std::string maskless = PlainBmp(40, 32, 3, 2, {}, argb, {a8r8g8b8, a8r8g8b8 + 4}).erase(54, 12);
    maskless[30] = static_cast<char>(compression);
    maskless[10] = 54;
    ExpectRefused(maskless, "its header names bit masks, and none is stored before its pixels");
  }
}

TEST_F(ImageFileTest, CutPlainBmpsAndTgasSayWhereTheirPixelsEnd) {
  ASSERT_TRUE(CreateDevice());
  // 40 x 30 pictures, each cut in its pixels: a quarter, a half, and one byte short. BMPs
  // count the whole rows kept, TGAs the pixels.
  const std::vector<std::uint32_t> indices(40 * 30, 1), colours(40 * 30, 0xFF336699u);
  const std::string bmpRows = " of the 30 rows of the 40 x 30 pixels its header declares";
  const std::string tgaPixels = " of the 40 x 30 pixels its header declares";
  const struct {
    const char* what;
    std::string bytes;
    std::size_t pixelsAt, unit;  // the bytes of a row or pixel
    const std::string& counted;
  } cases[] = {
      {"BMP of 24 bits", PlainBmp(40, 24, 40, 30, {}, colours), 54, 120, bmpRows},
      {"BMP of 8 bits", PlainBmp(40, 8, 40, 30, kPalette, indices), 54 + 32, 40, bmpRows},
      {"BMP of 1 bit, top-down", PlainBmp(40, 1, 40, -30, {0, 0xFFFFFF}, indices), 54 + 8, 8, bmpRows},
      {"TGA of 8-bit grey", PlainTga(3, 8, 0x20, 40, 30, indices), 18, 1, tgaPixels},
      {"TGA of 24 bits", PlainTga(2, 24, 0x00, 40, 30, colours), 18, 3, tgaPixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t pixelBytes = c.bytes.size() - c.pixelsAt;
    for (std::size_t keep : {pixelBytes / 4, pixelBytes / 2, pixelBytes - 1}) {
      SCOPED_TRACE("pixel bytes kept: " + std::to_string(keep));
      ExpectRefused(c.bytes.substr(0, c.pixelsAt + keep),
                    "its pixel data ends after " + std::to_string(keep / c.unit) + c.counted);
    }
  }
}

TEST_F(ImageFileTest, TgasKeepTheirAlphaBitColourMapOffsetAndOrigin) {
  ASSERT_TRUE(CreateDevice());
  // Two by two. 16-bit pixels: 0x8000 the alpha bit, then five bits each of red, green, blue.
  const std::vector<std::uint32_t> sixteen = {0xFC00, 0x83E0, 0x001F, 0xFFFF};
  const std::uint32_t R = 0xFFFF0000u, G = 0xFF00FF00u, B = 0xFF0000FFu, W = 0xFFFFFFFFu;
  const std::vector<std::uint32_t> colours = {R, G, B, W};
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::uint32_t> expected;  // rows top-down
    bool alpha;
  } cases[] = {
      // Bottom-left origin: the file's first row is the picture's last.
      {"16-bit, an attribute bit", PlainTga(2, 16, 0x01, 2, 2, sixteen), {0x000000FFu, W, R, 0xFF00FF00u}, true},
      {"16-bit, no attribute bit", PlainTga(2, 16, 0x00, 2, 2, sixteen), {B, W, R, G}, false},
      {"16-bit colour map from entry 3", PlainTga(1, 8, 0x21, 2, 2, {3, 4, 5, 6}, 3, 16, sixteen),
       {R, 0xFF00FF00u, 0x000000FFu, W}, true},
      {"24-bit colour map from entry 100", PlainTga(1, 8, 0x20, 2, 2, {103, 102, 101, 100}, 100, 24, colours),
       {W, B, G, R}, false},
      {"24-bit right to left", PlainTga(2, 24, 0x10, 2, 2, colours), {W, B, G, R}, false},
      {"24-bit top-right", PlainTga(2, 24, 0x30, 2, 2, colours), {G, R, W, B}, false},
      {"32-bit top-left", PlainTga(2, 32, 0x28, 2, 2, {0x80FF0000u, 0, B, W}), {0x80FF0000u, 0, B, W}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPixels(c.bytes, 2, 2, c.expected, c.alpha);
  }
  ExpectRefused(PlainTga(1, 8, 0x20, 2, 1, {100, 102}, 100, 24, {R, G}), "names a colour its colour map does not hold");
}

TEST_F(ImageFileTest, GreyTgasWithAlphaShowTheirGreyAndAlphaAndCutOnesSayWhereTheyEnd) {
  ASSERT_TRUE(CreateDevice());
  // Three by two, 16 bits a pixel: the grey byte, then the alpha byte.
  const std::vector<std::uint32_t> pixels = {0xC80A, 0x0064, 0x80FF, 0xFF32, 0x0000, 0x4DFA};
  const std::vector<std::uint32_t> fileOrder = {0xC80A0A0Au, 0x00646464u, 0x80FFFFFFu,
                                                0xFF323232u, 0x00000000u, 0x4DFAFAFAu};
  const std::vector<std::uint32_t> rowsSwapped = {0xFF323232u, 0x00000000u, 0x4DFAFAFAu,
                                                  0xC80A0A0Au, 0x00646464u, 0x80FFFFFFu};
  // Type 11 of the same top-left picture: a run of the first pixel twice, then four as
  // they are.
  std::string runs = PlainTga(3, 16, 0x28, 3, 2, {}).replace(2, 1, 1, '\x0B');
  runs += Bytes({0x81, 0x0A, 0xC8, 3, 0xFF, 0x80, 0x32, 0xFF, 0x00, 0x00, 0xFA, 0x4D});
  const std::vector<std::uint32_t> runPixels = {0xC80A0A0Au, 0xC80A0A0Au, 0x80FFFFFFu,
                                                0xFF323232u, 0x00000000u, 0x4DFAFAFAu};
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::uint32_t> expected;  // rows top-down
  } cases[] = {
      {"top-left, 8 alpha bits", PlainTga(3, 16, 0x28, 3, 2, pixels), fileOrder},
      {"bottom-left, 8 alpha bits", PlainTga(3, 16, 0x08, 3, 2, pixels), rowsSwapped},
      {"top-left, no alpha bits named", PlainTga(3, 16, 0x20, 3, 2, pixels), fileOrder},
      {"run-length, top-left", runs, runPixels},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectPixels(c.bytes, 3, 2, c.expected, true);
    for (std::size_t cut = 18; cut < c.bytes.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      ExpectRefused(c.bytes.substr(0, cut), "data ends after ");
    }
  }
}

TEST_F(ImageFileTest, PngsAreRefusedWithTheirTrueFault) {
  ASSERT_TRUE(CreateDevice());
  const std::string png = PngBytes(std::vector<std::uint32_t>(64, 0xFF808080u), 8, 8);
  // The size fields of IHDR (big-endian, at byte 16), its checksum made anew.
  std::string huge = png;
  for (int i = 0; i < 8; ++i) huge[16 + i] = static_cast<char>(i % 4 < 2 ? 0 : 0xFF);
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= static_cast<std::uint8_t>(huge[i]);
    for (int k = 0; k < 8; ++k) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  const struct {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"cut in its header", png.substr(0, 20), "its PNG file ends before its picture does"},
      {"cut before its pixels", png.substr(0, 33), "its PNG file ends before its picture does"},
      {"cut in its pixels", png.substr(0, png.size() - 20), "its PNG file ends before its picture does"},
      {"65535 x 65535", huge, "its size, 65535 x 65535, is more than the 16384 pixels a side"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRefused(c.bytes, c.reason);
  }
}

TEST_F(ImageFileTest, CmykJpegsShowTheColoursOfTheStandardReader) {
  ASSERT_TRUE(CreateDevice());
  // 16 x 16 inks of our own, written with libjpeg as CMYK, as YCCK and as CMYK without
  // Adobe's marker; each ".rgb.png" is ImageMagick's reading of it ("convert x.jpg x.rgb.png").
  for (const char* name : {"cmyk", "ycck", "cmyk_no_adobe"}) {
    SCOPED_TRACE(name);
    ExpectShownAsItsReading(name);
  }
}

TEST_F(ImageFileTest, JpegsOfEverySamplingAndCodingShowImageMagicksPixels) {
  ASSERT_TRUE(CreateDevice());
  // A 40 x 24 picture written by cjpeg ("-sample 4x2", "-arithmetic", ...) and by ImageMagick
  // (the CMYK ones), and the colour fixture with one byte of its data changed, which
  // ImageMagick shows with a warning; each ".rgb.png" is ImageMagick's reading of it.
  for (const char* name : {"colour_4x2", "colour_1x4", "colour_3x1", "colour_2x2_2x1_2x1", "cmyk_2x2",
                           "cmyk_2x1_progressive", "arith", "arith_progressive", "damaged"}) {
    SCOPED_TRACE(name);
    ExpectShownAsItsReading(name);
  }
}

TEST_F(ImageFileTest, AJpegWhosePictureIsWholeShowsItThoughItsEndIsDamaged) {
  ASSERT_TRUE(CreateDevice());
  const std::string whole = Fixture("colour.jpg");
  ASSERT_EQ(whole.substr(whole.size() - 2), "\xFF\xD9");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"without its end marker", whole.substr(0, whole.size() - 2)},
      {"with a marker of no known kind after its picture", whole.substr(0, whole.size() - 2) + "\xFF\x76\xFF\xD9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cDirectGraphicsTexture damaged, expected;
    ASSERT_TRUE(LoadTexture(damaged, c.bytes));
    ASSERT_TRUE(LoadTexture(expected, whole));
    ASSERT_EQ(damaged.GetImageWidth(), 24u);
    ASSERT_EQ(damaged.GetImageHeight(), 16u);
    EXPECT_EQ(WorstDifference(damaged, expected), 0);
  }
}

TEST_F(ImageFileTest, LargeArithmeticCodedJpegsWithinWhatTheirBytesMayTakeAreShown) {
  ASSERT_TRUE(CreateDevice());
  // Few bytes for many pixels ("cjpeg -arithmetic", "-grayscale", "-progressive"), up to
  // 48 MiB of texture and coefficients; the colours are ImageMagick's.
  const struct {
    const char* file;
    std::uint32_t width, height;
    std::vector<std::array<std::uint32_t, 3>> points;  // x, y, 0xRRGGBB
  } cases[] = {
      // 2048 x 2048 of one colour with a red rectangle at (10, 10)-(40, 30), in 643 bytes.
      {"flat_arith.jpg", 2048, 2048, {{20, 20, 0xFE0000}, {1000, 1500, 0x5F809F}, {2047, 2047, 0x5F809F}}},
      // Grey 170 with twelve dark rectangles on the diagonal, in 3,653 bytes.
      {"arith_grey_3072x3072_marks.jpg", 3072, 3072, {{10, 10, 0x323232}, {2000, 2000, 0x323232}, {3071, 3071, 0xAAAAAA}}},
      // The same kind of picture in 10 scans, in 19,472 bytes.
      {"arith_grey_progressive_2048x4096_marks.jpg",
       2048,
       4096,
       {{50, 50, 0x323232}, {1800, 3600, 0x323232}, {1000, 3000, 0xAAAAAA}, {2047, 4095, 0xAAAAAA}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    LogCapture log;
    cDirectGraphicsTexture texture;
    ASSERT_TRUE(LoadTexture(texture, Fixture(c.file))) << log.Text();
    ASSERT_EQ(texture.GetImageWidth(), c.width);
    ASSERT_EQ(texture.GetImageHeight(), c.height);
    for (const auto& p : c.points)
      EXPECT_LE(WorstChannel(Texel(texture, p[0], p[1]), 0xFF000000u | p[2]), 2) << p[0] << ", " << p[1];
  }
}

TEST_F(ImageFileTest, ArithmeticCodedJpegsThatWouldTakeMoreThanTheirBytesMayAreRefused) {
  ASSERT_TRUE(CreateDevice());
  // Pictures of one colour in a few hundred bytes ("cjpeg -arithmetic"; the CMYK one by
  // libjpeg, its components in four scans through "jpegtran -scans"). Each file may make
  // the reader take 32 MiB and 16 KiB for each of its bytes.
  ExpectEachRefused({
      FixtureRefused("arith_grey_16384x2048.jpg", "its size, 16384 x 2048, takes 128 MiB to read, more than the 33 MiB "
                                                  "its 107 bytes of arithmetic-coded JPEG may take"),
      FixtureRefused("arith_grey_progressive_8192x4096.jpg", "its size, 8192 x 4096, takes 192 MiB to read, more than the "
                                                             "35 MiB its 206 bytes of arithmetic-coded JPEG may take"),
      FixtureRefused("arith_cmyk_scans_8192x4096.jpg", "its size, 8192 x 4096, takes 384 MiB to read, more than the 35 MiB "
                                                       "its 207 bytes of arithmetic-coded JPEG may take"),
      // Its texture fits; libjpeg's memory manager refuses its coefficients.
      FixtureRefused("arith_grey_progressive_2048x4096.jpg", "its size, 2048 x 4096, takes 48 MiB to read, more than the "
                                                             "35 MiB its 206 bytes of arithmetic-coded JPEG may take"),
  });
}

TEST_F(ImageFileTest, JpegsOfACodingTheGameDoesNotReadSaySoRatherThanDamaged) {
  ASSERT_TRUE(CreateDevice());
  ExpectEachRefused({
      {"12-bit samples", JpegWithFrame(0xC1, 12), "its JPEG sample precision, 12 bits, is one the game does not read"},
      {"16-bit samples", JpegWithFrame(0xC1, 16), "its JPEG sample precision, 16 bits, is one the game does not read"},
      {"lossless", JpegWithFrame(0xC3, 8), "its JPEG coding process, lossless (frame marker 0xC3), is one the game does not read"},
      {"hierarchical", JpegWithFrame(0xC5, 8),
       "its JPEG coding process, hierarchical (frame marker 0xC5), is one the game does not read"},
      {"lossless, arithmetic-coded", JpegWithFrame(0xCB, 8),
       "its JPEG coding process, lossless (frame marker 0xCB), is one the game does not read"},
  });
}

TEST_F(ImageFileTest, AJpegOfMoreScansThanTheLimitsIsRefused) {
  ASSERT_TRUE(CreateDevice());
  // The colour fixture, 24 x 16 in 10 scans: a small picture may take up to 1024 scans.
  {
    cDirectGraphicsTexture shown;
    EXPECT_TRUE(LoadTexture(shown, JpegWithRepeatedScan("colour_progressive.jpg", 1014)));
    EXPECT_EQ(shown.GetImageWidth(), 24u);
  }
  ExpectRefused(JpegWithRepeatedScan("colour_progressive.jpg", 1015), "its JPEG data has more than the 1024 scans read here");
  // 2048 x 1024 of grey in 6 scans, each over the whole picture: a large one takes 40 passes.
  {
    cDirectGraphicsTexture shown;
    EXPECT_TRUE(LoadTexture(shown, JpegWithRepeatedScan("flat_progressive.jpg", 34)));
    EXPECT_EQ(shown.GetImageWidth(), 2048u);
  }
  ExpectRefused(JpegWithRepeatedScan("flat_progressive.jpg", 35),
                "its JPEG scans pass over its picture more than the 40 times read here");
}

TEST_F(ImageFileTest, JpegsCutInTheirHeaderSaySo) {
  ASSERT_TRUE(CreateDevice());
  const std::string whole = Fixture("colour.jpg");
  const std::size_t scan = whole.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  // In the quantisation, frame and Huffman tables, and the scan's own header.
  for (std::size_t cut = 3; cut < scan + 12; cut += 5) {
    SCOPED_TRACE(cut);
    ExpectRefused(whole.substr(0, cut), "its file ends inside its JPEG header");
  }
}

TEST_F(ImageFileTest, AJpegOfColoursOfNoKnownKindSaysSo) {
  ASSERT_TRUE(CreateDevice());
  // 16 x 8 of two components, written with libjpeg as JCS_UNKNOWN; ImageMagick refuses it too.
  ExpectRefused(Fixture("two_components.jpg"), "its JPEG colours, 2 components of no known kind, are not read here");
}

#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_HEAP_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_HEAP_HOOKS 1
#endif
#endif

#ifdef VELMORA_HEAP_HOOKS
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, std::size_t),
                                                         void (*)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void*);

// The heap's growth while `counting` is set, and its peak: every thread's allocations.
std::atomic<bool> gCounting{false};
std::atomic<long long> gHeld{0}, gPeak{0};

void OnMalloc(const volatile void*, std::size_t size) {
  if (!gCounting.load(std::memory_order_relaxed)) return;
  const long long held = gHeld.fetch_add(static_cast<long long>(size)) + static_cast<long long>(size);
  long long peak = gPeak.load();
  while (held > peak && !gPeak.compare_exchange_weak(peak, held)) {
  }
}
void OnFree(const volatile void* p) {
  if (gCounting.load(std::memory_order_relaxed) && p) gHeld.fetch_sub(static_cast<long long>(__sanitizer_get_allocated_size(p)));
}

// Loads the bytes into `texture` and gives the heap's peak growth meanwhile; -1 where the
// hooks could not be set.
long long PeakOfLoad(const std::string& bytes, cDirectGraphicsTexture& texture, bool* loaded) {
  static const bool hooked = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
  if (!hooked) return -1;
  cMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(0, cStream::kBegin);
  gHeld = 0;
  gPeak = 0;
  gCounting = true;
  *loaded = texture.Load(stream, 0, platform::D3DPOOL_MANAGED);
  gCounting = false;
  return gPeak.load();
}
#endif

TEST_F(ImageFileTest, ACmykJpegTakesTheMemoryOfOnePicture) {
#ifndef VELMORA_HEAP_HOOKS
  GTEST_SKIP() << "the heap is watched through the address sanitizer's hooks";
#else
  ASSERT_TRUE(CreateDevice());
  // 1024 x 1024 of CMYK ("convert -size 1024x1024 gradient:white-navy -colorspace CMYK"):
  // its texture is 4 MiB.
  cDirectGraphicsTexture texture;
  bool loaded = false;
  const long long peak = PeakOfLoad(Fixture("cmyk_large.jpg"), texture, &loaded);
  ASSERT_GE(peak, 0) << "the heap's hooks could not be set";
  ASSERT_TRUE(loaded);
  ASSERT_EQ(texture.GetImageWidth(), 1024u);
  const long long picture = 1024 * 1024 * 4;
  EXPECT_LT(peak, picture + picture / 4) << "peak " << peak << " bytes";
#endif
}

TEST_F(ImageFileTest, AnArithmeticCodedJpegRefusedForItsMemoryTakesAlmostNone) {
#ifndef VELMORA_HEAP_HOOKS
  GTEST_SKIP() << "the heap is watched through the address sanitizer's hooks";
#else
  ASSERT_TRUE(CreateDevice());
  // Refused before its texture or libjpeg's arrays are made: a sequential one, and one
  // whose texture alone would fit.
  for (const char* file : {"arith_grey_16384x2048.jpg", "arith_grey_progressive_2048x4096.jpg"}) {
    SCOPED_TRACE(file);
    cDirectGraphicsTexture texture;
    bool loaded = true;
    const long long peak = PeakOfLoad(Fixture(file), texture, &loaded);
    ASSERT_GE(peak, 0) << "the heap's hooks could not be set";
    EXPECT_FALSE(loaded);
    EXPECT_LT(peak, 1 << 20) << "peak " << peak << " bytes";
  }
#endif
}

TEST_F(ImageFileTest, ADamagedJpegSpoilsNoJpegAfterIt) {
  ASSERT_TRUE(CreateDevice());
  const std::string bogus = JpegWithBogusHuffmanTable();
  ASSERT_FALSE(bogus.empty());
  LogCapture log;
  for (int round = 0; round < 2; ++round) {
    cDirectGraphicsTexture damaged, good;
    EXPECT_FALSE(LoadTexture(damaged, bogus));
    ASSERT_TRUE(LoadTexture(good, Fixture("colour.jpg"))) << log.Text();
    EXPECT_EQ(good.GetImageWidth(), 24u);
  }
  EXPECT_NE(log.Text().find("its JPEG header is damaged (Bogus Huffman table definition)"), std::string::npos)
      << log.Text();
}

TEST_F(ImageFileTest, ARefusedImageIsNamedOnceWithItsFileAndReason) {
  ASSERT_TRUE(CreateDevice());
  TempFolder folder;
  std::string cutPng = PngBytes(std::vector<std::uint32_t>(64, 0xFF808080u), 8, 8);
  cutPng.resize(cutPng.size() - 20);
  const struct {
    const char* file;
    std::string bytes;  // empty: an empty file, which its source cannot read
    const char* reason;
  } cases[] = {
      {"cut.png", cutPng, "its PNG file ends before its picture does"},
      {"bogus.jpg", JpegWithBogusHuffmanTable(), "its JPEG header is damaged (Bogus Huffman table definition)"},
      {"cut.tga", RunTga().substr(0, 500), "its run-length data ends after "},
      {"runs.bmp", RunBmp(8, 4, 2, kPalette, Bytes({5, 1, 0, 1})), "a run of its run-length data goes past the end of its row"},
      {"text.png", "no picture at all", "its bytes are no image this game reads"},
      {"gone.png", "", "its file is empty or cannot be read"},
  };
  LogCapture log;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    WriteFileText(folder.File(c.file), c.bytes);
    const cNameId name(std::string("image-file-test-") + c.file);
    cTextureResource resource(&name, new cFileSource(folder.File(c.file)), cTextureResource::TextureTypeId());
    // Loaded, unloaded, loaded and reloaded: the game does each of these to a texture.
    for (int i = 0; i < 2; ++i) {
      resource.Load();
      resource.Reload();
      resource.Unload();
    }
    const std::string line = "Loading image failed: 0x" + std::string(c.bytes.empty() ? "8876086c" : "88760b59") +
                             ": image " + name.GetString() + " (" + folder.File(c.file) + ") is not shown: " + c.reason;
    const std::string text = log.Text();
    EXPECT_EQ(CountOf(text, line), 1) << text;
    EXPECT_EQ(CountOf(text, name.GetString()), 1) << text;
  }
  EXPECT_EQ(CountOf(log.Text(), "Loading image failed"), 6) << log.Text();
  EXPECT_EQ(CountOf(log.Text(), "..\\..\\graphics\\source\\directx\\cDirectGraphicsTexture.cpp("), 6) << log.Text();
}

}  // namespace
