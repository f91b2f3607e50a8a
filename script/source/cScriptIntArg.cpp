/*
 * Hands a queued integer to the script state as a pending value.
 */
#include "script/source/cScriptIntArg.h"

#include "script/source/cScriptState.h"

void cScriptIntArg::Push(cScriptState* state) { state->PushInt(mValue); }
