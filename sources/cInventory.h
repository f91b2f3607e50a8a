// The inventory bar: the slot objects (scene type "inventory") that each show one item
// with its model and count label, and the model that hands slots out, lays them in a row,
// scrolls it and keeps the progress record's inventory records in step with the bar.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "game_scene/source/object/cGameObject.h"
#include "graphics/source/directx/cVector3.h"
#include "graphics/source/scene/cModelRefEx.h"

class cInventoryModel;

class cInventory : public cGameObject {
 public:
  static cNameId TypeId();
  // The item grows to this scale while the pointer is over it.
  static constexpr float kHoverScaleMost = 1.2f;

  // Registers with the active model as a free slot.
  cInventory(cNameId name, cGameObject* parent);
  ~cInventory() override;

  void OnLoaded() override;
  cNameId GetTypeId() const override;
  bool OnInput() override;
  // A slot is always in the draw list.
  void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) override;
  void Update(float dt) override;
  void Render() override;

  // False when the slot has no "selection" child.
  bool SetSelected(bool selected);
  void SetItem(const std::string& name);
  void AddCount(int delta);

  const std::string& GetItemName() const { return mItemName; }
  int GetCount() const { return mCount; }
  int GetRequiredCount() const { return mRequiredCount; }
  float GetHoverScale() const { return mHoverScale; }
  float GetFadeTimer() const { return mFadeTimer; }
  cModelRefEx& GetItemModel() { return mItemModel; }
  cGameObject* GetCountLabel() const { return mCountLabel; }
  cGameObject* GetSelection() const { return mSelection; }
  // Clamped to [0, 1]: rising while the item fades in, falling while it fades out.
  float GetAlpha() const;
  // The item's picture in world units at the given hover scale; empty without an item.
  cBox GetItemBounds(float hoverScale) const;

 private:
  cGameObject* mCountLabel = nullptr;
  cGameObject* mSelection = nullptr;
  cModelRefEx mItemModel;
  float mHoverScale = 1.0f;
  std::string mItemName;
  int mCount = 0;
  int mRequiredCount = 0;
  float mFadeTimer = 0.0f;
  cInventoryModel* mModel = nullptr;
};

// What the model needs of the panel that owns it; the defaults do nothing.
class cInventoryHost {
 public:
  virtual ~cInventoryHost() = default;
  // The object the "move" animations play on.
  virtual cGameObject* GetPanelObject() { return nullptr; }
  // The scroll buttons the bar enables, as the panel bound them.
  virtual cGameObject* GetScrollButton(bool right) {
    (void)right;
    return nullptr;
  }
  // The held item follows the cursor; null clears it.
  virtual void SetCursorModel(const cModelRefEx* model) { (void)model; }
  virtual void SetCursorLabel(const std::string& item) { (void)item; }
};

class cInventoryModel {
 public:
  static constexpr float kFadeSeconds = 0.5f;
  static constexpr float kGlideSpeed = 300.0f;
  // The number of slots the bar shows at once.
  static int sVisibleSlots;

  explicit cInventoryModel(cInventoryHost* host = nullptr);
  ~cInventoryModel();
  cInventoryModel(const cInventoryModel&) = delete;
  cInventoryModel& operator=(const cInventoryModel&) = delete;

  // The model new slots register with; the panel makes its own active before it builds
  // its scene.
  static cInventoryModel* Active() { return sActive; }
  void MakeActive() { sActive = this; }

  void RegisterSlot(cInventory* slot);
  void UnregisterSlot(cInventory* slot);
  void CapturePositions();

  void AddItem(const std::string& name, int delta);
  void RemoveItem(cInventory* slot);
  void SyncFromProfile();
  void SelectItem(cInventory* slot);
  // Lets go of what the bar holds at the pointer, the held item and the hovered item's
  // name: a disabled bar's slots no longer see the pointer leave them.
  void ReleasePointer();
  bool Contains(const std::string& name, int count) const;
  void Update(float dt);
  void ScrollLeft();
  void ScrollRight();
  void UpdateArrows();

  const std::vector<cInventory*>& GetFreeSlots() const { return mFreeSlots; }
  const std::vector<cInventory*>& GetBar() const { return mBar; }
  const std::vector<cVector3>& GetPositions() const { return mPositions; }
  int GetScrollOffset() const { return mScrollOffset; }
  const std::string& GetHeldItem() const { return mHeldItem; }
  // A location object on the cursor is held by its path.
  void SetHeldItem(const std::string& name) { mHeldItem = name; }
  cInventory* GetHeldSlot() const { return mHeldSlot; }
  cInventory* GetHoveredSlot() const { return mHoveredSlot; }
  void SetHoveredSlot(cInventory* slot) { mHoveredSlot = slot; }
  bool IsHeldWithSelection() const { return mHeldWithSelection; }
  cInventoryHost* GetHost() const { return mHost; }

 private:
  // Adds to the bar only: the slot showing the item, else a free one; false when the
  // bar is full.
  bool PlaceItem(const std::string& name, int delta);
  cVector3 Position(size_t index) const;
  cVector3 Step() const;
  bool IsMovePlaying() const;
  void PlayMove(const std::string& name, bool backwards);

  cInventoryHost* mHost;
  cInventoryHost mNoHost;
  std::vector<cInventory*> mFreeSlots;
  std::vector<cInventory*> mBar;
  std::vector<cVector3> mPositions;
  int mScrollOffset = 0;
  std::string mHeldItem;
  cInventory* mHeldSlot = nullptr;
  cInventory* mHoveredSlot = nullptr;
  bool mHeldWithSelection = false;
  std::string mMoveAnimation;

  static cInventoryModel* sActive;
};

// The scene's factory for "inventory".
cGameObject* CreateInventoryObject(const cSceneDescription* description, cGameObject* parent);
void RegisterInventoryType();
