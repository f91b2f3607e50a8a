// A queued integer argument.
#pragma once

#include <cstdint>

#include "script/source/cScriptArg.h"

// Keeps the number until cScriptState::Call pushes it among the function's arguments.
class cScriptIntArg : public cScriptArg {
 public:
  explicit cScriptIntArg(std::int32_t value) : mValue(value) {}
  void Push(cScriptState* state) override;

 private:
  std::int32_t mValue;
};
