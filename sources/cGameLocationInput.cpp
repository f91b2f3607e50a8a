// The input side of cGameLocation: the click road of the game, from the object under the
// pointer and the cursor it shows, through the hidden-object manager and the close-up's
// click beside it, to the script's click and inventory functions and the wrong-click
// comment; and the object a location hangs on the cursor.
#include <algorithm>
#include <list>
#include <string>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "game_scene/source/object/cTransform.h"
#include "script/source/cScriptState.h"
#include "sources/cDialogManager.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cItemsFoundWindow.h"

namespace {

const char kWrongClickGroup[] = "wrong_click";

// The pointer's scene point lies within the object's bounds on x and y.
bool PointerWithin(cGameObject* object) {
  // A null object or empty bounds counts as a miss, so callers pass an optional object unchecked.
  // The edges themselves count as inside.
  if (!object) return false;
  const cBox& bounds = object->GetWorldBounds();
  if (bounds.IsEmpty()) return false;
  const cVector3 point = GetCursorPoint();
  return point.x >= bounds.min.x && point.x <= bounds.max.x && point.y >= bounds.min.y && point.y <= bounds.max.y;
}

// Appends a dialogue to the current profile's queue, or does nothing without a profile. A pair of
// group and name that is already waiting is not added again, so repeated clicks cannot pile up the
// same comment.
void QueueDialog(const std::string& group, const std::string& name) {
  cGameProfile* profile = cGameProfile::Current();
  if (!profile) return;
  const cGameProfile::cStringPair entry(group, name);
  std::list<cGameProfile::cStringPair>& queue = profile->mDialogQueue;
  if (std::find(queue.begin(), queue.end(), entry) == queue.end()) queue.push_back(entry);
}

// The generic comments "wrong_0", "wrong_1", ...: counted once they exist.
int sGenericComments = 0;

// Zero doubles as "not counted yet", so the count is tried again on each call until a table with
// comments is there.
int GenericCommentCount(cDialogManager* dialogs) {
  if (sGenericComments == 0 && dialogs) {
    // Names are probed upwards from 0 and the first gap ends the count: with wrong_0, wrong_1 and
    // wrong_3 the result is 2.
    for (int n = 0; dialogs->HasDialog(kWrongClickGroup, "wrong_" + std::to_string(n)); ++n) ++sGenericComments;
  }
  return sGenericComments;
}

}  // namespace

void ForgetWrongClickCount() { sGenericComments = 0; }

