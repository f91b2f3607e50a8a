// The game object: what makes the engine the game. The application main builds it once,
// Run hands it the command line, the main loop drives its frame, and it goes at exit.
// It owns the loading screen, the movie window, the main script, the map of loaded
// locations and the holders of the big windows. Main thread only; other game code
// reaches it through gGame.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/cLockGuard.h"
#include "game_scene/source/cApplication.h"
#include "resource_man/source/cResourcePtr.h"
#include "script/source/cScriptCall.h"
#include "script/source/cScriptResource.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cWindowHolder.h"

class cDialogManager;
class cGameLocation;
class cGameProfile;
class cLoadingScreen;
class cPopupWindow;
class cScriptState;
class cThread;

class cGame : public cApplication, public cLocationDirectory {
 public:
  using cMinigameFactory = cPopupWindow* (*)(const cNameId* name, cGameObject* parent);
  using cMinigameRegistry = std::map<cNameId, cMinigameFactory>;

  cGame();
  ~cGame() override;

  bool Start(const std::vector<std::string>& tokens) override;
  // The frame; always true.
  bool Update(float frameTime) override;
  void UpdateIdle(float frameTime) override;
  void Render() override;

  // Starting and leaving games (handlers take the sender, which they ignore).
  void StartNewGame(cGameObject* = nullptr);
  void EnterGame(cGameObject* = nullptr);
  void ToMainMenu(cGameObject* = nullptr);
  // Fired at the running minigame on the way to the main menu, before it is put away: a
  // puzzle shown solved takes its win then.
  static cNameId MinigameLeftEventId();
  void CloseAll();
  // The completion of a location load; run again by the loading screen as it closes.
  void OnLocationLoaded(cGameObject* location);

  void FireEvent(const std::string& name);
  void PlayMovie(const std::string& name);
  // Logs and changes nothing for a name that is not registered or not available; the
  // minigame shown, null for none.
  cPopupWindow* StartMinigame(cGameLocation* location, const std::string& name);
  // A bonus game of the extras. It plays on a copy of the player's record, so that the
  // story's record keeps all it had (the hint charge, the events, the panel's state) and
  // gains only the game's best level, carried over as it rises and when the game goes.
  void StartBonusMinigame(const std::string& name);
  // A milestone of the record (a chapter's end, a minigame won, a level beaten): the
  // record is saved at the end of the first frame in which it is settled, so that it
  // does not wait for the close and the disk never holds half of what was given.
  void RequestSave() { mSaveRequested = true; }
  // The same, at once when the record is settled (a location left, a new game begun).
  void SaveWhenSettled();
  // Nothing the player has been given is on its way into the record (no found items
  // listed in their window or flying in a trail), and no location is loading.
  bool IsRecordSettled() const;
  bool IsBonusRecordCurrent() const { return mBonusRecord && cGameProfile::Current() == mBonusRecord.get(); }
  // Null when the name is not registered; logged and null when it has no factory yet
  // or no layout.
  cPopupWindow* CreateMinigame(const cNameId* name, cGameObject* parent);
  cMinigameRegistry& GetMinigameRegistry() { return mMinigames; }
  // The diary, when the record holds at least one page (the diary button's handler).
  void ShowDiary(cGameObject* = nullptr);
  void OnMessageBoxYes(cGameObject* = nullptr);
  void OnMessageBoxNo(cGameObject* = nullptr);
  void StopGameSounds();
  bool IsInteractive() const;
  // A minigame hidden by its end still fading out under the scene root or the current
  // location (or one of its open close-ups): what follows waits for it to go.
  bool IsMinigameLeaving() const;

  // What the progress record snapshots: the locations of the map, the current one first.
  bool IsOpenLocation(const cGameObject* object) const override;
  std::vector<cGameObject*> GetOpenLocationChain() const override;

  // Locations: handles are a counter from 1; after it wraps it skips the handles in use.
  std::uint32_t AddLocation(cGameLocation* location);
  void RemoveLocation(std::uint32_t handle);
  cGameLocation* FindLocation(std::uint32_t handle) const;
  // Test switch: the counter's next value, so a test reaches its wrap.
  void SetNextHandleForTesting(std::uint32_t next) { mNextHandle = next; }
  const std::map<std::uint32_t, cGameLocation*>& GetLocations() const { return mLocations; }
  cGameLocation* GetCurrentLocation() const { return mCurrentLocation; }
  void SetCurrentLocation(cGameLocation* location) { mCurrentLocation = location; }

  bool IsInGame() const { return mInGame; }
  // Raised by every way back to the main menu: a load started in a game that has ended
  // since finds another number, even when the next game has begun.
  std::uint32_t GetGameNumber() const { return mGameNumber; }
  void RequestAmbientRefresh() { mAmbientRefresh = true; }
  // Set by game_mouse_lock and loc_sub_loc: the inventory use counts as handled.
  void SetMouseLock(bool on) { mMouseLock = on; }
  bool IsMouseLocked() const { return mMouseLock; }
  bool IsAmbientRefreshRequested() const { return mAmbientRefresh; }
  const std::vector<std::string>& GetAmbientSounds() const { return mAmbientSounds; }
  bool IsGuidePackOpen() const { return mGuidePack; }
  cPopupWindow* GetCurrentMinigame() const { return mCurrentMinigame; }
  void SetCurrentMinigame(cPopupWindow* minigame) { mCurrentMinigame = minigame; }
  cLoadingScreen* GetLoadingScreen() const { return mLoadingScreen; }
  cPopupWindow* GetMovieWindow() const { return mMovieWindow; }
  cScriptState* GetMainScript() const { return mMainScript ? mMainScript->GetState() : nullptr; }
  cWindowHolder& GetMainMenuHolder() { return mMainMenuHolder; }
  cWindowHolder& GetComicsHolder() { return mComicsHolder; }
  cWindowHolder& GetPanelHolder() { return mPanelHolder; }
  // The panel registers itself while it is built, before its slots are.
  cGamePanel* GetGamePanel() const { return mGamePanel; }
  void SetGamePanel(cGamePanel* panel);
  cWindowHolder& GetDiaryHolder() { return mDiaryHolder; }
  cWindowHolder& GetDifficultyHolder() { return mDifficultyHolder; }
  bool IsLocationLoadPending() const { return mLocationLoadPending; }
  cDialogManager* GetDialogManager() const { return mDialogs.get(); }
  // The script functions registered, in registration order.
  const std::vector<std::string>& GetScriptFunctions() const { return mScriptFunctions; }

