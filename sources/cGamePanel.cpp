/*
 * Drives the panel shown during play: the inventory bar, special items, hints, minigame texts,
 * fades, flying item trails and the cursor's label and model. Show rebuilds the visible state from
 * the current profile, Update advances it frame by frame, and OnInput handles hovering and special
 * clicks. The profile decides which specials and minigame texts appear, while the bar follows one
 * hide timer shared by hovering, the slider, the lock and minigames. Trails and fades hold work
 * that is still under way, so closing paths finish them early instead of dropping their result.
 */
#include "sources/cGamePanel.h"

#include <algorithm>
#include <cmath>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "basic/source/win32/cTextKey.h"
#include "resource_man/source/cTextManager.h"
#include "script/source/cScriptState.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\sources\\cGamePanel.cpp";

// Sections: parts, construction, show and hide, update, input, the bar, minigame mode,
// specials, fades and markers, cursor, render, buttons.

namespace {

constexpr int kLeftButton = 512;
constexpr int kLabelFont = 6;
constexpr float kLabelScale = 0.7f;
constexpr float kLabelDepth = -1700.0f;
constexpr float kLabelMargin = 20.0f;
constexpr float kLabelGap = 12.0f;
constexpr float kCursorModelScale = 0.5f;

struct PanelIds {
  cNameId showInv{"show_inv_panel"};
  cNameId hideInv{"hide_inv_panel"};
  cNameId showMgame{"show_mgame_panel"};
  cNameId hideMgame{"hide_mgame_panel"};
  cNameId hintFill{"hint_fill"};
  cNameId showIspy{"show_ispy_panel"};
  cNameId gear{"gear"};
  cNameId active{"active"};
  cNameId activate{"activate"};
  cNameId deactivate{"deactivate"};
  cNameId main{"main"};
  cNameId special{"special"};
  cNameId onClick{"on_click"};
  cNameId onCheck{"on_check"};
};

const PanelIds& Ids() {
  // Built on the first call, so no id is created during static initialisation.
  static const PanelIds ids;
  return ids;
}

// Can be null when no profile is current; callers check before using it.
cGameProfile* Record() { return cGameProfile::Current(); }

bool Interactive() { return gGame && gGame->IsInteractive(); }

// The in-game menu stops the panel while it exists.
bool GameMenuOpen() { return cGameMenuWindow::Current() != nullptr; }

void SetShown(cGameObject* object, bool shown) {
  if (object) object->SetVisible(shown);
}

cMatrix ScaledTranslation(float scale, const cVector3& position) {
  cMatrix m;
  m.SetTranslationScale(position, cVector3(scale, scale, scale));
  return m;
}

// Strict descent: the walk starts at the parent, so an object is not below itself. A null object
// or a null ancestor gives false.
bool IsBelow(const cGameObject* object, const cGameObject* ancestor) {
  for (const cGameObject* p = object ? object->GetParent() : nullptr; p; p = p->GetParent())
    if (p == ancestor) return true;
  return false;
}

}  // namespace

// --- Parts ------------------------------------------------------------------------------

void cFadeEntry::Restore() {
  // Jumps to the end state: a fade-out leaves the object hidden, a fade-in leaves it visible. The
  // override goes back to full alpha in both cases, otherwise an object hidden by a fade would
  // still be transparent when shown again.
  if (!object) return;
  object->SetVisible(!fadeOut);
  object->SetColorOverride(cColor(1.0f, 1.0f, 1.0f, 1.0f));
}

float cFadeEntry::Alpha() const { return fadeOut ? timeLeft / kSeconds : 1.0f - timeLeft / kSeconds; }

// --- Construction -----------------------------------------------------------------------

