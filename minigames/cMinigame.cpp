#include "minigames/cMinigame.h"

#include <algorithm>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/object/cAnimatable.h"
#include "sources/cDialogManager.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\minigames\\cMinigame.cpp";

namespace {

constexpr int kF3 = 0x3D;
constexpr int kLeftButton = 512;

cMinigame* gRunning = nullptr;

cNameId WinId() {
  static const cNameId id("win");
  return id;
}

cNameId SkipId() {
  static const cNameId id("on_skip_mg");
  return id;
}

cNameId ShowHelpId() {
  static const cNameId id("show_help");
  return id;
}

cNameId HideHelpId() {
  static const cNameId id("hide_help");
  return id;
}

// The help's parts are the ones its requests reached: they play one of its clips.
bool PlaysHelp(const cAnimatable* animatable) {
  const cNameId id = animatable->GetCurrentId();
  return id == ShowHelpId() || id == HideHelpId();
}

bool HoldsHelp(cGameObject* object) {
  const std::vector<cAnimatable*>& own = object->GetAnimationController().GetAnimatables();
  return std::any_of(own.begin(), own.end(), PlaysHelp);
}

// Each part of the help below the object runs whole, as an update would run it; the
// rest of the subtree stands.
void UpdateHelpParts(cGameObject* object, float dt) {
  const std::vector<cGameObject*>& children = object->GetChildren();
  for (std::size_t i = 0; i < children.size(); ++i) {
    cGameObject* child = children[i];
    if (!child->HasFlags(cGameObject::kVisible)) continue;
    if (HoldsHelp(child)) child->Update(dt);
    else UpdateHelpParts(child, dt);
  }
}

cPopupWindow* GamePanel() { return gGame ? gGame->GetGamePanel() : nullptr; }

cGameObject* PanelPart(const char* marker) {
  cPopupWindow* panel = GamePanel();
  return panel ? panel->FindDescendantByMarker(marker) : nullptr;
}

void SetEnabledIfPresent(cGameObject* object, bool enabled) {
  if (object) object->SetEnabled(enabled);
}

}  // namespace

cMinigame* cMinigame::GetRunning() { return gRunning; }

cMinigame::cMinigame(cNameId name, cGameObject* parent) : cPopupWindow(name, parent) {
  mPreviousRunning = gRunning;
  gRunning = this;
  ApplySceneResource(this, name);
  LiftSortKeys(parent);
  mHelpShown = false;
  mInfoButton = FindDescendantByMarkerId(cNameId("b_info"));
  if (mInfoButton) mInfoButton->Connect(cNameId("on_click"), MakeDelegate(this, &cMinigame::OnInfoClick));
  Connect(cGame::MinigameLeftEventId(), MakeDelegate(this, &cMinigame::WinOnLeaving));
  if (cPopupWindow* panel = GamePanel()) {
    cObjectDelegatePtr& skip = panel->GetEventEntry(SkipId());
    mPreviousSkip = skip;
    skip = MakeDelegate(this, &cMinigame::OnSkip);
  }
  if (cGameProfile* record = cGameProfile::Current()) {
    mPreviousName = record->mCurrentMinigame;
    record->mCurrentMinigame = name.GetString();
  }
  SetDeleteWhenHidden(true);
}

// A minigame covers whatever of its location is open: a close-up lies over the location,
// so the minigame lies over that. Its subtree keeps the layout's order among itself.
void cMinigame::LiftSortKeys(cGameObject* parent) {
  std::int32_t base = 1;
  if (auto* location = dynamic_cast<cGameLocation*>(parent)) base = cPopupWindow::GetTopChild(location)->GetSortKey() + 1;
  struct Lift {
    static void Children(cGameObject* object, std::int32_t by) {
      for (cGameObject* child : object->GetChildren()) {
        child->SetSortKey(child->GetSortKey() + by, false);
        Children(child, by);
      }
    }
  };
  SetSortKey(base, false);
  Lift::Children(this, base);
}

