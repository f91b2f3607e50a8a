// Ogg Vorbis files, decoded through libvorbisfile with callbacks on the file window.
// The output is 16-bit signed little-endian PCM.
#pragma once

#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <string>

#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundFile.h"

class cOggDecoder : public cSoundDecoder {
 public:
  // The factory: a decoder, or null when the file is not an Ogg Vorbis stream. On
  // success the file stands where it was found. For an Ogg file that it refuses, the
  // reason goes into refusal.
  static cSoundDecoder* Create(cSoundFile& file, std::string* refusal = nullptr);
  ~cOggDecoder() override;

  float GetDuration() override;
  std::uint32_t GetSize() override;
  const cSoundFormat& GetFormat() override { return mFormat; }
  std::uint32_t Read(cSoundCursor& cursor, void* destination, std::uint32_t bytes) override;

 private:
  explicit cOggDecoder(const cSoundFile& file) : mFile(file) {}
  static const ov_callbacks kCallbacks;

  cSoundFile mFile;  // the decoder state points at it, so the decoder never moves
  OggVorbis_File mVorbis{};
  bool mOpen = false;
  cSoundFormat mFormat;
};
