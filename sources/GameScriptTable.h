// The game's native script functions in their one fixed order. Each part of the game adds
// the handlers it builds; registration then walks the list, so the order never depends on
// which part happened to be built first.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "script/source/cScriptCall.h"

class cScriptServer;

// Every name, in registration order.
extern const char* const kGameScriptFunctionNames[];
extern const std::size_t kGameScriptFunctionCount;

// While a location is built only for its snapshot, the functions that would open a
// window, start a minigame, switch locations or start a sound log and do nothing.
class cSnapshotOnlyScope {
 public:
  cSnapshotOnlyScope();
  ~cSnapshotOnlyScope();
  cSnapshotOnlyScope(const cSnapshotOnlyScope&) = delete;
  cSnapshotOnlyScope& operator=(const cSnapshotOnlyScope&) = delete;
};
bool IsSnapshotOnlyBuild();

class cGameScriptTable {
 public:
  // A name outside the list is a programming error: logged and ignored.
  void Add(const char* name, const cScriptFunctionPtr& handler);
  // Registers what was added, in the list's order; names without a handler are skipped.
  // The starting functions are registered behind the snapshot-only guard.
  // Returns the names registered, in that order.
  std::vector<std::string> RegisterAll(cScriptServer* server) const;

 private:
  std::map<std::string, cScriptFunctionPtr> mHandlers;
};
