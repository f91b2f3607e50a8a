// A progress record's bytes as the slot file holds them, for tests that compare records.
#pragma once

#include <string>

#include "basic/source/cMemoryStream.h"
#include "sources/cGameProfile.h"

// The record's bytes but for its best skulls level, which goes into `best`.
inline std::string BytesButTheSkulls(cGameProfile& record, int& best) {
  best = record.mSkullsBonusLevel;
  record.mSkullsBonusLevel = 0;
  cMemoryStream stream;
  record.Write(stream);
  record.mSkullsBonusLevel = best;
  return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.Size());
}
