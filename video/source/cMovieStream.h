// A loaded movie: to the sound service a decoder of fixed 16-bit stereo at 44100 Hz, to
// the movie player a video source. Each reader's cursor gets its own demuxer at Rewind;
// all demuxers read the one file under the stream's lock.
#pragma once

#include "basic/source/win32/cLockGuard.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundFile.h"
#include "video/source/cVideoSource.h"

class cOggFile;

class cMovieStream : public cSoundDecoder, public cVideoSource {
 public:
  // The largest texture side a frame may need.
  static constexpr std::uint32_t kMaxTextureSide = 4096;

  explicit cMovieStream(const cSoundFile& file);
  ~cMovieStream() override;

  // cSoundDecoder
  float GetDuration() override { return 0; }
  // Sizes the device buffer only: always its three-second maximum.
  std::uint32_t GetSize() override;
  const cSoundFormat& GetFormat() override { return mFormat; }
  void Rewind(cSoundCursor& cursor) override;
  std::uint32_t Read(cSoundCursor& cursor, void* destination, std::uint32_t bytes) override;

  // cVideoSource
  bool HasMore(cSoundCursor& cursor) override;
  bool IsLooping(cSoundCursor&) override { return false; }
  float GetTime(cSoundCursor& cursor) override;
  bool CopyFrameBGRA(cSoundCursor& cursor, cDirectGraphicsTexture* texture) override;
  bool CopyFrameYUV(cSoundCursor& cursor, cDirectGraphicsTexture* texture) override;
  void ResetClock(cSoundCursor& cursor) override;
  void StopStreams(cSoundCursor& cursor) override;
  void StopSound(cSoundCursor& cursor) override;
  void Advance(cSoundCursor& cursor, float dt) override;
  cDirectGraphicsTexture* CreateTexture() override;

  bool HasSound() const { return mHasSound; }
  std::uint32_t GetFrameWidth() const { return mFrameWidth; }
  std::uint32_t GetFrameHeight() const { return mFrameHeight; }
  // The cursor's demuxer, or null.
  static cOggFile* GetOggFile(cSoundCursor& cursor);

 private:
  bool CopyFrame(cSoundCursor& cursor, cDirectGraphicsTexture* texture, bool yuv);

  cSoundFile mFile;
  cCriticalSection mLock;
  cSoundFormat mFormat;
  bool mHasSound = false;
  std::uint32_t mFrameWidth = 0;  // of the picture; 0 without video
  std::uint32_t mFrameHeight = 0;
};
