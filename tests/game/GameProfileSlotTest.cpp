// The progress record in the slot file: its bytes, and what damaged bytes do.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "basic/source/cCheckedMemoryStream.h"
#include "basic/source/cMemoryStream.h"
#include "sources/cGameProfile.h"

namespace {

// Copies the whole buffer whatever the stream's position is. The explicit length keeps the zero
// bytes that make up much of a record.
std::string Bytes(cMemoryStream& stream) {
  return std::string(reinterpret_cast<const char*>(stream.GetBuffer()), stream.Size());
}

std::string Written(cGameProfile& profile) {
  cMemoryStream stream;
  profile.Write(stream);
  return Bytes(stream);
}

// Gives the value's bytes as they lie in memory, so the result is little-endian only on a
// little-endian machine. Le(1u) is 01 00 00 00. The type must be a plain number, without pointers
// or padding.
template <typename T>
std::string Le(T value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}
// Strings are stored as a 32-bit length and then the characters, with no ending zero. Str("hall")
// is 8 bytes and Str("") is four zero bytes.
std::string Str(const std::string& text) { return Le(static_cast<std::uint32_t>(text.size())) + text; }

// Reads the bytes into the profile through the strict stream the slot file is read with.
bool ReadInto(cGameProfile& profile, const std::string& bytes) {
  cCheckedMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // Writing leaves the position at the end, so without this step the read would find nothing.
  stream.Seek(0, cStream::kBegin);
  // A read can fail by returning false or by an exception from the strict stream. Both become
  // false here, so the tests need only one check.
  try {
    return profile.Read(stream);
  } catch (...) {
    return false;
  }
}

TEST(GameProfileSlot, AFreshRecordIs131BytesOfZerosButItsSetFlagsAndDifficulty) {
  cGameProfile profile;
  const std::string bytes = Written(profile);
  // A fatal check, since the offsets below are only meaningful in a record of this size.
  ASSERT_EQ(bytes.size(), 131u);
  std::string expected(131, '\0');
  // These four flags are on in a new record; 12 is the hidden-object refresh flag and 101 the
  // guide contents flag. The four FF bytes from 92 are the difficulty, which reads as -1 when
  // taken as a signed number.
  for (int offset : {12, 53, 62, 101}) expected[offset] = '\x01';
  for (int offset = 92; offset < 96; ++offset) expected[offset] = '\xFF';
  EXPECT_EQ(bytes, expected);
}

// Reading a completion mark creates it; a record that saw the menu has one variable.
TEST(GameProfileSlot, OnlyGameCompleteSetMakesThe170ByteRecord) {
  cGameProfile profile;
  EXPECT_FALSE(profile.IsVariableSet("global", "game_complete"));
  profile.Variable("global", "game_complete") = "true";
  const std::string bytes = Written(profile);
  ASSERT_EQ(bytes.size(), 170u);
  // The 43 bytes are a scope count of 4, the scope name of 10, a variable count of 4, the variable
  // name of 17 and the value of 8. An empty record already has the first count, so the record
  // grows by 39, from 131 to 170, and what follows moves from 92 to 131 and from 101 to 140.
  EXPECT_EQ(bytes.substr(33, 43), Le(1u) + Str("global") + Le(1u) + Str("game_complete") + Str("true"));
  EXPECT_EQ(bytes.substr(131, 4), std::string(4, '\xFF')) << "the difficulty moved by 39";
  EXPECT_EQ(bytes[140], '\x01') << "the guide contents flag moved by 39";
  cGameProfile back;
  ASSERT_TRUE(ReadInto(back, bytes));
  EXPECT_TRUE(back.IsVariableSet("global", "game_complete"));
}

// The bytes of the one record that a profile holding only that record writes behind
// its key, at the offset of the container's first entry.
std::string RecordBytes(const std::string& file, std::size_t offset, std::size_t key, std::size_t size) {
  // The offset is that of the entry, just behind the container's count, and key is the length of
  // everything between there and the record. The tests assert the file's size first, because
  // substr throws when it starts past the end.
  return file.substr(offset + key, size);
}

TEST(GameProfileSlot, ALocationRecordWithASubLocationAndADelayIs68Bytes) {
  cGameProfile profile;
  cLocationRecord& record = profile.mLocationRecords[cNameId("hall")];
  record.subLocation = "box";
  record.delay = 2.5f;
  const std::string bytes = Written(profile);
  // The record adds 8 bytes for its key, a length and four letters, and 68 of its own to the 131
  // of an empty profile. The count at 25 was there before and only changes from 0 to 1.
  ASSERT_EQ(bytes.size(), 131u + 4 + 4 + 68);
  EXPECT_EQ(bytes.substr(25, 4), Le(1u));
  EXPECT_EQ(bytes.substr(29, 8), Str("hall"));
  // The parts add up to 68: 8 + 7 + 36 + 4 + 4 + 9. The float 2.5 is 0x40200000, stored low byte
  // first, and its literal needs the explicit length because it begins with zero bytes.
  const std::string expected = std::string(8, '\0') + Str("box") + std::string(7 * 4 + 2 * 4, '\0') +
                               Le(0.0f) + std::string("\x00\x00\x20\x40", 4) + std::string(4 + 1 + 4, '\0');
  EXPECT_EQ(RecordBytes(bytes, 29, 8, 68), expected);
  cGameProfile back;
  ASSERT_TRUE(ReadInto(back, bytes));
  EXPECT_EQ(back.mLocationRecords[cNameId("hall")].subLocation, "box");
  EXPECT_EQ(back.mLocationRecords[cNameId("hall")].delay, 2.5f);
}

TEST(GameProfileSlot, AnObjectStateWithoutAnimationsIs20Bytes) {
  cGameProfile profile;
  cObjectState& state = profile.mLocationSnapshots[cNameId("hall")]["door\\knob"];
  state.visible = true;
  state.motionTime = 1.5f;
  const std::string bytes = Written(profile);
  // Snapshots nest two levels: the location's name, a count of its objects, then each object's
  // path and state. That makes 131 + 8 + 4 + 13 + 20 = 176 bytes.
  ASSERT_EQ(bytes.size(), 131u + Str("hall").size() + 4 + Str("door\\knob").size() + 20);
  const std::string expected = std::string("\x01\x00", 2) + Str("") + std::string(1, '\0') + Le(1.5f) + Str("") +
                               std::string(1, '\0') + Le(0.0f);
  // The snapshots come first in the file, so the first entry is at 4, just behind their count. The
  // state then follows 8 + 4 + 13 = 25 bytes of keys.
  EXPECT_EQ(RecordBytes(bytes, 4, Str("hall").size() + 4 + Str("door\\knob").size(), 20), expected);
}

TEST(GameProfileSlot, AHintActionReadBackHasResultFive) {
  cGameProfile profile;
  ASSERT_TRUE(profile.AddHint("hall", "use", 7, "door", "key", 2));
  // The result is set to 1 so that the 5 found after reading can only come from Read, not from the
  // value the hint had when it was saved.
  profile.mHintActions["hall"][0].hintResult = 1;
  const std::string bytes = Written(profile);
  // The 16 bytes from 49 are the number of locations, the name and the number of its hints, so the
  // first hint begins at 49 + 16 = 65.
  EXPECT_EQ(bytes.substr(49, 4 + 8 + 4), Le(1u) + Str("hall") + Le(1u));
  EXPECT_EQ(bytes.substr(65, 4 * 2 + 8 + 7 + 4), Le(7) + Le(1) + Str("door") + Str("key") + Le(2));
  cGameProfile back;
  ASSERT_TRUE(ReadInto(back, bytes));
  ASSERT_EQ(back.mHintActions["hall"].size(), 1u);
  const cHintAction& hint = back.mHintActions["hall"][0];
  EXPECT_EQ(hint.hintResult, 5);
  EXPECT_EQ(hint.hintId, 7);
  EXPECT_EQ(hint.action, cHintAction::kUse);
  EXPECT_EQ(hint.hintTarget, "key");
  EXPECT_EQ(hint.hintCount, 2);
}

// Every member holds something, so a field left out of Write or Read shows.
void Fill(cGameProfile& p) {
  // The damage test finds 0.75, 2.5 and 0.5 by their bytes and needs each of them to occur once,
  // so no other value filled in below may have the same four bytes.
  cObjectState state{true, false, "move", true, 0.25f, "wave", false, 0.75f};
  p.mLocationSnapshots[cNameId("hall")]["door"] = state;
  p.mLocationSnapshots[cNameId("hall")]["door\\knob"] = cObjectState();
  p.mDialogQueue = {{"guard", "hello"}, {"guard", "bye"}};
  // A flag that is on in a new record is filled with off, as a field that was left out would
  // otherwise come back with the right value by chance.
  p.mIspyRefresh = false;
  p.mComicsQueue = {"page1", "page2"};
  p.mIspyRecords["hall"] = cIspyRecord{{"cup"}, {"hat", "pen"}, {"lamp"}, {"coin"}, "list_a"};
  p.mEvents["opened"] = "hall.on_opened";
  p.mReattachedObjects[cNameId("hall")] = {"vase"};
  cLocationRecord record;
  record.clickFunction = "click";
  record.inventoryFunction = "inventory";
  record.mouseUpFunction = "up";
  record.sequenceFunction = "sequence";
  record.subLocation = "box";
  record.exitFunction = "exit";
  record.timeoutFunction = "timeout";
  record.ispyEndFunction = "ispy_end";
  record.awaitedAnimation = "open";
  record.musicTrack = "track01";
  record.runningMinigame = "mgame_lock";
  record.animationSequence = {"a1", "a2"};
  record.ambientSounds = {"wind"};
  record.loopedSounds = {"fire", "rain"};
  record.ambientCountdown = 3.0f;
  record.delay = 2.5f;
  record.exitLocked = true;
  p.mLocationRecords[cNameId("hall")] = record;
  p.mPanelSpecials = {{"amulet", true}, {"ring", false}};
  p.mCurrentMinigame = "mgame_lock";
  p.AddHint("hall", "pick", 1, "cup", "", 0);
  p.AddHint("hall", "loc", 2, "door", "cellar", 0);
  p.mPendingMovie = "intro";
  p.mRestartRequest = true;
  p.mDiaryPages = {"p1", "p2"};
  p.mItemCounts = {{"coin", 3}};
  p.mDiaryBackgrounds = {{"", ""}, {"back", "front"}};
  p.mDiaryPage = 4;
  p.mSpecialHandlers = {"well"};
  // The negative count checks that the sign survives the trip through the file.
  p.mInventory = {{"key", 1}, {"coin", -2}};
  p.Variable("global", "game_complete") = "true";
  p.Variable("hall", "door") = "open";
  p.mSparePairs = {{"x", "y"}};
  p.mPanelVisible = false;
  p.mHintsShown = false;
  p.mBonusTotal = 12;
  p.mBonusFound = 5;
  p.mDifficulty = 2;
  p.mLockBonusLevel = 3;
  p.mDiceBonusLevel = 4;
  p.mSkullsBonusLevel = 5;
  p.mSpiderBonusLevel = 6;
  p.mExtrasShown = true;
  p.mGuideContents = false;
  p.mGuidePage = 9;
  p.mMessageBoxTitle = "title_key";
  p.mMessageBoxText = "text_key";
  p.mMessageBoxYesNo = true;
  p.mLocationToRun = "cellar";
  p.mPreviousLocation = "hall";
  p.mHintCharge = 0.5f;
}

TEST(GameProfileSlot, AFullRecordReadsBackToTheSameBytesAndMembers) {
  cGameProfile profile;
  Fill(profile);
  const std::string bytes = Written(profile);
  cGameProfile back;
  // Fill gives the saved profile another minigame name. The one set here must survive, because
  // Read starts from a fresh record and has to carry this member over.
  back.mCurrentMinigame = "mgame_dice";
  ASSERT_TRUE(ReadInto(back, bytes));
  // Writing the copy again compares all stored fields at once; the checks that follow make sure
  // that the values also arrive in the right members.
  EXPECT_EQ(Written(back), bytes);
  EXPECT_EQ(back.mCurrentMinigame, "mgame_dice") << "not stored, so not replaced";
  const cLocationRecord& record = back.mLocationRecords[cNameId("hall")];
  EXPECT_EQ(record.loopedSounds, (std::vector<std::string>{"fire", "rain"}));
  EXPECT_TRUE(record.exitLocked);
  EXPECT_EQ(back.mLocationSnapshots[cNameId("hall")]["door"].visualTime, 0.75f);
  EXPECT_EQ(back.mIspyRecords["hall"].interactiveObjects, (std::deque<std::string>{"lamp"}));
  EXPECT_EQ(back.Variable("hall", "door"), "open");
  EXPECT_FALSE(back.mPanelVisible);
  EXPECT_EQ(back.mSpiderBonusLevel, 6);
  EXPECT_EQ(back.mHintCharge, 0.5f);
  // Bytes after the record are no part of it.
  cGameProfile padded;
  // The added word must not begin with "game", since those letters behind the members announce a
  // game number, as the next test shows.
  ASSERT_TRUE(ReadInto(padded, bytes + "trailing"));
  EXPECT_EQ(Written(padded), bytes);
}

// A game's number follows the members behind "game"; a record without one, as every record
// was saved before, keeps its bytes and reads with none. A new game has none, and a copy of
// the progress does not take it.
TEST(GameProfileSlot, AGameNumberFollowsTheMembersAndARecordWithoutOneReadsAsBefore) {
  cGameProfile plain;
  const std::string before = Written(plain);
  cGameProfile numbered;
  // The first call gives the profile its number and later calls return the same one. A profile
  // that was never asked has 0, which stands for no number.
  const std::uint64_t number = numbered.TakeGameNumber();
  ASSERT_NE(number, 0u);
  EXPECT_EQ(numbered.TakeGameNumber(), number) << "given once";
  const std::string bytes = Written(numbered);
  // The tag is four bare letters with no length before them, followed by the 8 bytes of the
  // number, so a numbered record is 12 bytes longer.
  EXPECT_EQ(bytes, before + "game" + Le(number));
  cGameProfile back;
  ASSERT_TRUE(ReadInto(back, bytes));
  EXPECT_EQ(back.GetGameNumber(), number);
  EXPECT_EQ(Written(back), bytes);
  // The same profile still has the number from the first read. Reading a record without one must
  // clear it and not keep the old number.
  ASSERT_TRUE(ReadInto(back, before));
  EXPECT_EQ(back.GetGameNumber(), 0u) << "the file's number, which it has none of";
  EXPECT_EQ(Written(back), before);
  cGameProfile copy;
  copy.CopyProgressOf(numbered);
  EXPECT_EQ(copy.GetGameNumber(), 0u);
  numbered.ResetKeepingCompletion();
  EXPECT_EQ(numbered.GetGameNumber(), 0u);
  EXPECT_NE(cGameProfile().TakeGameNumber(), number);
}

TEST(GameProfileSlot, StringKeysAreWrittenInByteOrder) {
  cGameProfile profile;
  // The keys go in unsorted. The byte C3 tells the two possible orders apart: as an unsigned value
  // it comes after b, while a signed comparison would put it first.
  for (const char* key : {"b", "\xC3", "a", "ab"}) profile.mEvents[key] = "";
  const std::string bytes = Written(profile);
  const std::string expected =
      Le(4u) + Str("a") + Str("") + Str("ab") + Str("") + Str("b") + Str("") + Str("\xC3") + Str("");
  EXPECT_EQ(bytes.substr(17, expected.size()), expected);
}

// A failed read leaves the record as it was: what it had read is dropped with the
// fresh record it read into.
TEST(GameProfileSlot, DamagedBytesFailCleanlyAndLeaveTheRecordAsItWas) {
  cGameProfile full;
  Fill(full);
  const std::string good = Written(full);
  // The inventory's count is where a record without inventory first differs.
  cGameProfile noInventory;
  Fill(noInventory);
  noInventory.mInventory.clear();
  const std::string without = Written(noInventory);
  // The two records differ only in their inventory, whose count is 2 in one and 0 in the other.
  // The low byte is stored first, so the first difference is exactly where the count begins.
  std::size_t inventory = 0;
  while (good[inventory] == without[inventory]) ++inventory;
  // The record with one of its floats (found by its bytes, which occur once) replaced.
  auto withFloat = [&good](float from, float to) {
    // Replaces four bytes in place, so only the value is damaged and the length stays right. These
    // checks are not fatal ones because the lambda returns a value.
    const std::size_t at = good.find(Le(from));
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(good.find(Le(from), at + 1), std::string::npos);
    return at == std::string::npos ? std::string() : good.substr(0, at) + Le(to) + good.substr(at + 4);
  };
  const float infinity = std::numeric_limits<float>::infinity();
  // The cuts test an early end at different depths. The huge counts and lengths replace the real
  // four bytes, so the reader must notice that the data cannot follow. The float cases have a
  // sound layout and must be refused for their value alone.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"cut inside the first count", good.substr(0, 2)},
      {"cut inside a name", good.substr(0, 6)},
      {"cut inside the location records", good.substr(0, good.size() / 2)},
      {"cut before the last bonus level", good.substr(0, good.size() - 1)},
      {"a huge snapshot count", Le(0xFFFFFFF0u) + good.substr(4)},
      {"a huge string length", Le(1u) + Le(0x7FFFFFFFu) + good.substr(8)},
      {"a huge inventory count", good.substr(0, inventory) + Le(0x40000000u) + good.substr(inventory + 4)},
      {"a hint charge that is not a number", withFloat(0.5f, std::numeric_limits<float>::quiet_NaN())},
      {"an infinite delay", withFloat(2.5f, infinity)},
      {"an animation time of minus infinity", withFloat(0.75f, -infinity)},
  };
  for (const auto& c : cases) {
    cGameProfile current;
    // Values that no case contains, so a read that fails halfway but has already changed the
    // record shows up in the comparison of bytes.
    current.mGuidePage = 42;
    current.Variable("global", "game_complete") = "1";
    const std::string before = Written(current);
    EXPECT_FALSE(ReadInto(current, c.bytes)) << c.what;
    EXPECT_EQ(Written(current), before) << c.what;
    // A stream that does not throw reports the same failure.
    cMemoryStream plain;
    plain.Write(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
    plain.Seek(0, cStream::kBegin);
    // This stream does not throw when it runs out, so Read has to notice the short data itself.
    // The same profile can be used again because the first failure left it unchanged.
    EXPECT_FALSE(current.Read(plain)) << c.what;
    EXPECT_EQ(Written(current), before) << c.what;
  }
}

TEST(GameProfileSlot, AFlagByteOtherThanZeroOrOneReadsAsTrue) {
  cGameProfile fresh;
  std::string bytes = Written(fresh);
  bytes[12] = '\x02';  // the hidden-object refresh flag
  bytes[63] = '\xFF';  // the restart request
  cGameProfile back;
  ASSERT_TRUE(ReadInto(back, bytes));
  EXPECT_TRUE(back.mIspyRefresh);
  EXPECT_TRUE(back.mRestartRequest);
  // Only the meaning of the flag is kept, not its byte: FF is read as true and written back as 01.
  EXPECT_EQ(Written(back)[63], '\x01');
}

}  // namespace
