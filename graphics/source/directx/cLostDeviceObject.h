// An object that holds default-pool resources and is told when the device is lost and
// reset (dynamic vertex buffers, effects). Members of the device's lost-device list.
#pragma once

class cLostDeviceObject {
 public:
  virtual ~cLostDeviceObject() = default;
  // Release default-pool resources.
  virtual void OnLostDevice() = 0;
  // Recreate them.
  virtual void OnResetDevice() = 0;
};
