// A property value that is one byte string; every slot goes through the text forms.
#pragma once

#include <string>

#include "basic/source/cTextAccessor.h"

class cTextValue : public cTextAccessor {
 public:
  cTextValue() = default;
  explicit cTextValue(std::string text) : mText(std::move(text)) {}

  const std::string& Text() const { return mText; }

 protected:
  bool ReadText(std::string* text) const override;
  void WriteText(const std::string& text) override;

 private:
  std::string mText;
};
