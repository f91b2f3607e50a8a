// What the controls (buttons, slider, rotation, zoomer, edit box) ask of the input
// service and the scene: the left mouse button, the cursor point and whether the scene's
// pick ray points at an object; and where their sounds play. Main thread only.
#pragma once

#include "graphics/source/directx/cVector3.h"
#include "sound/source/dsound/cSoundResource.h"

class cGameObject;

// Key codes of cWin32Input.
constexpr int kLeftMouseButton = 512;
constexpr int kRightMouseButton = 513;
constexpr int kLeftDoubleClick = 517;

bool IsLeftButtonDown();
bool LeftButtonWentDown();
bool LeftButtonWentUp();
bool IsInputDown(int code);
bool InputWentDown(int code);

// The origin of the scene's current pick ray (world space).
cVector3 GetCursorPoint();
// The scene's pick ray taken into the object's local space, tested against its bounds
// and then its collision mesh or model triangles (HitTestObject).
bool IsPointedAt(cGameObject* object);

// Plays once on the effects group; an empty sound plays nothing.
void PlayEffectSound(const cSoundPtr& sound);

// Whether the object hangs under the scene's root (a loader thread builds its subtree
// apart and hands it over later).
bool IsInLiveScene(const cGameObject* object);
