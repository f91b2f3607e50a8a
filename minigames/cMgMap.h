// The map discs: a map drawn across three discs that turn a quarter at a time; a click on
// a disc turns it, some clicks also turn disc 1 back. Whole when every disc stands at
// orientation 0. Show scrambles the discs at once. Owned by its parent.
#pragma once

#include <array>
#include <cstdint>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgMap : public cMinigame {
 public:
  static constexpr int kDiscs = 3;

  cMgMap(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Show() override;

  // One disc a quarter forward or back; its clip becomes the turn animation.
  void TurnDisc(int disc, bool forward);

  const std::array<std::int32_t, kDiscs>& GetOrientations() const { return mOrientations; }
  cGameObject* GetDisc(int disc) const { return mDiscs[static_cast<std::size_t>(disc)]; }
  bool IsTurning() const { return mTurning; }
  cNameId GetTurnAnimation() const { return mTurnAnimation; }

 private:
  // What a click on that disc does: "1" and "3" turn disc 1 back first.
  void MakeMove(int disc);
  bool IsWhole() const;

  std::array<cGameObject*, kDiscs> mDiscs{};
  std::array<std::int32_t, kDiscs> mOrientations{};
  // The clip last started by a turn: the next click waits for it alone.
  cNameId mTurnAnimation;
  bool mTurning = false;
  cSoundPtr mTurnSound;
};
