/*
 * Shows the player's items as a bar of slots and keeps their counts in step with the progress
 * record. The model deals out a fixed set of slots: a free one gets an item, joins the bar and
 * goes back once its count is zero and its fade is over. Counts reach the record through the
 * slots, while SyncFromProfile rebuilds the bar from the record. Slots find the pointer themselves
 * and report hover and clicks to the model, which holds the selected item. The model must be
 * active before slots are constructed, and CapturePositions must run before any slot is moved.
 */
#include "sources/cInventory.h"

#include <algorithm>
#include <cmath>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "sources/cGameProfile.h"

namespace {

constexpr int kLeftButton = 512;
constexpr int kRightButton = 513;

cVector3 Translation(const cGameObject* object) {
  const cMatrix& m = object->GetLocalMatrix();
  return cVector3(m.m[3][0], m.m[3][1], m.m[3][2]);
}

// Replaces only the position row, so the slot keeps its rotation and scale.
void SetTranslation(cGameObject* object, const cVector3& position) {
  cMatrix m = object->GetLocalMatrix();
  m.m[3][0] = position.x;
  m.m[3][1] = position.y;
  m.m[3][2] = position.z;
  object->SetLocalMatrix(m);
}

// Drops the pointer only; the slot itself lives on. A slot not in the list changes nothing.
void Erase(std::vector<cInventory*>& list, cInventory* slot) {
  list.erase(std::remove(list.begin(), list.end(), slot), list.end());
}

bool ContainsSlot(const std::vector<cInventory*>& list, const cInventory* slot) {
  return std::find(list.begin(), list.end(), slot) != list.end();
}

}  // namespace

// --- cInventory ---------------------------------------------------------------------------

cNameId cInventory::TypeId() {
  static const cNameId id("inventory");
  return id;
}

// The slot belongs to the model active at this moment and keeps that pointer until its destructor,
// so the model has to outlive it. Without a model it takes no input.
cInventory::cInventory(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  mModel = cInventoryModel::Active();
  if (mModel) mModel->RegisterSlot(this);
}

cInventory::~cInventory() {
  if (mModel) mModel->UnregisterSlot(this);
}

void cInventory::OnLoaded() {
  mCountLabel = FindChild("text");
  mSelection = FindChild("selection");
  if (mCountLabel) mCountLabel->SetVisible(false);
  if (mSelection) mSelection->SetVisible(false);
}

cNameId cInventory::GetTypeId() const { return TypeId(); }

// False tells SelectItem that the slot has no selection mark, so the item goes on the cursor
// instead.
bool cInventory::SetSelected(bool selected) {
  if (!mSelection) return false;
  mSelection->SetVisible(selected);
  return true;
}

void cInventory::SetItem(const std::string& name) {
  // Comes before the early return, so clearing a slot that has no name still zeroes its count.
  if (name.empty()) mCount = 0;
  if (name == mItemName) return;
  // Starts the fade: in once a count follows, out when the slot was cleared and its count is 0.
  mFadeTimer = cInventoryModel::kFadeSeconds;
  cNameIdPair key;
  key.Parse("inventory." + name);
  mItemModel.SetModel(key);
  mItemName = name;
  cGameProfile* record = cGameProfile::Current();
  if (mCountLabel) {
    mRequiredCount = 0;
    // Tested with count() first, because operator[] would add an entry to the record for an item
    // that needs no counting.
    bool counted = record && record->mItemCounts.count(name) != 0;
    if (counted) mRequiredCount = record->mItemCounts[name];
    mCountLabel->SetVisible(counted);
  }
  // Names the item with count 0 and removal off; the AddCount that follows in PlaceItem gives the
  // real count.
  if (!name.empty() && record) record->UpdateInventory(name, 0, false);
}

