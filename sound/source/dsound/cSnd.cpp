#include "sound/source/dsound/cSnd.h"

#include "basic/source/win32/cWin32Data.h"
#include "resource_man/source/cResourceManager.h"
#include "sound/source/dsound/SoundDecoders.h"
#include "sound/source/dsound/cDirectSound8.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundFile.h"
#include "sound/source/dsound/cSoundResource.h"

cSnd::cSnd() : mEffects(this, false), mMusic(this, true) {
  // The manager holds the sounds that the voices play: made here, it would be listed after
  // this service and so deleted first at exit.
  const bool managerBefore = cResourceManager::IsCreated();
  cResourceManager* manager = cResourceManager::Instance();
  if (!managerBefore) cService::MoveBefore(this, manager);
  manager->RegisterType(GetSoundTypeId(), &CreateResource<cSoundResource>);
  mDevice = new cDirectSound8(this);
  RegisterSoundDecoders(this);
  mActive = true;
  cWin32Data::Instance()->AddActivationListener(MakeDelegate(this, &cSnd::OnActivate));
}

cSnd::~cSnd() {
  if (cWin32Data::IsCreated()) cWin32Data::Instance()->RemoveActivationListener(MakeDelegate(this, &cSnd::OnActivate));
  if (mDevice) mDevice->StopStreaming();
  delete mDevice;
  mDevice = nullptr;
  mMusic.DeleteAll();
  mEffects.DeleteAll();
  mFactories.clear();
}

void cSnd::Start() {
  if (mDevice) mDevice->StartStreaming();
}

void cSnd::Update(float dt) {
  if (!mActive) return;
  if (mDevice) mDevice->ReportOutput();
  mMusic.Update(dt);
  mEffects.Update(dt);
}

void cSnd::OnActivate(bool active) {
  mActive = active;
  // Every sound stands where it stood whichever goes first, as a paused output gives
  // silence and moves no cursor. At an activation the output is asked first so that its
  // device, which opens on the output's own thread, is under way while the voices go on.
  if (active && mDevice) mDevice->SetActive(true);
  mMusic.SetPausedAll(active);
  mEffects.SetPausedAll(active);
  if (!active && mDevice) mDevice->SetActive(false);
}

cSoundDecoder* cSnd::OpenDecoder(cSoundFile& file, std::string* refusal) {
  std::string why;
  for (cDecoderFactory factory : mFactories) {
    std::int32_t position = file.GetPosition();
    if (cSoundDecoder* decoder = factory(file, why.empty() ? &why : nullptr)) return decoder;
    file.Seek(position, 0);
  }
  if (refusal) *refusal = why.empty() ? "it is neither Ogg Vorbis nor RIFF/WAVE" : why;
  return nullptr;
}
