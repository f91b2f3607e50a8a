// Player profiles: the index and slot files on disk, selection, and what damaged files do.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "basic/source/cStream.h"
#include "platform/sys/files.h"
#include "basic/source/win32/Folders.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// A record of a magic number and a score; a short file throws in the strict stream.
class ScoreProfile : public cProfile {
 public:
  void OnAfterLoad() override { ++loads; }
  void OnAfterSave() override {}
  void Write(cStream& stream) override {
    WriteValue(stream, kMagic);
    WriteValue(stream, score);
  }
  bool Read(cStream& stream) override {
    std::uint32_t magic = 0;
    ReadValue(stream, magic);
    ReadValue(stream, score);
    return magic == kMagic;
  }
  bool IsCheat() const override { return GetName() == u"cheater"; }
  std::uint32_t GetBufferSize() const override { return 8; }
  void Reset() override { score = 0; }

  static constexpr std::uint32_t kMagic = 0x524F4353;
  std::int32_t score = 0;
  int loads = 0;
};

cProfile* MakeProfile() { return new ScoreProfile; }

std::string Bytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }
template <typename T>
std::string Le(T value) {
  return Bytes(&value, sizeof value);
}
std::string Wide(const std::u16string& text) {
  return Le(static_cast<std::uint32_t>(text.size())) + Bytes(text.data(), text.size() * 2);
}

// An index file as the game writes it, the checksum in front.
std::string IndexFile(std::uint32_t version, const std::u16string& current,
                      const std::vector<std::pair<std::u16string, std::string>>& entries) {
  std::string content = Le(version) + Wide(current) + Le(static_cast<std::uint32_t>(entries.size()));
  for (const auto& entry : entries)
    content += Wide(entry.first) + Le(static_cast<std::uint32_t>(entry.second.size())) + entry.second;
  std::uint64_t sum = 0;
  for (unsigned char c : content) sum += c;
  return Le(sum) + content;
}

std::string SlotBytes(std::int32_t score) { return Le(ScoreProfile::kMagic) + Le(score); }

class Profiles : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = GetAppDataPath();
    SetAppDataPath(root.Path() + "/");
    CreateDirectoryRecursive(Folder() + "/");
  }
  void TearDown() override {
    Drop();
    SetAppDataPath(previousRoot);
  }

  // A manager started as the game starts one, on whatever the folder holds.
  cProfileManager* Start(std::uint32_t version = 1) {
    Drop();
    cProfileManager* manager = cProfileManager::Instance();
    manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &MakeProfile, nullptr, version);
    return manager;
  }
  static void Drop() {
    if (cProfileManager::IsCreated()) delete cProfileManager::Peek();
  }
  static ScoreProfile* Current() { return static_cast<ScoreProfile*>(cProfileManager::Instance()->GetCurrent()); }
  static std::u16string CurrentName() { return Current() ? Current()->GetName() : u"(none)"; }
  static std::vector<std::u16string> Names() {
    std::vector<std::u16string> names;
    for (const auto& entry : cProfileManager::Instance()->GetProfiles()) names.push_back(entry.first);
    return names;
  }

  std::string Folder() const { return root.Path() + "/Nimbrel/Kelvarin_OskamereWQ"; }
  // The folder as a first start finds it.
  void EmptyFolder() const {
    std::error_code error;
    std::filesystem::remove_all(Folder(), error);
    CreateDirectoryRecursive(Folder() + "/");
  }
  std::string File(const std::string& name) const { return Folder() + "/" + name; }

  TempFolder root;
  std::string previousRoot;
};

TEST_F(Profiles, AFirstStartWritesTheTwentyByteEmptyIndex) {
  cProfileManager* manager = Start();
  const unsigned char expected[] = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ReadFileText(File("profile_desc.info")), Bytes(expected, sizeof expected));
  EXPECT_FALSE(manager->IsCorrupted()) << "a first start is no damage";
  EXPECT_EQ(manager->GetCurrent(), nullptr);
}

TEST_F(Profiles, NamesAreOrderedByCodeUnitsAndTheFirstIsCurrentWhenNoneWasStored) {
  cProfileManager* manager = Start();
  ASSERT_TRUE(manager->Create(u"Bob"));
  ASSERT_TRUE(manager->Create(u"anna"));
  ASSERT_TRUE(manager->Create(u"Anna"));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Anna", u"Bob", u"anna"}));
  EXPECT_EQ(CurrentName(), u"Anna");
  std::string index = ReadFileText(File("profile_desc.info"));
  EXPECT_EQ(index.substr(8 + 4 + Wide(u"Anna").size() + 4, 4 + 8), Wide(u"Anna")) << "the map is written in order";

  WriteFileText(File("profile_desc.info"), IndexFile(1, u"", {{u"Bob", "slot0.slot"}, {u"Anna", "slot1.slot"}}));
  Start();
  EXPECT_EQ(CurrentName(), u"Anna");
}

TEST_F(Profiles, CreateTrimsAndRefusesBlankOrTakenNames) {
  cProfileManager* manager = Start();
  EXPECT_TRUE(manager->Create(u"  \tZoe \n"));
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Zoe"});
  EXPECT_EQ(CurrentName(), u"Zoe");
  EXPECT_FALSE(manager->Create(u"   "));
  EXPECT_FALSE(manager->Create(u" Zoe"));
  EXPECT_FALSE(manager->Create(u""));
  EXPECT_EQ(Names().size(), 1u);
}

