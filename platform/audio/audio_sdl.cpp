// Software mixer of DirectSound-shaped buffers on SDL2's audio callback.
// Sections: formats and gain, buffers, mixing, the output object.
#include "platform/audio/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sys/sys.h"

namespace platform {

namespace {
std::atomic<AudioMode> gMode{AudioMode::Device};
std::atomic<bool> gOpenRefused{false};
std::atomic<std::int64_t> gRetryMs{kDeviceRetryInterval.count()};
std::atomic<bool> gLossInjected{false};
std::atomic<MixTap> gMixTap{nullptr};
std::mutex gStallLock;
std::condition_variable gStallChanged;
bool gStalled = false;  // under gStallLock
int gHeld = 0;          // calls the stall holds; under gStallLock
// Device threads of released outputs that have not yet left SDL.
std::atomic<int> gThreadsLeftRunning{0};

// Where a stopped sound server would hold SDL's call, the stall switch holds it.
void WaitWhileStalled() {
  std::unique_lock<std::mutex> lock(gStallLock);
  ++gHeld;
  gStallChanged.wait(lock, [] { return !gStalled; });
  --gHeld;
}
}  // namespace

void SetAudioMode(AudioMode mode) { gMode = mode; }
AudioMode GetAudioMode() { return gMode; }
void SetDeviceOpenRefused(bool refused) { gOpenRefused = refused; }
void SetDeviceRetryInterval(std::chrono::milliseconds interval) { gRetryMs = interval.count(); }
void InjectAudioDeviceLoss() { gLossInjected = true; }
void SetMixTap(MixTap tap) { gMixTap = tap; }
bool IsAudioLeftToExit() { return gThreadsLeftRunning > 0; }

int CallsHeldByStalledServer() {
  std::lock_guard<std::mutex> guard(gStallLock);
  return gHeld;
}

void SetSoundServerStalled(bool stalled) {
  std::lock_guard<std::mutex> guard(gStallLock);
  gStalled = stalled;
  gStallChanged.notify_all();
}

// --- Formats and gain ------------------------------------------------------------

float VolumeToGain(std::int32_t volume) {
  if (volume <= kVolumeMin) return 0.0f;
  if (volume >= kVolumeMax) return 1.0f;
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

namespace {

// How a frame's samples are stored. The wider ones are mixed from a 16-bit copy.
enum class SampleKind { None, U8, S16, S24, S32, F32 };

// The tail that the sub-format GUIDs of the plain format tags share after the tag.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

SampleKind KindOf(const WaveFormat& f) {
  std::uint16_t tag = EffectiveFormatTag(f);
  if (tag == kWaveFormatIeeeFloat) return f.bitsPerSample == 32 ? SampleKind::F32 : SampleKind::None;
  if (tag != kWaveFormatPcm) return SampleKind::None;
  switch (f.bitsPerSample) {
    case 8: return SampleKind::U8;
    case 16: return SampleKind::S16;
    case 24: return SampleKind::S24;
    case 32: return SampleKind::S32;
    default: return SampleKind::None;
  }
}

bool Converted(SampleKind kind) {
  return kind == SampleKind::S24 || kind == SampleKind::S32 || kind == SampleKind::F32;
}

}  // namespace

std::uint16_t EffectiveFormatTag(const WaveFormat& f) {
  if (f.formatTag != kWaveFormatExtensible) return f.formatTag;
  if (std::memcmp(f.subFormat + 2, kSubFormatTail, sizeof kSubFormatTail) != 0) return 0;
  return static_cast<std::uint16_t>(f.subFormat[0] | (f.subFormat[1] << 8));
}

MixFault FindMixFault(const WaveFormat& f) {
  if (KindOf(f) == SampleKind::None) return MixFault::Encoding;
  if (f.channels != 1 && f.channels != 2) return MixFault::Channels;
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return MixFault::BlockAlign;
  if (f.samplesPerSec < 100 || f.samplesPerSec > 200000) return MixFault::Rate;
  return MixFault::None;
}

bool CanMix(const WaveFormat& f) { return FindMixFault(f) == MixFault::None; }

// --- Buffers -----------------------------------------------------------------------

struct SoundBuffer::Impl {
  SoundOutput::Impl* output = nullptr;
  WaveFormat format;
  SampleKind kind = SampleKind::S16;
  std::vector<std::uint8_t> data;  // in the buffer's format, as locked
  std::uint32_t frames = 0;
  bool primary = false;
  // Samples wider than 16 bits: SDL's converter to 16 bits, the unlocked bytes on their
  // way through it, and the result the mixer reads (under the mixer lock).
  SDL_AudioCVT convert{};
  std::vector<std::uint8_t> scratch;
  std::vector<std::int16_t> mixed;
  // Guarded by the mixer lock.
  std::uint32_t frame = 0;     // play cursor in frames
  std::uint32_t fraction = 0;  // the part of a frame already mixed, in 1 / kMixRate
  bool playing = false;
  bool looping = false;
  std::int32_t volume = 0;
  float gain = 1.0f;
};

struct SoundOutput::Impl {
  std::mutex lock;  // the mixer lock: buffer list, cursors, play state, volumes
  std::vector<SoundBuffer*> buffers;
  SoundBuffer* primary = nullptr;
  bool withDevice = false;  // made in AudioMode::Device: pausing closes and reopens it
  std::atomic<bool> paused{false};  // written under the mixer lock too
  std::atomic<OutputState> state{OutputState::Playing};
  // The device thread starts and ends SDL's audio and opens and closes its device; the
  // rest is under deviceLock.
  ThreadHandle deviceThread = 0;
  std::mutex deviceLock;
  std::condition_variable deviceWake;
  std::condition_variable deviceDone;
  SDL_AudioDeviceID device = 0;  // changed by the device thread only
  bool audioUp = false;          // SDL's audio started; the device thread's alone
  bool wantOpen = false;
  bool quit = false;
  bool threadDone = false;  // the device thread has left SDL for good
  bool abandoned = false;   // released before the thread could leave SDL
  std::chrono::steady_clock::time_point nextTry{};
  std::string lastOpenError;
  std::uint32_t failedOpens = 0;
  std::uint32_t losses = 0;
  std::vector<float> accumulator;
  // Buffers keep the mixer alive after the output object is released, as COM
  // references would, and so does a device thread still in SDL: whichever of the
  // release, the last buffer and the thread's end comes last frees it (under the lock).
  bool released = false;
  bool threadRunning = false;
};

namespace {
bool LastHolderGone(const SoundOutput::Impl& output) {
  return output.released && output.buffers.empty() && !output.threadRunning;
}
}  // namespace

bool SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** region1, std::uint32_t* bytes1,
                       void** region2, std::uint32_t* bytes2) {
  std::uint32_t total = static_cast<std::uint32_t>(impl->data.size());
  if (impl->primary || offset >= total || bytes > total || !region1 || !bytes1) return false;
  if (bytes == 0) bytes = total;
  std::uint32_t first = std::min(bytes, total - offset);
  *region1 = impl->data.data() + offset;
  *bytes1 = first;
  std::uint32_t second = bytes - first;
  if (region2) *region2 = second ? impl->data.data() : nullptr;
  if (bytes2) *bytes2 = second;
  return second == 0 || (region2 && bytes2);
}

namespace {

// Converts the whole frames that [offset, offset + bytes) touches into the 16-bit copy.
void ConvertRegion(SoundBuffer::Impl& b, std::uint32_t offset, std::uint32_t bytes) {
  const std::uint32_t align = b.format.blockAlign;
  const std::uint32_t first = offset / align;
  const std::uint32_t end = std::min(b.frames, (offset + bytes + align - 1) / align);
  if (first >= end) return;
  const std::size_t samples = static_cast<std::size_t>(end - first) * b.format.channels;
  const std::uint8_t* source = b.data.data() + static_cast<std::size_t>(first) * align;
  b.scratch.resize(samples * 4 * static_cast<std::size_t>(b.convert.len_mult));
  if (b.kind == SampleKind::S24) {
    // SDL has no 24-bit format: each sample becomes the top three bytes of a 32-bit one.
    for (std::size_t i = 0; i < samples; ++i) {
      b.scratch[i * 4] = 0;
      std::memcpy(&b.scratch[i * 4 + 1], source + i * 3, 3);
    }
  } else {
    std::memcpy(b.scratch.data(), source, samples * 4);
  }
  b.convert.buf = b.scratch.data();
  b.convert.len = static_cast<int>(samples * 4);
  if (SDL_ConvertAudio(&b.convert) != 0 || b.convert.len_cvt != static_cast<int>(samples * 2)) return;
  std::lock_guard<std::mutex> guard(b.output->lock);
  std::memcpy(b.mixed.data() + static_cast<std::size_t>(first) * b.format.channels, b.scratch.data(), samples * 2);
}

}  // namespace

bool SoundBuffer::Unlock(void* region1, std::uint32_t bytes1, void* region2, std::uint32_t bytes2) {
  if (impl->primary) return false;
  if (!Converted(impl->kind)) return true;
  const std::uint8_t* base = impl->data.data();
  const std::uint32_t total = static_cast<std::uint32_t>(impl->data.size());
  for (auto [region, bytes] : {std::pair<void*, std::uint32_t>{region1, bytes1}, {region2, bytes2}}) {
    auto* at = static_cast<const std::uint8_t*>(region);
    if (!at || bytes == 0 || at < base || at >= base + total) continue;
    auto offset = static_cast<std::uint32_t>(at - base);
    ConvertRegion(*impl, offset, std::min(bytes, total - offset));
  }
  return true;
}

bool SoundBuffer::Play(std::uint32_t flags) {
  std::lock_guard<std::mutex> guard(impl->output->lock);
  impl->playing = true;
  impl->looping = (flags & kPlayLooping) != 0;
  return true;
}

bool SoundBuffer::Stop() {
  std::lock_guard<std::mutex> guard(impl->output->lock);
  impl->playing = false;
  return true;
}

bool SoundBuffer::SetCurrentPosition(std::uint32_t offset) {
  if (impl->primary) return false;
  std::lock_guard<std::mutex> guard(impl->output->lock);
  impl->frame = std::min(offset / impl->format.blockAlign, impl->frames - 1);
  impl->fraction = 0;
  return true;
}

bool SoundBuffer::GetCurrentPosition(std::uint32_t* play, std::uint32_t* write) {
  if (impl->primary) return false;
  std::lock_guard<std::mutex> guard(impl->output->lock);
  std::uint32_t bytes = impl->frame * impl->format.blockAlign;
  if (play) *play = bytes;
  // Mixing takes whole frames at the cursor; the next one is safe to write.
  if (write) *write = ((impl->frame + 1) % impl->frames) * impl->format.blockAlign;
  return true;
}

std::uint32_t SoundBuffer::GetStatus() {
  std::lock_guard<std::mutex> guard(impl->output->lock);
  std::uint32_t status = 0;
  if (impl->playing) status |= kStatusPlaying | (impl->looping ? kStatusLooping : 0);
  return status;
}

std::uint32_t SoundBuffer::GetBufferBytes() const { return static_cast<std::uint32_t>(impl->data.size()); }
const WaveFormat& SoundBuffer::GetFormat() const { return impl->format; }

bool SoundBuffer::SetVolume(std::int32_t volume) {
  if (volume > kVolumeMax || volume < kVolumeMin) return false;
  std::lock_guard<std::mutex> guard(impl->output->lock);
  impl->volume = volume;
  impl->gain = VolumeToGain(volume);
  return true;
}

std::int32_t SoundBuffer::GetVolume() {
  std::lock_guard<std::mutex> guard(impl->output->lock);
  return impl->volume;
}

void SoundBuffer::Release() {
  SoundOutput::Impl* output = impl->output;
  bool last;
  {
    std::lock_guard<std::mutex> guard(output->lock);
    auto& list = output->buffers;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (output->primary == this) output->primary = nullptr;
    last = LastHolderGone(*output);
  }
  delete impl;
  delete this;
  if (last) delete output;
}

// --- Mixing --------------------------------------------------------------------------

namespace {

inline float SampleAt(const SoundBuffer::Impl& b, std::uint32_t frame, int channel) {
  int c = b.format.channels == 2 ? channel : 0;
  if (!b.mixed.empty()) return static_cast<float>(b.mixed[static_cast<std::size_t>(frame) * b.format.channels + c]);
  if (b.kind == SampleKind::S16) {
    const std::uint8_t* p = b.data.data() + frame * b.format.blockAlign + c * 2;
    return static_cast<float>(static_cast<std::int16_t>(p[0] | (p[1] << 8)));
  }
  const std::uint8_t* p = b.data.data() + frame * b.format.blockAlign + c;
  return static_cast<float>((static_cast<int>(*p) - 128) * 256);
}

// Adds frames of one buffer into the accumulator; stops a one-shot buffer at its end.
// The cursor steps in exact fractions of kMixRate, so it never drifts from the source rate.
void MixBuffer(SoundBuffer::Impl& b, float master, float* acc, int frames) {
  const float gain = b.gain * master;
  const bool silent = gain == 0.0f;
  const std::uint32_t rate = b.format.samplesPerSec;
  std::uint32_t f = b.frame;
  std::uint32_t fraction = b.fraction;
  for (int i = 0; i < frames; ++i) {
    if (f >= b.frames) {
      if (!b.looping) break;
      f %= b.frames;
    }
    if (!silent) {
      float l = SampleAt(b, f, 0);
      float r = SampleAt(b, f, 1);
      if (fraction != 0) {
        // Linear interpolation towards the next frame; a one-shot holds its last one.
        std::uint32_t n = f + 1 < b.frames ? f + 1 : (b.looping ? 0 : f);
        float w = static_cast<float>(fraction) / static_cast<float>(kMixRate);
        l += (SampleAt(b, n, 0) - l) * w;
        r += (SampleAt(b, n, 1) - r) * w;
      }
      acc[i * 2] += l * gain;
      acc[i * 2 + 1] += r * gain;
    }
    fraction += rate;
    while (fraction >= static_cast<std::uint32_t>(kMixRate)) {
      fraction -= kMixRate;
      ++f;
    }
  }
  if (f >= b.frames) {
    if (b.looping) {
      f %= b.frames;
    } else {
      // A one-shot that reached its end stops with the cursor back at the start.
      b.playing = false;
      f = 0;
      fraction = 0;
    }
  }
  b.frame = f;
  b.fraction = fraction;
}

void MixLocked(SoundOutput::Impl& output, std::int16_t* out, int frames) {
  output.accumulator.assign(static_cast<std::size_t>(frames) * kMixChannels, 0.0f);
  float master = output.primary ? output.primary->impl->gain : 1.0f;
  for (SoundBuffer* buffer : output.buffers) {
    SoundBuffer::Impl& b = *buffer->impl;
    if (b.primary || !b.playing) continue;
    MixBuffer(b, master, output.accumulator.data(), frames);
  }
  for (int i = 0; i < frames * kMixChannels; ++i) {
    float v = std::nearbyint(output.accumulator[i]);
    out[i] = static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f));
  }
}

