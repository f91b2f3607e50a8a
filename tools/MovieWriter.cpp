/*
 * Builds an Ogg movie in memory from generated pictures and an optional sine tone. WriteMovie has
 * WriteVideo and then WriteSound encode their streams into finished Ogg pages stamped with a time,
 * then sorts those pages and joins their bytes. The picture comes from one of two painters, flat
 * colour fields or a moving scene, both filling the same three 4:2:0 planes that the encoder
 * reads. Noise and grain start from fixed seeds, so the same parameters give the same pictures on
 * every run.
 */
#include "tools/MovieWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace movie_writer {
namespace {

// One finished Ogg page with its sort key in seconds. The page that opens a stream has -2, which
// puts it ahead of the other headers.
struct Page {
  double time;  // pages are written in time order; headers have -1
  int order;
  std::vector<std::uint8_t> bytes;
};

// Copies the page's bytes, since an ogg_page points into its stream's buffers, which later calls
// reuse. Callers may pass a time computed from a position of -1, because it is replaced here.
void AddPage(std::vector<Page>& pages, const ogg_page& page, double time) {
  Page p;
  // A page on which no packet ends has no granule position: it keeps its place after
  // the page before it (the vector holds one stream's pages).
  if (ogg_page_granulepos(&page) < 0) time = pages.empty() ? -1 : pages.back().time;
  p.time = time;
  p.order = static_cast<int>(pages.size());
  p.bytes.insert(p.bytes.end(), page.header, page.header + page.header_len);
  p.bytes.insert(p.bytes.end(), page.body, page.body + page.body_len);
  pages.push_back(std::move(p));
}

std::uint8_t Clip(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Studio-range Y'CbCr of the colour, as the decoder's tables invert it.
void ToYuv(const Rgb& c, std::uint8_t* y, std::uint8_t* u, std::uint8_t* v) {
  // White gives 16 + 219 = 235 and 128 for both chroma values; pure red, 255 0 0, gives 81, 90 and
  // 240.
  double r = c[0], g = c[1], b = c[2];
  *y = Clip(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0);
  *u = Clip(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0);
  *v = Clip(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0);
}

// One frame of the colour fields, with grain when asked for; seed runs on over frames.
void FieldsFrame(const MovieParams& params, int frame, std::uint32_t& seed, std::vector<std::uint8_t>& yPlane,
                 std::vector<std::uint8_t>& uPlane, std::vector<std::uint8_t>& vPlane) {
  int width = params.frameWidth, height = params.frameHeight;
  // Integer division, so colours change on whole seconds: at 30 frames a second, frames 30 to 59
  // are second 1.
  int second = frame / params.framesPerSecond;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bool inside = x >= params.pictureX && x < params.pictureX + params.pictureWidth && y >= params.pictureY &&
                    y < params.pictureY + params.pictureHeight;
      int side = x - params.pictureX < params.pictureWidth / 2 ? 0 : 1;
      Rgb colour = inside ? FieldColour(params, second, side) : params.outside;
      std::uint8_t yy, uu, vv;
      ToYuv(colour, &yy, &uu, &vv);
      if (inside && params.noise > 0) {
        // A linear congruential step; its upper bits are used because the low ones repeat quickly.
        // With noise 3 the remainder is 0 to 6 and the grain -3 to 3.
        seed = seed * 1103515245u + 12345u;
        int grain = static_cast<int>((seed >> 16) % static_cast<unsigned>(2 * params.noise + 1)) - params.noise;
        yy = static_cast<std::uint8_t>(std::clamp(yy + grain, 16, 235));
      }
      yPlane[static_cast<std::size_t>(y * width + x)] = yy;
      // Chroma is taken from the top left pixel of each 2 by 2 block, not averaged. Theora takes
      // frame sizes in multiples of 16, so the halves are exact.
      if ((x & 1) == 0 && (y & 1) == 0) {
        uPlane[static_cast<std::size_t>((y / 2) * (width / 2) + x / 2)] = uu;
        vPlane[static_cast<std::size_t>((y / 2) * (width / 2) + x / 2)] = vv;
      }
    }
  }
}