cMinigame::~cMinigame() {
  // Deleted at work with the puzzle solved (the game closing at exit): the win counts,
  // begun or still waiting for the pieces to rest. Only what the game keeps of a win
  // happens here; the show is the derived minigame's, which is gone by now.
  if (WinsWhenDeleted() && !mWon) {
    mWon = true;
    mWinPending = true;
    if (gGame) gGame->FireEvent("on_minigame_complete");
  }
  FinishWin();
  // A minigame started while this one faded out owns the running pointer, the record's
  // name and the skip by now: those are its own.
  if (gRunning == this) {
    if (cPopupWindow* panel = GamePanel()) panel->GetEventEntry(SkipId()) = mRefused ? mPreviousSkip : cObjectDelegatePtr();
    if (cGameProfile* record = cGameProfile::Current()) record->mCurrentMinigame = mRefused ? mPreviousName : std::string();
    gRunning = mRefused ? mPreviousRunning : nullptr;
    // Gone without its Hide (its location deleted, the game closing).
    if (!mRefused) RestorePanelCursor();
  }
  // The game must not keep a minigame that is gone, however it went.
  if (gGame && gGame->GetCurrentMinigame() == this) gGame->SetCurrentMinigame(nullptr);
}

cPopupWindow* AcceptMinigame(cMinigame* minigame) {
  if (!minigame || minigame->IsComplete()) return minigame;
  LOG(kLogPlain, "Minigame '%s' lacks '%s'\n", minigame->GetName().GetString().c_str(), minigame->GetMissingPart().c_str());
  minigame->Refuse();
  delete minigame;
  return nullptr;
}

// --- Showing and hiding -----------------------------------------------------------------

void cMinigame::Show() {
  cPopupWindow::Show();
  mCursorOverExit = false;
  if (gGame) gGame->StopGameSounds();
  mWinCountdown = 0.0f;
  mWon = false;
  if (gGame) gGame->SetCurrentMinigame(this);
  if (cGameProfile* record = cGameProfile::Current()) record->mHintCharge = 0.0f;
  SetEnabledIfPresent(PanelPart("note"), false);
  mWinPending = false;
  mSolved = false;
  // A "back" that was off already (a locked exit) is not this minigame's to give back.
  cGameObject* back = BackButton();
  mTakenBack = back && back->IsEnabled() ? back : nullptr;
  SetEnabledIfPresent(back, false);
}

cGameObject* cMinigame::BackButton() {
  if (!gGame || !gGame->GetCurrentLocation()) return nullptr;
  return cPopupWindow::GetTopChild(gGame->GetCurrentLocation())->FindDescendantByMarker("back");
}

void cMinigame::Hide() {
  cPopupWindow::Hide();
  if (gGame) gGame->RequestAmbientRefresh();
  cGameProfile* record = cGameProfile::Current();
  if (record) record->mCurrentMinigame.clear();
  if (gGame) gGame->SetCurrentMinigame(nullptr);
  if (record) {
    record->mHintCharge = 0.0f;
    // A bonus minigame's parent is the scene root: its record is the one named "root".
    if (GetParent()) record->mLocationRecords[GetParent()->GetName()].runningMinigame.clear();
  }
  SetEnabledIfPresent(PanelPart("note"), true);
  cGameObject* back = BackButton();
  if (back && back == mTakenBack) back->SetEnabled(true);
  mTakenBack = nullptr;
  RestorePanelCursor();
  mCursorOverExit = false;
}

void cMinigame::SelectCursor(cNameId name) {
  cCursor* cursor = cCursor::Peek();
  if (!cursor) return;
  auto found = cursor->GetEntries().find(name);
  if (found != cursor->GetEntries().end() && cursor->GetCurrent() != &found->second) cursor->SetCursor(name);
}

void cMinigame::RestorePanelCursor() {
  cGamePanel* panel = gGame ? gGame->GetGamePanel() : nullptr;
  SelectCursor(cNameId(panel && !panel->GetCursorName().empty() ? panel->GetCursorName() : "cursor"));
}

