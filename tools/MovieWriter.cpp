#include "tools/MovieWriter.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace movie_writer {
namespace {

struct Page {
  double time;  // pages are written in time order; headers have -1
  int order;
  std::vector<std::uint8_t> bytes;
};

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
  double r = c[0], g = c[1], b = c[2];
  *y = Clip(16 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0);
  *u = Clip(128 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0);
  *v = Clip(128 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0);
}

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
  th_info_clear(&info);
  if (!encoder) return false;
  ogg_stream_state stream;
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
  for (int frame = 0; frame < frames; ++frame) {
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
          seed = seed * 1103515245u + 12345u;
          int grain = static_cast<int>((seed >> 16) % static_cast<unsigned>(2 * params.noise + 1)) - params.noise;
          yy = static_cast<std::uint8_t>(std::clamp(yy + grain, 16, 235));
        }
        yPlane[static_cast<std::size_t>(y * width + x)] = yy;
        if ((x & 1) == 0 && (y & 1) == 0) {
          uPlane[static_cast<std::size_t>((y / 2) * (width / 2) + x / 2)] = uu;
          vPlane[static_cast<std::size_t>((y / 2) * (width / 2) + x / 2)] = vv;
        }
      }
    }
    th_ycbcr_buffer buffer;
    buffer[0] = {width, height, width, yPlane.data()};
    buffer[1] = {width / 2, height / 2, width / 2, uPlane.data()};
    buffer[2] = {width / 2, height / 2, width / 2, vPlane.data()};
    if (th_encode_ycbcr_in(encoder, buffer) != 0) break;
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
  const long chunk = 1024;
  for (long done = 0; done <= total; done += chunk) {
    long count = std::min(chunk, total - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i) {
        float value = static_cast<float>(0.5 * std::sin(2 * M_PI * params.toneFrequency * (done + i) / params.rate));
        for (int c = 0; c < params.channels; ++c) buffer[c][i] = value;
      }
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(count));  // 0 marks the end
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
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
  while (ogg_stream_flush(&stream, &page))
    AddPage(pages, page, static_cast<double>(ogg_page_granulepos(&page)) / params.rate);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return true;
}

}  // namespace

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
  std::stable_sort(pages.begin(), pages.end(), [](const Page& a, const Page& b) { return a.time < b.time; });
  std::vector<std::uint8_t> file;
  for (const Page& p : headers) file.insert(file.end(), p.bytes.begin(), p.bytes.end());
  for (const Page& p : pages) file.insert(file.end(), p.bytes.begin(), p.bytes.end());
  return file;
}

}  // namespace movie_writer
