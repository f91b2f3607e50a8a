// The Theora side of one movie reader: finds the video stream, decodes up to a given
// time (late frames are decoded but not shown, and lower the post-processing level) and
// converts the last decoded frame into a locked texture.
#pragma once

#include <theora/theoradec.h>

#include <atomic>
#include <cstdint>

#include "video/source/cOggStream.h"

class cDirectGraphicsTexture;

class cTheoraStream : public cOggStream {
 public:
  // The largest picture side accepted.
  static constexpr std::uint32_t kMaxFrameSide = 4096;

  cTheoraStream(cSoundFile* file, cCriticalSection* lock);
  ~cTheoraStream() override;

  // Decodes packets until a frame whose time is not before t is ready.
  void DecodeUpTo(double t);
  // Copies the newest decoded frame into the texture, BGRA or raw Y, U, V; the result is
  // the frame-ready flag (false also when the texture cannot take the frame).
  bool CopyFrame(cDirectGraphicsTexture* texture, bool yuv);

  // The picture inside the coded frame.
  std::uint32_t GetPictureWidth() const { return mPictureWidth; }
  std::uint32_t GetPictureHeight() const { return mPictureHeight; }
  bool HasMoreVideo() const { return mMoreVideo; }
  void StopVideo() { mMoreVideo = false; }
  double GetFrameTime() const { return mFrameTime; }
  int GetPostProcessingLevel() const { return mLevel; }
  std::uint32_t GetDecodedFrames() const { return mDecoded; }

 protected:
  bool AcceptFirstHeader(ogg_packet& packet) override;
  int ReadHeader(ogg_packet& packet) override;

 private:
  th_info mInfo;
  th_comment mComment;
  th_setup_info* mSetup = nullptr;
  th_dec_ctx* mDecoder = nullptr;
  bool mFrameReady = false;
  std::atomic<bool> mMoreVideo{true};  // cleared from the main thread, read by others
  double mFrameTime = 0;
  std::uint32_t mDecoded = 0;
  std::uint32_t mCopied = 0;
  int mLevel = 0;
  int mLevelMax = 0;
  int mLevelStep = 0;
  std::uint32_t mPictureX = 0, mPictureY = 0, mPictureWidth = 0, mPictureHeight = 0;
};