// One input pass. The early exits come in order of precedence, and each must leave the hover and
// cursor state fit for the next pass; only a pass that gets through them all can reach the script
// by way of DeliverClick.
bool cGameLocation::OnInput() {
  if (GetState() != kWorking || cItemsFoundWindow::Current()) return true;
  mInputMissed = false;
  if (mClosing) {
    mHoveredObject = nullptr;
    return true;
  }
  if (mOpenSubLocation) {
    mHoveredObject = nullptr;
    return false;
  }
  // Past this test gGame is not null, which DeliverClick relies on.
  if (!gGame || !gGame->IsInteractive() || gGame->GetCurrentMinigame()) {
    mHoveredObject = nullptr;
    SetPanelCursor("cursor");
    return false;
  }
  if (InputWentDown(kRightMouseButton) && mCursorObject) AttachCursor(std::string());
  cGamePanel* panel = Panel();
  cPanelIspyManager* ispy = panel ? panel->GetIspyManager() : nullptr;
  if (ispy && ispy->IsListActive()) {
    // A hidden exit takes no click: the round goes on where stopping would change nothing.
    const bool over = panel->IsExitShown() && panel->IsPointerOverExit();
    if (over && LeftButtonWentDown()) {
      Stop();
      return GetState() != kWorking;
    }
    if (over != mOverExit) {
      // Straight to the cursor service: the panel's remembered name stays as it was.
      cCursor::Instance()->SetCursor(cNameId(over ? "cur_down" : "cursor"));
      mOverExit = over;
    }
  }
  // The object on the cursor is let go here as well, which calls the script's "onReleaseCursor".
  if (mFirstFrame || (panel && PointerWithin(panel->GetClipRect()))) {
    AttachCursor(std::string());
    SetPanelCursor("cursor");
    return false;
  }
  if (panel && panel->IsPointerOverControls()) {
    mHoveredObject = nullptr;
    SetPanelCursor("cursor");
    return false;
  }
  // A forced click reuses the last clicked object wherever the pointer is now.
  cGameObject* target = mForcedClick ? mLastClicked : FindTarget();
  if (ClickBeside()) return false;
  mPointedObject = nullptr;
  if (ispy && ispy->OnClick(target)) return false;
  mPointedObject = target;
  // The cursor name is worked out only when the target changes; the exits above that clear
  // mHoveredObject make the next target count as new.
  if (target != mHoveredObject) {
    mHoveredObject = target;
    static const cNameId kCursorProperty("cursor");
    std::string cursor = "cursor";
    if (target && target->GetProperties().Has(kCursorProperty)) {
      const std::string named = target->GetProperties().Get(kCursorProperty).ToString();
      if (!named.empty()) cursor = named;
    }
    SetPanelCursor(cursor);
    // A sub-location open at the start of the pass has already returned above, so this catches one
    // opened during the pass.
    if (mOpenSubLocation) {
      AttachCursor(std::string());
      mHoveredObject = nullptr;
      SetPanelCursor("cursor");
    }
  }
  if (mCursorObject) {
    const cVector3 point = GetCursorPoint();
    // Starting from the saved matrix keeps the object's rotation and scale; only the translation
    // row is replaced. A pointer at (100, 200) puts the object at (170, 130, -1700).
    cMatrix world = mCursorMatrix;
    world.m[3][0] = point.x + kCursorOffsetX;
    world.m[3][1] = point.y + kCursorOffsetY;
    world.m[3][2] = kCursorDepth;
    mCursorObject->SetWorldMatrix(world);
  }
  const bool click = LeftButtonWentDown() || mForcedClick;
  if (!click || !target || !GetScript()) {
    // A real click that reaches no target drops the object from the cursor; a forced one does not.
    if (LeftButtonWentDown() && mCursorObject) AttachCursor(std::string());
    return false;
  }
  DeliverClick(target);
  return false;
}

// Only direct children of the object roots are candidates, and the smallest world z wins: of hits
// at z 3 and z -5, the second is taken.
cGameObject* cGameLocation::FindTarget() {
  cGameObject* nearest = nullptr;
  float nearestZ = 0.0f;
  for (cGameObject* root : mObjectRoots) {
    for (cGameObject* child : root->GetChildren()) {
      // The carried object follows the pointer and must not become the target of its own click.
      if (child == mCursorObject) continue;
      if (!child->HasFlags(kVisibleInTree | kEnabledInTree) || !HitTestObject(child)) continue;
      const float z = MatrixTranslationZ(child->GetWorldMatrix());
      // Strictly nearer only: the first one found wins a tie.
      if (!nearest || z < nearestZ) {
        nearest = child;
        nearestZ = z;
      }
    }
  }
  return nearest;
}

// True when the pass ends here; a close-up stopped by the click lets the click go on.
bool cGameLocation::ClickBeside() {
  cLocationRecord* record = GetRecord();
  if ((record && record->exitLocked) || sTopLevel == this || !mBackground || !LeftButtonWentDown()) return false;
  if (PointerWithin(mBackground)) return false;
  cGamePanel* panel = Panel();
  // These clicks are used up without closing the close-up: on its back object, on the panel, or
  // while a timeout function is still pending.
  if (PointerWithin(mBack) || (panel && HitTestObjectTree(panel)) || (record && !record->timeoutFunction.empty()))
    return true;
  Stop();
  if (cDialogManager* dialogs = gGame ? gGame->GetDialogManager() : nullptr) dialogs->CheckClick();
  return false;
}