TEST_F(Profiles, ANewProfileTakesTheSmallestSlotFreeInTheIndexAndOnDisk) {
  WriteFileText(File("profile_desc.info"), IndexFile(1, u"A", {{u"A", "slot0.slot"}, {u"C", "slot2.slot"}}));
  cProfileManager* manager = Start();
  ASSERT_TRUE(manager->Create(u"B"));
  EXPECT_EQ(manager->GetSlotFileName(u"B"), "slot1.slot");
  // A leftover file nobody lists is never handed to a new player.
  WriteFileText(File("slot3.slot"), SlotBytes(999));
  ASSERT_TRUE(manager->Create(u"D"));
  EXPECT_EQ(manager->GetSlotFileName(u"D"), "slot4.slot");
  EXPECT_EQ(Current()->score, 0);
}

TEST_F(Profiles, ProgressSurvivesARestart) {
  cProfileManager* manager = Start();
  ASSERT_TRUE(manager->Create(u"Anna"));
  Current()->score = 41;
  ASSERT_TRUE(manager->Create(u"Bob"));  // saves Anna on the way
  Current()->score = 7;
  Current()->Save();
  Start();
  ASSERT_EQ(CurrentName(), u"Bob");
  EXPECT_EQ(Current()->score, 7);
  cProfileManager::Instance()->Select(u"Anna");
  ASSERT_EQ(CurrentName(), u"Anna");
  EXPECT_EQ(Current()->score, 41);
  EXPECT_TRUE(Current()->IsReadOk());
}

TEST_F(Profiles, DeletingTheCurrentProfileSelectsTheNextThenThePrevious) {
  struct Case {
    std::u16string deleted;
    std::u16string selected;
  } cases[] = {{u"B", u"C"}, {u"C", u"B"}, {u"A", u"B"}};
  for (const Case& c : cases) {
    WriteFileText(File("profile_desc.info"),
                  IndexFile(1, c.deleted, {{u"A", "slot0.slot"}, {u"B", "slot1.slot"}, {u"C", "slot2.slot"}}));
    WriteFileText(File("slot0.slot"), SlotBytes(1));
    WriteFileText(File("slot1.slot"), SlotBytes(2));
    WriteFileText(File("slot2.slot"), SlotBytes(3));
    cProfileManager* manager = Start();
    ASSERT_EQ(CurrentName(), c.deleted);
    std::string slot = manager->GetSlotFileName(c.deleted);
    // By the profile's own name, as the profile window hands it over: it goes with the profile.
    EXPECT_TRUE(manager->Delete(Current()->GetName()));
    EXPECT_EQ(CurrentName(), c.selected);
    EXPECT_FALSE(FileExists(File(slot)));
    EXPECT_EQ(Names().size(), 2u);
  }
  // Whole slot files no index names would be listed: none is left here.
  for (const char* name : {"slot1.slot", "slot2.slot"}) RemoveFile(File(name));
  WriteFileText(File("profile_desc.info"), IndexFile(1, u"A", {{u"A", "slot0.slot"}}));
  cProfileManager* manager = Start();
  EXPECT_TRUE(manager->Delete(u"A"));
  EXPECT_EQ(manager->GetCurrent(), nullptr);
  EXPECT_TRUE(Names().empty());
  EXPECT_FALSE(manager->Delete(u"A"));
}

// An index that cannot be used is kept aside; the whole records beside it stay listed,
// each under its file's name, and only a damaged one goes aside with it.
TEST_F(Profiles, AnUnusableIndexIsKeptAsideAndTheWholeRecordsBesideItStayListed) {
  std::string good = IndexFile(1, u"A", {{u"A", "slot0.slot"}});
  std::string flipped = good;
  flipped[10] ^= 1;
  std::string hugeCount = IndexFile(1, u"", {});
  hugeCount.replace(16, 4, Le(std::uint32_t(0x7FFFFFFF)));
  std::uint64_t sum = 0;
  for (std::size_t i = 8; i < hugeCount.size(); ++i) sum += static_cast<unsigned char>(hugeCount[i]);
  hugeCount.replace(0, 8, Le(sum));
  struct Case {
    const char* what;
    std::string index;
    std::uint32_t version;
    bool damagedSlot;  // a short record beside the whole one
  } cases[] = {
      {"one byte changed", flipped, 1, true},
      {"a newer version", IndexFile(2, u"A", {{u"A", "slot0.slot"}}), 1, true},
      {"a count past the end", hugeCount, 1, false},
      {"shorter than a checksum", "abc", 1, false},
      {"no index beside the slots", "", 1, true},
      {"no index beside a whole slot", "", 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* name : {"slot0.slot", "slot1.slot", "slot1.slot.bak", "profile_desc.info.bak"})
      RemoveFile(File(name));
    RemoveFile(File("profile_desc.info"));
    if (!c.index.empty()) WriteFileText(File("profile_desc.info"), c.index);
    WriteFileText(File("slot0.slot"), SlotBytes(5));
    if (c.damagedSlot) WriteFileText(File("slot1.slot"), SlotBytes(6).substr(0, 5));
    cProfileManager* manager = Start(c.version);
    // Told when something could not be used; a lost index alone lost nothing.
    EXPECT_EQ(manager->IsCorrupted(), !c.index.empty() || c.damagedSlot);
    EXPECT_EQ(Names(), std::vector<std::u16string>{u"slot0"});
    EXPECT_EQ(CurrentName(), u"slot0");
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->score, 5) << "the player's game goes on";
    EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(5));
    EXPECT_EQ(FileExists(File("slot1.slot")), false);
    EXPECT_EQ(ReadFileText(File("slot1.slot.bak")), c.damagedSlot ? SlotBytes(6).substr(0, 5) : "");
    EXPECT_EQ(ReadFileText(File("profile_desc.info.bak")), c.index);
    // The index now names it: the next start finds it by the same name.
    EXPECT_EQ(Start(c.version)->GetSlotFileName(u"slot0"), "slot0.slot");
    EXPECT_FALSE(cProfileManager::Instance()->IsCorrupted());
    // A new player starts clean in a free slot.
    ASSERT_TRUE(cProfileManager::Instance()->Create(u"New"));
    EXPECT_EQ(cProfileManager::Instance()->GetSlotFileName(u"New"), "slot1.slot");
    EXPECT_EQ(Current()->score, 0);
  }
}

