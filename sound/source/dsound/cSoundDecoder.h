// Turns a sound resource's file into PCM for the device. One decoder serves every
// voice of its resource; each reader passes its own cursor, and every read first
// moves the decoder to that cursor. Used only under the sound device lock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sound/source/dsound/cSoundCursor.h"

// The WAVEFORMATEX record; size is 18 plus the extension's length.
struct cSoundFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t size = 18;
  std::vector<std::uint8_t> extension;
};

class cSoundDecoder {
 public:
  virtual float GetDuration() = 0;
  // Total bytes of PCM.
  virtual std::uint32_t GetSize() = 0;
  virtual const cSoundFormat& GetFormat() = 0;
  virtual ~cSoundDecoder() = default;
  // Back to the beginning; loop and state stay.
  virtual void Rewind(cSoundCursor& cursor);
  // Returns the bytes written into destination.
  virtual std::uint32_t Read(cSoundCursor& cursor, void* destination, std::uint32_t bytes) = 0;

  // What the file gets wrong that the decoder read past, as the end of a sentence about
  // the sound ("is cut short: ..."); empty when nothing is.
  const std::string& GetNote() const { return mNote; }

 protected:
  std::string mNote;
};
