// The playing state of one movie player: the selected "ogv" resource, the texture that
// receives its frames, the voice that plays its sound (or the player's own cursor when
// there is none) and the declared animation ids that start it. Main thread only.
#pragma once

#include <map>
#include <memory>

#include "basic/source/win32/cNameId.h"
#include "sound/source/dsound/cSoundCursor.h"

class cDirectGraphicsTexture;
class cModelRef;
class cSoundStreamResource;
class cSoundVoice;
class cVideoSource;
struct cColor;

class cMoviePlayback {
 public:
  cMoviePlayback();
  ~cMoviePlayback();
  cMoviePlayback(const cMoviePlayback&) = delete;
  cMoviePlayback& operator=(const cMoviePlayback&) = delete;

  // Takes the stream resource registered under the id (loading it) and a texture of its
  // frame size; none for an id that names no movie.
  void SelectStream(cNameId id);
  void Play(cNameId id);
  void Stop();
  void Update(float dt);
  // Copies the frame due and draws the model with it.
  void Draw(cModelRef& model, const cColor& color);

  // An id whose value is above 0 may start the movie.
  std::map<cNameId, float>& GetAnimations() { return mAnimations; }
  cDirectGraphicsTexture* GetTexture() const { return mTexture.get(); }
  cSoundStreamResource* GetStreamResource() const { return mStream; }
  cSoundVoice* GetVoice() const { return mVoice; }
  cNameId GetCurrentId() const { return mCurrentId; }
  bool IsPlaying() const { return mPlaying; }
  // The voice's cursor while there is a voice, else the own one.
  cSoundCursor& GetCursor();
  // The stream's video side, or none.
  cVideoSource* GetVideo() const;
  // Whether the cursor in use has a demuxer.
  bool HasDemuxer();

 private:
  void ReleaseVoice();
  void ReleaseStream();

  std::map<cNameId, float> mAnimations;
  std::unique_ptr<cDirectGraphicsTexture> mTexture;
  cSoundStreamResource* mStream = nullptr;  // one counted reference
  cSoundVoice* mVoice = nullptr;            // owned by the effects group
  cSoundCursor mOwnCursor;
  bool mPlaying = false;
  cNameId mCurrentId;
};
