// A voice on one secondary buffer of the DirectSound-shaped output. A sound that fits
// in three seconds is decoded into the buffer once; a longer or looping one streams
// through it as a ring that the streaming thread refills.
#pragma once

#include <cstdint>

#include "platform/audio/audio.h"
#include "sound/source/dsound/cSoundVoice.h"

class cDirectSoundVoice : public cSoundVoice {
 public:
  cDirectSoundVoice(cSoundGroup* group, cSoundResource* resource);
  ~cDirectSoundVoice() override;

  void SetLevel(float level) override { SetVolume(level); }
  void Refill() override;
  bool IsPlaying() override;
  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void Rewind() override;

  void SetVolume(float level);
  // Attenuation in hundredths of a decibel for a level of 0 to 1.
  static std::int32_t LevelToAttenuation(float level);

  bool HasBuffer() const { return mBuffer != nullptr; }
  platform::SoundBuffer* GetBuffer() const { return mBuffer; }
  std::uint32_t GetBufferBytes() const { return mBufferBytes; }
  std::uint32_t GetQueued() const { return mQueued; }
  float GetLevel() const { return mLevel; }
  int GetSavedState() const { return mSavedState; }

 private:
  void FillSilence(std::uint32_t offset, std::uint32_t bytes);

  int mSavedState = 0;  // the state before the current pause
  platform::SoundBuffer* mBuffer = nullptr;
  std::uint32_t mBufferBytes = 0;
  std::uint32_t mQueued = 0;         // written and not yet passed by the play cursor
  std::uint32_t mWritePosition = 0;  // where the next data go
  float mLevel = 0.0f;
  // How Play last started the buffer; Resume starts it the same way, so a one-shot
  // stays one-shot.
  std::uint32_t mPlayFlags = platform::kPlayLooping;
  // Whether the buffer was running when the voice paused: a one-shot that had already
  // played out is not started again by Resume.
  bool mResumeBuffer = false;
};
