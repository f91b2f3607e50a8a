/*
 * Builds a game place from its scene resource, ties it to the game, the script and the player's
 * record, and runs it until it is left. Construction touches neither game nor record, so a worker
 * thread can do it; Bind then registers the object on the main thread and Run shows it. Close-ups
 * are objects of the same class, linked downwards by mOpenSubLocation and upwards by
 * mParentLocation, while the record keeps the open close-up's name across a load. Stop hides the
 * window, which leads to its deletion, and the destructor writes a last snapshot while the
 * children still exist.
 */
#include "sources/cGameLocation.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cSceneLoaderBase.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cTextManager.h"
#include "script/source/cScriptState.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/cGame.h"
#include "sources/cGameMenuWindow.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cLoadingScreen.h"

static const char kLogSource[] = "..\\..\\sources\\cGameLocation.cpp";

// Sections: building and binding, destruction, running and stopping, the frame, the
// fade, sub-locations and leaving, small operations, the hidden-object choice.

cGameLocation* cGameLocation::sTopLevel = nullptr;

namespace {

// Tests by looking the resource up through a local pointer; the pointer goes at return, so the
// answer keeps no hold on the resource.
template <class Resource>
bool HasResource(cNameId name) {
  cResourcePtr<Resource> resource;
  resource.SetById(name);
  return static_cast<bool>(resource);
}

bool IsMinigameRunning() { return gGame && gGame->GetCurrentMinigame(); }

// The names of the locations whose Bind is running, innermost last (main thread only).
std::vector<cNameId>& BindingNames() {
  static std::vector<cNameId> names;
  return names;
}

// Ties the name to the scope of Bind, which has an early return after the push. Copying is barred
// because a copy would pop a second name.
class cBindingScope {
 public:
  explicit cBindingScope(cNameId name) { BindingNames().push_back(name); }
  ~cBindingScope() { BindingNames().pop_back(); }
  cBindingScope(const cBindingScope&) = delete;
  cBindingScope& operator=(const cBindingScope&) = delete;
};

}  // namespace

// --- Building and binding ---------------------------------------------------------------

cGameLocation::cGameLocation(cNameId name, cGameObject* parent) : cPopupWindow(name, parent) {
  mStepSound.SetByName("step");
  // A missing scene is only logged: the object lives on without its scene's children, so the
  // lookups below must accept null.
  if (HasResource<cSceneResource>(name)) ApplySceneResource(this, name);
  else LOG(kLogError, "Location: %s not found\n", name.GetString().c_str());
  mZoomer = dynamic_cast<cZoomer*>(FindDescendantByMarker("zoomer"));
  // Without a zoomer the location is its own content root, so searches and Bind need no separate
  // case for it.
  mContentRoot = mZoomer ? static_cast<cGameObject*>(mZoomer) : this;
  // The gate is a bare pointer to this location; the destructor takes it back.
  if (mZoomer) mZoomer->SetGate(this);
  // mObjectRoots is still empty here, so FindObject looks under the content root alone. The second
  // search starts at the location itself and finds the object when it lies outside the zoomer.
  cGameObject* full = FindObject("full_items");
  if (!full) full = FindByPath("full_items");
  if (full && full->IsVisible()) full->SetVisible(false);
  mBackground = FindChild("background");
  mBack = FindDescendantByMarker("back");
  if (mBack) {
    if (!mBack->IsVisible()) mBack->SetVisible(true);
    mBack->SetEnabled(true);
  }
  mFirstFrame = true;
  mClosing = false;
  SetDeleteWhenHidden(true);
  mCreditsTexture.SetByName("credits");
  // Only a close-up is built with a parent; cLocationLoader passes null, so a top-level location
  // gets no opening sound.
  if (parent) GetOpenSound().SetByName("window");
}

