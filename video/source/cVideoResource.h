// An "ogv" resource: a Theora movie, usually with Vorbis sound. While loaded it holds its
// cMovieStream; with sound the stream is also the resource's decoder, so voices can play it.
#pragma once

#include "sound/source/dsound/cSoundStreamResource.h"

class cMovieStream;

class cVideoResource : public cSoundStreamResource {
 public:
  cVideoResource(const cNameId* name, cDataSource* source);
  ~cVideoResource() override;
  bool Load() override;
  bool Unload() override;
  cNameId GetTypeId() const override;
  cSoundDecoder* GetStream() override;
  cVideoSource* GetVideo() override;

 private:
  cMovieStream* mStream = nullptr;  // owned here only when it is not the decoder
};

// The id of "ogv", interned once.
cNameId GetOgvTypeId();
// Registers the "ogv" resource type and extension (once is enough; again is harmless).
void RegisterVideoResource();
