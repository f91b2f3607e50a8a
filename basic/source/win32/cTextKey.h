// The key of a localized text: chapter, section and phrase, written "chapter\section\phrase".
#pragma once

#include <string>

#include "basic/source/win32/cNameId.h"

struct cTextKey {
  cNameId chapter;
  cNameId section;
  cNameId phrase;

  cTextKey() = default;  // all -1
  explicit cTextKey(const std::string& text) { Parse(text); }
  cTextKey(cNameId c, cNameId s, cNameId p) : chapter(c), section(s), phrase(p) {}

  // Splits from the right at backslashes; missing parts are "default".
  void Parse(const std::string& text);
  bool operator==(const cTextKey& o) const {
    return chapter == o.chapter && section == o.section && phrase == o.phrase;
  }
};
