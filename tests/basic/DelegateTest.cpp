/*
 * Checks that shared pointers delete their object exactly once, and that delegates compare, call
 * and forget their targets. The pointer tests read two static counters kept by Counted's
 * constructor and destructor, while the delegate tests read what a call left in a Listener or in a
 * bool passed as the user word. The counters outlive each test, so a pointer test clears deleted
 * first and must end with alive back at zero.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "basic/source/win32/cDelegate.h"

namespace {

struct Counted {
  static int alive;
  static int deleted;
  Counted() { ++alive; }
  virtual ~Counted() {
    --alive;
    ++deleted;
  }
};
int Counted::alive = 0;
int Counted::deleted = 0;

struct Listener {
  int calls = 0;
  bool last = false;
  void OnActivate(bool active) {
    ++calls;
    last = active;
  }
  // Has the same signature as OnActivate, so delegates to the two on one listener differ only by
  // member.
  void OnOther(bool) {}
  void Throw(int) { throw std::runtime_error("boom"); }
  void Fine(int) { ++calls; }
};

void Free(void* user, bool value) { *static_cast<bool*>(user) = value; }
void OtherFree(void*, bool) {}

TEST(SharedPtr, LastOfThreeReleasesDeletesOnce) {
  Counted::deleted = 0;
  cSharedPtr<Counted> a(new Counted);
  cSharedPtr<Counted> b(a);
  cSharedPtr<Counted> c;
  // c starts empty and joins by assignment, so the count of 3 covers both ways of sharing.
  c = b;
  EXPECT_EQ(a.UseCount(), 3);
  a.Release();
  b.Release();
  EXPECT_EQ(Counted::deleted, 0);
  c.Release();
  EXPECT_EQ(Counted::deleted, 1);
  EXPECT_EQ(Counted::alive, 0);
}

TEST(SharedPtr, AssigningOverTheLastShareDeletesTheOldObject) {
  Counted::deleted = 0;
  cSharedPtr<Counted> a(new Counted);
  cSharedPtr<Counted> b(new Counted);
  // a held the only share of the first object, so that object dies here; both pointers now hold
  // the second, hence the count of 2 below.
  a = b;
  EXPECT_EQ(Counted::deleted, 1);
  const cSharedPtr<Counted>& same = a;  // self-assignment, through a reference
  a = same;
  EXPECT_EQ(a.UseCount(), 2);
  a.Reset();
  b.Reset();
  EXPECT_EQ(Counted::alive, 0);
}

TEST(Delegate, EqualityIsTargetAndMember) {
  Listener one, two;
  auto a = MakeDelegate(&one, &Listener::OnActivate);
  auto b = MakeDelegate(&one, &Listener::OnActivate);
  auto otherTarget = MakeDelegate(&two, &Listener::OnActivate);
  auto otherMember = MakeDelegate(&one, &Listener::OnOther);
  EXPECT_TRUE(SameDelegate(a, b));
  EXPECT_FALSE(SameDelegate(a, otherTarget));
  EXPECT_FALSE(SameDelegate(a, otherMember));
  cDelegatePtr<void(bool)> empty;
  // An empty delegate differs from a set one but equals another empty one.
  EXPECT_FALSE(SameDelegate(a, empty));
  EXPECT_TRUE(SameDelegate(empty, cDelegatePtr<void(bool)>()));
}

TEST(Delegate, FunctionDelegatesCompareFunctionAndUserWord) {
  bool x = false, y = false;
  auto a = MakeFunctionDelegate(&Free, &x);
  EXPECT_TRUE(SameDelegate(a, MakeFunctionDelegate(&Free, &x)));
  EXPECT_FALSE(SameDelegate(a, MakeFunctionDelegate(&Free, &y)));
  EXPECT_FALSE(SameDelegate(a, MakeFunctionDelegate(&OtherFree, &x)));
  a->Invoke(true);
  EXPECT_TRUE(x);
}

TEST(Delegate, InvokePassesArgumentsToTheTarget) {
  Listener listener;
  auto delegate = MakeDelegate(&listener, &Listener::OnActivate);
  delegate->Invoke(true);
  EXPECT_EQ(listener.calls, 1);
  EXPECT_TRUE(listener.last);
}

TEST(Delegate, SafeInvokeReportsAThrow) {
  Listener listener;
  EXPECT_FALSE(SafeInvoke(MakeDelegate(&listener, &Listener::Throw)));
  EXPECT_TRUE(SafeInvoke(MakeDelegate(&listener, &Listener::Fine)));
  EXPECT_EQ(listener.calls, 1);
  // With no delegate there is nothing to throw, so this counts as success.
  EXPECT_TRUE(SafeInvoke(cDelegatePtr<void(int)>()));
}

// A queue's copy outlives the target: once the target forgot it, no copy calls it.
TEST(Delegate, AForgottenTargetIsCalledByNoCopy) {
  auto listener = std::make_unique<Listener>();
  cSharedPtr<cForgettableDelegate<Listener, void(bool)>> own(
      new cForgettableDelegate<Listener, void(bool)>(listener.get(), &Listener::OnActivate));
  cDelegatePtr<void(bool)> queued = own;
  queued->Invoke(true);
  EXPECT_EQ(listener->calls, 1);
  EXPECT_TRUE(queued->Equals(*MakeDelegate(listener.get(), &Listener::OnActivate)));
  // Must come before the listener is freed. Forgetting through own also reaches queued, whose
  // later call then skips the target.
  own->Forget();
  listener.reset();
  queued->Invoke(false);  // the sanitizer sees any use of the gone listener
  EXPECT_EQ(queued->GetTarget(), nullptr);
}

}  // namespace