// Lets other code tell that a location of this name is in the middle of its Bind, when its script
// may already be running but its setup is not finished.
bool cGameLocation::IsBinding(cNameId name) {
  const std::vector<cNameId>& names = BindingNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// A location that was never bound has handle 0 and belongs to no game, so the answer is false.
// Otherwise the number stored by Bind is compared with the game's, which rises on each way back to
// the main menu.
bool cGameLocation::OutlivedItsGame() const { return mHandle && gGame && gGame->GetGameNumber() != mGameNumber; }

// Works once: a nonzero handle marks a location already bound. The handle must exist before the
// script is loaded or called, because CallFunction passes it as the argument by which the script
// knows its location.
void cGameLocation::Bind() {
  if (!gGame || mHandle) return;
  cBindingScope binding(GetName());
  cGameProfile* profile = cGameProfile::Current();
  // The indexing is the whole point: it creates the location's record when there is none yet.
  if (profile) profile->mLocationRecords[GetName()];
  mParentLocation = dynamic_cast<cGameLocation*>(GetParent());
  mHandle = gGame->AddLocation(this);
  mGameNumber = gGame->GetGameNumber();
  // A build for the snapshot alone never becomes the current location.
  if (!mParentLocation && !mSnapshotOnly) {
    sTopLevel = this;
    gGame->SetCurrentLocation(this);
  }
  mScript.SetById(GetName());
  // Its top level went back to the main menu: the game has ended, and the loader drops
  // this location unshown.
  if (!mParentLocation && !mSnapshotOnly && gGame->GetCurrentLocation() != this && !gGame->IsInGame()) return;
  // A location seen before comes back as it was left; a new one runs "onLoadLocation".
  mObjectRoots.clear();
  if (profile && profile->ApplySnapshot(this, profile->mLocationSnapshots[GetName()])) {
    // The roots are pushed directly, since AddParentObject would also disable their children, over
    // the state the snapshot has just brought back.
    mObjectRoots.push_back(this);
    if (mContentRoot != this) mObjectRoots.push_back(mContentRoot);
    auto recorded = profile->mReattachedObjects.find(GetName());
    if (recorded != profile->mReattachedObjects.end()) {
      for (const std::string& path : recorded->second) {
        if (cGameObject* object = FindByPath(path)) mObjectRoots.push_back(object);
      }
    }
  } else {
    // A location that starts afresh must not inherit the paths noted on an earlier visit.
    if (profile) profile->mReattachedObjects[GetName()].clear();
    if (mContentRoot != this) {
      // This disables the location's direct children, and the zoomer may be one of them, so it is
      // enabled again on the next line. Its own children are then disabled by the call for the
      // content root.
      AddParentObject(this);
      mZoomer->SetEnabled(true);
    }
    AddParentObject(mContentRoot);
    CallFunction("onLoadLocation");
  }
  // A close-up darkens what lies behind it, unless its scene does so itself.
  if (mParentLocation && !FindDescendantByMarker("kp_dark")) {
    // The count taken before the scene is applied separates the new children from the old: with 5
    // before and 7 after, only those at 5 and 6 are disabled.
    const std::size_t before = GetChildren().size();
    ApplySceneResource(this, cNameId("kp_dark"));
    for (std::size_t i = before; i < GetChildren().size(); ++i) GetChildren()[i]->SetEnabled(false);
  }
  // Keys grow with depth: a top-level location has 0, its close-up 1 and a close-up inside that 2,
  // so each lies over its parent.
  if (mParentLocation) SetSortKey(mParentLocation->GetSortKey() + 1, true);
  else SetSortKey(0, false);
  if (profile) profile->SnapshotLocation(this);
  if (mBack) mBack->Connect(cNameId("on_click"), MakeDelegate(this, &cGameLocation::OnBackClick));
  cLocationRecord* record = GetRecord();
  // The constructor enabled the button; a lock kept in the record must win over that when the
  // location comes back.
  if (mBack) mBack->SetEnabled(!(record && record->exitLocked));
  mOverExit = false;
  cWin32Data::Instance()->ResetFrameClock();
}

// Makes the object a root for FindObject and disables its direct children, one level deep and not
// the object itself. Null or an object already listed changes nothing, so children enabled since
// are not disabled by a repeat.
void cGameLocation::AddParentObject(cGameObject* object) {
  if (!object || std::find(mObjectRoots.begin(), mObjectRoots.end(), object) != mObjectRoots.end()) return;
  mObjectRoots.push_back(object);
  for (cGameObject* child : object->GetChildren()) child->SetEnabled(false);
}

// --- Destruction ------------------------------------------------------------------------

cGameLocation::~cGameLocation() {
  mDying = true;
  // The chain below goes first, innermost first, while this location is still whole:
  // a sub-location's destruction writes into its parent.
  for (std::size_t i = GetChildren().size(); i-- > 0;) {
    // Deleting one close-up may take other children with it. If 5 children shrink to 3 after index
    // 4, index 3 no longer exists and is skipped.
    if (i >= GetChildren().size()) continue;
    if (auto* sub = dynamic_cast<cGameLocation*>(GetChildren()[i])) delete sub;
  }
  mOpenSubLocation = nullptr;
  // The zoomer is a child and is still alive when this body ends, so it must not keep a pointer to
  // a location that is half gone.
  if (mZoomer) mZoomer->SetGate(nullptr);
  // An unbound location has no handle to give back and no state worth a snapshot; only the static
  // pointer may need clearing.
  if (!gGame || !mHandle) {
    if (sTopLevel == this) sTopLevel = nullptr;
    return;
  }
  RunMouseUpFunction();
  cGamePanel* panel = Panel();
  // Done before the snapshot below and while the faded objects still exist.
  if (panel) panel->RestoreFadesUnder(this);
  AttachCursor(std::string());
  if (mAmbientVoice) cSnd::Instance()->GetEffects().FadeOutSound(mAmbientVoice.Get());
  // The parent may have let go of this close-up in CloseAll and opened another while this one
  // faded out; the newer link must stay.
  if (mParentLocation && mParentLocation->mOpenSubLocation == this) mParentLocation->mOpenSubLocation = nullptr;
  gGame->RequestAmbientRefresh();
  if (panel) panel->DropFadesUnder(this);
  gGame->RemoveLocation(mHandle);
  // The children are still here: the snapshot keeps what the player left. One that
  // outlived its game was snapshotted on the way back to the menu.
  cGameProfile* record = OutlivedItsGame() ? nullptr : cGameProfile::Current();
  if (record) {
    record->mIspyRefresh = true;
    record->SnapshotLocation(this);
  }
  if (sTopLevel == this) sTopLevel = nullptr;
  // When the player moves on, the next location has usually become the current one before this one
  // is deleted, and it must not be cleared.
  if (gGame->GetCurrentLocation() == this) gGame->SetCurrentLocation(nullptr);
}

// --- Running and stopping ---------------------------------------------------------------

void cGameLocation::Run() {
  cWin32Data::Instance()->ResetFrameClock();
  cGamePanel* panel = Panel();
  if (panel) panel->HideClickEffect();
  mPointedObject = nullptr;
  // With the loading screen open this call only hides that screen; showing the window, the music
  // and "onRunLocation" are left to a later call.
  cLoadingScreen* loading = gGame ? gGame->GetLoadingScreen() : nullptr;
  if (loading && loading->IsOpen()) {
    loading->Hide();
    return;
  }
  cPopupWindow::Show();
  cGameProfile* profile = cGameProfile::Current();
  // The pending movie belongs to the top-level location; a close-up run meanwhile must not start
  // it.
  if (gGame && gGame->GetCurrentLocation() == this && profile && !profile->mPendingMovie.empty())
    gGame->PlayMovie(profile->mPendingMovie);
  else
    PlayMusic();
  CallFunction("onRunLocation");
  if (profile) profile->mIspyRefresh = true;
  mHoveredObject = nullptr;
  SetPanelCursor("cursor");
  mForcedClick = false;
  mLastClicked = nullptr;
  ResetSparkleTimer();
  if (panel) panel->RemoveHintMarkers();
  if (!gGame) return;
  gGame->RequestAmbientRefresh();
  // Read after "onRunLocation", which may have changed the record or started the minigame itself.
  // Comparing the names keeps a minigame that is already running from being started twice.
  cLocationRecord* record = GetRecord();
  cPopupWindow* running = gGame->GetCurrentMinigame();
  if (record && !record->runningMinigame.empty() &&
      (!running || running->GetName() != cNameId(record->runningMinigame)))
    gGame->StartMinigame(this, record->runningMinigame);
}

void cGameLocation::Stop() {
  AttachCursor(std::string());
  cGamePanel* panel = Panel();
  if (panel) {
    panel->HideClickEffect();
    if (cGameObject* note = panel->FindDescendantByMarker("note")) note->SetEnabled(true);
  }
  // The cursor and panel clean-up above is done on any call, but a window already hidden goes no
  // further, so a second Stop does not run the script functions again.
  if (!IsOpen()) return;
  cPopupWindow::Hide();
  if (panel) panel->RestoreFadesUnder(this);
  CallFunction("onStopLocation");
  if (cLocationRecord* record = GetRecord()) {
    if (!record->exitFunction.empty()) CallFunction(record->exitFunction);
  }
  mHoveredObject = nullptr;
  if (panel) panel->RemoveHintMarkers();
  if (gGame && gGame->GetCurrentLocation()) gGame->GetCurrentLocation()->PlayMusic();
  SetPanelCursor("cursor");
  // If the name stayed in the parent's record, the parent's Update would open this close-up again
  // as soon as it was gone.
  if (mParentLocation) {
    if (cLocationRecord* parent = mParentLocation->GetRecord()) parent->subLocation.clear();
  }
}

// --- The frame --------------------------------------------------------------------------

void cGameLocation::Update(float dt) {
  if (cGameMenuWindow::Current()) return;
  if (mClosing) {
    cPopupWindow::Update(dt);
    // A location being left stays on screen until the game has a current location and no scene is
    // loading, so there is no gap between the two. The state test keeps Stop from being called
    // again during the fade.
    if (GetState() == kWorking && gGame && gGame->GetCurrentLocation() && !IsSceneLoading()) Stop();
    return;
  }
  const bool acting = !mOpenSubLocation && !IsMinigameRunning() && IsOpen();
  UpdateTimers(dt, acting);
  if (acting) {
    // The flag is raised below in each frame. If it is still up one frame later, no input reached
    // this location in between, so the cursor and the hovered object are stale.
    if (mInputMissed) {
      SetPanelCursor("cursor");
      mHoveredObject = nullptr;
    }
  } else {
    mHoveredObject = nullptr;
  }
  mInputMissed = true;
  mFirstFrame = false;
  cPopupWindow::Update(dt);
  cLocationRecord* record = GetRecord();
  // A close-up named like its own location would share this record, find the same name in it and
  // open itself without end; such a name is erased instead.
  if (!mOpenSubLocation && record && !record->subLocation.empty()) {
    // Reopens, after a load, the close-up that was open when the progress was saved.
    if (cNameId(record->subLocation) != GetName()) CreateSubLocation();
    else record->subLocation.clear();
  }
}

// --- The fade ---------------------------------------------------------------------------

float cGameLocation::FadeTime() const { return sTopLevel == this ? 0.0f : kFadeSeconds; }

// The zero step sets the first colour before anything is drawn: a close-up starts to appear at
// alpha 0 and to disappear at alpha 1. For the top-level location the timer is 0, so it is at the
// final alpha at once.
void cGameLocation::SetState(std::int32_t state) {
  cPopupWindow::SetState(state);
  if (state != kAppearing && state != kDisappearing) return;
  mFadeTimer = FadeTime();
  StepFade(0.0f, state == kAppearing);
}

// The timer counts the fade time left, in both directions. With a quarter left, alpha is 0.75 when
// appearing and 0.25 when disappearing. The colour is taken before the timer is reduced, so the
// end of a fade is told by the timer and not by alpha.
void cGameLocation::StepFade(float dt, bool appearing) {
  const float alpha = appearing ? std::min(std::max(kFadeSeconds - mFadeTimer, 0.0f), kFadeSeconds) / kFadeSeconds
                                : mFadeTimer / kFadeSeconds;
  mFadeColor = cColor(1.0f, 1.0f, 1.0f, alpha);
  mFadeTimer = std::max(mFadeTimer - dt, 0.0f);
}

// Despite its name this advances the fade, so it must be asked once a frame. The base class is
// asked only when the timer has run out.
bool cGameLocation::IsAppeared(float dt) {
  StepFade(dt, true);
  return mFadeTimer == 0.0f && cPopupWindow::IsAppeared(dt);
}

bool cGameLocation::IsDisappeared(float dt) {
  StepFade(dt, false);
  return mFadeTimer == 0.0f && cPopupWindow::IsDisappeared(dt);
}

void cGameLocation::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  if (GetState() == kWorking) {
    cGameObject::CollectVisible(list, context);
    return;
  }
  // While fading the whole picture is one entry, drawn by Render.
  list.push_back({context, this});
  // Rebuilt at each collection, so that Render draws the children as they are in this frame. The
  // entry above was made first because the call below takes the context by reference and may
  // change it.
  mFadeList.clear();
  cGameObject::CollectVisible(mFadeList, context);
}