// A whole record beside an index that does not name it (a save that ended before its index
// was written) is listed under its file's name, with a line in the log, never hidden.
TEST_F(Profiles, AStartListsEveryWholeRecordItsIndexDoesNotName) {
  LogCapture log;
  WriteFileText(File("profile_desc.info"), IndexFile(1, u"Ann", {{u"Ann", "slot0.slot"}, {u"slot3", "slot1.slot"}}));
  WriteFileText(File("slot0.slot"), SlotBytes(1));
  WriteFileText(File("slot3.slot"), SlotBytes(3));
  WriteFileText(File("slot12.slot"), SlotBytes(12));
  cProfileManager* manager = Start();
  EXPECT_FALSE(manager->IsCorrupted());
  using Entries = std::map<std::u16string, std::string>;
  EXPECT_EQ(Entries(manager->GetProfiles().begin(), manager->GetProfiles().end()),
            (Entries{{u"Ann", "slot0.slot"}, {u"slot12", "slot12.slot"}, {u"slot3", "slot1.slot"},
                     {u"slot3 (2)", "slot3.slot"}}));
  EXPECT_EQ(CurrentName(), u"Ann") << "the index's current player stays current";
  EXPECT_NE(log.Text().find("The slot file 'slot3.slot' holds a record no profile index names; it is listed as "
                           "'slot3 (2)'"),
            std::string::npos)
      << log.Text();
  manager->Select(u"slot12");
  ASSERT_EQ(CurrentName(), u"slot12");
  EXPECT_EQ(Current()->score, 12);
  manager = Start();
  EXPECT_EQ(manager->GetSlotFileName(u"slot3 (2)"), "slot3.slot") << "the index names them now";
  EXPECT_EQ(CurrentName(), u"slot12");
}

TEST_F(Profiles, SlotNamesFromTheIndexMustBeSlotFiles) {
  WriteFileText(File("profile_desc.info"),
                IndexFile(1, u"", {{u"Evil", "../../outside"}, {u"Odd", "slotx.slot"}, {u"Ok", "slot12.slot"}}));
  Start();
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Ok"});
  EXPECT_EQ(CurrentName(), u"Ok");
  for (const char* name : {"slot0.slot", "slot12.slot", "slot007.slot"})
    EXPECT_TRUE(cProfileManager::IsSlotFileName(name)) << name;
  for (const char* name : {"slot.slot", "slot1.slot.bak", "xslot1.slot", "slot1.slo", "slot-1.slot", "slot1\\..\\a.slot"})
    EXPECT_FALSE(cProfileManager::IsSlotFileName(name)) << name;
}

TEST_F(Profiles, AShortSlotResetsTheGameAndKeepsTheDamagedFile) {
  WriteFileText(File("profile_desc.info"), IndexFile(1, u"A", {{u"A", "slot0.slot"}, {u"B", "slot1.slot"}}));
  WriteFileText(File("slot0.slot"), SlotBytes(77).substr(0, 6));
  cProfileManager* manager = Start();
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(Current()->WasReset());
  EXPECT_EQ(Current()->score, 0);
  EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(0)) << "the fresh game is saved";
  EXPECT_EQ(ReadFileText(File("slot0.slot.bad")), SlotBytes(77).substr(0, 6));
  // A missing slot file is a new game, neither saved nor reported.
  manager->Select(u"B");
  ASSERT_EQ(CurrentName(), u"B");
  EXPECT_FALSE(Current()->WasReset());
  EXPECT_FALSE(Current()->IsReadOk());
  EXPECT_FALSE(FileExists(File("slot1.slot")));
}

using platform::FileError;
using platform::FileOperation;

// A slot that exists but cannot be read is not missing: the player plays on, nothing is
// saved over it, and deleting the profile leaves the file.
TEST_F(Profiles, AnUnreadableSlotIsNeverWrittenOverOrRemoved) {
  const std::string index = IndexFile(1, u"A", {{u"A", "slot0.slot"}, {u"B", "slot1.slot"}});
  WriteFileText(File("profile_desc.info"), index);
  WriteFileText(File("slot0.slot"), SlotBytes(77));
  {
    FileFaultScope unreadable(FileOperation::kOpenRead, "slot0.slot", 0, FileError::kNoAccess);
    unreadable.Add(FileOperation::kRead, "slot0.slot", 0, FileError::kIo);
    cProfileManager* manager = Start();
    ASSERT_EQ(CurrentName(), u"A");
    EXPECT_TRUE(Current()->IsUnreadableUntold());
    EXPECT_FALSE(Current()->WasReset()) << "not damaged";
    EXPECT_FALSE(manager->IsCorrupted());
    Current()->score = 5;
    EXPECT_FALSE(Current()->Save());
    manager->Select(u"B");  // saves A on the way out
    manager->Select(u"A");
    manager->Delete(u"A");
  }
  EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(77));
  EXPECT_FALSE(FileExists(File("slot0.slot.bad")));
}

