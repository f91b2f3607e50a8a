// The window "window_difficulty": asks for the difficulty when a game starts on a record
// that has none chosen yet, stores the choice in the progress record as it closes, and
// runs its chosen delegate (the game's entry) once it has gone. Deletes itself when
// hidden; the difficulty holder of the game makes it.
#pragma once

#include "game_scene/source/cModalWindow.h"

class cDifficultyWindow : public cModalWindow {
 public:
  cDifficultyWindow(cNameId name, cGameObject* parent);
  ~cDifficultyWindow() override;

  // "easy" is selected every time the window opens.
  void Show() override;
  // Stores 0 for "easy", 1 for "medium", 2 for neither.
  void Hide() override;

  cObjectDelegatePtr& GetChosenDelegate() { return mChosen; }

 private:
  void OnOk(cGameObject*) { Hide(); }

  cObjectDelegatePtr mChosen;
};
