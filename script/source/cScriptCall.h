// The record handed to every native script function: the interpreter that made the
// call, and how many values the function pushed as its results.
#pragma once

#include "basic/source/win32/cDelegate.h"

class cScriptState;

struct cScriptCall {
  cScriptState* state = nullptr;
  int result_count = 0;
};

// A native function: a member function of its target taking the call record.
using cScriptFunction = cDelegate<void(cScriptCall*)>;
using cScriptFunctionPtr = cDelegatePtr<void(cScriptCall*)>;
