// Lua scripts: loaded and run in a state of their own, within the state's limits.
#include "FuzzSupport.h"
#include "script/source/cScriptState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool limited = [] {
    cScriptState::SetLimits(16u << 20, 0.5);
    return true;
  }();
  (void)limited;
  cScriptState state(cNameId("fuzz_script"), reinterpret_cast<const char*>(data), size);
  return 0;
}
