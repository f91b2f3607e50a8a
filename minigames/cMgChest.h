// The chest lights: lamps on a 5 x 5 grid of the lid, some places without one. A click
// switches a lamp and its four neighbours; every lamp lit wins, and "reset" darkens them
// all again. Owned by its parent.
#pragma once

#include "minigames/MinigameSupport.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgChest : public cMinigame {
 public:
  static constexpr std::size_t kSide = 5;

  cMgChest(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void Show() override;

  // "reset": every lamp dark; a place without a lamp counts as lit. Nothing once won.
  void Reset(cGameObject* = nullptr);
  // Switches the lamp at (row, column), counted from 0; nothing outside the grid or
  // where there is no lamp.
  void Toggle(std::int32_t row, std::int32_t column);
  bool AllLit() const;

  bool IsLit(std::size_t row, std::size_t column) const { return mLit[row][column]; }
  // Null where the layout has no lamp.
  const ObjectGrid& GetLamps() const { return mLamps; }

 private:
  void ShowLamp(std::size_t row, std::size_t column);

  ObjectGrid mLamps;
  bool mLit[kSide][kSide] = {};
  cSoundPtr mClickSound;
};
