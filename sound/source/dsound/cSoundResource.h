// A "sound" resource ("wav" and "ogg" files): its decoder, shared by every voice that
// plays it. Enters the sound registry while it exists.
#pragma once

#include <string>

#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cResourceRegistry.h"

class cSoundDecoder;

class cSoundResource : public cResource {
 public:
  cSoundResource(const cNameId* name, cDataSource* source);
  bool Load() override;
  bool Unload() override;
  cNameId GetTypeId() const override;
  ~cSoundResource() override;

  // Null until loaded, and when no decoder accepted the file.
  cSoundDecoder* GetDecoder() const { return mDecoder; }
  // The registry that holders look names up in.
  static cResourceRegistry& GetRegistry() { return GetSoundRegistry(); }

 protected:
  cSoundDecoder* mDecoder = nullptr;  // owned

 private:
  bool mReported = false;  // what Load found wrong is logged once, not at every reload
};

// The sound holder.
using cSoundPtr = cResourcePtr<cSoundResource>;

// The id of "sound", interned once.
cNameId GetSoundTypeId();
