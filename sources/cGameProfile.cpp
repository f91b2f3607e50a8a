/*
 * Holds the progress record of one player: it encodes the record to a stream and back, saves and
 * restores the state of location objects, and works out the next hint. The field tuples drive the
 * storage: the writer, the reader, the swap and the copy walk the same lists, so a member added to
 * kSavedMembers takes part in all four at once. Reading and resetting build a fresh record first
 * and then swap its members in. Writing first refreshes the snapshots of the open locations, when
 * a directory is set. The hint search reads the stored hints together with the inventory and
 * follows doors from location to location.
 */
#include "sources/cGameProfile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <tuple>
#include <unordered_set>

#include "basic/source/cMemoryStream.h"
#include "basic/source/cStream.h"
#include "basic/source/win32/cLog.h"
#include "game_scene/source/object/cAnimatable.h"
#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cVisual.h"

// Sections: the slot file's encodings, the record's life, snapshots, hints and inventory.

static const char kLogSource[] = "..\\..\\sources\\cGameProfile.cpp";

// May be null. The destructor clears it when the current record dies, so it does not dangle.
cGameProfile* cGameProfile::sCurrent = nullptr;
// May be null. Then Write takes no fresh snapshots, and TakeSnapshot has no way to tell a
// sub-location from an ordinary object, so it descends into all children.
cLocationDirectory* cGameProfile::sDirectory = nullptr;

namespace {

// The cheat-mode profile name: a developer switch of a single-player game, guarding nothing.
const char16_t kCheatProfileName[] = u"Mopwind";

// --- The slot file's encodings -------------------------------------------------------
// Little-endian values without gaps; flags as one byte; strings and names as a 32-bit
// count and their bytes; containers as a 32-bit count and their elements, maps in key
// order. Every field list below is walked the same way by Write and Read.

template <typename Object, typename Fields, typename Visit>
bool ForEachField(Object& object, const Fields& fields, Visit&& visit) {
  // Left to right, stopping at the first field that fails.
  return std::apply([&](auto... member) { return (visit(object.*member) && ...); }, fields);
}

// The order of each record on file.
const auto kObjectStateFields = std::make_tuple(
    &cObjectState::visible, &cObjectState::enabled, &cObjectState::motionAnimation, &cObjectState::motionPlaying,
    &cObjectState::motionTime, &cObjectState::visualAnimation, &cObjectState::visualPlaying,
    &cObjectState::visualTime);
// The order here is the file layout, and the type of each field fixes its size. Nothing in the
// encoding names a field, so inserting, removing or moving one makes records already on disk read
// into the wrong members.
const auto kLocationRecordFields = std::make_tuple(
    &cLocationRecord::clickFunction, &cLocationRecord::inventoryFunction, &cLocationRecord::subLocation,
    &cLocationRecord::exitFunction, &cLocationRecord::sequenceFunction, &cLocationRecord::timeoutFunction,
    &cLocationRecord::mouseUpFunction, &cLocationRecord::ispyEndFunction, &cLocationRecord::awaitedAnimation,
    &cLocationRecord::musicTrack, &cLocationRecord::loopedSounds, &cLocationRecord::ambientSounds,
    &cLocationRecord::ambientCountdown, &cLocationRecord::delay, &cLocationRecord::runningMinigame,
    &cLocationRecord::exitLocked, &cLocationRecord::animationSequence);
const auto kIspyRecordFields =
    std::make_tuple(&cIspyRecord::chosenItems, &cIspyRecord::addedItems, &cIspyRecord::interactiveObjects,
                    &cIspyRecord::foundItems, &cIspyRecord::listField);
// The hint result is not stored.
const auto kHintActionFields = std::make_tuple(&cHintAction::hintId, &cHintAction::action, &cHintAction::hintObject,
                                               &cHintAction::hintTarget, &cHintAction::hintCount);
const auto kInventoryFields = std::make_tuple(&cInventoryRecord::itemName, &cInventoryRecord::count);

// The record on file; the current minigame name is not stored.
const auto kSavedMembers = std::make_tuple(
    &cGameProfile::mLocationSnapshots, &cGameProfile::mDialogQueue, &cGameProfile::mIspyRecords,
    &cGameProfile::mIspyRefresh, &cGameProfile::mComicsQueue, &cGameProfile::mEvents,
    &cGameProfile::mReattachedObjects, &cGameProfile::mLocationRecords, &cGameProfile::mInventory,
    &cGameProfile::mVariables, &cGameProfile::mSparePairs, &cGameProfile::mLocationToRun,
    &cGameProfile::mHintCharge, &cGameProfile::mHintActions, &cGameProfile::mPanelVisible,
    &cGameProfile::mPreviousLocation, &cGameProfile::mPendingMovie, &cGameProfile::mHintsShown,
    &cGameProfile::mRestartRequest, &cGameProfile::mDiaryPages, &cGameProfile::mDiaryPage,
    &cGameProfile::mDiaryBackgrounds, &cGameProfile::mBonusTotal, &cGameProfile::mBonusFound,
    &cGameProfile::mItemCounts, &cGameProfile::mPanelSpecials, &cGameProfile::mDifficulty,
    &cGameProfile::mSpecialHandlers, &cGameProfile::mExtrasShown, &cGameProfile::mGuideContents,
    &cGameProfile::mGuidePage, &cGameProfile::mMessageBoxTitle, &cGameProfile::mMessageBoxText,
    &cGameProfile::mMessageBoxYesNo, &cGameProfile::mLockBonusLevel, &cGameProfile::mDiceBonusLevel,
    &cGameProfile::mSkullsBonusLevel, &cGameProfile::mSpiderBonusLevel);

// After the members, the game's number (when it has one) behind these four bytes.
const char kGameNumberTag[4] = {'g', 'a', 'm', 'e'};

// Encodes each supported type with one overload; records and containers call back into the same
// object for their parts. Each overload returns false on the first failed write, which stops the
// whole walk. It must stay the mirror image of cRecordReader, overload for overload.
class cRecordWriter {
 public:
  explicit cRecordWriter(cStream& stream) : mStream(stream) {}

