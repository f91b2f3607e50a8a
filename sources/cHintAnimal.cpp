// Sections: construction, starting and difficulty, the frame (refill, state machine), the
// click and the hint request.
#include "sources/cHintAnimal.h"

#include <algorithm>
#include <string>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cZoomer.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"

namespace {

// ShowOnly and the cat array are indexed by position here, so the names must keep the order of the
// enum below.
const char* const kCatNames[cHintAnimal::kCatCount] = {
    "cat_appear", "cat_disappear", "cat_in_idle_hard", "cat_in_idle_soft",
    "cat_out_idle_soft", "cat_out_moth", "cat_out_paw"};
enum { kAppear, kDisappear, kInIdleHard, kInIdleSoft, kOutIdleSoft, kOutMoth, kOutPaw };

struct cHintIds {
  cNameId show{"show"};
  cNameId fill{"hint_fill"};
  cNameId complete{"hint_complete"};
  cNameId hint{"hint"};
};

// The ids are built on the first call rather than at program start, and kept from then on.
const cHintIds& Ids() {
  static const cHintIds ids;
  return ids;
}

}  // namespace

// --- Construction -----------------------------------------------------------------------

std::unique_ptr<cPanelHintAnimal> CreateHintAnimal(cGamePanel* panel) { return std::make_unique<cHintAnimal>(panel); }

// Parts are looked up by marker or name and may be missing: the button and each cat can stay null,
// so later code tests them before use.
cHintAnimal::cHintAnimal(cGamePanel* panel) : mPanel(panel) {
  mButton = mPanel->FindDescendantByMarker("hint");
  if (cGameObject* animations = mPanel->FindDescendantByMarker("animations")) {
    for (int i = 0; i < kCatCount; ++i) mCats[i] = animations->FindChild(kCatNames[i]);
    animations->SetEnabled(false);
  }
  mHintSound.SetByName("hint");
  mReadySound.SetByName("hint_ready");
  mPanel->ConnectChild(cNameId("hint"), cNameId("on_click"),
                             MakeFunctionDelegate(&cHintAnimal::OnClickThunk, static_cast<void*>(this)));
}

cHintAnimal::~cHintAnimal() = default;

// Without a current record the charge reads as empty, so a click does nothing then.
float cHintAnimal::Charge() const {
  const cGameProfile* record = cGameProfile::Current();
  return record ? record->mHintCharge : 0.0f;
}

void cHintAnimal::SetCharge(float charge) {
  if (cGameProfile* record = cGameProfile::Current()) record->mHintCharge = charge;
}

// From 30 seconds, when Rand() gives 0, to 60, when it gives 32767.
float cHintAnimal::NewIdleTime() { return 30.0f + 30.0f * (static_cast<float>(Rand()) / 32767.0f); }

// The fill animation serves as a gauge and isn't left running: after this, Tick sets its time to
// the charge by hand.
void cHintAnimal::RestartFill() {
  mPanel->GetAnimationController().Play(Ids().fill);
  mPanel->GetAnimationController().Stop(Ids().fill);
}

// --- Starting and difficulty ------------------------------------------------------------

void cHintAnimal::Start() {
  // A cat on show means the machine already runs. ShowHints(false) clears mCurrent, which is what
  // lets a later Start through.
  if (mCurrent) return;
  mFillRestart = true;
  mLastCharge = Charge();
  // The exact comparison holds because Tick caps the charge at 1.0f. A charge already full goes
  // straight to kReady, past kAppearing, so the ready sound isn't played again.
  if (Charge() == 1.0f) {
    mPanel->GetAnimationController().Play(Ids().complete);
    mPanel->GetAnimationController().SetTime(Ids().complete, 1.0f);
    mState = kReady;
  } else {
    mState = kWaiting;
  }
  mCurrent = nullptr;
  mIdleTimer = NewIdleTime();
  // With the timer just set, this zero-length step picks an ordinary idle and puts a cat on show
  // at once.
  Update(0.0f);
}

void cHintAnimal::ApplyDifficulty() {
  const cGameProfile* record = cGameProfile::Current();
  const int difficulty = record ? record->mDifficulty : -1;
  cGameObject* labels = mButton ? mButton->GetParent() : nullptr;
  cGameObject* hintText = labels ? labels->FindDescendantByMarker("hint_text") : nullptr;
  cGameObject* skipText = labels ? labels->FindDescendantByMarker("skip_text") : nullptr;
  auto showLabels = [&](bool shown) {
    if (hintText) hintText->SetVisible(shown);
    if (skipText) skipText->SetVisible(shown);
  };
  mNoHint = false;
  // Hard: no hints at all. Tick stops filling while mNoHint is set, so the recharge time is left
  // as it was.
  if (difficulty == 2) {
    mNoHint = true;
    if (mButton) mButton->SetEnabled(false);
    showLabels(false);
    RestartFill();
    return;
  }
  // A full gauge is left alone, since Tick doesn't set it again once the full charge has been
  // handled.
  if (Charge() < 1.0f) RestartFill();
  showLabels(true);
  if (mButton) mButton->SetEnabled(true);
  // Medium takes 120 seconds for a full charge; easy and "none chosen" (-1) take 60.
  mRechargeTime = difficulty == 1 ? 120.0f : 60.0f;
}

