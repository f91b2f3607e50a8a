/*
 * Leads from the main menu to the game, the credits and the extras. Show resets sound and cursor
 * and opens the extras by itself once the record is marked complete. The extras button takes a
 * slower path: OnExtras creates the screen and starts the menu's animation, and Update shows the
 * screen when that has ended and then lets the menu go. mExtras tracks the screen opened by the
 * button, not the one Show opens.
 */
#include "sources/cMainMenuGame.h"

#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMenuContainer.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/cProfileWindow.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/cExtrasScreen.h"
#include "sources/cGame.h"
#include "sources/cGameProfile.h"

namespace {

constexpr int kF8 = 0x42;
constexpr int kU = 0x16;

bool HasScene(const char* name) {
  // The name is tested by loading the scene; the local pointer lets go of it on return.
  cResourcePtr<cSceneResource> scene;
  scene.SetByName(name);
  return static_cast<bool>(scene);
}

void ShowObject(cGameObject* object, bool shown) {
  if (object && object->IsVisible() != shown) object->SetVisible(shown);
}

// The extras screen, under the root; it goes once it has closed.
cPopupWindow* MakeExtrasScreen() {
  auto* screen = new cExtrasScreen(cNameId("menu_extra"), cGameScene::Instance()->GetRoot());
  screen->SetDeleteWhenHidden(true);
  return screen;
}

}  // namespace

cMainMenuGame::cMainMenuGame(cNameId name, cGameObject* parent) : cMainMenu(name, parent) {
  ConnectChild(cNameId("credits"), cNameId("on_click"), MakeDelegate(this, &cMainMenuGame::OnCredits));
  SetWindowSound("window");
  UpdateExtrasButton();
  SetDeleteWhenHidden(true);
}

cMainMenuGame::~cMainMenuGame() {
  // The screen can outlive the menu, since Update deletes the menu while the screen is up. Without
  // this its delete event would call into a destroyed menu.
  if (mExtras) mExtras->Connect(cGameObject::OnDeleteEventId(), cObjectDelegatePtr());
}

void cMainMenuGame::UpdateExtrasButton(cGameObject*) {
  cGameObject* button = FindDescendantByMarker("wq");
  ShowObject(FindDescendantByMarker("wq_lock"), false);
  // The button depends on the scene being there, not on the completion mark, and the lock object
  // is hidden either way.
  if (HasScene("menu_extra")) {
    ShowObject(button, true);
    if (button) button->Connect(cNameId("on_click"), MakeDelegate(this, &cMainMenuGame::OnExtras));
  } else {
    ShowObject(button, false);
  }
}

void cMainMenuGame::Show() {
  cSnd* sound = cSnd::Instance();
  sound->GetEffects().StopAll();
  cCursor* cursor = cCursor::Instance();
  cursor->SetLocked(false);
  cursor->SetCursor(cNameId("cursor"));
  cSoundPtr music;
  music.SetByName("track00menu");
  if (music) sound->GetMusic().Play(music, true);
  cMainMenu::Show();
  cGameProfile* record = cGameProfile::Current();
  if (record && IsTrueString(record->GetVariable(cNameId("global"), "game_complete")) && !record->mExtrasShown &&
      HasScene("menu_extra")) {
    record->mExtrasShown = true;
    // Kept at once: a start after a crash opens on the menu, not on the extras again.
    if (gGame) gGame->RequestSave();
    MakeExtrasScreen()->Show();
    cWin32Data::Instance()->ResetFrameClock();
  }
}

void cMainMenuGame::Update(float dt) {
  cMainMenu::Update(dt);
  cGameProfile* record = cGameProfile::Current();
  cWin32Input* input = cWin32Input::Instance();
  if (cProfileManager::Instance()->IsCheat() && record && (input->IsKeyPressed(kF8) || input->IsKeyPressed(kU))) {
    std::map<std::string, std::string>& global = record->mVariables[cNameId("global")];
    // A missing mark reads as an empty string, so the first press switches on. Both marks follow
    // from "game_complete" alone, which brings them back in step if they differed.
    bool on = global["game_complete"] != "true";
    global["game_complete"] = on ? "true" : "false";
    global["extra_game_complete"] = on ? "true" : "false";
    cWin32Data::Instance()->SetCaption(on ? "Brimwald: on" : "Brimwald: off");
    UpdateExtrasButton();
  }
  if (mExtras) {
    // The menu stays behind the screen until that has fully opened, and only then is deleted.
    if (mExtras->IsVisible() && mExtras->GetState() == kWorking) {
      SetFlags(kDeleteLater, true);
    } else if (!mExtras->IsVisible() && !GetAnimationController().IsPlaying(cNameId("premium_show"))) {
      mExtras->Show();
    }
  }
}

void cMainMenuGame::OnStart() {
  // Without a profile the menu stays up and no game starts.
  if (!cGameProfile::Current()) return;
  Hide();
  if (gGame) gGame->StartNewGame();
}

void cMainMenuGame::OnCredits(cGameObject*) {
  Hide();
  // Placed under the root, not under the menu, which deletes itself once hidden.
  auto* credits = new cMenuContainer(cNameId("logo_manager"), cGameScene::Instance()->GetRoot());
  credits->AddItem(cNameId("credits"));
  if (gGame) credits->Connect(cMenuContainer::OnMainMenuId(), MakeDelegate(gGame, &cGame::ToMainMenu));
  credits->Show();
}

void cMainMenuGame::OnExtras(cGameObject*) {
  // A second click is ignored while the screen exists; OnExtrasDeleted clears the pointer again.
  if (mExtras) return;
  GetAnimationController().Play(cNameId("premium_show"));
  mExtras = MakeExtrasScreen();
  mExtras->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(this, &cMainMenuGame::OnExtrasDeleted));
  if (gGame) mExtras->Connect(cNameId("on_exit"), MakeDelegate(gGame, &cGame::ToMainMenu));
  cWin32Data::Instance()->ResetFrameClock();
}
