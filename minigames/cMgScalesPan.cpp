/*
 * Looks up a pan's parts; when there is no glass, calix is still set and the vessel is left
 * uninitialised.
 */
#include "minigames/cMgScalesPan.h"

#include "game_scene/source/object/cGameObject.h"

void cMgScalesPan::Init(cGameObject* pan) {
  object = pan;
  calix = pan->FindChild("calix");
  cGameObject* glass = pan->FindChild("glass");
  if (!glass) return;
  vessel.Init(glass, high - low + 1, false, false);
  vessel.SetLevel(0);
  glass->SetVisible(false);
}
