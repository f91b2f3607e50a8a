/*
 * Switches device lighting on with one set's lights, or off altogether, and remembers which set
 * was enabled last.
 */
#include "graphics/source/directx/cLightSet.h"

#include "graphics/source/directx/cDirectGraphics.h"

namespace {
cLightSet* gCurrentLightSet = nullptr;
}

cLightSet* cLightSet::Current() { return gCurrentLightSet; }

void cLightSet::Enable() {
  if (mLights.empty()) return;
  cDirectGraphics::Instance()->SetLighting(true);
  // Recorded before the device check, so Current() names this set even when there is no device to
  // receive its lights.
  gCurrentLightSet = this;
  platform::Device* device = GetD3DDevice();
  if (!device) return;
  for (std::uint32_t i = 0; i < mLights.size(); ++i) {
    device->SetLight(i, &mLights[i]);
    device->LightEnable(i, true);
  }
}

void cLightSet::DisableAll() {
  cDirectGraphics::Instance()->SetLighting(false);
  gCurrentLightSet = nullptr;
  if (platform::Device* device = GetD3DDevice())
    for (std::uint32_t i = 0; i < 4; ++i) device->LightEnable(i, false);
}
