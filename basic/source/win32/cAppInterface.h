// What the main loop drives every frame: an update and a render while the application is
// active, an idle update and a render while it is not. The game object implements it.
#pragma once

class cAppInterface {
 public:
  // True when the graphics device can draw (not lost).
  virtual bool IsDeviceReady() = 0;
  virtual ~cAppInterface() = default;
  // One frame of frame-time seconds (at most 0.5); false asks the loop to end.
  virtual bool Update(float frameTime) = 0;
  // The update of a frame while inactive: input, sound and scene with time 0.
  virtual void UpdateIdle(float frameTime) = 0;
  virtual void Render() = 0;
};