cGamePanel::cGamePanel(cNameId name, cGameObject* parent)
    : cPopupWindow(name, parent), mInventory(this) {
  // The slots of the description register with this panel's bar while it is applied.
  if (gGame) gGame->SetGamePanel(this);
  mInventory.MakeActive();
  ApplySceneResource(this, name);
  mClickEffect = new cGameObject(cNameId("effect"), this);
  ApplySceneResource(mClickEffect, cNameId("active_area"));
  // Has to follow ApplySceneResource, because the slots whose positions are captured come from the
  // description.
  mInventory.CapturePositions();
  // A negative value means no hide is pending; UpdateBarTimer returns at once on it.
  mBarHideTimer = -1.0f;
  mHintAnimal = CreateHintAnimal(this);
  // Runs after the description is applied, since it looks the parts up among the children that the
  // description made.
  BindChildren();
  mIspy = CreateIspyManager(this);
  SetSortKey(10, true);
  ConnectChild(cNameId("inventory_slider"), Ids().onClick, MakeDelegate(this, &cGamePanel::OnSliderClick));
  ConnectChild(cNameId("moveleft"), Ids().onClick, MakeDelegate(this, &cGamePanel::OnMoveLeft));
  ConnectChild(cNameId("moveright"), Ids().onClick, MakeDelegate(this, &cGamePanel::OnMoveRight));
  ConnectChild(cNameId("menu"), Ids().onClick, MakeDelegate(this, &cGamePanel::OpenGameMenu));
  ConnectChild(cNameId("note"), Ids().onClick, MakeDelegate(this, &cGamePanel::OnNoteClick));
  ConnectChild(cNameId("lock_inv"), Ids().onCheck, MakeDelegate(this, &cGamePanel::OnLockInventory));
  mMoveLeft = FindInPanel("moveleft");
  mMoveRight = FindInPanel("moveright");
  mMenu = FindInPanel("menu");
  mExit = FindInPanel("exit");
  mExitLabel = FindInPanel("exit_label");
  mRepeatHint = MakeDelegate(this, &cGamePanel::OnZoomedOut);
  cGameObject::SetSortKey(11, false);
  mCursorLabel.SetFont(kLabelFont);
  mHintTemplate.SetByName("hint");
  auto* unused = new cGameObject(cNameId("default"), this);
  if (mHintTemplate && mHintTemplate->GetRoot()) unused->ApplyDescription(mHintTemplate->GetRoot());
  unused->SetVisible(false);
  mNote = FindInPanel("note");
  mGuide = FindInPanel("guide");
  if (mGuide) {
    // Without a game the guide pack counts as closed, and the guide's root stays hidden.
    if (!gGame || !gGame->IsGuidePackOpen()) SetShown(FindInPanel("guide_root"), false);
    mGuide->Connect(Ids().onClick, MakeDelegate(this, &cGamePanel::OnGuideClick));
    mGuideHolder.Init("screen_guide", cGameScene::Instance()->GetRoot(), false);
  }
  mInventory.UpdateArrows();
}

void cGamePanel::BindChildren() {
  mInvPanel = FindChildById(cNameId("inv_panel"));
  mSlider = FindInPanel("inventory_slider");
  mGoUp = FindInPanel("goup");
  mGoDown = FindInPanel("godown");
  mSpecial = FindInPanel("special");
  if (mSpecial) GatherSpecials(mSpecial);
  // Content without separate hover zones uses the whole bar for both. In ApplyHoverRules the bar
  // then opens when the pointer enters it and keeps its timer fresh while the pointer stays there.
  if (!mGoUp) mGoUp = mInvPanel;
  if (!mGoDown) mGoDown = mInvPanel;
  if (mInvPanel) mClipRect = mInvPanel->FindChildById(cNameId("clip_rect"));
  // Content without a required part keeps running; the steps that need it are skipped.
  const struct {
    const char* name;
    bool present;
  } required[] = {{"inv_panel", mInvPanel != nullptr},
                  {"inv_panel\\clip_rect", mClipRect != nullptr},
                  {"special", mSpecial != nullptr},
                  {"moveleft", FindInPanel("moveleft") != nullptr},
                  {"moveright", FindInPanel("moveright") != nullptr},
                  {"mgame_text", FindInPanel("mgame_text") != nullptr},
                  {"hint_text", FindInPanel("hint_text") != nullptr},
                  {"skip_text", FindInPanel("skip_text") != nullptr}};
  for (const auto& part : required)
    if (!part.present) LOG(kLogError, "Game panel '%s': '%s' is missing\n", GetName().GetString().c_str(), part.name);
}

void cGamePanel::GatherSpecials(cGameObject* parent) {
  // Flattens the tree into one list, parent before children. It descends only into children that
  // carry the "special" property, so the inner parts of an ordinary item are not listed as items.
  for (cGameObject* child : parent->GetChildren()) {
    mSpecialItems.push_back(child);
    if (child->GetProperties().Has(Ids().special)) GatherSpecials(child);
  }
}

cGameObject* cGamePanel::FindInPanel(const char* marker) const { return FindDescendantByMarker(marker); }

cGamePanel::~cGamePanel() {
  // Trails deliver into mInventory and fades point at objects in the panel, so both are settled
  // while those still exist. The game's pointer is cleared only if it still names this panel; a
  // newer panel may have registered itself meanwhile.
  FinishItemTrails();
  if (gGame && gGame->GetGamePanel() == this) gGame->SetGamePanel(nullptr);
  RestoreAllFades();
  mRepeatHint.Reset(nullptr);
  // The slots unregister from the bar as they go: before the bar itself does.
  DeleteChildren();
}

