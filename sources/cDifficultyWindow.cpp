/*
 * Asks for a difficulty, writes it to the current record when the window hides, and invokes the
 * stored delegate from the destructor. Hiding leads to deletion, so the choice is already in the
 * record when the delegate runs.
 */
#include "sources/cDifficultyWindow.h"

#include "game_scene/source/cProfileWindow.h"
#include "sources/cGameProfile.h"

cDifficultyWindow::cDifficultyWindow(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  ApplySceneResource(this, name);
  SetDeleteWhenHidden(true);
  ConnectChild(cNameId("ok"), cNameId("on_click"), MakeDelegate(this, &cDifficultyWindow::OnOk));
}

cDifficultyWindow::~cDifficultyWindow() {
  if (mChosen) {
    // The member is emptied before the call, which goes through the local copy.
    cObjectDelegatePtr chosen = mChosen;
    mChosen.Reset(nullptr);
    chosen->Invoke(nullptr);
  }
}

void cDifficultyWindow::Show() {
  cModalWindow::Show();
  if (cGameObject* easy = FindDescendantByMarker("easy")) SetObjectBool(easy, "check", true);
}

void cDifficultyWindow::Hide() {
  cModalWindow::Hide();
  cGameObject* easy = FindDescendantByMarker("easy");
  cGameObject* medium = FindDescendantByMarker("medium");
  std::int32_t difficulty = 2;
  if (easy && GetObjectBool(easy, "check")) difficulty = 0;
  else if (medium && GetObjectBool(medium, "check")) difficulty = 1;
  // The choice is kept twice, as a number and as text: "medium" stores 1 in mDifficulty and "1"
  // under "global". Without a current record it is dropped.
  if (cGameProfile* record = cGameProfile::Current()) {
    record->mDifficulty = difficulty;
    record->mVariables[cNameId("global")]["difficulty"] = std::to_string(difficulty);
  }
}
