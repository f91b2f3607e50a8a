#include "game_scene/source/cProfileManager.h"

#include <vector>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cProfile.h"
#include "platform/sys/sys.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\cProfileManager.cpp";

// Sections: set-up, the index (reading, writing, setting aside), selection and the map.

namespace {

const char kIndexName[] = "profile_desc.info";
const std::uint32_t kNoVersion = 0xFFFFFFFFu;

}  // namespace

// --- Set-up -------------------------------------------------------------------------------

cProfileManager::~cProfileManager() {
  // Saved by the application main before the services go; never here.
  delete mCurrent;
  mCurrent = nullptr;
}

void cProfileManager::Init(const std::string& developer, const std::string& product, cProfileFactory factory,
                           cProfileListener* listener, std::uint32_t version) {
  mDeveloper = developer;
  mProduct = product;
  mFactory = factory;
  mListener = listener;
  mVersion = version;
  CreateDirectoryRecursive(GetFolder());
  // What a save killed half-way left behind is no player's data.
  RemoveLeftoverSaves(GetFolder(), &cProfileManager::IsOwnSaveTarget);
  LoadDescription();
  // At exit the manager and its profile go before the scene.
  cService::MoveBefore(this, cGameScene::Instance());
}

std::string cProfileManager::GetFolder() const {
  return GetAppDataPath() + mDeveloper + "\\" + mProduct + "\\";
}

std::string cProfileManager::GetSlotFileName(const std::u16string& name) const {
  auto found = mProfiles.find(name);
  return found == mProfiles.end() ? std::string() : found->second;
}

bool cProfileManager::IsSlotFileName(const std::string& name) {
  const std::string prefix = "slot";
  const std::string suffix = ".slot";
  if (name.size() <= prefix.size() + suffix.size()) return false;
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  if (name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size() - suffix.size(); ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  return true;
}

std::string cProfileManager::SlotFileName(unsigned number) { return "slot" + std::to_string(number) + ".slot"; }

bool cProfileManager::IsOwnSaveTarget(const std::string& name) { return name == kIndexName || IsSlotFileName(name); }

// --- The index ----------------------------------------------------------------------------

bool cProfileManager::ReadIndex(cStream& stream) {
  std::u16string current;
  if (!ReadWideString(stream, current)) return false;
  std::uint32_t count = 0;
  if (!ReadValue(stream, count)) return false;
  // Each entry takes at least its two lengths.
  if (count > stream.GetBytesLeft() / 8) return false;
  mProfiles.clear();
  std::vector<std::string> slots;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::u16string name;
    std::string slot;
    if (!ReadWideString(stream, name) || !ReadString(stream, slot)) return false;
    if (!IsSlotFileName(slot)) {
      LOG(kLogError, "Profile index: refused the slot file name '%s'\n", slot.c_str());
      continue;
    }
    // Two profiles never share one slot file: the first keeps it.
    bool taken = false;
    for (const auto& entry : mProfiles) taken = taken || entry.second == slot;
    if (!taken) mProfiles.emplace(name, slot);
  }
  if (mListener) mListener->ReadData(stream);
  if (current.empty() && !mProfiles.empty()) current = mProfiles.begin()->first;
  mStoredCurrent = current;
  return true;
}

void cProfileManager::LoadDescription() {
  mCorrupted = false;
  std::uint32_t version = kNoVersion;
  const std::string path = GetFolder() + kIndexName;
  cMemoryStream content;
  const cFileLoad load = LoadFileChecked(path, nullptr, content);
  if (load == cFileLoad::kUnreadable) {
    // Not damaged, only out of reach: nothing is set aside and nothing written over it.
    mIndexProtected = true;
    mProtectedError = platform::GetLastError();
    LOG(kLogError, "The profile index '%s' cannot be read; it is left as it is and not saved over%s\n",
        PathForEntry(path).c_str(), ErrorReason(mProtectedError).c_str());
    mProfiles.clear();
    mStoredCurrent.clear();
    mUnreadableUntold = true;
    return;
  }
  // Damage is judged by the bytes read alone.
  bool present = load == cFileLoad::kLoaded && content.GetSize() != 0;
  bool damaged = false;
  if (present) {
    std::uint64_t checksum = 0;
    if (!ReadValue(content, checksum) || checksum != StreamChecksum(content)) {
      damaged = true;
    } else if (ReadValue(content, version) && version == mVersion) {
      damaged = !ReadIndex(content);
    }
  }
  if (damaged || version != mVersion) {
    // The player's files stay on disk beside the fresh index; only a missing index with
    // nothing to set aside is an ordinary first start.
    bool setAside = present || HasFiles(GetFolder() + "*.slot");
    mProfiles.clear();
    mStoredCurrent.clear();
    if (setAside) SetAsideOldFiles(present);
    SaveDescription();
    mCorrupted = setAside;
    return;
  }
  Select(mStoredCurrent);
}

