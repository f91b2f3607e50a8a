#include "game_scene/source/object/cCameraObject.h"

cNameId cCameraObject::GetTypeId() const {
  static const cNameId id("camera");
  return id;
}

void cCameraObject::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  mContext = context ? *context : cRenderContext();
  mContext.camera = &mCamera;
  context = &mContext;
  cGameObject::CollectVisible(list, context);
}
