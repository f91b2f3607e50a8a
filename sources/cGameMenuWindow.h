// The in-game menu "window_game_menu" the panel opens during play: "game" goes back to
// the game, "options" opens the options window above it, "exit" returns to the main
// menu once the menu has disappeared. Deletes itself once hidden. Main thread only.
#pragma once

#include "game_scene/source/cModalWindow.h"

class cOptionsWindow;

class cGameMenuWindow : public cModalWindow {
 public:
  static constexpr std::int32_t kSortKey = 90;
  static constexpr std::int32_t kOptionsSortKey = 95;

  cGameMenuWindow(cNameId name, cGameObject* parent);
  ~cGameMenuWindow() override;

  // The menu while one exists (play stands still meanwhile).
  static cGameMenuWindow* Current() { return sCurrent; }
  // Makes the menu, shows it and queues it under the scene's root; the open one when
  // there is one already.
  static cGameMenuWindow* Open();

  // The base's show, then any message box goes.
  void Show() override;
  // On reaching the hidden state after "exit": the return to the main menu.
  void SetState(std::int32_t state) override;

  cOptionsWindow* GetOptionsWindow() const { return mOptions; }
  bool IsExitRequested() const { return mExitRequest != nullptr; }

 private:
  void OnExit(cGameObject* sender);
  void OnGame(cGameObject*) { Hide(); }
  void OnOptions(cGameObject*);
  void ReturnToMainMenu();

  cOptionsWindow* mOptions = nullptr;
  // The "exit" object that asked, until the return has run.
  cGameObject* mExitRequest = nullptr;

  static cGameMenuWindow* sCurrent;
};
