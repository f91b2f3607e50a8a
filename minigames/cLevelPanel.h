// The levelled scheme of the bonus minigames, owned by the minigame as a member: the
// layout's level panel (texts "cur_lvl" and "max_lvl", the "menu" button that leaves),
// the best level in the progress record, the game-over box (Yes ends through the win,
// No starts again), and the game panel kept out of the way while the minigame runs:
// hidden, its "hint" off and its "guide_root" hidden when asked, and both given back as
// they were when the minigame goes. The rounds themselves stay in each minigame.
#pragma once

#include <cstdint>

#include "game_scene/source/object/cGameObject.h"

class cGameProfile;
class cMinigame;

class cLevelPanel {
 public:
  cLevelPanel() = default;
  ~cLevelPanel();
  cLevelPanel(const cLevelPanel&) = delete;
  cLevelPanel& operator=(const cLevelPanel&) = delete;

  // Called last by the minigame's constructor: looks up the panel's parts (a missing one
  // makes the minigame incomplete, and then nothing else happens); shows level 0 and the
  // best; goes modal, hides the game panel, plays "show_mgame_panel", binds "menu".
  // With switchGuide the game panel's "hint" is turned off and its "guide_root" hidden.
  void Attach(cMinigame* minigame, std::int32_t cGameProfile::*best, bool switchGuide);

  void ShowLevel(std::int32_t level);
  // A level above the best becomes the best, in the record and in "max_lvl".
  void Raise(std::int32_t level);
  std::int32_t Best() const;
  // "game_over_title" / "game_over_message": Yes wins, No calls restart.
  void AskGameOver(const cObjectDelegatePtr& restart);

 private:
  cMinigame* mMinigame = nullptr;
  std::int32_t cGameProfile::*mBest = nullptr;
  cGameObject* mCurrent = nullptr;
  cGameObject* mBestText = nullptr;
  cGameObject* mMenu = nullptr;
  bool mAttached = false;
  // The game panel's guide parts as they were, given back when the minigame goes.
  bool mSwitchedGuide = false;
  bool mHintWasEnabled = false;
  bool mGuideWasVisible = false;
};