void cMinigame::SetState(std::int32_t state) {
  cPopupWindow::SetState(state);
  if (state == kAppearing || state == kDisappearing) mFadeTimer = kFadeTime;
  if (state == kAppearing) mFadeColor.a = 0.0f;
  if (state == kWorking) {
    // Play then stop: both fills back at their first pose.
    cAnimationController& animation = GetAnimationController();
    for (const char* name : {"fill_complete", "fill"}) {
      animation.Play(cNameId(name));
      animation.Stop(cNameId(name));
    }
  }
}

// --- The states' steps ------------------------------------------------------------------

void cMinigame::Update(float dt) {
  mInFrame = true;
  // The help covers the board: what moves by itself there (flies, rings, a demonstrated
  // sequence, a throw, clocks, pieces on their way) would be missed behind it. So from
  // the board's first frame, as it fades in too; only a minigame that closes runs on.
  if (!mHelpShown || IsClosing()) {
    UpdateBoard(dt);
  } else {
    UpdateHelp(dt);
    // Fading in behind its help, the window comes to work as it would; its board waits.
    if (GetState() == kAppearing) {
      for (cAnimatable* animatable : GetAnimationController().GetAnimatables())
        if (animatable->GetCurrentId() == AppearId()) animatable->Update(dt);
      StepState(dt);
    }
  }
  mInFrame = false;
}

void cMinigame::UpdateHelp(float dt) {
  for (cAnimatable* animatable : GetAnimationController().GetAnimatables())
    if (PlaysHelp(animatable)) animatable->Update(dt);
  UpdateHelpParts(this, dt);
}

bool cMinigame::IsAppeared(float dt) {
  // Only the frames fade the board in: a board that poses its start in Show by stepping
  // itself must not come to work (and take presses) before a frame has drawn it.
  if (!mInFrame) return false;
  mFadeColor = cColor(1.0f, 1.0f, 1.0f, (kFadeTime - mFadeTimer) / kFadeTime);
  mFadeTimer = std::max(mFadeTimer - dt, 0.0f);
  return mFadeTimer == 0.0f && cPopupWindow::IsAppeared(dt);
}

bool cMinigame::IsWorkDone(float dt) {
  mWinCountdown -= dt;
  return cPopupWindow::IsWorkDone(dt);
}

bool cMinigame::IsDisappeared(float dt) {
  mWinCountdown -= dt;
  mFadeColor = cColor(1.0f, 1.0f, 1.0f, mFadeTimer / kFadeTime);
  mFadeTimer = std::max(mFadeTimer - dt, 0.0f);
  return mFadeTimer == 0.0f && cPopupWindow::IsDisappeared(dt);
}

// --- Winning ----------------------------------------------------------------------------

bool cMinigame::IsWinDone() { return !GetAnimationController().IsPlaying(WinId()); }

void cMinigame::Win() {
  if (IsClosing()) return;
  mWinCountdown = kWinDelay;
  mWinPending = true;
  mWon = true;
  GetAnimationController().Play(WinId());
  if (gGame) gGame->FireEvent("on_minigame_complete");
  OnWin();
}

void cMinigame::MarkSolved() {
  if (!IsClosing()) mSolved = true;
}

void cMinigame::FinishWin() {
  if (!mWinPending || GetState() != kWorking) return;
  cGameProfile* record = cGameProfile::Current();
  if (record && GetParent()) record->mLocationRecords[GetParent()->GetName()].runningMinigame.clear();
  if (gGame) gGame->FireEvent("on_minigame_won");
  Hide();
  mWinPending = false;
  // What the win gave is kept as soon as all of it is in the record, not at the close.
  if (gGame) gGame->RequestSave();
}

void cMinigame::WinOnLeaving(cGameObject*) {
  if (!WinsWhenDeleted()) return;
  // The show is cut short with the game: what the record keeps of the win comes now.
  if (!mWon) {
    KeepSolution();
    mWon = true;
    mWinPending = true;
    if (gGame) gGame->FireEvent("on_minigame_complete");
  }
  FinishWin();
}

void cMinigame::OnSkip(cGameObject*) {
  if (cGameProfile* record = cGameProfile::Current()) record->mHintCharge = 0.0f;
  Win();
}

