#include "game_scene/source/cProfileManager.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "basic/source/cCheckedMemoryStream.h"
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

std::string BytesOf(const cMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.Size());
}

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

bool cProfileManager::ReadIndex(cStream& stream, ProfileMap& profiles, std::u16string& current) const {
  if (!ReadWideString(stream, current)) return false;
  std::uint32_t count = 0;
  if (!ReadValue(stream, count)) return false;
  // Each entry takes at least its two lengths.
  if (count > stream.GetBytesLeft() / 8) return false;
  profiles.clear();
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
    for (const auto& entry : profiles) taken = taken || entry.second == slot;
    if (!taken) profiles.emplace(name, slot);
  }
  if (current.empty() && !profiles.empty()) current = profiles.begin()->first;
  return true;
}

cProfileManager::cIndexFile cProfileManager::ReadIndexFile(cMemoryStream& content, ProfileMap& profiles,
                                                           std::u16string& current) const {
  const cFileLoad load = LoadFileChecked(GetFolder() + kIndexName, nullptr, content);
  if (load == cFileLoad::kUnreadable) return cIndexFile::kUnreadable;
  if (load == cFileLoad::kMissing || content.GetSize() == 0) return cIndexFile::kMissing;
  // Damage is judged by the bytes read alone; another version is as unusable.
  std::uint64_t checksum = 0;
  std::uint32_t version = kNoVersion;
  if (!ReadValue(content, checksum) || checksum != StreamChecksum(content)) return cIndexFile::kDamaged;
  if (!ReadValue(content, version) || version != mVersion) return cIndexFile::kDamaged;
  return ReadIndex(content, profiles, current) ? cIndexFile::kRead : cIndexFile::kDamaged;
}

void cProfileManager::LoadDescription() {
  cMemoryStream content;
  ProfileMap profiles;
  std::u16string current;
  const cIndexFile state = ReadIndexFile(content, profiles, current);
  if (state == cIndexFile::kUnreadable) {
    // Not damaged, only out of reach: nothing is set aside and nothing written over it.
    mIndexProtected = true;
    mProtectedError = platform::GetLastError();
    LOG(kLogError, "The profile index '%s' cannot be read; it is left as it is and not saved over%s\n",
        PathForEntry(GetFolder() + kIndexName).c_str(), ErrorReason(mProtectedError).c_str());
    mProfiles.clear();
    mStoredCurrent.clear();
    mUnreadableUntold = true;
    mCorrupted = false;
    return;
  }
  bool corrupted = false;
  if (state == cIndexFile::kRead) {
    mIndexOnDisk = BytesOf(content);
    if (mListener) mListener->ReadData(content);
  } else {
    profiles.clear();
    current.clear();
    if (state == cIndexFile::kDamaged) {
      corrupted = true;
      SetIndexAside();
    }
  }
  // A record no index names (a save ended before its index was written, the index lost)
  // stays a player's; only a damaged one goes aside.
  std::vector<std::string> damaged;
  const bool listed = ListUnnamedSlots(profiles, damaged);
  for (const std::string& slot : damaged) SetSlotAside(slot);
  corrupted = corrupted || !damaged.empty();
  mProfiles = std::move(profiles);
  if (current.empty() && !mProfiles.empty()) current = mProfiles.begin()->first;
  mStoredCurrent = current;
  Select(mStoredCurrent);
  // Selecting writes the index; without a player it is written here when the folder changed.
  if (!mCurrent && (state != cIndexFile::kRead || listed)) SaveDescription();
  // The save of the index clears the flag; what this start found stays to be reported.
  mCorrupted = corrupted;
}

bool cProfileManager::SetIndexAside() {
  const std::string path = GetFolder() + kIndexName;
  // A rename: it needs no free space and never loses a byte.
  if (MoveFileAside(path, ".bak")) {
    LOG(kLogError, "The profile index '%s' cannot be used; it is kept as \".bak\" and written anew\n",
        PathForEntry(path).c_str());
    return true;
  }
  // Left in place the next start sets it aside; this run writes no index over it.
  mIndexProtected = true;
  mProtectedError = platform::GetLastError();
  LOG(kLogError, "The damaged profile index could not be moved aside; it is not saved over%s\n",
      ErrorReason(mProtectedError).c_str());
  return false;
}

void cProfileManager::SetSlotAside(const std::string& slot) {
  if (MoveFileAside(GetFolder() + slot, ".bak"))
    LOG(kLogError, "The slot file '%s' of no profile index is damaged; it is kept as \".bak\"\n", slot.c_str());
  else
    LOG(kLogError, "The slot file '%s' of no profile index is damaged and could not be moved aside\n", slot.c_str());
}

