// The engine's shared handle: an object pointer and a heap share count; the last
// release deletes the object. The count is atomic: copies of one handle are made and
// dropped on different threads (a loader queues a shared delegate that the main
// thread's flush releases). One handle object itself is still used by one thread at
// a time.
#pragma once

#include <atomic>
#include <new>
#include <utility>

template <typename T>
class cSharedPtr {
 public:
  cSharedPtr() = default;
  explicit cSharedPtr(T* object) { Take(object); }
  cSharedPtr(const cSharedPtr& other) { Share(other); }
  template <typename U>
  cSharedPtr(const cSharedPtr<U>& other) {  // NOLINT: derived to base, as pointers convert
    Share(other);
  }
  cSharedPtr(cSharedPtr&& other) noexcept
      : mObject(std::exchange(other.mObject, nullptr)), mCount(std::exchange(other.mCount, nullptr)) {}
  ~cSharedPtr() { Release(); }

  cSharedPtr& operator=(const cSharedPtr& other) {
    if (this != &other) {
      // Share first: releasing may delete what other points into.
      cSharedPtr keep(other);
      Release();
      Share(keep);
    }
    return *this;
  }
  cSharedPtr& operator=(cSharedPtr&& other) noexcept {
    if (this != &other) {
      Release();
      mObject = std::exchange(other.mObject, nullptr);
      mCount = std::exchange(other.mCount, nullptr);
    }
    return *this;
  }

  // Drops this share; the last one deletes the object and the count.
  // The handle is emptied first: deleting the object may delete the handle itself.
  void Release() {
    T* object = std::exchange(mObject, nullptr);
    auto* count = std::exchange(mCount, nullptr);
    if (count && count->fetch_sub(1, std::memory_order_acq_rel) <= 1) {
      delete object;
      delete count;
    }
  }
  // Release, then take ownership of a new object (never the one already held).
  void Reset(T* object = nullptr) {
    Release();
    Take(object);
  }

  T* Get() const { return mObject; }
  T* operator->() const { return mObject; }
  T& operator*() const { return *mObject; }
  explicit operator bool() const { return mObject != nullptr; }
  int UseCount() const { return mCount ? mCount->load(std::memory_order_relaxed) : 0; }

 private:
  template <typename U>
  friend class cSharedPtr;

  void Take(T* object) {
    mObject = object;
    // Without a count block the handle never deletes its object.
    mCount = object ? new (std::nothrow) std::atomic<int>(1) : nullptr;
  }
  template <typename U>
  void Share(const cSharedPtr<U>& other) {
    mObject = other.mObject;
    mCount = other.mCount;
    if (mCount) mCount->fetch_add(1, std::memory_order_relaxed);
  }

  T* mObject = nullptr;
  std::atomic<int>* mCount = nullptr;
};

// Deletes through the virtual destructor when not null.
template <typename T>
void SafeDelete(T*& object) {
  delete object;
  object = nullptr;
}
