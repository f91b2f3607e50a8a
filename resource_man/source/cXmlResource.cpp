#include "resource_man/source/cXmlResource.h"

#include "basic/source/cMemoryStream.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

cXmlResource::cXmlResource(const cNameId* name, cDataSource* source)
    : cRegisteredResource(name, source) {}

cNameId cXmlResource::TypeId() {
  static const cNameId id("xml");
  return id;
}

bool cXmlResource::Load() {
  if (!mDataSource) return false;
  cMemoryStream bytes;
  if (!mDataSource->ReadAll(bytes)) return false;
  auto document = std::make_unique<cXmlDocument>("default");
  document->Parse(bytes, "resource " + GetName().GetString());
  mDocument = std::move(document);
  return true;
}

bool cXmlResource::Unload() {
  mDocument.reset();
  return true;
}