// 0..255 from a lattice point, the same on every run.
unsigned Hash(int x, int y, unsigned salt) {
  // Unsigned arithmetic wraps, so overflow and negative coordinates are well defined. The shifts
  // fold high bits down into the eight that are returned.
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u + salt * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return (h ^ (h >> 16)) & 255u;
}

// Smooth noise in 0..1 over a lattice of the given cell size.
double ValueNoise(double x, double y, double cell, unsigned salt) {
  const double fx = x / cell, fy = y / cell;
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  double tx = fx - ix, ty = fy - iy;
  // Eases the fraction so that the slope is zero at the lattice points and cells join without a
  // crease: 0.25 becomes 0.0625 * 2.5 = 0.156.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // The cast matters: Hash returns unsigned, where 10 - 20 would wrap to about four billion.
  const double top = Hash(ix, iy, salt) + tx * (static_cast<double>(Hash(ix + 1, iy, salt)) - Hash(ix, iy, salt));
  const double bottom =
      Hash(ix, iy + 1, salt) + tx * (static_cast<double>(Hash(ix + 1, iy + 1, salt)) - Hash(ix, iy + 1, salt));
  return (top + ty * (bottom - top)) / 255.0;
}

struct Colour {
  double r, g, b;
};

Colour Mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour Scale(const Colour& c, double k) { return {c.r * k, c.g * k, c.b * k}; }

// Studio-range Y'CbCr of a colour, unrounded, with the same matrix as ToYuv.
void ToYuvExact(const Colour& c, float* y, float* u, float* v) {
  const double r = std::clamp(c.r, 0.0, 255.0), g = std::clamp(c.g, 0.0, 255.0), b = std::clamp(c.b, 0.0, 255.0);
  *y = static_cast<float>(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0);
  *u = static_cast<float>(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0);
  *v = static_cast<float>(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0);
}

// The moving scene: a landscape twice the frame's size in each direction, drawn once,
// and the view over it with the objects in front, drawn per frame. Sizes follow the
// frame's height so that a small movie shows the same scene.
class Scene {
 public:
  // Empty, for movies of colour fields. Frame needs the other constructor, since Sample would
  // index empty planes.
  Scene() = default;
  // Kept as Y'CbCr floats, so that a frame samples the ground without converting colours again. A
  // 640 by 480 picture has a landscape of 1280 by 960 at three floats a pixel, about 14.7 MB.
  explicit Scene(const MovieParams& params)
      : mWidth(2 * params.pictureWidth), mHeight(2 * params.pictureHeight), mY(Size()), mU(Size()), mV(Size()) {
    for (int y = 0; y < mHeight; ++y)
      for (int x = 0; x < mWidth; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * mWidth + x;
        ToYuvExact(Ground(x, y), &mY[i], &mU[i], &mV[i]);
      }
  }

