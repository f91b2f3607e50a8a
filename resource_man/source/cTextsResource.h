// A table of localized UTF-16 phrases addressed by chapter, section and phrase (type
// "texts"). It comes as XML inside a ".resource" descriptor, or compiled inside a packed
// archive:
//   name strings:   count, then each as a 32-bit byte length and the bytes
//   UTF-16 strings: count, then each as a 32-bit unit count and the UTF-16LE units
//   records:        count, then 16 bytes each: chapter, section and phrase indices into
//                   the name strings, text index into the UTF-16 strings
#pragma once

#include <string>
#include <vector>

#include "basic/source/win32/cNameId.h"
#include "resource_man/source/cRegisteredResource.h"

struct cTextsEntry {
  cNameId chapter;
  cNameId section;
  cNameId phrase;
  std::u16string text;
};

class cTextsResource : public cRegisteredResource<&GetTextsRegistry> {
 public:
  cTextsResource(const cNameId* name, cDataSource* source);

  // Reads the compiled form from the source; true always. Without a source the entries
  // made by Configure stay. A damaged form is logged and leaves the entries as they were;
  // a record that points outside the string tables is logged and skipped.
  bool Load() override;
  // The XML form: chapter elements, section elements, one phrase per section child.
  void Configure(const cXmlNode* element) override;
  // With a source the entries go (they can be read again); without one they stay.
  bool Unload() override;
  void WriteCompiled(cStream& output) override;
  cNameId GetTypeId() const override { return TypeId(); }

  const std::vector<cTextsEntry>& GetEntries() const { return mEntries; }

  static cNameId TypeId();

 private:
  bool ReadCompiled(cStream& input);

  std::vector<cTextsEntry> mEntries;
};