cPopupWindow* CreateGamePanel(cNameId name) { return new cGamePanel(name, nullptr); }

// --- Show and hide ----------------------------------------------------------------------

void cGamePanel::Show() {
  cGameProfile* record = Record();
  // The profile can keep the panel away altogether; nothing has been changed yet at this point,
  // not even by the base's show.
  if (record && !record->mPanelVisible) return;
  mSpecialsBusy = false;
  if (!mSpecialItems.empty()) {
    // Starts with all items hidden, then reveals those the profile marks true. An entry stored as
    // false stays hidden, as does an item the profile does not mention.
    for (cGameObject* item : mSpecialItems) item->SetVisible(false);
    if (record) {
      for (const auto& entry : record->mPanelSpecials) {
        if (!entry.second) continue;
        for (cGameObject* item : mSpecialItems) {
          if (item->GetName() != cNameId(entry.first)) continue;
          item->SetVisible(true);
          item->GetAnimationController().Play(Ids().main);
        }
      }
    }
  }
  // Items still in flight from before are delivered now, ahead of SyncFromProfile, which refreshes
  // the bar below.
  FinishItemTrails();
  mHintAnimal->ShowHints(record ? record->mHintsShown : true);
  cPopupWindow::Show();
  mMinigameMode = GetAnimationController().IsPlaying(Ids().showMgame);
  UpdateMinigameMode();
  mIspy->ClearList();
  cMatrix local;
  local.SetTranslation(cVector3(0.0f, 0.0f, -100.0f));
  SetLocalMatrix(local);
  cAnimationController& animation = GetAnimationController();
  float charge = record ? record->mHintCharge : 1.0f;
  if (charge < 1.0f) {
    animation.Play(Ids().hintFill);
    animation.Stop(Ids().hintFill);
  }
  if (!mInventoryLocked && animation.Has(Ids().showInv)) animation.Play(Ids().hideInv);
  // Limits an overfull charge before it is stored and used as the animation time: 1.4 becomes 1.0
  // in both places. Without a profile the hint counts as fully charged.
  charge = std::min(charge, 1.0f);
  if (record) record->mHintCharge = charge;
  animation.SetTime(Ids().hintFill, charge);
  mHintAnimal->Start();
  // Forgetting the last name forces the next call through; SetCursorName ignores a name equal to
  // the stored one, and the cursor may have been changed elsewhere.
  mCursorName.clear();
  SetCursorName("cursor");
  mInventory.SyncFromProfile();
  RemoveHintMarkers();
  animation.Play(Ids().showIspy);
  animation.Stop(Ids().showIspy);
  if (mNote) mNote->SetEnabled(true);
  if (mInvPanel) mInvPanel->SetEnabled(true);
  mHintAnimal->ApplyDifficulty();
  AddSpecialHandlers();
  // A pass with no elapsed time settles visibility, such as that of the exit button, before the
  // first real frame. Timers do not move.
  Update(0.0f);
}

void cGamePanel::Hide() {
  cPopupWindow::Hide();
  RemoveHintMarkers();
  FinishItemTrails();
}

// --- Update -----------------------------------------------------------------------------

void cGamePanel::Update(float dt) {
  // While the menu exists nothing below runs, so the bar timer, fades, trails and hint animal all
  // stand still and continue from the same values afterwards.
  if (GameMenuOpen()) return;
  UpdateSpecials();
  mInventory.Update(dt);
  UpdateHintMarkers();
  UpdateTrails(dt);
  UpdateFades(dt);
  cPopupWindow::Update(dt);
  // The bar timer and the list advance only while the game accepts interaction. Trails, fades and
  // the hint animal keep moving during other moments as well.
  if (Interactive()) {
    UpdateBarTimer(dt);
    mIspy->Update(dt);
  }
  mHintAnimal->Tick(dt);
  UpdateMinigameMode();
  const bool exitShown = ExitActs();
  SetShown(mExit, exitShown);
  SetShown(mExitLabel, exitShown);
}

// Decides whether the exit button has anything to do; Update uses the answer for both the button
// and its label. The order matters: a running minigame wins before the round is looked at.
bool cGamePanel::ExitActs() const {
  if (!gGame) return false;
  // A minigame's exit closes it unsolved.
  if (gGame->GetCurrentMinigame()) return true;
  // During a round it stops the location that takes the click: a close-up closes, a
  // location with an exit function runs it; a plain top-level location would only be
  // run again, which the player cannot see.
  if (!mIspy->IsListActive()) return false;
  cGameLocation* top = gGame->GetCurrentLocation();
  if (!top) return false;
  if (top->GetOpenSubLocation()) return true;
  const cLocationRecord* record = top->GetRecord();
  // The last case is a location with no open close-up: the exit shows only if its record names an
  // exit function. A missing record counts as having none.
  return record && !record->exitFunction.empty();
}