  void Frame(const MovieParams& params, int frame, int frames, std::vector<std::uint8_t>& yPlane,
             std::vector<std::uint8_t>& uPlane, std::vector<std::uint8_t>& vPlane) const {
    const int width = params.frameWidth, height = params.frameHeight;
    const int pw = params.pictureWidth, ph = params.pictureHeight;
    // Progress from 0 at the first frame to 1 at the last; a movie of one frame stays at 0 instead
    // of dividing by zero.
    const double p = frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0;
    // A slow zoom and a pan of a 128th of the picture's width a frame, back and forth
    // inside the landscape; the view drifts up and down a little.
    const double zoom = 1 + 0.25 * p;
    const double viewW = pw / zoom, viewH = ph / zoom;
    // The two pixels held back leave a margin of one on each side, matching the 1 added to left.
    const double range = mWidth - viewW - 2;
    // A triangle wave: the position runs over twice the range and the second half is folded back.
    // For a picture 640 wide, frame 0 has range 638 and starts at 127.6; with that range, 700
    // would fold to 1276 - 700 = 576.
    double along = std::fmod(frame * pw / 128.0 + 0.2 * range, 2 * range);
    if (along > range) along = 2 * range - along;
    const double left = 1 + along;
    const double top = (mHeight - viewH) * (0.45 + 0.1 * std::sin(p * 3.14159));
    std::vector<float> ys(static_cast<std::size_t>(width) * height), us(ys.size()), vs(ys.size());
    float outY, outU, outV;
    ToYuvExact({static_cast<double>(params.outside[0]), static_cast<double>(params.outside[1]),
                static_cast<double>(params.outside[2])},
               &outY, &outU, &outV);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        const int px = x - params.pictureX, py = y - params.pictureY;
        if (px < 0 || py < 0 || px >= pw || py >= ph) {
          ys[i] = outY, us[i] = outU, vs[i] = outV;
          continue;
        }
        // The half aims at the pixel's centre, and Sample takes it off again: with zoom 1 and left
        // at 128.6, column 0 reads 0.4 of landscape column 128 and 0.6 of column 129.
        Sample(left + (px + 0.5) / zoom, top + (py + 0.5) / zoom, &ys[i], &us[i], &vs[i]);
        Colour c;
        if (Objects(params, p, px, py, &c)) ToYuvExact(c, &ys[i], &us[i], &vs[i]);
      }
    for (std::size_t i = 0; i < ys.size(); ++i) yPlane[i] = Round(ys[i]);
    for (int y = 0; y < height / 2; ++y)
      for (int x = 0; x < width / 2; ++x) {
        // The top left pixel of a 2 by 2 block and the one under it. Averaging comes before
        // rounding: 100, 102, 104 and 107 give 103.25, stored as 103.
        const std::size_t a = static_cast<std::size_t>(2 * y) * width + 2 * x, b = a + width;
        const std::size_t c = static_cast<std::size_t>(y) * (width / 2) + x;
        uPlane[c] = Round((us[a] + us[a + 1] + us[b] + us[b + 1]) / 4);
        vPlane[c] = Round((vs[a] + vs[a + 1] + vs[b] + vs[b + 1]) / 4);
      }
  }

 private:
  std::size_t Size() const { return static_cast<std::size_t>(mWidth) * mHeight; }
  static std::uint8_t Round(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

  // Sky with clouds above a hilly horizon, buildings with brick and windows on it,
  // textured grass below with a fence in front.
  Colour Ground(int x, int y) const {
    // The first test that hits returns, so the order is the layering: buildings before sky because
    // they rise above the horizon, the fence before the grass.
    const double h = mHeight;
    const double horizon = h * (0.45 + 0.05 * std::sin(x / h * 6.0) + 0.02 * std::sin(x / h * 17.0 + 1.0));
    const int buildings = 8;
    const double slot = static_cast<double>(mWidth) / buildings;
    const int b = std::clamp(static_cast<int>(x / slot), 0, buildings - 1);
    const double bw = h * (0.06 + 0.06 * Hash(b, 0, 3) / 255.0), bh = h * (0.1 + 0.15 * Hash(b, 1, 3) / 255.0);
    // The shift is at most 0.4 of the slot's free width either way, so a building narrower than
    // its slot stays inside it and testing the one slot under x is enough. At 1280 by 960, slots
    // are 160 wide and buildings 57.6 to 115.2.
    const double bx = (b + 0.5) * slot - bw / 2 + (Hash(b, 2, 3) / 255.0 - 0.5) * (slot - bw) * 0.8;
    const double base = h * 0.47;
    if (x >= bx && x < bx + bw && y >= base - bh && y < base + h * 0.02) {
      const Colour stone = Mix({150, 80, 60}, {170, 160, 140}, Hash(b, 4, 3) / 255.0);
      const double cell = std::max(2.0, h * 0.016);
      const double wx = std::fmod(x - bx, cell), wy = std::fmod(y - (base - bh), cell);
      // A pane spans 0.3 to 0.8 of its cell both ways, and the last cell's height above the base
      // has none. A hash below 70 of 256 gives the lit colour, a little over a quarter.
      if (wx > cell * 0.3 && wx < cell * 0.8 && wy > cell * 0.3 && wy < cell * 0.8 && y < base - cell)
        return Hash(static_cast<int>((x - bx) / cell), static_cast<int>(y / cell), b) < 70 ? Colour{235, 210, 120}
                                                                                              : Colour{40, 50, 70};
      const double brick = std::max(2.0, h * 0.006);
      const bool mortar = std::fmod(y, brick) < 1 || std::fmod(x + (static_cast<int>(y / brick) % 2) * brick, 2 * brick) < 1;
      return Scale(stone, mortar ? 0.7 : 0.9 + 0.2 * ValueNoise(x, y, brick * 3, 5));
    }
    if (y < horizon) {
      const Colour sky = Mix({70, 110, 190}, {190, 210, 235}, y / horizon);
      const double cloud = 0.6 * ValueNoise(x, y, h * 0.12, 1) + 0.4 * ValueNoise(x, y, h * 0.05, 2);
      // Clear sky up to a noise of 0.55 and full cloud from 0.95; 0.75 mixes half and half.
      return Mix(sky, {245, 245, 250}, std::clamp((cloud - 0.55) * 2.5, 0.0, 1.0));
    }
    const double fenceTop = h * 0.6, fenceBottom = h * 0.65, post = std::max(3.0, h * 0.02);
    if (y >= fenceTop && y < fenceBottom && std::fmod(x, post) < post * 0.3) return Colour{225, 220, 205};
    if (std::fabs(y - (fenceTop + h * 0.01)) < std::max(1.0, h * 0.003)) return Colour{200, 195, 180};
    const Colour grass = Mix({60, 120, 50}, {120, 95, 60}, ValueNoise(x, y, h * 0.08, 3));
    const double texture = 0.75 + 0.5 * ValueNoise(x, y, h * 0.015, 4);
    const double depth = 0.8 + 0.2 * (y - horizon) / (h - horizon);
    // Grain of -14 to nearly 14, added to the three channels alike so that it changes brightness.
    // The cast keeps the subtraction from wrapping in unsigned.
    const double blade = (static_cast<double>(Hash(x, y, 7)) - 128) / 128 * 14;
    Colour c = Scale(grass, texture * depth);
    return {c.r + blade, c.g + blade, c.b + blade};
  }

  // Bilinear, so that the view moves by fractions of a landscape pixel.
  void Sample(double x, double y, float* yy, float* uu, float* vv) const {
    // The upper bound leaves room for the right and lower neighbours: at a width of 1280 the
    // largest x is 1278.999, which reads columns 1278 and 1279.
    x = std::clamp(x - 0.5, 0.0, mWidth - 1.001);
    y = std::clamp(y - 0.5, 0.0, mHeight - 1.001);
    const int ix = static_cast<int>(x), iy = static_cast<int>(y);
    const float tx = static_cast<float>(x - ix), ty = static_cast<float>(y - iy);
    const std::size_t i = static_cast<std::size_t>(iy) * mWidth + ix, j = i + mWidth;
    auto at = [&](const std::vector<float>& plane) {
      const float top = plane[i] + tx * (plane[i + 1] - plane[i]);
      const float bottom = plane[j] + tx * (plane[j + 1] - plane[j]);
      return top + ty * (bottom - top);
    };
    *yy = at(mY), *uu = at(mU), *vv = at(mV);
  }

  // A shaded ball crossing left to right and a striped cart right to left, once each
  // over the movie.
  static bool Objects(const MovieParams& params, double p, int x, int y, Colour* out) {
    const double w = params.pictureWidth, h = params.pictureHeight;
    const double radius = h * 0.08;
    // Starts and ends one radius outside the picture, so the ball is out of sight at both ends. It
    // rises in the first half and dips in the second, as y counts downwards.
    const double cx = -radius + p * (w + 2 * radius), cy = h * (0.55 - 0.15 * std::sin(p * 6.2832));
    const double dx = (x + 0.5 - cx) / radius, dy = (y + 0.5 - cy) / radius;
    if (dx * dx + dy * dy < 1) {
      const double dz = std::sqrt(1 - dx * dx - dy * dy);
      // The dot product of the sphere's unit normal with a light from the upper left front. The
      // 20th power keeps the shine to a small spot: light 0.9 adds 24 and light 1 adds 200, where
      // ToYuvExact clamps the excess.
      const double light = std::max(0.0, -0.5 * dx - 0.6 * dy + 0.62 * dz);
      const double shine = std::pow(light, 20) * 200;
      *out = {60 + 170 * light + shine, 20 + 40 * light + shine, 20 + 30 * light + shine};
      return true;
    }
    const double cartW = w * 0.2, cartH = h * 0.1;
    const double left = w - p * (w + cartW), top = h * 0.84;
    if (x >= left && x < left + cartW && y >= top && y < top + cartH) {
      const double stripe = std::max(2.0, cartW / 12);
      // Measured from the cart's own edge, so the stripes travel with it.
      const bool dark = std::fmod(x - left, stripe * 2) < stripe;
      *out = dark ? Colour{40, 70, 150} : Colour{230, 200, 60};
      return true;
    }
    return false;
  }

  int mWidth = 0, mHeight = 0;
  std::vector<float> mY, mU, mV;
};

