// The device thread: starts and ends SDL's audio, opens, closes, watches and reopens the
// device for its output, and the test switches that stand in for a sound server's faults.
#include <string>

#include "platform/audio/audio_internal.h"

namespace platform {

std::atomic<int> gThreadsLeftRunning{0};

namespace {
std::atomic<bool> gOpenRefused{false};
std::atomic<std::int64_t> gRetryMs{kDeviceRetryInterval.count()};
std::atomic<bool> gLossInjected{false};
std::mutex gStallLock;
std::condition_variable gStallChanged;
bool gStalled = false;  // under gStallLock
int gHeld = 0;          // calls the stall holds; under gStallLock

// Where a stopped sound server would hold SDL's call, the stall switch holds it.
void WaitWhileStalled() {
  std::unique_lock<std::mutex> lock(gStallLock);
  ++gHeld;
  gStallChanged.wait(lock, [] { return !gStalled; });
  --gHeld;
}
}  // namespace

void SetDeviceOpenRefused(bool refused) { gOpenRefused = refused; }
void SetDeviceRetryInterval(std::chrono::milliseconds interval) { gRetryMs = interval.count(); }
void InjectAudioDeviceLoss() { gLossInjected = true; }

int CallsHeldByStalledServer() {
  std::lock_guard<std::mutex> guard(gStallLock);
  return gHeld;
}

void SetSoundServerStalled(bool stalled) {
  std::lock_guard<std::mutex> guard(gStallLock);
  gStalled = stalled;
  gStallChanged.notify_all();
}

namespace {

// The default device, running, SDL's audio started first where it is not; 0 when either
// fails, with SDL's reason in error (and on the debugger output). SDL keeps its error
// per thread: read where it failed. Device thread only.
SDL_AudioDeviceID OpenDevice(SoundOutput::Impl* output, std::string* error) {
  WaitWhileStalled();
  if (!output->audioUp && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) output->audioUp = true;
  SDL_AudioDeviceID device = 0;
  if (output->audioUp) {
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_S16SYS;
    want.channels = kMixChannels;
    want.samples = 1024;
    want.callback = AudioCallback;
    want.userdata = output;
    SDL_AudioSpec have{};
    const char* name = gOpenRefused ? "no such device (test switch)" : nullptr;
    device = SDL_OpenAudioDevice(name, 0, &want, &have, 0);
  }
  if (device == 0) {
    const char* reason = SDL_GetError();
    *error = reason && *reason ? reason : "no reason given";
    DebugOutput(error->c_str());
    DebugOutput("\n");
    return 0;
  }
  SDL_PauseAudioDevice(device, 0);
  return device;
}

void CloseDevice(SDL_AudioDeviceID device) {
  WaitWhileStalled();
  SDL_CloseAudioDevice(device);  // waits for a running callback and ends SDL's thread
}

// SDL marks a device whose server went away as stopped; ours is never paused in SDL.
bool DeviceLost(SDL_AudioDeviceID device) {
  return gLossInjected.exchange(false) || SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_STOPPED;
}

void TryOpen(SoundOutput::Impl* output, std::unique_lock<std::mutex>& lock) {
  std::string error;
  lock.unlock();
  SDL_AudioDeviceID device = OpenDevice(output, &error);
  lock.lock();
  output->device = device;
  if (device == 0) {
    ++output->failedOpens;
    output->lastOpenError = error;
    output->nextTry = std::chrono::steady_clock::now() + std::chrono::milliseconds(gRetryMs.load());
  }
  // Paused meanwhile: the next round closes it again.
  if (output->wantOpen) output->state = device ? OutputState::Playing : OutputState::Missing;
}

// An open device is looked at once a retry interval; a lost one is closed and opened
// again at once, then retried as a failed open is.
void WatchOpen(SoundOutput::Impl* output, std::unique_lock<std::mutex>& lock) {
  if (output->deviceWake.wait_for(lock, std::chrono::milliseconds(gRetryMs.load())) != std::cv_status::timeout)
    return;
  if (output->quit || !output->wantOpen || output->device == 0) return;
  SDL_AudioDeviceID device = output->device;
  lock.unlock();
  const bool lost = DeviceLost(device);
  if (lost) CloseDevice(device);
  lock.lock();
  if (!lost) return;
  output->device = 0;
  ++output->losses;
  output->nextTry = {};
  if (output->wantOpen) output->state = OutputState::Opening;
}

// Ends SDL's audio as the output found it; then, once nothing of it runs in SDL, says so
// to a release that waits and frees the mixer when nothing else holds it.
void EndAudio(SoundOutput::Impl* output, std::unique_lock<std::mutex>& lock) {
  SDL_AudioDeviceID device = output->device;
  lock.unlock();
  if (device) CloseDevice(device);
  if (output->audioUp) {
    WaitWhileStalled();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  // SDL frees what it keeps per thread (its error text) only for threads it made itself,
  // and this thread's last call into SDL is behind it: before the release that waits
  // goes on, so a program that then ends leaves nothing of it.
  SDL_TLSCleanup();
  lock.lock();
  output->device = 0;
  output->threadDone = true;
  output->deviceDone.notify_all();
  const bool abandoned = output->abandoned;
  lock.unlock();
  bool last;
  {
    std::lock_guard<std::mutex> guard(output->lock);
    output->threadRunning = false;
    last = LastHolderGone(*output);
  }
  if (abandoned) --gThreadsLeftRunning;
  if (last) delete output;
}

}  // namespace

// The device thread: brings SDL's device to what the output asks for, one open or close
// at a time outside the lock, and sleeps until asked again, until the next try of an
// open that failed, or until the next look at an open device.
unsigned DeviceThread(void* argument) {
  auto* output = static_cast<SoundOutput::Impl*>(argument);
  std::unique_lock<std::mutex> lock(output->deviceLock);
  while (!output->quit) {
    if (output->wantOpen && output->device == 0) {
      if (std::chrono::steady_clock::now() < output->nextTry) {
        output->deviceWake.wait_until(lock, output->nextTry);
        continue;
      }
      TryOpen(output, lock);
    } else if (!output->wantOpen && output->device != 0) {
      SDL_AudioDeviceID device = output->device;
      lock.unlock();
      CloseDevice(device);
      lock.lock();
      output->device = 0;
    } else if (output->wantOpen) {
      WatchOpen(output, lock);
    } else {
      output->deviceWake.wait(lock);
    }
  }
  EndAudio(output, lock);
  return 0;
}

}  // namespace platform