  bool operator()(bool flag) {
    const std::uint8_t byte = flag ? 1 : 0;
    return WriteValue(mStream, byte);
  }
  bool operator()(std::int32_t value) { return WriteValue(mStream, value); }
  bool operator()(float value) { return WriteValue(mStream, value); }
  bool operator()(const std::string& text) { return WriteString(mStream, text); }
  bool operator()(cNameId name) { return WriteName(mStream, name); }
  // The elements of a map also arrive here, as pairs with a const key, so a map entry is stored as
  // key and then value.
  template <typename First, typename Second>
  bool operator()(const std::pair<First, Second>& pair) {
    return (*this)(pair.first) && (*this)(pair.second);
  }
  template <typename Element>
  bool operator()(const std::vector<Element>& elements) { return Elements(elements); }
  template <typename Element>
  bool operator()(const std::list<Element>& elements) { return Elements(elements); }
  template <typename Element>
  bool operator()(const std::deque<Element>& elements) { return Elements(elements); }
  template <typename Key, typename Value>
  bool operator()(const std::map<Key, Value>& entries) { return Elements(entries); }
  bool operator()(const cObjectState& state) { return ForEachField(state, kObjectStateFields, *this); }
  bool operator()(const cLocationRecord& record) { return ForEachField(record, kLocationRecordFields, *this); }
  bool operator()(const cIspyRecord& record) { return ForEachField(record, kIspyRecordFields, *this); }
  bool operator()(const cHintAction& hint) { return ForEachField(hint, kHintActionFields, *this); }
  bool operator()(const cInventoryRecord& record) { return ForEachField(record, kInventoryFields, *this); }

 private:
  template <typename Container>
  bool Elements(const Container& elements) {
    if (!WriteValue(mStream, static_cast<std::uint32_t>(elements.size()))) return false;
    for (const auto& element : elements)
      if (!(*this)(element)) return false;
    return true;
  }