bool WriteVideo(const MovieParams& params, std::vector<Page>& pages, std::vector<Page>& headers) {
  th_info info;
  th_info_init(&info);
  info.frame_width = static_cast<ogg_uint32_t>(params.frameWidth);
  info.frame_height = static_cast<ogg_uint32_t>(params.frameHeight);
  info.pic_width = static_cast<ogg_uint32_t>(params.pictureWidth);
  info.pic_height = static_cast<ogg_uint32_t>(params.pictureHeight);
  info.pic_x = static_cast<ogg_uint32_t>(params.pictureX);
  info.pic_y = static_cast<ogg_uint32_t>(params.pictureY);
  info.fps_numerator = static_cast<ogg_uint32_t>(params.framesPerSecond);
  info.fps_denominator = 1;
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.quality = 48;
  info.keyframe_granule_shift = 6;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  // The encoder keeps its own copy of the settings, so info can go before the check and the
  // failure path has nothing left to free.
  th_info_clear(&info);
  if (!encoder) return false;
  ogg_stream_state stream;
  // The serial number tells the streams apart once their pages are mixed, so it must differ from
  // the sound's.
  ogg_stream_init(&stream, 0x7E0);
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  ogg_page page;
  bool first = true;
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    if (first) {
      // The beginning-of-stream page holds the first header alone.
      while (ogg_stream_flush(&stream, &page)) AddPage(headers, page, -2);
      first = false;
    }
  }
  while (ogg_stream_flush(&stream, &page)) AddPage(headers, page, -1);
  th_comment_clear(&comment);

  int width = params.frameWidth, height = params.frameHeight;
  std::vector<std::uint8_t> yPlane(static_cast<std::size_t>(width * height));
  std::vector<std::uint8_t> uPlane(static_cast<std::size_t>(width * height / 4));
  std::vector<std::uint8_t> vPlane(uPlane.size());
  int frames = params.framesPerSecond * params.seconds;
  std::uint32_t seed = 1;
  const Scene scene = params.content == Content::kScene ? Scene(params) : Scene();
  for (int frame = 0; frame < frames; ++frame) {
    if (params.content == Content::kScene) scene.Frame(params, frame, frames, yPlane, uPlane, vPlane);
    else FieldsFrame(params, frame, seed, yPlane, uPlane, vPlane);
    th_ycbcr_buffer buffer;
    buffer[0] = {width, height, width, yPlane.data()};
    buffer[1] = {width / 2, height / 2, width / 2, uPlane.data()};
    buffer[2] = {width / 2, height / 2, width / 2, vPlane.data()};
    if (th_encode_ycbcr_in(encoder, buffer) != 0) break;
    // The flag on the last frame makes the encoder mark its packet as the end of the stream.
    while (th_encode_packetout(encoder, frame == frames - 1, &packet) > 0) {
      ogg_stream_packetin(&stream, &packet);
      while (ogg_stream_pageout(&stream, &page))
        AddPage(pages, page, th_granule_time(encoder, ogg_page_granulepos(&page)));
    }
  }
  while (ogg_stream_flush(&stream, &page)) AddPage(pages, page, th_granule_time(encoder, ogg_page_granulepos(&page)));
  ogg_stream_clear(&stream);
  th_encode_free(encoder);
  return true;
}