void cGameLocation::Render() {
  if (GetState() == kWorking) {
    cGameObject::Render();
    return;
  }
  cGameScene::Instance()->DrawAsPicture(mFadeList, mFadeColor);
}

// --- Sub-locations and leaving ----------------------------------------------------------

void cGameLocation::Leave() {
  if (mStepSound) cSnd::Instance()->GetEffects().Play(mStepSound, false);
  mClosing = true;
  // The next top-level location binds with key 0, so this one lies over it and fades out to reveal
  // it. By then sTopLevel is the new location, which gives this one a full fade time.
  SetSortKey(1, false);
  // What the player left here is in the record now; the save waits, if need be, for
  // what is still on its way into it.
  TakeSnapshots();
  if (gGame) {
    gGame->SaveWhenSettled();
  } else if (cGameProfile* profile = cGameProfile::Current(); profile && !IsNoSaveProfileName(profile->GetName())) {
    profile->Save();
  }
  if (cGamePanel* panel = Panel()) {
    if (cPanelIspyManager* ispy = panel->GetIspyManager()) ispy->Reset();
  }
}

cGameLocation* cGameLocation::CreateSubLocation() {
  cLocationRecord* record = GetRecord();
  if (!record || record->subLocation.empty()) return nullptr;
  const cNameId name(record->subLocation);
  // A close-up whose scene is missing is not opened, and not reopened after a load.
  if (!HasResource<cSceneResource>(name)) {
    LOG(kLogError, "Location: %s not found\n", record->subLocation.c_str());
    record->subLocation.clear();
    return nullptr;
  }
  auto* sub = new cGameLocation(name, this);
  // Linked before Bind and Run, whose script functions may already look for the open close-up or
  // close it.
  mOpenSubLocation = sub;
  sub->SetDeleteWhenHidden(true);
  sub->Bind();
  sub->Run();
  cWin32Data::Instance()->ResetFrameClock();
  return sub;
}