  cStream& mStream;
};

// The bytes of a value at its smallest: what a default value encodes to.
template <typename Value>
std::uint64_t SmallestEncoding() {
  // Worked out once for each type by encoding a default value into memory. The reader's count
  // check divides by it, so it must not be zero, and a default value must really be the shortest
  // one: a record type whose strings or containers start out filled would make good counts be
  // refused.
  static const std::uint64_t size = [] {
    cMemoryStream bytes;
    cRecordWriter writer(bytes);
    writer(Value());
    return std::uint64_t{bytes.Size()};
  }();
  return size;
}

// Decodes what cRecordWriter encodes. On false the target may be partly filled, so the caller must
// read into an object it can throw away, as cGameProfile::Read does.
class cRecordReader {
 public:
  explicit cRecordReader(cStream& stream) : mStream(stream) {}

  // Read as a byte: any value but 0 is true.
  bool operator()(bool& flag) {
    std::uint8_t byte = 0;
    if (!ReadValue(mStream, byte)) return false;
    flag = byte != 0;
    return true;
  }
  bool operator()(std::int32_t& value) { return ReadValue(mStream, value); }
  // No time, delay or charge is ever infinite or not a number: such bytes are damage.
  bool operator()(float& value) {
    if (!ReadValue(mStream, value)) return false;
    if (std::isfinite(value)) return true;
    mStream.OnRefusedRead();
    return false;
  }
  bool operator()(std::string& text) { return ReadString(mStream, text); }
  bool operator()(cNameId& name) { return ReadName(mStream, name); }
  template <typename First, typename Second>
  bool operator()(std::pair<First, Second>& pair) {
    return (*this)(pair.first) && (*this)(pair.second);
  }
  template <typename Element>
  bool operator()(std::vector<Element>& elements) {
    std::uint32_t count = 0;
    if (!Count<Element>(count)) return false;
    // The whole vector is allocated before its first element is read, which is why Count has to
    // limit the number beforehand.
    elements.assign(count, Element());
    for (Element& element : elements)
      if (!(*this)(element)) return false;
    return true;
  }
  template <typename Element>
  bool operator()(std::list<Element>& elements) { return Append(elements); }
  template <typename Element>
  bool operator()(std::deque<Element>& elements) { return Append(elements); }
  template <typename Key, typename Value>
  bool operator()(std::map<Key, Value>& entries) {
    std::uint32_t count = 0;
    if (!Count<std::pair<Key, Value>>(count)) return false;
    entries.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      std::pair<Key, Value> entry;
      if (!(*this)(entry)) return false;
      // Of two entries with one key the first stays.
      entries.insert(std::move(entry));
    }
    return true;
  }
  bool operator()(cObjectState& state) { return ForEachField(state, kObjectStateFields, *this); }
  bool operator()(cLocationRecord& record) { return ForEachField(record, kLocationRecordFields, *this); }
  bool operator()(cIspyRecord& record) { return ForEachField(record, kIspyRecordFields, *this); }
  bool operator()(cHintAction& hint) {
    // The result is not on file, so it is set by hand here; otherwise an object that is read into
    // would keep an old one. NextHint puts the real result into the copy it hands out.
    hint.hintResult = 5;
    return ForEachField(hint, kHintActionFields, *this);
  }
  bool operator()(cInventoryRecord& record) { return ForEachField(record, kInventoryFields, *this); }

 private:
  // A count whose elements cannot fit in the bytes left is refused before anything is
  // allocated for it.
  template <typename Element>
  bool Count(std::uint32_t& count) {
    if (!ReadValue(mStream, count)) return false;
    // An inventory record takes at least 8 bytes, 4 for the length of an empty name and 4 for its
    // count. With 40 bytes left, a count of 5 passes and 6 is refused. Dividing, rather than
    // multiplying the count, keeps a huge count from overflowing.
    if (count <= mStream.GetBytesLeft() / SmallestEncoding<Element>()) return true;
    mStream.OnRefusedRead();
    return false;
  }
  // For containers that grow element by element: each one is added in its default state and then
  // read in place, so the last element may be half read when this returns false.
  template <typename Container>
  bool Append(Container& elements) {
    using Element = typename Container::value_type;
    std::uint32_t count = 0;
    if (!Count<Element>(count)) return false;
    elements.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      elements.emplace_back();
      if (!(*this)(elements.back())) return false;
    }
    return true;
  }

  cStream& mStream;
};

