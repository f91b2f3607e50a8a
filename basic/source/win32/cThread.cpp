#include "basic/source/win32/cThread.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace {
// Never destroyed: services destroyed at exit may still hold threads, and the service
// list can have been built before or after this list.
std::vector<cThread*>& ThreadList() {
  static auto* threads = new std::vector<cThread*>;
  return *threads;
}
}  // namespace

cThread::cThread() { ThreadList().push_back(this); }

cThread::~cThread() {
  auto& threads = ThreadList();
  auto found = std::find(threads.begin(), threads.end(), this);
  if (found != threads.end()) threads.erase(found);
  if (mHandle != 0 && mWorkerId == platform::CurrentThreadId()) {
    // Deleted by its own finishing hook: nobody is left to join it.
    platform::DetachThread(mHandle);
    mHandle = 0;
    return;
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
  mHandle = handle;
  mThreadId = threadId;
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
  if (mHandle != 0 && mWorkerId == platform::CurrentThreadId()) {
    mStop = true;  // the loop ends after the current step
    return;
  }
  mStop = true;
  if (mHandle == 0) return;
  // Joining waits for the finishing hook too, so nothing of the thread runs after this.
  platform::JoinThread(mHandle);
  mHandle = 0;
  mThreadId = 0;
}

void cThread::StopAll() {
  // Copy: stopping never changes the list, but be safe against a hook that does.
  std::vector<cThread*> threads = ThreadList();
  for (cThread* thread : threads) thread->Stop();
}

void SleepMs(unsigned milliseconds) { platform::SleepMs(milliseconds); }
