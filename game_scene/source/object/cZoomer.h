// The "zoomer" object type: shows its subtree (a 1024 x 768 picture) shrunk into a
// 480 x 320 overview or at full scale panned so that a point is centred, animating
// between the two in a quarter of a second; while zoomed in the picture follows a drag
// with the left button, and a double click toggles. All its work is rewriting its own
// local matrix (scale and x, y translation; z kept). Main thread, except construction.
#pragma once

#include "game_scene/source/object/cGameObject.h"

// Asked before the zoomer handles any input; the location that owns the zoomer sets
// itself and removes itself when destroyed.
class cZoomerGate {
 public:
  virtual ~cZoomerGate() = default;
  virtual bool AllowInput() = 0;
};

class cZoomer : public cGameObject {
 public:
  static const cVector3 kFullScale;
  static const cVector3 kOverviewScale;
  static constexpr float kViewWidth = 480.0f;
  static constexpr float kViewHeight = 320.0f;
  static constexpr float kZoomTime = 0.25f;  // a pan while zoomed in takes half

  cZoomer(cNameId name, cGameObject* parent);
  ~cZoomer() override;
  cNameId GetTypeId() const override;
  bool OnInput() override;
  void Update(float dt) override;

  // Zooms in on (or pans to) a world point. True when there is nothing to wait for;
  // false when the handler will be called at the end of the animation.
  bool ZoomIn(const cVector3& point, const cObjectDelegatePtr& handler);
  // True when already zoomed out (the handler is neither kept nor called).
  bool ZoomOut(const cObjectDelegatePtr& handler);

  void SetGate(cZoomerGate* gate) { mGate = gate; }
  cZoomerGate* GetGate() const { return mGate; }
  bool IsZoomedOut() const { return mZoomedOut; }
  bool IsAnimating() const { return mAnimating; }
  const cVector3& GetScale() const { return mScale; }
  // The translation of the local matrix (in the parent's space, as the 480 x 320 view
  // is), z dropped.
  cVector3 GetPosition() const;

 private:
  // Starts the move toward the point; the speed that gives.
  float StartMove(const cVector3& point, float duration);
  // Bounds the position for the current scale and writes the local matrix.
  void Place(cVector3 position);
  // A world point in the parent's space, where the position lies.
  cVector3 ToParentSpace(const cVector3& point);

  cObjectDelegatePtr mHandler;
  cVector3 mScale = kOverviewScale;
  cVector3 mTarget;
  cZoomerGate* mGate = nullptr;
  float mPinchCentre[2] = {0.0f, 0.0f};
  float mPinchDistance = 0.0f;
  cVector3 mDragAnchor;
  float mElapsed = 0.0f;
  float mDuration = 0.0f;
  float mSpeed = 0.0f;  // distance per second
  bool mZoomedOut = true;
  bool mAnimating = true;  // a zero-length animation: the first update shows the overview
};
