// The extras screen "menu_extra": six pages (screensavers, wallpapers, concept art, the
// game's music, the bonus chapter, the bonus minigames) behind the completion marks. The
// bonus chapter opens with the main story; the other pages with the bonus chapter too.
// Until then every control of a closed page shows the box that says what to finish.
// The marks are read once, when the screen is built. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game_scene/source/cModalWindow.h"

class cSoundVoice;

class cExtrasScreen : public cModalWindow {
 public:
  enum Page : int { kScreensavers = 0, kWallpapers = 1, kConceptArt = 2, kMusic = 3, kBonusChapter = 4, kBonusGames = 5 };
  static constexpr int kPageCount = 6;
  static constexpr int kTrackCount = 4;
  static constexpr int kPlayButtonCount = 4;
  // A track's fade-out starts this many seconds before its end.
  static constexpr float kTrackFadeSeconds = 4.0f;

  cExtrasScreen(cNameId name, cGameObject* parent);
  ~cExtrasScreen() override;

  // The window's update, "Back" hidden under a bonus minigame, then the playing track's
  // progress, fade and end.
  void Update(float dt) override;
  // The window's hide, then the opener's "on_exit" handler, when there is one.
  void Hide() override;

  // One page shown, its section button disabled, the lock cover and button as the marks say.
  void ShowPage(int page);

  // Click handlers.
  void SelectPage(cGameObject* sender);
  // The carousel of the page whose "left" or "right" was clicked.
  void StepLeft(cGameObject* sender);
  void StepRight(cGameObject* sender);
  void PlayTrack(cGameObject* sender);
  void BackToMenu(cGameObject* = nullptr);
  void OnLockedItem(cGameObject* = nullptr);
  void StartBonusChapter(cGameObject* = nullptr);
  void PlayBonusMinigame(cGameObject* = nullptr);
  void InstallWallpaper(cGameObject* = nullptr);
  void InstallScreensaver(cGameObject* = nullptr);

  // The last position of a carousel page; 0 for a page without one.
  static int LastPosition(int page);
  static const char* TrackName(int track);
  static const char* BonusMinigameName(int position);
  // The key of the text that names the bonus minigame at the position to the player.
  static std::string BonusMinigameTitleKey(int position);

  cGameObject* GetPage(int page) const { return mPages[static_cast<std::size_t>(page)]; }
  cGameObject* GetSectionButton(int page) const { return mSectionButtons[static_cast<std::size_t>(page)]; }
  cGameObject* GetTrackBar(int track) const { return mTrackBars[static_cast<std::size_t>(track)]; }
  cGameObject* GetPlayButton(int button) const { return mPlayButtons[static_cast<std::size_t>(button)]; }
  cGameObject* GetLockCover() const { return mLockCover; }
  cGameObject* GetLockButton() const { return mLockButton; }
  cGameObject* GetBackButton() const { return mBackButton; }
  cGameObject* GetBonusName() const { return mBonusName; }
  int GetPosition(int page) const { return mPositions[static_cast<std::size_t>(page)]; }
  cSoundVoice* GetTrackVoice() const { return mTrackVoice; }
  int GetTrackIndex() const { return mTrackIndex; }
  bool IsTrackFading() const { return mTrackFading; }
  bool IsGameComplete() const { return mGameComplete; }
  bool IsBonusChapterComplete() const { return mBonusChapterComplete; }

 private:
  // A direct child of a page; a missing one is logged once, when the screen is built.
  cGameObject* PagePart(int page, const char* name);
  void Bind(cGameObject* object, void (cExtrasScreen::*handler)(cGameObject*));
  void Step(cGameObject* sender, int direction);
  void ShowPushed(cGameObject* button);
  // The bonus page names the minigame its carousel stands on.
  void ShowBonusName();
  // Forgets the track voice, which the music group deletes at its next update.
  void DropTrack();
  // Whether the voice is still one of the music group's (the group owns it).
  bool IsTrackVoiceAlive() const;

  cObjectDelegatePtr& mExitHandler;
  std::vector<cGameObject*> mPages;
  std::vector<cGameObject*> mSectionButtons;
  std::vector<cGameObject*> mTrackBars;
  std::vector<cGameObject*> mPlayButtons;
  cGameObject* mLockCover = nullptr;
  cGameObject* mLockButton = nullptr;
  cGameObject* mBackButton = nullptr;
  cGameObject* mBonusName = nullptr;
  cSoundVoice* mTrackVoice = nullptr;
  int mTrackIndex = -1;
  bool mTrackFading = false;
  bool mGameComplete = false;
  bool mBonusChapterComplete = false;
  std::vector<int> mPositions;
};
