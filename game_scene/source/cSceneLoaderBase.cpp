#include "game_scene/source/cSceneLoaderBase.h"

#include <atomic>

namespace {
// Atomic: the base finishing hook deletes its task, and so clears the flag, on the
// task's own thread.
std::atomic<bool> gLoading{false};
}  // namespace

cSceneLoaderBase::cSceneLoaderBase(bool) { gLoading = true; }

void cSceneLoaderBase::OnFinished() { delete this; }

cSceneLoaderBase::~cSceneLoaderBase() {
  gLoading = false;
  Stop();
}

bool IsSceneLoading() { return gLoading; }
