/*
 * Builds sound files wholly in memory, as byte vectors that grow from front to back. The WAV path
 * writes a fixed header field by field through the little-endian helpers, then the samples. The
 * Vorbis path passes PCM through libvorbis in stages, from analysis buffer to block to packet to
 * Ogg page, and appends each page as it comes out. The sine generator yields interleaved 16-bit
 * samples, the layout both writers take.
 */
#include "tools/SoundWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sound_writer {

namespace {
void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Low half first, so the bytes come out little-endian on any host: 0x12345678 gives 78 56 34 12.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

void Append(std::vector<std::uint8_t>& out, const unsigned char* bytes, long count) {
  if (count <= 0) return;
  std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(count));
  std::memcpy(out.data() + at, bytes, static_cast<std::size_t>(count));
}

void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  Append(out, page.header, page.header_len);
  Append(out, page.body, page.body_len);
}
}  // namespace

std::vector<std::uint8_t> WriteWav(const std::vector<std::int16_t>& interleaved, int channels, int rate) {
  std::uint32_t dataBytes = static_cast<std::uint32_t>(interleaved.size() * 2);
  std::vector<std::uint8_t> out;
  PutId(out, "RIFF");
  // Counts all that follows this field: "WAVE", the fmt header and body, the data header and the
  // samples. 100 mono samples make 200 data bytes, so 236 here in a file of 244.
  Put32(out, 4 + 8 + 16 + 8 + dataBytes);
  PutId(out, "WAVE");
  PutId(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, static_cast<std::uint32_t>(channels));
  Put32(out, static_cast<std::uint32_t>(rate));
  Put32(out, static_cast<std::uint32_t>(rate * channels * 2));
  Put16(out, static_cast<std::uint32_t>(channels * 2));
  Put16(out, 16);
  PutId(out, "data");
  Put32(out, dataBytes);
  for (std::int16_t sample : interleaved) Put16(out, static_cast<std::uint16_t>(sample));
  return out;
}

std::vector<std::uint8_t> EncodeVorbis(const std::vector<std::int16_t>& interleaved, int channels, int rate,
                                       float quality) {
  std::vector<std::uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x56656c6d);  // a fixed serial keeps the output reproducible

  ogg_packet header, headerComment, headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  // Flushing instead of waiting for full pages closes the header pages here, so the audio starts
  // on a fresh page, as Ogg Vorbis requires.
  ogg_page page;
  while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);

  const long frames = static_cast<long>(interleaved.size() / static_cast<std::size_t>(channels));
  const long chunk = 4096;
  long done = 0;
  bool finished = false;
  // 10000 frames go in as 4096, 4096 and 1808; the fourth pass finds none left and signals the
  // end.
  while (!finished) {
    long count = std::min(chunk, frames - done);
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
      for (long i = 0; i < count; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = interleaved[static_cast<std::size_t>((done + i) * channels + c)] / 32768.0f;
      vorbis_analysis_wrote(&dsp, static_cast<int>(count));
      done += count;
    } else {
      vorbis_analysis_wrote(&dsp, 0);  // end of stream
    }
    // One write can complete several blocks or none, so each stage is drained before more samples
    // go in.
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page)) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) finished = true;
        }
      }
    }
    // After the end is signalled no more packets can arrive, so this pushes out a partly filled
    // last page and ends the loop even if no end-of-stream page was seen above.
    if (count <= 0 && !finished) {
      while (ogg_stream_flush(&stream, &page)) AppendPage(out, page);
      finished = true;
    }
  }
  // The block and the analysis state refer to info, so info is cleared last.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

std::vector<std::int16_t> Sine(double frequency, double seconds, int channels, int rate, double amplitude) {
  // Half a second at 48000 Hz in stereo gives 24000 frames, 48000 values.
  const long frames = std::lround(seconds * rate);
  std::vector<std::int16_t> out(static_cast<std::size_t>(frames * channels));
  const double pi = 3.14159265358979323846;
  for (long i = 0; i < frames; ++i) {
    auto v = static_cast<std::int16_t>(std::lround(amplitude * std::sin(2 * pi * frequency * i / rate)));
    for (int c = 0; c < channels; ++c) out[static_cast<std::size_t>(i * channels + c)] = v;
  }
  return out;
}

}  // namespace sound_writer
