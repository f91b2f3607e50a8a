/*
 * Decodes a movie's Theora stream and writes its pictures into a texture. Construction finds the
 * stream, reads its three headers and allocates the decoder; if that fails there is no decoder,
 * and DecodeUpTo and CopyFrame return at once. DecodeUpTo pulls packets until it has a frame that
 * is not late for the given time, and CopyFrame then moves that frame to the texture. The two
 * share the counters mDecoded and mCopied, so a frame is copied at most once.
 */
#include "video/source/cTheoraStream.h"

#include <algorithm>
#include <cstring>

#include "basic/source/win32/cLog.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "video/source/cYuvTables.h"

static const char kLogSource[] = "..\\..\\video\\source\\cTheoraStream.cpp";

cTheoraStream::cTheoraStream(cSoundFile* file, cCriticalSection* lock) : cOggStream(file, lock) {
  th_info_init(&mInfo);
  th_comment_init(&mComment);
  // Calls back into AcceptFirstHeader and ReadHeader, which works only from this constructor: in
  // the base constructor the overrides are not yet in place.
  FindStream();
  if (!mValid || mHeaderCount < 3) {
    mValid = false;
    return;
  }
  mDecoder = th_decode_alloc(&mInfo, mSetup);
  if (!mDecoder) {
    mValid = false;
    return;
  }
  // Post-processing starts at the decoder's highest level; DecodeUpTo lowers it when frames come
  // late.
  th_decode_ctl(mDecoder, TH_DECCTL_GET_PPLEVEL_MAX, &mLevelMax, sizeof mLevelMax);
  mLevel = mLevelMax;
  th_decode_ctl(mDecoder, TH_DECCTL_SET_PPLEVEL, &mLevel, sizeof mLevel);
  mLevelStep = 0;
}

cTheoraStream::~cTheoraStream() {
  if (mDecoder) th_decode_free(mDecoder);
  if (mSetup) th_setup_free(mSetup);
  th_comment_clear(&mComment);
  th_info_clear(&mInfo);
}

bool cTheoraStream::AcceptFirstHeader(ogg_packet& packet) {
  // May run for several candidate streams, so whatever a refused packet left behind is cleared
  // first.
  th_info_clear(&mInfo);
  th_comment_clear(&mComment);
  th_info_init(&mInfo);
  th_comment_init(&mComment);
  if (th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) > 0) return true;
  // The decoder refuses a picture outside the coded frame, or an empty frame, silently.
  static const char kTheoraMark[] = "\x80theora";
  if (packet.bytes >= 7 && std::memcmp(packet.packet, kTheoraMark, 7) == 0)
    LOG(kLogLocated, "Theora stream: identification header refused\n");
  return false;
}

int cTheoraStream::ReadHeader(ogg_packet& packet) {
  if (th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) <= 0) return 0;
  // The count does not yet include this packet: with two counted, this is the third and goes on to
  // the checks.
  if (mHeaderCount + 1 < 3) return 1;
  // All headers are in: the picture must be sane and lie inside the coded frame.
  std::uint32_t frameWidth = mInfo.frame_width, frameHeight = mInfo.frame_height;
  if (frameWidth == 0 || frameHeight == 0 || frameWidth > kMaxFrameSide + 16 || frameHeight > kMaxFrameSide + 16) {
    LOG(kLogLocated, "Theora stream: frame size %ux%u refused\n", frameWidth, frameHeight);
    return -1;
  }
  // The offset is clamped first so that the subtractions below cannot wrap. With a frame 640 wide,
  // an offset of 16 and a picture width of 640, the width becomes 624.
  mPictureX = std::min(mInfo.pic_x, frameWidth);
  mPictureY = std::min(mInfo.pic_y, frameHeight);
  mPictureWidth = std::min({mInfo.pic_width, frameWidth - mPictureX, kMaxFrameSide});
  mPictureHeight = std::min({mInfo.pic_height, frameHeight - mPictureY, kMaxFrameSide});
  if (mPictureWidth == 0 || mPictureHeight == 0) {
    LOG(kLogLocated, "Theora stream: empty picture refused\n");
    return -1;
  }
  return 1;
}

