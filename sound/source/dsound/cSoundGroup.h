// A set of voices with one volume: effects, or music, which is exclusive (a new track
// fades the previous one out, and every track loops). Owned by cSnd. Voices are added
// and removed only on the main thread under the device lock; the streaming thread walks
// the list under the same lock.
#pragma once

#include <vector>

#include "sound/source/dsound/cSoundResource.h"

class cSnd;
class cSoundVoice;

class cSoundGroup {
 public:
  cSoundGroup(cSnd* owner, bool exclusive);
  ~cSoundGroup();

  // Plays the resource; returns the new voice, or null when none was made.
  cSoundVoice* Play(cSoundResource* resource, bool loop);
  // Makes and registers a voice without starting it.
  cSoundVoice* CreateVoice(cSoundResource* resource);
  cSoundVoice* Play(const cSoundPtr& sound, bool loop) { return Play(sound.Get(), loop); }
  cSoundVoice* CreateVoice(const cSoundPtr& sound) { return CreateVoice(sound.Get()); }
  void StopAll();
  void StopSound(cSoundResource* resource);
  void FadeOutSound(cSoundResource* resource);
  // True while any voice of the resource is in the group, whatever its state.
  bool IsPlaying(cSoundResource* resource) const;
  float GetVolume() const { return mVolume; }
  void SetVolume(float volume);
  // Resume every voice when true, pause every voice when false.
  void SetPausedAll(bool resume);
  void Update(float dt);
  // Deletes every voice at once (the service's destruction).
  void DeleteAll();

  bool IsExclusive() const { return mExclusive; }
  const std::vector<cSoundVoice*>& GetVoices() const { return mVoices; }

 private:
  cSnd* mOwner;
  std::vector<cSoundVoice*> mVoices;  // creation order: the last one is the newest
  bool mExclusive;
  float mVolume = 1.0f;  // 0 to 1, given to every voice
};
