// A scene object that brings its own camera: everything collected after it in the
// drawing walk (its subtree, later siblings and what follows them) is drawn through it.
// Its projection ("fov", "znear", "zfar", "aspect") is applied lazily at the next
// Update; its view is "offset" x its local matrix.
#pragma once

#include "game_scene/source/object/cGameObject.h"
#include "graphics/source/directx/cCamera.h"

class cCameraObject : public cGameObject {
 public:
  cCameraObject(cNameId name, cGameObject* parent);
  void OnLoaded() override;
  cNameId GetTypeId() const override;
  void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) override;
  // The scene's pick ray through this camera at the mouse: its siblings after it and its
  // subtree are hit-tested through it, until the next camera object's.
  void PreInput() override;
  void Update(float dt) override;

  cCamera& GetCamera() { return mCamera; }
  const cMatrix& GetOffset() const { return mOffset; }
  void SetOffset(const cMatrix& offset) { mOffset = offset; }
  bool IsProjectionChanged() const { return mProjectionChanged; }

 private:
  void ApplyView();
  void SetFovProperty(const float* value) { SetProjectionValue(&mFov, *value); }
  void SetZNearProperty(const float* value) { SetProjectionValue(&mZNear, *value); }
  void SetZFarProperty(const float* value) { SetProjectionValue(&mZFar, *value); }
  void SetAspectProperty(const float* value) { SetProjectionValue(&mAspect, *value); }
  void SetProjectionValue(float* member, float value) {
    *member = value;
    mProjectionChanged = true;
  }

  cCamera mCamera;
  cMatrix mOffset;
  bool mProjectionChanged = false;
  // Stored for the property; the projection uses the virtual screen's width / height.
  float mAspect = 4.0f / 3.0f;
  float mFov = 1.5707964f;  // radians
  float mZNear = 1.0f;
  float mZFar = 1000.0f;
  // The walk's context with this camera put in; stays in force after this subtree.
  cRenderContext mContext;
};
