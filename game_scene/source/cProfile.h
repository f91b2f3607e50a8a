// One player's profile: a name, a lock and a slot file in the profile folder. What the
// slot holds is the deriving game's; this base reads and writes the file under the lock
// and turns a damaged file into a fresh game without losing the damaged bytes: they are
// moved aside first, and a slot that could not be read or moved aside is never written
// over or removed.
// Owned by the profile manager while it is the current profile.
#pragma once

#include <cstdint>
#include <string>

#include "basic/source/win32/cLockGuard.h"

class cStream;

// The reserved name of a profile that is never saved; players cannot type it.
extern const char16_t kNoSaveProfileName[];

class cProfile {
 public:
  cProfile() = default;
  virtual ~cProfile() = default;
  cProfile(const cProfile&) = delete;
  cProfile& operator=(const cProfile&) = delete;

  virtual void OnAfterLoad() = 0;
  virtual void OnAfterSave() = 0;
  virtual void Write(cStream& stream) = 0;
  // May throw (a strict stream does on a short read); false when the record is refused.
  virtual bool Read(cStream& stream) = 0;
  virtual bool IsCheat() const { return false; }
  // The expected size of the saved record in bytes.
  virtual std::uint32_t GetBufferSize() const = 0;
  // Back to the state of a new game.
  virtual void Reset() = 0;

  // The profile folder and this profile's slot file name; empty when the name is unknown.
  std::string GetSlotPath() const;
  // Replaces the slot file safely, never a file this run did not read or write there (the
  // player then takes a free slot name); false, logged, when it could not be written, when
  // the slot is protected or when the folder's index cannot be read.
  bool Save();
  // The save as the game closes: the next start goes on with this record (another copy of
  // the game on the same folder may have saved its own meanwhile).
  bool SaveAtClose();
  // May throw; a slot that exists but cannot be read protects the slot and marks the
  // profile unreadable.
  void Load();
  // A damaged slot (short, or refused by Read) is moved aside as ".bad", the profile reset,
  // saved and marked reset. When it cannot be moved aside the reset game is not saved and
  // the slot is protected.
  bool LoadOrReset();
  void SaveAndNotify();
  void LoadAndNotify();

  const std::u16string& GetName() const { return mName; }
  void SetName(const std::u16string& name) { mName = name; }
  bool WasReset() const { return mWasReset; }
  void ClearWasReset() { mWasReset = false; }
  bool IsReadOk() const { return mReadOk; }
  // The slot file holds bytes that were neither read nor kept elsewhere.
  bool IsSlotProtected() const { return mSlotProtected; }
  // The slot file exists but could not be read; the player has not been told yet.
  bool IsUnreadableUntold() const { return mUnreadableUntold; }
  void ClearUnreadableUntold() { mUnreadableUntold = false; }

 private:
  bool SaveRecord(bool closing);

  cCriticalSection mLock;  // held while the slot file is read or written
  bool mWasReset = false;
  bool mReadOk = false;
  bool mFileRead = false;  // the last load found the file and read its bytes
  bool mSlotProtected = false;
  std::uint32_t mProtectedError = 0;  // why the slot could not be read or moved aside; 0: no reason
  bool mUnreadableUntold = false;
  std::u16string mName;
};