bool cProfileManager::IsWholeRecord(cCheckedMemoryStream& bytes) const {
  std::unique_ptr<cProfile> probe(mFactory ? mFactory() : nullptr);
  if (!probe) return true;  // nothing to judge it by: it stays listed
  try {
    return probe->Read(bytes);
  } catch (...) {
    return false;
  }
}

bool cProfileManager::ListUnnamedSlots(ProfileMap& profiles, std::vector<std::string>& damaged) {
  bool listed = false;
  std::vector<cPath> files;
  EnumerateFiles(nullptr, &files, GetFolder() + "*.slot", false);
  for (const cPath& file : files) {
    const std::string slot = file.GetPath();
    if (!IsSlotFileName(slot)) continue;
    if (std::any_of(profiles.begin(), profiles.end(), [&](const auto& entry) { return entry.second == slot; }))
      continue;
    cCheckedMemoryStream bytes;
    if (LoadFileChecked(GetFolder() + slot, nullptr, bytes) != cFileLoad::kLoaded) {
      // Its number stays taken: no new player gets that name.
      LOG(kLogError, "The slot file '%s' of no profile index cannot be read; it is left as it is\n", slot.c_str());
      continue;
    }
    const std::string record = BytesOf(bytes);
    if (!IsWholeRecord(bytes)) {
      damaged.push_back(slot);
      continue;
    }
    const std::string stem = slot.substr(0, slot.size() - std::strlen(".slot"));
    const std::u16string name = FreeName(std::u16string(stem.begin(), stem.end()), profiles);
    LOG(kLogPlain, "The slot file '%s' holds a record no profile index names; it is listed as '%s'\n", slot.c_str(),
        WideToUtf8String(name).c_str());
    profiles.emplace(name, slot);
    mSlotBytes[slot] = record;
    listed = true;
  }
  return listed;
}

void cProfileManager::WriteIndex(cStream& stream, const ProfileMap& profiles) {
  WriteValue(stream, mVersion);
  WriteWideString(stream, mCurrent ? mCurrent->GetName() : std::u16string());
  WriteValue(stream, static_cast<std::uint32_t>(profiles.size()));
  for (const auto& entry : profiles) {
    WriteWideString(stream, entry.first);
    WriteString(stream, entry.second);
  }
  if (mListener) mListener->WriteData(stream);
}

std::string cProfileManager::IndexFileBytes(const ProfileMap& profiles) {
  cMemoryStream content;
  WriteIndex(content, profiles);
  content.Seek(0, cStream::kBegin);
  std::uint64_t checksum = StreamChecksum(content);
  cMemoryStream file;
  WriteValue(file, checksum);
  file.CopyFrom(content, cStream::kAll);
  return BytesOf(file);
}

bool cProfileManager::SaveDescription() {
  mCorrupted = false;
  if (mIndexProtected) {
    LOG(kLogError, "The profile index is not saved: it holds bytes that could not be read%s\n",
        ErrorReason(mProtectedError).c_str());
    return false;
  }
  if (!AdoptIndexOnDisk()) return false;
  const std::string bytes = IndexFileBytes(mProfiles);
  cMemoryStream file;
  file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  const std::string path = GetFolder() + kIndexName;
  if (CreateDirectoryRecursive(GetFolder()) && SaveFileLocked(path, nullptr, file)) {
    mIndexOnDisk = bytes;
    return true;
  }
  LOG(kLogError, "Unable to save the profile index '%s': %s\n", PathForEntry(path).c_str(), LastErrorText().c_str());
  return false;
}

