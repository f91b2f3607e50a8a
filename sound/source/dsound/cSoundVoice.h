// One playing instance of a sound resource, owned by the group that created it. The
// device's voice class implements the device side; the state machine and the fades
// live here and run on the main thread.
#pragma once

#include <cstdint>

#include "sound/source/dsound/cSoundCursor.h"

class cSoundGroup;
class cSoundResource;

class cSoundVoice {
 public:
  enum State {
    kCreated = 0,
    kFadingIn = 1,
    kPlaying = 2,
    kFadingOut = 3,
    kPaused = 4,
    kStopped = 5,
  };

  // Takes a reference to the resource for the voice's life.
  cSoundVoice(cSoundGroup* group, cSoundResource* resource);
  virtual ~cSoundVoice();
  // The audible level, 0 to 1.
  virtual void SetLevel(float level) = 0;
  // Supplies decoded data to the device; under the device lock.
  virtual void Refill() = 0;
  virtual bool IsPlaying() = 0;
  // From the beginning.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void Rewind();

  // Advances the fades; dt in seconds, main thread.
  void Update(float dt);
  void FadeOut();
  void SetTargetVolume(float volume);
  // Refill while created, fading in, playing or fading out.
  void UpdateStream();
  // Seconds, as the resource's decoder reports them; 0 without a resource.
  float GetDuration();
  // Seconds heard since the voice last started, in frame time (a pause does not count;
  // the decoder's position runs ahead of what is heard).
  float GetPlayedTime() const { return mPlayedTime; }
  // Whether Play has ever started the voice.
  bool IsStarted() const { return mStarted; }

  cSoundResource* GetResource() const { return mResource; }
  cSoundCursor& GetCursor() { return mCursor; }
  cSoundGroup* GetGroup() const { return mGroup; }
  int GetState() const { return mState; }
  float GetTargetVolume() const { return mTargetVolume; }
  float GetFadeLeft() const { return mFadeLeft; }
  float GetFadeDuration() const { return mFadeDuration; }
  // Set by an owner outside the group: the group deletes the voice at its next update.
  void SetRelease(bool release) { mRelease = release; }
  bool IsReleased() const { return mRelease; }
  // While set the group keeps the voice after it has ended.
  void SetKeep(bool keep) { mKeep = keep; }
  bool IsKept() const { return mKeep; }

 protected:
  // For Play once the device has started the voice.
  void MarkStarted() {
    mStarted = true;
    mPlayedTime = 0.0f;
  }

  cSoundResource* mResource = nullptr;
  cSoundCursor mCursor;
  cSoundGroup* mGroup = nullptr;
  bool mRelease = false;
  bool mKeep = false;
  bool mStarted = false;
  float mPlayedTime = 0.0f;
  int mState = kCreated;
  float mTargetVolume = 1.0f;
  float mFadeLeft = 0.0f;      // seconds of the current fade still to run
  float mFadeDuration = 1.5f;  // seconds
};
