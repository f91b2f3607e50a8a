// The "econtrol" object type: a plain object whose whole subtree is neither updated nor
// drawn while the program runs in low quality (the scene's SetLowQuality).
#pragma once

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cGameObject.h"

class cEControl : public cGameObject {
 public:
  cEControl(cNameId name, cGameObject* parent) : cGameObject(name, parent) {}
  void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) override;
  void Update(float dt) override;
  // "econtrol"; GetTypeId keeps answering "object".
  virtual cNameId GetClassTypeId() const;
};
