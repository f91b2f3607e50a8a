// The profile service: the index "profile_desc.info" (which names exist, which slot file
// holds each, which one was current), the current profile object, and the developer
// cheat-mode flag. Main thread only. Nothing a player saved is ever deleted because a
// file was damaged: damaged files are moved aside (".bak") by a rename, never removed;
// an index that exists but cannot be read is left as it is and never written over. A
// whole slot file that no index names (a save ended before its index was written, an
// index lost) is listed, never hidden. Only a file holding the bytes this run last read
// or wrote is written over or removed: another copy of the game may share the folder.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basic/source/win32/cService.h"

class cCheckedMemoryStream;
enum class cSaveTarget;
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
    std::u16string player;        // the entry the player is listed by afterwards
    std::u16string renamedFrom;   // the player's name before
    std::u16string current;       // the index's current name afterwards
    bool atClose = false;         // the save as the game closes
    std::string indexRead;        // the index's bytes as the plan found them; empty: none
    bool writeIndex = false;      // the index is written once the slot is
    bool indexAside = false;      // the folder's index cannot be used: kept as ".bak" first
    ProfileMap profiles;          // the players the index lists afterwards
    std::vector<std::string> setAside;  // damaged slot files of no index, kept as ".bak" last
  };
  // False, logged, when the profile must not be saved now (its name is not listed, or the
  // folder's index cannot be read). The save at the game's close makes its player the
  // index's current one; one before it keeps the current one the folder's index names.
  bool PlanSave(const cProfile& profile, bool closing, cSavePlan& plan);
  // After the slot was written: the index and the files set aside. An index another copy
  // of the game wrote meanwhile is planned anew, the record now found as this run's.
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
  void WriteIndex(cStream& stream, const ProfileMap& profiles, const std::u16string& current);
  // The smallest slot file name free in the map and on disk.
  std::string FreeSlotFileName(const ProfileMap& profiles) const;
  // kOwn: the file holds the bytes this run last read or wrote under that name.
  cSaveTarget SlotFileState(const std::string& slot) const;
  // The file's content as SaveDescription writes it, for the given map and current name.
  std::string IndexFileBytes(const ProfileMap& profiles, const std::u16string& current);
  // The index's bytes on disk; empty when there are none to read.
  std::string IndexBytesOnDisk() const;
  // Whether the plan is for a record about to be written, and when.
  enum class cRecord { kNone, kMidGame, kAtClose };
  // What the index lists once the folder is taken as it is now: this run's index gives this
  // run's players; another's, or none that can be used, gives the folder's records as a
  // start lists them, with this run's own records wherever they stand (under the entry the
  // folder lists each by), its players whose slot holds no file, and the named player.
  // With a record the named player's record is about to be written: it goes to plan.slot,
  // never over a file this run did not read or write. False, logged, when the index
  // cannot be read.
  bool PlanFolder(const std::u16string* player, cRecord record, cSavePlan& plan);
  // The plan's map, and the current player's entry name, as this run's.
  void TakeMap(const cSavePlan& plan);
  // Takes the map, sets the damaged index aside, writes the index and sets aside the
  // damaged slots the plan names; false when the index could not be written.
  bool CarryOut(const cSavePlan& plan);
  using Names = std::vector<std::u16string>;
  // One of this run's players on the slot: an entry listing that slot under another name
  // goes (the record is this player's), and another record of the name stays listed as
  // "Name (2)", a name free of the players joining too.
  static void JoinPlayer(ProfileMap& profiles, const std::u16string& name, const std::string& slot,
                         const Names& joining);
  // The player, whose slot holds a record this run did not read or write, on the first
  // slot name free in the map and on disk; that name.
  std::string MoveToFreeSlot(ProfileMap& profiles, const std::u16string& name, const Names& joining) const;
  // The name, or the first "name (2)", "name (3)" ... that neither the map nor the
  // reserved names hold.
  static std::u16string FreeName(const std::u16string& name, const ProfileMap& profiles, const Names& reserved);
  // Each slot file the map does not name (and not one of the held, this run's own): a
  // whole record is listed under a name made from its file's name (free of the joining
  // names) and counts as read by this run; a damaged one goes to the list to be set
  // aside; one that cannot be read stays as it is. True when a record was listed.
  bool ListUnnamedSlots(ProfileMap& profiles, const std::vector<std::string>& held, const Names& joining,
                        std::vector<std::string>& damaged);
  // Whether the factory's profile reads the bytes as a record.
  bool IsWholeRecord(cCheckedMemoryStream& bytes) const;
  // The damaged index kept as ".bak"; when that fails it is left and never written over.
  bool SetIndexAside();
  void SetSlotAside(const std::string& slot);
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