// Exchanges just the members in kSavedMembers. The current minigame, the game number and whatever
// the base class holds stay where they are, so callers deal with those themselves.
void SwapSaved(cGameProfile& a, cGameProfile& b) {
  std::apply([&](auto... member) { (std::swap(a.*member, b.*member), ...); }, kSavedMembers);
}

}  // namespace

// --- The record's life -----------------------------------------------------------------

cGameProfile::cGameProfile() = default;

// The temporary records in Reset and Read end here too; they are not the current one, so the
// comparison leaves sCurrent alone for them.
cGameProfile::~cGameProfile() {
  if (sCurrent == this) sCurrent = nullptr;
}

cProfile* CreateGameProfile() { return new cGameProfile; }

bool cGameProfile::IsCheatProfile() const { return GetName() == kCheatProfileName; }

// Starts a new game in this record. The bonus levels, the guide's contents and page, the message
// box and the previous location are carried over into the fresh record before the swap; the other
// saved members fall back to their defaults. Members outside the saved list need their own
// clearing below. A game number of 0 means none, so the new game draws its own when TakeGameNumber
// is next called.
void cGameProfile::Reset() {
  // The members start as a new game.
  cGameProfile fresh;
  fresh.mLockBonusLevel = mLockBonusLevel;
  fresh.mDiceBonusLevel = mDiceBonusLevel;
  fresh.mSkullsBonusLevel = mSkullsBonusLevel;
  fresh.mSpiderBonusLevel = mSpiderBonusLevel;
  fresh.mGuideContents = mGuideContents;
  fresh.mGuidePage = mGuidePage;
  fresh.mMessageBoxTitle = mMessageBoxTitle;
  fresh.mMessageBoxText = mMessageBoxText;
  fresh.mMessageBoxYesNo = mMessageBoxYesNo;
  fresh.mPreviousLocation = mPreviousLocation;
  SwapSaved(*this, fresh);
  mCurrentMinigame.clear();
  mGameNumber = 0;
}

// Like Reset, but the two completion marks in the global section and the flag for shown extras
// survive. They have to be copied out first, because Reset replaces mVariables and leaves the
// iterator into it useless.
void cGameProfile::ResetKeepingCompletion() {
  const cNameId global("global");
  cVariableSection kept;
  auto section = mVariables.find(global);
  for (const char* mark : {"game_complete", "extra_game_complete"}) {
    if (section == mVariables.end()) break;
    auto value = section->second.find(mark);
    if (value != section->second.end()) kept.insert(*value);
  }
  const bool extrasShown = mExtrasShown;
  Reset();
  // Without a mark to keep, no empty global section is created.
  if (!kept.empty()) mVariables[global] = std::move(kept);
  mExtrasShown = extrasShown;
}

// Copies the saved members and the current minigame, but not the game number: this record keeps
// the number it had, so the copy does not pass for the same game.
void cGameProfile::CopyProgressOf(const cGameProfile& other) {
  std::apply([&](auto... member) { ((this->*member = other.*member), ...); }, kSavedMembers);
  mCurrentMinigame = other.mCurrentMinigame;
}

// Raises each of the four bonus levels to the higher of the two records and lowers none. With
// levels 3, 1, 0, 2 here and 2, 4, 0, 2 in the other, the result is 3, 4, 0, 2 and true, since one
// level rose. Equal levels do not count as a rise.
bool cGameProfile::TakeBestLevelsOf(const cGameProfile& other) {
  bool rose = false;
  for (std::int32_t cGameProfile::*level : {&cGameProfile::mLockBonusLevel, &cGameProfile::mDiceBonusLevel,
                                            &cGameProfile::mSkullsBonusLevel, &cGameProfile::mSpiderBonusLevel}) {
    if (other.*level <= this->*level) continue;
    this->*level = other.*level;
    rose = true;
  }
  return rose;
}

// Gives the game its number on the first call and returns the same one until Reset or Read
// replaces it. As 0 stands for no number, a draw of 0 is repeated.
std::uint64_t cGameProfile::TakeGameNumber() {
  // Drawn at random: a number given in another run or on another machine never meets it.
  static std::random_device source;
  while (mGameNumber == 0) mGameNumber = (std::uint64_t{source()} << 32) | source();
  return mGameNumber;
}

