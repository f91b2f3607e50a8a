// The base of the tasks that build a scene part on a worker thread: the global loading
// flag is set while a task exists. A task builds its object in its step without touching
// the scene tree, hands it to the scene's deferred queue with its completion routine,
// and returns false; on the main thread the scene attaches the object, and the
// completion calls the creator's handler, shows the object and deletes the task.
// A derived task calls Stop() in its own destructor, as every cThread does.
#pragma once

#include "basic/source/win32/cThread.h"

class cSceneLoaderBase : public cThread {
 public:
  // Sets the loading flag; the derived constructor starts the thread as its last act.
  // The flag argument (a loading window of the game's own) is not used by the engine.
  explicit cSceneLoaderBase(bool withLoadingWindow = false);
  // Deletes the task (on the worker). Tasks that complete through the scene queue
  // replace it with one that does nothing.
  void OnFinished() override;
  // Clears the loading flag, then stops (joins) the thread.
  ~cSceneLoaderBase() override;
};

// True from the construction of a loader task until the deletion of one: a flag, not a
// count. Written by tasks on any thread, read by the game on the main thread.
bool IsSceneLoading();
