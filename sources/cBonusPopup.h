// The small window "bonus_items": how many bonus items were found so far out of how
// many. Opened under the current location by game_bonus_found; it follows the record's
// count while open, stays hidden in the tree once closed and goes with its location.
// When one goes after every bonus item was found, the main script's "onCollectAll" runs.
#pragma once

#include <cstdint>
#include <string>

#include "game_scene/source/cPopupWindow.h"

class cBonusPopup : public cPopupWindow {
 public:
  cBonusPopup(cNameId name, cGameObject* parent);
  ~cBonusPopup() override;

  void Update(float dt) override;
  void Show() override;

  // The last popup made, until it goes.
  static cBonusPopup* GetCurrent() { return sCurrent; }
  // "bonus_item_1" found "bonus_item_2" total "bonus_item_3".
  static std::string Line(std::int32_t found, std::int32_t total);

 private:
  void ShowCount(std::int32_t found);

  std::int32_t mShownCount = 0;
  static cBonusPopup* sCurrent;
};
