// The "rotation" object type: a model turned about its origin as the cursor circles it
// with the left button held, by setting the position of the object's motion ("ring"
// turns by the angle swept since the press). One rotation at a time is dragged; the one
// nearest the viewer (smaller world z) takes a press. It never consumes input.
// The dragged reference is main-thread state.
#pragma once

#include "game_scene/source/object/cGameObject.h"
#include "sound/source/dsound/cSoundResource.h"

class cRotation : public cGameObject {
 public:
  cRotation(cNameId name, cGameObject* parent);
  ~cRotation() override;

  void OnLoaded() override;
  cNameId GetTypeId() const override;
  bool OnInput() override;

  float GetAngle() const { return mAngle; }
  // The rotation being dragged, or none.
  static cRotation* GetDragged();

 private:
  // False (logged once at load) without a motion of some length to drive.
  bool HasUsableMotion() const;
  void GetAngleProperty(float* value) const { *value = mAngle; }
  void SetAngleProperty(const float* value) { mAngle = *value; }
  void GetRingProperty(bool* value) const { *value = mRing; }
  void SetRingProperty(const bool* value) { mRing = *value; }

  cVector3 mLastCursor;
  cVector3 mPivotOffset;
  float mAngle = 0.0f;  // degrees
  bool mRing = false;
  cSoundPtr mReleaseSound;
};
