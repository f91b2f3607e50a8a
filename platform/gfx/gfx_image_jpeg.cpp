// JPEG through libjpeg's own interface: every sampling, arithmetic coding, grey, colour,
// CMYK and YCCK (print work), decoded row by row into the texture.
// libjpeg reports a fault by longjmp: the functions between setjmp and libjpeg's calls
// (the ones marked "no destructors") hold nothing a jump would leave unreleased.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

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

enum class Outcome { Done, Fault, TooManyScans, TooManyPasses };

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
  return Outcome::Done;
}

// Decodes every row: into the texture's rows where they are as wide as the image, else
// through one row of libjpeg's own (no destructors).
struct Rows {
  std::uint8_t* bits;
  std::size_t pitch;
  JDIMENSION count, columns;  // of the texture's rows and columns that the image covers
  bool inks;                  // CMYK rows, converted here
};

void InksToBgra(const std::uint8_t* cmyk, JDIMENSION columns, std::uint8_t* to);

Outcome DecodeRows(JpegSession* s, const Rows* rows) {
  j_decompress_ptr cinfo = &s->cinfo;
  switch (setjmp(s->escape)) {
    case 0: break;
    case static_cast<int>(Outcome::TooManyScans): return Outcome::TooManyScans;
    case static_cast<int>(Outcome::TooManyPasses): return Outcome::TooManyPasses;
    default: return s->rowsDone ? Outcome::Done : Outcome::Fault;
  }
  cinfo->out_color_space = rows->inks ? JCS_CMYK : JCS_EXT_BGRA;
  jpeg_start_decompress(cinfo);
  const bool direct = !rows->inks && rows->columns == cinfo->output_width;
  JSAMPARRAY scratch = (*cinfo->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_IMAGE,
                                                   cinfo->output_width * 4, 1);
  while (cinfo->output_scanline < cinfo->output_height) {
    const JDIMENSION y = cinfo->output_scanline;
    std::uint8_t* to = y < rows->count ? rows->bits + rows->pitch * y : nullptr;
    JSAMPROW row = direct && to ? to : scratch[0];
    if (jpeg_read_scanlines(cinfo, &row, 1) != 1) break;
    if (!to || row == to) continue;
    if (rows->inks) InksToBgra(row, rows->columns, to);
    else std::memcpy(to, row, static_cast<std::size_t>(rows->columns) * 4);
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

std::string FaultOf(const JpegSession& s, const char* where) {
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
  std::uint64_t blocks = 0;
  for (int i = 0; i < cinfo.num_components; ++i)
    blocks += static_cast<std::uint64_t>(cinfo.comp_info[i].width_in_blocks) * cinfo.comp_info[i].height_in_blocks;
  session.blockBudget = std::max(kMaxPasses * blocks, kFreeBlocks);
  info->width = width;
  info->height = height;
  info->format = D3DFMT_X8R8G8B8;
  info->fileKind = ImageFileKind::Jpg;
  GfxResult result = MakeTexture(t, width, height, D3DFMT_X8R8G8B8);
  if (Failed(result)) return result;
  const Rows rows = {static_cast<std::uint8_t*>(t->locked.bits), static_cast<std::size_t>(t->locked.pitch),
                     std::min(t->textureHeight, height), std::min(t->textureWidth, width), inks};
  switch (DecodeRows(&session, &rows)) {
    case Outcome::Done: return kGfxOk;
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
  return Refuse(t, FaultOf(session, "data"));
}

}  // namespace image
}  // namespace platform