void cProfileManager::SetAsideOldFiles(bool indexToo) {
  LOG(kLogError, "The profile index could not be used; the old files are kept as \".bak\"\n");
  // Renames only: they need no free space and never lose a byte.
  if (indexToo && !MoveFileAside(GetFolder() + kIndexName, ".bak")) {
    mIndexProtected = true;
    mProtectedError = platform::GetLastError();
    LOG(kLogError, "The damaged profile index could not be moved aside; it is not saved over%s\n",
        ErrorReason(mProtectedError).c_str());
  }
  std::vector<cPath> slots;
  EnumerateFiles(nullptr, &slots, GetFolder() + "*.slot", false);
  // A slot that could not be moved stays where it is, unused: new players skip its number.
  for (const cPath& slot : slots) MoveFileAside(GetFolder() + slot.GetPath(), ".bak");
}

void cProfileManager::WriteIndex(cStream& stream) {
  WriteValue(stream, mVersion);
  WriteWideString(stream, mCurrent ? mCurrent->GetName() : std::u16string());
  WriteValue(stream, static_cast<std::uint32_t>(mProfiles.size()));
  for (const auto& entry : mProfiles) {
    WriteWideString(stream, entry.first);
    WriteString(stream, entry.second);
  }
  if (mListener) mListener->WriteData(stream);
}

bool cProfileManager::SaveDescription() {
  mCorrupted = false;
  if (mIndexProtected) {
    LOG(kLogError, "The profile index is not saved: it holds bytes that could not be read%s\n",
        ErrorReason(mProtectedError).c_str());
    return false;
  }
  cMemoryStream content;
  WriteIndex(content);
  content.Seek(0, cStream::kBegin);
  std::uint64_t checksum = StreamChecksum(content);
  cMemoryStream file;
  WriteValue(file, checksum);
  file.CopyFrom(content, cStream::kAll);
  const std::string path = GetFolder() + kIndexName;
  if (CreateDirectoryRecursive(GetFolder()) && SaveFileLocked(path, nullptr, file)) return true;
  LOG(kLogError, "Unable to save the profile index '%s': %s\n", PathForEntry(path).c_str(), LastErrorText().c_str());
  return false;
}

// --- Selection and the map ---------------------------------------------------------------

void cProfileManager::UpdateCheat() { mCheat = mCheatRequested || (mCurrent && mCurrent->IsCheat()); }

void cProfileManager::SetCheatMode(bool request) {
  mCheatRequested = request;
  UpdateCheat();
}

void cProfileManager::Select(const std::u16string& name) {
  bool same = mCurrent && mCurrent->GetName() == name;
  if (!same && mProfiles.count(name) != 0) {
    if (mCurrent) {
      mCurrent->SaveAndNotify();
      delete mCurrent;
      mCurrent = nullptr;
    }
    mCurrent = mFactory ? mFactory() : nullptr;
    if (mCurrent) {
      mCurrent->SetName(name);
      mCurrent->LoadAndNotify();
    }
    SaveDescription();
  }
  UpdateCheat();
}

bool cProfileManager::Create(const std::u16string& name) {
  std::u16string trimmed = TrimmedWideString(name);
  if (trimmed.empty() || mProfiles.count(trimmed) != 0) return false;
  // Free in the index and on disk, so a new player never inherits a leftover file.
  unsigned number = 0;
  for (;; ++number) {
    std::string slot = SlotFileName(number);
    bool used = HasFiles(GetFolder() + slot);
    for (const auto& entry : mProfiles) used = used || entry.second == slot;
    if (!used) break;
  }
  mProfiles.emplace(trimmed, SlotFileName(number));
  Select(trimmed);
  return true;
}

bool cProfileManager::Rename(const std::u16string& oldName, const std::u16string& newName) {
  if (newName.empty() || mProfiles.count(newName) != 0) return false;
  auto found = mProfiles.find(oldName);
  if (found == mProfiles.end()) return false;
  std::string slot = found->second;
  mProfiles.erase(found);
  mProfiles.emplace(newName, slot);
  if (mCurrent && mCurrent->GetName() == oldName) mCurrent->SetName(newName);
  return true;
}

bool cProfileManager::Delete(const std::u16string& profileName) {
  // The caller may hand over the current profile's own name, which goes with it.
  const std::u16string name = profileName;
  auto found = mProfiles.find(name);
  if (found == mProfiles.end()) return false;
  bool keepFile = false;
  if (mCurrent && mCurrent->GetName() == name) {
    // Bytes that were neither read nor kept elsewhere stay on disk, the entry goes.
    keepFile = mCurrent->IsSlotProtected();
    delete mCurrent;
    mCurrent = nullptr;
    auto next = std::next(found);
    if (next != mProfiles.end())
      Select(next->first);
    else if (found != mProfiles.begin())
      Select(std::prev(found)->first);
  }
  // Select may have changed the map's nodes' neighbours, never this entry.
  found = mProfiles.find(name);
  if (keepFile)
    LOG(kLogError, "The slot file '%s' is kept: its bytes could not be read\n", found->second.c_str());
  else
    RemoveFile(GetFolder() + found->second);
  mProfiles.erase(found);
  return true;
}
