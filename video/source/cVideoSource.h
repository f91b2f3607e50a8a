// The picture side of a movie stream. Every operation takes the reader's cursor, whose
// state is that reader's demuxer (cOggFile), so each reader has its own clock.
#pragma once

#include "sound/source/dsound/cSoundCursor.h"

class cDirectGraphicsTexture;

class cVideoSource {
 public:
  // The cursor's demuxer still delivers sound or video.
  virtual bool HasMore(cSoundCursor& cursor) = 0;
  virtual bool IsLooping(cSoundCursor& cursor) = 0;
  // The cursor's display time in seconds; 0 without a demuxer.
  virtual float GetTime(cSoundCursor& cursor) = 0;
  virtual ~cVideoSource() = default;
  // The frame due at the display time, as BGRA or as raw Y, U, V for a shader; the
  // result is whether a frame is ready.
  virtual bool CopyFrameBGRA(cSoundCursor& cursor, cDirectGraphicsTexture* texture) = 0;
  virtual bool CopyFrameYUV(cSoundCursor& cursor, cDirectGraphicsTexture* texture) = 0;
  virtual void ResetClock(cSoundCursor& cursor) = 0;
  virtual void StopStreams(cSoundCursor& cursor) = 0;
  virtual void StopSound(cSoundCursor& cursor) = 0;
  // Moves the clock by the window service's last measured frame time (dt is not used).
  virtual void Advance(cSoundCursor& cursor, float dt) = 0;
  // A new texture of the frame's size; null when the movie has no usable picture.
  virtual cDirectGraphicsTexture* CreateTexture() = 0;
};
