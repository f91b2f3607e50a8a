// The sound output object on SDL2's audio: made with its device thread, paused and
// resumed through it, asked how it can be heard, and released within a bound.
#include "platform/audio/audio.h"

#include <atomic>
#include <mutex>
#include <string>

#include "platform/audio/audio_internal.h"
#include "platform/sys/sys.h"

namespace platform {

namespace {
std::atomic<AudioMode> gMode{AudioMode::Device};
}  // namespace

void SetAudioMode(AudioMode mode) { gMode = mode; }
AudioMode GetAudioMode() { return gMode; }
bool IsAudioLeftToExit() { return gThreadsLeftRunning > 0; }

SoundOutput* SoundOutput::Create() {
  AudioMode mode = gMode;
  if (mode == AudioMode::NoDevice) return nullptr;
  auto* output = new SoundOutput;
  output->impl = new Impl;
  Impl* impl = output->impl;
  if (mode == AudioMode::Device) {
    // Even SDL's audio starts on the device thread: a sound server that does not answer
    // holds it, never the start.
    impl->withDevice = true;
    impl->wantOpen = true;
    impl->threadRunning = true;
    impl->state = OutputState::Opening;
    impl->deviceThread = StartThread(&DeviceThread, impl, nullptr);
    if (impl->deviceThread == 0) {
      delete impl;
      delete output;
      return nullptr;
    }
  }
  return output;
}

void SoundOutput::SetPaused(bool paused) {
  if (impl->paused == paused) return;
  {
    // Once this returns, no callback mixes any more.
    std::lock_guard<std::mutex> guard(impl->lock);
    impl->paused = paused;
  }
  if (!impl->withDevice) {
    impl->state = paused ? OutputState::Paused : OutputState::Playing;
    return;
  }
  // SDL keeps the thread of a paused device running, playing silence: only a closed
  // device is quiet.
  std::lock_guard<std::mutex> guard(impl->deviceLock);
  impl->wantOpen = !paused;
  if (paused) {
    impl->state = OutputState::Paused;
  } else {
    // Every resume tries at once, whatever an earlier one met.
    impl->nextTry = {};
    impl->state = impl->device ? OutputState::Playing : OutputState::Opening;
  }
  impl->deviceWake.notify_all();
}

bool SoundOutput::IsPaused() const { return impl->paused; }
OutputState SoundOutput::GetState() const { return impl->state; }

std::string SoundOutput::GetLastOpenError() const {
  std::lock_guard<std::mutex> guard(impl->deviceLock);
  return impl->lastOpenError;
}

std::uint32_t SoundOutput::GetFailedOpens() const {
  std::lock_guard<std::mutex> guard(impl->deviceLock);
  return impl->failedOpens;
}

std::uint32_t SoundOutput::GetLosses() const {
  std::lock_guard<std::mutex> guard(impl->deviceLock);
  return impl->losses;
}

bool SoundOutput::IsDeviceOpen() const {
  std::lock_guard<std::mutex> guard(impl->deviceLock);
  return impl->device != 0;
}

void SoundOutput::Release() {
  if (ThreadHandle thread = impl->deviceThread) {
    std::unique_lock<std::mutex> lock(impl->deviceLock);
    impl->quit = true;
    impl->deviceWake.notify_all();
    // A stopped sound server would hold SDL's close as long as it stays stopped: the
    // end waits a moment, then leaves the thread in SDL and SDL's audio to the exit.
    const bool done = impl->deviceDone.wait_for(lock, kReleaseBound, [this] { return impl->threadDone; });
    if (!done) {
      impl->abandoned = true;
      ++gThreadsLeftRunning;
    }
    lock.unlock();
    if (done) {
      JoinThread(thread);
    } else {
      Notice("The sound server does not answer: its device is left to the exit.\n");
      DetachThread(thread);
    }
    impl->deviceThread = 0;
  }
  bool last;
  {
    // From here on a thread still in SDL may free the mixer as it leaves.
    std::lock_guard<std::mutex> guard(impl->lock);
    impl->released = true;
    last = LastHolderGone(*impl);
  }
  if (last) delete impl;
  delete this;
}

bool SoundOutput::SetCooperativeLevel(WindowHandle, std::uint32_t) { return true; }

}  // namespace platform
