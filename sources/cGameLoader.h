// The game's background loader tasks: each builds one object on a worker thread without
// touching the scene tree, hands it to the scene's deferred queue and, on the main thread
// after the scene attached it, binds it (a location's script and records), calls its
// completion with it, shows it and deletes itself. The global loading flag stays set
// from the task's construction until that deletion.
#pragma once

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

  // Main thread: the completion is not called (its target is going away).
  void DropCompletion() { mCompletion.Reset(nullptr); }
  // Main thread, at exit: every task still running only deletes itself when its object
  // arrives (which then goes with the scene), binding and showing nothing.
  static void AbandonAll();
  cNameId GetName() const { return mName; }
  cPopupWindow* GetBuilt() const { return mBuilt; }

 protected:
  // On the worker: the object, made with the name and no parent.
  virtual cPopupWindow* Build() = 0;
  // On the main thread, attached, before the completion.
  virtual void Bind(cPopupWindow*) {}

 private:
  void Complete(cGameObject* object);

  cNameId mName;
  cGameObject* mParent;
  cPopupWindow* mBuilt = nullptr;
  cObjectDelegatePtr mCompletion;
  bool mAbandoned = false;
};

// A top-level location; it is bound on the main thread before its completion.
class cLocationLoader final : public cGameLoader {
 public:
  cLocationLoader(cNameId name, cGameObject* parent, const cObjectDelegatePtr& completion, bool loadingWindow);
  ~cLocationLoader() override { Stop(); }

 protected:
  cPopupWindow* Build() override;
  void Bind(cPopupWindow* built) override;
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
