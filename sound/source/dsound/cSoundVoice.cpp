/*
 * Runs a voice's fades and state changes, leaving the sound itself to the derived class. Update
 * turns the time left of a fade into a level and stops the voice when a fade-out ends. The decoder
 * is the resource's, shared, while the cursor with the read position is the voice's own.
 */
#include "sound/source/dsound/cSoundVoice.h"

#include <algorithm>

#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundResource.h"

cSoundVoice::cSoundVoice(cSoundGroup* group, cSoundResource* resource) : mResource(resource), mGroup(group) {
  if (mResource) mResource->AddRef();
}

cSoundVoice::~cSoundVoice() {
  delete mCursor.state;
  mCursor.state = nullptr;
  if (mResource) mResource->ReleaseRef();
}

void cSoundVoice::Rewind() {
  if (mResource && mResource->GetDecoder()) mResource->GetDecoder()->Rewind(mCursor);
}

void cSoundVoice::Update(float dt) {
  if (mState == kFadingIn || mState == kPlaying || mState == kFadingOut) mPlayedTime += std::max(dt, 0.0f);
  // A long frame moves a fade by 0.1 s at most, though the played time above takes it whole.
  dt = std::clamp(dt, 0.0f, 0.1f);
  mFadeLeft -= dt;
  switch (mState) {
    case kFadingIn:
      if (mFadeLeft > 0) {
        SetLevel(mTargetVolume * (1.0f - mFadeLeft / mFadeDuration));
      } else {
        SetLevel(mTargetVolume);
        mState = kPlaying;
      }
      break;
    case kPlaying:
      // The device buffer stops by itself at the end of a one-shot sound.
      if (!IsPlaying()) Stop();
      break;
    case kFadingOut:
      if (mFadeLeft > 0) {
        // With 0.5 s left of 1.5 s and a target of 0.9, the level is 0.3.
        SetLevel(mFadeLeft * mTargetVolume / mFadeDuration);
      } else {
        SetLevel(0);
        Stop();
      }
      break;
    default:
      break;
  }
}

void cSoundVoice::FadeOut() {
  mState = kFadingOut;
  mFadeLeft = mFadeDuration;
}

void cSoundVoice::SetTargetVolume(float volume) {
  if (volume == mTargetVolume) return;
  mTargetVolume = volume;
  SetLevel(volume);
}

void cSoundVoice::UpdateStream() {
  // Relies on the enum's order: kPaused and kStopped come after kFadingOut and get no data.
  if (mState >= kCreated && mState <= kFadingOut) Refill();
}

float cSoundVoice::GetDuration() {
  if (!mResource || !mResource->GetDecoder()) return 0.0f;
  return mResource->GetDecoder()->GetDuration();
}
