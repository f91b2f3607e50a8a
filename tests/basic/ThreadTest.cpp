#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "basic/source/win32/cService.h"
#include "basic/source/win32/cThread.h"

namespace {

// Counts steps; can be told to end by itself after some steps, and to dawdle in its
// finishing hook so that a stop that does not wait for the hook is caught.
class cCountingThread : public cThread {
 public:
  explicit cCountingThread(int stepsBeforeEnd = -1) : mLimit(stepsBeforeEnd) {}
  ~cCountingThread() override { Stop(); }

  bool Step() override {
    int done = ++mSteps;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    return mLimit < 0 || done < mLimit;
  }
  void OnFinished() override {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    mFinished = true;
  }

  std::atomic<int> mSteps{0};
  std::atomic<bool> mFinished{false};

 private:
  int mLimit;
};

// Asks for its own stop from inside a step.
class cSelfStoppingThread : public cThread {
 public:
  ~cSelfStoppingThread() override { Stop(); }
  bool Step() override {
    if (++mSteps == 3) Stop();
    return true;
  }
  std::atomic<int> mSteps{0};
};

TEST(Thread, StopRightAfterStartWaitsForTheLoopAndItsHook) {
  cCountingThread thread;
  thread.Start();
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
  EXPECT_TRUE(thread.mFinished);
}

TEST(Thread, StepReturningFalseEndsTheThread) {
  cCountingThread thread(5);
  thread.Start();
  while (thread.IsRunning()) std::this_thread::yield();
  thread.Stop();
  EXPECT_EQ(thread.mSteps, 5);
  EXPECT_TRUE(thread.mFinished);
}

TEST(Thread, StopTwiceOrNeverStartedReturnsAtOnce) {
  cCountingThread never;
  never.Stop();
  never.Stop();
  EXPECT_EQ(never.mSteps, 0);
  cCountingThread started;
  started.Start();
  started.Stop();
  int steps = started.mSteps;
  started.Stop();
  EXPECT_EQ(started.mSteps, steps);
}

TEST(Thread, StopFromInsideEndsAfterTheCurrentStep) {
  cSelfStoppingThread thread;
  thread.Start();
  while (thread.IsRunning()) std::this_thread::yield();
  EXPECT_EQ(thread.mSteps, 3);
}

TEST(Thread, DestroyingARunningThreadStopsItFirst) {
  auto* thread = new cCountingThread;
  thread->Start();
  while (thread->mSteps < 2) std::this_thread::yield();
  // A step or hook still running on the freed object is caught by the sanitizers.
  delete thread;
}

TEST(Thread, StopAllStopsEveryThread) {
  cCountingThread a, b;
  a.Start();
  b.Start();
  cThread::StopAll();
  EXPECT_FALSE(a.IsRunning());
  EXPECT_FALSE(b.IsRunning());
  EXPECT_TRUE(a.mFinished);
  EXPECT_TRUE(b.mFinished);
}

// Deletes itself on its own thread once its step ends, as a scene loader's base hook does.
class cSelfDeletingThread : public cThread {
 public:
  explicit cSelfDeletingThread(std::atomic<int>* alive) : mAlive(alive) { ++*mAlive; }
  ~cSelfDeletingThread() override {
    Stop();
    --*mAlive;
  }
  bool Step() override { return false; }
  void OnFinished() override { delete this; }

 private:
  std::atomic<int>* mAlive;
};

void WaitUntilGone(const std::atomic<int>& alive) {
  while (alive > 0) std::this_thread::yield();
}

// The thread list changes on the main thread and on finishing workers at the same time; a
// torn list leaves a freed entry that the sanitizers catch when StopAll reaches it.
TEST(Thread, ThreadsDeletingThemselvesWhileOthersAreMadeKeepTheListWhole) {
  std::atomic<int> alive{0};
  for (int round = 0; round < 200; ++round) {
    (new cSelfDeletingThread(&alive))->Start();
    std::vector<std::unique_ptr<cCountingThread>> made;
    for (int i = 0; i < 20; ++i) made.push_back(std::make_unique<cCountingThread>());
  }
  WaitUntilGone(alive);
  cThread::StopAll();
}

// StopAll meets threads that delete themselves meanwhile: it never touches a freed one,
// and every thread has ended when it returns.
TEST(Thread, StopAllWhileThreadsDeleteThemselves) {
  std::atomic<int> alive{0};
  for (int round = 0; round < 200; ++round) {
    for (int i = 0; i < 4; ++i) (new cSelfDeletingThread(&alive))->Start();
    cThread::StopAll();
    EXPECT_EQ(alive, 0) << round;
    WaitUntilGone(alive);
  }
}

// A service that owns a worker thread, as the sound device does.
class cThreadOwner : public cSingleton<cThreadOwner> {
 public:
  const char* GetTypeName() const override { return "cThreadOwner"; }
  cCountingThread thread;
};

TEST(Thread, ServiceLeftForTheExitHandlersStopsItsThreadCleanly) {
  // main returns without DestroyServices: the exit handlers destroy the services, and
  // the thread list may already be gone by then.
  EXPECT_EXIT(
      {
        cThreadOwner::Instance()->thread.Start();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
