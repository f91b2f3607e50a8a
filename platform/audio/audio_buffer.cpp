// The sound buffers: making them, locking and unlocking (with the conversion of wide
// samples), play state, cursors and volume.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/audio/audio_internal.h"

namespace platform {

// Gives the caller direct pointers into a buffer's sample bytes and keeps the state the mixer
// plays from. Lock splits a range that runs past the end in two; the caller writes, then Unlock
// turns 24-bit, 32-bit and float samples into the 16-bit copy, so for those formats new sound is
// heard only after Unlock. Cursor, play state, gain and that copy change under the output's mixer
// lock, which the audio callback also holds. CreateSoundBuffer adds a buffer to the output's list,
// and Release takes it out and may free the output too.
bool SoundBuffer::Lock(std::uint32_t offset, std::uint32_t bytes, void** region1, std::uint32_t* bytes1,
                       void** region2, std::uint32_t* bytes2) {
  std::uint32_t total = static_cast<std::uint32_t>(impl->data.size());
  if (impl->primary || offset >= total || bytes > total || !region1 || !bytes1) return false;
  if (bytes == 0) bytes = total;
  // With 1000 bytes in all, offset 900 and 300 bytes asked for, the first region is the last 100
  // bytes and the second is 200 bytes from the start.
  std::uint32_t first = std::min(bytes, total - offset);
  *region1 = impl->data.data() + offset;
  *bytes1 = first;
  std::uint32_t second = bytes - first;
  if (region2) *region2 = second ? impl->data.data() : nullptr;
  if (bytes2) *bytes2 = second;
  // A range that wraps fails when the caller gave no place for the second region, though the first
  // region's outputs are already filled in.
  return second == 0 || (region2 && bytes2);
}

namespace {

// Converts the whole frames that [offset, offset + bytes) touches into the 16-bit copy.
void ConvertRegion(SoundBuffer::Impl& b, std::uint32_t offset, std::uint32_t bytes) {
  const std::uint32_t align = b.format.blockAlign;
  const std::uint32_t first = offset / align;
  // Rounds up so that a partly written last frame is included. With 6-byte frames, offset 8 and 5
  // bytes give first 1 and end 3: frames 1 and 2, bytes 6 to 17.
  const std::uint32_t end = std::min(b.frames, (offset + bytes + align - 1) / align);
  if (first >= end) return;
  const std::size_t samples = static_cast<std::size_t>(end - first) * b.format.channels;
  const std::uint8_t* source = b.data.data() + static_cast<std::size_t>(first) * align;
  // SDL converts in place, so the scratch needs room for the largest step on the way, which is
  // len_mult times the input.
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
  // When the conversion fails, the mixer's copy keeps its earlier samples.
  if (SDL_ConvertAudio(&b.convert) != 0 || b.convert.len_cvt != static_cast<int>(samples * 2)) return;
  // Taken only for the copy, so the callback never waits for a conversion.
  std::lock_guard<std::mutex> guard(b.output->lock);
  std::memcpy(b.mixed.data() + static_cast<std::size_t>(first) * b.format.channels, b.scratch.data(), samples * 2);
}

}  // namespace

bool SoundBuffer::Unlock(void* region1, std::uint32_t bytes1, void* region2, std::uint32_t bytes2) {
  if (impl->primary) return false;
  // The narrower formats are mixed straight from data, so the caller's writes need no further
  // step.
  if (!Converted(impl->kind)) return true;
  const std::uint8_t* base = impl->data.data();
  const std::uint32_t total = static_cast<std::uint32_t>(impl->data.size());
  for (auto [region, bytes] : {std::pair<void*, std::uint32_t>{region1, bytes1}, {region2, bytes2}}) {
    auto* at = static_cast<const std::uint8_t*>(region);
    // Regions that are null, empty or outside the buffer are skipped without making the call fail.
    if (!at || bytes == 0 || at < base || at >= base + total) continue;
    auto offset = static_cast<std::uint32_t>(at - base);
    ConvertRegion(*impl, offset, std::min(bytes, total - offset));
  }
  return true;
}

bool SoundBuffer::Play(std::uint32_t flags) {
  std::lock_guard<std::mutex> guard(impl->output->lock);
  // The cursor is left alone, so playing after Stop goes on from where it stopped.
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
  // Rounds down to a whole frame and holds at the last one: with 4-byte frames, offset 10 becomes
  // frame 2. A buffer that is not primary has at least one frame, so the subtraction cannot wrap.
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
  // Looping is reported only while playing, though the flag itself outlives Stop.
  if (impl->playing) status |= kStatusPlaying | (impl->looping ? kStatusLooping : 0);
  return status;
}

std::uint32_t SoundBuffer::GetBufferBytes() const { return static_cast<std::uint32_t>(impl->data.size()); }
const WaveFormat& SoundBuffer::GetFormat() const { return impl->format; }

bool SoundBuffer::SetVolume(std::int32_t volume) {
  if (volume > kVolumeMax || volume < kVolumeMin) return false;
  std::lock_guard<std::mutex> guard(impl->output->lock);
  impl->volume = volume;
  // Worked out here once, so mixing a block only multiplies. The gain of the output's primary
  // buffer scales every other buffer.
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
    // Once off the list under the lock, the buffer can no longer be reached by the mixer, so it
    // can be deleted after the lock is dropped.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (output->primary == this) output->primary = nullptr;
    last = LastHolderGone(*output);
  }
  delete impl;
  delete this;
  // The lock is a member of output, so the guard's scope has to end before this.
  if (last) delete output;
}

SoundBuffer* SoundOutput::CreateSoundBuffer(const BufferDesc& desc) {
  if (desc.size != 36) return nullptr;
  auto* buffer = new SoundBuffer;
  buffer->impl = new SoundBuffer::Impl;
  SoundBuffer::Impl& b = *buffer->impl;
  b.output = impl;
  // A primary buffer has no samples and no frames; it carries a format and the master volume.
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
      // Channels and rate stay the same, so frame numbers match in data and the copy; the mixer's
      // cursor handles the rate.
      ok = SDL_BuildAudioCVT(&b.convert, from, channels, rate, AUDIO_S16SYS, channels, rate) > 0;
    }
    if (!ok) {
      delete buffer->impl;
      delete buffer;
      return nullptr;
    }
    // A trailing part of a frame is dropped: 10 bytes of 4-byte frames give 2 frames, and
    // GetBufferBytes then reports 8.
    b.frames = desc.bufferBytes / b.format.blockAlign;
    // 8-bit silence is 128; every other format's is 0.
    b.data.assign(static_cast<std::size_t>(b.frames) * b.format.blockAlign, b.kind == SampleKind::U8 ? 128 : 0);
    // SampleAt reads this copy whenever it is not empty, so it stays empty for formats mixed
    // directly.
    if (Converted(b.kind)) b.mixed.assign(static_cast<std::size_t>(b.frames) * b.format.channels, 0);
  }
  // The buffer joins the list only when complete, since the callback may mix from the list as soon
  // as the lock is free.
  std::lock_guard<std::mutex> guard(impl->lock);
  impl->buffers.push_back(buffer);
  // A further primary buffer does not replace the one in place, so its volume has no effect on the
  // mix.
  if (b.primary && !impl->primary) impl->primary = buffer;
  return buffer;
}

}  // namespace platform