// A missing section, a missing key and a stored empty text all give an empty string. The lookup
// uses find, so asking for a variable does not add it to the record.
std::string cGameProfile::GetVariable(cNameId section, const std::string& key) const {
  auto found = mVariables.find(section);
  if (found == mVariables.end()) return std::string();
  auto value = found->second.find(key);
  return value == found->second.end() ? std::string() : value->second;
}

// Changes the record as well as the stream: the open locations are snapshotted first, so that the
// file holds their objects as they are now and not as they were at the last snapshot.
void cGameProfile::Write(cStream& stream) {
  if (sDirectory) {
    for (cGameObject* location : sDirectory->GetOpenLocationChain()) SnapshotLocation(location);
  }
  cRecordWriter writer(stream);
  // A record whose game has no number ends as records always did.
  if (!ForEachField(*this, kSavedMembers, writer) || mGameNumber == 0) return;
  if (stream.Write(kGameNumberTag, 4) == 4) WriteValue(stream, mGameNumber);
}

// Decodes into a fresh record and swaps it in only when every member was read, so a damaged stream
// leaves this record as it was. The current minigame is not touched either way.
bool cGameProfile::Read(cStream& stream) {
  cGameProfile fresh;
  cRecordReader reader(stream);
  if (!ForEachField(fresh, kSavedMembers, reader)) {
    LOG(kLogError, "The progress record is damaged; it was not read\n");
    return false;
  }
  // Saved before games had numbers, a record ends with its members; other bytes after
  // them are no part of it.
  std::uint64_t number = 0;
  char tag[4] = {};
  // The tail is tried only when all 12 bytes of it are there, 4 for the tag and 8 for the number.
  // A shorter tail, another tag or a failed read gives number 0 and does not make the record fail,
  // because its members are already complete.
  if (stream.GetBytesLeft() >= sizeof tag + sizeof number && stream.Read(tag, 4) == 4 &&
      std::memcmp(tag, kGameNumberTag, 4) == 0 && !ReadValue(stream, number))
    number = 0;
  SwapSaved(*this, fresh);
  mGameNumber = number;
  return true;
}

// --- Snapshots -------------------------------------------------------------------------

namespace {

// Without an animatable the outputs keep their values, so a state that is being taken again still
// holds the animation saved before.
void TakeAnimation(cAnimatable* animatable, std::string& animation, bool& playing, float& time) {
  if (!animatable) return;
  playing = animatable->TestFlags(cAnimatable::kPlaying);
  animation = animatable->GetCurrentId().GetString();
  time = animatable->GetTime();
}

// An empty name means no animation was saved, and the object keeps what it has. A stopped
// animation is also played first, so that it becomes the current one and the time applies to it,
// and is stopped last.
void ApplyAnimation(cAnimatable* animatable, const std::string& animation, bool playing, float time) {
  if (!animatable || animation.empty()) return;
  animatable->Play(cNameId(animation));
  animatable->SetTime(time);
  if (!playing) animatable->Stop();
}

cAnimatable* VisualAnimatable(const cGameObject* object) {
  return object->GetVisual() ? object->GetVisual()->GetAnimatable() : nullptr;
}

}  // namespace

// Stores the location's children and what lies below them, not the location object itself. The new
// states are merged into the existing snapshot: entries of objects that are gone now stay in it.
void cGameProfile::SnapshotLocation(cGameObject* location) {
  if (!location) return;
  cObjectStateMap& objects = mLocationSnapshots[location->GetName()];
  for (cGameObject* child : location->GetChildren()) TakeSnapshot(child, std::string(), objects);
}

