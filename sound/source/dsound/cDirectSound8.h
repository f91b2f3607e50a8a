// The sound device on the DirectSound-shaped output: one secondary buffer per voice,
// one lock over all voices, and the streaming thread that refills streamed voices
// every 200 ms. While the service is inactive the output is paused and the thread
// sleeps until activation or a stop. Owned by cSnd.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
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
  // Pauses the output while inactive and wakes the streaming thread on activation.
  void SetActive(bool active) override;
  // An audio device that cannot be opened, or that was lost, is named once (with SDL's
  // reason for a failed open) until it plays again; then that is said once too.
  void ReportOutput() override;
  bool Step() override { return StreamThreadBody(); }
  void OnStopRequested() override { WakeStreamThread(); }

  // A buffer of at most three seconds in the decoder's format; null when none can be made.
  platform::SoundBuffer* CreateBuffer(cSoundDecoder* decoder);
  // One streaming pass: refills music, then effects, while the service is active.
  void StreamPass();
  // A pass, then the wait for the next: 200 ms while active; while inactive until the
  // service is active again or a stop is asked for.
  bool StreamThreadBody();

  // What the streaming thread is doing, for tests: whether it waits for activation, how
  // often it has come out of a wait, how often it was woken (activation, a stop), and of
  // those wakes how many it had taken in when it last looked at what it waits for.
  struct cStreamState {
    bool waitingForActivation = false;
    std::uint64_t wakeups = 0;
    std::uint64_t wakes = 0;
    std::uint64_t wakesSeen = 0;
  };
  // Blocks until the state satisfies done (or the thread has ended); the state then.
  cStreamState WaitForStreamState(const std::function<bool(const cStreamState&)>& done);

  // The one device; voices make their buffers and take the lock through it.
  static cDirectSound8* Get() { return sDevice; }
  // The output, for the pull interface in tests and the benchmark; null without one.
  platform::SoundOutput* GetOutput() const { return mOutput; }

 private:
  static inline cDirectSound8* sDevice = nullptr;

  // Logs, once per sound, that the sound's format is one the output cannot mix.
  void ReportRefusedFormat(cSoundResource& resource);
  void WakeStreamThread();

  cSnd* mOwner;
  platform::SoundOutput* mOutput = nullptr;
  platform::SoundBuffer* mPrimary = nullptr;
  cCriticalSection mLock;
  std::set<std::string> mRefused;  // the sounds ReportRefusedFormat named; under mLock
  bool mOutputMissing = false;     // ReportOutput named a device that did not open or was lost
  std::uint32_t mLossesSeen = 0;   // the output's losses that ReportOutput has taken in

  // The streaming thread's wait. Anyone who changes what it waits for notifies under
  // mWaitLock, so a change between its look and its sleep is not lost.
  std::mutex mWaitLock;
  std::condition_variable mWaitChanged;
  cStreamState mStreamState;  // under mWaitLock
};
