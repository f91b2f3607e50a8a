// A resource type that code finds by name: it enters its type's registry when it is made
// and leaves it when it is destroyed (both only while the manager exists).
// Usage: class cXmlResource : public cRegisteredResource<&GetXmlRegistry> {...}.
#pragma once

#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceRegistry.h"

template <cResourceRegistry& (*Registry)()>
class cRegisteredResource : public cResource {
 public:
  cRegisteredResource(const cNameId* name, cDataSource* source) : cResource(name, source) {
    Registry().Register(this);
  }
  ~cRegisteredResource() override { Registry().Unregister(mName); }

  // The registry that cResourcePtr looks names up in.
  static cResourceRegistry& GetRegistry() { return Registry(); }
};
