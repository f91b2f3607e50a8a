/*
 * Hands the stored text to the state's PushString when the argument is pushed.
 */
#include "script/source/cStringValue.h"

#include "script/source/cScriptState.h"

void cStringValue::Push(cScriptState* state) { state->PushString(mText); }
