// The heads-up panel over the locations: the inventory bar and its slots, the buttons
// (in-game menu, diary note, strategy guide, special button, exit), the special items,
// the minigame look, the items flying into the bar, the fades of location objects, the
// hint markers, the click effect, and the item name and item model at the cursor.
// Built once by the game's panel holder from the scene "games_panel". Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/default/cTextLayout.h"
#include "graphics/source/scene/cModelRefEx.h"
#include "resource_man/source/cResourcePtr.h"
#include "sources/cInventory.h"
#include "sources/cItemTrail.h"
#include "sources/cWindowHolder.h"

class cGamePanel;

// The hint animal as the panel drives it. The hint step derives the real one from this
// and makes it in CreateHintAnimal; the defaults do nothing.
class cPanelHintAnimal {
 public:
  virtual ~cPanelHintAnimal() = default;
  virtual void ShowHints(bool shown) { (void)shown; }
  virtual void Start() {}
  virtual void Tick(float dt) { (void)dt; }
  virtual void ApplyDifficulty() {}
  // The hint button's request; true when a hint was given.
  virtual bool RequestHint() { return false; }
};

// The hidden-object manager as the panel drives it; likewise filled by its own step
// through CreateIspyManager.
class cPanelIspyManager {
 public:
  virtual ~cPanelIspyManager() = default;
  virtual void Update(float dt) { (void)dt; }
  virtual void ClearList() {}
  virtual bool IsListActive() const { return false; }
  // A round runs and is not complete.
  virtual bool IsRoundInProgress() const { return false; }
  // The location's click, offered here first; true when taken. The target is the
  // location's own object under the pointer; a find replaces it.
  virtual bool OnClick(cGameObject*& target) { (void)target; return false; }
  // Ends a complete list (leaving a location, back to the menu, closing the game).
  virtual void Reset() {}
};

std::unique_ptr<cPanelHintAnimal> CreateHintAnimal(cGamePanel* panel);
std::unique_ptr<cPanelIspyManager> CreateIspyManager(cGamePanel* panel);

// One location object fading out or in over kSeconds.
struct cFadeEntry {
  static constexpr float kSeconds = 0.3f;
  bool fadeOut = false;
  float timeLeft = kSeconds;
  cGameObject* object = nullptr;

  // The end state: hidden (fade-out) or visible (fade-in), opaque white.
  void Restore();
  // The override alpha while it runs.
  float Alpha() const;
};

class cGamePanel : public cPopupWindow, public cInventoryHost, public cItemTrailHost {
 public:
  // Bar hide times: the pointer left the hover zone; a minigame started.
  static constexpr float kBarHideSeconds = 0.5f;
  static constexpr float kMinigameBarSeconds = 4.0f;
  // From this value on the bar's hide timer never runs out.
  static constexpr float kBarTimerEndless = 1000.0f;
  static constexpr size_t kMaxHintMarkers = 5;

  cGamePanel(cNameId name, cGameObject* parent);
  ~cGamePanel() override;

