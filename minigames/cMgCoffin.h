// The coffin: a picture cut into pieces lies turned on the lid; a click turns the piece
// under the pointer a quarter further and lifts it on top of the others. Solved when
// every piece stands upright again; the win also plays "show". Owned by its parent.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgCoffin : public cMinigame {
 public:
  // Quarter turns each piece starts with, in the order the pieces are found.
  static constexpr std::int32_t kStartTurns[] = {3, 2, 1, 2, 2, 2, 3, 2, 2, 1, 3, 3, 2, 2, 1, 3};
  static constexpr std::size_t kMostPieces = sizeof(kStartTurns) / sizeof(kStartTurns[0]);
  // Depth of the piece at the back; each one further forward is one nearer.
  static constexpr float kBackDepth = -505.0f;
  static constexpr float kTurningDepth = -1000.0f;

  cMgCoffin(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Show() override;
  // The win show adds "show" on the whole tree.
  void OnWin() override;

  // Plays the piece's next quarter turn and counts it.
  void TurnPiece(cGameObject* piece);
  // Moves the piece (if one is given) to the front of the stack, then gives every piece
  // the depth of its place.
  void BringToFront(cGameObject* piece);

  // Back to front.
  const std::vector<cGameObject*>& GetPieces() const { return mPieces; }
  std::int32_t GetOrientation(cGameObject* piece) const;
  cGameObject* GetTurningPiece() const { return mTurningPiece; }

 private:
  bool IsSolved() const;

  std::vector<cGameObject*> mPieces;
  std::map<cGameObject*, std::int32_t> mOrientations;
  cGameObject* mTurningPiece = nullptr;
  cSoundPtr mKnockSound;
};