void cGameLocation::OnSubLocationClosed(cGameObject*) { mOpenSubLocation = nullptr; }

// Closes the chain below this location, innermost first, and leaves this one open. With A holding
// B and B holding C, a call on A stops C, then B. The record is cleared first so that Update does
// not reopen B, and the link is dropped at once although B still exists while it fades.
void cGameLocation::CloseAll() {
  if (!mOpenSubLocation) return;
  if (cLocationRecord* record = GetRecord()) record->subLocation.clear();
  cGameLocation* sub = mOpenSubLocation;
  sub->CloseAll();
  sub->Stop();
  mOpenSubLocation = nullptr;
}

void cGameLocation::OnBackClick(cGameObject*) {
  if (!mOpenSubLocation && !IsMinigameRunning()) Stop();
}

// While a close-up is open the zoomer gets no input and is sent back out, so the view behind the
// close-up does not stay enlarged.
bool cGameLocation::AllowZoomerInput() {
  if (!mOpenSubLocation) return true;
  if (mZoomer) mZoomer->ZoomOut(cObjectDelegatePtr());
  return false;
}

cPopupWindow* cGameLocation::GetNestedWindow() const { return mOpenSubLocation; }

cGameLocation* cGameLocation::GetInnermost() {
  cGameLocation* location = this;
  while (location->mOpenSubLocation) location = location->mOpenSubLocation;
  return location;
}

