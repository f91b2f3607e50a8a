// What the parts of the sound output share: the buffer and output records, the sample
// kinds, the mixer's entry for SDL's callback and the device thread.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/sys/sys.h"

namespace platform {

// How a frame's samples are stored. The wider ones are mixed from a 16-bit copy.
enum class SampleKind { None, U8, S16, S24, S32, F32 };
SampleKind KindOf(const WaveFormat& format);
// Whether the buffer's samples are mixed from a 16-bit copy made as they are unlocked.
bool Converted(SampleKind kind);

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

inline bool LastHolderGone(const SoundOutput::Impl& output) {
  return output.released && output.buffers.empty() && !output.threadRunning;
}

// Mixes the next frames of every playing buffer into out; under the mixer lock.
void MixLocked(SoundOutput::Impl& output, std::int16_t* out, int frames);
// SDL's audio callback; its user data is the output's Impl.
void SDLCALL AudioCallback(void* user, Uint8* stream, int length);

// The device thread's entry; its argument is the output's Impl.
unsigned DeviceThread(void* output);
// Released outputs whose device thread has not yet left SDL.
extern std::atomic<int> gThreadsLeftRunning;

}  // namespace platform
