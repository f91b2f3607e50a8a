// Test switches of the layer, read from the environment: for steps of a start that a test
// must catch or cannot bring about for real. Every part of the layer may use them.
#pragma once

namespace platform {

// With VELMORA_HOLD_AT naming this step and VELMORA_HOLD_FILE a file, the first pass here
// makes that file and waits until it is gone, so that a test can take the display away at
// exactly this step. Steps: "lock" (before the single-instance guard is taken), "locked"
// (just after it is: a copy still starting), "connected" (before the first window),
// "window" (it was made), "context" (before the GL context), "shown" (before the first
// window is first shown), "asked" (its map was just asked for), "frame" (the first Present),
// "running" (the program has just begun to run), "loss" (the first broken connection).
// With VELMORA_HOLD_FAULT set as well, the program faults (SIGSEGV) as the hold ends.
void HoldForTestAt(const char* step);
// With VELMORA_FAIL_AT naming this step the step fails. Steps: "lock" (the single-instance
// guard cannot be taken, as where a sandbox refuses the program a socket).
bool FailForTestAt(const char* step);

}  // namespace platform
