/*
 * Parses the bytes of a data source into an XML document that the resource owns until Unload or
 * the next successful Load.
 */
#include "resource_man/source/cXmlResource.h"

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

static const char kLogSource[] = "..\\..\\resource_man\\source\\cXmlResource.cpp";

cXmlResource::cXmlResource(const cNameId* name, cDataSource* source)
    : cRegisteredResource(name, source) {}

cNameId cXmlResource::TypeId() {
  static const cNameId id("xml");
  return id;
}

bool cXmlResource::Load() {
  if (!mDataSource) return false;
  cMemoryStream bytes;
  if (!mDataSource->ReadAll(bytes)) {
    LOG(kLogError, "XML resource '%s' cannot be read or is empty; not used.\n", mName.GetString().c_str());
    return false;
  }
  auto document = std::make_unique<cXmlDocument>("default");
  // The reader's entry says where the text went wrong; this one names the resource.
  if (!document->Parse(bytes, "resource " + GetName().GetString())) {
    LOG(kLogError, "XML resource '%s' is damaged; what was read of it is not used.\n", mName.GetString().c_str());
    return false;
  }
  // Reached only after a successful parse, so every failure above keeps the earlier document. On
  // success the earlier one is destroyed, and a pointer taken from GetDocument before the reload
  // is no longer valid.
  mDocument = std::move(document);
  return true;
}

bool cXmlResource::Unload() {
  mDocument.reset();
  return true;
}
