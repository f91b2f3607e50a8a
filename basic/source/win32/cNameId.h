// Interned names: every name the engine compares at run time is a small integer.
// Ids are handed out in first-use order from 1, never reused, never written to files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class cNameId {
 public:
  cNameId() = default;  // -1: no name yet
  explicit cNameId(std::int32_t id) : mId(id) {}
  cNameId(const char* name);         // NOLINT: names convert implicitly, as in the scripts
  cNameId(const std::string& name);  // NOLINT

  std::int32_t Value() const { return mId; }
  bool IsValid() const { return mId > 0; }
  // The interned text; empty for an id that was never handed out.
  const std::string& GetString() const;

  bool operator==(const cNameId& other) const { return mId == other.mId; }
  bool operator!=(const cNameId& other) const { return mId != other.mId; }
  bool operator<(const cNameId& other) const { return mId < other.mId; }

 private:
  std::int32_t mId = -1;
};

// The id of "default": the filler of a missing part of a compound name.
cNameId DefaultNameId();

template <>
struct std::hash<cNameId> {
  std::size_t operator()(const cNameId& id) const noexcept {
    return std::hash<std::int32_t>()(id.Value());
  }
};
