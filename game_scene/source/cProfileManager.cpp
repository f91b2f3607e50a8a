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
  const bool listed = ListUnnamedSlots(profiles, {}, {}, damaged);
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

bool cProfileManager::ListUnnamedSlots(ProfileMap& profiles, const std::vector<std::string>& held,
                                       const Names& joining, std::vector<std::string>& damaged) {
  bool listed = false;
  std::vector<cPath> files;
  EnumerateFiles(nullptr, &files, GetFolder() + "*.slot", false);
  for (const cPath& file : files) {
    const std::string slot = file.GetPath();
    if (!IsSlotFileName(slot) || std::find(held.begin(), held.end(), slot) != held.end()) continue;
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
    const std::u16string name = FreeName(std::u16string(stem.begin(), stem.end()), profiles, joining);
    LOG(kLogPlain, "The slot file '%s' holds a record no profile index names; it is listed as '%s'\n", slot.c_str(),
        WideToUtf8String(name).c_str());
    profiles.emplace(name, slot);
    mSlotBytes[slot] = record;
    listed = true;
  }
  return listed;
}

void cProfileManager::WriteIndex(cStream& stream, const ProfileMap& profiles, const std::u16string& current) {
  WriteValue(stream, mVersion);
  WriteWideString(stream, current);
  WriteValue(stream, static_cast<std::uint32_t>(profiles.size()));
  for (const auto& entry : profiles) {
    WriteWideString(stream, entry.first);
    WriteString(stream, entry.second);
  }
  if (mListener) mListener->WriteData(stream);
}

std::string cProfileManager::IndexFileBytes(const ProfileMap& profiles, const std::u16string& current) {
  cMemoryStream content;
  WriteIndex(content, profiles, current);
  content.Seek(0, cStream::kBegin);
  std::uint64_t checksum = StreamChecksum(content);
  cMemoryStream file;
  WriteValue(file, checksum);
  file.CopyFrom(content, cStream::kAll);
  return BytesOf(file);
}

std::string cProfileManager::IndexBytesOnDisk() const {
  cMemoryStream content;
  return LoadFileChecked(GetFolder() + kIndexName, nullptr, content) == cFileLoad::kLoaded ? BytesOf(content)
                                                                                          : std::string();
}

bool cProfileManager::SaveDescription() {
  mCorrupted = false;
  if (mIndexProtected) {
    LOG(kLogError, "The profile index is not saved: it holds bytes that could not be read%s\n",
        ErrorReason(mProtectedError).c_str());
    return false;
  }
  // The folder's index may not be the one this run last read or wrote: it is never written
  // over blind.
  const bool listed = mCurrent && mProfiles.count(mCurrent->GetName()) != 0;
  cSavePlan plan;
  if (!PlanFolder(listed ? &mCurrent->GetName() : nullptr, cRecord::kNone, plan)) return false;
  return CarryOut(plan);
}

void cProfileManager::TakeMap(const cSavePlan& plan) {
  mProfiles = plan.profiles;
  // The player stays under the entry the folder gives its record.
  if (mCurrent && mCurrent->GetName() == plan.renamedFrom) {
    mCurrent->SetName(plan.player);
    UpdateCheat();
  }
}

bool cProfileManager::CarryOut(const cSavePlan& plan) {
  TakeMap(plan);
  if (plan.indexAside && !SetIndexAside()) return false;
  bool written = true;
  if (plan.writeIndex) {
    const std::string bytes = IndexFileBytes(mProfiles, plan.current);
    cMemoryStream file;
    file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    const std::string path = GetFolder() + kIndexName;
    written = CreateDirectoryRecursive(GetFolder()) && SaveFileLocked(path, nullptr, file);
    if (written)
      mIndexOnDisk = bytes;
    else
      LOG(kLogError, "Unable to save the profile index '%s': %s\n", PathForEntry(path).c_str(),
          LastErrorText().c_str());
  }
  for (const std::string& slot : plan.setAside) SetSlotAside(slot);
  return written;
}

// --- Saving one profile into whatever the folder holds -------------------------------------

void cProfileManager::NoteSlotBytes(const std::string& slot, std::string bytes) { mSlotBytes[slot] = std::move(bytes); }

void cProfileManager::ForgetSlotBytes(const std::string& slot) { mSlotBytes.erase(slot); }

