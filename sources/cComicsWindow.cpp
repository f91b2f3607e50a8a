/*
 * Plays the queued comic pages through one window holder, moving on when the holder is empty and
 * the scene has loaded. With pages A and B queued, the first pass opens A, the next after A closes
 * removes it and opens B, and the one after B empties the queue and ends the comics.
 */
#include "sources/cComicsWindow.h"

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cSceneLoaderBase.h"
#include "game_scene/source/WindowSupport.h"
#include "sources/cGame.h"
#include "sources/cGameProfile.h"

namespace {
constexpr int kLeftButton = 512;
}  // namespace

cComicsWindow::cComicsWindow(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  ApplySceneResource(this, name);
  SetDeleteWhenHidden(true);
}

void cComicsWindow::Update(float dt) {
  cModalWindow::Update(dt);
  if (mPageHolder.GetWindow() || mPageHolder.IsLoading() || IsSceneLoading() || GetState() != kWorking) return;
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  // The page shown last has closed: only now does it leave the queue.
  if (!mCurrentPage.empty() && !record->mComicsQueue.empty()) record->mComicsQueue.pop_front();
  if (record->mComicsQueue.empty()) {
    // With no page remembered, a later pass removes nothing, so pages queued by the event's script
    // keep their entries.
    mCurrentPage.clear();
    if (gGame) gGame->FireEvent("on_end_comics");
    Hide();
    return;
  }
  mCurrentPage = record->mComicsQueue.front();
  mPageHolder.Init(mCurrentPage, this, false);
  mPageHolder.ShowComicPage();
}

cComicPage::cComicPage(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  ApplySceneResource(this, name);
  SetDeleteWhenHidden(true);
}

bool cComicPage::OnInput() {
  // A page already disappearing or hidden ignores further clicks, so its closing is not started
  // twice.
  if (cWin32Input::Instance()->IsKeyPressed(kLeftButton) && GetState() != kDisappearing && GetState() != kHidden)
    Hide();
  return GetState() != kWorking;
}