// Takes a change but hands the record the new total, under the slot's current name, so SetItem has
// to come first.
void cInventory::AddCount(int delta) {
  mCount += delta;
  if (cGameProfile* record = cGameProfile::Current()) record->UpdateInventory(mItemName, mCount, true);
  // With 2 of 5 pieces the label reads "2/5"; items without a required count have no such text.
  if (mCountLabel && mRequiredCount > 0) {
    cPropertyRef text = mCountLabel->GetProperties().Get(cNameId("text"));
    if (text) text.SetString(std::to_string(mCount) + "/" + std::to_string(mRequiredCount));
  }
  // The slot keeps its name and its place in the bar until the fade ends. Getting the same item
  // back in that time refills this slot.
  if (mCount <= 0) {
    if (mCountLabel) mCountLabel->SetVisible(false);
    mFadeTimer = cInventoryModel::kFadeSeconds;
    // The name beside the pointer goes with the item: a slot without items takes no
    // input, so it would never take its hover back.
    if (mModel && (mModel->GetHeldSlot() == this || mModel->GetHoveredSlot() == this)) {
      mModel->SetHoveredSlot(nullptr);
      mModel->GetHost()->SetCursorLabel("");
    }
  }
}

// Both fades use the last half second of the timer. At 0.25 left either gives 0.5; at 0 a slot
// with items is opaque and an empty one invisible.
float cInventory::GetAlpha() const {
  float alpha = mCount != 0 ? 1.0f - 2.0f * mFadeTimer : 2.0f * mFadeTimer;
  return std::clamp(alpha, 0.0f, 1.0f);
}

void cInventory::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  list.push_back({context, this});
  for (cGameObject* child : GetChildren())
    if (child->IsVisible()) child->CollectVisible(list, context);
}

void cInventory::Update(float dt) {
  cGameObject::Update(dt);
  // The scale moves by 0.6 a second: a quarter second of hover takes it from 1 to 1.15, unless
  // kHoverScaleMost stops it earlier.
  if (mModel && mModel->GetHoveredSlot() == this)
    mHoverScale = std::max(1.0f, std::min(kHoverScaleMost, mHoverScale + 0.6f * dt));
  else if (mHoverScale > 1.0f)
    mHoverScale = std::max(1.0f, mHoverScale - 0.6f * dt);
  if (mFadeTimer > 0.0f) {
    mFadeTimer -= dt;
    // A finished fade-in has a count and stays; a count of 0 means the item is gone and the slot
    // goes back to the free ones.
    if (mFadeTimer <= 0.0f && mCount == 0 && mModel) mModel->RemoveItem(this);
  }
}

void cInventory::Render() {
  if (!mItemModel.GetNode()) return;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  graphics->SetTextureFilter(platform::D3DTEXF_LINEAR);
  cMatrix scale;
  // Scaled before the world matrix is applied, so the item grows about the slot's own origin and
  // doesn't drift along the bar.
  scale.SetTranslationScale(cVector3(), cVector3(mHoverScale, mHoverScale, mHoverScale));
  graphics->SetWorldTransform(MatrixMultiply(scale, GetWorldMatrix()));
  mItemModel.Draw(ColorMin(GetEffectiveColor(), cColor(1.0f, 1.0f, 1.0f, GetAlpha())));
}

// The box as Render would place it at the given hover scale; a default box while the slot has no
// model.
cBox cInventory::GetItemBounds(float hoverScale) const {
  cBox box;
  if (!mItemModel.GetNode()) return box;
  const float* b = mItemModel.GetNode()->box;
  box = cBox(cVector3(b[0], b[1], b[2]), cVector3(b[3], b[4], b[5]));
  cMatrix scale;
  scale.SetTranslationScale(cVector3(), cVector3(hoverScale, hoverScale, hoverScale));
  box.Transform(MatrixMultiply(scale, GetWorldMatrix()));
  return box;
}

