// A write-only property naming a sound resource (text form: the name) for a sound
// holder of its owner; any numeric value empties the holder. Reads give nothing.
#pragma once

#include <cstdint>
#include <string>

#include "basic/source/cPropertyAccessor.h"
#include "basic/source/win32/cNameId.h"
#include "sound/source/dsound/cSoundResource.h"

class cSoundNameProperty : public cPropertyAccessor {
 public:
  explicit cSoundNameProperty(cSoundPtr* sound) : mSound(sound) {}

  void SetValue(const void* source) override {
    if (source) mSound->SetById(*static_cast<const cNameId*>(source));
  }
  void SetString(const std::string* source) override {
    if (source) mSound->SetByName(*source);
  }
  void SetUInt64(const std::uint64_t*) override { mSound->Reset(); }
  void SetUInt32(const std::uint32_t*) override { mSound->Reset(); }
  void SetUInt16(const std::uint16_t*) override { mSound->Reset(); }
  void SetUInt8(const std::uint8_t*) override { mSound->Reset(); }
  void SetInt64(const std::int64_t*) override { mSound->Reset(); }
  void SetInt32(const std::int32_t*) override { mSound->Reset(); }
  void SetInt16(const std::int16_t*) override { mSound->Reset(); }
  void SetInt8(const std::int8_t*) override { mSound->Reset(); }
  void SetDouble(const double*) override { mSound->Reset(); }
  void SetFloat(const float*) override { mSound->Reset(); }
  void SetBool(const bool*) override { mSound->Reset(); }

 private:
  cSoundPtr* mSound;
};
