// The application object that the main loop drives: one update and one render per
// frame, and an idle update while the application is inactive.
#pragma once

class cApplication {
 public:
  virtual ~cApplication() = default;
  // One frame of frame-time seconds (at most 0.5); false asks the loop to end.
  virtual bool Update(float frameTime) = 0;
  // The update of a frame while inactive: input, sound and scene with time 0.
  virtual void UpdateIdle(float frameTime) = 0;
  virtual void Render() = 0;
};