void cTheoraStream::DecodeUpTo(double t) {
  if (!mDecoder) return;
  // A frame timed 2.0 is kept for t = 1.5; t = 2.1 makes the loop look for a later one.
  if (mFrameReady && t <= mFrameTime) return;  // the frame waits for its time
  mFrameReady = false;
  for (;;) {
    ogg_packet packet;
    int got = NextPacket(&packet);
    if (got < 0) {
      mMoreVideo = false;
      return;
    }
    if (got > 0) {
      // A quality change asked for by a late frame takes effect here, before the next packet is
      // decoded.
      if (mLevelStep != 0) {
        mLevel = std::max(0, mLevel + mLevelStep);
        th_decode_ctl(mDecoder, TH_DECCTL_SET_PPLEVEL, &mLevel, sizeof mLevel);
        mLevelStep = 0;
      }
      // Ogg gives a position only to some packets, the others carry -1; passing it on puts the
      // decoder's time right again after skipped data.
      if (packet.granulepos >= 0)
        th_decode_ctl(mDecoder, TH_DECCTL_SET_GRANPOS, &packet.granulepos, sizeof packet.granulepos);
      ogg_int64_t granule = 0;
      int result = th_decode_packetin(mDecoder, &packet, &granule);
      if (result == 0 || result == TH_DUPFRAME) {
        mFrameTime = th_granule_time(mDecoder, granule);
        // With frames timed 0.04, 0.08 and 0.12 and t = 0.10, the first two are late and the third
        // is kept.
        if (t <= mFrameTime) {
          mFrameReady = true;
          ++mDecoded;
          return;
        }
        // Late: decoded, not shown; lower the quality to catch up.
        if (mLevel > 0) mLevelStep = -1;
      }
      continue;
    }
    // Tested only once no packet is left, so frames already queued are still decoded after the
    // file has run out.
    if (mEndOfFile) {
      mMoreVideo = false;
      return;
    }
    ReadChunk();
    TakePages();
  }
}

bool cTheoraStream::CopyFrame(cDirectGraphicsTexture* texture, bool yuv) {
  if (!mDecoder || !texture) return false;
  // Nothing new was decoded, so the texture is left as it is.
  if (mDecoded == mCopied) {
    if (mEndOfFile) mMoreVideo = false;
    return mFrameReady;
  }
  // Marked before the steps that can fail, so a frame that fails below is not tried again.
  mCopied = mDecoded;
  th_ycbcr_buffer planes;
  if (th_decode_ycbcr_out(mDecoder, planes) != 0) return false;
  const th_img_plane& luma = planes[0];
  const th_img_plane& blue = planes[1];
  const th_img_plane& red = planes[2];
  // The chroma planes must divide the luma plane evenly, by 1 or 2 in each direction.
  if (blue.width <= 0 || blue.height <= 0 || red.width != blue.width || red.height != blue.height) return false;
  // Luma 640 wide gives shift 0 for chroma 640, shift 1 for chroma 320 and -1 for other widths.
  int xShift = luma.width == blue.width ? 0 : luma.width == 2 * blue.width ? 1 : -1;
  int yShift = luma.height == blue.height ? 0 : luma.height == 2 * blue.height ? 1 : -1;
  if (xShift < 0 || yShift < 0) {
    LOG(kLogLocated, "Theora stream: chroma planes %dx%d do not fit the frame %dx%d\n", blue.width, blue.height,
        luma.width, luma.height);
    return false;
  }
  if (mPictureX + mPictureWidth > static_cast<std::uint32_t>(luma.width) ||
      mPictureY + mPictureHeight > static_cast<std::uint32_t>(luma.height))
    return false;

  // A smaller texture crops the picture at the right and bottom; nothing is scaled.
  std::uint32_t width = std::min(texture->GetDesc().width, mPictureWidth);
  std::uint32_t height = std::min(texture->GetDesc().height, mPictureHeight);
  if (width == 0 || height == 0) return false;
  cTextureLock locked;
  if (!texture->Lock(&locked, 0, true) || !locked.bits) return false;
  for (std::uint32_t row = 0; row < height; ++row) {
    std::uint32_t lumaRow = mPictureY + row;
    // The picture offset is added before the shift, so chroma stays aligned with luma: luma row 5
    // at half height uses chroma row 2.
    std::uint32_t chromaRow = lumaRow >> yShift;
    // The signed cast keeps the offset correct for a negative stride, which libtheora allows.
    const unsigned char* ys = luma.data + static_cast<std::ptrdiff_t>(lumaRow) * luma.stride;
    const unsigned char* us = blue.data + static_cast<std::ptrdiff_t>(chromaRow) * blue.stride;
    const unsigned char* vs = red.data + static_cast<std::ptrdiff_t>(chromaRow) * red.stride;
    auto* out = static_cast<unsigned char*>(locked.bits) + static_cast<std::ptrdiff_t>(row) * locked.pitch;
    if (!yuv) {
      ConvertRowToBgra(ys + mPictureX, us, vs, mPictureX, xShift, width, out);
      continue;
    }
    for (std::uint32_t column = 0; column < width; ++column) {
      std::uint32_t x = mPictureX + column;
      // The raw values go out as red chroma, blue chroma, luma and 255, leaving the colour
      // conversion to whoever draws the texture.
      out[0] = vs[x >> xShift];
      out[1] = us[x >> xShift];
      out[2] = ys[x];
      out[3] = 255;
      out += 4;
    }
  }
  texture->Unlock(0);
  return mFrameReady;
}
