// The base of every resource: a named, typed piece of content, created unloaded when its
// container opens and shared through counted references. The first reference loads it,
// the last one unloads it; counting, loading and unloading all run under the resource
// manager's one lock. A resource still referenced when its container closes is orphaned:
// it leaves the registries, and its last release deletes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basic/source/win32/cNameId.h"

class cDataSource;
class cResourceRegistry;
class cStream;
class cXmlNode;

class cResource {
 public:
  // Takes ownership of the source (null for resources made from a descriptor).
  cResource(const cNameId* name, cDataSource* source);
  cResource(const cResource&) = delete;
  cResource& operator=(const cResource&) = delete;

  // Brings the content into memory; the result is not looked at by the counting.
  virtual bool Load() = 0;
  // Takes the content from the "resource" element of a descriptor; the base ignores it.
  virtual void Configure(const cXmlNode* element);
  virtual bool Unload() = 0;
  // The form stored in packed archives; the base copies the source's bytes.
  virtual void WriteCompiled(cStream& output);
  virtual cNameId GetTypeId() const = 0;
  virtual ~cResource();

  // Under the manager's lock: the first reference loads. Returns the new count.
  int AddRef();
  // Under the manager's lock: the last reference unloads; nothing at count 0. The last
  // reference to an orphan also deletes it, so the caller must not touch it afterwards.
  void Release();
  // Release, but only while the manager exists (holders destroyed after it at exit
  // leave it alone). Returns the count afterwards.
  int ReleaseRef();

  cNameId GetName() const { return mName; }
  // The resource as a log entry names it: "name (file)", the file as the system writes
  // its path, or "in an archive".
  std::string Describe() const;
  cDataSource* GetDataSource() const { return mDataSource; }
  int GetRefCount() const { return mRefCount; }
  // True once its container has closed while it was still referenced.
  bool IsOrphaned() const { return mOrphaned; }

 protected:
  cDataSource* mDataSource;
  cNameId mName;
  std::int32_t mRefCount = 0;

 private:
  friend class cResourceManager;
  friend class cResourceRegistry;

  // Release, answering the count afterwards without touching a deleted orphan.
  int ReleaseCounted();

  // The registries it entered, which its container's closing takes it out of.
  std::vector<cResourceRegistry*> mRegistries;
  bool mOrphaned = false;
};

// Makes a resource of one type; every type registers one with the resource manager.
using cResourceCreator = cResource* (*)(const cNameId* name, cDataSource* source);

// The creator of a type whose constructor takes (const cNameId*, cDataSource*).
template <typename T>
cResource* CreateResource(const cNameId* name, cDataSource* source) {
  return new T(name, source);
}
