// Opens the window and the graphics device as the tools do, draws one frame and returns
// from main without destroying anything: the exit handlers release it all.
#include "fuzz/FuzzDevice.h"

int main() {
  if (!OpenFuzzDevice("VelmoraDeviceChild")) return 2;
  cDirectGraphics::Instance()->BeginFrame();
  cDirectGraphics::Instance()->EndFrame();
  return 0;
}