// Hiding stops only the cat; the charge goes on filling in Tick. Showing again goes through Start,
// which picks the state from the charge reached meanwhile, but only if the machine had left
// kNotStarted before.
void cHintAnimal::ShowHints(bool show) {
  if (show == mHintsShown) return;
  mHintsShown = show;
  if (show) {
    if (mState != kNotStarted) Start();
    return;
  }
  for (cGameObject* cat : mCats) {
    if (cat) cat->SetVisible(false);
  }
  mCurrent = nullptr;
}

// --- The frame --------------------------------------------------------------------------

void cHintAnimal::Tick(float dt) {
  Update(dt);
  // The charge fills while the player can act, whether or not the cat is shown.
  if (!gGame || !gGame->IsInteractive() || mNoHint) return;
  float charge = Charge();
  // A full charge is worked through once and then skipped. mLastCharge holds the value before this
  // frame's gain, so the frame after the charge reaches 1 still passes here.
  if (charge >= 1.0f && charge == mLastCharge) return;
  mLastCharge = charge;
  if (charge < 1.0f) {
    // With 60 seconds to fill, a charge of 0.5 and a dt of 0.6 give 0.51. The cap makes the last
    // step land on exactly 1.0f, which the equality tests rely on.
    charge = std::min(charge + dt / mRechargeTime, 1.0f);
    SetCharge(charge);
    // Once per refill: the flag is raised again when the charge is full.
    if (mFillRestart) {
      mFillRestart = false;
      RestartFill();
    }
  } else {
    charge = 1.0f;
    SetCharge(charge);
  }
  mPanel->GetAnimationController().SetTime(Ids().fill, charge);
  // In kReady the cat is already out, so its entrance and sound aren't repeated.
  if (charge == 1.0f && mState != kReady) {
    mState = kAppearing;
    mFillRestart = true;
  }
}

// The index must be below kCatCount. The result is null when the scene lacks that cat; Update then
// has no animation to wait for.
cGameObject* cHintAnimal::ShowOnly(int index) {
  for (int i = 0; i < kCatCount; ++i) {
    if (mCats[i]) mCats[i]->SetVisible(i == index);
  }
  return mCats[index];
}

// First corrects the state from the charge, then waits for the current cat's "show" to end, and
// only then takes one step of the machine and plays the next cat.
void cHintAnimal::Update(float dt) {
  if (!mHintsShown) return;
  const float charge = Charge();
  if (!mNoHint) {
    // Clearing mCurrent opens the wait below, so a change of charge cuts the running idle short
    // instead of waiting for its end.
    if (mState == kWaiting && charge >= 1.0f) {
      mState = kAppearing;
      mCurrent = nullptr;
    } else if (mState == kReady && charge < 1.0f) {
      mState = kDisappearing;
      mCurrent = nullptr;
    }
  } else if (mState == kNotStarted) {
    mState = kAppearing;
    mCurrent = nullptr;
  }
  // The timer also runs while an animation plays, so a special idle falls due in between and is
  // shown at the next free step.
  mIdleTimer -= dt;
  if (mCurrent && mCurrent->GetAnimationController().IsPlaying(Ids().show)) return;
  cAnimationController& panel = mPanel->GetAnimationController();
  switch (mState) {
    case kWaiting:
      if (mIdleTimer < 0.0f) {
        mCurrent = ShowOnly(kInIdleHard);
        mIdleTimer = NewIdleTime();
      } else {
        mCurrent = ShowOnly(kInIdleSoft);
      }
      // With hints on, the check at the top has already moved a full charge out of this state;
      // this step matters on hard, where that check is skipped.
      if (charge >= 1.0f) mState = kAppearing;
      break;
    case kAppearing:
      mCurrent = ShowOnly(kAppear);
      if (mReadySound) cSnd::Instance()->GetEffects().Play(mReadySound, false);
      panel.Play(Ids().complete);
      panel.SetTime(Ids().fill, 1.0f);
      mState = kReady;
      break;
    case kReady:
      if (mIdleTimer < 0.0f) {
        // Remainders 5 to 9 give the paw, 0 to 4 the moth: even odds.
        mCurrent = ShowOnly(Rand() % 10 >= 5 ? kOutPaw : kOutMoth);
        mIdleTimer = NewIdleTime();
      } else {
        mCurrent = ShowOnly(kOutIdleSoft);
      }
      if (charge < 1.0f && !mNoHint) mState = kDisappearing;
      break;
    // Runs for one step: the next one waits for this animation to end and then finds kWaiting,
    // with the gauge back at empty.
    case kDisappearing:
      mCurrent = ShowOnly(kDisappear);
      mState = kWaiting;
      RestartFill();
      panel.SetTime(Ids().fill, 0.0f);
      break;
    default:
      break;
  }
  // Also plays again when the same cat was picked, which is how an idle repeats.
  if (mCurrent) mCurrent->GetAnimationController().Play(Ids().show);
}

