// Faults of the file system for one test: added through the platform layer's test switch
// and all cleared again when the scope ends, whatever the test did.
#pragma once

#include <string>

#include "platform/sys/files.h"

class FileFaultScope {
 public:
  FileFaultScope() = default;
  FileFaultScope(platform::FileOperation operation, const std::string& pathPart, int occurrence = 0,
                 platform::FileError error = platform::FileError::kIo) {
    Add(operation, pathPart, occurrence, error);
  }
  ~FileFaultScope() { platform::ClearFileFaultsForTesting(); }
  FileFaultScope(const FileFaultScope&) = delete;
  FileFaultScope& operator=(const FileFaultScope&) = delete;

  void Add(platform::FileOperation operation, const std::string& pathPart, int occurrence = 0,
           platform::FileError error = platform::FileError::kIo) {
    platform::FileFault fault;
    fault.operation = operation;
    fault.pathPart = pathPart;
    fault.occurrence = occurrence;
    fault.error = error;
    platform::AddFileFaultForTesting(fault);
  }
  int Fired() const { return platform::FileFaultsFiredForTesting(); }
};
