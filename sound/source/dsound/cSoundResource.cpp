#include "sound/source/dsound/cSoundResource.h"

#include <algorithm>
#include <cstdint>

#include "basic/source/cStream.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceRegistry.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundFile.h"

cNameId GetSoundTypeId() {
  static const cNameId id("sound");
  return id;
}

cSoundResource::cSoundResource(const cNameId* name, cDataSource* source) : cResource(name, source) {
  GetSoundRegistry().Register(this);
}

cSoundResource::~cSoundResource() {
  GetSoundRegistry().Unregister(mName);
  delete mDecoder;
  mDecoder = nullptr;
}

cNameId cSoundResource::GetTypeId() const { return GetSoundTypeId(); }

bool cSoundResource::Load() {
  cSoundDecoder* decoder = nullptr;
  cStream* stream = mDataSource ? mDataSource->OpenStream() : nullptr;
  if (stream) {
    std::uint64_t size = std::min<std::uint64_t>(stream->GetSize(), INT32_MAX);
    cSoundFile file(stream, mDataSource->GetLock(), 0, static_cast<std::int32_t>(size));
    decoder = cSnd::Instance()->OpenDecoder(file);
  }
  delete mDecoder;
  mDecoder = decoder;
  return mDecoder != nullptr;
}

bool cSoundResource::Unload() {
  if (mDataSource) mDataSource->Close();
  delete mDecoder;
  mDecoder = nullptr;
  return true;
}
