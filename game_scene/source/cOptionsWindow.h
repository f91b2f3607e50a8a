// The options dialog "window_options" that the main menu owns: sliders for the effects
// and music volume, check boxes for full screen, the system cursor, low quality and wide
// screen, and "ok" and "cancel". Volumes, the cursor form and the quality switch apply at
// once; full screen and wide screen when the player confirms. "cancel" puts back all that
// applied at once, so that nothing of a cancelled window reaches the settings. The values
// live in the services, from which the settings are written at exit.
#pragma once

#include "game_scene/source/cModalWindow.h"

class cOptionsWindow : public cModalWindow {
 public:
  cOptionsWindow(cNameId name, cGameObject* parent);
  ~cOptionsWindow() override = default;

  void Update(float dt) override;
  void Show() override;
  void OnOk(cGameObject* sender);

 private:
  void OnSoundChange(cGameObject* slider);
  void OnMusicChange(cGameObject* slider);
  void OnCancel(cGameObject*);
  void OnCursorClick(cGameObject* box);
  void OnLowQualityClick(cGameObject* box);

  // What the window found when shown, for "cancel" to put back.
  float mSavedEffects = 1.0f;
  float mSavedMusic = 1.0f;
  bool mSavedSystemCursor = false;
  bool mSavedLowQuality = false;
  // Whether the window covered the screen when shown, as its box said.
  bool mShownFullScreen = false;
  bool mVolumeChanged = false;
  // Set while Show puts the volumes on the sliders, whose change events must not write
  // the truncated slider values back into the volumes.
  bool mShowing = false;
  cGameObject* mSound = nullptr;
  cGameObject* mMusic = nullptr;
  cGameObject* mFullScreen = nullptr;
  cGameObject* mCursor = nullptr;
  cGameObject* mLowQuality = nullptr;
  cGameObject* mWide = nullptr;
};
