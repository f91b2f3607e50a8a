/*
 * Plays one sound through one output buffer. Play rewinds the cursor, fills the buffer through
 * UpdateStream and starts it; later refills decode straight into the part the play cursor has
 * passed and write silence where data run out. mQueued and mWritePosition carry the ring's state
 * from one refill to the next, so whatever resets or reads them with the streaming thread running
 * needs the device lock. A voice without a buffer is allowed: Play just stops it.
 */
#include "sound/source/dsound/cDirectSoundVoice.h"

#include <algorithm>
#include <cstring>

#include "basic/source/win32/cLockGuard.h"
#include "sound/source/dsound/cDirectSound8.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundResource.h"

namespace {
// Holds the device lock for a scope and does nothing without a device. The lock is re-entrant, so
// Refill may call Stop while its caller already holds it.
class cDeviceGuard {
 public:
  cDeviceGuard() : mDevice(cDirectSound8::Get()) {
    if (mDevice) mDevice->Lock();
  }
  ~cDeviceGuard() {
    if (mDevice) mDevice->Unlock();
  }
  cDeviceGuard(const cDeviceGuard&) = delete;
  cDeviceGuard& operator=(const cDeviceGuard&) = delete;

 private:
  cDirectSound8* mDevice;
};
}  // namespace

cDirectSoundVoice::cDirectSoundVoice(cSoundGroup* group, cSoundResource* resource) : cSoundVoice(group, resource) {
  cDirectSound8* device = cDirectSound8::Get();
  if (!device || !resource) return;
  mBuffer = device->CreateBuffer(resource->GetDecoder());
  if (mBuffer) mBufferBytes = mBuffer->GetBufferBytes();
}

cDirectSoundVoice::~cDirectSoundVoice() {
  if (mBuffer) mBuffer->Release();
  mBuffer = nullptr;
}

// Linear in hundredths of a decibel: level 0.5 gives -2250, or -22.5 dB. Level 0.04 gives -4320,
// which is past -4300 and so becomes full silence.
std::int32_t cDirectSoundVoice::LevelToAttenuation(float level) {
  level = std::clamp(level, 0.0f, 1.0f);
  auto attenuation = static_cast<std::int32_t>((1.0f - level) * -4500.0f);
  return attenuation < -4300 ? platform::kVolumeMin : attenuation;
}

void cDirectSoundVoice::SetVolume(float level) {
  mLevel = std::clamp(level, 0.0f, 1.0f);
  if (mBuffer) mBuffer->SetVolume(LevelToAttenuation(mLevel));
}

// The offset may run past the end of the ring, as Refill passes write position plus bytes read;
// the modulo brings it back.
void cDirectSoundVoice::FillSilence(std::uint32_t offset, std::uint32_t bytes) {
  if (bytes == 0 || mBufferBytes == 0) return;
  void* first = nullptr;
  void* second = nullptr;
  std::uint32_t firstBytes = 0;
  std::uint32_t secondBytes = 0;
  if (!mBuffer->Lock(offset % mBufferBytes, bytes, &first, &firstBytes, &second, &secondBytes)) return;
  // 8-bit PCM is unsigned: its silence is 128, not 0.
  int silence = mBuffer->GetFormat().bitsPerSample == 8 ? 0x80 : 0;
  std::memset(first, silence, firstBytes);
  if (second) std::memset(second, silence, secondBytes);
  mBuffer->Unlock(first, firstBytes, second, secondBytes);
}

