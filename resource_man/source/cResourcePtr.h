// A holder of one counted reference to a resource found by name in the registry of its
// type. T names the registry through a static T::GetRegistry() (cXmlResource,
// cTextsResource, ... each provide one). Empty holders are normal: a name that no
// resource bears gives an empty holder, and callers test it.
#pragma once

#include <string>
#include <utility>

#include "basic/source/win32/cNameId.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourceRegistry.h"

template <typename T>
class cResourcePtr {
 public:
  cResourcePtr() = default;
  cResourcePtr(const cResourcePtr& other) : mResource(other.mResource) {
    if (mResource) mResource->AddRef();
  }
  cResourcePtr(cResourcePtr&& other) noexcept : mResource(std::exchange(other.mResource, nullptr)) {}
  cResourcePtr& operator=(const cResourcePtr& other) {
    if (other.mResource != mResource) Hold(other.mResource);
    return *this;
  }
  cResourcePtr& operator=(cResourcePtr&& other) noexcept {
    if (this != &other) {
      Reset();
      mResource = std::exchange(other.mResource, nullptr);
    }
    return *this;
  }
  ~cResourcePtr() { Reset(); }

  // Holds the resource registered under the id, loaded, or nothing when there is none.
  // A temporary reference spans the switch, so assigning the held name changes no count.
  void SetById(cNameId id) {
    cResourceManager::Instance();
    if (!cResourceManager::Alive()) return;
    T* found = static_cast<T*>(T::GetRegistry().Find(id));
    if (found) found->AddRef();
    if (found != mResource) Hold(found);
    if (found) found->ReleaseRef();
  }
  // Resources are named in lower case; the name is interned as given.
  void SetByName(const std::string& name) { SetById(cNameId(name)); }

  // Lets go of the held resource, if any.
  void Reset() {
    if (mResource) {
      T* held = std::exchange(mResource, nullptr);
      // Once the manager is gone (at exit) so is every resource: not even a call.
      if (cResourceManager::Alive()) held->ReleaseRef();
    }
  }

  T* Get() const { return mResource; }
  T* operator->() const { return mResource; }
  T& operator*() const { return *mResource; }
  explicit operator bool() const { return mResource != nullptr; }

 private:
  // The new resource is referenced before the old one is let go.
  void Hold(T* resource) {
    if (resource) resource->AddRef();
    T* old = std::exchange(mResource, resource);
    if (old && cResourceManager::Alive()) old->ReleaseRef();
  }

  T* mResource = nullptr;
};
