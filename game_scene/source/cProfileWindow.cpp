/*
 * Fills a fixed row of item buttons from the profile manager's map and turns button clicks into
 * manager calls. The handlers here keep no copy of the profile data: each fetches the manager and
 * its current profile afresh, and changes to the set of profiles are followed by RefreshList to
 * bring the buttons back in step. Questions go through message boxes that return at once, so the
 * work continues later in a handler passed to the box. Listeners hear of new and selected profiles
 * through the two event entries bound in the constructor.
 */
#include "game_scene/source/cProfileWindow.h"

#include "basic/source/win32/Strings.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"

// Sections: the list, creating, deleting and renaming.

// --- The list --------------------------------------------------------------------------------

cProfileWindow::cProfileWindow(cNameId name, cGameObject* parent)
    : cModalWindow(name, parent),
      mOnCreateNew(GetEventEntry(cNameId("on_create_new"))),
      mOnSelect(GetEventEntry(cNameId("on_select"))) {
  // The lookups and connections below search this window's descendants, so the resource has to be
  // applied before them.
  ApplySceneResource(this, name);
  // Without a "profile" descendant mItems stays empty: no profile is listed and RefreshList
  // disables "create", since 0 < 0 is false.
  if (cGameObject* list = FindDescendantByMarker("profile")) list->FindNumberedChildren(mItems, "user_text_", 0);
  for (cGameObject* item : mItems) item->Connect(cNameId("on_click"), MakeDelegate(this, &cProfileWindow::OnItemClick));
  mCreate = FindDescendantByMarker("create");
  const cNameId click("on_click");
  ConnectChild(cNameId("ok"), click, MakeDelegate(this, &cProfileWindow::OnOkClick));
  ConnectChild(cNameId("create"), click, MakeDelegate(this, &cProfileWindow::OnCreateClick));
  ConnectChild(cNameId("delete"), click, MakeDelegate(this, &cProfileWindow::OnDelete));
  ConnectChild(cNameId("edit"), click, MakeDelegate(this, &cProfileWindow::OnRename));
}

void cProfileWindow::Show() {
  cModalWindow::Show();
  RefreshList();
}

// Invokes through a local copy, so a handler that reassigns the event entry does not change the
// pointer in use.
void cProfileWindow::Fire(cObjectDelegatePtr& handler) {
  if (!handler) return;
  cObjectDelegatePtr keep = handler;
  keep->Invoke(this);
}

void cProfileWindow::RefreshList() {
  cProfileManager* manager = cProfileManager::Instance();
  const cProfile* current = manager->GetCurrent();
  const auto& profiles = manager->GetProfiles();
  auto profile = profiles.begin();
  std::size_t index = 0;
  // Walks buttons and profiles in step until either runs out. With five buttons and three
  // profiles, items 0 to 2 are filled here and the next loop blanks and disables items 3 and 4.
  for (; index < mItems.size() && profile != profiles.end(); ++index, ++profile) {
    cGameObject* item = mItems[index];
    const std::string name = WideToUtf8String(profile->first);
    SetObjectString(item, "text", name);
    // OnItemClick reads this property back and converts it to the wide name it selects by, so it
    // must hold the profile's exact name.
    SetObjectString(item, "id", name);
    if (current && current->GetName() == profile->first) SetObjectBool(item, "menu_select", true);
    item->SetEnabled(true);
  }
  for (; index < mItems.size(); ++index) {
    SetObjectString(mItems[index], "text", "");
    mItems[index]->SetEnabled(false);
  }
  // Creation is offered only while a button is left for the new profile: with five buttons it is
  // on at four profiles and off at five.
  if (mCreate) mCreate->SetEnabled(profiles.size() < mItems.size());
}

void cProfileWindow::OnItemClick(cGameObject* item) {
  if (!item) return;
  cProfileManager* manager = cProfileManager::Instance();
  // The selection comes before the event, so listeners find the clicked profile current, and the
  // damage check that follows concerns that profile.
  manager->Select(Utf8ToWideString(item->GetProperties().Get("id").ToString()));
  Fire(mOnSelect);
  if (HasDamageToReport()) ReportCorrupted();
}

bool cProfileWindow::HasDamageToReport() {
  cProfileManager* manager = cProfileManager::Instance();
  const cProfile* current = manager->GetCurrent();
  return manager->IsCorrupted() || manager->IsUnreadableUntold() ||
         (current && (current->WasReset() || current->IsUnreadableUntold()));
}

