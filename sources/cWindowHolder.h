// One of the game's big windows, made when it is first asked for: the holder knows the
// window's name and parent, creates it (at once on the main thread, or through a
// background loader task), shows it, tells its owner when it was created and shown, and
// forgets it when the window is deleted. Main thread only.
#pragma once

#include <string>

#include "basic/source/win32/cDelegate.h"
#include "game_scene/source/object/cGameObject.h"

class cPopupWindow;

class cWindowHolder {
 public:
  cWindowHolder();
  // Deletes a held window; a load still running completes without the holder.
  ~cWindowHolder();
  cWindowHolder(const cWindowHolder&) = delete;
  cWindowHolder& operator=(const cWindowHolder&) = delete;

  void Init(const std::string& name, cGameObject* parent, bool loadingWindow);
  // Takes the window, connects the delete handler, then the created and shown handlers.
  void SetWindow(cGameObject* window);

  // Background windows.
  void ShowMainMenu();
  void ShowComics();
  void ShowComicPage();
  // Windows created at once.
  void ShowGamePanel();
  void ShowDiary();
  void ShowDifficulty();
  // The strategy guide; the panel's guide holder calls it.
  void ShowGuide();

  cPopupWindow* GetWindow() const { return mWindow; }
  cNameId GetName() const { return mName; }
  // A background load for this holder runs; requests meanwhile are left to it.
  bool IsLoading() const { return static_cast<bool>(mLoaded); }
  cObjectDelegatePtr& GetCreatedHandler() { return mCreated; }
  cObjectDelegatePtr& GetShownHandler() { return mShown; }

 private:
  template <class Loader>
  void ShowLoaded();
  void ShowCreated(cPopupWindow* (*make)(cNameId name));
  // True when a window exists and was shown again.
  bool ShowExisting();
  void OnDelete(cGameObject* object);
  void OnLoaded(cGameObject* window);

  cNameId mName;
  cGameObject* mParent = nullptr;
  bool mLoadingWindow = false;
  cPopupWindow* mWindow = nullptr;
  cObjectDelegatePtr mOnDelete;
  cObjectDelegatePtr mCreated;
  cObjectDelegatePtr mShown;
  // The completion of the task building this holder's window, until it runs.
  using cLoaded = cForgettableDelegate<cWindowHolder, void(cGameObject*)>;
  cSharedPtr<cLoaded> mLoaded;
};