void cMinigame::OnInfoClick(cGameObject*) {
  if (mHelpShown) return;
  mHelpShown = true;
  GetAnimationController().Play(ShowHelpId());
}

// --- Input ------------------------------------------------------------------------------

bool cMinigame::IsCursorOnExitButton() {
  // The button counts where it stands, shown or not; but a hidden panel (the levelled
  // games hide it and bring a "menu" of their own) has no exit to click.
  cPopupWindow* panel = GamePanel();
  if (!panel || !panel->IsVisibleInTree()) return false;
  cGameObject* exit = panel->FindDescendantByMarker("exit");
  return exit && exit->GetCollisionShape().localBounds.IntersectsRay(exit->GetLocalPickRay());
}

bool cMinigame::OnInput() {
  cWin32Input* input = cWin32Input::Instance();
  if (cProfileManager::Instance()->IsCheat() && input->IsKeyPressed(kF3)) Win();
  const bool dialogue = gGame && gGame->GetDialogManager() && gGame->GetDialogManager()->HasWindows();
  if (mWon && IsWinDone() && !dialogue && mWinCountdown < 0.0f) FinishWin();
  if (mHelpShown && input->IsKeyPressed(kLeftButton)) {
    GetAnimationController().Play(HideHelpId());
    mHelpShown = false;
    OnHelpClosed();
  }
  // Once it closes the exit is done with: a click does not start the fade again, and
  // the cursor is the panel's again.
  if (IsClosing()) return true;
  const bool overExit = IsCursorOnExitButton();
  if (overExit && input->IsKeyPressed(kLeftButton)) {
    // Left unsolved: a win this minigame announced must not arrive later.
    if (cGameProfile* record = cGameProfile::Current()) record->mEvents["on_minigame_won"].clear();
    Hide();
    return true;
  }
  if (overExit != mCursorOverExit) {
    cCursor::Instance()->SetCursor(cNameId(overExit ? "cur_down" : "cursor"));
    mCursorOverExit = overExit;
  }
  if (GetState() == kAppearing) PassToInfoButton();
  return GetState() != kWorking;
}

// The "?" takes a press begun over the board drawn, faded or not. The fade's first steps
// draw it too dark to be told from black (a step may draw nothing at all), and a press
// begun then was aimed at what the screen showed before: the button never sees it go
// down, so its release opens nothing. The rest of the board waits for the fade-in to end.
void cMinigame::PassToInfoButton() {
  if (!mInfoButton || mFadeColor.a < kSeenAlpha) return;
  for (cGameObject* part = mInfoButton; part != this; part = part->GetParent())
    if (!part || !part->HasFlags(kVisible | kEnabled)) return;
  mInfoButton->DispatchInput(true);
}

// --- Drawing ----------------------------------------------------------------------------

void cMinigame::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  if (GetState() == kWorking) {
    cGameObject::CollectVisible(list, context);
    return;
  }
  list.push_back({context, this});
  mDrawList.clear();
  cGameObject::CollectVisible(mDrawList, context);
  // Drawing the list must never enter the faded picture again.
  mDrawList.erase(std::remove_if(mDrawList.begin(), mDrawList.end(),
                                 [this](const cRenderItem& item) { return item.object == this; }),
                  mDrawList.end());
}

void cMinigame::Render() {
  if (GetState() == kWorking) {
    cGameObject::Render();
    return;
  }
  cGameScene::Instance()->DrawAsPicture(mDrawList, mFadeColor);
}

// --- Handlers ---------------------------------------------------------------------------

namespace {
// Distinct addresses name the two handler kinds.
const char kHideWindowTag = 0;
const char kWinMinigameTag = 0;

cDelegateId TagId(const char* tag) {
  cDelegateId id;
  std::memcpy(id.bytes, &tag, sizeof tag);
  return id;
}
}  // namespace

cDelegateId HideWindowHandler::GetId() const { return TagId(&kHideWindowTag); }
cDelegateId WinMinigameHandler::GetId() const { return TagId(&kWinMinigameTag); }
