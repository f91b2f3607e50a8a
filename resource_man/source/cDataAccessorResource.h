// A resource whose bytes are never loaded as such: they are fetched on demand with
// WriteDataBlob (cursor files, raw data). Type "data_accessor".
#pragma once

#include "resource_man/source/cRegisteredResource.h"

class cDataAccessorResource : public cRegisteredResource<&GetDataAccessorRegistry> {
 public:
  cDataAccessorResource(const cNameId* name, cDataSource* source);

  bool Load() override { return true; }
  bool Unload() override { return true; }
  cNameId GetTypeId() const override { return TypeId(); }

  static cNameId TypeId();
};
