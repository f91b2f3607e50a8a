// The formats the mixer takes, and volumes as gains.
#include <cmath>
#include <cstring>

#include "platform/audio/audio_internal.h"

namespace platform {

// Decides which wave formats can be played and turns volumes into the factors the mixer multiplies
// by. EffectiveFormatTag reduces an extensible format to a plain tag, KindOf picks the sample kind
// from tag and bit depth, and FindMixFault adds the checks on layout and rate that CanMix sums up
// for buffer creation.
float VolumeToGain(std::int32_t volume) {
  // Exactly zero, which lets the mixer skip reading samples while still moving the cursor.
  if (volume <= kVolumeMin) return 0.0f;
  if (volume >= kVolumeMax) return 1.0f;
  // Volumes are hundredths of a decibel: -2000 gives 0.1 and -600 about 0.5.
  return static_cast<float>(std::pow(10.0, volume / 2000.0));
}

namespace {

// The tail that the sub-format GUIDs of the plain format tags share after the tag.
constexpr std::uint8_t kSubFormatTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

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

std::uint16_t EffectiveFormatTag(const WaveFormat& f) {
  if (f.formatTag != kWaveFormatExtensible) return f.formatTag;
  // A sub-format with another tail has no plain tag; the 0 makes KindOf answer None.
  if (std::memcmp(f.subFormat + 2, kSubFormatTail, sizeof kSubFormatTail) != 0) return 0;
  return static_cast<std::uint16_t>(f.subFormat[0] | (f.subFormat[1] << 8));
}

MixFault FindMixFault(const WaveFormat& f) {
  if (KindOf(f) == SampleKind::None) return MixFault::Encoding;
  if (f.channels != 1 && f.channels != 2) return MixFault::Channels;
  // Must match exactly, as sample offsets and frame counts are worked out from it: 24-bit stereo
  // needs 2 * 24 / 8 = 6.
  if (f.blockAlign != f.channels * f.bitsPerSample / 8) return MixFault::BlockAlign;
  if (f.samplesPerSec < 100 || f.samplesPerSec > 200000) return MixFault::Rate;
  return MixFault::None;
}

bool CanMix(const WaveFormat& f) { return FindMixFault(f) == MixFault::None; }


}  // namespace platform
