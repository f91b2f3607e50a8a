// The dice: nine target numbers on the table; the barrel throws five dice, the player
// picks three into a row, and a sum equal to a number left clears it. Won when six are
// cleared; a sum that matches nothing only costs the throw, and "reuse" shakes again
// during a turn. Owned by its parent; the levelled bonus variant is cMgDiceWq.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgDice : public cMinigame {
 public:
  static constexpr std::size_t kTargets = 9;
  static constexpr std::size_t kRowDice = 3;
  static constexpr std::size_t kMostTableDice = 5;
  static constexpr std::int32_t kClearsToWin = 6;
  // Seconds from the start (or from the help's close) to the first throw, at least.
  static constexpr float kStartDelay = 1.0f;

  cMgDice(cNameId name, cGameObject* parent) : cMgDice(name, parent, false) {}

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Show() override;
  void OnHelpClosed() override;

  // Nine numbers drawn from the lowest to 15, shown ascending; the row emptied.
  void NewTargets();
  // The die and, of its children, only its face's picture and its body.
  static void ShowFace(cGameObject* die, std::int32_t face);
  void StartShake();
  void Throw();
  // "reuse": a new throw during the player's turn.
  void OnShakeClick(cGameObject* = nullptr);

  const std::vector<std::int32_t>& GetTargetNumbers() const { return mTargetNumbers; }
  const std::vector<std::int32_t>& GetTableFaces() const { return mTableFaces; }
  const std::vector<cGameObject*>& GetTableDice() const { return mTableDice; }
  bool IsPlayersTurn() const { return mPlayersTurn; }
  float GetDelay() const { return mDelay; }
  // The barrel shakes or throws: no clicks meanwhile.
  bool BarrelMoves();
  std::int32_t GetPicked() const { return mPicked; }

 protected:
  // The levelled variant has no count text and no shake button.
  cMgDice(cNameId name, cGameObject* parent, bool levelled);
  // The third pick: the sum against the numbers left.
  virtual void OnThirdPick();
  // Clears the first number left equal to the sum; false when there is none.
  bool ClearMatch();
  void HideMarks();
  void ShowCount();

  std::int32_t mLowest = 5;
  std::vector<cGameObject*> mTargets;
  std::vector<std::int32_t> mTargetNumbers;
  std::vector<cGameObject*> mPicks;
  std::vector<std::int32_t> mPickFaces;
  std::vector<cGameObject*> mRowDice;
  std::vector<cGameObject*> mTableDice;
  std::vector<std::int32_t> mTableFaces;
  std::int32_t mSum = 0;
  cGameObject* mBarrel = nullptr;
  cGameObject* mCount = nullptr;
  std::string mRestText;
  std::int32_t mCleared = 0;
  float mDelay = 0.0f;
  bool mPlayersTurn = false;
  std::int32_t mPicked = 0;
  bool mThrowArmed = false;
  cSoundPtr mThrowSound;
};
