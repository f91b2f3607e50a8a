// Callbacks: a member function of a target object, or a plain function with one user
// word. Held through cSharedPtr. Two delegates are equal when they name the same
// target and the same callable, wherever they were built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>

#include "basic/source/win32/cSharedPtr.h"

// What identifies a callable: the bytes of a member-function or function pointer.
struct cDelegateId {
  static constexpr std::size_t kSize = 2 * sizeof(void*);
  unsigned char bytes[kSize] = {};
  bool operator==(const cDelegateId& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};

// The id of a member-function or function pointer: its bytes.
template <typename Pointer>
cDelegateId IdOf(Pointer pointer) {
  static_assert(sizeof(Pointer) <= cDelegateId::kSize, "pointer too large");
  cDelegateId id;
  std::memcpy(id.bytes, &pointer, sizeof pointer);
  return id;
}

template <typename Signature>
class cDelegate;

template <typename R, typename... Args>
class cDelegate<R(Args...)> {
 public:
  virtual const void* GetTarget() const = 0;
  virtual cDelegateId GetId() const = 0;
  virtual ~cDelegate() = default;
  virtual R Invoke(Args... args) = 0;

  bool Equals(const cDelegate& other) const {
    return GetTarget() == other.GetTarget() && GetId() == other.GetId();
  }
};

// A member function of a target object.
template <typename T, typename Signature>
class cMemberDelegate;

template <typename T, typename R, typename... Args>
class cMemberDelegate<T, R(Args...)> : public cDelegate<R(Args...)> {
 public:
  using Method = R (T::*)(Args...);
  cMemberDelegate(T* target, Method method) : mMethod(method), mTarget(target) {}

  const void* GetTarget() const override { return mTarget; }
  cDelegateId GetId() const override { return IdOf(mMethod); }
  R Invoke(Args... args) override { return (mTarget->*mMethod)(args...); }

 private:
  Method mMethod;
  T* mTarget;
};

// A member function of a target that may go before the delegate's last holder (a queue,
// a task): the target forgets it on its way out, and invoking it then does nothing.
template <typename T, typename Signature>
class cForgettableDelegate;

template <typename T, typename... Args>
class cForgettableDelegate<T, void(Args...)> : public cMemberDelegate<T, void(Args...)> {
  using Base = cMemberDelegate<T, void(Args...)>;

 public:
  using Base::Base;

  const void* GetTarget() const override { return mForgotten ? nullptr : Base::GetTarget(); }
  void Invoke(Args... args) override {
    if (!mForgotten) Base::Invoke(args...);
  }
  void Forget() { mForgotten = true; }

 private:
  bool mForgotten = false;
};

// A plain function called with its user word first.
template <typename Signature>
class cFunctionDelegate;

template <typename R, typename... Args>
class cFunctionDelegate<R(Args...)> : public cDelegate<R(Args...)> {
 public:
  using Function = R (*)(void* user, Args...);
  cFunctionDelegate(Function function, void* user) : mFunction(function), mUser(user) {}

  const void* GetTarget() const override { return mUser; }
  cDelegateId GetId() const override { return IdOf(mFunction); }
  R Invoke(Args... args) override { return mFunction(mUser, args...); }

 private:
  Function mFunction;
  void* mUser;
};

template <typename Signature>
using cDelegatePtr = cSharedPtr<cDelegate<Signature>>;

// Builds a member delegate in a handle: MakeDelegate(this, &cSnd::OnActivate).
template <typename T, typename R, typename... Args>
cDelegatePtr<R(Args...)> MakeDelegate(T* target, R (T::*method)(Args...)) {
  return cDelegatePtr<R(Args...)>(new cMemberDelegate<T, R(Args...)>(target, method));
}

template <typename R, typename... Args>
cDelegatePtr<R(Args...)> MakeFunctionDelegate(R (*function)(void*, Args...), void* user) {
  return cDelegatePtr<R(Args...)>(new cFunctionDelegate<R(Args...)>(function, user));
}

// Equality of list entries: a null entry equals only a null delegate.
template <typename Signature>
bool SameDelegate(const cDelegatePtr<Signature>& a, const cDelegatePtr<Signature>& b) {
  if (!a || !b) return !a && !b;
  return a->Equals(*b);
}

// Invokes with the argument 0, catching everything: false when it threw, true
// otherwise and for an empty handle.
template <typename R, typename A>
bool SafeInvoke(const cDelegatePtr<R(A)>& delegate) {
  if (!delegate) return true;
  try {
    delegate->Invoke(A(0));
  } catch (...) {
    return false;
  }
  return true;
}
