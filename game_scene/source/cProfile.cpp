#include "game_scene/source/cProfile.h"

#include "basic/source/cCheckedMemoryStream.h"
#include "basic/source/cFileStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "game_scene/source/cProfileManager.h"
#include "platform/sys/sys.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\cProfile.cpp";

const char16_t kNoSaveProfileName[] = u"*gorvint*";

std::string cProfile::GetSlotPath() const {
  cProfileManager* manager = cProfileManager::Instance();
  std::string slot = manager->GetSlotFileName(mName);
  return slot.empty() ? std::string() : manager->GetFolder() + slot;
}

bool cProfile::Save() { return SaveRecord(false); }

bool cProfile::SaveAtClose() { return SaveRecord(true); }

bool cProfile::SaveRecord(bool closing) {
  mWasReset = false;
  std::string path = GetSlotPath();
  if (mSlotProtected) {
    LOG(kLogError, "The profile is not saved: '%s' holds bytes that could not be read%s\n", PathForEntry(path).c_str(),
        ErrorReason(mProtectedError).c_str());
    return false;
  }
  // Every player this run knows was made after the index was found out of reach: a slot
  // written now would be named by no index.
  cProfileManager* manager = cProfileManager::Instance();
  if (manager->IsIndexProtected()) {
    LOG(kLogError, "The profile is not saved: no profile index names '%s', as the index cannot be saved%s\n",
        PathForEntry(path).c_str(), ErrorReason(manager->GetProtectedError()).c_str());
    return false;
  }
  cMemoryStream record;
  if (GetBufferSize() != 0) record.SetCapacity(GetBufferSize());
  Write(record);
  record.SetSize(record.GetPosition());
  // Worked out from the folder as it is now: it may have been replaced meanwhile.
  cProfileManager::cSavePlan plan;
  if (!manager->PlanSave(*this, closing, plan)) return false;
  // The slot before the index: a kill between the two leaves the index as it was and the
  // record on a name no other file had.
  path = manager->GetFolder() + plan.slot;
  if (!CreateDirectoryRecursive(manager->GetFolder()) || !SaveFileLocked(path, &mLock, record)) {
    LOG(kLogError, "Unable to save the profile to '%s': %s\n", PathForEntry(path).c_str(), LastErrorText().c_str());
    return false;
  }
  manager->NoteSlotBytes(plan.slot, std::string(reinterpret_cast<const char*>(record.GetBuffer()), record.Size()));
  manager->FinishSave(plan);
  return true;
}

void cProfile::Load() {
  cCheckedMemoryStream record;
  const std::string path = GetSlotPath();
  switch (LoadFileChecked(path, &mLock, record)) {
    case cFileLoad::kLoaded: {
      mFileRead = true;
      // Only bytes read as a record are this run's: a damaged one is never removed.
      cProfileManager* manager = cProfileManager::Instance();
      const std::string slot = manager->GetSlotFileName(mName);
      const std::string bytes(reinterpret_cast<const char*>(record.GetBuffer()), record.Size());
      manager->ForgetSlotBytes(slot);
      mReadOk = Read(record);
      if (mReadOk) manager->NoteSlotBytes(slot, bytes);
      break;
    }
    case cFileLoad::kUnreadable:
      mSlotProtected = true;
      mProtectedError = platform::GetLastError();
      LOG(kLogError, "The profile file '%s' cannot be read; it is left as it is and not saved over%s\n",
          PathForEntry(path).c_str(), ErrorReason(mProtectedError).c_str());
      mUnreadableUntold = true;
      break;
    case cFileLoad::kMissing:
      break;
  }
}

bool cProfile::LoadOrReset() {
  mWasReset = false;
  mReadOk = false;
  mFileRead = false;
  bool threw = false;
  try {
    Load();
  } catch (...) {
    threw = true;
  }
  // A record the reader refused is as damaged as one cut short.
  const bool damaged = threw || (mFileRead && !mReadOk);
  if (damaged) {
    const std::string path = GetSlotPath();
    Reset();
    // The damaged bytes go aside before anything is written.
    if (MoveFileAside(path, ".bad")) {
      LOG(kLogError, "The profile file '%s' is damaged; kept as \".bad\", the game starts anew\n",
          PathForEntry(path).c_str());
      Save();
    } else {
      mSlotProtected = true;
      mProtectedError = platform::GetLastError();
      LOG(kLogError, "The profile file '%s' is damaged and could not be moved aside; it is not saved over%s\n",
          PathForEntry(path).c_str(), ErrorReason(mProtectedError).c_str());
    }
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
