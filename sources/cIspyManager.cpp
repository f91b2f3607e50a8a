// Sections: construction, the frame (standby, penalty, list build), entries, clicks and
// finds, ending a list, hints.
#include "sources/cIspyManager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "game_scene/source/object/cSceneResource.h"
#include "game_scene/source/object/cVisual.h"
#include "game_scene/source/object/cZoomer.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"
#include "sources/cItemTrail.h"

// Runs the search round of a location: a list of object names the player must find and click.
// BuildList turns the location's saved record into clickable objects and a count per display text,
// and the text rows follow the iteration order of those counts. OnClick picks the object under the
// pointer and OnItemFound lowers its count, updates the record and sends a trail to its row. When
// the last object is gone, Update waits for the item trails to land before NextPanel erases the
// record and runs the location's end function. That function may request a new list, which Update
// then builds in the same frame.
static const char kLogSource[] = "..\\..\\sources\\cIspyManager.cpp";

namespace {

// Codes that OnClick passes to IsKeyPressed; the three keys count only when the profile manager
// reports cheat mode, the button always.
constexpr int kF3 = 61;
constexpr int kSpace = 57;
constexpr int kEnter = 256;
constexpr int kLeftButton = 512;

struct cIspyIds {
  cNameId effect{"effect"};
  cNameId hintIspy{"hint_ispy"};
  cNameId wrongClick{"wrong_click"};
  cNameId wrong{"wrong"};
  cNameId complete{"complete"};
  cNameId showPanel{"show_ispy_panel"};
  cNameId hidePanel{"hide_ispy_panel"};
  cNameId newPanel{"new_ispy_panel"};
  cNameId sparkle{"ispy_f"};
  cNameId hint{"hint"};
  cNameId field{"field_1"};
  cNameId cursor{"cursor"};
  cNameId wrongCursor{"cur_wrong_click"};
  cNameId ispy{"ispy"};
};

// The names are built on the first call and shared from then on, so no cNameId here is constructed
// during static initialisation.
const cIspyIds& Ids() {
  static const cIspyIds ids;
  return ids;
}

cGameObject* NewHiddenEffect(cGameObject* parent) {
  cGameObject* effect = new cGameObject(Ids().effect, parent);
  ApplySceneResource(effect, Ids().hintIspy);
  effect->SetVisible(false);
  return effect;
}

// Gives 0 for a null object and for text that doesn't start with a number, as atoi does.
std::int32_t IntProperty(const cGameObject* object, const char* name) {
  return object ? std::atoi(object->GetProperties().Get(name).ToString().c_str()) : 0;
}

// Alpha only chooses between two fixed colours: 1 or more gives opaque white, and any lower value,
// 0.9 as much as 0.4, gives the dimmed one.
void SetTextColor(cGameObject* entry, float alpha) {
  SetObjectString(entry, "text_color", alpha < 1.0f ? "1 1 1 0.4" : "1 1 1 1");
}

// The translation sits in row 3 of the matrix. A smaller z is nearer the viewer, which is how
// OnClick ranks overlapping objects.
float WorldZ(cGameObject* object) { return object->GetWorldMatrix().m[3][2]; }

cVector3 WorldPosition(cGameObject* object) {
  const cMatrix& world = object->GetWorldMatrix();
  return cVector3(world.m[3][0], world.m[3][1], world.m[3][2]);
}

// Accepts null, so it can serve as the predicate in ShowHint without a separate check.
bool IsUsable(const cGameObject* object) {
  return object && object->HasFlags(cGameObject::kVisibleInTree | cGameObject::kEnabledInTree);
}

// The last component of a backslash path.
std::string OwnName(const std::string& path) {
  // For example, "room\shelf\lamp" gives "lamp"; a name without a backslash comes back whole.
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

template <typename List>
void AppendOnce(List& list, const std::string& value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(value);
}

}  // namespace

// --- Construction -----------------------------------------------------------------------

std::unique_ptr<cPanelIspyManager> CreateIspyManager(cGamePanel* panel) { return std::make_unique<cIspyManager>(panel); }

// The panel must not be null, but its "ispy_panel" child may be: the fonts are then 0 and
// LayoutPanel finds no rows. Without the wrong-click resource mWrongWindow stays null, which turns
// the miss penalty off.
cIspyManager::cIspyManager(cGamePanel* panel) : mPanel(panel) {
  mHintEffect = NewHiddenEffect(mPanel);
  mListPanel = mPanel->FindChild("ispy_panel");
  mUsualFont = IntProperty(mListPanel, "usual_font_id");
  mInteractiveFont = IntProperty(mListPanel, "interactive_font_id");
  // A fixed pool: a hidden sparkle is free, OnItemFound shows one, and Update hides it again once
  // its animation ends.
  for (int i = 0; i < kSparkleCount; ++i) mSparkles.push_back(NewHiddenEffect(mPanel));
  mFoundSound.SetByName("found_item");
  mMissSound.SetByName("missclick");
  cResourcePtr<cSceneResource> wrong;
  wrong.SetById(Ids().wrongClick);
  if (wrong && wrong->GetRoot()) {
    mWrongWindow = new cPopupWindow(Ids().wrong, mPanel);
    mWrongWindow->ApplyDescription(wrong->GetRoot());
    mWrongWindow->SetSortKey(2, true);
  }
  mHintDelegate = MakeFunctionDelegate(&cIspyManager::OnHintDelegate, static_cast<void*>(this));
}

// The children belong to the panel's tree and go with it.
cIspyManager::~cIspyManager() = default;

// Worked out afresh on each call, so the record and the searched objects follow the window the
// player has open. Null without a game or a current location.
cGameLocation* cIspyManager::TargetLocation() {
  cGameLocation* current = gGame ? gGame->GetCurrentLocation() : nullptr;
  if (!current) return nullptr;
  // The open chain may end in a window that is not a location (a minigame).
  cGameLocation* top = dynamic_cast<cGameLocation*>(cPopupWindow::GetTopChild(current));
  return top ? top : current;
}

std::u16string cIspyManager::DisplayText(cNameId name) {
  return cTextManager::Instance()->GetText(cTextKey(Ids().ispy, Ids().ispy, name));
}

// The result points into the profile's map, so it is dead once NextPanel erases the record; fetch
// it again instead of keeping it.
cIspyRecord* cIspyManager::TargetRecord() const {
  cGameProfile* record = cGameProfile::Current();
  cGameLocation* location = TargetLocation();
  if (!record || !location) return nullptr;
  auto found = record->mIspyRecords.find(location->GetName().GetString());
  return found == record->mIspyRecords.end() ? nullptr : &found->second;
}

// --- The frame --------------------------------------------------------------------------

void cIspyManager::Update(float dt) {
  // A negative timer means the event has already fired. BuildList sets it back to zero, so each
  // built list fires it at most once.
  if (mStandbyTimer >= 0.0f && !mClickables.empty()) {
    mStandbyTimer += dt;
    if (mStandbyTimer > kStandbySeconds) {
      mStandbyTimer = -1.0f;
      if (gGame) gGame->FireEvent("onIspyStandby");
    }
  }
  for (cGameObject* sparkle : mSparkles) {
    if (sparkle->IsVisible() && !sparkle->GetAnimationController().IsAnyPlaying()) sparkle->SetVisible(false);
  }
  // Ending the old list comes before the refresh test below, because the end function may ask for
  // a new list. While a finished list still waits for its trails, mComplete holds that refresh
  // back.
  if (mComplete && !HasItemTrails()) NextPanel();
  UpdateMissPenalty(dt);
  cGameProfile* record = cGameProfile::Current();
  if (record && record->mIspyRefresh && !mComplete && gGame && gGame->GetCurrentLocation()) BuildList();
}

// Works in two phases. With the window open it only waits for the window's and the cursor's
// animations to finish, then gives the cursor back. Otherwise it counts misses in consecutive
// spans. A difficulty of 0 or less skips both.
void cIspyManager::UpdateMissPenalty(float dt) {
  cGameProfile* record = cGameProfile::Current();
  if (!mWrongWindow || !record || record->mDifficulty <= 0) return;
  cCursor* cursor = cCursor::Instance();
  if (mWrongWindow->IsOpen()) {
    cGameObject* shape = cursor->GetCurrentSoftware();
    if (!mWrongWindow->GetAnimationController().IsAnyPlaying() &&
        !(shape && shape->GetAnimationController().IsAnyPlaying())) {
      cursor->SetLocked(false);
      cursor->SetCursor(Ids().cursor);
      mWrongWindow->Hide();
    }
    return;
  }
  mMissTimer += dt;
  // The spans don't slide: when one runs out its misses are dropped, even if the limit was reached
  // in that same frame, so misses on either side of the boundary never add up. A find also
  // restarts the span.
  if (mMissTimer > kMissSpan) {
    mMissCount = 0;
    mMissTimer = 0.0f;
  } else if (mMissCount >= kMissLimit) {
    if (mMissSound) cSnd::Instance()->GetEffects().Play(mMissSound, false);
    cursor->SetCursor(Ids().wrongCursor);
    cursor->SetEnabled(false);
    cursor->SetLocked(true);
    mWrongWindow->Show();
    mMissTimer = 0.0f;
    mMissCount = 0;
  }
}

void cIspyManager::BuildList() {
  cGameProfile* profile = cGameProfile::Current();
  cPopupWindow* panel = mPanel;
  mMissTimer = 0.0f;
  mMissCount = 0;
  panel->GetAnimationController().Play(Ids().complete);
  panel->GetAnimationController().Stop(Ids().complete);
  mStandbyTimer = 0.0f;
  mComplete = false;
  // Cleared before the record is looked up: if it stayed set when there is no record, Update would
  // call this again every frame.
  profile->mIspyRefresh = false;
  mAddedNames.clear();
  mClickables.clear();
  cIspyRecord* record = TargetRecord();
  if (!record) {
    ClearList();
    return;
  }
  cGameLocation* location = TargetLocation();
  // Only the numbers are reset and the texts stay, so a rebuild in the middle of a round keeps
  // finished rows in place. With lamp at 0 and key at 1, a rebuild that lists only the key still
  // shows lamp as done.
  for (auto& count : mCounts) count.second = 0;
  // An object the location lacks could never be clicked: it stays out of the list, so
  // the round can always complete.
  auto missing = [location](const std::string& name) {
    LOG(kLogPlain, "ispy object %s missing in %s, skipped\n", name.c_str(), location->GetName().GetString().c_str());
  };
  for (const std::string& path : record->chosenItems) {
    cGameObject* object = location->FindObject(path);
    if (!object) {
      missing(path);
      continue;
    }
    const std::u16string text = DisplayText(cNameId(OwnName(path)));
    // A missing text is only logged; the object stays in the list and can be clicked.
    if (text.empty()) LOG(kLogLocated, "object description missing %s\n", object->GetName().GetString().c_str());
    mClickables.push_back(object);
    // Objects with the same display text share one row: two lamps make a single entry with count
    // 2.
    ++mCounts[text];
    mChosenPaths[object] = path;
  }
  for (const std::string& name : record->addedItems) {
    cGameObject* object = location->FindDescendantByMarkerId(cNameId(name));
    if (!object) {
      missing(name);
      continue;
    }
    mAddedNames[object] = name;
    mClickables.push_back(object);
    ++mCounts[DisplayText(cNameId(name))];
  }
  // emplace leaves an existing text alone, so a row that still has objects to find keeps its
  // count; only texts not yet present come in at 0, as finished.
  for (const std::string& found : record->foundItems) mCounts.emplace(DisplayText(cNameId(OwnName(found))), 0);
  for (cGameObject* entry : mEntries) SetTextColor(entry, 1.0f);
  // Must come before the rows are filled, as it replaces mEntries with the text rows of the chosen
  // field.
  if (!mClickables.empty()) LayoutPanel(record->listField.empty() ? Ids().field : cNameId(record->listField));
  SetEntryText(true);
  // Interactive objects are matched by display text, not by name, since a row stands for a text
  // and may cover several objects.
  std::vector<std::u16string> interactive;
  for (const std::string& name : record->interactiveObjects) interactive.push_back(DisplayText(cNameId(name)));
  std::size_t position = 0;
  for (const auto& count : mCounts) {
    if (position >= mEntries.size()) break;
    const bool isInteractive = std::find(interactive.begin(), interactive.end(), count.first) != interactive.end();
    SetObjectInt(mEntries[position++], "font_id", isInteractive ? mInteractiveFont : mUsualFont);
  }
  if (mClickables.empty()) {
    // Nothing to find hides the panel without running the end function. A panel already showing
    // from the previous list skips the show animation, and the inventory bar is then already
    // disabled.
    ClearList();
  } else if (!mShown) {
    mShown = true;
    panel->GetAnimationController().Play(Ids().showPanel);
    EnableInventoryPanel(false);
  }
}

// --- Entries ----------------------------------------------------------------------------

void cIspyManager::LayoutPanel(cNameId field) {
  cGameObject* panels = mListPanel ? mListPanel->FindChild("panels") : nullptr;
  // Cleared first, so that without a "panels" child no rows of an earlier layout remain in use.
  mEntries.clear();
  if (!panels) return;
  for (cGameObject* child : panels->GetChildren()) {
    if (child->GetName() == field) {
      child->SetVisible(true);
      child->FindNumberedChildren(mEntries, "ispy_text_", 1);
    } else {
      child->SetVisible(false);
    }
  }
}

void cIspyManager::CompleteEntry(cGameObject* entry) {
  entry->GetAnimationController().Play(Ids().complete);
  SetTextColor(entry, 0.4f);
}

// Walks rows and counts side by side: row n shows the n-th text and spare rows are blanked. A
// count of 3 reads "Lamp x 3", while 1 or 0 reads just "Lamp".
void cIspyManager::SetEntryText(bool initial) {
  auto count = mCounts.begin();
  for (cGameObject* entry : mEntries) {
    if (count == mCounts.end()) {
      SetObjectString(entry, "text", "");
      continue;
    }
    std::string text = WideToUtf8String(count->first);
    if (count->second > 1) text += " x " + std::to_string(count->second);
    SetObjectString(entry, "text", text);
    // On a fresh build, rows already finished are dimmed and their animation is moved on at once
    // instead of playing from the start. During play OnItemFound completes the row itself, so
    // initial is false there.
    if (initial && count->second <= 0) {
      CompleteEntry(entry);
      entry->GetAnimationController().SetTime(Ids().complete, 1.0f);
    }
    ++count;
  }
}

// Uses the same order as SetEntryText, so a text's position in mCounts is its row. Adding or
// removing a text without refilling the rows would point finds at the wrong one. Null when the
// text is unknown or lies beyond the last row.
cGameObject* cIspyManager::EntryOf(const std::u16string& text) const {
  auto found = mCounts.find(text);
  if (found == mCounts.end()) return nullptr;
  const auto position = static_cast<std::size_t>(std::distance(mCounts.begin(), found));
  return position < mEntries.size() ? mEntries[position] : nullptr;
}

// --- Clicks and finds -------------------------------------------------------------------

bool cIspyManager::OnClick(cGameObject*& target) {
  if (mWrongWindow && mWrongWindow->IsOpen()) return true;
  if (mClickables.empty()) return false;
  cWin32Input* input = cWin32Input::Instance();
  if (cProfileManager::Instance()->IsCheat()) {
    if (input->IsKeyPressed(kF3) || input->IsKeyPressed(kSpace)) NextPanel();
    // Checked again because NextPanel, just above, may have emptied the list, and front() needs an
    // element.
    if (input->IsKeyPressed(kEnter) && !mClickables.empty()) {
      OnItemFound(mClickables.front());
      return true;
    }
  }
  cGameProfile* record = cGameProfile::Current();
  // A pending refresh means the list no longer matches the record; objects can't be picked until
  // Update has rebuilt it.
  if (record && record->mIspyRefresh) return false;
  if (!input->IsKeyPressed(kLeftButton)) return false;
  cGameObject* hit = nullptr;
  for (cGameObject* object : mClickables) {
    if (!IsUsable(object)) continue;
    if (!object->GetCollisionShape().HitTest(object->GetLocalPickRay())) continue;
    if (!hit || WorldZ(object) < WorldZ(hit)) hit = object;
  }
  if (!hit) {
    // A click counts as a miss only if it hit neither a listed object nor any other target.
    if (!target) ++mMissCount;
    return false;
  }
  // Something strictly in front of the object keeps the click, and this is neither a find nor a
  // miss. At equal depth the listed object wins.
  if (target && WorldZ(target) < WorldZ(hit)) return false;
  mMissCount = 0;
  mMissTimer = 0.0f;
  target = hit;
  OnItemFound(hit);
  return true;
}

void cIspyManager::OnItemFound(cGameObject* object) {
  if (mFoundSound) cSnd::Instance()->GetEffects().Play(mFoundSound, false);
  mPanel->AddFade(true, object);
  // Takes the first free sparkle. When all are busy the find goes ahead without one.
  for (cGameObject* sparkle : mSparkles) {
    if (sparkle->IsVisible()) continue;
    sparkle->GetAnimationController().Play(Ids().sparkle);
    sparkle->SetVisible(true);
    cVector3 position = WorldPosition(object);
    // Moves the sparkle in front of the object, as a smaller z is nearer: an object at 250 gets
    // its sparkle at 150.
    position.z -= 100.0f;
    cMatrix place;
    place.SetTranslation(position);
    sparkle->SetWorldMatrix(place);
    break;
  }
  // The row is ticked off only if this text equals the one BuildList counted the object under.
  const std::u16string text = DisplayText(object->GetName());
  cGameObject* entry = EntryOf(text);
  bool complete = false;
  auto count = mCounts.find(text);
  if (count != mCounts.end()) {
    // Decrements first, then compares: going from 2 to 1 leaves the row open, going from 1 to 0
    // finishes it.
    complete = --count->second <= 0;
    if (complete && entry) CompleteEntry(entry);
  }
  cGameLocation* location = TargetLocation();
  cGameObject* source = object;
  // A child of "full_items" with the object's name, if there is one, supplies the model and
  // starting place of the trail instead of the object itself.
  if (cGameObject* full = location ? location->FindObject("full_items") : nullptr) {
    if (cGameObject* child = full->FindChildById(object->GetName())) source = child;
  }
  // Without an entry to fly to, the find is delivered at once: nothing travels.
  if (entry) StartTrail(source, entry);
  if (cIspyRecord* record = TargetRecord()) {
    auto added = mAddedNames.find(object);
    auto chosen = mChosenPaths.find(object);
    // Each found object leaves its pending list, but foundItems gets a name only when the row is
    // finished. Of two lamps only the second is stored, which is enough for BuildList to restore
    // the row at 0.
    if (added != mAddedNames.end()) {
      if (complete) AppendOnce(record->foundItems, added->second);
      record->addedItems.remove(added->second);
    } else if (chosen != mChosenPaths.end()) {
      if (complete) AppendOnce(record->foundItems, chosen->second);
      record->chosenItems.remove(chosen->second);
    }
  }
  mClickables.erase(std::remove(mClickables.begin(), mClickables.end(), object), mClickables.end());
  SetEntryText(false);
  // Only marks the round as over; Update calls NextPanel once no trails are left.
  if (mClickables.empty()) mComplete = true;
}

// --- Ending a list ----------------------------------------------------------------------

void cIspyManager::NextPanel() {
  // With no finished round and nothing left to find there is no round to end, so a repeated call
  // can't run the end function twice.
  if (!mComplete && mClickables.empty()) {
    mComplete = false;
    return;
  }
  cGameProfile* profile = cGameProfile::Current();
  cGameLocation* location = TargetLocation();
  // Erased before the end function runs, so a record found afterwards under this location's name
  // is a new one that the function added.
  if (profile && location) profile->mIspyRecords.erase(location->GetName().GetString());
  mAddedNames.clear();
  mChosenPaths.clear();
  mCounts.clear();
  // A list ended early (the cheat key) leaves nothing clickable behind it.
  mClickables.clear();
  // The round has ended before its function runs: a function that leaves the location
  // or the game resets this manager, which must find no complete round to end again.
  mComplete = false;
  if (profile && location) {
    auto found = profile->mLocationRecords.find(location->GetName());
    // The function name is passed as a copy, so it stays valid even if the called function changes
    // the location records.
    if (found != profile->mLocationRecords.end() && !found->second.ispyEndFunction.empty())
      location->CallFunction(std::string(found->second.ispyEndFunction));
  }
  cAnimationController& animations = mPanel->GetAnimationController();
  // A new list for the same location keeps the panel up and the inventory bar disabled, and mShown
  // stays true so BuildList doesn't play the show animation again. Otherwise the panel hides and
  // the bar comes back.
  if (profile && location && profile->mIspyRefresh && profile->mIspyRecords.count(location->GetName().GetString())) {
    animations.Play(Ids().complete);
    animations.Stop(Ids().complete);
    animations.Play(Ids().newPanel);
  } else {
    animations.Play(Ids().hidePanel);
    mShown = false;
    EnableInventoryPanel(true);
  }
  for (cGameObject* sparkle : mSparkles) sparkle->SetVisible(false);
  CloseMessageBox();
  mComplete = false;
}

// Takes the list off the screen without erasing the record or running the end function, unlike
// NextPanel.
void cIspyManager::ClearList() {
  mComplete = false;
  mClickables.clear();
  mCounts.clear();
  for (cGameObject* entry : mEntries) SetObjectString(entry, "text", "");
  cCursor* cursor = cCursor::Instance();
  if (mShown) {
    EnableInventoryPanel(true);
    mPanel->GetAnimationController().Play(Ids().hidePanel);
    mShown = false;
    cursor->SetCursor(Ids().cursor);
  }
  // The window is closed here and not by UpdateMissPenalty, so the cursor lock taken with the
  // penalty has to be released here too.
  if (mWrongWindow && mWrongWindow->IsOpen()) {
    cursor->SetLocked(false);
    cursor->SetCursor(Ids().cursor);
    mWrongWindow->SetVisible(false);
  }
  mPanel->GetAnimationController().Play(Ids().complete);
  mPanel->GetAnimationController().Stop(Ids().complete);
}

// A copy of the source's model flies to the entry; it carries no item for the bar.
void cIspyManager::StartTrail(cGameObject* source, cGameObject* entry) {
  // Stays empty when the source has no visual or no model; the trail is still added, and the end
  // of the list still waits for it.
  cModelRefEx model;
  if (cVisual* visual = source->GetVisual()) {
    if (cModelRef* shown = visual->GetModel()) model.Assign(*shown);
  }
  mPanel->AddItemTrail(std::make_unique<cItemTrail>(std::string(), 0, model, source->GetWorldMatrix(), entry, false));
}

// Counts every trail on the panel, not just those from StartTrail, so an item flying to the bar
// also delays the end of the list.
bool cIspyManager::HasItemTrails() const { return !mPanel->GetItemTrails().empty(); }

void cIspyManager::EnableInventoryPanel(bool enabled) {
  if (cGameObject* bar = mPanel->GetInvPanel()) bar->SetEnabled(enabled);
}

// Ends a finished round at once, without waiting for its trails; an unfinished round is left as it
// is.
void cIspyManager::Reset() {
  if (mComplete) NextPanel();
}

// --- Hints ------------------------------------------------------------------------------

void cIspyManager::OnHintDelegate(void* user, cGameObject*) { static_cast<cIspyManager*>(user)->ShowHint(); }

// Picks the first usable object in list order, so repeated hints show the same one until it is
// found or becomes unusable. False means there is nothing to hint at; true is also returned while
// the zoomer is still moving and the effect has yet to be placed.
bool cIspyManager::ShowHint() {
  auto usable = std::find_if(mClickables.begin(), mClickables.end(), IsUsable);
  if (usable == mClickables.end()) return false;
  cGameObject* object = *usable;
  mHintEffect->SetVisible(true);
  mHintEffect->GetAnimationController().Play(Ids().hint);
  cGameLocation* location = TargetLocation();
  cZoomer* zoomer = location ? location->GetZoomer() : nullptr;
  // While the zoomer moves, the effect waits for it: the delegate asks again at the end.
  if (!zoomer || zoomer->ZoomIn(WorldPosition(object), mHintDelegate)) {
    // Only the object's place: its world matrix also carries its size, which would
    // scale the effect's own size a second time.
    cMatrix place;
    place.SetTranslation(WorldPosition(object));
    mHintEffect->SetWorldMatrix(place);
  }
  return true;
}
