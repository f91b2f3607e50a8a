// A queued text argument; keeps its own copy of the text.
#pragma once

#include <string>

#include "script/source/cScriptArg.h"

class cStringValue : public cScriptArg {
 public:
  explicit cStringValue(const std::string& text) : mText(text) {}
  void Push(cScriptState* state) override;
  const std::string& GetText() const { return mText; }

 private:
  std::string mText;
};