  bool OnInput() override;
  void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) override;
  void Update(float dt) override;
  void Render() override;
  void Show() override;
  void Hide() override;

  // cInventoryHost.
  cGameObject* GetPanelObject() override { return this; }
  cGameObject* GetScrollButton(bool right) override { return right ? mMoveRight : mMoveLeft; }
  void SetCursorModel(const cModelRefEx* model) override;
  void SetCursorLabel(const std::string& item) override;

  bool RequestHint();
  void UpdateMinigameMode();
  void ShowInventoryPanel(bool show, float hideTime);
  void SetSpecial(const std::string& action, const std::string& name);
  void AddSpecialHandlers();
  void RemoveHintMarkers();
  void FinishItemTrails();
  void RestoreAllFades();
  // Entries whose object lies below the object (not the object itself).
  void RestoreFadesUnder(cGameObject* object);
  void DropFadesUnder(cGameObject* object);
  void AddFade(bool fadeOut, cGameObject* object);
  // cItemTrailHost.
  void AddItemTrail(std::unique_ptr<cItemTrail> trail) override;
  cInventoryModel* GetInventoryModel() override { return &mInventory; }
  const std::vector<std::unique_ptr<cItemTrail>>& GetItemTrails() const { return mTrails; }
  void SetCursorName(const std::string& name);
  void PlayClickEffect(const cMatrix& world);
  void HideClickEffect();
  bool IsPointerOverExit();
  // The exit button shows only where a click on it acts: while a minigame is shown, and
  // during a hidden-object round where stopping the location leaves it (see ExitActs).
  bool IsExitShown() const;
  // Over the bar (or a visible, enabled part of it), the hint button or the menu button.
  bool IsPointerOverControls();

  // Event handlers.
  void OnSliderClick(cGameObject* sender);
  void OnMoveLeft(cGameObject* sender);
  void OnMoveRight(cGameObject* sender);
  void OnNoteClick(cGameObject* sender);
  void OnGuideClick(cGameObject* sender);
  void OpenGameMenu(cGameObject* sender);
  void OnLockInventory(cGameObject* sender);
  void OnZoomedOut(cGameObject* sender);

  // The held item, for the location's input and the script functions.
  cInventoryModel& GetInventory() { return mInventory; }
  const std::string& GetHeldItem() const { return mInventory.GetHeldItem(); }
  cInventory* GetHeldSlot() const { return mInventory.GetHeldSlot(); }

  cPanelHintAnimal* GetHintAnimal() const { return mHintAnimal.get(); }
  cPanelIspyManager* GetIspyManager() const { return mIspy.get(); }
  cGameObject* GetClickEffect() const { return mClickEffect; }
  cGameObject* GetInvPanel() const { return mInvPanel; }
  cGameObject* GetClipRect() const { return mClipRect; }
  cGameObject* GetExit() const { return mExit; }
  cGameObject* GetSpecialButton() const { return mSpecial; }
  const std::vector<cGameObject*>& GetSpecialItems() const { return mSpecialItems; }
  const std::vector<cGameObject*>& GetSpecialHandlers() const { return mSpecialHandlers; }
  const std::vector<cFadeEntry>& GetFades() const { return mFades; }
  // Hint markers: the template and the live ones (at most kMaxHintMarkers).
  cSceneResource* GetHintTemplate() const { return mHintTemplate.Get(); }
  std::vector<cGameObject*>& GetHintMarkers() { return mHintMarkers; }
  const cObjectDelegatePtr& GetRepeatHintHandler() const { return mRepeatHint; }
  cWindowHolder& GetGuideHolder() { return mGuideHolder; }
  bool IsSpecialsBusy() const { return mSpecialsBusy; }
  bool IsInventoryLocked() const { return mInventoryLocked; }
  bool IsMinigameMode() const { return mMinigameMode; }
  float GetBarHideTimer() const { return mBarHideTimer; }
  bool IsBarShown() const;
  const std::string& GetCursorName() const { return mCursorName; }
  cTextLayout& GetCursorLabel() { return mCursorLabel; }
  bool HasCursorLabel() const { return mCursorLabel.GetTriangleCount() != 0; }
  const cModelRefEx& GetCursorModel() const { return mCursorModel; }
  // Where the cursor label is drawn this frame (scene units).
  void GetCursorLabelPosition(float* x, float* y) const;
  // The box the cursor label covers this frame (scene units); empty without a label.
  cBox GetCursorLabelBox() const;

 private:
  void BindChildren();
  bool ExitActs() const;
  void GatherSpecials(cGameObject* parent);
  void UpdateSpecials();
  void UpdateHintMarkers();
  void UpdateFades(float dt);
  void UpdateTrails(float dt);
  void UpdateBarTimer(float dt);
  void ApplyHoverRules();
  void CallSpecialHandlers();
  bool IsOver(cGameObject* object) const;
  bool IsInvPlaying(const char* animation) const;
  bool InvHas(const char* animation) const;
  void PlayOnInv(const char* animation);
  cGameObject* FindInPanel(const char* marker) const;
  template <class Selected>
  void TakeFades(bool restore, Selected selected);

  std::unique_ptr<cPanelIspyManager> mIspy;
  cInventoryModel mInventory;
  std::unique_ptr<cPanelHintAnimal> mHintAnimal;
  cGameObject* mClickEffect = nullptr;
  cGameObject* mInvPanel = nullptr;
  cGameObject* mGoUp = nullptr;
  cGameObject* mGoDown = nullptr;
  cGameObject* mSlider = nullptr;
  cGameObject* mMenu = nullptr;
  cGameObject* mGuide = nullptr;
  std::vector<cFadeEntry> mFades;
  std::vector<std::unique_ptr<cItemTrail>> mTrails;
  std::vector<cGameObject*> mHintMarkers;
  std::vector<cGameObject*> mSpecialHandlers;
  cResourcePtr<cSceneResource> mHintTemplate;
  cGameObject* mNote = nullptr;
  cGameObject* mMoveLeft = nullptr;
  cGameObject* mMoveRight = nullptr;
  cWindowHolder mGuideHolder;
  bool mSpecialsBusy = false;
  bool mInventoryLocked = false;
  std::string mCursorName;
  cTextLayout mCursorLabel;
  cModelRefEx mCursorModel;
  std::vector<cGameObject*> mSpecialItems;
  cGameObject* mExit = nullptr;
  cGameObject* mExitLabel = nullptr;  // shown and hidden with the exit
  cGameObject* mClipRect = nullptr;
  cGameObject* mSpecial = nullptr;
  cObjectDelegatePtr mRepeatHint;
  bool mMinigameMode = false;
  float mBarHideTimer = -1.0f;
};

// Makes the panel for the game's holder.
cPopupWindow* CreateGamePanel(cNameId name);
