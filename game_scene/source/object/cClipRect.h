// The "clip_rect" object type: its subtree is drawn through a copy of the default
// camera (taken at construction) cut to the screen rectangle that the object's world
// bounds cover. The bounds come from "model" (a gscene model that is neither kept nor
// drawn). The walk goes on after it with the context it had before.
#pragma once

#include "basic/source/win32/cNameIdPair.h"
#include "game_scene/source/object/cGameObject.h"
#include "graphics/source/directx/cCamera.h"

class cClipRect : public cGameObject {
 public:
  cClipRect(cNameId name, cGameObject* parent);
  cNameId GetTypeId() const override;
  void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) override;

  cCamera& GetCamera() { return mCamera; }
  // Takes the bounding box of the named model as the object's own bounds.
  void SetModel(const cNameIdPair& sceneAndNode);

 private:
  cCamera mCamera;
  cRenderContext mContext;
};
