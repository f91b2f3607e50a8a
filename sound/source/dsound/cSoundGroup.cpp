/*
 * Owns the voices of one group and steers them together. Play makes a voice through the device,
 * sets its loop flag and starts it; Update advances the voices and deletes those that have ended
 * or been released. In an exclusive group the last voice in the list is the current track, and a
 * new one fades it out. Creation and removal hold the device lock, which keeps the list steady for
 * the streaming thread.
 */
#include "sound/source/dsound/cSoundGroup.h"

#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundDevice.h"
#include "sound/source/dsound/cSoundResource.h"
#include "sound/source/dsound/cSoundVoice.h"

namespace {
// Scoped device lock; nothing when there is no device object.
class cDeviceLock {
 public:
  explicit cDeviceLock(cSoundDevice* device) : mDevice(device) {
    if (mDevice) mDevice->Lock();
  }
  ~cDeviceLock() {
    if (mDevice) mDevice->Unlock();
  }
  cDeviceLock(const cDeviceLock&) = delete;
  cDeviceLock& operator=(const cDeviceLock&) = delete;

 private:
  cSoundDevice* mDevice;
};
}  // namespace

cSoundGroup::cSoundGroup(cSnd* owner, bool exclusive) : mOwner(owner), mExclusive(exclusive) {}

cSoundGroup::~cSoundGroup() { DeleteAll(); }

cSoundVoice* cSoundGroup::CreateVoice(cSoundResource* resource) {
  if (!resource || !resource->GetDecoder()) return nullptr;
  cSoundDevice* device = mOwner->GetDevice();
  if (!device || !device->HasDevice()) return nullptr;
  cDeviceLock guard(device);
  cSoundVoice* voice = device->CreateVoice(this, resource);
  if (!voice) return nullptr;
  // Must come before the push, while back() is still the previous track.
  if (mExclusive && !mVoices.empty()) mVoices.back()->FadeOut();
  mVoices.push_back(voice);
  voice->SetTargetVolume(mVolume);
  if (mExclusive) voice->GetCursor().loop = true;
  return voice;
}

// Null means either that no voice could be made or that the same track is already on.
cSoundVoice* cSoundGroup::Play(cSoundResource* resource, bool loop) {
  if (!resource) return nullptr;
  cDeviceLock guard(mOwner->GetDevice());
  if (mExclusive && !mVoices.empty()) {
    cSoundVoice* newest = mVoices.back();
    int state = newest->GetState();
    // The same track already coming or playing keeps playing.
    if (newest->GetResource() == resource && (state == cSoundVoice::kFadingIn || state == cSoundVoice::kPlaying))
      return nullptr;
  }
  cSoundVoice* voice = CreateVoice(resource);
  if (!voice) return nullptr;
  // Set before Play, which chooses the fade-in and the buffer's ring mode by it.
  voice->GetCursor().loop = loop || mExclusive;
  voice->Play();
  // A voice started while inactive waits, paused, for SetPausedAll(true) at activation.
  if (!mOwner->IsActive()) voice->Pause();
  return voice;
}

void cSoundGroup::StopAll() {
  for (cSoundVoice* voice : mVoices) {
    if (mExclusive)
      voice->FadeOut();
    else
      voice->Stop();
  }
}

void cSoundGroup::StopSound(cSoundResource* resource) {
  for (cSoundVoice* voice : mVoices)
    if (voice->GetResource() == resource) voice->Stop();
}

void cSoundGroup::FadeOutSound(cSoundResource* resource) {
  for (cSoundVoice* voice : mVoices)
    if (voice->GetResource() == resource) voice->FadeOut();
}

// True for any voice still in the list, even a paused or fading one, until Update removes it.
bool cSoundGroup::IsPlaying(cSoundResource* resource) const {
  for (cSoundVoice* voice : mVoices)
    if (voice->GetResource() == resource) return true;
  return false;
}

void cSoundGroup::SetVolume(float volume) {
  mVolume = volume;
  for (cSoundVoice* voice : mVoices) voice->SetTargetVolume(volume);
}

void cSoundGroup::SetPausedAll(bool resume) {
  for (cSoundVoice* voice : mVoices) {
    if (resume)
      voice->Resume();
    else
      voice->Pause();
  }
}

void cSoundGroup::Update(float dt) {
  for (cSoundVoice* voice : mVoices) voice->Update(dt);
  cDeviceLock guard(mOwner->GetDevice());
  // The index stays put after an erase, because the next voice has moved into that slot.
  for (std::size_t i = 0; i < mVoices.size();) {
    cSoundVoice* voice = mVoices[i];
    // A cursor at its end is not enough: the buffer may still be playing the last decoded data.
    bool ended = voice->GetCursor().end && !voice->IsPlaying() && !voice->IsKept();
    if (voice->IsReleased() || ended) {
      mVoices.erase(mVoices.begin() + static_cast<std::ptrdiff_t>(i));
      delete voice;
    } else {
      ++i;
    }
  }
}

void cSoundGroup::DeleteAll() {
  std::vector<cSoundVoice*> voices;
  // Empties the member list first, so it never holds a deleted voice.
  voices.swap(mVoices);
  for (cSoundVoice* voice : voices) delete voice;
}
