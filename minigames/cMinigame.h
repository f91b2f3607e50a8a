// The base of every minigame: a full-window puzzle built from the scene resource of its
// registration name under the current location (or the scene root for the extras'
// bonus games). It fades in and out as one picture, keeps the game's bookkeeping while
// shown (the current minigame, the hint charge, the panel's "note" and the location's
// "back"), and ends by a win (solved or skipped) or by the panel's exit button. While
// its help is open the board stands still.
// At most one exists at a time. Main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "basic/source/cColor.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cRenderItem.h"

class cMinigame : public cPopupWindow {
 public:
  // Every fade of every minigame, in seconds.
  static constexpr float kFadeTime = 0.5f;
  // Seconds a win waits at least before the minigame closes.
  static constexpr float kWinDelay = 1.0f;
  // The fade's brightness from which the board counts as drawn: the "?" takes a press
  // begun from then on (half the fade-in).
  static constexpr float kSeenAlpha = 0.5f;

  // The name is the one the registry found the factory under; the caller shows it.
  cMinigame(cNameId name, cGameObject* parent);
  ~cMinigame() override;

  // Cheat key, the end of a win, help, the exit button, the cursor; consumes the input
  // unless working. Fading in, it passes the input to the "?" alone.
  bool OnInput() override;
  // Working: the ordinary drawing. Fading: the subtree into a picture of its own.
  void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) override;
  void Render() override;

  // While the help is open the board stands, from its first frame: only the help's own
  // animations run (and the window's fade-in), and the minigame's own step (UpdateBoard)
  // waits until the help is closed. A minigame that closes runs on.
  void Update(float dt) final;
  bool IsAppeared(float dt) override;
  bool IsWorkDone(float dt) override;
  bool IsDisappeared(float dt) override;
  void SetState(std::int32_t state) override;
  void Show() override;
  void Hide() override;

  // Whether the "win" animation has ended.
  virtual bool IsWinDone();
  // Starts the win: "on_minigame_complete" now, the close once "win" has ended, a
  // second has passed and no dialogue runs. A minigame that is hiding or gone (left,
  // closed by the game) is never won, whatever finished in it meanwhile.
  void Win();
  // The solving move is made and the win waits only for its pieces to come to rest (the
  // minigame calls Win then). Deleted at work meanwhile (the game closing) or put away on
  // the way to the main menu, the minigame still counts the win; left by the exit, it
  // never does.
  void MarkSolved();
  bool IsMarkedSolved() const { return mSolved; }
  // Deleting it now counts a win: solved or won, and still at work.
  bool WinsWhenDeleted() const { return GetState() == kWorking && (mWinPending || (mSolved && !mWon)); }
  // The game leaves for the main menu (its event cGame::MinigameLeftEventId): a puzzle
  // shown solved (marked solved, or won with its show still on) is won now and closes,
  // as it would count if the game closed; one left unsolved stays to the game, which
  // keeps it for the return.
  void WinOnLeaving(cGameObject* = nullptr);

  // "b_info": opens the help.
  void OnInfoClick(cGameObject* = nullptr);
  // The panel's "on_skip_mg": the charge is spent and the game counts as won.
  void OnSkip(cGameObject* = nullptr);
  // "on_minigame_won" and the close, once, while working with a win pending.
  void FinishWin();

  // The minigame that exists, if any.
  static cMinigame* GetRunning();

  // Parts a minigame cannot do without, looked up by its constructor: the first one
  // missing (or a list with too few or too many entries) makes the minigame incomplete,
  // and its factory refuses it (AcceptMinigame). A derived constructor that found its
  // minigame incomplete stops before it changes anything outside the object.
  template <typename Part>
  Part* Need(Part* part, const char* name) {
    if (!part) Lack(name);
    return part;
  }
  // At least `least` and at most `most` entries.
  template <typename List>
  const List& NeedCount(const List& parts, std::size_t least, std::size_t most, const char* name) {
    if (parts.size() < least || parts.size() > most) Lack(name);
    return parts;
  }
  void Lack(const std::string& part) {
    if (mMissingPart.empty()) mMissingPart = part;
  }
  bool IsComplete() const { return mMissingPart.empty(); }
  const std::string& GetMissingPart() const { return mMissingPart; }
  // Undoes what the constructor did outside the object (the running minigame, the
  // record's name, the skip binding), so the refused one leaves the game as it found it.
  void Refuse() { mRefused = true; }

  const cColor& GetFadeColor() const { return mFadeColor; }
  float GetFadeTimer() const { return mFadeTimer; }
  float GetWinCountdown() const { return mWinCountdown; }
  bool IsWon() const { return mWon; }
  bool IsWinPending() const { return mWinPending; }
  bool IsHelpShown() const { return mHelpShown; }
  bool IsCursorOverExit() const { return mCursorOverExit; }
  const std::vector<cRenderItem>& GetDrawList() const { return mDrawList; }

  // Selects the cursor shape of that name when it exists and is not the current one
  // (each selection restarts the shape's animation).
  static void SelectCursor(cNameId name);

 protected:
  // What a minigame adds to the win show, after the base has started it.
  virtual void OnWin() {}
  // What the record keeps of a solution that a move's end would have given, for a win
  // counted before that end (the game leaving for the main menu meanwhile).
  virtual void KeepSolution() {}
  // The minigame's own step, every frame the board runs: the window's states, the
  // children's animations and whatever moves by itself. An override calls this first.
  virtual void UpdateBoard(float dt) { cPopupWindow::Update(dt); }
  // The help was closed: a wait before the board's first move starts again, so that the
  // player sees that move.
  virtual void OnHelpClosed() {}

 private:
  // Hiding or hidden: left, closed or won and closing.
  bool IsClosing() const { return GetState() == kDisappearing || GetState() == kHidden; }
  // The shape the game panel believes it shows: the location asks the panel, which skips
  // a request for the shape it believes shown, so the minigame's own shapes must not stay.
  static void RestorePanelCursor();
  void LiftSortKeys(cGameObject* parent);
  bool IsCursorOnExitButton();
  // The window whose "back" a minigame takes: the open location's innermost close-up.
  static cGameObject* BackButton();
  // The help's animations alone, with the board standing.
  void UpdateHelp(float dt);
  // While fading in, the input reaches the "?" alone.
  void PassToInfoButton();

  std::vector<cRenderItem> mDrawList;
  float mFadeTimer = 0.0f;
  float mWinCountdown = 0.0f;
  // Nothing drawn until the fade's first step: the "?" takes no press before it.
  cColor mFadeColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool mHelpShown = false;
  bool mWinPending = false;
  bool mCursorOverExit = false;
  bool mWon = false;
  bool mSolved = false;
  // Set while a frame updates the minigame: the fade-in counts only those.
  bool mInFrame = false;
  // The layout's "b_info", if any.
  cGameObject* mInfoButton = nullptr;
  // Set only when Show turned an enabled "back" off, so Hide gives back only that one.
  cGameObject* mTakenBack = nullptr;
  // What the constructor replaced, restored when the minigame is refused.
  cMinigame* mPreviousRunning = nullptr;
  std::string mPreviousName;
  cObjectDelegatePtr mPreviousSkip;
  std::string mMissingPart;
  bool mRefused = false;
};

