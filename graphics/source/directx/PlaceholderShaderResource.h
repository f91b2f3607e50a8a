// The shader types "hlsl" and "glsl": resources whose load and unload do nothing, since
// shaders are never switched on here. Entered into no registry.
#pragma once

#include "resource_man/source/cResource.h"

class PlaceholderShaderResource : public cResource {
 public:
  PlaceholderShaderResource(const cNameId* name, cDataSource* source, cNameId typeId)
      : cResource(name, source), mTypeId(typeId) {}
  bool Load() override { return true; }
  bool Unload() override { return true; }
  cNameId GetTypeId() const override { return mTypeId; }

 private:
  cNameId mTypeId;
};
