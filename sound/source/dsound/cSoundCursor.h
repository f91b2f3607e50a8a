// One reader's position in a shared sound decoder. Each voice (and each movie audio
// reader) owns one; the decoder moves to it before every read.
#pragma once

#include <cstdint>

// Per-reader state that a decoder needs beyond the position (the movie stream's).
class cSoundCursorState {
 public:
  virtual ~cSoundCursorState() = default;
};

struct cSoundCursor {
  // Bytes from the start of the PCM data for WAV; sample frames for Ogg and movie sound.
  std::uint64_t position = 0;
  // Seconds of the position as the Ogg decoder last reported it.
  float time = 0;
  // Set by the owner: a read that reaches the end continues from the beginning.
  bool loop = false;
  // No more data will come: a one-shot read reached the end, or the voice stopped.
  bool end = false;
  // Bytes the device has played since its buffer last ran empty.
  std::int32_t played = 0;
  // Owned by the voice that owns the cursor; null for WAV and Ogg.
  cSoundCursorState* state = nullptr;
};