// Keeps the hover up to date, then lets a click select. The result is false in every case, also
// after a click that selected the item.
bool cInventory::OnInput() {
  if (mCount == 0 || !mModel) return false;
  cGameObject* panel = mModel->GetHost()->GetPanelObject();
  // The clip rectangle is looked for inside "inv_panel" first, then directly below the panel. With
  // neither, no slot can be hovered.
  cGameObject* clip = panel ? panel->FindByPath("inv_panel\\clip_rect") : nullptr;
  if (!clip && panel) clip = panel->FindChild("clip_rect");
  bool over = false;
  // Both tests are needed: an item scrolled out of the clip rectangle must not react even with the
  // pointer on its box.
  if (clip && mItemModel.GetNode()) {
    const float* b = mItemModel.GetNode()->box;
    cBox itemBox(cVector3(b[0], b[1], b[2]), cVector3(b[3], b[4], b[5]));
    // The clip's bounds are in world space, so is the scene's ray; the item's box is the slot's own.
    over = clip->GetWorldBounds().IntersectsRay(cGameScene::Instance()->GetPickRay()) &&
           itemBox.IntersectsRay(GetLocalPickRay());
  }
  if (over) {
    if (mModel->GetHoveredSlot() != this) {
      mModel->SetHoveredSlot(this);
      mModel->GetHost()->SetCursorLabel(mItemName);
    }
  } else if (mModel->GetHoveredSlot() == this) {
    // A slot takes back only its own hover, so it can't wipe the label another slot has just set.
    mModel->SetHoveredSlot(nullptr);
    mModel->GetHost()->SetCursorLabel("");
  }
  if (cWin32Input::Instance()->IsKeyPressed(kLeftButton) && mModel->GetHoveredSlot() == this) mModel->SelectItem(this);
  return false;
}

// --- cInventoryModel ----------------------------------------------------------------------

int cInventoryModel::sVisibleSlots = 8;
cInventoryModel* cInventoryModel::sActive = nullptr;

// A null host is replaced by the built-in one, so mHost can be used without a test.
cInventoryModel::cInventoryModel(cInventoryHost* host) : mHost(host ? host : &mNoHost) {}

cInventoryModel::~cInventoryModel() {
  if (sActive == this) sActive = nullptr;
}

void cInventoryModel::RegisterSlot(cInventory* slot) {
  if (!ContainsSlot(mFreeSlots, slot)) mFreeSlots.push_back(slot);
}

// Called from the slot's destructor: the lists, the held slot and the hover must not keep a
// pointer to it.
void cInventoryModel::UnregisterSlot(cInventory* slot) {
  Erase(mFreeSlots, slot);
  Erase(mBar, slot);
  if (mHeldSlot == slot) {
    mHeldSlot = nullptr;
    mHeldItem.clear();
    mHeldWithSelection = false;
  }
  if (mHoveredSlot == slot) mHoveredSlot = nullptr;
}

// Takes the places the free slots have now, in registration order, as the bar's places. It
// appends, so a second call would add the places again.
void cInventoryModel::CapturePositions() {
  for (cInventory* slot : mFreeSlots) mPositions.push_back(Translation(slot));
}

cVector3 cInventoryModel::Position(size_t index) const {
  return index < mPositions.size() ? mPositions[index] : cVector3();
}

// The spacing comes from the first two places: (100, 20) and (160, 20) give (60, 0). With fewer
// than two, slots get no spacing.
cVector3 cInventoryModel::Step() const {
  return mPositions.size() >= 2 ? mPositions[1] - mPositions[0] : cVector3();
}

// Returns a slot to the free ones; with null it only lines up the free slots again behind the bar.
void cInventoryModel::RemoveItem(cInventory* slot) {
  if (slot) {
    if (!ContainsSlot(mFreeSlots, slot)) mFreeSlots.push_back(slot);
    Erase(mBar, slot);
    if (mHoveredSlot == slot) mHoveredSlot = nullptr;
  }
  // Starts from where the last bar slot is now, not from its target, so the free slots follow
  // while the bar glides. With that slot at x 220 and a step of 60 they stand at 280, 340 and so
  // on.
  cVector3 next = mBar.empty() ? Position(0) : Translation(mBar.back()) + Step();
  for (cInventory* free : mFreeSlots) {
    SetTranslation(free, next);
    next = next + Step();
  }
  mHeldWithSelection = false;
  UpdateArrows();
}

// Adds to the slot that already shows the item, else takes a free one. False means there was no
// free slot and nothing has changed.
bool cInventoryModel::PlaceItem(const std::string& name, int delta) {
  for (cInventory* slot : mBar) {
    if (slot->GetItemName() != name) continue;
    slot->AddCount(delta);
    // An item used up while held is let go at once, without waiting for its fade.
    if (slot == mHeldSlot && slot->GetCount() <= 0) SelectItem(nullptr);
    return true;
  }
  if (mFreeSlots.empty()) return false;
  cInventory* slot = mFreeSlots.back();
  // Placed before it joins the bar, while mBar.back() is still its left neighbour.
  SetTranslation(slot, mBar.empty() ? Position(0) : Translation(mBar.back()) + Step());
  mBar.push_back(slot);
  mFreeSlots.pop_back();
  slot->SetItem(name);
  slot->AddCount(delta);
  RemoveItem(nullptr);
  return true;
}

