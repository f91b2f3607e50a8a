// The window "loading_screen" that covers the entry into a game from the menus: it stays
// up at least 4.0 s and holds the first location back (invisible, not run) until it
// closes; then it hands the location to the game and runs it. Owned by the scene tree.
#pragma once

#include "game_scene/source/cModalWindow.h"

class cLoadingScreen : public cModalWindow {
 public:
  static constexpr float kMinimumSeconds = 4.0f;

  cLoadingScreen(cNameId name, cGameObject* parent);

  void Update(float dt) override;
  bool IsDisappeared(float dt) override;
  void Show() override;
  // Only notes that the screen may close; it stays until its time is up.
  void Hide() override;
  // Closes now, without waiting for its time: the game went back to the menus.
  void Close();

  float GetCountdown() const { return mCountdown; }
  bool IsReadyToClose() const { return mReadyToClose; }

 private:
  float mCountdown = 0.0f;
  bool mReadyToClose = false;
};
