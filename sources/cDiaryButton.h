// The "diary_button" object type: the game panel's diary button. Hovering plays
// "mouse_over" and leaving rolls it back from where it is; "normal" otherwise; a "shake"
// plays to its end and then the button returns to its state's animation.
#pragma once

#include "game_scene/source/object/cButtonBase.h"

struct cSceneDescription;

class cDiaryButton : public cButtonBase {
 public:
  cDiaryButton(cNameId name, cGameObject* parent);

  void Update(float dt) override;
  void OnStateChanged() override;
  cNameId GetClassTypeId() const override { return TypeId(); }

  static cNameId TypeId();
  static cNameId NormalId();
  static cNameId MouseOverId();
  static cNameId ShakeId();
};

cGameObject* CreateDiaryButtonObject(const cSceneDescription* description, cGameObject* parent);
// Adds "diary_button" to the scene's object types.
void RegisterDiaryButtonType();
