// A resource that is one parsed XML document (type "xml", files with the extension
// "xml"): the resource "config" and the game's own tables.
#pragma once

#include <memory>

#include "basic/source/xml/cXmlDocument.h"
#include "resource_man/source/cRegisteredResource.h"

class cXmlResource : public cRegisteredResource<&GetXmlRegistry> {
 public:
  cXmlResource(const cNameId* name, cDataSource* source);

  // Parses all bytes of the source into a new document; false when there is no source
  // or no bytes (the old document stays). A parse error still answers true, with an
  // empty root.
  bool Load() override;
  bool Unload() override;
  cNameId GetTypeId() const override { return TypeId(); }

  // Null until loaded.
  cXmlDocument* GetDocument() const { return mDocument.get(); }
  cXmlNode* GetRoot() const { return mDocument ? mDocument->GetRoot() : nullptr; }

  static cNameId TypeId();

 private:
  std::unique_ptr<cXmlDocument> mDocument;
};
