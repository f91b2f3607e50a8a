/*
 * Runs the main menu window: button clicks arrive at private handlers, which pass them on to
 * virtual methods that a derived menu can replace. Reaching the working state asks for a profile
 * if none is current, and Update keeps asking until one exists. The shared message boxes drop a
 * request made while another box is open, so the profile prompt waits for the sound device warning
 * to be answered.
 */
#include "game_scene/source/cMainMenu.h"

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cOptionsWindow.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cProfileWindow.h"
#include "game_scene/source/object/cEditBox.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundDevice.h"

namespace {

constexpr int kF10 = 0x44;     // scan code
constexpr int kEnter = 256;    // key code

// True until the first main menu of the run has reached working.
bool gFirstMenu = true;

cProfile* CurrentProfile() { return cProfileManager::Instance()->GetCurrent(); }

}  // namespace

void cMainMenu::SetFirstMenu(bool first) { gFirstMenu = first; }

// The sub-windows are created as children of this window, and the members only point at them. The
// scene may lack the welcome text: Update checks for that.
cMainMenu::cMainMenu(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  ApplySceneResource(this, name);
  mOptions = new cOptionsWindow(cNameId("window_options"), this);
  mProfiles = new cProfileWindow(cNameId("window_profile"), this);
  mProfiles->Connect(cNameId("on_create_new"), MakeDelegate(this, &cMainMenu::HandleCreateNew));
  mProfiles->Connect(cNameId("on_select"), MakeDelegate(this, &cMainMenu::HandleSelect));
  mWelcome = FindDescendantByMarker("welcome");
  const cNameId click("on_click");
  ConnectChild(cNameId("start"), click, MakeDelegate(this, &cMainMenu::HandleStart));
  ConnectChild(cNameId("option"), click, MakeDelegate(this, &cMainMenu::HandleOptions));
  ConnectChild(cNameId("exit"), click, MakeDelegate(this, &cMainMenu::HandleExit));
  ConnectChild(cNameId("profile"), click, MakeDelegate(this, &cMainMenu::HandleProfiles));
  ConnectChild(cNameId("welcome"), click, MakeDelegate(this, &cMainMenu::HandleProfiles));
}

void cMainMenu::SetWindowSound(const std::string& name) {
  mWindowSound = name;
  for (cPopupWindow* window : {static_cast<cPopupWindow*>(this), static_cast<cPopupWindow*>(mOptions),
                               static_cast<cPopupWindow*>(mProfiles)})
    window->GetOpenSound().SetByName(name);
}

void cMainMenu::Show() {
  cModalWindow::Show();
  // A box left open would make a new message request be ignored, so it is closed before damage is
  // reported.
  CloseMessageBox();
  cProfileManager* manager = cProfileManager::Instance();
  if (cProfileWindow::HasDamageToReport()) {
    mProfiles->ReportCorrupted();
    manager->ClearCorrupted();
  }
}

void cMainMenu::AskForProfile() { mProfiles->OpenCreatePrompt(); }

void cMainMenu::SetState(std::int32_t state) {
  cModalWindow::SetState(state);
  if (state != kWorking) return;
  // With a player there is no name to type: what was typed during the start is for nothing.
  if (CurrentProfile()) cWin32Input::Instance()->DropHeldKeys();
  cSoundDevice* device = cSnd::Instance()->GetDevice();
  // The device warning goes first and returns early; HandleCardOk then asks for the profile, so
  // the two do not compete for the screen. A null device counts as missing.
  if (gFirstMenu && (!device || !device->HasDevice())) {
    ShowMessageOk(u"", WindowText("card_disabled"), MakeDelegate(this, &cMainMenu::HandleCardOk));
    gFirstMenu = false;
    return;
  }
  if (!CurrentProfile()) AskForProfile();
  gFirstMenu = false;
}

void cMainMenu::HandleCardOk(cGameObject*) {
  if (!CurrentProfile()) AskForProfile();
}

void cMainMenu::Update(float dt) {
  cModalWindow::Update(dt);
  cProfile* current = CurrentProfile();
  // Catches a prompt that closed without producing a profile: it opens again once no message box
  // is shown.
  if (!current && !IsMessageBoxShown() && GetState() == kWorking) AskForProfile();
  current = CurrentProfile();
  // The text is rebuilt only when the name differs from the last one greeted, not every frame.
  if (mWelcome && current && current->GetName() != mWelcomed) {
    mWelcomed = current->GetName();
    SetObjectString(mWelcome, "text",
                    WideToUtf8String(WindowText("profile1") + mWelcomed + WindowText("profile2")));
  }
}

void cMainMenu::ShowOptions() { mOptions->Show(); }

void cMainMenu::ShowProfiles() { mProfiles->Show(); }

void cMainMenu::OnExit() {
  // The empty delegate makes "no" just close the box. If the box could not be created, the
  // question counts as answered no and the program keeps running.
  ShowMessageYesNo(WindowText("exit_title"), WindowText("exit_message"), MakeDelegate(this, &cMainMenu::HandleQuit),
                   cObjectDelegatePtr());
}

void cMainMenu::HandleQuit(cGameObject*) { cWin32Data::Instance()->Quit(); }

bool cMainMenu::OnInput() {
  cWin32Input* input = cWin32Input::Instance();
  if (!mCheat && input->IsKeyPressed(kF10)) {
    mCheat = new cEditBox(cNameId("cheat"), this);
    mCheat->Connect(cEditBox::OnChangeId(), MakeDelegate(this, &cMainMenu::HandleCheatText));
  } else if (mCheat && input->IsKeyPressed(kEnter)) {
    // The field is only marked for deletion, and the pointer is dropped at once so that the next
    // F10 can open a new one.
    mCheat->SetFlags(kDeleteLater, true);
    mCheat = nullptr;
  }
  return cModalWindow::OnInput();
}

// Does not read the typed text: a change in the field is enough.
void cMainMenu::OnCheatText() {
  cProfileManager::Instance()->SetCheatMode(true);
  cWin32Data::Instance()->SetCaption("cheat mode enabled");
}
