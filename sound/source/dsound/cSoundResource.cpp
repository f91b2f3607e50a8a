/*
 * Turns a data source's bytes into a decoder and owns it until the next Load, Unload or
 * destruction. Load wraps the source's stream in a cSoundFile window and asks cSnd to open a
 * decoder on it. The first problem found is logged, and a failed load leaves the decoder null.
 */
#include "sound/source/dsound/cSoundResource.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "basic/source/cStream.h"
#include "basic/source/win32/cLog.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceRegistry.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundDecoder.h"
#include "sound/source/dsound/cSoundFile.h"

static const char kLogSource[] = "..\\..\\sound\\source\\dsound\\cSoundResource.cpp";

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
  std::string refusal = "its file is empty or cannot be read";
  cStream* stream = mDataSource ? mDataSource->OpenStream() : nullptr;
  if (stream && stream->GetSize() > 0) {
    // The window's size is a signed 32-bit number, so a longer stream is cut to INT32_MAX bytes.
    std::uint64_t size = std::min<std::uint64_t>(stream->GetSize(), INT32_MAX);
    cSoundFile file(stream, mDataSource->GetLock(), 0, static_cast<std::int32_t>(size));
    decoder = cSnd::Instance()->OpenDecoder(file, &refusal);
  }
  // Replaced even when opening failed, so a failed reload does not keep the old decoder.
  delete mDecoder;
  mDecoder = decoder;
  if (!mReported) {
    std::string note = decoder ? decoder->GetNote() : "is not played: " + refusal;
    // An empty note means there is a decoder, as a refusal always gives some text.
    if (note.empty() && decoder->GetSize() == 0) note = "is not played: it holds no sound";
    if (!note.empty()) {
      mReported = true;
      LOG(kLogError, "Sound %s %s.\n", Describe().c_str(), note.c_str());
    }
  }
  return mDecoder != nullptr;
}

bool cSoundResource::Unload() {
  if (mDataSource) mDataSource->Close();
  delete mDecoder;
  mDecoder = nullptr;
  return true;
}
