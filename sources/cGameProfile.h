// The game's progress record: everything remembered about one player between runs and
// between visits to a location. A plain data holder that game code reads and writes
// through cGameProfile::Current(); cProfile owns the name, the lock and the slot file.
// Main thread only: locations are bound, and every script runs, on the main thread.
#pragma once

#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "basic/source/win32/cNameId.h"
#include "game_scene/source/cProfile.h"

class cGameObject;
class cStream;

// The stored state of one object below a location.
struct cObjectState {
  bool visible = false;
  bool enabled = false;
  std::string motionAnimation;  // the motion player's current animation; empty without one
  bool motionPlaying = false;
  float motionTime = 0.0f;  // seconds
  std::string visualAnimation;  // the current animation of the visual's animatable part
  bool visualPlaying = false;
  float visualTime = 0.0f;
};
// Keyed by the object's path below its location (child names joined by backslashes).
using cObjectStateMap = std::map<std::string, cObjectState>;

// One location's script callbacks, timers, sounds and open sub-location or minigame.
struct cLocationRecord {
  std::string clickFunction;
  std::string inventoryFunction;
  std::string mouseUpFunction;
  std::string sequenceFunction;
  std::string subLocation;
  std::string exitFunction;
  std::string timeoutFunction;
  std::string ispyEndFunction;
  std::string awaitedAnimation;
  std::string musicTrack;
  std::string runningMinigame;
  std::vector<std::string> animationSequence;
  std::vector<std::string> ambientSounds;
  std::vector<std::string> loopedSounds;
  float ambientCountdown = 0.0f;  // seconds to the next ambient check
  float delay = -1.0f;            // seconds left; -1 when none runs
  bool exitLocked = false;
};

// One location's hidden-object round.
struct cIspyRecord {
  std::list<std::string> chosenItems;
  std::list<std::string> addedItems;
  std::deque<std::string> interactiveObjects;
  std::list<std::string> foundItems;
  std::string listField;
};

struct cHintAction {
  // Actions, in the order NextHint prefers them.
  enum { kPick = 0, kUse = 1, kUseLoc = 2, kOpen = 3, kLoc = 4 };

  std::int32_t hintId = 0;
  std::int32_t hintResult = 5;  // NextHint's answer; 5 until it gives one, never saved
  std::int32_t action = kPick;
  std::string hintObject;
  std::string hintTarget;  // "use": the item needed; "open", "loc": the location led to
  std::int32_t hintCount = 0;  // "use": the pieces of the target item needed
};

struct cInventoryRecord {
  std::string itemName;
  std::int32_t count = 0;
};

// What the record needs of the running game for its snapshots. The game registers itself;
// with none registered no object counts as an open location and Write takes no snapshot.
class cLocationDirectory {
 public:
  virtual ~cLocationDirectory() = default;
  // A location object of the game's map of open locations.
  virtual bool IsOpenLocation(const cGameObject* object) const = 0;
  // The current location, then the sub-location open in it, and so on; empty for none.
  virtual std::vector<cGameObject*> GetOpenLocationChain() const = 0;
};

class cGameProfile : public cProfile {
 public:
  using cVariableSection = std::map<std::string, std::string>;
  using cStringPair = std::pair<std::string, std::string>;

  // The initial capacity of the stream the record is saved into.
  static constexpr std::uint32_t kBufferSize = 0x80000;

  cGameProfile();
  ~cGameProfile() override;

  // The record of the current player; none while no profile is loaded.
  static cGameProfile* Current() { return sCurrent; }
  static void SetLocationDirectory(cLocationDirectory* directory) { sDirectory = directory; }
  static cLocationDirectory* GetLocationDirectory() { return sDirectory; }

  void MakeCurrent() { sCurrent = this; }
  void OnAfterLoad() override { MakeCurrent(); }
  void OnAfterSave() override { MakeCurrent(); }
  // Takes the snapshots of the open location chain first.
  void Write(cStream& stream) override;
  // Reads into a fresh record that replaces this one's saved members only when the whole
  // record was read; a strict stream throws on a short read or a count that cannot fit.
  bool Read(cStream& stream) override;
  bool IsCheat() const override { return IsCheatProfile(); }
  bool IsCheatProfile() const;
  std::uint32_t GetBufferSize() const override { return kBufferSize; }
  // A new game; the guide's place, the bonus levels, the previous location and a pending
  // message box stay.
  void Reset() override;

  // Snapshots. The location's own entry is looked up by its name id, with insertion.
  void SnapshotLocation(cGameObject* location);
  void TakeSnapshot(cGameObject* object, const std::string& prefix, cObjectStateMap& objects);
  // False at once for an empty map: the location has to run its "onLoadLocation".
  bool ApplySnapshot(cGameObject* location, cObjectStateMap& objects);
  void ForgetLocation(const std::string& location);

