/*
 * Builds a movie reader from a data source and keeps it in one of two slots: the base's decoder
 * slot when it has sound, otherwise this class's own. GetStream and GetVideo try the decoder slot
 * first and give out the same object under either interface. Load starts with Unload, so a reload
 * frees the earlier movie before the source is opened again.
 */
#include "video/source/cVideoResource.h"

#include <algorithm>

#include "basic/source/cStream.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"
#include "video/source/cMovieStream.h"
#include "video/source/cYuvTables.h"

cNameId GetOgvTypeId() {
  static const cNameId id("ogv");
  return id;
}

void RegisterVideoResource() {
  BuildYuvTables();
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterType(GetOgvTypeId(), &CreateResource<cVideoResource>);
  manager->RegisterExtension("ogv", GetOgvTypeId());
}

cVideoResource::cVideoResource(const cNameId* name, cDataSource* source) : cSoundStreamResource(name, source) {}

cVideoResource::~cVideoResource() { Unload(); }

cNameId cVideoResource::GetTypeId() const { return GetOgvTypeId(); }

bool cVideoResource::Load() {
  Unload();
  cStream* stream = mDataSource ? mDataSource->OpenStream() : nullptr;
  // The length handed to cSoundFile is a signed 32-bit value, so a 3 GB stream is cut to
  // 2147483647 bytes.
  std::uint64_t size = stream ? std::min<std::uint64_t>(stream->GetSize(), INT32_MAX) : 0;
  cSoundFile file(stream, mDataSource ? mDataSource->GetLock() : nullptr, 0, static_cast<std::int32_t>(size));
  auto* movie = new cMovieStream(file);
  if (movie->HasSound())
    mDecoder = movie;
  else
    mStream = movie;
  return true;
}

bool cVideoResource::Unload() {
  // Whichever slot holds it; the decoder slot is the base's.
  delete mDecoder;
  mDecoder = nullptr;
  delete mStream;
  mStream = nullptr;
  if (mDataSource) mDataSource->Close();
  return true;
}

cSoundDecoder* cVideoResource::GetStream() { return mDecoder ? mDecoder : mStream; }

cVideoSource* cVideoResource::GetVideo() {
  // The downcast relies on Load, which puts nothing but a cMovieStream in the decoder slot.
  if (mDecoder) return static_cast<cMovieStream*>(mDecoder);
  return mStream;
}