// Needs a non-null target, a script and gGame, all checked by OnInput. An empty hand calls the
// record's click function with handle and object name; a held item calls the inventory function
// with the item's name added.
void cGameLocation::DeliverClick(cGameObject* target) {
  cGamePanel* panel = Panel();
  const std::string held = panel ? panel->GetHeldItem() : std::string();
  const std::string name = target->GetName().GetString();
  cGameObject* attached = mCursorObject;
  mLastClicked = target;
  // Cleared before the script runs, so a forced click the script asks for survives to the next
  // pass.
  mForcedClick = false;
  cLocationRecord* record = GetRecord();
  if (held.empty()) {
    if (record && !record->clickFunction.empty()) {
      cScriptState* script = GetScript();
      script->QueueNumberArg(static_cast<int>(mHandle));
      script->QueueStringArg(name);
      script->Call(record->clickFunction.c_str());
    }
  } else {
    // Unlocked first, so a lock found after the call was set during it.
    gGame->SetMouseLock(false);
    cInventory* slot = panel->GetHeldSlot();
    const int before = slot ? slot->GetCount() : 1;
    if (record && !record->inventoryFunction.empty()) {
      cScriptState* script = GetScript();
      script->QueueNumberArg(static_cast<int>(mHandle));
      script->QueueStringArg(name);
      script->QueueStringArg(held);
      script->Call(record->inventoryFunction.c_str());
    }
    // The script took the click only by locking the mouse or by changing the count.
    slot = panel->GetHeldSlot();
    if (!gGame->IsMouseLocked() && slot && slot->GetCount() == before) QueueWrongClick(held, name);
    // The item stays selected only if the mouse is locked and some of it is left.
    if (slot && (!gGame->IsMouseLocked() || slot->GetCount() <= 0)) panel->GetInventory().SelectItem(nullptr);
  }
  // An object the script has newly hung on the cursor during this click is kept.
  if (!gGame->IsMouseLocked() && mCursorObject && mCursorObject == attached) AttachCursor(std::string());
}

void cGameLocation::QueueWrongClick(const std::string& held, const std::string& target) {
  cDialogManager* dialogs = gGame ? gGame->GetDialogManager() : nullptr;
  // A comment for the exact pair comes first: item "key" on object "door" looks for "key_door".
  const std::string key = held + "_" + target;
  if (dialogs && dialogs->HasDialog(kWrongClickGroup, key)) {
    QueueDialog(kWrongClickGroup, key);
    return;
  }
  const int count = GenericCommentCount(dialogs);
  // The upper bound is exclusive: a count of 3 draws from wrong_0 to wrong_2.
  QueueDialog(kWrongClickGroup, "wrong_" + std::to_string(RandomIntRange(0, count)));
}

// A path that is not found acts like an empty one and releases the current object. Asking for the
// object already attached changes nothing and calls no script.
void cGameLocation::AttachCursor(const std::string& path) {
  cGameObject* object = path.empty() ? nullptr : FindObject(path);
  if (object == mCursorObject) return;
  if (mCursorObject) {
    cGameObject* released = mCursorObject;
    released->SetWorldMatrix(mCursorMatrix);
    // Cleared before the script call, so a release requested from within "onReleaseCursor" finds
    // nothing attached and returns at once.
    mCursorObject = nullptr;
    cScriptState* script = GetScript();
    if (script) {
      script->QueueNumberArg(static_cast<int>(mHandle));
      script->QueueStringArg(released->GetName().GetString());
      script->Call("onReleaseCursor");
    }
  }
  mCursorObject = object;
  cGamePanel* panel = Panel();
  // Saved before the pointer starts moving the object, so that release can put it back where it
  // was.
  if (object) mCursorMatrix = object->GetWorldMatrix();
  if (panel) panel->GetInventory().SetHeldItem(object ? path : std::string());
}
