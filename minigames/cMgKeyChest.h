// The key chest: three keys, each in a 3 x 3 field of its own, chosen by their icons and
// moved a field at a time by four arrow buttons, each step an animation of the key. All
// three at the middle of the row "down" leads to open the chest. Owned by its parent.
#pragma once

#include <cstdint>

#include "minigames/cMinigame.h"

class cMgKeyChest : public cMinigame {
 public:
  static constexpr std::int32_t kGold = 0;
  static constexpr std::int32_t kSilver = 1;
  static constexpr std::int32_t kBronze = 2;

  cMgKeyChest(cNameId name, cGameObject* parent);
  ~cMgKeyChest() override;

  void UpdateBoard(float dt) override;
  void Show() override;
  // The win show adds "show" over the whole chest.
  void OnWin() override;
  // The chest open in the record.
  void KeepSolution() override { RecordOpen(); }

  void OnSelectGold(cGameObject* = nullptr);
  void OnSelectSilver(cGameObject* = nullptr);
  void OnSelectBronze(cGameObject* = nullptr);
  void OnUp(cGameObject* = nullptr);
  void OnDown(cGameObject* = nullptr);
  void OnLeft(cGameObject* = nullptr);
  void OnRight(cGameObject* = nullptr);

  cGameObject* GetKey(std::int32_t index) const { return mKeys[index]; }
  cGameObject* GetSelected() const { return mSelected; }
  std::int32_t GetSelectedIndex() const { return mSelectedIndex; }
  // Column 0 is the left one; row 0 the one "down" leads to.
  std::int32_t GetColumn(std::int32_t index) const { return mColumns[index]; }
  std::int32_t GetRow(std::int32_t index) const { return mRows[index]; }
  // A step plays (until its end has been taken into the key's place).
  bool IsMoving() const { return mMoving != nullptr; }

 private:
  void Select(std::int32_t index);
  // Starts the selected key's step when the field allows it and no step plays.
  void Step(const char* clip, std::int32_t columns, std::int32_t rows);
  // All three keys at the middle of row 0.
  bool AllHome() const;
  // The record's mark of the open chest, "global" variable of the minigame's name.
  void RecordOpen();

  cGameObject* mKeys[3] = {};   // gold, silver, bronze
  cGameObject* mIcons[3] = {};  // in the same order
  cGameObject* mSelected = nullptr;
  // The key whose step plays and the step's clip. A step is taken into the place of the
  // key that made it, whichever key is selected when it ends.
  cGameObject* mMoving = nullptr;
  cNameId mLastMove;
  std::int32_t mColumns[3] = {};
  std::int32_t mRows[3] = {};
  std::int32_t mSelectedIndex = 0;
};
