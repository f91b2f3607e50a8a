// A group of device lights switched on and off together; light i goes to device index i.
#pragma once

#include <vector>

#include "platform/gfx/gfx.h"

class cLightSet {
 public:
  // Nothing for an empty set; otherwise lighting on and every light set and enabled.
  void Enable();
  // Lighting off, no current set, lights 0 to 3 disabled.
  static void DisableAll();
  static cLightSet* Current();

  std::vector<platform::Light>& GetLights() { return mLights; }

 private:
  std::vector<platform::Light> mLights;
};
