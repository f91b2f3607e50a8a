// The diary: a book of two-page spreads built from the progress record's diary pages,
// each spread with the background pair the record gives its index, turned with "nav_l"
// and "nav_r" and closed with the "back" button. The diary holder of the game makes it
// when it is asked for and none exists; it deletes itself once hidden.
#pragma once

#include <cstdint>
#include <vector>

#include "game_scene/source/cModalWindow.h"

class cDiaryWindow : public cModalWindow {
 public:
  struct cSpread {
    cGameObject* leftBack = nullptr;
    cGameObject* rightBack = nullptr;
    cGameObject* leftPage = nullptr;
    cGameObject* rightPage = nullptr;
  };

  // Above any location and its close-ups (and their darkening), as the guide lies.
  static constexpr std::int32_t kSortKey = 12;

  cDiaryWindow(cNameId name, cGameObject* parent);

  // Lays the spreads out again and opens the one read last.
  void Show() override;
  // Limited to the spreads there are; the same spread plays nothing.
  void TurnPage(int spread);

  // A scene without "pages", "left" or "right" cannot hold the pages: such a diary is
  // never shown.
  bool IsComplete() const { return mPages && mLeft && mRight; }
  const std::vector<cSpread>& GetSpreads() const { return mSpreads; }

  static cNameId ShowId();
  static cNameId HideId();

 private:
  void OnPrevious(cGameObject*);
  void OnNext(cGameObject*);
  void OnBack(cGameObject*) { Hide(); }
  void UpdateNavigation(int spread);

  cGameObject* mPages = nullptr;
  cGameObject* mLeft = nullptr;
  cGameObject* mRight = nullptr;
  cGameObject* mNavLeft = nullptr;
  cGameObject* mNavRight = nullptr;
  std::vector<cGameObject*> mPagePool;
  std::vector<cSpread> mSpreads;
};
