// The game's background loader tasks: each builds one object on a worker thread without
// touching the scene tree, hands it to the scene's deferred queue and, on the main thread
// after the scene attached it, binds it (a location's script and records), calls its
// completion with it, shows it and deletes itself. The global loading flag stays set
// from the task's construction until that deletion. An object that never arrives (its
// parent went first, or it was deleted on the way) or that its binding drops completes
// the task all the same, with nothing: the completion is called with null.
#pragma once

#include <cstdint>

#include "basic/source/win32/cDelegate.h"
#include "basic/source/win32/cSharedPtr.h"
#include "game_scene/source/cSceneLoaderBase.h"
#include "game_scene/source/object/cGameObject.h"

class cPopupWindow;

class cGameLoader : public cSceneLoaderBase {
 public:
  // The derived task starts the thread as its last act.
  cGameLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion, bool loadingWindow);
  ~cGameLoader() override;
  // The task is deleted by its completion, not by its thread.
  void OnFinished() override {}
  bool Step() override;

  // Main thread, when the game ends: stops every task's thread and deletes every task,
  // so that none outlives the game with the loading flag set. An object a task already
  // queued arrives unbound and unshown, and goes with the scene.
  static void EndAll();
  // The tasks alive; for tests and diagnostics.
  static int LiveCount();
  cNameId GetName() const { return mName; }
  cPopupWindow* GetBuilt() const { return mBuilt; }

 protected:
  // On the worker: the object, made with the name and no parent.
  virtual cPopupWindow* Build() = 0;
  // On the main thread, attached, before the completion. False: the object is not
  // wanted any more and Bind has deleted it.
  virtual bool Bind(cPopupWindow*) { return true; }

 private:
  void Complete(cGameObject* object);
  // The built object went before it arrived: the task completes at the next flush.
  void OnBuiltGone(cGameObject* object);

  // The scene may run it after the task was deleted (the game ended first).
  using cHandOver = cForgettableDelegate<cGameLoader, void(cGameObject*)>;

  cNameId mName;
  cGameObject* mParent;
  cPopupWindow* mBuilt = nullptr;
  cObjectDelegatePtr mCompletion;
  // What the scene queue calls with the built object; it outlives a task ended first.
  cSharedPtr<cHandOver> mHandOver;
  // The built object's "on_delete" until it arrives.
  cSharedPtr<cHandOver> mBuiltGone;
};

// A top-level location; it is bound on the main thread before its completion. A location
// that arrives after the way back to the main menu (even into the next game), or whose
// script takes that way while it is bound, belongs to a game that has ended: it is
// dropped, and the record's snapshot of it stays as it was before.
class cLocationLoader final : public cGameLoader {
 public:
  cLocationLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion, bool loadingWindow);
  ~cLocationLoader() override { Stop(); }

 protected:
  cPopupWindow* Build() override;
  bool Bind(cPopupWindow* built) override;

 private:
  bool IsItsGameOn() const;

  // The number of the game that asked for the location.
  std::uint32_t mGame;
};

// The game's main menu.
class cMainMenuLoader final : public cGameLoader {
 public:
  cMainMenuLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion, bool loadingWindow);
  ~cMainMenuLoader() override { Stop(); }

 protected:
  cPopupWindow* Build() override;
};

// The comics window.
class cComicsLoader final : public cGameLoader {
 public:
  cComicsLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion, bool loadingWindow);
  ~cComicsLoader() override { Stop(); }

 protected:
  cPopupWindow* Build() override;
};

// One comic page.
class cComicPageLoader final : public cGameLoader {
 public:
  cComicPageLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion, bool loadingWindow);
  ~cComicPageLoader() override { Stop(); }

 protected:
  cPopupWindow* Build() override;
};