void cInventoryModel::AddItem(const std::string& name, int delta) {
  if (!PlaceItem(name, delta)) {
    if (cGameProfile* record = cGameProfile::Current()) {
      // A full bar keeps the item in the record, for the next sync to show.
      LogMessage("Inventory full: %s kept in the record only\n", name.c_str());
      // UpdateInventory takes a total, so the recorded count is added first: 2 in the record and 3
      // more give 5. A total of zero or less asks for removal.
      std::int32_t count = delta;
      for (const cInventoryRecord& entry : record->mInventory)
        if (entry.itemName == name) count += entry.count;
      record->UpdateInventory(name, count, count <= 0);
    }
  }
  UpdateArrows();
}

// Slots whose item is still recorded stay in use, in the record's order; the others are freed, and
// records without a slot are placed last.
void cInventoryModel::SyncFromProfile() {
  cGameProfile* record = cGameProfile::Current();
  std::vector<cInventoryRecord> records;
  if (record) records.swap(record->mInventory);
  std::vector<cInventory*> old;
  old.swap(mBar);
  std::vector<cInventoryRecord> placed;
  std::vector<cInventoryRecord> left;
  for (const cInventoryRecord& entry : records) {
    auto found = std::find_if(old.begin(), old.end(),
                              [&entry](cInventory* slot) { return slot->GetItemName() == entry.itemName; });
    if (found == old.end()) {
      left.push_back(entry);
      continue;
    }
    cInventory* slot = *found;
    // Each old slot serves one record. With two records of one name, say 2 and 3, the first keeps
    // the slot and PlaceItem later adds the second, making 5.
    old.erase(found);
    // While the records are out, the count change touches no record.
    if (slot->GetCount() != entry.count) slot->AddCount(entry.count - slot->GetCount());
    mBar.push_back(slot);
    placed.push_back(entry);
  }
  if (record) record->mInventory = placed;
  for (cInventory* slot : old) {
    // Dropped as a right click drops it: the selection or the model on the cursor goes too.
    if (slot == mHeldSlot) SelectItem(nullptr);
    slot->SetItem("");
    if (!ContainsSlot(mFreeSlots, slot)) mFreeSlots.push_back(slot);
  }
  // The records are back in place before their items are: an item with no free slot
  // left stays in the record as it is.
  if (record) record->mInventory.insert(record->mInventory.begin(), left.begin(), left.end());
  for (const cInventoryRecord& entry : left) PlaceItem(entry.itemName, entry.count);
  RemoveItem(nullptr);
  mHeldWithSelection = false;
  UpdateArrows();
}

// The old slot is released before the new one is held, so at most one slot is marked.
void cInventoryModel::SelectItem(cInventory* slot) {
  if (slot == mHeldSlot) {
    UpdateArrows();
    return;
  }
  bool previousHadSelection = false;
  if (mHeldSlot) previousHadSelection = mHeldSlot->SetSelected(false);
  mHeldSlot = slot;
  if (slot) {
    mHeldItem = slot->GetItemName();
    if (slot->SetSelected(true)) {
      mHeldWithSelection = true;
    } else {
      mHost->SetCursorModel(&slot->GetItemModel());
    }
  } else {
    mHeldItem.clear();
    mHeldWithSelection = false;
    // Only an item carried on the cursor needs taking off it; one shown by its selection mark
    // never put a model there.
    if (!previousHadSelection) mHost->SetCursorModel(nullptr);
  }
  UpdateArrows();
}

void cInventoryModel::ReleasePointer() {
  SelectItem(nullptr);
  mHoveredSlot = nullptr;
  mHost->SetCursorLabel("");
}

