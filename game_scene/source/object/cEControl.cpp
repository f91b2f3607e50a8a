/*
 * Skips the base walks in low quality; those also reach the children, advance animations and
 * delete marked children, so all of that pauses.
 */
#include "game_scene/source/object/cEControl.h"

#include "game_scene/source/cGameScene.h"

void cEControl::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  if (!IsLowQuality()) cGameObject::CollectVisible(list, context);
}

void cEControl::Update(float dt) {
  if (!IsLowQuality()) cGameObject::Update(dt);
}

cNameId cEControl::GetClassTypeId() const {
  static const cNameId id("econtrol");
  return id;
}