void cProfileWindow::ReportCorrupted() {
  cProfileManager* manager = cProfileManager::Instance();
  cProfile* current = manager->GetCurrent();
  // The unreadable case is tested first and returns, so a profile that merely could not be read
  // never reaches the deletion below. Clearing both marks keeps the same notice from being shown
  // again.
  if (manager->IsUnreadableUntold() || (current && current->IsUnreadableUntold())) {
    // Out of reach is not damaged: the player keeps the profile, only nothing is saved over it.
    ShowMessageOk(WindowText("profile_unreadable_title"), WindowText("profile_unreadable_message"),
                  cObjectDelegatePtr());
    manager->ClearUnreadableUntold();
    if (current) current->ClearUnreadableUntold();
    return;
  }
  ShowMessageOk(WindowText("profile_corrupted_title"), WindowText("profile_corrupted_message"), cObjectDelegatePtr());
  // A damaged index alone gets only the message; deletion needs a current profile that was itself
  // reset.
  if (current && current->WasReset()) {
    current->ClearWasReset();
    manager->Delete(current->GetName());
    manager->SaveDescription();
    if (IsVisible()) RefreshList();
  }
}

// --- Creating --------------------------------------------------------------------------------

void cProfileWindow::OpenCreatePrompt() {
  ShowMessageInput(WindowText("create_profile_title"), WindowText("create_profile_message"), u"",
                   MakeDelegate(this, &cProfileWindow::OnCreateAccept),
                   MakeDelegate(this, &cProfileWindow::OnCreateClose));
  // Fired as soon as the box is requested, without waiting for the player's answer.
  Fire(mOnSelect);
}

void cProfileWindow::OnCreateAccept(cGameObject*) {
  cProfileManager* manager = cProfileManager::Instance();
  const std::u16string typed = GetMessageInputText();
  // The reserved name's progress would never be saved.
  const bool reserved = typed == kNoSaveProfileName;
  if (!reserved && manager->Create(typed)) {
    // Listeners of "on_create_new" run before the new name is selected on the next line.
    Fire(mOnCreateNew);
    manager->Select(typed);
    RefreshList();
    return;
  }
  cObjectDelegatePtr again;
  // With no current profile the player may not leave without one, so closing the error box opens
  // the prompt again. With one, the error box simply ends the attempt.
  if (!manager->GetCurrent()) again = MakeDelegate(this, &cProfileWindow::OnAskAgain);
  if (reserved)
    ShowMessageOk(WindowText("reserved_name_title"), WindowText("reserved_name_message"), again);
  else if (!typed.empty())
    ShowMessageOk(WindowText("already_exists_title"), WindowText("already_exists_message"), again);
  else
    ShowMessageOk(WindowText("empty_name_title"), WindowText("empty_name_message"), again);
}

void cProfileWindow::OnCreateClose(cGameObject*) {
  cProfileManager* manager = cProfileManager::Instance();
  // Cancelling is harmless while a profile is current; otherwise a default one is created and
  // selected so that the game has a profile to work with.
  if (manager->GetCurrent()) return;
  std::u16string name = WindowText("default_player");
  if (name.empty()) name = u"Player";
  manager->Create(name);
  Fire(mOnCreateNew);
  manager->Select(name);
  RefreshList();
}

// --- Deleting and renaming -------------------------------------------------------------------

void cProfileWindow::OnDelete(cGameObject* sender) {
  cProfileManager* manager = cProfileManager::Instance();
  cProfile* current = manager->GetCurrent();
  if (!current) return;
  // A click only asks and returns. The answer enters this method again, where the current profile
  // is looked up anew and then deleted.
  if (sender) {
    ShowMessageYesNo(WindowText("delete_title"),
                     WindowText("delete_message1") + current->GetName() + WindowText("delete_message2"),
                     MakeDelegate(this, &cProfileWindow::OnDelete), cObjectDelegatePtr());
    return;
  }
  manager->Delete(current->GetName());
  manager->SaveDescription();
  RefreshList();
  if (!manager->GetCurrent()) OpenCreatePrompt();
}

void cProfileWindow::OnRename(cGameObject* sender) {
  cProfileManager* manager = cProfileManager::Instance();
  cProfile* current = manager->GetCurrent();
  if (!current) return;
  if (sender) {
    ShowMessageInput(WindowText("rename_title"), WindowText("rename_message"), current->GetName(),
                     MakeDelegate(this, &cProfileWindow::OnRename), cObjectDelegatePtr());
    return;
  }
  const std::u16string typed = GetMessageInputText();
  // An unchanged name ends here quietly, without reaching Rename or the "already exists" message.
  if (typed == current->GetName()) return;
  if (typed == kNoSaveProfileName) {
    ShowMessageOk(WindowText("reserved_name_title"), WindowText("reserved_name_message"), cObjectDelegatePtr());
  } else if (manager->Rename(current->GetName(), typed)) {
    RefreshList();
    manager->SaveDescription();
  } else {
    ShowMessageOk(WindowText("already_exists_title"), WindowText("already_exists_message"), cObjectDelegatePtr());
  }
}