// --- The click and the hint request -----------------------------------------------------

void cHintAnimal::OnClickThunk(void* user, cGameObject* sender) { static_cast<cHintAnimal*>(user)->OnClick(sender); }

void cHintAnimal::OnClick(cGameObject*) {
  // Only a full charge makes the click count, both for a hint and for skipping a minigame.
  if (Charge() < 1.0f) return;
  if (mHintSound) cSnd::Instance()->GetEffects().Play(mHintSound, false);
  if (!gGame || !gGame->GetCurrentMinigame()) {
    if (RequestHint()) {
      // Stopping the animations ends the wait in Update, so the cat leaves on its next step.
      mState = kDisappearing;
      if (mCurrent) mCurrent->GetAnimationController().StopAll();
    }
    // A scripted minigame in the panel's minigame mode ends on a full-charge click.
    if (gGame) gGame->FireEvent("on_minigame_won");
    return;
  }
  mPanel->FireEvent(cNameId("on_skip_mg"));
}

// Repeated requests queue the dialogue only once while it is still waiting.
void cHintAnimal::QueueNoHints() {
  cGameProfile* record = cGameProfile::Current();
  const cGameProfile::cStringPair pair("global", "no_hints");
  if (record && std::find(record->mDialogQueue.begin(), record->mDialogQueue.end(), pair) == record->mDialogQueue.end())
    record->mDialogQueue.push_back(pair);
}

// Tries the hidden-object list first, then a marker from the hint actions. It doesn't test the
// charge itself; OnClick does that, so a request repeated after a zoom still works with the charge
// spent.
bool cHintAnimal::RequestHint() {
  cGameProfile* record = cGameProfile::Current();
  cGameLocation* active = cIspyManager::TargetLocation();
  if (!record || !active) return false;
  auto* ispy = static_cast<cIspyManager*>(mPanel->GetIspyManager());
  if (ispy && ispy->IsListActive() && ispy->ShowHint()) {
    SetCharge(0.0f);
    return true;
  }
  // Tested before the search, so a refusal for too many markers costs no charge.
  if (mPanel->GetHintMarkers().size() >= cGamePanel::kMaxHintMarkers) return false;
  // The first search never leads back to where the player came from; the second may.
  const std::string name = active->GetName().GetString();
  std::deque<cNameId> trail = {active->GetName(), cNameId(record->mPreviousLocation)};
  cHintAction found;
  bool any = record->NextHint(name, found, trail);
  // An answer that only points the way is searched for again with the previous location allowed.
  // The second search then decides, even when it finds nothing.
  if (!any || found.hintResult == cHintAction::kOpen || found.hintResult == cHintAction::kLoc) {
    trail.assign(1, active->GetName());
    any = record->NextHint(name, found, trail);
  }
  if (!any) {
    QueueNoHints();
    return false;
  }
  cGameObject* object = active->FindObject(found.hintObject);
  if (!object) return false;
  bool given = false;
  switch (found.action) {
    case cHintAction::kPick:
    case cHintAction::kUse:
    case cHintAction::kUseLoc:
      // Spent before the zoom below can end this call early; the repeated request then only has
      // the marker left to place.
      SetCharge(0.0f);
      given = true;
      break;
    case cHintAction::kLoc:
      QueueNoHints();
      break;
    default:  // "open" points the way and keeps the charge
      break;
  }
  // A zoomed-in view zooms out first; the handler asks again once it has.
  cZoomer* zoomer = active->GetZoomer();
  if (zoomer && !zoomer->ZoomOut(mPanel->GetRepeatHintHandler())) return given;
  // The marker exists only once it has its place, so a zoom in between leaks none.
  cGameObject* marker = new cGameObject(Ids().hint, nullptr);
  // A "loc" marker gets neither look nor animation, yet it is still placed and counts towards the
  // limit.
  if (found.action != cHintAction::kLoc) {
    if (cSceneResource* look = mPanel->GetHintTemplate()) marker->ApplyDescription(look->GetRoot());
    marker->GetAnimationController().Play(Ids().hint);
  }
  // Drawn with the place it points into: a close-up sorts above its location.
  marker->SetSortKey(active->GetSortKey(), true);
  // Row 3 of the matrix holds the position. Only x and y are taken: an object at (200, 150, 40)
  // gets its marker at (200, 150, -1500).
  const cMatrix& world = object->GetWorldMatrix();
  cMatrix place;
  place.SetTranslation(cVector3(world.m[3][0], world.m[3][1], kMarkerDepth));
  marker->SetWorldMatrix(place);
  cGameScene* scene = cGameScene::Instance();
  scene->QueueReparent(marker, scene->GetRoot(), cObjectDelegatePtr());
  mPanel->GetHintMarkers().push_back(marker);
  return given;
}
