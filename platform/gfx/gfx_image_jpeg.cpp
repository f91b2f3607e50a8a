// JPEG through libjpeg's own interface: every sampling, arithmetic coding, grey, colour,
// CMYK and YCCK (print work), decoded row by row into the texture.
// libjpeg reports a fault by longjmp: the functions between setjmp and libjpeg's calls
// (the ones marked "no destructors") hold nothing a jump would leave unreleased.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
// After jpeglib.h, which it needs: the codes of libjpeg's messages.
#include <jerror.h>

#include <algorithm>
#include <string>

#include "platform/gfx/gfx_image_decode.h"

namespace platform {
namespace image {

namespace {

// Progressive files take a pass over the whole picture for every scan; ordinary writers
// use about ten, and ImageMagick's reader stops after as many as this. More is a file made
// to hold the loading thread.
constexpr int kMaxScans = 1024;
// Nor may the scans pass over the picture more often than this (a scan of one component
// counts its share): a thousand passes over a large picture take most of a minute.
// Small pictures may take up to the scan limit.
constexpr std::uint64_t kMaxPasses = 40;
constexpr std::uint64_t kFreeBlocks = 1u << 20;

// Arithmetic coding packs a flat picture of any size into a hundred bytes, so its bytes
// bound nothing by themselves: what such a file may make the reader take (the texture and
// libjpeg's arrays) is bounded by its size instead, with room for any picture of 32 MiB
// (a 2048 x 2048 of three components in several scans takes 28).
constexpr std::uint64_t kArithmeticFreeBytes = 32u << 20;
constexpr std::uint64_t kArithmeticBytesPerByte = 16u << 10;

enum class Outcome { Done, Fault, TooManyScans, TooManyPasses, NoTexture };

struct JpegSession {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errors;
  jpeg_source_mgr source;
  jpeg_progress_mgr progress;
  std::jmp_buf escape;
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  bool ranOut = false;  // the file ended before libjpeg was done with it
  bool rowsDone = false;  // every row decoded: a fault after them spoils no pixel
  bool multiScan = false;  // libjpeg keeps every coefficient of the picture between scans
  int scanSeen = 0;
  std::uint64_t blocksScanned = 0, blockBudget = 0;
  char fault[JMSG_LENGTH_MAX] = {};
};

JpegSession* SessionOf(j_common_ptr cinfo) { return static_cast<JpegSession*>(cinfo->client_data); }

void OnError(j_common_ptr cinfo) {
  JpegSession* s = SessionOf(cinfo);
  (*cinfo->err->format_message)(cinfo, s->fault);
  std::longjmp(s->escape, static_cast<int>(Outcome::Fault));
}

// Warnings (damaged entropy data, a missing end marker) leave a picture that other readers
// show as it is; so does this one, without a word on standard error.
void OnMessage(j_common_ptr, int) {}

// Called before each step of decoding, so a scan is counted before its data is read.
void OnProgress(j_common_ptr cinfo) {
  auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
  JpegSession* s = SessionOf(cinfo);
  if (s->blockBudget == 0 || d->input_scan_number == s->scanSeen) return;  // 0: still in the header
  s->scanSeen = d->input_scan_number;
  if (d->input_scan_number > kMaxScans) std::longjmp(s->escape, static_cast<int>(Outcome::TooManyScans));
  for (int i = 0; i < d->comps_in_scan; ++i)
    s->blocksScanned += static_cast<std::uint64_t>(d->cur_comp_info[i]->width_in_blocks) * d->cur_comp_info[i]->height_in_blocks;
  if (s->blocksScanned > s->blockBudget) std::longjmp(s->escape, static_cast<int>(Outcome::TooManyPasses));
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The whole file is in the buffer from the start: a call for more means it is cut. An
// end marker given in its place lets libjpeg finish the picture with what it has.
boolean FillInput(j_decompress_ptr cinfo) {
  static const JOCTET kEnd[2] = {0xFF, JPEG_EOI};
  SessionOf(reinterpret_cast<j_common_ptr>(cinfo))->ranOut = true;
  cinfo->src->next_input_byte = kEnd;
  cinfo->src->bytes_in_buffer = 2;
  return TRUE;
}

void SkipInput(j_decompress_ptr cinfo, long count) {
  if (count <= 0) return;
  jpeg_source_mgr* src = cinfo->src;
  while (static_cast<std::size_t>(count) > src->bytes_in_buffer) {
    count -= static_cast<long>(src->bytes_in_buffer);
    FillInput(cinfo);
  }
  src->next_input_byte += count;
  src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

// Starts the session and reads the header (no destructors).
Outcome ReadHeader(JpegSession* s) {
  s->cinfo.err = jpeg_std_error(&s->errors);
  s->errors.error_exit = OnError;
  s->errors.emit_message = OnMessage;
  s->cinfo.client_data = s;
  if (setjmp(s->escape)) return Outcome::Fault;
  jpeg_create_decompress(&s->cinfo);
  s->source.init_source = InitSource;
  s->source.fill_input_buffer = FillInput;
  s->source.skip_input_data = SkipInput;
  s->source.resync_to_restart = jpeg_resync_to_restart;
  s->source.term_source = TermSource;
  s->source.next_input_byte = s->data;
  s->source.bytes_in_buffer = s->size;
  s->cinfo.src = &s->source;
  s->progress.progress_monitor = OnProgress;
  s->cinfo.progress = &s->progress;
  jpeg_read_header(&s->cinfo, TRUE);
  s->multiScan = jpeg_has_multiple_scans(&s->cinfo);
  return Outcome::Done;
}

void InksToBgra(const std::uint8_t* cmyk, JDIMENSION columns, std::uint8_t* to);

// Starts decoding (libjpeg takes its arrays here, within its memory limit, and reads a
// file of several scans whole), makes the texture, then decodes every row: into the
// texture's rows where they are as wide as the image, else through one row of libjpeg's
// own, CMYK ones converted here (no destructors).
Outcome DecodeRows(JpegSession* s, Target* t, bool inks, GfxResult* made) {
  j_decompress_ptr cinfo = &s->cinfo;
  switch (setjmp(s->escape)) {
    case 0: break;
    case static_cast<int>(Outcome::TooManyScans): return Outcome::TooManyScans;
    case static_cast<int>(Outcome::TooManyPasses): return Outcome::TooManyPasses;
    default: return s->rowsDone ? Outcome::Done : Outcome::Fault;
  }
  cinfo->out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(cinfo);
  *made = MakeTexture(t, cinfo->image_width, cinfo->image_height, D3DFMT_X8R8G8B8);
  if (Failed(*made)) return Outcome::NoTexture;
  auto* const bits = static_cast<std::uint8_t*>(t->locked.bits);
  const auto pitch = static_cast<std::size_t>(t->locked.pitch);
  const JDIMENSION count = std::min(t->textureHeight, cinfo->output_height);
  const JDIMENSION columns = std::min(t->textureWidth, cinfo->output_width);
  const bool direct = !inks && columns == cinfo->output_width;
  JSAMPARRAY scratch = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                   cinfo->output_width * 4, 1);
  while (cinfo->output_scanline < cinfo->output_height) {
    const JDIMENSION y = cinfo->output_scanline;
    std::uint8_t* to = y < count ? bits + pitch * y : nullptr;
    JSAMPROW row = direct && to ? to : scratch[0];
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
    if (!to || row == to) continue;
    if (inks) InksToBgra(row, columns, to);
    else std::memcpy(to, row, static_cast<std::size_t>(columns) * 4);
  }
  s->rowsDone = cinfo->output_scanline == cinfo->output_height;
  jpeg_finish_decompress(cinfo);
  return Outcome::Done;
}

// Each colour is what is left of white under its ink and the black. The inks are stored
// inverted (255: none), as Adobe's programs write them and as other readers take every
// CMYK JPEG, with or without Adobe's marker.
void InksToBgra(const std::uint8_t* cmyk, JDIMENSION columns, std::uint8_t* to) {
  for (JDIMENSION x = 0; x < columns; ++x, cmyk += 4, to += 4) {
    const std::uint32_t c = cmyk[0], m = cmyk[1], yellow = cmyk[2], k = cmyk[3];
    to[0] = static_cast<std::uint8_t>((yellow * k + 127) / 255);
    to[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    to[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    to[3] = 0xFF;
  }
}

// libjpeg's memory goes with the session, however it ended.
class SessionEnd {
 public:
  explicit SessionEnd(JpegSession* s) : mSession(s) {}
  ~SessionEnd() { jpeg_destroy_decompress(&mSession->cinfo); }
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 private:
  JpegSession* mSession;
};

std::uint64_t TextureBytes(const jpeg_decompress_struct& c) {
  return static_cast<std::uint64_t>(c.image_width) * c.image_height * 4;
}

// The texture and, where the scans come one after another, libjpeg's coefficients of the
// whole picture (each component in whole MCUs).
std::uint64_t MemoryNeeded(const JpegSession& s) {
  const jpeg_decompress_struct& c = s.cinfo;
  std::uint64_t bytes = TextureBytes(c);
  if (!s.multiScan) return bytes;
  for (int i = 0; i < c.num_components; ++i) {
    const jpeg_component_info& k = c.comp_info[i];
    const std::uint64_t across = (k.width_in_blocks + k.h_samp_factor - 1) / k.h_samp_factor * k.h_samp_factor;
    const std::uint64_t down = (k.height_in_blocks + k.v_samp_factor - 1) / k.v_samp_factor * k.v_samp_factor;
    bytes += across * down * sizeof(JBLOCK);
  }
  return bytes;
}

std::uint64_t ArithmeticBudget(std::size_t size) {
  const std::uint64_t most = ~0ull >> 1;
  const std::uint64_t bytes = static_cast<std::uint64_t>(size);
  return bytes > (most - kArithmeticFreeBytes) / kArithmeticBytesPerByte
             ? most
             : kArithmeticFreeBytes + bytes * kArithmeticBytesPerByte;
}

// What reading takes, rounded up, against what the file may take, rounded down.
std::string BudgetRefusal(const JpegSession& s, std::uint64_t needed, std::uint64_t budget) {
  constexpr std::uint64_t kMiB = 1u << 20;
  char text[200];
  const auto may = static_cast<unsigned long long>(budget / kMiB);
  if (needed > budget)
    std::snprintf(text, sizeof text,
                  "its size, %u x %u, takes %llu MiB to read, more than the %llu MiB its %zu bytes of "
                  "arithmetic-coded JPEG may take",
                  s.cinfo.image_width, s.cinfo.image_height, static_cast<unsigned long long>((needed + kMiB - 1) / kMiB),
                  may, s.size);
  else
    std::snprintf(text, sizeof text,
                  "its JPEG takes more memory to read than the %llu MiB its %zu bytes of arithmetic-coded JPEG may take",
                  may, s.size);
  return text;
}

// Files libjpeg refuses whole are named for what they are, not as damaged.
std::string FaultOf(const JpegSession& s, const char* where) {
  char text[160];
  switch (s.errors.msg_code) {
    case JERR_BAD_PRECISION:
      std::snprintf(text, sizeof text, "its JPEG sample precision, %d bits, is one the game does not read",
                    s.errors.msg_parm.i[0]);
      return text;
    case JERR_SOF_UNSUPPORTED: {
      const int marker = s.errors.msg_parm.i[0];
      const char* process = marker == 0xC3 || marker == 0xCB ? "lossless" : marker == 0xC8 ? "a reserved one" : "hierarchical";
      std::snprintf(text, sizeof text, "its JPEG coding process, %s (frame marker 0x%02X), is one the game does not read",
                    process, static_cast<unsigned>(marker));
      return text;
    }
    default: break;
  }
  if (s.ranOut) return std::string("its file ends inside its JPEG ") + where;
  return std::string("its JPEG ") + where + " is damaged (" + s.fault + ")";
}

}  // namespace

GfxResult DecodeJpeg(const std::uint8_t* data, std::size_t size, Target* t, ImageInfo* info) {
  JpegSession session{};
  session.data = data;
  session.size = size;
  const Outcome header = ReadHeader(&session);
  SessionEnd end(&session);
  if (header != Outcome::Done) return Refuse(t, FaultOf(session, "header"));
  const jpeg_decompress_struct& cinfo = session.cinfo;
  const J_COLOR_SPACE space = cinfo.jpeg_color_space;
  const bool inks = space == JCS_CMYK || space == JCS_YCCK;
  if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB && !inks) {
    char text[120];
    std::snprintf(text, sizeof text, "its JPEG colours, %d components of no known kind, are not read here",
                  cinfo.num_components);
    return Refuse(t, text);
  }
  // With Huffman codes every 8 x 8 block of the first scan takes at least one bit;
  // arithmetic coding packs a flat picture into almost nothing.
  const std::uint32_t width = cinfo.image_width, height = cinfo.image_height;
  if (!Plausible(width, height, size, cinfo.arith_code ? kMaxImagePixels : 512))
    return Refuse(t, SizeRefusal(width, height, size));
  // Arithmetic coding: the texture must fit the file's budget, and libjpeg's memory manager
  // holds its arrays to what the texture leaves of it.
  const std::uint64_t budget = cinfo.arith_code ? ArithmeticBudget(size) : 0;
  if (budget != 0) {
    if (TextureBytes(cinfo) > budget) return Refuse(t, BudgetRefusal(session, MemoryNeeded(session), budget));
    // 0 would be no limit at all.
    session.cinfo.mem->max_memory_to_use = static_cast<long>(std::max<std::uint64_t>(budget - TextureBytes(cinfo), 1));
  }
  std::uint64_t blocks = 0;
  for (int i = 0; i < cinfo.num_components; ++i)
    blocks += static_cast<std::uint64_t>(cinfo.comp_info[i].width_in_blocks) * cinfo.comp_info[i].height_in_blocks;
  session.blockBudget = std::max(kMaxPasses * blocks, kFreeBlocks);
  info->width = width;
  info->height = height;
  info->format = D3DFMT_X8R8G8B8;
  info->fileKind = ImageFileKind::Jpg;
  GfxResult made = kGfxOk;
  switch (DecodeRows(&session, t, inks, &made)) {
    case Outcome::Done: return kGfxOk;
    case Outcome::NoTexture: return made;
    case Outcome::TooManyScans: {
      char text[120];
      std::snprintf(text, sizeof text, "its JPEG data has more than the %d scans read here", kMaxScans);
      return Refuse(t, text);
    }
    case Outcome::TooManyPasses: {
      char text[120];
      std::snprintf(text, sizeof text, "its JPEG scans pass over its picture more than the %d times read here",
                    static_cast<int>(kMaxPasses));
      return Refuse(t, text);
    }
    case Outcome::Fault: break;
  }
  // libjpeg has no backing store: its arrays are over the budget.
  if (budget != 0 && session.errors.msg_code == JERR_NO_BACKING_STORE)
    return Refuse(t, BudgetRefusal(session, MemoryNeeded(session), budget));
  return Refuse(t, FaultOf(session, "data"));
}

}  // namespace image
}  // namespace platform
