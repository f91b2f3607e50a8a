#include "basic/source/win32/cThread.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Never destroyed: services destroyed at exit may still hold threads, and the service
// list can have been built before or after this list. A task that deletes itself leaves
// the list on its own thread, so every use of the list, and of a listed thread's handle,
// is under the lock.
struct ThreadList {
  std::mutex lock;
  std::vector<cThread*> threads;
};
ThreadList& Threads() {
  static auto* list = new ThreadList;
  return *list;
}
}  // namespace

cThread::cThread() {
  ThreadList& list = Threads();
  std::lock_guard<std::mutex> guard(list.lock);
  list.threads.push_back(this);
}

cThread::~cThread() {
  ThreadList& list = Threads();
  {
    std::lock_guard<std::mutex> guard(list.lock);
    auto found = std::find(list.threads.begin(), list.threads.end(), this);
    if (found != list.threads.end()) list.threads.erase(found);
    if (mWorkerId == platform::CurrentThreadId()) {
      // Deleted by its own finishing hook: nobody is left to join it, unless StopAll
      // took the handle to join.
      if (mHandle != 0) platform::DetachThread(mHandle);
      mHandle = 0;
      return;
    }
  }
  Stop();
}

void cThread::Start() {
  if (mRunning || mHandle != 0) return;
  mStop = false;
  mRunning = true;
  mPublished = false;
  std::uint32_t threadId = 0;
  platform::ThreadHandle handle = platform::StartThread(&cThread::ThreadProc, this, &threadId);
  if (handle == 0) {
    mRunning = false;
    mThreadId = 0;
    return;
  }
  {
    std::lock_guard<std::mutex> guard(Threads().lock);
    mHandle = handle;
    mThreadId = threadId;
  }
  mPublished = true;  // from here on the worker may finish and delete this object
}

unsigned cThread::ThreadProc(void* object) {
  auto* thread = static_cast<cThread*>(object);
  while (!thread->mPublished) std::this_thread::yield();
  thread->mWorkerId = platform::CurrentThreadId();
  while (!thread->mStop && thread->Step()) {
  }
  thread->mRunning = false;
  thread->OnFinished();
  return 0;
}

void cThread::Stop() {
  mStop = true;
  OnStopRequested();
  // From the worker itself the loop ends after the current step.
  if (mWorkerId == platform::CurrentThreadId()) return;
  platform::ThreadHandle handle = 0;
  {
    std::lock_guard<std::mutex> guard(Threads().lock);
    handle = mHandle;
    mHandle = 0;
    mThreadId = 0;
  }
  // Joining waits for the finishing hook too, so nothing of the thread runs after this.
  if (handle != 0) platform::JoinThread(handle);
}

void cThread::StopAll() {
  // The handles are taken under the lock and joined after it: a listed task may delete
  // itself meanwhile, and its finishing hook needs the lock to leave the list.
  std::vector<platform::ThreadHandle> handles;
  {
    ThreadList& list = Threads();
    std::lock_guard<std::mutex> guard(list.lock);
    for (cThread* thread : list.threads) {
      thread->mStop = true;
      thread->OnStopRequested();
      if (thread->mHandle == 0 || thread->mWorkerId == platform::CurrentThreadId()) continue;
      handles.push_back(thread->mHandle);
      thread->mHandle = 0;
      thread->mThreadId = 0;
    }
  }
  for (platform::ThreadHandle handle : handles) platform::JoinThread(handle);
}

void SleepMs(unsigned milliseconds) { platform::SleepMs(milliseconds); }
