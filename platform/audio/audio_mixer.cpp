// The software mixer: every playing buffer into one block, for SDL's callback or a pull.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/audio/audio_internal.h"

namespace platform {

namespace {
std::atomic<MixTap> gMixTap{nullptr};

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

}  // namespace

void SetMixTap(MixTap tap) { gMixTap = tap; }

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