  // Script functions of the game family built so far.
  void OpenSpecialUrlFunction(cScriptCall* call);
  void LocationRunFunction(cScriptCall* call);
  void GetLocationFunction(cScriptCall* call);
  void RestartLocFunction(cScriptCall* call);
  void SetEventFunction(cScriptCall* call);
  void GetVarFunction(cScriptCall* call);
  void SetVarFunction(cScriptCall* call);
  void MessageBoxFunction(cScriptCall* call);
  void MovieFunction(cScriptCall* call);
  void RestartFunction(cScriptCall* call);
  void ToMainMenuFunction(cScriptCall* call);

 private:
  void RegisterScriptFunctions();
  // Every minigame name with its factory (minigames/MinigameRegistry.cpp).
  void RegisterMinigames();
  // The fresh-progress rule of the developer options: a new record of the start's own,
  // never saved, in place of the player's until the start ends in the main menu.
  void FreshProgress();
  bool IsLoneStart() const;
  // Once what the start left has faded out and gone (it still writes into the current
  // record meanwhile): the player's own record again, and the main menu.
  void UpdateLoneEnd();
  void ShowMinigame(const std::string& name, cGameObject* parent);
  void UpdateMovieEnd();
  void UpdateCheatKeys();
  void UpdateGameFlow();
  void StartLocationLoad();
  void UpdateAmbientSounds();
  void UpdateDialogs(float frameTime);
  void OnLocationLoadDone(cGameObject* location);
  void OnPanelCreated(cGameObject* panel);
  // A script wrote a completion mark: a chapter has ended.
  void OnChapterEnd(cGameProfile* record, const std::string& mark);
  void OnDifficultyChosen(cGameObject* = nullptr);
  // Saves once the record is settled, else keeps the request for a later frame.
  void SaveIfRequested();
  // The bonus game's record gives its best levels to the player's, which is current again.
  void EndBonusRecord();
  void OnBonusMinigameDeleted(cGameObject* minigame);
  static void ClearMessageBoxRequest(cGameProfile* record);

  cCriticalSection mMovieLock;
  bool mGuidePack = false;
  cMinigameRegistry mMinigames;
  cPopupWindow* mMovieWindow = nullptr;
  cGameLocation* mCurrentLocation = nullptr;
  bool mInGame = false;
  cLoadingScreen* mLoadingScreen = nullptr;
  cPopupWindow* mCurrentMinigame = nullptr;
  // The minigame of "-minigame" is open; the main menu follows when it closes.
  bool mLoneMinigame = false;
  // The record a start of its own plays on; it outlives the windows that may write into it.
  std::unique_ptr<cGameProfile> mLoneRecord;
  // The start of its own has gone to the main menu; the menu waits for its leftovers.
  bool mLoneEnding = false;
  // The record a bonus game of the extras plays on, the one it was copied from (current
  // again when the game goes), and that game while it exists.
  std::unique_ptr<cGameProfile> mBonusRecord;
  cGameProfile* mBonusOwner = nullptr;
  cPopupWindow* mBonusMinigame = nullptr;
  bool mSaveRequested = false;
  std::vector<std::string> mAmbientSounds;
  cResourcePtr<cScriptResource> mMainScript;
  std::map<std::uint32_t, cGameLocation*> mLocations;
  cWindowHolder mMainMenuHolder;
  cWindowHolder mComicsHolder;
  cWindowHolder mPanelHolder;
  cWindowHolder mDiaryHolder;
  cWindowHolder mDifficultyHolder;
  cGamePanel* mGamePanel = nullptr;
  bool mMouseLock = false;
  bool mAmbientRefresh = false;
  std::unique_ptr<cDialogManager> mDialogs;
  std::vector<std::string> mScriptFunctions;

  std::uint32_t mNextHandle = 1;
  std::uint32_t mGameNumber = 0;
  // One location load at a time, whatever the global loading flag says.
  bool mLocationLoadPending = false;
  // Opens the special address off the main thread.
  std::unique_ptr<cThread> mUrlOpener;
};

// The one game object while it exists.
extern cGame* gGame;

// The script function open_special_url: "url.url" when it is a shortcut with an address,
// else the address in "url.txt"; only one absolute http or https address is opened.
void OpenSpecialUrl();
// The address open_special_url would open; empty, logged, when there is none or it is
// not one absolute http or https address.
std::string FindSpecialUrl();
// The reserved no-save name (the profiles' kNoSaveProfileName), compared whole.
bool IsNoSaveProfileName(const std::u16string& name);
// At exit: saves the current record unless its profile bears the no-save name.
void SaveGameProfileAtExit();
