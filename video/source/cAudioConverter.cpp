#include "video/source/cAudioConverter.h"

bool cAudioConverter::Init(int channels, long rate) {
  if (channels < 1 || channels > 8 || rate < 8000 || rate > 192000) return false;
  mChannels = channels;
  mStep = (static_cast<std::uint64_t>(rate) << 32) / kOutputRate;
  mPosition = std::uint64_t(1) << 32;  // the first output frame is the first input frame
  mPrevious[0] = mPrevious[1] = 0;
  return true;
}

void cAudioConverter::Convert(const std::int16_t* input, std::size_t frames, std::vector<std::int16_t>& output) {
  if (mChannels == 0 || frames == 0) return;
  auto frameAt = [&](std::size_t index, int side) -> std::int32_t {
    // Index 0 is the frame before this block, index k the block's frame k - 1.
    if (index == 0) return mPrevious[side];
    const std::int16_t* frame = input + (index - 1) * mChannels;
    return frame[mChannels > 1 ? side : 0];
  };
  for (;;) {
    std::size_t index = static_cast<std::size_t>(mPosition >> 32);
    std::int64_t fraction = static_cast<std::int64_t>(mPosition & 0xFFFFFFFFu);
    // The block's last frame itself may be taken; anything after it needs the next block.
    if (index > frames || (index == frames && fraction != 0)) break;
    for (int side = 0; side < 2; ++side) {
      std::int64_t a = frameAt(index, side);
      std::int64_t b = index < frames ? frameAt(index + 1, side) : a;
      output.push_back(static_cast<std::int16_t>(a + (((b - a) * fraction) >> 32)));
    }
    mPosition += mStep;
  }
  mPosition -= static_cast<std::uint64_t>(frames) << 32;
  mPrevious[0] = static_cast<std::int16_t>(frameAt(frames, 0));
  mPrevious[1] = static_cast<std::int16_t>(frameAt(frames, 1));
}