// An index that is only out of reach is left alone with every slot; one that can be read
// but not written is no damage at all.
TEST_F(Profiles, AnIndexThatCannotBeReadOrWrittenIsNotDamage) {
  const std::string index = IndexFile(1, u"A", {{u"A", "slot0.slot"}});
  const struct {
    const char* what;
    FileOperation fault;
    bool readable;
  } cases[] = {
      {"cannot be read", FileOperation::kOpenRead, false},
      {"a read-only file in a read-only folder", FileOperation::kOpenWrite, true},
      {"an immutable file", FileOperation::kRename, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFileText(File("profile_desc.info"), index);
    WriteFileText(File("slot0.slot"), SlotBytes(3));
    {
      FileFaultScope fault(c.fault, "profile_desc.info", 0, FileError::kNoAccess);
      cProfileManager* manager = Start();
      EXPECT_FALSE(manager->IsCorrupted());
      EXPECT_EQ(manager->IsUnreadableUntold(), !c.readable);
      EXPECT_EQ(manager->IsIndexProtected(), !c.readable);
      if (c.readable) {
        ASSERT_EQ(CurrentName(), u"A");
        EXPECT_EQ(Current()->score, 3);
      } else {
        EXPECT_TRUE(Names().empty());
        EXPECT_FALSE(manager->SaveDescription());
        // A new player can still play; nothing replaces the index, and no slot is written
        // that no index names.
        ASSERT_TRUE(manager->Create(u"Z"));
        EXPECT_EQ(manager->GetSlotFileName(u"Z"), "slot1.slot");
        Current()->score = 4;
        EXPECT_FALSE(Current()->Save());
        EXPECT_FALSE(FileExists(File("slot1.slot")));
      }
      Drop();
    }
    EXPECT_EQ(ReadFileText(File("profile_desc.info")), index);
    EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(3));
    EXPECT_FALSE(FileExists(File("slot0.slot.bak")));
    EXPECT_FALSE(FileExists(File("profile_desc.info.bak")));
    RemoveFile(File("slot1.slot"));
  }
}

// On a full disk a damaged slot is renamed aside before anything is written; when even
// that fails its bytes stay in the slot, and deleting the profile keeps them.
TEST_F(Profiles, OnAFullDiskADamagedSlotIsNeverLost) {
  const std::string damaged = SlotBytes(77).substr(0, 6);
  for (bool renameFails : {false, true}) {
    SCOPED_TRACE(renameFails ? "the rename fails too" : "the disk is full");
    for (const char* name : {"slot0.slot", "slot0.slot.bad"}) RemoveFile(File(name));
    WriteFileText(File("profile_desc.info"), IndexFile(1, u"A", {{u"A", "slot0.slot"}, {u"B", "slot1.slot"}}));
    WriteFileText(File("slot0.slot"), damaged);
    {
      FileFaultScope full(FileOperation::kWrite, Folder(), 0, FileError::kDiskFull);
      if (renameFails) full.Add(FileOperation::kRename, Folder(), 0, FileError::kIo);
      cProfileManager* manager = Start();
      ASSERT_EQ(CurrentName(), u"A");
      EXPECT_TRUE(Current()->WasReset());
      EXPECT_EQ(Current()->IsSlotProtected(), renameFails);
      // What the profile window does with a damaged profile.
      manager->Delete(Current()->GetName());
      Drop();
    }
    if (renameFails) {
      EXPECT_EQ(ReadFileText(File("slot0.slot")), damaged);
    } else {
      EXPECT_EQ(ReadFileText(File("slot0.slot.bad")), damaged);
    }
  }
}

// A record the reader refuses is damaged as a short one is: kept aside before any save.
TEST_F(Profiles, ARefusedRecordIsKeptAsideBeforeTheFreshGameIsSaved) {
  WriteFileText(File("profile_desc.info"), IndexFile(1, u"A", {{u"A", "slot0.slot"}}));
  const std::string wrongMagic = Le(std::uint32_t{1}) + Le(std::int32_t{9});
  WriteFileText(File("slot0.slot"), wrongMagic);
  Start();
  ASSERT_NE(Current(), nullptr);
  EXPECT_TRUE(Current()->WasReset());
  EXPECT_EQ(ReadFileText(File("slot0.slot.bad")), wrongMagic);
  EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(0));
}

// Only the temporary files of our own saves, by their exact names, go at the next start.
TEST_F(Profiles, TheNextStartRemovesWhatAKilledSaveLeft) {
  const struct {
    const char* name;
    bool removed;
  } cases[] = {
      {"slot0.slot.new-Ab12Cd", true},  {"profile_desc.info.new-zz9zzz", true},
      {"slot0.slot.new-abc", false},    {"notes.txt.new-abcdef", false},
      {"config.xml.new-abcdef", false},  // the settings' own, left to them
      {"slot0.slot.bak.new-abcdef", false},
  };
  for (const auto& c : cases) WriteFileText(File(c.name), "half");
  Start();
  for (const auto& c : cases) EXPECT_EQ(FileExists(File(c.name)), !c.removed) << c.name;
}

