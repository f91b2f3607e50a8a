#include "game_scene/source/object/cEControl.h"

namespace {

bool gLowQuality = false;

}  // namespace

void SetLowQuality(bool on) { gLowQuality = on; }
bool IsLowQuality() { return gLowQuality; }

void cEControl::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  if (!gLowQuality) cGameObject::CollectVisible(list, context);
}

void cEControl::Update(float dt) {
  if (!gLowQuality) cGameObject::Update(dt);
}

cNameId cEControl::GetClassTypeId() const {
  static const cNameId id("econtrol");
  return id;
}
