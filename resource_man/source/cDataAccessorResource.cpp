/*
 * Gives the data accessor type its constructor and the id its creator is registered under.
 */
#include "resource_man/source/cDataAccessorResource.h"

#include "resource_man/source/cResourceManager.h"

cDataAccessorResource::cDataAccessorResource(const cNameId* name, cDataSource* source)
    : cRegisteredResource(name, source) {}

cNameId cDataAccessorResource::TypeId() {
  static const cNameId id("data_accessor");
  return id;
}
