// "config.xml": the player's settings file, and the game pack's resource "config".
#include "FuzzSupport.h"
#include "SettingsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadConfigInput(FuzzFolder() + "/config", data, size);
  ApplyPackConfigInput(FuzzFolder() + "/pack", data, size);
  return 0;
}
