// The sound device on the DirectSound-shaped output: one secondary buffer per voice,
// one lock over all voices, and the streaming thread that refills streamed voices
// every 200 ms. Owned by cSnd.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "basic/source/win32/cLockGuard.h"
#include "basic/source/win32/cThread.h"
#include "platform/audio/audio.h"
#include "sound/source/dsound/cSoundDevice.h"

class cSnd;
class cSoundDecoder;
class cSoundResource;

class cDirectSound8 : public cSoundDevice, public cThread {
 public:
  explicit cDirectSound8(cSnd* owner);
  ~cDirectSound8() override;

  bool HasDevice() override { return mOutput != nullptr; }
  cSoundVoice* CreateVoice(cSoundGroup* group, cSoundResource* resource) override;
  void Lock() override { mLock.Enter(); }
  void Unlock() override { mLock.Leave(); }
  void StopStreaming() override { Stop(); }
  void StartStreaming() override { Start(); }
  bool Step() override { return StreamThreadBody(); }

  // A buffer of at most three seconds in the decoder's format; null when none can be made.
  platform::SoundBuffer* CreateBuffer(cSoundDecoder* decoder);
  // One streaming pass: refills music, then effects, while the service is active.
  void StreamPass();
  bool StreamThreadBody();

  // The one device; voices make their buffers and take the lock through it.
  static cDirectSound8* Get() { return sDevice; }
  // The output, for the pull interface in tests and the benchmark; null without one.
  platform::SoundOutput* GetOutput() const { return mOutput; }

 private:
  static inline cDirectSound8* sDevice = nullptr;

  // Logs, once per sound, that the sound's format is one the output cannot mix.
  void ReportRefusedFormat(cSoundResource& resource);

  cSnd* mOwner;
  platform::SoundOutput* mOutput = nullptr;
  platform::SoundBuffer* mPrimary = nullptr;
  cCriticalSection mLock;
  std::set<std::string> mRefused;  // the sounds ReportRefusedFormat named; under mLock
};
