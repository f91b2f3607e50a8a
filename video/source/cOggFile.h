// One reader's demuxer of a movie: its own Vorbis and Theora streams and its own movie
// clock. Held as the reader's cursor state and deleted with it.
#pragma once

#include <memory>

#include "sound/source/dsound/cSoundCursor.h"
#include "video/source/cTheoraStream.h"
#include "video/source/cVorbisStream.h"

class cOggFile : public cSoundCursorState {
 public:
  cOggFile(cSoundFile* file, cCriticalSection* lock);

  std::uint32_t ReadAudio(void* destination, std::uint32_t bytes, std::int32_t played);
  // display = clock, scaled to the audio the device has played.
  void SyncClock();

  cVorbisStream* GetVorbis() const { return mVorbis.get(); }
  cTheoraStream* GetTheora() const { return mTheora.get(); }
  // Main thread only.
  double clock = 0;    // seconds of movie time advanced by frames
  double display = 0;  // seconds; the time at which the picture is taken

 private:
  std::unique_ptr<cVorbisStream> mVorbis;
  std::unique_ptr<cTheoraStream> mTheora;
};
