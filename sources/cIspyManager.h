// The hidden-object rounds: the list the progress record keeps for the target location
// (the current location, or the innermost open sub-location), its numbered text entries
// in the panel's "ispy_panel", the clicks that find its objects, hints on what remains,
// the miss penalty and the cheat keys. Owned by the game panel. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game_scene/source/cPopupWindow.h"
#include "sources/cGamePanel.h"
#include "sound/source/dsound/cSoundResource.h"

class cGameLocation;
struct cIspyRecord;

class cIspyManager : public cPanelIspyManager {
 public:
  static constexpr float kStandbySeconds = 15.0f;
  static constexpr float kMissSpan = 3.0f;
  static constexpr int kMissLimit = 5;
  static constexpr int kSparkleCount = 10;

  explicit cIspyManager(cGamePanel* panel);
  ~cIspyManager() override;
  cIspyManager(const cIspyManager&) = delete;
  cIspyManager& operator=(const cIspyManager&) = delete;

  void Update(float dt) override;
  // The location's click: true when it was taken here. The target is the location's own
  // object under the pointer (null for none); a find makes it the found object.
  bool OnClick(cGameObject*& target) override;
  void OnItemFound(cGameObject* object);
  // Ends the current list: the next one, when the location's ispy-end function adds one,
  // or the list panel goes.
  void NextPanel();
  void ClearList() override;
  void Reset() override;
  bool ShowHint();
  bool IsListActive() const override { return mShown && !mComplete; }
  bool IsRoundInProgress() const override { return IsListActive(); }
  void LayoutPanel(cNameId field);
  void SetEntryText(bool initial);

  // The list's target location; null without a current location.
  static cGameLocation* TargetLocation();
  // The localized name of a hidden object, empty when the texts have none.
  static std::u16string DisplayText(cNameId name);

  const std::vector<cGameObject*>& GetEntries() const { return mEntries; }
  const std::vector<cGameObject*>& GetClickables() const { return mClickables; }
  const std::vector<cGameObject*>& GetSparkles() const { return mSparkles; }
  const std::map<std::u16string, std::int32_t>& GetCounts() const { return mCounts; }
  cPopupWindow* GetWrongWindow() const { return mWrongWindow; }
  cGameObject* GetHintEffect() const { return mHintEffect; }
  int GetMissCount() const { return mMissCount; }
  float GetStandbyTimer() const { return mStandbyTimer; }
  bool IsShown() const { return mShown; }
  bool IsComplete() const { return mComplete; }

 private:
  static void OnHintDelegate(void* user, cGameObject* sender);
  void BuildList();
  void UpdateMissPenalty(float dt);
  cIspyRecord* TargetRecord() const;
  cGameObject* EntryOf(const std::u16string& text) const;
  static void CompleteEntry(cGameObject* entry);

  std::vector<cGameObject*> mEntries;
  std::vector<cGameObject*> mSparkles;
  std::vector<cGameObject*> mClickables;
  cGameObject* mListPanel = nullptr;
  cPopupWindow* mWrongWindow = nullptr;
  cGameObject* mHintEffect = nullptr;
  cSoundPtr mFoundSound;
  cSoundPtr mMissSound;
  cObjectDelegatePtr mHintDelegate;
  std::map<cGameObject*, std::string> mAddedNames;
  std::map<cGameObject*, std::string> mChosenPaths;
  // Per display text, the objects still to find; the n-th text shows in the n-th entry.
  std::map<std::u16string, std::int32_t> mCounts;
  void EnableInventoryPanel(bool enabled);
  void StartTrail(cGameObject* source, cGameObject* entry);
  bool HasItemTrails() const;

  cGamePanel* mPanel;
  bool mShown = false;
  float mStandbyTimer = 0.0f;  // seconds since the list was built; -1 once the event fired
  float mMissTimer = 0.0f;     // seconds since the miss count was last reset
  std::int32_t mMissCount = 0;
  bool mComplete = false;
  std::int32_t mUsualFont = 0;
  std::int32_t mInteractiveFont = 0;
};