TEST_F(Profiles, RenameKeepsTheSlotAndRefusesTakenNames) {
  cProfileManager* manager = Start();
  manager->Create(u"A");
  manager->Create(u"B");
  std::string slot = manager->GetSlotFileName(u"B");
  EXPECT_FALSE(manager->Rename(u"B", u"A"));
  EXPECT_FALSE(manager->Rename(u"Z", u"Y"));
  EXPECT_FALSE(manager->Rename(u"B", u""));
  EXPECT_TRUE(manager->Rename(u"B", u" Bee"));
  EXPECT_EQ(manager->GetSlotFileName(u" Bee"), slot) << "not trimmed";
  EXPECT_EQ(CurrentName(), u" Bee");
}

// The player's folder replaced under the running game before the save at its close: that
// save leaves an index by which the next start finds the player and continues its game,
// writes over no file it did not write, and leaves every record of the folder listed, as
// a start would list it. This run's other players stay listed where their slot holds no
// file.
TEST_F(Profiles, ASaveListsThePlayerInTheFolderItWritesTo) {
  using Files = std::vector<std::pair<std::string, std::string>>;
  using Entries = std::map<std::u16string, std::string>;
  const std::string damaged = [] {
    std::string index = IndexFile(1, u"Bob", {{u"Bob", "slot0.slot"}});
    index[12] ^= 1;
    return index;
  }();
  const std::string kRunsIndex = "(the index as this run wrote it)";
  const struct {
    const char* what;
    Files folder;     // what the folder holds once replaced
    Entries entries;  // what the next start lists
    const char* slot;  // the player's slot after the save
    bool indexAside;   // the folder's index kept as ".bak"
  } cases[] = {
      // Without an index of its own the folder is this run's: its players stay known.
      {"deleted", {}, {{u"Ann", "slot1.slot"}, {u"Tester", "slot0.slot"}}, "slot0.slot", false},
      // A slot name taken by a file this run did not write gives a free name; the record
      // there, which this run's index names, stays listed under another name.
      {"the player's slot replaced", {{"profile_desc.info", kRunsIndex}, {"slot0.slot", SlotBytes(5)}},
       {{u"Ann", "slot1.slot"}, {u"Tester", "slot2.slot"}, {u"Tester (2)", "slot0.slot"}}, "slot2.slot", false},
      // Records of no index are listed as a start lists them; none is written over.
      {"its index deleted", {{"slot0.slot", SlotBytes(5)}, {"slot1.slot", SlotBytes(6)}},
       {{u"Tester", "slot2.slot"}, {u"slot0", "slot0.slot"}, {u"slot1", "slot1.slot"}}, "slot2.slot", false},
      // The players of an index of its own and this one's.
      {"another's, the player's slot free",
       {{"profile_desc.info", IndexFile(1, u"Bob", {{u"Bob", "slot1.slot"}})}, {"slot1.slot", SlotBytes(1)}},
       {{u"Bob", "slot1.slot"}, {u"Tester", "slot0.slot"}}, "slot0.slot", false},
      {"another's, the player's slot taken",
       {{"profile_desc.info", IndexFile(1, u"Bob", {{u"Bob", "slot0.slot"}, {u"Cy", "slot2.slot"}})},
        {"slot0.slot", SlotBytes(1)}, {"slot2.slot", SlotBytes(2)}},
       {{u"Ann", "slot1.slot"}, {u"Bob", "slot0.slot"}, {u"Cy", "slot2.slot"}, {u"Tester", "slot3.slot"}},
       "slot3.slot", false},
      {"another's, a file nobody lists on the player's slot",
       {{"profile_desc.info", IndexFile(1, u"Bob", {{u"Bob", "slot1.slot"}})}, {"slot0.slot", SlotBytes(7)}},
       {{u"Bob", "slot1.slot"}, {u"Tester", "slot2.slot"}, {u"slot0", "slot0.slot"}}, "slot2.slot", false},
      // The folder's own record of the name stays listed, under another name.
      {"another's, the player on a slot of its own",
       {{"profile_desc.info", IndexFile(1, u"Bob", {{u"Bob", "slot0.slot"}, {u"Tester", "slot3.slot"}})},
        {"slot0.slot", SlotBytes(1)}, {"slot3.slot", SlotBytes(3)}},
       {{u"Ann", "slot1.slot"}, {u"Bob", "slot0.slot"}, {u"Tester", "slot2.slot"}, {u"Tester (2)", "slot3.slot"}},
       "slot2.slot", false},
      {"another's naming the player on its slot, another record there",
       {{"profile_desc.info", IndexFile(1, u"Bob", {{u"Bob", "slot1.slot"}, {u"Tester", "slot0.slot"}})},
        {"slot0.slot", SlotBytes(4)}, {"slot1.slot", SlotBytes(1)}},
       {{u"Bob", "slot1.slot"}, {u"Tester", "slot2.slot"}, {u"Tester (2)", "slot0.slot"}}, "slot2.slot", false},
      // A copy of this run's record is the player's own: no second entry.
      {"another's naming the player on its slot, this run's record there",
       {{"profile_desc.info", IndexFile(1, u"Bob", {{u"Bob", "slot1.slot"}, {u"Tester", "slot0.slot"}})},
        {"slot0.slot", SlotBytes(0)}, {"slot1.slot", SlotBytes(1)}},
       {{u"Bob", "slot1.slot"}, {u"Tester", "slot0.slot"}}, "slot0.slot", false},
      // An index that cannot be used goes aside, its records listed as at a start.
      {"another's, one byte changed", {{"profile_desc.info", damaged}, {"slot0.slot", SlotBytes(1)}},
       {{u"Ann", "slot1.slot"}, {u"Tester", "slot2.slot"}, {u"slot0", "slot0.slot"}}, "slot2.slot", true},
      {"another's, of another version",
       {{"profile_desc.info", IndexFile(2, u"Bob", {{u"Bob", "slot0.slot"}})}, {"slot0.slot", SlotBytes(1)}},
       {{u"Ann", "slot1.slot"}, {u"Tester", "slot2.slot"}, {u"slot0", "slot0.slot"}}, "slot2.slot", true},
      {"another's, cut short",
       {{"profile_desc.info", IndexFile(1, u"Bob", {{u"Bob", "slot0.slot"}}).substr(0, 20)},
        {"slot0.slot", SlotBytes(1)}},
       {{u"Ann", "slot1.slot"}, {u"Tester", "slot2.slot"}, {u"slot0", "slot0.slot"}}, "slot2.slot", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    cProfileManager* manager = Start();
    ASSERT_TRUE(manager->Create(u"Tester"));
    ASSERT_TRUE(manager->Create(u"Ann"));
    manager->Select(u"Tester");
    const std::string runsIndex = ReadFileText(File("profile_desc.info"));
    std::error_code error;
    std::filesystem::remove_all(Folder(), error);
    if (!c.folder.empty()) CreateDirectoryRecursive(Folder() + "/");
    for (const auto& file : c.folder)
      WriteFileText(File(file.first), file.second == kRunsIndex ? runsIndex : file.second);
    ASSERT_NE(Current(), nullptr);
    Current()->score = 9;
    EXPECT_TRUE(Current()->SaveAtClose());
    EXPECT_EQ(ReadFileText(File(c.slot)), SlotBytes(9));
    // Every file the folder held keeps its bytes, at its name or set aside beside it.
    for (const auto& file : c.folder) {
      // The player's slot is written over only where it holds this run's own record.
      if ((file.first == "profile_desc.info" && !c.indexAside) || file.first == c.slot) continue;
      const bool there = FileExists(File(file.first)) && ReadFileText(File(file.first)) == file.second;
      EXPECT_TRUE(there || ReadFileText(File(file.first + ".bak")) == file.second) << file.first;
    }
    EXPECT_EQ(FileExists(File("profile_desc.info.bak")), c.indexAside);

    manager = Start();
    Entries entries(manager->GetProfiles().begin(), manager->GetProfiles().end());
    EXPECT_EQ(entries, c.entries);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(CurrentName(), u"Tester");
    EXPECT_EQ(manager->GetSlotFileName(u"Tester"), c.slot);
    EXPECT_EQ(Current()->score, 9);
    EXPECT_FALSE(manager->IsCorrupted());
    // The records the folder lists are the folder's own.
    for (const auto& entry : entries)
      for (const auto& file : c.folder)
        if (entry.first != u"Tester" && file.first == entry.second) {
          EXPECT_EQ(ReadFileText(File(file.first)), file.second) << file.first;
        }
  }
}

// An index out of reach mid-run may name any slot: the save writes nothing and a later
// one, the index back in reach, saves the game.
TEST_F(Profiles, ASaveWritesNothingWhileTheIndexCannotBeRead) {
  cProfileManager* manager = Start();
  ASSERT_TRUE(manager->Create(u"Tester"));
  ASSERT_NE(Current(), nullptr);
  const std::string index = ReadFileText(File("profile_desc.info"));
  Current()->score = 9;
  {
    FileFaultScope unreadable(FileOperation::kOpenRead, "profile_desc.info", 0, FileError::kNoAccess);
    EXPECT_FALSE(Current()->Save());
  }
  EXPECT_FALSE(FileExists(File("slot0.slot")));
  EXPECT_EQ(ReadFileText(File("profile_desc.info")), index);
  EXPECT_TRUE(Current()->Save());
  EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(9));
}

