/*
 * Runs the in-game menu from opening to the return to the main menu. Open creates one window and
 * shares it through sCurrent, which the panel also reads to pause itself. An exit click only
 * records the request and hides the window; SetState completes it when the hidden state arrives,
 * so the menu has gone before the game changes scene.
 */
#include "sources/cGameMenuWindow.h"

#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cOptionsWindow.h"
#include "sources/cGame.h"

cGameMenuWindow* cGameMenuWindow::sCurrent = nullptr;

cGameMenuWindow::cGameMenuWindow(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  sCurrent = this;
  ApplySceneResource(this, name);
  SetDeleteWhenHidden(true);
  const cNameId click("on_click");
  ConnectChild(cNameId("exit"), click, MakeDelegate(this, &cGameMenuWindow::OnExit));
  ConnectChild(cNameId("game"), click, MakeDelegate(this, &cGameMenuWindow::OnGame));
  ConnectChild(cNameId("options"), click, MakeDelegate(this, &cGameMenuWindow::OnOptions));
  GetOpenSound().SetByName("window");
  SetSortKey(kSortKey, true);
}

// The return to the main menu never runs from here: a menu destroyed before it has
// disappeared goes with the scene at exit, when the game may be gone already.
cGameMenuWindow::~cGameMenuWindow() {
  if (sCurrent == this) sCurrent = nullptr;
}

cGameMenuWindow* cGameMenuWindow::Open() {
  // A second request while a menu exists gets the same window, so clicks cannot stack menus.
  if (sCurrent) return sCurrent;
  auto* menu = new cGameMenuWindow(cNameId("window_game_menu"), nullptr);
  menu->Show();
  cGameScene* scene = cGameScene::Instance();
  scene->QueueReparent(menu, scene->GetRoot(), cObjectDelegatePtr());
  return menu;
}

void cGameMenuWindow::Show() {
  cModalWindow::Show();
  CloseMessageBox();
}

void cGameMenuWindow::SetState(std::int32_t state) {
  cModalWindow::SetState(state);
  if (state == kHidden && mExitRequest) ReturnToMainMenu();
}

void cGameMenuWindow::OnExit(cGameObject* sender) {
  // Falls back to this window so that a null sender still counts as a request.
  mExitRequest = sender ? sender : this;
  Hide();
}

void cGameMenuWindow::OnOptions(cGameObject*) {
  // Built on the first click and kept for later ones.
  if (!mOptions) {
    mOptions = new cOptionsWindow(cNameId("window_options"), nullptr);
    mOptions->SetSortKey(kOptionsSortKey, true);
    cGameScene::Instance()->QueueReparent(mOptions, this, cObjectDelegatePtr());
  }
  mOptions->Show();
}

void cGameMenuWindow::ReturnToMainMenu() {
  // Cleared first, so that reaching the hidden state again cannot repeat the return.
  mExitRequest = nullptr;
  if (!gGame) return;
  // Out of sight at once, without its disappear animation.
  if (cPopupWindow* panel = gGame->GetPanelHolder().GetWindow()) {
    if (panel->IsVisible()) panel->SetVisible(false);
  }
  gGame->ToMainMenu();
}
