// The game's main menu "main_menu": the engine's menu with the game's start and credits
// buttons, the extras button, the menu music and cursor, the extras screen opened once by
// itself after the main game is complete, and the developer keys that switch the
// completion marks. Built in the background by the game's main-menu holder; deletes
// itself when hidden.
#pragma once

#include "game_scene/source/cMainMenu.h"

class cMainMenuGame : public cMainMenu {
 public:
  cMainMenuGame(cNameId name, cGameObject* parent);
  ~cMainMenuGame() override;

  void Update(float dt) override;
  void Show() override;
  // After a profile was selected.
  void OnSelect() override { UpdateExtrasButton(); }

  void UpdateExtrasButton(cGameObject* = nullptr);
  void OnStart() override;
  void OnCredits(cGameObject* = nullptr);
  void OnExtras(cGameObject* = nullptr);

  cPopupWindow* GetExtrasScreen() const { return mExtras; }

 private:
  void OnExtrasDeleted(cGameObject*) { mExtras = nullptr; }

  // The screen the extras button opened; it deletes itself when closed.
  cPopupWindow* mExtras = nullptr;
};