// The index written with no player to save (a new player made once the last was deleted):
// one the folder got from elsewhere meanwhile is not written over blind.
TEST_F(Profiles, AnIndexThisRunDidNotWriteIsNeverWrittenOverBlind) {
  using Entries = std::map<std::u16string, std::string>;
  const std::string theirs = IndexFile(1, u"Bob", {{u"Bob", "slot0.slot"}, {u"Zed", "slot2.slot"}});
  std::string damaged = theirs;
  damaged[14] ^= 1;
  const struct {
    const char* what;
    std::string index;
    Entries entries;
  } cases[] = {
      {"another's", theirs, {{u"Bob", "slot0.slot"}, {u"Zed", "slot1.slot"}, {u"Zed (2)", "slot2.slot"}}},
      {"damaged", damaged, {{u"Zed", "slot1.slot"}, {u"slot0", "slot0.slot"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    cProfileManager* manager = Start();
    ASSERT_TRUE(manager->Create(u"Ann"));
    ASSERT_TRUE(manager->Delete(u"Ann"));
    ASSERT_EQ(manager->GetCurrent(), nullptr);
    WriteFileText(File("profile_desc.info"), c.index);
    WriteFileText(File("slot0.slot"), SlotBytes(1));
    ASSERT_TRUE(manager->Create(u"Zed"));
    manager = Start();
    EXPECT_EQ(Entries(manager->GetProfiles().begin(), manager->GetProfiles().end()), c.entries);
    EXPECT_EQ(ReadFileText(File("profile_desc.info.bak")), c.index == damaged ? damaged : std::string());
    EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(1));
  }
}

// A change this run made and has not written yet is its own: the save writes it as it is.
TEST_F(Profiles, ASaveAfterARenameKeepsTheSlot) {
  cProfileManager* manager = Start();
  ASSERT_TRUE(manager->Create(u"Tester"));
  ASSERT_TRUE(manager->Rename(u"Tester", u"Tess"));
  Current()->score = 9;
  EXPECT_TRUE(Current()->Save());
  manager = Start();
  EXPECT_EQ(Names(), std::vector<std::u16string>{u"Tess"});
  EXPECT_EQ(manager->GetSlotFileName(u"Tess"), "slot0.slot");
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->score, 9);
}

// Another copy of the game on the same folder saves the same player between this run's
// saves. The first save that finds its record written over keeps the player's name for
// this run's record on a free slot and lists the other's as "Name (2)"; from then on each
// copy finds its own record where it stands, under the entry the folder gives it, and
// stays there: one entry and one slot file each, never one more per save. The index's
// current player is the one of the copy that closed last, so each copy's next start goes
// on with its own record.
TEST_F(Profiles, TwoCopiesSavingInTurnLeaveOneExtraEntry) {
  using Entries = std::map<std::u16string, std::string>;
  auto current = [this]() {
    const std::string index = ReadFileText(File("profile_desc.info"));
    std::uint32_t units = 0;
    std::memcpy(&units, index.data() + 12, 4);
    std::u16string name(units, u'\0');
    std::memcpy(name.data(), index.data() + 16, units * 2);
    return name;
  };
  LogCapture log;
  cProfileManager* manager = Start();
  ASSERT_TRUE(manager->Create(u"Mopwind"));
  Current()->score = 1;
  ASSERT_TRUE(Current()->Save());
  // The other copy's first save: its record of the player over this run's.
  WriteFileText(File("slot0.slot"), SlotBytes(100));
  Current()->score = 2;
  ASSERT_TRUE(Current()->Save());
  const Entries both{{u"Mopwind", "slot1.slot"}, {u"Mopwind (2)", "slot0.slot"}};
  EXPECT_EQ(Entries(manager->GetProfiles().begin(), manager->GetProfiles().end()), both);
  EXPECT_EQ(ReadFileText(File("slot1.slot")), SlotBytes(2));
  EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(100));
  EXPECT_NE(log.Text().find("another copy of the game wrote this player's record meanwhile"), std::string::npos)
      << log.Text();
  for (std::int32_t round = 3; round < 12; ++round) {
    SCOPED_TRACE(round);
    // The other copy saves in turn under the entry it was given, naming itself current
    // when it closes.
    WriteFileText(File("slot0.slot"), SlotBytes(100 + round));
    const bool closed = round % 2 == 1;
    if (closed)
      WriteFileText(File("profile_desc.info"),
                    IndexFile(1, u"Mopwind (2)", {{u"Mopwind", "slot1.slot"}, {u"Mopwind (2)", "slot0.slot"}}));
    Current()->score = round;
    ASSERT_TRUE(Current()->Save());
    EXPECT_EQ(Entries(manager->GetProfiles().begin(), manager->GetProfiles().end()), both);
    EXPECT_EQ(CurrentName(), u"Mopwind");
    EXPECT_EQ(ReadFileText(File("slot1.slot")), SlotBytes(round)) << "this run's record stays on its slot";
    EXPECT_EQ(ReadFileText(File("slot0.slot")), SlotBytes(100 + round)) << "the other's is never written over";
    EXPECT_FALSE(FileExists(File("slot2.slot")));
    if (closed) EXPECT_EQ(current(), u"Mopwind (2)") << "a save before the close keeps the other copy's choice";
  }
  ASSERT_TRUE(Current()->SaveAtClose());
  EXPECT_EQ(current(), u"Mopwind");
  // Renamed in the other copy, this run's record stays under the name given there.
  WriteFileText(File("profile_desc.info"),
                IndexFile(1, u"Mopwind (2)", {{u"Renamed there", "slot1.slot"}, {u"Mopwind (2)", "slot0.slot"}}));
  Current()->score = 12;
  ASSERT_TRUE(Current()->SaveAtClose());
  EXPECT_EQ(CurrentName(), u"Renamed there");
  manager = Start();
  EXPECT_EQ(Entries(manager->GetProfiles().begin(), manager->GetProfiles().end()),
            (Entries{{u"Mopwind (2)", "slot0.slot"}, {u"Renamed there", "slot1.slot"}}));
  EXPECT_EQ(CurrentName(), u"Renamed there");
  EXPECT_EQ(Current()->score, 12) << "the start goes on with the game closed last";
}

