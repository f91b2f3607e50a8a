/*
 * Plays a list of child windows in order, then closes and reports the end through a handler. Items
 * are added before Show, which opens the front one; Update waits for it to vanish before opening
 * the next. While items remain, a left click only hides the front one, and Update still makes the
 * move.
 */
#include "game_scene/source/cMenuContainer.h"

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cResourcePtr.h"

namespace {
constexpr int kLeftButton = 512;
}

cNameId cMenuContainer::OnMainMenuId() {
  static const cNameId id("on_main_menu");
  return id;
}

cMenuContainer::cMenuContainer(cNameId name, cGameObject* parent)
    : cModalWindow(name, nullptr), mOnMainMenu(GetEventEntry(OnMainMenuId())) {
  SetDeleteWhenHidden(true);
  // Attached when the queue is next flushed, so until then the window has no parent.
  cGameScene::Instance()->QueueReparent(this, parent, cObjectDelegatePtr());
}

cMenuContainer::~cMenuContainer() { mItems.clear(); }

void cMenuContainer::AddItem(cNameId name) {
  cResourcePtr<cSceneResource> scene;
  scene.SetById(name);
  if (!scene) return;
  auto* item = new cPopupWindow(name, this);
  mItems.push_back(item);
  item->SetDeleteWhenHidden(true);
  item->GetOpenSound().SetById(name);
  item->ApplyDescription(scene->GetRoot());
}

void cMenuContainer::Show() {
  cModalWindow::Show();
  SetState(kWorking);
  // Its own work never ends by itself: the items end it.
  SetAnimationMissing(true);
  if (!mItems.empty()) mItems.front()->Show();
  else Hide();
}

void cMenuContainer::Hide() {
  if (!IsOpen()) return;
  cModalWindow::Hide();
  if (mOnMainMenu) {
    // The copy holds a share of the handler, keeping it alive if the call replaces the connection.
    cObjectDelegatePtr handler = mOnMainMenu;
    handler->Invoke(this);
  }
}

bool cMenuContainer::OnInput() {
  if (cWin32Input::Instance()->IsKeyPressed(kLeftButton)) {
    if (!mItems.empty()) mItems.front()->Hide();
    else Hide();
  }
  return GetState() != kWorking;
}

void cMenuContainer::Update(float dt) {
  // An item that closed while the sequence was held is deleted by the update below:
  // it leaves the list first, so that nothing reads it afterwards.
  if (!mItems.empty() && mItems.front()->HasFlags(kDeleteLater)) {
    mItems.pop_front();
    mFirstGone = true;
  }
  cPopupWindow::Update(dt);
  if (!mItems.empty() || mFirstGone) {
    if (IsMessageBoxShown()) return;
    // With mFirstGone set, the closed item has already left the list, so the front is the next one
    // and must not be popped. With two items, the first vanishes and the second shows; once that
    // goes, the empty list leads to Hide below.
    if (!mFirstGone) {
      if (mItems.front()->IsVisible()) return;  // still open or disappearing
      mItems.pop_front();
    }
    mFirstGone = false;
    if (!mItems.empty()) {
      mItems.front()->Show();
      return;
    }
  }
  if (GetState() == kWorking) Hide();
}
