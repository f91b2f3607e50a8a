/*
 * Thin queries that let controls read the mouse, pick ray and sound service without knowing the
 * singletons behind them; no state is kept here.
 */
#include "game_scene/source/object/ControlInput.h"

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "game_scene/source/object/cGameObject.h"
#include "graphics/source/directx/Geometry.h"
#include "sound/source/dsound/cSnd.h"

bool IsInputDown(int code) { return cWin32Input::Instance()->IsKeyDown(code); }
bool InputWentDown(int code) { return cWin32Input::Instance()->IsKeyPressed(code); }
bool IsLeftButtonDown() { return IsInputDown(kLeftMouseButton); }
bool LeftButtonWentDown() { return InputWentDown(kLeftMouseButton); }
bool LeftButtonWentUp() { return cWin32Input::Instance()->IsKeyReleased(kLeftMouseButton); }

cVector3 GetCursorPoint() { return cGameScene::Instance()->GetPickRay().origin; }

bool IsPointedAt(cGameObject* object) { return HitTestObject(object); }

void PlayEffectSound(const cSoundPtr& sound) {
  if (!sound) return;
  cSnd::Instance()->GetEffects().Play(sound, false);
}

// Climbs to the topmost ancestor and compares it with the root, so the root itself counts as live.
// The object must not be null. IsCreated is asked first, so Peek is used only once a scene exists.
bool IsInLiveScene(const cGameObject* object) {
  if (!cGameScene::IsCreated()) return false;
  const cGameObject* top = object;
  while (top->GetParent()) top = top->GetParent();
  return top == cGameScene::Peek()->GetRoot();
}
