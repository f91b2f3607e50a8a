// The "button_anim" object type: each state plays a named animation of the object's
// subtree ("normal", "mouse_over", "pushed", "disabled"); disabled through an ancestor
// counts as disabled.
#pragma once

#include "game_scene/source/object/cButtonBase.h"

class cButtonAnim : public cButtonBase {
 public:
  cButtonAnim(cNameId name, cGameObject* parent);
  void OnStateChanged() override;
  cNameId GetClassTypeId() const override;
};