bool WriteSound(const MovieParams& params, std::vector<Page>& pages, std::vector<Page>& headers) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, params.channels, params.rate, 0.2f) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x50D);
  ogg_packet header, commentPacket, codebooks;
  vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codebooks);
  ogg_page page;
  ogg_stream_packetin(&stream, &header);
  while (ogg_stream_flush(&stream, &page)) AddPage(headers, page, -2);
  ogg_stream_packetin(&stream, &commentPacket);
  ogg_stream_packetin(&stream, &codebooks);
  while (ogg_stream_flush(&stream, &page)) AddPage(headers, page, -1);

  long total = static_cast<long>(params.rate) * params.seconds;
  // Samples per channel in a pass. The flush on every fourth pass comes after 4096 samples, 0.093
  // seconds at a rate of 44100.
  const long chunk = 1024;
  for (long done = 0; done <= total; done += chunk) {
    long count = std::min(chunk, total - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i) {
        // The phase comes from the sample's index in the whole sound, so the tone runs on without
        // a jump between chunks.
        float value = static_cast<float>(0.5 * std::sin(2 * M_PI * params.toneFrequency * (done + i) / params.rate));
        for (int c = 0; c < params.channels; ++c) buffer[c][i] = value;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 marks the end
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      // No packet is asked for here, hence the null: the bitrate manager takes the block and hands
      // out the packets below.
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page))
          AddPage(pages, page, static_cast<double>(ogg_page_granulepos(&page)) / params.rate);
      }
    }
    // A page about every tenth of a second, as a muxer interleaving with video writes them.
    if ((done / chunk) % 4 == 3)
      while (ogg_stream_flush(&stream, &page))
        AddPage(pages, page, static_cast<double>(ogg_page_granulepos(&page)) / params.rate);
    if (count == 0) break;
  }
  // A Vorbis granule position counts samples per channel, so dividing by the rate gives seconds,
  // the scale of the video pages: 22050 at 44100 is 0.5.
  while (ogg_stream_flush(&stream, &page))
    AddPage(pages, page, static_cast<double>(ogg_page_granulepos(&page)) / params.rate);
  ogg_stream_clear(&stream);
  // Taken down in reverse of the setup: the block depends on dsp and dsp on info, so info goes
  // last.
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

}  // namespace