// Another copy writes the folder's index while this run's slot is being written: the
// index this save then writes keeps what the other wrote.
TEST_F(Profiles, AnIndexWrittenWhileTheSlotIsWrittenIsPlannedAgain) {
  using Entries = std::map<std::u16string, std::string>;
  cProfileManager* manager = Start();
  ASSERT_TRUE(manager->Create(u"Tester"));
  WriteFileText(File("profile_desc.info"), IndexFile(1, u"Bob", {{u"Bob", "slot5.slot"}}));
  Current()->score = 3;
  // The steps of a save, the other copy's index between them.
  cProfileManager::cSavePlan plan;
  ASSERT_TRUE(manager->PlanSave(*Current(), false, plan));
  ASSERT_TRUE(plan.writeIndex);
  WriteFileText(File("profile_desc.info"), IndexFile(1, u"Bob", {{u"Bob", "slot5.slot"}, {u"Zoe", "slot6.slot"}}));
  WriteFileText(File(plan.slot), SlotBytes(3));
  manager->NoteSlotBytes(plan.slot, SlotBytes(3));
  manager->FinishSave(plan);
  const Entries expected{{u"Bob", "slot5.slot"}, {u"Tester", "slot0.slot"}, {u"Zoe", "slot6.slot"}};
  EXPECT_EQ(Entries(manager->GetProfiles().begin(), manager->GetProfiles().end()), expected);
  manager = Start();
  EXPECT_EQ(Entries(manager->GetProfiles().begin(), manager->GetProfiles().end()), expected);
}

