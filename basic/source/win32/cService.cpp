/*
 * Keeps the services in one list, in construction order unless MoveBefore changes it, and deletes
 * them from the back, so a later service can still use an earlier one while it is destroyed.
 * Services enter and leave the list through their own constructor and destructor.
 */
#include "basic/source/win32/cService.h"

#include <algorithm>
#include <list>

#include "basic/source/win32/cNameTable.h"

namespace {

// The list object's destructor is the exit handler that destroys the services; it is
// built during static initialisation, after the name table, so the names outlive them.
struct ServiceList {
  // Statics are destroyed in reverse order of completed construction, so the table has to be
  // complete before this constructor ends.
  ServiceList() { cNameTable::Instance(); }
  std::list<cService*> services;
  ~ServiceList() { DestroyServices(); }
};

ServiceList& List() {
  static ServiceList list;
  return list;
}

[[maybe_unused]] const bool gListBuilt = (List(), true);

}  // namespace

cService::cService() {
  auto& services = List().services;
  // An address already listed would otherwise stand twice and be deleted twice.
  services.remove(this);
  services.push_back(this);
}

cService::~cService() {
  auto& services = List().services;
  auto found = std::find(services.begin(), services.end(), this);
  if (found != services.end()) services.erase(found);
}

void cService::MoveBefore(cService* anchor, cService* service) {
  auto& services = List().services;
  auto found = std::find(services.begin(), services.end(), service);
  if (found != services.end()) services.erase(found);
  auto at = std::find(services.begin(), services.end(), anchor);
  services.insert(at, service);
}

int cService::Count() { return static_cast<int>(List().services.size()); }

cService* cService::At(int index) {
  auto& services = List().services;
  if (index < 0 || index >= static_cast<int>(services.size())) return nullptr;
  return *std::next(services.begin(), index);
}

// The base destructor takes each service off the list, which is what ends the loop; the back is
// read anew each time, as a destructor may delete or create other services.
void DestroyServices() {
  auto& services = List().services;
  while (!services.empty()) delete services.back();
}
