// Names for the cases of parameterised tests: the case's own words, so that a test's name
// says which case it runs and stays the same from build to build.
#pragma once

#include <string>

// The words with each character that a test name cannot hold turned into '_'; "none" for
// no words.
inline std::string CaseName(const std::string& words) {
  std::string name;
  for (char c : words) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    name += plain ? c : '_';
  }
  return name.empty() ? std::string("none") : name;
}