void SDLCALL AudioCallback(void* user, Uint8* stream, int length) {
  auto* output = static_cast<SoundOutput::Impl*>(user);
  std::lock_guard<std::mutex> guard(output->lock);
  // Paused, the device may still run until its thread closes it: it takes nothing.
  if (output->paused) {
    std::memset(stream, 0, static_cast<std::size_t>(length));
  } else {
    MixLocked(*output, reinterpret_cast<std::int16_t*>(stream), length / (kMixChannels * 2));
  }
  if (MixTap tap = gMixTap) tap(reinterpret_cast<const std::int16_t*>(stream), length / (kMixChannels * 2));
}

}  // namespace

// --- The output object -----------------------------------------------------------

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

}  // namespace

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

SoundBuffer* SoundOutput::CreateSoundBuffer(const BufferDesc& desc) {
  if (desc.size != 36) return nullptr;
  auto* buffer = new SoundBuffer;
  buffer->impl = new SoundBuffer::Impl;
  SoundBuffer::Impl& b = *buffer->impl;
  b.output = impl;
  if (desc.flags & kBufferPrimary) {
    b.primary = true;
    b.format.formatTag = kWaveFormatPcm;
    b.format.channels = kMixChannels;
    b.format.samplesPerSec = kMixRate;
    b.format.bitsPerSample = 16;
    b.format.blockAlign = 4;
    b.format.avgBytesPerSec = kMixRate * 4;
  } else {
    bool ok = desc.format && CanMix(*desc.format) && desc.bufferBytes >= desc.format->blockAlign;
    if (ok) {
      b.format = *desc.format;
      b.kind = KindOf(b.format);
    }
    if (ok && Converted(b.kind)) {
      SDL_AudioFormat from = b.kind == SampleKind::F32 ? AUDIO_F32LSB : AUDIO_S32LSB;
      auto channels = static_cast<Uint8>(b.format.channels);
      auto rate = static_cast<int>(b.format.samplesPerSec);
      ok = SDL_BuildAudioCVT(&b.convert, from, channels, rate, AUDIO_S16SYS, channels, rate) > 0;
    }
    if (!ok) {
      delete buffer->impl;
      delete buffer;
      return nullptr;
    }
    b.frames = desc.bufferBytes / b.format.blockAlign;
    // 8-bit silence is 128; every other format's is 0.
    b.data.assign(static_cast<std::size_t>(b.frames) * b.format.blockAlign, b.kind == SampleKind::U8 ? 128 : 0);
    if (Converted(b.kind)) b.mixed.assign(static_cast<std::size_t>(b.frames) * b.format.channels, 0);
  }
  std::lock_guard<std::mutex> guard(impl->lock);
  impl->buffers.push_back(buffer);
  if (b.primary && !impl->primary) impl->primary = buffer;
  return buffer;
}

void SoundOutput::Mix(std::int16_t* out, int frames) {
  if (frames <= 0) return;
  if (impl->paused) {
    std::fill(out, out + static_cast<std::size_t>(frames) * kMixChannels, std::int16_t{0});
    return;
  }
  std::lock_guard<std::mutex> guard(impl->lock);
  MixLocked(*impl, out, frames);
}

}  // namespace platform
