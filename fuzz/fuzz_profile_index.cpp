// The profile index "profile_desc.info".
#include "FuzzSupport.h"
#include "SettingsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // This subfolder belongs to this target alone, because the call empties it.
  ReadProfileIndexInput(FuzzFolder() + "/profiles", data, size);
  return 0;
}
