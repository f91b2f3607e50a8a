// A sound resource that makes its own decoder (the movie resource): loading is left to
// the derived class. Enters the stream registry while it exists.
#pragma once

#include "resource_man/source/cResourceRegistry.h"
#include "sound/source/dsound/cSoundResource.h"

class cVideoSource;

class cSoundStreamResource : public cSoundResource {
 public:
  cSoundStreamResource(const cNameId* name, cDataSource* source);
  ~cSoundStreamResource() override;
  // The decoded stream object and its video side; null when not loaded.
  virtual cSoundDecoder* GetStream() = 0;
  virtual cVideoSource* GetVideo() = 0;
};

// Name id -> stream resource; made on first use, destroyed at exit.
cResourceRegistry& SoundStreamRegistry();
