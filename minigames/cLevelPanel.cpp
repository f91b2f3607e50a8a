/*
 * Runs the level display of a bonus minigame and ties it to the player's record and the game
 * panel. Attach must succeed before the rest has an effect on the screen: it finds the texts,
 * saves the state of the guide parts and changes the game panel, and the destructor acts only if
 * that was done. The best level is reached through a pointer to a member of cGameProfile, so each
 * minigame can name its own field while Best and Raise stay the same.
 */
#include "minigames/cLevelPanel.h"

#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cMessageBox.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMinigame.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"

namespace {

cPopupWindow* GamePanel() { return gGame ? gGame->GetGamePanel() : nullptr; }

cGameObject* PanelPart(const char* marker) {
  cPopupWindow* panel = GamePanel();
  return panel ? panel->FindDescendantByMarker(marker) : nullptr;
}

}  // namespace

void cLevelPanel::Attach(cMinigame* minigame, std::int32_t cGameProfile::*best, bool switchGuide) {
  mMinigame = minigame;
  mBest = best;
  mCurrent = minigame->Need(minigame->FindDescendantByMarker("cur_lvl"), "cur_lvl");
  mBestText = minigame->Need(minigame->FindDescendantByMarker("max_lvl"), "max_lvl");
  mMenu = minigame->Need(minigame->FindDescendantByMarker("menu"), "menu");
  // Tested after all three lookups, so each missing part is looked for. mAttached stays false
  // here, and the destructor then touches neither the minigame nor the game panel.
  if (!minigame->IsComplete()) return;
  mAttached = true;
  ShowLevel(0);
  SetShownNumber(mBestText, Best());
  if (switchGuide) {
    cGameObject* hint = PanelPart("hint");
    cGameObject* guide = PanelPart("guide_root");
    mSwitchedGuide = true;
    // Read before the parts are switched off below, since afterwards the old state is lost. A
    // missing part is stored as false.
    mHintWasEnabled = hint && hint->IsEnabled();
    mGuideWasVisible = guide && guide->IsVisible();
    if (hint) hint->SetEnabled(false);
    if (guide) guide->SetVisible(false);
  }
  minigame->SetModal(true);
  if (cPopupWindow* panel = GamePanel()) panel->SetVisible(false);
  minigame->GetAnimationController().Play(cNameId("show_mgame_panel"));
  mMenu->Connect(cNameId("on_click"), HideWindowHandler::Make(minigame));
}

cLevelPanel::~cLevelPanel() {
  if (!mAttached) return;
  if (mSwitchedGuide) {
    // The parts are looked up again rather than kept as pointers, so a game panel that is gone by
    // now is simply passed over.
    if (cGameObject* hint = PanelPart("hint")) hint->SetEnabled(mHintWasEnabled);
    if (cGameObject* guide = PanelPart("guide_root")) guide->SetVisible(mGuideWasVisible);
  }
  if (cPopupWindow* panel = GamePanel()) panel->SetVisible(false);
  mMinigame->SetModal(false);
}

void cLevelPanel::ShowLevel(std::int32_t level) { SetShownNumber(mCurrent, level); }

// Gives 0 when there is no current record or no field was named.
std::int32_t cLevelPanel::Best() const {
  cGameProfile* record = cGameProfile::Current();
  return record && mBest ? record->*mBest : 0;
}

void cLevelPanel::Raise(std::int32_t level) {
  cGameProfile* record = cGameProfile::Current();
  // An equal level stops here too: with a best of 5, Raise(5) changes nothing, while Raise(6)
  // stores 6, shows it and asks for a save.
  if (!record || !mBest || record->*mBest >= level) return;
  record->*mBest = level;
  SetShownNumber(mBestText, level);
  if (gGame) gGame->RequestSave();
}

void cLevelPanel::AskGameOver(const cObjectDelegatePtr& restart) {
  ShowMessageYesNo(WindowText("game_over_title"), WindowText("game_over_message"), WinMinigameHandler::Make(mMinigame),
                   restart);
}