  // Hints. The action word is one of "pick", "use", "use_loc", "open", "loc".
  bool AddHint(const std::string& location, const std::string& action, std::int32_t hintId,
               const std::string& hintObject, const std::string& hintTarget, std::int32_t hintCount);
  bool RemoveHint(const std::string& location, std::int32_t hintId);
  // The trail holds the locations already on the road; the caller puts the start on it.
  bool NextHint(const std::string& location, cHintAction& out, std::deque<cNameId>& trail);

  void UpdateInventory(const std::string& item, std::int32_t count, bool removeWhenEmpty);

  // A variable to write, created empty (with its section) when missing.
  std::string& Variable(cNameId section, const std::string& key) { return mVariables[section][key]; }
  // A variable's text, empty when missing. Reading creates nothing: a record only looked
  // at saves the bytes it was read from.
  std::string GetVariable(cNameId section, const std::string& key) const;
  // "1" or "true"; a missing variable is not set.
  bool IsVariableSet(cNameId section, const std::string& key) const { return IsSetValue(GetVariable(section, key)); }
  static bool IsSetValue(const std::string& value) { return value == "1" || value == "true"; }
  // A new game that keeps "game_complete" and "extra_game_complete" of "global" as they
  // were (a mark that was missing stays missing), and with them whether the extras have
  // opened by themselves for the end those marks tell of.
  void ResetKeepingCompletion();
  // Every saved member and the current minigame's name as the other record has them; the
  // name and the slot stay this record's.
  void CopyProgressOf(const cGameProfile& other);
  // The best levels of the bonus games, each the higher of the two; true when one rose.
  bool TakeBestLevelsOf(const cGameProfile& other);
  // The number that tells this game from every other player's and from the player's own
  // earlier games, given the first time it is taken: it stays through a rename and a move
  // of the slot file, is not copied with the progress and goes with a new game. 0: none yet.
  std::uint64_t GetGameNumber() const { return mGameNumber; }
  std::uint64_t TakeGameNumber();

  // The members, in declaration order; all but mCurrentMinigame are saved.
  std::map<cNameId, cObjectStateMap> mLocationSnapshots;  // by location
  std::list<cStringPair> mDialogQueue;                    // (group, dialogue)
  bool mIspyRefresh = true;
  std::list<std::string> mComicsQueue;
  std::map<std::string, cIspyRecord> mIspyRecords;  // by location name
  std::map<std::string, std::string> mEvents;       // event -> "location.function"
  std::map<cNameId, std::vector<std::string>> mReattachedObjects;  // by location
  std::map<cNameId, cLocationRecord> mLocationRecords;             // by location
  std::map<std::string, bool> mPanelSpecials;
  std::string mCurrentMinigame;
  std::map<std::string, std::vector<cHintAction>> mHintActions;  // by location name
  std::string mPendingMovie;
  bool mRestartRequest = false;
  std::vector<std::string> mDiaryPages;
  std::map<std::string, std::int32_t> mItemCounts;
  std::vector<cStringPair> mDiaryBackgrounds;
  std::int32_t mDiaryPage = 0;
  std::vector<std::string> mSpecialHandlers;
  std::vector<cInventoryRecord> mInventory;
  std::map<cNameId, cVariableSection> mVariables;  // by section
  std::vector<cStringPair> mSparePairs;
  bool mPanelVisible = true;
  bool mHintsShown = true;
  std::int32_t mBonusTotal = 0;
  std::int32_t mBonusFound = 0;
  std::int32_t mDifficulty = -1;  // -1 none chosen; 0 easy, 1 medium, 2 hard
  std::int32_t mLockBonusLevel = 0;
  std::int32_t mDiceBonusLevel = 0;
  std::int32_t mSkullsBonusLevel = 0;
  std::int32_t mSpiderBonusLevel = 0;
  bool mExtrasShown = false;
  bool mGuideContents = true;
  std::int32_t mGuidePage = 0;
  std::string mMessageBoxTitle;
  std::string mMessageBoxText;  // not empty: a message box request is pending
  bool mMessageBoxYesNo = false;
  std::string mLocationToRun;
  std::string mPreviousLocation;
  float mHintCharge = 0.0f;  // 0 to 1; a hint can be used at 1

 private:
  std::uint64_t mGameNumber = 0;  // saved after the members, only when given
  static cGameProfile* sCurrent;
  static cLocationDirectory* sDirectory;
};

// The factory the profile manager is given.
cProfile* CreateGameProfile();