bool cGamePanel::IsExitShown() const { return mExit && mExit->IsVisibleInTree(); }

void cGamePanel::UpdateSpecials() {
  if (mSpecialItems.empty() || !mSpecialsBusy) return;
  // Cleared first and set again only if some visible item is still playing, so the flag drops in
  // the same pass that finds the last animation over. Finished items then settle: a deactivated
  // one is hidden, an activated one goes on to "main".
  mSpecialsBusy = false;
  for (cGameObject* item : mSpecialItems) {
    if (!item->IsVisibleInTree()) continue;
    cAnimationController& animation = item->GetAnimationController();
    const bool deactivating = animation.Has(Ids().deactivate);
    if (!deactivating && !animation.Has(Ids().activate)) continue;
    if (animation.IsPlaying(Ids().activate) || animation.IsPlaying(Ids().deactivate)) {
      mSpecialsBusy = true;
    } else if (deactivating) {
      item->SetVisible(false);
    } else {
      animation.Play(Ids().main);
    }
  }
}

void cGamePanel::UpdateHintMarkers() {
  // A marker lives as long as one of its animations plays. Erasing moves the next entry into the
  // same index, so i advances only when an entry is kept; null entries are dropped on the way.
  for (size_t i = 0; i < mHintMarkers.size();) {
    cGameObject* marker = mHintMarkers[i];
    if (marker && marker->GetAnimationController().IsAnyPlaying()) {
      ++i;
      continue;
    }
    if (marker) marker->SetFlags(kDeleteLater, true);
    mHintMarkers.erase(mHintMarkers.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void cGamePanel::UpdateFades(float dt) {
  for (size_t i = 0; i < mFades.size();) {
    cFadeEntry& entry = mFades[i];
    entry.timeLeft -= dt;
    // Restore has to come before erase, because entry is a reference into the vector. An entry
    // whose time is up gets its exact end state here and skips the alpha step, which could
    // otherwise see a negative time.
    if (entry.timeLeft <= 0.0f) {
      entry.Restore();
      mFades.erase(mFades.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (entry.object) {
      entry.object->SetVisible(true);
      entry.object->SetColorOverride(cColor(1.0f, 1.0f, 1.0f, entry.Alpha()));
    }
    ++i;
  }
}

// --- Input ------------------------------------------------------------------------------

bool cGamePanel::OnInput() {
  // While a special animates in or out, input stops here and reports true, so neither the bar nor
  // the handlers react.
  if (mSpecialsBusy) return true;
  // Runs ahead of the handlers below, which skip objects that are disabled in the tree. Specials
  // are therefore unavailable during a minigame or a round.
  if (mSpecial) mSpecial->SetEnabled(!mMinigameMode && !mIspy->IsRoundInProgress());
  if (Interactive()) {
    ApplyHoverRules();
    if (cWin32Input::Instance()->IsKeyPressed(kLeftButton)) CallSpecialHandlers();
  }
  return GetState() != kWorking;
}

void cGamePanel::CallSpecialHandlers() {
  cScriptState* main = gGame ? gGame->GetMainScript() : nullptr;
  // A handler may change the list: walk a copy.
  const std::vector<cGameObject*> handlers = mSpecialHandlers;
  for (cGameObject* object : handlers) {
    if (!object || !object->IsVisibleInTree() || !object->IsEnabledInTree()) continue;
    // Overlapping objects can each receive the same click, since the walk does not stop at the
    // first hit.
    if (!HitTestObject(object) || !main) continue;
    // The name is queued ahead of the call because it is the argument of "onGameSpecial".
    main->QueueStringArg(object->GetName().GetString());
    main->Call("onGameSpecial");
  }
}

void cGamePanel::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  // The panel goes in ahead of its children. The context is passed by reference, so a change made
  // by one child carries over to the next.
  list.push_back({context, this});
  for (cGameObject* child : GetChildren())
    if (child->IsVisible()) child->CollectVisible(list, context);
}

// --- The bar ----------------------------------------------------------------------------

bool cGamePanel::IsOver(cGameObject* object) const {
  // A part the content lacks counts as not under the pointer, so callers may pass the found
  // pointer unchecked. Empty bounds are never hit.
  if (!object) return false;
  const cBox& bounds = object->GetWorldBounds();
  return !bounds.IsEmpty() && bounds.IntersectsRay(cGameScene::Instance()->GetPickRay());
}

bool cGamePanel::IsInvPlaying(const char* animation) const {
  return mInvPanel && mInvPanel->GetAnimationController().IsPlaying(cNameId(animation));
}

bool cGamePanel::InvHas(const char* animation) const {
  return mInvPanel && mInvPanel->GetAnimationController().Has(cNameId(animation));
}

void cGamePanel::PlayOnInv(const char* animation) {
  if (mInvPanel) mInvPanel->GetAnimationController().Play(cNameId(animation));
}

// Asks whether the controller has the animation, not whether it is playing, so callers test
// IsInvPlaying separately for a bar in motion. Without a bar the answer is false.
bool cGamePanel::IsBarShown() const { return InvHas("show_inv_panel"); }

void cGamePanel::ApplyHoverRules() {
  if (!mInvPanel || !mInvPanel->IsEnabled()) return;
  // With a slider, hovering does not open the bar. A left press outside it only restarts the hide
  // countdown, and clicks on the slider do the rest.
  if (mSlider) {
    if (cWin32Input::Instance()->IsKeyPressed(kLeftButton) && !IsOver(mInvPanel) && IsBarShown())
      mBarHideTimer = kBarHideSeconds;
    return;
  }
  if (IsOver(mGoUp) || mInventoryLocked) {
    mBarHideTimer = kBarHideSeconds;
    // A bar that is on its way out is left to finish; the show is tried again on a later input
    // pass if the pointer is still there or the lock is on.
    if (!IsBarShown() && !IsInvPlaying("hide_inv_panel")) PlayOnInv("show_inv_panel");
  } else if (IsOver(mGoDown) && IsBarShown()) {
    mBarHideTimer = kBarHideSeconds;
  }
}

void cGamePanel::UpdateBarTimer(float dt) {
  // The countdown waits while a selected item is held or the bar is still opening, so the bar
  // cannot leave under the player's hand.
  if (mBarHideTimer < 0.0f || mInventory.IsHeldWithSelection() || IsInvPlaying("show_inv_panel")) return;
  // A value of kBarTimerEndless or more is not reduced and keeps the bar open until something sets
  // another time. Below that, 0.01 left and a step of 0.02 give -0.01: the bar hides once, and the
  // negative value stops further passes.
  if (mBarHideTimer < kBarTimerEndless) mBarHideTimer -= dt;
  if (mBarHideTimer < 0.0f && !mInventoryLocked && IsBarShown()) PlayOnInv("hide_inv_panel");
}

void cGamePanel::ShowInventoryPanel(bool show, float hideTime) {
  if (show) {
    // Set even when the bar is already shown, so a repeated request replaces the remaining time.
    mBarHideTimer = hideTime;
    if (!IsBarShown() && !IsInvPlaying("hide_inv_panel")) PlayOnInv("show_inv_panel");
    return;
  }
  mBarHideTimer = 0.0f;
  if (IsBarShown()) PlayOnInv("hide_inv_panel");
}

void cGamePanel::OnSliderClick(cGameObject*) {
  if (!mInvPanel || !mInvPanel->IsEnabled()) return;
  // A click during either movement is ignored, so the two animations cannot be started over each
  // other.
  if (IsInvPlaying("hide_inv_panel") || IsInvPlaying("show_inv_panel")) return;
  PlayOnInv(IsBarShown() ? "hide_inv_panel" : "show_inv_panel");
}

void cGamePanel::OnLockInventory(cGameObject* sender) {
  // A null sender or one without the "check" property unlocks the bar. While locked,
  // ApplyHoverRules keeps renewing the timer and UpdateBarTimer does not hide it.
  mInventoryLocked = sender && sender->GetProperties().Has(cNameId("check")) && GetObjectBool(sender, "check");
}

void cGamePanel::OnMoveLeft(cGameObject*) { mInventory.ScrollLeft(); }

void cGamePanel::OnMoveRight(cGameObject*) { mInventory.ScrollRight(); }

// --- Minigame mode ----------------------------------------------------------------------

void cGamePanel::UpdateMinigameMode() {
  cGameProfile* record = Record();
  const std::string name = record ? record->mCurrentMinigame : std::string();
  const bool showing = GetAnimationController().Has(Ids().showMgame);
  // Acts only on a change: continues when a minigame has begun but its animation is absent, or has
  // ended and the animation is still there. On other frames the call costs one comparison and
  // leaves the texts alone.
  if (showing == !name.empty()) return;
  mMinigameMode = !name.empty();
  if (cGameObject* text = FindInPanel("mgame_text")) {
    // The text comes from a key built on the minigame's name: "pipes" gives
    // "minigame\\minigame\\pipes" as written in code. An empty name blanks the text directly.
    if (name.empty()) SetObjectString(text, "text", "");
    else SetObjectString(text, "text_id", "minigame\\minigame\\" + name);
  }
  cGameObject* hintText = FindInPanel("hint_text");
  cGameObject* skipText = FindInPanel("skip_text");
  cAnimationController& animation = GetAnimationController();
  if (mMinigameMode) {
    mBarHideTimer = kMinigameBarSeconds;
    if (animation.Has(Ids().showInv)) animation.Play(Ids().hideInv);
    animation.Play(Ids().showMgame);
    SetShown(hintText, false);
    SetShown(skipText, true);
    // Disabling the bar also stops ApplyHoverRules and the slider, which both check that it is
    // enabled. Leaving the minigame enables it again.
    if (mInvPanel) mInvPanel->SetEnabled(false);
    // A minigame is played with an empty hand.
    mInventory.ReleasePointer();
  } else {
    SetShown(hintText, true);
    SetShown(skipText, false);
    if (mInvPanel) mInvPanel->SetEnabled(true);
    animation.Play(Ids().hideMgame);
  }
}

// --- Specials ---------------------------------------------------------------------------

void cGamePanel::SetSpecial(const std::string& action, const std::string& name) {
  cGameProfile* record = Record();
  if (!record) return;
  const cNameId id(name);
  auto find = [this, id]() -> cGameObject* {
    for (cGameObject* item : mSpecialItems)
      if (item->GetName() == id) return item;
    return nullptr;
  };
  if (action == "add") {
    auto found = record->mPanelSpecials.find(name);
    // Adding twice changes nothing, so the activation does not replay. An entry stored as false is
    // treated as absent and is set to true.
    if (found != record->mPanelSpecials.end() && found->second) return;
    record->mPanelSpecials[name] = true;
    if (cGameObject* item = mSpecialItems.empty() ? nullptr : find()) {
      item->SetVisible(true);
      item->GetAnimationController().Play(Ids().activate);
      mSpecialsBusy = true;
    }
  } else if (action == "remove") {
    // Erase returns zero for a name the profile does not hold, and the item is then left
    // untouched.
    if (!record->mPanelSpecials.erase(name)) return;
    if (cGameObject* item = find()) {
      item->SetVisible(true);
      item->GetAnimationController().Play(Ids().deactivate);
      // If the item has no "deactivate" animation to wait for, it is hidden at once; otherwise
      // UpdateSpecials hides it when the animation ends.
      if (!item->GetAnimationController().Has(Ids().deactivate)) item->SetVisible(false);
      mSpecialsBusy = true;
    }
  } else {
    return;
  }
  // Refreshes the tree right after the visibility changes above instead of leaving it to the next
  // update.
  if (mSpecialsBusy) UpdateHierarchy(true, true);
}

void cGamePanel::AddSpecialHandlers() {
  cGameProfile* record = Record();
  if (!record) return;
  for (const std::string& name : record->mSpecialHandlers) {
    // A name without an object yields null, which is stored at most once and skipped by
    // CallSpecialHandlers. The search before adding keeps repeated shows from calling one handler
    // twice per click.
    cGameObject* object = FindDescendantByMarker(name);
    if (std::find(mSpecialHandlers.begin(), mSpecialHandlers.end(), object) == mSpecialHandlers.end())
      mSpecialHandlers.push_back(object);
  }
}

// --- Fades, trails and markers ----------------------------------------------------------

void cGamePanel::AddFade(bool fadeOut, cGameObject* object) {
  // Entries are not merged. If one object has two, UpdateFades handles them in order and the later
  // one sets the final colour of the frame.
  cFadeEntry entry;
  entry.fadeOut = fadeOut;
  entry.timeLeft = cFadeEntry::kSeconds;
  entry.object = object;
  mFades.push_back(entry);
}

void cGamePanel::RestoreAllFades() {
  std::vector<cFadeEntry> fades;
  // The list is emptied before the entries are walked, so the panel holds no fades while their
  // objects change.
  fades.swap(mFades);
  for (cFadeEntry& entry : fades) entry.Restore();
}

template <class Selected>
void cGamePanel::TakeFades(bool restore, Selected selected) {
  for (size_t i = 0; i < mFades.size();) {
    // Tests each entry once: a kept one advances the index, a taken one is erased and its
    // successor slides into the same place.
    if (!selected(mFades[i])) {
      ++i;
      continue;
    }
    if (restore) mFades[i].Restore();
    mFades.erase(mFades.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void cGamePanel::RestoreFadesUnder(cGameObject* object) {
  // For objects that stay in use: the fades below them end at once in their final look.
  TakeFades(true, [object](const cFadeEntry& entry) { return IsBelow(entry.object, object); });
}

void cGamePanel::DropFadesUnder(cGameObject* object) {
  // Forgets the fades without touching their objects, which keep whatever visibility and alpha
  // they had.
  TakeFades(false, [object](const cFadeEntry& entry) { return IsBelow(entry.object, object); });
}

void cGamePanel::AddItemTrail(std::unique_ptr<cItemTrail> trail) {
  if (!trail) return;
  // Particles start before the trail joins the list, so its first Step already finds them running.
  trail->StartParticles();
  mTrails.push_back(std::move(trail));
}

void cGamePanel::UpdateTrails(float dt) {
  for (size_t i = 0; i < mTrails.size();) {
    cItemTrail* trail = mTrails[i].get();
    const bool alive = trail->Step(dt);
    // Delivered once: on arrival, or when the trail ends without arriving.
    if (!alive || trail->HasArrived()) trail->Deliver(&mInventory);
    // The gear starts once the trail's fade value drops below kFadeSeconds. The playing test keeps
    // later frames and other trails from restarting it.
    if (alive && trail->GetFade() < cItemTrail::kFadeSeconds && !GetAnimationController().IsPlaying(Ids().gear))
      GetAnimationController().Play(Ids().gear);
    if (alive) {
      ++i;
      continue;
    }
    mTrails.erase(mTrails.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void cGamePanel::FinishItemTrails() {
  std::vector<std::unique_ptr<cItemTrail>> trails;
  // Takes the trails out of the member first, so a delivery that reaches back into the panel finds
  // an empty list and cannot disturb this walk.
  trails.swap(mTrails);
  for (const std::unique_ptr<cItemTrail>& trail : trails) trail->Deliver(&mInventory);
}

void cGamePanel::RemoveHintMarkers() {
  // Markers are flagged for later deletion rather than deleted here, and the list is cleared so
  // that the panel keeps no pointer to them.
  for (cGameObject* marker : mHintMarkers)
    if (marker) marker->SetFlags(kDeleteLater, true);
  mHintMarkers.clear();
}

bool cGamePanel::RequestHint() { return mHintAnimal->RequestHint(); }

void cGamePanel::OnZoomedOut(cGameObject*) { RequestHint(); }

// --- Click effect and pointer tests -----------------------------------------------------

void cGamePanel::PlayClickEffect(const cMatrix& world) {
  if (!mClickEffect) return;
  cAnimationController& animation = mClickEffect->GetAnimationController();
  // A running effect is neither moved nor restarted by further clicks.
  if (animation.IsPlaying(Ids().active)) return;
  mClickEffect->SetWorldMatrix(world);
  animation.Play(Ids().active);
}

void cGamePanel::HideClickEffect() {
  if (!mClickEffect) return;
  cAnimationController& animation = mClickEffect->GetAnimationController();
  if (!animation.IsPlaying(Ids().active)) return;
  cMatrix away;
  // Moves the effect out of the way and sets its animation time to 1.0, so nothing is left at the
  // click position.
  away.SetTranslation(cVector3(0.0f, 0.0f, 1000.0f));
  mClickEffect->SetLocalMatrix(away);
  animation.SetTime(Ids().active, 1.0f);
}

bool cGamePanel::IsPointerOverExit() { return IsOver(mExit); }

bool cGamePanel::IsPointerOverControls() {
  // The bar is tested through its whole tree, the hint and menu buttons by their bounds alone.
  if (mInvPanel && HitTestObjectTree(mInvPanel)) return true;
  return IsOver(FindInPanel("hint")) || IsOver(mMenu);
}

// --- Cursor -----------------------------------------------------------------------------

void cGamePanel::SetCursorName(const std::string& name) {
  // Repeated calls with the same name do not reach the cursor. The stored name is this panel's
  // last request, not the cursor's actual state.
  if (name == mCursorName) return;
  mCursorName = name;
  cCursor::Instance()->SetCursor(cNameId(name));
}

void cGamePanel::SetCursorLabel(const std::string& item) {
  if (item.empty()) {
    mCursorLabel.Clear();
    return;
  }
  const cTextKey key(cNameId("inventory"), cNameId("inventory"), cNameId(item));
  mCursorLabel.Build(cDirectGraphics::Instance()->GetVirtualScreen(), cTextManager::Instance()->GetText(key));
}

void cGamePanel::SetCursorModel(const cModelRefEx* model) {
  if (model) {
    mCursorModel.Assign(*model);
    return;
  }
  const cModelRefEx empty;
  mCursorModel.Assign(empty);
}

void cGamePanel::GetCursorLabelPosition(float* x, float* y) const {
  const cVector3& origin = cGameScene::Instance()->GetPickRay().origin;
  *x = origin.x;
  *y = origin.y + 20.0f;
  cBox label = mCursorLabel.GetBounds();
  if (label.IsEmpty()) return;
  // Scaled as Render will draw it, so the limits below fit the visible size: text 200 units wide
  // counts as 140.
  label.Transform(ScaledTranslation(kLabelScale, cVector3()));
  // The name of the item under the pointer stands above its picture, never on it; the
  // picture at its full hover size, so that the name keeps still while the item grows.
  if (const cInventory* slot = mInventory.GetHoveredSlot()) {
    const cBox item = slot->GetItemBounds(cInventory::kHoverScaleMost);
    // Subtracting label.min.y places the label's lower edge, not its origin. With the picture's
    // top at 100 and label.min.y at -7, y becomes at least 119, and the lower edge stands at 112,
    // 12 above the picture.
    if (!item.IsEmpty()) *y = std::max(*y, item.max.y + kLabelGap - label.min.y);
  }
  const cRect& screen = cDirectGraphics::Instance()->GetVirtualScreen();
  // Leaves 20 units free at each edge; a 1024 by 768 screen gives 20 to 1004 across and 20 to 748
  // up. The clamp comes last, so it can override the position above the item.
  const cBox inside(cVector3(kLabelMargin, kLabelMargin, -1.0f),
                    cVector3(static_cast<float>(screen.Width()) - kLabelMargin,
                             static_cast<float>(screen.Height()) - kLabelMargin, 1.0f));
  inside.ClampOffset(label, x, y);
}

cBox cGamePanel::GetCursorLabelBox() const {
  cBox label = mCursorLabel.GetBounds();
  if (label.IsEmpty()) return label;
  float x = 0.0f, y = 0.0f;
  GetCursorLabelPosition(&x, &y);
  // Uses the same scale, position and depth as Render, so the returned box matches the drawn
  // label.
  label.Transform(ScaledTranslation(kLabelScale, cVector3(x, y, kLabelDepth)));
  return label;
}

// --- Render -----------------------------------------------------------------------------

void cGamePanel::Render() {
  // Trails, label and cursor model are drawn after the panel's own content, in that order.
  cGameObject::Render();
  for (const std::unique_ptr<cItemTrail>& trail : mTrails) trail->Draw();
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  if (HasCursorLabel()) {
    float x = 0.0f, y = 0.0f;
    GetCursorLabelPosition(&x, &y);
    graphics->SetWorldTransform(ScaledTranslation(kLabelScale, cVector3(x, y, kLabelDepth)));
    cDirectGraphicsText::Instance()->Draw(mCursorLabel, cColor(1.0f, 1.0f, 1.0f, 1.0f));
  }
  if (mCursorModel.GetNode()) {
    const cVector3& o = cGameScene::Instance()->GetPickRay().origin;
    // The model sits 50 units right of and below the pointer at half size, which leaves the spot
    // being pointed at visible.
    graphics->SetWorldTransform(ScaledTranslation(kCursorModelScale, cVector3(o.x + 50.0f, o.y - 50.0f, o.z + 2.0f)));
    mCursorModel.Draw(GetEffectiveColor());
  }
}

// --- Buttons ----------------------------------------------------------------------------

void cGamePanel::OnNoteClick(cGameObject*) {
  if (!gGame) return;
  // Before the first page the diary stays shut; the button says why instead of nothing.
  cGameProfile* record = Record();
  // Only a profile with no pages gives the message. Without a profile the call goes on to
  // ShowDiary.
  if (record && record->mDiaryPages.empty()) {
    ShowMessageOk(WindowText("diary_empty_title"), WindowText("diary_empty_message"), cObjectDelegatePtr());
    return;
  }
  gGame->ShowDiary();
}

void cGamePanel::OnGuideClick(cGameObject*) {
  cPopupWindow* movie = gGame ? gGame->GetMovieWindow() : nullptr;
  // The guide does not open over a movie that is still showing.
  if (movie && movie->IsOpen()) return;
  mGuideHolder.ShowGuide();
}

void cGamePanel::OpenGameMenu(cGameObject*) { cGameMenuWindow::Open(); }