// Deleting a player removes only a record this run read or wrote: a file put at its slot
// name meanwhile (the folder replaced while the game runs, another copy's save) stays on
// disk, only the entry goes, and the log says why.
TEST_F(Profiles, DeletingAPlayerRemovesOnlyARecordThisRunReadOrWrote) {
  const struct {
    const char* what;
    const char16_t* deleted;
    bool replaced;  // the folder replaced by another holding other records at both slots
    bool removed;
  } cases[] = {
      {"the current player's own record", u"Ann", false, true},
      {"another player's record this run wrote", u"Zed", false, true},
      {"another record at the current player's slot", u"Ann", true, false},
      {"Zed's record, which this run never read", u"Zed", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    LogCapture log;
    cProfileManager* manager = Start();
    ASSERT_TRUE(manager->Create(u"Zed"));
    ASSERT_TRUE(manager->Create(u"Ann"));  // saves Zed on the way
    Current()->score = 3;
    ASSERT_TRUE(Current()->Save());
    const std::string slot = manager->GetSlotFileName(c.deleted);
    if (c.replaced) {
      const std::string index = ReadFileText(File("profile_desc.info"));
      EmptyFolder();
      WriteFileText(File("profile_desc.info"), index);
      WriteFileText(File("slot0.slot"), SlotBytes(70));
      WriteFileText(File("slot1.slot"), SlotBytes(71));
    }
    const std::string before = ReadFileText(File(slot));
    EXPECT_TRUE(manager->Delete(c.deleted));
    EXPECT_EQ(manager->GetSlotFileName(c.deleted), "");
    EXPECT_EQ(FileExists(File(slot)), !c.removed);
    if (!c.removed) {
      EXPECT_EQ(ReadFileText(File(slot)), before);
      EXPECT_NE(log.Text().find("The slot file '" + slot + "' is kept: it holds bytes this game did not read or write"),
                std::string::npos)
          << log.Text();
    }
    Drop();
  }
}

// A damaged index met by a save or by the index's own write is handled in one way: kept as
// ".bak" with one line, or, when it cannot be moved, left and never written over, also
// with one line; either way the next start finds the player's record.
TEST_F(Profiles, ADamagedIndexMetMidRunIsKeptAsideOrLeftAsAtAStart) {
  const struct {
    const char* what;
    bool save;        // the player's save meets it, else the index written alone
    bool renameFails;
  } cases[] = {
      {"a save", true, false},
      {"a save, the rename refused", true, true},
      {"the index alone", false, false},
      {"the index alone, the rename refused", false, true},
  };
  const std::string damaged = [] {
    std::string index = IndexFile(1, u"Bob", {{u"Bob", "slot3.slot"}});
    index[12] ^= 1;
    return index;
  }();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EmptyFolder();
    LogCapture log;
    cProfileManager* manager = Start();
    ASSERT_TRUE(manager->Create(u"Tester"));
    Current()->score = 4;
    ASSERT_TRUE(Current()->Save());
    WriteFileText(File("profile_desc.info"), damaged);
    {
      FileFaultScope refused;
      if (c.renameFails) refused.Add(FileOperation::kRename, "profile_desc.info", 0, FileError::kNotPermitted);
      Current()->score = 5;
      if (c.save)
        Current()->Save();
      else
        manager->SaveDescription();
      EXPECT_EQ(manager->IsIndexProtected(), c.renameFails);
      const std::string text = log.Text();
      EXPECT_EQ(CountOf(text, "cannot be used; it is kept as \".bak\""), c.renameFails ? 0 : 1) << text;
      EXPECT_EQ(CountOf(text, "could not be moved aside; it is not saved over"), c.renameFails ? 1 : 0) << text;
      EXPECT_EQ(ReadFileText(File(c.renameFails ? "profile_desc.info" : "profile_desc.info.bak")), damaged);
      Drop();
    }
    manager = Start();
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(Current()->score, c.save ? 5 : 4);
    EXPECT_EQ(manager->GetSlotFileName(CurrentName()), "slot0.slot");
  }
}

TEST_F(Profiles, CheatModeFollowsTheProfileUnlessRequested) {
  cProfileManager* manager = Start();
  manager->Create(u"cheater");
  EXPECT_TRUE(manager->IsCheat());
  manager->Create(u"honest");
  EXPECT_FALSE(manager->IsCheat());
  manager->SetCheatMode(true);
  manager->Select(u"cheater");
  manager->Select(u"honest");
  EXPECT_TRUE(manager->IsCheat());
  // Selecting the current profile again does not reload it.
  int loads = Current()->loads;
  manager->Select(u"honest");
  EXPECT_EQ(Current()->loads, loads);
}

}  // namespace