bool cGameLocation::PlayMusic() {
  // A movie may have been started just before, and location music must not play over it.
  if (gGame && gGame->GetMovieWindow() && gGame->GetMovieWindow()->IsOpen()) return false;
  if (mOpenSubLocation) {
    if (!mOpenSubLocation->IsOpen()) return false;
    if (mOpenSubLocation->PlayMusic()) return false;
  }
  cLocationRecord* record = GetRecord();
  if (!record || record->musicTrack.empty()) return false;
  cSoundPtr track;
  track.SetByName(record->musicTrack.c_str());
  if (track) cSnd::Instance()->GetMusic().Play(track, true);
  return true;
}

void cGameLocation::TakeSnapshots() {
  cGameProfile* profile = cGameProfile::Current();
  if (!profile) return;
  for (cGameLocation* location = this; location; location = location->mOpenSubLocation)
    profile->SnapshotLocation(location);
}

// --- Small operations -------------------------------------------------------------------

void cGameLocation::SetExitLock(bool locked) {
  // Kept in the record as well as on the button, because Bind sets the button from the record when
  // the location is loaded again.
  if (cLocationRecord* record = GetRecord()) record->exitLocked = locked;
  if (mBack) mBack->SetEnabled(!locked);
}

cGameObject* cGameLocation::FindObject(const std::string& path) const {
  if (cGameObject* found = mContentRoot ? mContentRoot->FindByPath(path) : nullptr) return found;
  // The first match wins, in the order the roots were added. Objects reattached elsewhere are
  // roots of their own, so a path is also tried relative to each of them.
  for (cGameObject* root : mObjectRoots) {
    if (cGameObject* found = root->FindByPath(path)) return found;
  }
  return nullptr;
}

