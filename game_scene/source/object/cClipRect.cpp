/*
 * Limits a subtree's drawing with a clip box that follows the object: SetModel supplies the local
 * box, and CollectVisible hands the resulting world bounds to the object's own camera before
 * descending.
 */
#include "game_scene/source/object/cClipRect.h"

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cNameIdPairProperty.h"
#include "graphics/source/scene/cModelRef.h"

cClipRect::cClipRect(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  if (cCameraObject* camera = cGameScene::Instance()->GetDefaultCamera()) mCamera = camera->GetCamera();
  GetProperties().Set(cNameId("model"), cPropertyRef(new cNameIdPairProperty<cClipRect>(this, &cClipRect::SetModel)));
}

cNameId cClipRect::GetTypeId() const {
  static const cNameId id("clip_rect");
  return id;
}

void cClipRect::SetModel(const cNameIdPair& sceneAndNode) {
  cModelRef model;
  model.SetModel(sceneAndNode);
  const GSceneNode* node = model.GetNode();
  // A model without a node leaves the previous bounds in place.
  if (!node) return;
  GetCollisionShape().localBounds =
      cBox(cVector3(node->box[0], node->box[1], node->box[2]), cVector3(node->box[3], node->box[4], node->box[5]));
  // The world bounds were derived from the old box and must be computed again.
  GetTransform().stale |= cTransform::kBoundsStale;
}

void cClipRect::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  // Set again on every walk, because the object may have moved since the last one.
  mCamera.SetClipBox(true, GetWorldBounds());
  mContext = context ? *context : cRenderContext();
  mContext.camera = &mCamera;
  // Only the subtree sees this context; the caller's stays as it was.
  cRenderContext* own = &mContext;
  cGameObject::CollectVisible(list, own);
}