// Looks at the bar only: an item kept in the record by a full bar isn't found. A count of 0 also
// matches a slot still fading out.
bool cInventoryModel::Contains(const std::string& name, int count) const {
  for (const cInventory* slot : mBar)
    if (slot->GetItemName() == name && slot->GetCount() >= count) return true;
  return false;
}

bool cInventoryModel::IsMovePlaying() const {
  cGameObject* panel = mHost->GetPanelObject();
  return panel && !mMoveAnimation.empty() && panel->GetAnimationController().IsPlaying(cNameId(mMoveAnimation));
}

// Running backwards, the animation is put at 1.0 first so that it has its way back to go.
void cInventoryModel::PlayMove(const std::string& name, bool backwards) {
  mMoveAnimation = name;
  cGameObject* panel = mHost->GetPanelObject();
  if (!panel) return;
  cAnimationController& animation = panel->GetAnimationController();
  cNameId id(name);
  animation.Play(id);
  animation.SetReverse(id, backwards);
  if (backwards) animation.SetTime(id, 1.0f);
}

void cInventoryModel::Update(float dt) {
  if (cWin32Input::Instance()->IsKeyPressed(kRightButton)) SelectItem(nullptr);
  const int size = static_cast<int>(mBar.size());
  // A bar that has shrunk scrolls back one step per finished move. With 8 visible, 10 items and
  // offset 3, 11 exceeds 10: "move3" runs backwards and the offset becomes 2.
  if (mScrollOffset > 0 && mScrollOffset + sVisibleSlots > size && !IsMovePlaying()) {
    PlayMove("move" + std::to_string(mScrollOffset), true);
    --mScrollOffset;
    UpdateArrows();
  }
  bool moved = false;
  for (size_t i = 0; i < mBar.size(); ++i) {
    cInventory* slot = mBar[i];
    const cVector3 target = Position(i);
    const cVector3 now = Translation(slot);
    const float dx = now.x - target.x;
    const float dy = now.y - target.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Within one unit the slot snaps to its place, which ends the glide.
    if (length <= 1.0f) {
      if (!(now == target)) SetTranslation(slot, target);
      continue;
    }
    // The share of the way still left: 100 units away with a step of 25 gives 0.75. The floor of 0
    // stops a long frame from overshooting.
    const float left = std::max(0.0f, length - kGlideSpeed * dt) / length;
    SetTranslation(slot, cVector3(target.x + dx * left, target.y + dy * left, target.z));
    moved = true;
  }
  if (moved) RemoveItem(nullptr);
}

void cInventoryModel::ScrollLeft() {
  if (mScrollOffset <= 0 || IsMovePlaying()) return;
  // Named before the offset drops: "move3" led from 2 to 3, so played backwards it leads from 3 to
  // 2.
  std::string name = "move" + std::to_string(mScrollOffset);
  --mScrollOffset;
  PlayMove(name, true);
  UpdateArrows();
}

void cInventoryModel::ScrollRight() {
  const int size = static_cast<int>(mBar.size());
  // With 10 items and 8 visible the offset stops at 2. A move still playing blocks the next, so
  // offset and animation stay together.
  if (size <= sVisibleSlots || mScrollOffset + sVisibleSlots >= size || IsMovePlaying()) return;
  ++mScrollOffset;
  PlayMove("move" + std::to_string(mScrollOffset), false);
  UpdateArrows();
}

// Has to follow each change of the offset or the bar's size; the tests match the limits of
// ScrollLeft and ScrollRight. A host may have no buttons.
void cInventoryModel::UpdateArrows() {
  const int size = static_cast<int>(mBar.size());
  if (cGameObject* left = mHost->GetScrollButton(false)) left->SetEnabled(mScrollOffset > 0);
  if (cGameObject* right = mHost->GetScrollButton(true))
    right->SetEnabled(size > sVisibleSlots && mScrollOffset + sVisibleSlots < size);
}

cGameObject* CreateInventoryObject(const cSceneDescription* description, cGameObject* parent) {
  return description ? new cInventory(description->name, parent) : nullptr;
}

// Lets the scene build "inventory" objects by their type id, so it has to run before a scene
// containing them is loaded.
void RegisterInventoryType() { cGameScene::Instance()->GetCreators()[cInventory::TypeId()] = &CreateInventoryObject; }