bool cProfileManager::AdoptIndexOnDisk() {
  cMemoryStream content;
  ProfileMap disk;
  std::u16string current;
  const std::string path = GetFolder() + kIndexName;
  switch (ReadIndexFile(content, disk, current)) {
    case cIndexFile::kMissing:
      return true;
    case cIndexFile::kUnreadable: {
      const std::uint32_t error = platform::GetLastError();
      LOG(kLogError, "The profile index '%s' cannot be read; it is not written over%s\n", PathForEntry(path).c_str(),
          ErrorReason(error).c_str());
      return false;
    }
    case cIndexFile::kDamaged:
      if (!MoveFileAside(path, ".bak")) {
        const std::uint32_t error = platform::GetLastError();
        LOG(kLogError, "The profile index '%s' cannot be used and could not be moved aside; it is not written "
                       "over%s\n", PathForEntry(path).c_str(), ErrorReason(error).c_str());
        return false;
      }
      LOG(kLogError, "The profile index '%s' cannot be used; it is kept as \".bak\" and written anew\n",
          PathForEntry(path).c_str());
      return true;
    case cIndexFile::kRead:
      break;
  }
  if (BytesOf(content) == mIndexOnDisk) return true;
  // Another's index (the folder replaced): every record it lists stays listed, under
  // another name where this run has a player of that name.
  for (const auto& entry : disk) {
    bool listed = false;
    for (const auto& own : mProfiles) listed = listed || own.second == entry.second;
    if (listed) continue;
    const std::u16string name = mProfiles.count(entry.first) ? FreeName(entry.first, mProfiles) : entry.first;
    LOG(kLogPlain, "The player's folder holds a profile index this game did not write; '%s' on '%s' stays listed%s%s\n",
        WideToUtf8String(entry.first).c_str(), entry.second.c_str(), name == entry.first ? "" : " as ",
        name == entry.first ? "" : WideToUtf8String(name).c_str());
    mProfiles.emplace(name, entry.second);
  }
  return true;
}

// --- Saving one profile into whatever the folder holds -------------------------------------

void cProfileManager::NoteSlotBytes(const std::string& slot, std::string bytes) { mSlotBytes[slot] = std::move(bytes); }

void cProfileManager::ForgetSlotBytes(const std::string& slot) { mSlotBytes.erase(slot); }

cProfileManager::cSlotFile cProfileManager::SlotFileState(const std::string& slot) const {
  cMemoryStream bytes;
  switch (LoadFileChecked(GetFolder() + slot, nullptr, bytes)) {
    case cFileLoad::kMissing:
      return cSlotFile::kMissing;
    case cFileLoad::kUnreadable:
      return cSlotFile::kForeign;
    case cFileLoad::kLoaded:
      break;
  }
  auto known = mSlotBytes.find(slot);
  return known != mSlotBytes.end() && known->second == BytesOf(bytes) ? cSlotFile::kOwn : cSlotFile::kForeign;
}

std::u16string cProfileManager::FreeName(const std::u16string& name, const ProfileMap& profiles) {
  if (profiles.count(name) == 0) return name;
  for (unsigned number = 2;; ++number) {
    std::u16string candidate = name + u" (";
    for (char digit : std::to_string(number)) candidate += static_cast<char16_t>(digit);
    candidate += u")";
    if (profiles.count(candidate) == 0) return candidate;
  }
}

