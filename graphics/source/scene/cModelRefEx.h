// A model that can be held by value or in a vector (model visuals, panels, item views):
// a copy shares the scene and node and builds subsets and an instance of its own.
#pragma once

#include "graphics/source/scene/cModelRef.h"

// The second base of cModelRefEx: two hooks for its holders, doing nothing here.
class cModelRefHooks {
 public:
  virtual ~cModelRefHooks() = default;
  virtual void OnModelHookA() {}
  virtual void OnModelHookB() {}
};

class cModelRefEx : public cModelRef, public cModelRefHooks {
 public:
  cModelRefEx() = default;
  cModelRefEx(cNameId scene, cNameId node) : cModelRef(scene, node) {}
  cModelRefEx(const cModelRefEx& other) : cModelRef() { Assign(other); }
  cModelRefEx& operator=(const cModelRefEx& other) {
    Assign(other);
    return *this;
  }
  ~cModelRefEx() override = default;
};
