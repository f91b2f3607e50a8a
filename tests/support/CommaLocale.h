// A locale whose numbers use a decimal comma, made by the test itself: German number
// forms compiled with localedef into a temporary folder and found through LOCPATH, so
// the check does not hang on which locales the machine happens to have. While the object
// lives the category uses it; the category and LOCPATH come back afterwards.
#pragma once

#include <string>

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

class CommaLocale {
 public:
  explicit CommaLocale(int category);
  ~CommaLocale();
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // True once the category reads and writes numbers with a comma.
  bool Active() const { return mActive; }
  // Why it is not active.
  const std::string& Error() const { return mError; }

 private:
  TempFolder mFolder;
  int mCategory;
  std::string mPrevious;
  ScopedEnvironment mEnvironment;
  bool mActive = false;
  std::string mError;
};