// A factory's last step: an incomplete minigame is logged with the part it lacks,
// deleted, and none is returned.
cPopupWindow* AcceptMinigame(cMinigame* minigame);

// Hides the window it was made for, whoever sends the event (the levelled minigames'
// "menu" buttons, the close buttons of game windows).
class HideWindowHandler : public cObjectDelegate {
 public:
  explicit HideWindowHandler(cPopupWindow* window) : mWindow(window) {}
  const void* GetTarget() const override { return mWindow; }
  cDelegateId GetId() const override;
  void Invoke(cGameObject*) override { mWindow->Hide(); }
  static cObjectDelegatePtr Make(cPopupWindow* window) { return cObjectDelegatePtr(new HideWindowHandler(window)); }

 private:
  cPopupWindow* mWindow;
};

// Wins the minigame it was made for (the "Yes" of a levelled minigame's game-over box).
class WinMinigameHandler : public cObjectDelegate {
 public:
  explicit WinMinigameHandler(cMinigame* minigame) : mMinigame(minigame) {}
  const void* GetTarget() const override { return mMinigame; }
  cDelegateId GetId() const override;
  void Invoke(cGameObject*) override { mMinigame->Win(); }
  static cObjectDelegatePtr Make(cMinigame* minigame) { return cObjectDelegatePtr(new WinMinigameHandler(minigame)); }

 private:
  cMinigame* mMinigame;
};
