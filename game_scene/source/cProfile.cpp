#include "game_scene/source/cProfile.h"

#include "basic/source/cCheckedMemoryStream.h"
#include "basic/source/cFileStream.h"
#include "basic/source/win32/cLog.h"
#include "game_scene/source/cProfileManager.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\cProfile.cpp";

const char16_t kNoSaveProfileName[] = u"*gorvint*";

std::string cProfile::GetSlotPath() const {
  cProfileManager* manager = cProfileManager::Instance();
  std::string slot = manager->GetSlotFileName(mName);
  return slot.empty() ? std::string() : manager->GetFolder() + slot;
}

bool cProfile::Save() {
  mWasReset = false;
  const std::string path = GetSlotPath();
  cMemoryStream record;
  if (GetBufferSize() != 0) record.SetCapacity(GetBufferSize());
  Write(record);
  record.SetSize(record.GetPosition());
  if (!path.empty() && SaveFileLocked(path, &mLock, record)) return true;
  LOG(kLogError, "Unable to save the profile to '%s'\n", path.c_str());
  return false;
}

void cProfile::Load() {
  cCheckedMemoryStream record;
  if (LoadFileLocked(GetSlotPath(), &mLock, record)) mReadOk = Read(record);
}

bool cProfile::LoadOrReset() {
  mWasReset = false;
  mReadOk = false;
  bool threw = false;
  try {
    Load();
  } catch (...) {
    threw = true;
  }
  if (threw) {
    // The damaged bytes stay beside the fresh game.
    LOG(kLogError, "The profile file '%s' is damaged; kept as \".bad\", the game starts anew\n",
        GetSlotPath().c_str());
    cProfileManager::KeepCopyBeside(GetSlotPath(), ".bad");
    Reset();
    Save();
    mWasReset = true;
  }
  return mReadOk;
}

void cProfile::SaveAndNotify() {
  Save();
  OnAfterSave();
}

void cProfile::LoadAndNotify() {
  LoadOrReset();
  OnAfterLoad();
}
