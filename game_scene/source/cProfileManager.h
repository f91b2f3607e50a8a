// The profile service: the index "profile_desc.info" (which names exist, which slot file
// holds each, which one was current), the current profile object, and the developer
// cheat-mode flag. Main thread only. Nothing a player saved is ever deleted because a
// file was damaged: damaged files are moved aside (".bak") by a rename, never removed;
// an index that exists but cannot be read is left as it is and never written over.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "basic/source/win32/cService.h"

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
  // Before the profile's slot is written: the index on disk names it (as the current
  // player, when it is), so that the next start finds it. Written anew where the folder
  // has none; one this run did not write (the folder replaced meanwhile) keeps its own
  // players, and the profile joins them on a slot no other uses. A damaged or unreadable
  // index is left as it is.
  void ListInIndex(const cProfile& profile);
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
  void WriteIndex(cStream& stream);
  // The smallest slot file name free in the map and on disk.
  std::string FreeSlotFileName(const ProfileMap& profiles) const;
  // Moves every slot file and the index aside: none of them is used again.
  void SetAsideOldFiles(bool indexToo);
  void UpdateCheat();

  ProfileMap mProfiles;
  cProfileFactory mFactory = nullptr;
  cProfileListener* mListener = nullptr;
  std::uint32_t mVersion = 0;
  cProfile* mCurrent = nullptr;  // owned
  std::u16string mStoredCurrent;  // the current name the last index read gave
  std::string mIndexOnDisk;       // the index's bytes as this run last read or wrote them
  std::string mProduct;
  std::string mDeveloper;
  bool mCheat = false;
  bool mCheatRequested = false;
  bool mCorrupted = false;
  bool mIndexProtected = false;
  std::uint32_t mProtectedError = 0;  // why the index could not be read or moved aside; 0: no reason
  bool mUnreadableUntold = false;
};
