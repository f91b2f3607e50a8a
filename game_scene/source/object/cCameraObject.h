// A scene object that brings its own camera: everything collected after it in the
// drawing walk (its subtree, later siblings and what follows them) is drawn through it.
#pragma once

#include "game_scene/source/object/cGameObject.h"
#include "graphics/source/directx/cCamera.h"

class cCameraObject : public cGameObject {
 public:
  cCameraObject(cNameId name, cGameObject* parent) : cGameObject(name, parent) {}
  cNameId GetTypeId() const override;
  void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) override;

  cCamera& GetCamera() { return mCamera; }

 private:
  cCamera mCamera;
  // The walk's context with this camera put in; stays in force after this subtree.
  cRenderContext mContext;
};