void cDirectSoundVoice::Refill() {
  if (!mBuffer || !mResource || !mResource->GetDecoder()) return;
  cSoundDecoder* decoder = mResource->GetDecoder();
  std::uint32_t play = 0;
  mBuffer->GetCurrentPosition(&play, nullptr);
  std::uint32_t free;
  // With nothing queued the whole buffer is free. Otherwise it is what the cursor passed since the
  // last refill: in a buffer of 1000 bytes, write 200 and play 700 free 500, while write 800 and
  // play 100 free 1000 - 800 + 100 = 300.
  if (mQueued == 0) {
    free = mBufferBytes;
    mCursor.played = 0;
  } else {
    free = mWritePosition <= play ? play - mWritePosition : mBufferBytes - mWritePosition + play;
    mCursor.played += static_cast<std::int32_t>(free);
  }
  // Played silence counts in free but not in mQueued, so the unsigned difference is held at 0.
  mQueued = mQueued > free ? mQueued - free : 0;

  std::uint32_t read = 0;
  if (!mCursor.end && free > 0) {
    void* first = nullptr;
    void* second = nullptr;
    std::uint32_t firstBytes = 0;
    std::uint32_t secondBytes = 0;
    if (mBuffer->Lock(mWritePosition, free, &first, &firstBytes, &second, &secondBytes)) {
      // Straight from the decoder into the buffer's memory.
      std::uint32_t a = decoder->Read(mCursor, first, firstBytes);
      std::uint32_t b = 0;
      if (!mCursor.end && second && secondBytes) b = decoder->Read(mCursor, second, secondBytes);
      read = a + b;
      mQueued += read;
      mBuffer->Unlock(first, a, second, b);
    }
  }
  // The last decoded byte has been played.
  if (mCursor.end && mQueued == 0) Stop();
  // Overwrites the rest of the played part, or the ring would repeat old sound.
  if (read < free) FillSilence(mWritePosition + read, free - read);
  // Data and silence together filled everything up to the play cursor, so the next free part
  // begins there.
  mWritePosition = play;
}

bool cDirectSoundVoice::IsPlaying() {
  if (mState != kPlaying && mSavedState != kPlaying) return false;
  return mBuffer && (mBuffer->GetStatus() & platform::kStatusPlaying) != 0;
}

void cDirectSoundVoice::Play() {
  if (mState == kPaused && (mSavedState == kFadingIn || mSavedState == kPlaying)) {
    Resume();
    return;
  }
  if (!mBuffer) {
    Stop();
    return;
  }
  {
    // The streaming thread must not refill between the reset of the cursor and that of the ring.
    cDeviceGuard guard;
    if (mResource && mResource->GetDecoder()) mResource->GetDecoder()->Rewind(mCursor);
    mBuffer->Stop();
    mBuffer->SetCurrentPosition(0);
    mQueued = 0;
    mWritePosition = 0;
    // A voice played again after it stopped or paused fills like a new one.
    mState = kCreated;
    mSavedState = 0;
    UpdateStream();
  }
  // Nothing could be read: the fill has stopped the voice already.
  if (mState == kStopped) return;
  // Looping sounds fade in from silence; one-shots start at the target volume.
  if (mCursor.loop) {
    SetLevel(0);
    mFadeLeft = 1.0f;
    mState = kFadingIn;
  } else {
    SetLevel(mTargetVolume);
    mState = kPlaying;
  }
  // A non-looping sound that fitted whole plays once; everything else runs as a ring.
  mPlayFlags = (!mCursor.loop && mCursor.end) ? 0 : platform::kPlayLooping;
  if (!mBuffer->Play(mPlayFlags)) {
    Stop();
    return;
  }
  MarkStarted();
}

// Stop, Pause, Resume and Rewind change what a refill looks at, so they take the device
// lock (re-entrant) against the streaming thread.
void cDirectSoundVoice::Stop() {
  cDeviceGuard guard;
  mState = kStopped;
  // Both states are set because IsPlaying also looks at the saved one.
  mSavedState = kStopped;
  // Keeps Refill from decoding more and lets cSoundGroup::Update delete the voice.
  mCursor.end = true;
  if (mBuffer) mBuffer->Stop();
}

void cDirectSoundVoice::Pause() {
  cDeviceGuard guard;
  // A second Pause would otherwise save kPaused as the state to return to.
  if (mState == kPaused) return;
  mSavedState = mState;
  mState = kPaused;
  // Must be read before the buffer is stopped below.
  mResumeBuffer = mBuffer && (mBuffer->GetStatus() & platform::kStatusPlaying) != 0;
  if (mBuffer) mBuffer->Stop();
}

void cDirectSoundVoice::Resume() {
  cDeviceGuard guard;
  if (mState != kPaused) return;
  SetVolume(mLevel);
  mState = mSavedState;
  mSavedState = 0;
  // A voice paused after it stopped (or before it started) stays silent.
  bool audible = mState == kFadingIn || mState == kPlaying || mState == kFadingOut;
  if (mBuffer && audible && mResumeBuffer) mBuffer->Play(mPlayFlags);
}

void cDirectSoundVoice::Rewind() {
  cDeviceGuard guard;
  cSoundVoice::Rewind();
  if (mBuffer) mBuffer->Stop();
  // Zero makes the next Refill treat the whole buffer as free.
  mQueued = 0;
  mWritePosition = 0;
}
