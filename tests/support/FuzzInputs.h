// The inputs kept from fuzzing a reader (a fixture folder "fuzz" per test program), for
// the tests that replay them through the fuzz target's own steps.
#pragma once

#include <string>
#include <vector>

// The paths of the folder's files whose names end with the suffix (".ee", ".config.xml"),
// sorted.
std::vector<std::string> FuzzInputFiles(const std::string& folder, const std::string& suffix);
