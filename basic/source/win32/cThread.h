// The base of every worker thread: the thread calls Step until it returns false or a
// stop is requested. Every thread object stands in one list so the main loop can stop
// them all at its end. Thread objects are made and destroyed on the main thread.
//
// A class that derives from cThread calls Stop() in its own destructor, so that no
// step runs on members that are already gone.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/sys/sys.h"

class cThread {
 public:
  cThread();
  // Runs on the worker after the step loop has ended.
  virtual void OnFinished() {}
  // Runs on the stopping thread once a stop is requested: a step that waits for work
  // wakes here, so that the stop need not wait for work that never comes.
  virtual void OnStopRequested() {}
  virtual ~cThread();
  // One unit of work; false ends the loop.
  virtual bool Step() = 0;

  // Starts the thread unless it runs or already has a handle.
  void Start();
  // From the worker itself: only asks the loop to end. From another thread: asks, then
  // waits until the thread (its finishing hook included) has ended.
  void Stop();
  static void StopAll();

  bool IsRunning() const { return mRunning; }
  bool IsStopRequested() const { return mStop; }
  std::uint32_t GetThreadId() const { return mThreadId; }

 private:
  static unsigned ThreadProc(void* object);

  platform::ThreadHandle mHandle = 0;
  std::uint32_t mThreadId = 0;
  std::atomic<bool> mRunning{false};
  std::atomic<bool> mStop{false};
  std::atomic<std::uint32_t> mWorkerId{0};
  // Set once Start has stored the handle: a task that deletes itself when it finishes
  // must not be deleted before Start is done writing into it.
  std::atomic<bool> mPublished{false};
};

// Suspends the calling thread.
void SleepMs(unsigned milliseconds);