// Walks the tree and stores each object under its path from the location, with names joined by a
// backslash: the child "handle" of "door" gets the key "door\handle", the form ApplySnapshot
// passes to FindByPath. Siblings with the same name share one key, and the later one overwrites
// the earlier.
void cGameProfile::TakeSnapshot(cGameObject* object, const std::string& prefix, cObjectStateMap& objects) {
  // A sub-location keeps its own snapshot under its own name.
  if (sDirectory && sDirectory->IsOpenLocation(object)) return;
  const std::string key = prefix + object->GetName().GetString();
  cObjectState& state = objects[key];
  state.visible = object->IsVisible();
  state.enabled = object->IsEnabled();
  TakeAnimation(object->GetMotionPlayer(), state.motionAnimation, state.motionPlaying, state.motionTime);
  TakeAnimation(VisualAnimatable(object), state.visualAnimation, state.visualPlaying, state.visualTime);
  for (cGameObject* child : object->GetChildren()) TakeSnapshot(child, key + "\\", objects);
}

// False means there was no snapshot to apply. True means only that there was one, even if none of
// its objects was found.
bool cGameProfile::ApplySnapshot(cGameObject* location, cObjectStateMap& objects) {
  if (objects.empty()) return false;
  for (const auto& entry : objects) {
    // An object that no longer exists keeps its entry.
    cGameObject* object = location->FindByPath(entry.first);
    if (!object) continue;
    const cObjectState& state = entry.second;
    object->SetVisible(state.visible);
    object->SetEnabled(state.enabled);
    ApplyAnimation(object->GetMotionPlayer(), state.motionAnimation, state.motionPlaying, state.motionTime);
    ApplyAnimation(VisualAnimatable(object), state.visualAnimation, state.visualPlaying, state.visualTime);
  }
  return true;
}

void cGameProfile::ForgetLocation(const std::string& location) { mLocationSnapshots.erase(cNameId(location)); }

// --- Hints and inventory -----------------------------------------------------------------

bool cGameProfile::AddHint(const std::string& location, const std::string& action, std::int32_t hintId,
                           const std::string& hintObject, const std::string& hintTarget, std::int32_t hintCount) {
  static const char* const kActions[] = {"pick", "use", "use_loc", "open", "loc"};
  // Indexing creates an empty list for a new location, even if the hint is then refused. NextHint
  // treats an empty list like a missing one.
  std::vector<cHintAction>& hints = mHintActions[location];
  for (const cHintAction& hint : hints)
    if (hint.hintId == hintId) return false;
  const auto* word = std::find(std::begin(kActions), std::end(kActions), action);
  if (word == std::end(kActions)) return false;
  cHintAction hint;
  hint.hintId = hintId;
  // The position of the word in kActions becomes the stored action: "pick" gives 0, "use_loc" 2
  // and "loc" 4. The numbers go to file and LookAt sorts by them, so the words must not be
  // reordered.
  hint.action = static_cast<std::int32_t>(word - std::begin(kActions));
  hint.hintObject = hintObject;
  hint.hintTarget = hintTarget;
  hint.hintCount = hintCount;
  hints.push_back(hint);
  return true;
}

bool cGameProfile::RemoveHint(const std::string& location, std::int32_t hintId) {
  std::vector<cHintAction>& hints = mHintActions[location];
  auto found = std::find_if(hints.begin(), hints.end(), [hintId](const cHintAction& h) { return h.hintId == hintId; });
  if (found == hints.end()) return false;
  hints.erase(found);
  return true;
}

namespace {

// What one location offers by itself: a hint to give at once, or the doors to follow.
struct cLocalHint {
  // Points into the vector given to LookAt, so it holds only until that vector is changed. Null
  // when there are only doors or nothing at all.
  const cHintAction* hint = nullptr;
  std::int32_t result = 0;
  bool hasDoors = false;
  // Index into the sorted hints, meaningful only when hasDoors is true; the hints from there to
  // the end are all treated as doors.
  std::size_t firstDoor = 0;
};

// Sorts the location's hints by action, in place, and takes the first that can be acted on: a
// pick, then a use whose item is held in sufficient number, then a use_loc. What follows counts as
// doors. For example, a use that needs 2 coins while 1 is held, followed by an open, gives no hint
// but firstDoor 1. The sort is stable, so hints of one action keep the order they were added in,
// and sorting again moves nothing.
cLocalHint LookAt(std::vector<cHintAction>& hints, const std::vector<cInventoryRecord>& inventory) {
  std::stable_sort(hints.begin(), hints.end(),
                   [](const cHintAction& a, const cHintAction& b) { return a.action < b.action; });
  cLocalHint local;
  if (hints.empty()) return local;
  if (hints.front().action == cHintAction::kPick) {
    local.hint = &hints.front();
    return local;
  }
  std::size_t i = 0;
  for (; i < hints.size() && hints[i].action == cHintAction::kUse; ++i) {
    const cHintAction& use = hints[i];
    for (const cInventoryRecord& held : inventory) {
      if (held.itemName == use.hintTarget && held.count >= use.hintCount) {
        local.hint = &use;
        local.result = 1;
        return local;
      }
    }
  }
  // Only uses were found and none is possible yet, so the location offers neither a hint nor a
  // door.
  if (i == hints.size()) return local;
  if (hints[i].action == cHintAction::kUseLoc) {
    local.hint = &hints[i];
    local.result = 2;
    return local;
  }
  local.hasDoors = true;
  local.firstDoor = i;
  return local;
}

}  // namespace

