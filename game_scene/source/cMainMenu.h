// The engine's main-menu window: the buttons "start", "option", "exit", "profile" and
// "welcome", a welcome text greeting the current profile, and its two sub-windows, the
// options window and the profile window. It makes sure a profile exists, reports a damaged
// profile and a missing sound device, asks before quitting, and opens a developer cheat
// field on F10. The game derives its own menu and supplies what "start" does.
#pragma once

#include <string>

#include "game_scene/source/cModalWindow.h"

class cEditBox;
class cOptionsWindow;
class cProfileWindow;

class cMainMenu : public cModalWindow {
 public:
  // Built from the scene resource of that name.
  cMainMenu(cNameId name, cGameObject* parent);
  ~cMainMenu() override = default;

  bool OnInput() override;
  void Update(float dt) override;
  void SetState(std::int32_t state) override;
  void Show() override;

  virtual void OnStart() {}
  virtual void ShowOptions();
  virtual void OnExit();
  virtual void ShowProfiles();
  virtual void OnCreateNew() {}
  virtual void OnSelect() {}
  virtual void OnCheatText();

  // The open sound of the menu and both sub-windows.
  void SetWindowSound(const std::string& name);

  cOptionsWindow* GetOptionsWindow() const { return mOptions; }
  cProfileWindow* GetProfileWindow() const { return mProfiles; }
  cEditBox* GetCheatField() const { return mCheat; }
  cGameObject* GetWelcomeText() const { return mWelcome; }
  // The one-time check of the first main menu of a run (the sound device).
  static void SetFirstMenu(bool first);

 private:
  void HandleStart(cGameObject*) { OnStart(); }
  void HandleOptions(cGameObject*) { ShowOptions(); }
  void HandleExit(cGameObject*) { OnExit(); }
  void HandleProfiles(cGameObject*) { ShowProfiles(); }
  void HandleCreateNew(cGameObject*) { OnCreateNew(); }
  void HandleSelect(cGameObject*) { OnSelect(); }
  void HandleCheatText(cGameObject*) { OnCheatText(); }
  void HandleQuit(cGameObject*);
  void HandleCardOk(cGameObject*);
  void AskForProfile();

  cGameObject* mWelcome = nullptr;
  cOptionsWindow* mOptions = nullptr;
  cProfileWindow* mProfiles = nullptr;
  cEditBox* mCheat = nullptr;
  std::u16string mWelcomed;
  std::string mWindowSound;
};
