// The profile service: the index "profile_desc.info" (which names exist, which slot file
// holds each, which one was current), the current profile object, and the developer
// cheat-mode flag. Main thread only. Nothing a player saved is ever deleted because a
// file was damaged: damaged files are moved aside (".bak") by a rename, never removed;
// an index that exists but cannot be read is left as it is and never written over. A
// whole slot file that no index names (a save ended before its index was written, an
// index lost) is listed, never hidden.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basic/source/win32/cService.h"

class cCheckedMemoryStream;
class cMemoryStream;
class cProfile;
class cStream;

using cProfileFactory = cProfile* (*)();

// Extra data of the game stored at the end of the index.
class cProfileListener {
 public:
  virtual ~cProfileListener() = default;
  virtual void WriteData(cStream& stream) = 0;
  virtual void ReadData(cStream& stream) = 0;
};

class cProfileManager : public cSingleton<cProfileManager> {
 public:
  // Name (compared by UTF-16 code units) to slot file name.
  using ProfileMap = std::map<std::u16string, std::string>;

  cProfileManager() = default;
  ~cProfileManager() override;
  const char* GetTypeName() const override { return "cProfileManager"; }

  using cService::Init;
  void Init(const std::string& developer, const std::string& product, cProfileFactory factory,
            cProfileListener* listener, std::uint32_t version);
  // <app data><developer>\<product>\ .
  std::string GetFolder() const;
  // Empty when the name is not in the map.
  std::string GetSlotFileName(const std::u16string& name) const;

  void Select(const std::u16string& name);
  bool Create(const std::u16string& name);
  bool Rename(const std::u16string& oldName, const std::u16string& newName);
  bool Delete(const std::u16string& name);
  // False, logged, when the index could not be written.
  bool SaveDescription();
  // What a save of one profile writes, worked out from what the folder holds before
  // anything is written. The slot goes first, then the index, then what is set aside, so
  // that a kill between any two steps leaves a folder the next start handles and no
  // record written over.
  struct cSavePlan {
    std::string slot;             // the slot file the record goes to
    bool writeIndex = false;      // the index is written once the slot is
    bool indexAside = false;      // the folder's index cannot be used: kept as ".bak" first
    ProfileMap profiles;          // the players the index lists afterwards
    std::vector<std::string> setAside;  // slot files of no index, kept as ".bak" last
  };
  // False, logged, when the profile must not be saved now (its name is not listed, or the
  // folder's index cannot be read).
  bool PlanSave(const cProfile& profile, cSavePlan& plan);
  // After the slot was written: the index and the files set aside.
  void FinishSave(const cSavePlan& plan);
  // The bytes of a slot file as this run last read or wrote them: only such a file is
  // written over.
  void NoteSlotBytes(const std::string& slot, std::string bytes);
  void ForgetSlotBytes(const std::string& slot);
  void LoadDescription();
  void SetCheatMode(bool request);

  const ProfileMap& GetProfiles() const { return mProfiles; }
  cProfile* GetCurrent() const { return mCurrent; }
  bool IsCheat() const { return mCheat; }
  bool IsCheatRequested() const { return mCheatRequested; }
  bool IsCorrupted() const { return mCorrupted; }
  void ClearCorrupted() { mCorrupted = false; }
  // The index exists but could not be read (or, damaged, could not be moved aside): it is
  // not written for the rest of the run.
  bool IsIndexProtected() const { return mIndexProtected; }
  // Why the index is protected; 0 without a reason.
  std::uint32_t GetProtectedError() const { return mProtectedError; }
  // The index could not be read and the player has not been told yet.
  bool IsUnreadableUntold() const { return mUnreadableUntold; }
  void ClearUnreadableUntold() { mUnreadableUntold = false; }

  // The names a slot file may have: "slot" digits ".slot".
  static bool IsSlotFileName(const std::string& name);
  static std::string SlotFileName(unsigned number);
  // The files of this folder that a save may leave half-written: the index and the slots.
  static bool IsOwnSaveTarget(const std::string& name);

 private:
  enum class cIndexFile { kRead, kMissing, kDamaged, kUnreadable };
  // The index file's entries and its current name (the first entry when none is stored);
  // read, the stream stands at the listener's data.
  cIndexFile ReadIndexFile(cMemoryStream& content, ProfileMap& profiles, std::u16string& current) const;
  // False when the content is damaged (a length or count past the end, a bad slot name).
  bool ReadIndex(cStream& stream, ProfileMap& profiles, std::u16string& current) const;
  void WriteIndex(cStream& stream, const ProfileMap& profiles);
  // The smallest slot file name free in the map and on disk.
  std::string FreeSlotFileName(const ProfileMap& profiles) const;
  // Each slot file the map does not name: a whole record is listed under a name made
  // from its file's name and counts as read by this run; a damaged one goes to the list
  // to be set aside; one that cannot be read stays as it is. True when a record was
  // listed.
  bool ListUnnamedSlots(ProfileMap& profiles, std::vector<std::string>& damaged);
  // Whether the factory's profile reads the bytes as a record.
  bool IsWholeRecord(cCheckedMemoryStream& bytes) const;
  // The damaged index kept as ".bak"; when that fails it is left and never written over.
  bool SetIndexAside();
  void SetSlotAside(const std::string& slot);
  enum class cSlotFile { kMissing, kOwn, kForeign };
  // kOwn: the file holds the bytes this run last read or wrote under that name.
  cSlotFile SlotFileState(const std::string& slot) const;
  // The file's content as SaveDescription writes it, for the given map.
  std::string IndexFileBytes(const ProfileMap& profiles);
  // Before the index is written: one in the folder that this run did not write is never
  // written over blind. A damaged one goes aside as ".bak", a readable one's players join
  // the map; false, logged, when it cannot be read or moved aside.
  bool AdoptIndexOnDisk();
  // The name, or the first "name (2)", "name (3)" ... that the map does not hold.
  static std::u16string FreeName(const std::u16string& name, const ProfileMap& profiles);
  void UpdateCheat();

  ProfileMap mProfiles;
  cProfileFactory mFactory = nullptr;
  cProfileListener* mListener = nullptr;
  std::uint32_t mVersion = 0;
  cProfile* mCurrent = nullptr;  // owned
  std::u16string mStoredCurrent;  // the current name the last index read gave
  std::string mIndexOnDisk;       // the index's bytes as this run last read or wrote them
  std::map<std::string, std::string> mSlotBytes;  // slot file -> its bytes as this run last read or wrote them
  std::string mProduct;
  std::string mDeveloper;
  bool mCheat = false;
  bool mCheatRequested = false;
  bool mCorrupted = false;
  bool mIndexProtected = false;
  std::uint32_t mProtectedError = 0;  // why the index could not be read or moved aside; 0: no reason
  bool mUnreadableUntold = false;
};
