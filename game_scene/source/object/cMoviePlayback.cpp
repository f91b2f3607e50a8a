#include "game_scene/source/object/cMoviePlayback.h"

#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "graphics/source/scene/cModelRef.h"
#include "resource_man/source/cResourceManager.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundStreamResource.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "video/source/cMovieStream.h"
#include "video/source/cOggFile.h"

cMoviePlayback::cMoviePlayback() = default;

cMoviePlayback::~cMoviePlayback() {
  ReleaseVoice();
  ReleaseStream();
}

void cMoviePlayback::ReleaseVoice() {
  if (mVoice) mVoice->SetRelease(true);
  mVoice = nullptr;
}

void cMoviePlayback::ReleaseStream() {
  // The own cursor's demuxer reads the stream's file: it goes first.
  delete mOwnCursor.state;
  mOwnCursor = cSoundCursor();
  if (mStream && cResourceManager::Alive()) mStream->ReleaseRef();
  mStream = nullptr;
}

cSoundCursor& cMoviePlayback::GetCursor() { return mVoice ? mVoice->GetCursor() : mOwnCursor; }

cVideoSource* cMoviePlayback::GetVideo() const { return mStream ? mStream->GetVideo() : nullptr; }

bool cMoviePlayback::HasDemuxer() { return cMovieStream::GetOggFile(GetCursor()) != nullptr; }

void cMoviePlayback::SelectStream(cNameId id) {
  cResourceManager::Instance();
  auto* found = static_cast<cSoundStreamResource*>(SoundStreamRegistry().Find(id));
  if (found) found->AddRef();
  // A voice of the old movie stops with it.
  ReleaseVoice();
  mPlaying = false;
  ReleaseStream();
  mStream = found;
  cVideoSource* video = GetVideo();
  mTexture.reset(video ? video->CreateTexture() : nullptr);
}

void cMoviePlayback::Play(cNameId id) {
  if (!mStream) return;
  auto declared = mAnimations.find(id);
  if (declared == mAnimations.end() || !(declared->second > 0)) return;
  ReleaseVoice();
  mCurrentId = id;
  Stop();
  mVoice = cSnd::Instance()->GetEffects().CreateVoice(mStream);
  if (mVoice) {
    mVoice->SetKeep(true);
    mVoice->Play();
    // A voice that could read nothing has stopped already; one whose whole sound fitted
    // into its buffer has reached the end too, but still plays.
    if (mVoice->GetCursor().end && mVoice->GetState() == cSoundVoice::kStopped) ReleaseVoice();
  }
  cVideoSource* video = GetVideo();
  if (!mVoice && mStream->GetStream() && video) {
    mStream->GetStream()->Rewind(mOwnCursor);
    video->StopSound(mOwnCursor);
  }
  if (video) video->ResetClock(GetCursor());
  mPlaying = true;
}

void cMoviePlayback::Stop() {
  cVideoSource* video = GetVideo();
  if (video && HasDemuxer()) {
    video->StopStreams(GetCursor());
    ReleaseVoice();
  }
  mPlaying = false;
}

void cMoviePlayback::Update(float dt) {
  cVideoSource* video = GetVideo();
  if (!video || !mPlaying) return;
  if (video->HasMore(GetCursor()))
    video->Advance(GetCursor(), dt);
  else
    Stop();
}

void cMoviePlayback::Draw(cModelRef& model, const cColor& color) {
  cVideoSource* video = GetVideo();
  cOggFile* demuxer = cMovieStream::GetOggFile(GetCursor());
  if (!video || !demuxer) return;
  demuxer->SyncClock();
  // The model's effect never carries a shader here, so the frame is always converted.
  video->CopyFrameBGRA(GetCursor(), mTexture.get());
  cDirectGraphics::Instance()->SetTextureFilter(platform::D3DTEXF_LINEAR);
  model.Draw(color);
}