cSaveTarget cProfileManager::SlotFileState(const std::string& slot) const {
  auto known = mSlotBytes.find(slot);
  return CheckSaveTarget(GetFolder() + slot, known != mSlotBytes.end() ? &known->second : nullptr);
}

std::u16string cProfileManager::FreeName(const std::u16string& name, const ProfileMap& profiles,
                                         const Names& reserved) {
  auto taken = [&](const std::u16string& candidate) {
    return profiles.count(candidate) != 0 || std::find(reserved.begin(), reserved.end(), candidate) != reserved.end();
  };
  if (!taken(name)) return name;
  for (unsigned number = 2;; ++number) {
    std::u16string candidate = name + u" (";
    for (char digit : std::to_string(number)) candidate += static_cast<char16_t>(digit);
    candidate += u")";
    if (!taken(candidate)) return candidate;
  }
}

void cProfileManager::JoinPlayer(ProfileMap& profiles, const std::u16string& name, const std::string& slot,
                                 const Names& joining) {
  for (auto entry = profiles.begin(); entry != profiles.end();)
    entry = entry->first != name && entry->second == slot ? profiles.erase(entry) : std::next(entry);
  auto namesake = profiles.find(name);
  if (namesake != profiles.end() && namesake->second != slot) {
    const std::string theirs = namesake->second;
    profiles.erase(namesake);
    const std::u16string kept = FreeName(name, profiles, joining);
    LOG(kLogPlain, "The record of '%s' on '%s' is not this game's: another copy of the game wrote this player's "
                   "record meanwhile, or the folder is another's; it stays listed as '%s'\n",
        WideToUtf8String(name).c_str(), theirs.c_str(), WideToUtf8String(kept).c_str());
    profiles.emplace(kept, theirs);
  }
  profiles[name] = slot;
}

std::string cProfileManager::MoveToFreeSlot(ProfileMap& profiles, const std::u16string& name,
                                            const Names& joining) const {
  const std::string slot = FreeSlotFileName(profiles);
  LOG(kLogPlain, "The slot file '%s' holds a record this game did not write; '%s' goes to '%s'\n",
      mProfiles.at(name).c_str(), WideToUtf8String(name).c_str(), slot.c_str());
  JoinPlayer(profiles, name, slot, joining);
  return slot;
}

