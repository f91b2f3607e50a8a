// RIFF/WAVE files with PCM data, read straight from the file window.
#pragma once

#include <cstdint>
#include <string>

#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundFile.h"

class cWavDecoder : public cSoundDecoder {
 public:
  // The factory: a decoder, or null when the file is not a WAV that can be read. On
  // success the file stands where it was found. For a RIFF file that it refuses, the
  // reason goes into refusal ("it has no \"data\" chunk").
  static cSoundDecoder* Create(cSoundFile& file, std::string* refusal = nullptr);

  float GetDuration() override;
  std::uint32_t GetSize() override { return mDataLength; }
  const cSoundFormat& GetFormat() override { return mFormat; }
  std::uint32_t Read(cSoundCursor& cursor, void* destination, std::uint32_t bytes) override;

  std::int32_t GetDataStart() const { return mDataStart; }

 private:
  explicit cWavDecoder(const cSoundFile& file) : mFile(file) {}
  // Reads the header from the file's position; what it finds wrong goes into refusal
  // (nothing for a file that is no RIFF at all) or, for what can still be read, note.
  static bool ReadHeader(cSoundFile& file, cSoundFormat& format, std::int32_t* dataStart,
                         std::uint32_t* dataLength, std::string* refusal, std::string* note);

  cSoundFile mFile;  // ends where the PCM data end
  cSoundFormat mFormat;
  std::uint32_t mDataLength = 0;
  std::int32_t mDataStart = 0;
};
