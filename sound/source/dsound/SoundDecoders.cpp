/*
 * Ties both file extensions to the one sound type id, so the type alone cannot tell Ogg from WAV;
 * the sound pointer must not be null.
 */
#include "sound/source/dsound/SoundDecoders.h"

#include "resource_man/source/cResourceManager.h"
#include "sound/source/dsound/cOggDecoder.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundResource.h"
#include "sound/source/dsound/cWavDecoder.h"

void RegisterSoundDecoders(cSnd* sound) {
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterExtension("wav", GetSoundTypeId());
  manager->RegisterExtension("ogg", GetSoundTypeId());
  sound->AddDecoderFactory(&cOggDecoder::Create);
  sound->AddDecoderFactory(&cWavDecoder::Create);
}
