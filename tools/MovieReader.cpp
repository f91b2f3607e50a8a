/*
 * Feeds the whole file to Ogg's sync layer in one piece, then walks it page by page. Pages go to a
 * single stream, whose packets go first to the header parser until three are taken and after that
 * to the decoder. The decoder is made once the third header is in, because it needs the filled
 * info and setup.
 */
#include "tools/MovieReader.h"

#include <ogg/ogg.h>

#include <algorithm>

namespace movie_reader {

int DecodeFrames(const std::vector<std::uint8_t>& file, int level,
                 const std::function<void(const th_ycbcr_buffer&)>& frame) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
  std::copy(file.begin(), file.end(), buffer);
  ogg_sync_wrote(&sync, static_cast<long>(file.size()));
  th_info info;
  th_comment comment;
  th_info_init(&info);
  th_comment_init(&comment);
  th_setup_info* setup = nullptr;
  th_dec_ctx* decoder = nullptr;
  ogg_stream_state stream;
  bool found = false;
  int headers = 0, frames = 0;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) > 0) {
    if (ogg_page_bos(&page) && !found) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      found = true;
    }
    if (!found) continue;
    // Pages of other streams carry another serial number and ogg_stream_pagein turns them away, so
    // sound pages have no effect here.
    ogg_stream_pagein(&stream, &page);
    ogg_packet packet;
    while (ogg_stream_packetout(&stream, &packet) > 0) {
      if (headers < 3) {
        if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) ++headers;
        if (headers == 3) decoder = th_decode_alloc(&info, setup);
        if (headers == 3 && decoder) {
          int set = level;
          if (set == kHighestLevel) th_decode_ctl(decoder, TH_DECCTL_GET_PPLEVEL_MAX, &set, sizeof set);
          th_decode_ctl(decoder, TH_DECCTL_SET_PPLEVEL, &set, sizeof set);
        }
        continue;
      }
      ogg_int64_t granule = 0;
      // A packet that repeats the last frame returns a positive code, so it is counted and handed
      // on too.
      if (decoder && th_decode_packetin(decoder, &packet, &granule) >= 0) {
        th_ycbcr_buffer planes;
        if (th_decode_ycbcr_out(decoder, planes) == 0 && frame) frame(planes);
        ++frames;
      }
    }
  }
  if (decoder) th_decode_free(decoder);
  if (setup) th_setup_free(setup);
  if (found) ogg_stream_clear(&stream);
  th_comment_clear(&comment);
  th_info_clear(&info);
  ogg_sync_clear(&sync);
  return frames;
}

}  // namespace movie_reader
