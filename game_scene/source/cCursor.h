// The mouse cursor service: named shapes, each a hardware cursor made from a ".cur" or
// ".ani" resource and/or a software cursor (a scene object under the default camera
// that follows the mouse); the current shape, showing and hiding, and the choice
// between the two forms. Main thread only.
#pragma once

#include <map>

#include "basic/source/win32/cHardwareCursor.h"
#include "basic/source/win32/cService.h"
#include "basic/source/win32/cSharedPtr.h"
#include "game_scene/source/object/cGameObject.h"

struct cCursorEntry {
  cGameObject* software = nullptr;
  cSharedPtr<cHardwareCursor> hardware;
  cNameId animation;  // played while current; none when not valid
  float speed = 1.0f;
};

// Carries the software shapes and follows the pick ray's origin while enabled.
class cCursorRoot : public cGameObject {
 public:
  using cGameObject::cGameObject;
  bool OnInput() override { return false; }
  void PreInput() override;
};

class cCursor : public cSingleton<cCursor> {
 public:
  cCursor();
  ~cCursor() override;
  const char* GetTypeName() const override { return "cCursor"; }

  // Builds the software shapes from the scene resource (nothing without one); only the
  // names with a shape in it stay entries, keeping what they had.
  void LoadSoftwareCursors(cNameId scene);
  // Adds or completes an entry: the hardware cursor from the data resource of that name
  // (kept as it was without one), the animation and its speed.
  void Define(cNameId name, cNameId animation, cNameId resource, float speed);
  void SetCursor(cNameId name);
  void Show(bool shown);
  // True: the hardware form; false: the software form.
  void SetSystemCursor(bool system);
  void SetEnabled(bool enabled);

  cCursorEntry* GetCurrent() const { return mCurrent; }
  cGameObject* GetCurrentSoftware() const { return mCurrent ? mCurrent->software : nullptr; }
  cCursorRoot* GetSoftwareRoot() const { return mRoot; }
  const std::map<cNameId, cCursorEntry>& GetEntries() const { return mEntries; }
  bool IsShown() const { return mShown; }
  bool IsSystem() const { return mSystem; }
  bool IsLocked() const { return mLocked; }
  // The game holds the shape while it animates the current software shape itself.
  void SetLocked(bool locked) { mLocked = locked; }

 private:
  void OnRootDeleted(cGameObject* root);

  cCursorRoot* mRoot = nullptr;
  std::map<cNameId, cCursorEntry> mEntries;
  cCursorEntry* mCurrent = nullptr;
  bool mShown = true;
  bool mSystem = true;
  bool mLocked = false;
};
