// Turns 16-bit PCM of any sane channel count and rate into the engine's fixed 16-bit
// stereo at 44100 Hz: the first two channels (a mono channel on both sides), resampled
// with linear interpolation that carries its position from one block to the next.
#pragma once

#include <cstdint>
#include <vector>

class cAudioConverter {
 public:
  static constexpr std::uint32_t kOutputRate = 44100;

  // False for channel counts or rates outside what a movie may carry (1..8, 8000..192000).
  bool Init(int channels, long rate);
  // Appends the converted frames of the interleaved input to the output.
  void Convert(const std::int16_t* input, std::size_t frames, std::vector<std::int16_t>& output);

 private:
  int mChannels = 0;
  std::uint64_t mStep = 0;      // input frames per output frame, 32.32 fixed point
  std::uint64_t mPosition = 0;  // of the next output frame, counted from mPrevious
  std::int16_t mPrevious[2] = {0, 0};  // the last input frame of the block before
};