void cGameLocation::CallFunction(const std::string& name) {
  cScriptState* script = GetScript();
  if (!script) return;
  // The argument is queued only once a script is known to exist, so that none is left over for a
  // later call. The script holds a number rather than a pointer, and a location that has gone is
  // simply not found by it.
  script->QueueNumberArg(static_cast<int>(mHandle));
  script->Call(name.c_str());
}

cGamePanel* cGameLocation::Panel() const { return gGame ? gGame->GetGamePanel() : nullptr; }

void cGameLocation::SetPanelCursor(const std::string& name) {
  if (cGamePanel* panel = Panel()) panel->SetCursorName(name);
}

// --- The hidden-object choice -----------------------------------------------------------

std::u16string cGameLocation::GetIspyText(const cGameObject* object) {
  // The text also serves as the group key, so objects with different names but the same text count
  // as one item to find.
  return cTextManager::Instance()->GetText(cTextKey(cNameId("ispy"), cNameId("ispy"), object->GetName()));
}

// Walks the whole tree, going on below children that lack the property. Paths are relative to the
// starting object, for example "table\cup", and are what the record stores.
void cGameLocation::CollectIspyCandidates(cGameObject* object, const std::string& prefix, cIspyGroups& groups) {
  static const cNameId kIspy("ispy");
  for (cGameObject* child : object->GetChildren()) {
    const std::string path = prefix.empty() ? child->GetName().GetString() : prefix + "\\" + child->GetName().GetString();
    if (child->GetProperties().Has(kIspy)) {
      const std::string order = child->GetProperties().Get(kIspy).ToString();
      if (!order.empty()) {
        std::vector<cIspyCandidate>& group = groups[GetIspyText(child)];
        group.push_back({path, child, std::atoi(order.c_str())});
        // The first entry carries the highest order of its group: orders 2, 5 and 3 leave 5 in
        // front. Its own order is lost by this, and GenerateIspy reads only the front one. A value
        // that is no number counts as 0.
        group.front().order = std::max(group.front().order, group.back().order);
      }
    }
    CollectIspyCandidates(child, path, groups);
  }
}

void cGameLocation::GenerateIspy(std::int32_t count) {
  cIspyGroups groups;
  CollectIspyCandidates(this, "", groups);
  // The pool points into the groups, which must not change until the drawing is over.
  std::vector<std::pair<int, const std::vector<cIspyCandidate>*>> pool;
  for (const auto& group : groups) pool.emplace_back(group.second.front().order, &group.second);
  // Stable, so that groups of one order stay in text order and the last of the highest
  // order, the one held back, is the same on every run.
  std::stable_sort(pool.begin(), pool.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  cGameProfile* profile = cGameProfile::Current();
  if (pool.empty() || !profile) return;
  cIspyRecord& record = profile->mIspyRecords[GetName().GetString()];
  bool appended = false;
  for (std::int32_t drawn = 0; drawn < count && !pool.empty(); ++drawn) {
    // n - 1: the last group, one of the highest order, comes only when it is alone.
    const std::size_t n = pool.size();
    // With three groups of orders 1, 1 and 5, the first draw picks index 0 or 1, the second index
    // 0, and only a third reaches the group of order 5.
    const std::size_t index = n > 1 ? static_cast<std::size_t>(Rand()) % (n - 1) : 0;
    for (const cIspyCandidate& entry : *pool[index].second) {
      // Items chosen by an earlier call are not added twice, but their group still uses up a draw,
      // so a repeated call may add fewer groups than asked for.
      if (std::find(record.chosenItems.begin(), record.chosenItems.end(), entry.path) != record.chosenItems.end()) continue;
      record.chosenItems.push_back(entry.path);
      appended = true;
    }
    // Erasing in place keeps the sorted order, so the group held back remains the last one.
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
  }
  if (appended) profile->mIspyRefresh = true;
}

// Shows the hidden candidates again, including those not chosen; the list of chosen items in the
// record is left as it is.
void cGameLocation::RestartIspy() {
  cIspyGroups groups;
  CollectIspyCandidates(this, "", groups);
  for (const auto& group : groups) {
    for (const cIspyCandidate& entry : group.second) {
      if (!entry.object->IsVisible()) entry.object->SetVisible(true);
    }
  }
}