bool cProfileManager::PlanFolder(const std::u16string* player, cRecord record, cSavePlan& plan) {
  cMemoryStream content;
  ProfileMap disk;
  std::u16string current;
  const cIndexFile state = ReadIndexFile(content, disk, current);
  if (state == cIndexFile::kUnreadable) {
    // Which slots it names is out of reach: any slot written now could be one of them.
    const std::uint32_t error = platform::GetLastError();
    LOG(kLogError, "The profile index '%s' cannot be read; nothing is saved over it or beside it%s\n",
        PathForEntry(GetFolder() + kIndexName).c_str(), ErrorReason(error).c_str());
    return false;
  }
  const bool recordFollows = record != cRecord::kNone;
  plan.indexRead = state == cIndexFile::kMissing ? std::string() : BytesOf(content);
  plan.indexAside = state == cIndexFile::kDamaged;
  if (player) plan.player = plan.renamedFrom = *player;
  if (state == cIndexFile::kRead && plan.indexRead == mIndexOnDisk) {
    // This run's index: only the player's slot may have been written by another meanwhile.
    plan.profiles = mProfiles;
    if (player) plan.slot = mProfiles.at(*player);
    if (recordFollows && SlotFileState(plan.slot) == cSaveTarget::kForeign) {
      Names names;
      for (const auto& entry : mProfiles) names.push_back(entry.first);
      plan.slot = MoveToFreeSlot(plan.profiles, *player, names);
    }
  } else {
    if (state == cIndexFile::kRead)
      LOG(kLogPlain, "The player's folder holds a profile index this game did not write; its players stay listed\n");
    else if (state == cIndexFile::kMissing && recordFollows)
      LOG(kLogPlain, "The player's folder has no profile index; it is written anew\n");
    // Another's index, or none that can be used: the folder's records as a start lists them.
    plan.profiles = state == cIndexFile::kRead ? disk : ProfileMap();
    // This run's players join: each on its own record, under the entry the folder lists
    // it by, or, with no file on its slot, there where the folder lists no one else; the
    // named player elsewhere when it must. One whose slot holds another record is that
    // record, as the folder lists it.
    struct cJoin {
      std::u16string name;  // this run's
      std::u16string as;    // the folder's for the record
      std::string slot;
    };
    std::vector<cJoin> joins;
    std::vector<std::string> own;
    Names names, moving;
    for (const auto& entry : mProfiles) {
      const cSaveTarget file = SlotFileState(entry.second);
      bool free = file == cSaveTarget::kMissing;
      std::u16string as = entry.first;
      for (const auto& listed : plan.profiles) {
        free = free && (listed.first == entry.first || listed.second != entry.second);
        if (file == cSaveTarget::kOwn && listed.second == entry.second && mProfiles.count(listed.first) == 0)
          as = listed.first;
      }
      if (file == cSaveTarget::kOwn) own.push_back(entry.second);
      if (file == cSaveTarget::kOwn || free) {
        joins.push_back({entry.first, as, entry.second});
        names.push_back(as);
      } else if (player && entry.first == *player) {
        moving.push_back(entry.first);
        names.push_back(entry.first);
      }
    }
    ListUnnamedSlots(plan.profiles, own, names, plan.setAside);
    for (const cJoin& join : joins) {
      if (join.as != join.name) {
        LOG(kLogPlain, "The player's folder lists this game's record of '%s' on '%s' as '%s'; it stays so\n",
            WideToUtf8String(join.name).c_str(), join.slot.c_str(), WideToUtf8String(join.as).c_str());
        if (player && join.name == *player) plan.player = join.as;
      }
      JoinPlayer(plan.profiles, join.as, join.slot, names);
    }
    for (const std::u16string& name : moving) MoveToFreeSlot(plan.profiles, name, names);
    if (player) plan.slot = plan.profiles.at(plan.player);
  }
  // The index names as current the player of the copy that closed last: a save meanwhile
  // keeps the record the folder's index chose, so each copy's next start goes on with its
  // own record.
  plan.current = player ? plan.player : std::u16string();
  auto chosen = disk.find(current);
  if (record == cRecord::kMidGame && chosen != disk.end())
    for (const auto& entry : plan.profiles)
      if (entry.second == chosen->second) plan.current = entry.first;
  plan.writeIndex = !recordFollows || plan.indexAside || IndexFileBytes(plan.profiles, plan.current) != plan.indexRead;
  return true;
}

bool cProfileManager::PlanSave(const cProfile& profile, bool closing, cSavePlan& plan) {
  if (mProfiles.count(profile.GetName()) == 0) {
    LOG(kLogError, "Unable to save the profile to '': it has no slot file\n");
    return false;
  }
  plan.atClose = closing;
  return PlanFolder(&profile.GetName(), closing ? cRecord::kAtClose : cRecord::kMidGame, plan);
}

void cProfileManager::FinishSave(const cSavePlan& plan) {
  if (plan.writeIndex && !plan.indexAside && IndexBytesOnDisk() != plan.indexRead) {
    // Another copy wrote the index while the slot was written: planned again, the record
    // just written is found as this run's.
    TakeMap(plan);
    cSavePlan again;
    if (PlanFolder(&plan.player, plan.atClose ? cRecord::kAtClose : cRecord::kMidGame, again)) CarryOut(again);
    return;
  }
  CarryOut(plan);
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
      // The save took the folder as it is now: a player whose slot holds another record
      // is listed as the folder lists that record, maybe no longer by this name.
      if (mProfiles.count(name) == 0) {
        UpdateCheat();
        return;
      }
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
  // Select's index may list it elsewhere, or, its slot holding another record now, not at all.
  found = mProfiles.find(name);
  if (found == mProfiles.end()) return true;
  // Only a record this run read or wrote goes: another's (the folder replaced, another
  // copy's save) or one that could not be read stays on disk, no longer listed.
  switch (SlotFileState(found->second)) {
    case cSaveTarget::kOwn:
      RemoveFile(GetFolder() + found->second);
      break;
    case cSaveTarget::kForeign:
      LOG(kLogError, "The slot file '%s' is kept: it holds bytes this game did not read or write\n",
          found->second.c_str());
      break;
    case cSaveTarget::kMissing:
      break;
  }
  ForgetSlotBytes(found->second);
  mProfiles.erase(found);
  return true;
}