bool cProfileManager::PlanSave(const cProfile& profile, cSavePlan& plan) {
  const std::u16string& name = profile.GetName();
  auto own = mProfiles.find(name);
  if (own == mProfiles.end()) {
    LOG(kLogError, "Unable to save the profile to '': it has no slot file\n");
    return false;
  }
  cMemoryStream content;
  ProfileMap disk;
  std::u16string current;
  const cIndexFile state = ReadIndexFile(content, disk, current);
  if (state == cIndexFile::kUnreadable) {
    // Which slots it names is out of reach: any slot written now could be one of them.
    const std::uint32_t error = platform::GetLastError();
    LOG(kLogError, "The profile is not saved: the profile index '%s' cannot be read%s\n",
        PathForEntry(GetFolder() + kIndexName).c_str(), ErrorReason(error).c_str());
    return false;
  }
  // A slot name is usable when no other entry lists it and the file there, if any, is
  // one this run read or wrote.
  auto usable = [this](const ProfileMap& profiles, const std::u16string& player, const std::string& slot) {
    for (const auto& entry : profiles)
      if (entry.first != player && entry.second == slot) return false;
    return SlotFileState(slot) != cSlotFile::kForeign;
  };
  if (state == cIndexFile::kRead && BytesOf(content) == mIndexOnDisk) {
    // This run's index: only the slot may have been replaced.
    plan.profiles = mProfiles;
    plan.slot = own->second;
    if (!usable(plan.profiles, name, plan.slot)) {
      plan.slot = FreeSlotFileName(plan.profiles);
      LOG(kLogPlain, "The slot file '%s' holds a record this game did not write; the player's game goes to '%s'\n",
          own->second.c_str(), plan.slot.c_str());
      plan.profiles[name] = plan.slot;
    }
  } else if (state == cIndexFile::kRead) {
    // Another's index: its players and their slots stay listed as they are; the players
    // this run knew beside it are not in this folder.
    plan.profiles = disk;
    auto listed = plan.profiles.find(name);
    const bool same = listed != plan.profiles.end() && listed->second == own->second &&
                      SlotFileState(own->second) != cSlotFile::kForeign;
    if (listed != plan.profiles.end() && !same) {
      const std::u16string kept = FreeName(name, plan.profiles);
      const std::string keptSlot = listed->second;
      plan.profiles.erase(listed);
      plan.profiles.emplace(kept, keptSlot);
      LOG(kLogPlain, "The player's folder lists another record named '%s' on '%s'; it stays listed as '%s'\n",
          WideToUtf8String(name).c_str(), keptSlot.c_str(), WideToUtf8String(kept).c_str());
    }
    plan.slot = usable(plan.profiles, name, own->second) ? own->second : FreeSlotFileName(plan.profiles);
    plan.profiles[name] = plan.slot;
    LOG(kLogPlain, "The player's folder holds a profile index this game did not write; the player joins its players "
                   "as '%s'\n", plan.slot.c_str());
  } else {
    // No index, or one that cannot be used: as a start would, its slot files go aside
    // (and a damaged index with them); this run's players stay listed, none on a file
    // this run did not write.
    plan.indexAside = state == cIndexFile::kDamaged;
    if (plan.indexAside)
      LOG(kLogError, "The profile index '%s' cannot be used; it is kept as \".bak\" and written anew\n",
          PathForEntry(GetFolder() + kIndexName).c_str());
    else
      LOG(kLogPlain, "The player's folder has no profile index; it is written anew\n");
    std::vector<cPath> files;
    EnumerateFiles(nullptr, &files, GetFolder() + "*.slot", false);
    for (const cPath& file : files)
      if (IsSlotFileName(file.GetPath()) && SlotFileState(file.GetPath()) == cSlotFile::kForeign)
        plan.setAside.push_back(file.GetPath());
    plan.profiles = mProfiles;
    for (auto& entry : plan.profiles) {
      if (SlotFileState(entry.second) != cSlotFile::kForeign) continue;
      // Free on disk too, so of the files set aside: a kill before they go lists none.
      const std::string slot = FreeSlotFileName(plan.profiles);
      LOG(kLogPlain, "The slot file '%s' holds a record this game did not write; '%s' goes to '%s'\n",
          entry.second.c_str(), WideToUtf8String(entry.first).c_str(), slot.c_str());
      entry.second = slot;
    }
    plan.slot = plan.profiles[name];
  }
  plan.writeIndex = plan.indexAside || IndexFileBytes(plan.profiles) != BytesOf(content);
  return true;
}

void cProfileManager::FinishSave(const cSavePlan& plan) {
  mProfiles = plan.profiles;
  if (plan.indexAside && !MoveFileAside(GetFolder() + kIndexName, ".bak")) {
    // Left in place the next start sets it aside; this run writes no index over it.
    mIndexProtected = true;
    mProtectedError = platform::GetLastError();
    LOG(kLogError, "The damaged profile index could not be moved aside; it is not saved over%s\n",
        ErrorReason(mProtectedError).c_str());
    return;
  }
  if (plan.writeIndex) SaveDescription();
  for (const std::string& slot : plan.setAside)
    if (!MoveFileAside(GetFolder() + slot, ".bak"))
      LOG(kLogError, "The slot file '%s' of no profile index could not be moved aside\n", slot.c_str());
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
  mProfiles.emplace(trimmed, FreeSlotFileName(mProfiles));
  Select(trimmed);
  return true;
}

std::string cProfileManager::FreeSlotFileName(const ProfileMap& profiles) const {
  // Free in the index and on disk, so a player never inherits a leftover file.
  for (unsigned number = 0;; ++number) {
    std::string slot = SlotFileName(number);
    bool used = HasFiles(GetFolder() + slot);
    for (const auto& entry : profiles) used = used || entry.second == slot;
    if (!used) return slot;
  }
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
  if (mCurrent && mCurrent->GetName() == name) {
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
  // Only a record this run read or wrote goes: another's (the folder replaced, another
  // copy's save) or one that could not be read stays on disk, no longer listed.
  switch (SlotFileState(found->second)) {
    case cSlotFile::kOwn:
      RemoveFile(GetFolder() + found->second);
      break;
    case cSlotFile::kForeign:
      LOG(kLogError, "The slot file '%s' is kept: it holds bytes this game did not read or write\n",
          found->second.c_str());
      break;
    case cSlotFile::kMissing:
      break;
  }
  ForgetSlotBytes(found->second);
  mProfiles.erase(found);
  return true;
}
