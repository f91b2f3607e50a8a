// Engine-wide services: one object per class, created on first use through its
// Instance accessor, kept in one list and destroyed at exit from the end of that list.
#pragma once

class cService {
 public:
  cService();
  virtual const char* GetTypeName() const = 0;
  virtual ~cService();
  // Runs once, right after the service has been constructed and published.
  virtual void Init() {}

  // Moves the service to just before the anchor (to the end when the anchor is absent).
  static void MoveBefore(cService* anchor, cService* service);
  // The services in list order; for tests and diagnostics.
  static int Count();
  static cService* At(int index);
};

// Deletes the services from the end of the list. Runs at exit; safe to call earlier
// and more than once.
void DestroyServices();

// The layer between cService and each service class: the instance pointer, the
// created flag and the lazy creator. Usage: class cSnd : public cSingleton<cSnd> {...}.
template <typename T>
class cSingleton : public cService {
 public:
  static T* Instance() { return sInstance ? sInstance : CreateInstance(); }
  static T* CreateInstance() {
    sInstance = new T;
    sInstance->Init();
    sCreated = true;
    return sInstance;
  }
  // True while the service is alive; code that runs during destruction tests this
  // instead of calling Instance, so a destroyed service is never re-created.
  static bool IsCreated() { return sCreated; }
  // The pointer as it stands, without creating (stale after destruction).
  static T* Peek() { return sInstance; }

 protected:
  ~cSingleton() override {
    sCreated = false;
    if (sInstance == static_cast<cService*>(this)) sInstance = nullptr;
  }

 private:
  static inline T* sInstance = nullptr;
  static inline bool sCreated = false;
};