// Answers from the location itself if it can, and otherwise searches behind its doors. Say A has
// doors to B and C, B has no hints and C has a pick: the result is A's door to C with result 0,
// and the trail gains B and C. The trail thus also lists dead ends. Locations already in it count
// as visited, and the starting location is not added here. On false, out may still have a changed
// hintResult.
bool cGameProfile::NextHint(const std::string& location, cHintAction& out, std::deque<cNameId>& trail) {
  auto found = mHintActions.find(location);
  if (found == mHintActions.end()) return false;
  const cLocalHint here = LookAt(found->second, mInventory);
  if (here.hint) {
    out = *here.hint;
    out.hintResult = here.result;
    return true;
  }
  if (!here.hasDoors) return false;
  // Doors: follow each, depth first, to where something can be done, never twice to one
  // location. The road is a stack of our own, so a record that chains any number of
  // locations costs time in proportion to its hints and no call depth.
  struct cDoorway {
    // Stays valid during the search: the map gains no entries, and LookAt only reorders the
    // vector, which is already in order if a location is met again.
    std::vector<cHintAction>* hints;
    std::size_t door;
  };
  std::unordered_set<cNameId> visited(trail.begin(), trail.end());
  std::vector<cDoorway> road{{&found->second, here.firstDoor}};
  while (!road.empty()) {
    cDoorway& at = road.back();
    if (at.door >= at.hints->size()) {
      road.pop_back();
      // All doors of that location led nowhere, so the one that led into it is done as well and
      // its parent moves on to the next.
      if (!road.empty()) ++road.back().door;
      continue;
    }
    const cHintAction& door = (*at.hints)[at.door];
    out.hintResult = door.action;
    const cNameId target(door.hintTarget);
    if (!visited.insert(target).second) {
      ++at.door;
      continue;
    }
    trail.push_back(target);
    auto next = mHintActions.find(door.hintTarget);
    const cLocalHint there = next == mHintActions.end() ? cLocalHint() : LookAt(next->second, mInventory);
    if (there.hint) {
      // The player is shown the first door of the road, with what waits at its end.
      const cDoorway& first = road.front();
      out = (*first.hints)[first.door];
      out.hintResult = there.result;
      return true;
    }
    if (there.hasDoors)
      road.push_back({&next->second, there.firstDoor});
    else
      ++at.door;
  }
  return false;
}

// Sets the count rather than adding to it. With removeWhenEmpty, an item at 0 or below is erased
// and an unknown one is not added. Without it, an unknown item is added and a count of 0 stays in
// the list: ("key", 0, false) keeps an entry for the key, while ("key", 0, true) removes it.
void cGameProfile::UpdateInventory(const std::string& item, std::int32_t count, bool removeWhenEmpty) {
  auto found = std::find_if(mInventory.begin(), mInventory.end(),
                            [&item](const cInventoryRecord& record) { return record.itemName == item; });
  if (found != mInventory.end()) found->count = count;
  if (removeWhenEmpty) {
    if (found != mInventory.end() && count <= 0) mInventory.erase(found);
    return;
  }
  if (found == mInventory.end()) mInventory.push_back({item, count});
}
