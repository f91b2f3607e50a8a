#include "sources/cWindowHolder.h"

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/WindowSupport.h"
#include "sources/cDiaryWindow.h"
#include "sources/cDifficultyWindow.h"
#include "sources/cGameLoader.h"
#include "sources/cGamePanel.h"
#include "sources/cStrategyGuide.h"

namespace {

cPopupWindow* MakeDifficultyWindow(cNameId name) { return new cDifficultyWindow(name, nullptr); }
cPopupWindow* MakeDiaryWindow(cNameId name) { return new cDiaryWindow(name, nullptr); }
cPopupWindow* MakeStrategyGuide(cNameId name) { return new cStrategyGuide(name, nullptr); }

}  // namespace

cWindowHolder::cWindowHolder() : mOnDelete(MakeDelegate(this, &cWindowHolder::OnDelete)) {}

cWindowHolder::~cWindowHolder() {
  // A load still running (or ended with the game) must not call into a gone holder.
  if (mLoaded) mLoaded->Forget();
  if (mWindow) {
    mWindow->Connect(cGameObject::OnDeleteEventId(), cObjectDelegatePtr());
    delete mWindow;
    mWindow = nullptr;
  }
  mOnDelete.Reset(nullptr);
  mCreated.Reset(nullptr);
  mShown.Reset(nullptr);
}

void cWindowHolder::Init(const std::string& name, cGameObject* parent, bool loadingWindow) {
  mName = cNameId(name);
  mParent = parent;
  mLoadingWindow = loadingWindow;
}

void cWindowHolder::SetWindow(cGameObject* window) {
  mWindow = static_cast<cPopupWindow*>(window);
  if (!mWindow) return;
  mWindow->Connect(cGameObject::OnDeleteEventId(), mOnDelete);
  if (mCreated) mCreated->Invoke(mWindow);
  if (mShown) mShown->Invoke(mWindow);
}

void cWindowHolder::OnDelete(cGameObject* object) {
  // Only the held window: an object of an earlier load must not make the holder
  // forget the live one.
  if (object == mWindow) mWindow = nullptr;
}

void cWindowHolder::OnLoaded(cGameObject* window) {
  mLoaded.Reset(nullptr);
  SetWindow(window);
}

bool cWindowHolder::ShowExisting() {
  // A window on its way out (hidden this frame, deleted at the next update) is
  // forgotten: the request builds a new one.
  if (mWindow && mWindow->HasFlags(cGameObject::kDeleteLater)) {
    mWindow->Connect(cGameObject::OnDeleteEventId(), cObjectDelegatePtr());
    mWindow = nullptr;
  }
  if (!mWindow) return false;
  mWindow->Show();
  if (mShown) mShown->Invoke(mWindow);
  return true;
}

template <class Loader>
void cWindowHolder::ShowLoaded() {
  if (ShowExisting()) return;
  // The running load shows its window when it arrives; a second one would leave two.
  if (mLoaded) return;
  mLoaded.Reset(new cLoaded(this, &cWindowHolder::OnLoaded));
  new Loader(mName, mParent, mLoaded, mLoadingWindow);
}

void cWindowHolder::ShowCreated(cPopupWindow* (*make)(cNameId name)) {
  if (ShowExisting()) return;
  cPopupWindow* window = make(mName);
  SetWindow(window);
  window->Show();
  cGameScene::Instance()->QueueReparent(window, mParent, cObjectDelegatePtr());
}

void cWindowHolder::ShowMainMenu() { ShowLoaded<cMainMenuLoader>(); }
void cWindowHolder::ShowComics() { ShowLoaded<cComicsLoader>(); }
void cWindowHolder::ShowComicPage() { ShowLoaded<cComicPageLoader>(); }
void cWindowHolder::ShowGamePanel() { ShowCreated(&CreateGamePanel); }
void cWindowHolder::ShowDiary() { ShowCreated(&MakeDiaryWindow); }
void cWindowHolder::ShowDifficulty() { ShowCreated(&MakeDifficultyWindow); }
void cWindowHolder::ShowGuide() { ShowCreated(&MakeStrategyGuide); }