// Wraps round the list, so second 4 of three fields shows field 1. The list must not be empty, as
// the remainder would divide by zero.
Rgb FieldColour(const MovieParams& params, int second, int side) {
  return params.fields[static_cast<std::size_t>(second) % params.fields.size()][static_cast<std::size_t>(side)];
}

std::vector<std::uint8_t> WriteMovie(const MovieParams& params) {
  // Each stream's pages apart first: a page without a granule position takes the time
  // of its own stream's page before it.
  std::vector<Page> headers, pages, sound;
  if (!WriteVideo(params, pages, headers)) return {};
  if (params.sound && !WriteSound(params, sound, headers)) return {};
  pages.insert(pages.end(), sound.begin(), sound.end());
  // Beginning-of-stream pages first, then the other headers, then data in time order.
  std::stable_sort(headers.begin(), headers.end(), [](const Page& a, const Page& b) { return a.time < b.time; });
  // Must be stable: a page that borrowed its time has to stay behind the page it took it from,
  // since Ogg numbers the pages within a stream. At equal times video precedes sound, which was
  // appended after it.
  std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.time < b.time; });
  std::vector<std::uint8_t> file;
  for (const Page& p : headers) file.insert(file.end(), p.bytes.begin(), p.bytes.end());
  for (const Page& p : pages) file.insert(file.end(), p.bytes.begin(), p.bytes.end());
  return file;
}

}  // namespace movie_writer
