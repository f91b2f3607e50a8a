// A counted handle to a "geffect" resource; null when none. Models, the movie renderer
// and particle emitters hold their effect this way.
#pragma once

#include "graphics/source/directx/cEffectResource.h"
#include "resource_man/source/cResourcePtr.h"

class ShaderHandle : public cResourcePtr<cEffectResource> {
 public:
  // Takes the effect registered under the id; null when there is none.
  void Set(cNameId name) { SetById(name); }
};
