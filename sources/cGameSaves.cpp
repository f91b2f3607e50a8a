// The game's save points and what keeps the record on the disk whole: a save waits for
// the first moment at which nothing the player has been given is still on its way into
// the record, so that a kill at any moment leaves a record the game could have been
// closed with. Also the bonus games' copies of the record, which give back only their
// best levels.
#include "sources/cGame.h"

#include "game_scene/source/cProfileManager.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cItemsFoundWindow.h"

// --- Save points ------------------------------------------------------------------------

void cGame::SaveWhenSettled() {
  RequestSave();
  SaveIfRequested();
}

bool cGame::IsRecordSettled() const {
  // A loader thread writes into the record while it builds a location.
  if (mLocationLoadPending) return false;
  // Found items are given as their window goes, then flown into the bar; an older
  // window may still hold its own under the newest.
  if (cItemsFoundWindow::AnyHoldsItems()) return false;
  // A trail gives its item as it lands; a hidden object's ends the round.
  return !mGamePanel || mGamePanel->GetItemTrails().empty();
}

void cGame::SaveIfRequested() {
  if (!mSaveRequested) return;
  cGameProfile* record = cGameProfile::Current();
  // The bonus game's record is never saved; what it won goes into the player's, which
  // is not in play meanwhile.
  if (IsBonusRecordCurrent()) {
    record = mBonusOwner;
    record->TakeBestLevelsOf(*mBonusRecord);
  } else if (!IsRecordSettled()) {
    return;
  }
  mSaveRequested = false;
  if (record && !IsNoSaveProfileName(record->GetName())) record->Save();
}

void cGame::OnDifficultyChosen(cGameObject*) {
  // A new game is kept from its start: a kill in the first round does not ask again.
  SaveWhenSettled();
  EnterGame();
}

void cGame::OnChapterEnd(cGameProfile* record, const std::string& mark) {
  // The extras open by themselves once for this end, and never again on a later start.
  record->mExtrasShown = false;
  // The bonus chapter played to its end is played from its start the next time.
  if (mark == "extra_game_complete" && record->IsVariableSet(cNameId("global"), "extra_game"))
    record->Variable(cNameId("global"), "restart_extra_game") = "true";
  RequestSave();
}

bool IsNoSaveProfileName(const std::u16string& name) { return name == kNoSaveProfileName; }

void SaveGameProfileAtExit() {
  cGameProfile* record = cGameProfile::Current();
  // The next start goes on with this record, also where another copy saved its own meanwhile.
  if (record && !IsNoSaveProfileName(record->GetName())) record->SaveAtClose();
}

// --- Bonus games ------------------------------------------------------------------------

void cGame::StartBonusMinigame(const std::string& name) {
  EndBonusRecord();
  if (cGameProfile* own = cGameProfile::Current()) {
    mBonusOwner = own;
    mBonusRecord = std::make_unique<cGameProfile>();
    mBonusRecord->CopyProgressOf(*own);
    mBonusRecord->SetName(kNoSaveProfileName);
    mBonusRecord->MakeCurrent();
  }
  mBonusMinigame = StartMinigame(nullptr, name);
  if (!mBonusMinigame) {
    EndBonusRecord();
    return;
  }
  mBonusMinigame->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(this, &cGame::OnBonusMinigameDeleted));
}

void cGame::OnBonusMinigameDeleted(cGameObject* minigame) {
  if (minigame != mBonusMinigame) return;
  // Deleted now: its own bookkeeping is done, and it needs no unbinding.
  mBonusMinigame = nullptr;
  EndBonusRecord();
}

void cGame::EndBonusRecord() {
  if (mBonusMinigame) mBonusMinigame->Connect(cGameObject::OnDeleteEventId(), cObjectDelegatePtr());
  mBonusMinigame = nullptr;
  if (!mBonusRecord) return;
  if (mBonusOwner->TakeBestLevelsOf(*mBonusRecord)) RequestSave();
  if (cGameProfile::Current() == mBonusRecord.get()) mBonusOwner->MakeCurrent();
  mBonusRecord.reset();
  mBonusOwner = nullptr;
}
