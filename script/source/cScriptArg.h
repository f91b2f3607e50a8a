// A queued argument of a script call by name; pushed when the call is made.
#pragma once

class cScriptState;

class cScriptArg {
 public:
  virtual ~cScriptArg() = default;
  virtual void Push(cScriptState* state) = 0;
};
