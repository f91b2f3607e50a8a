// The proof that no saved byte is lost: every step of a save of the profile, the profile
// index and the settings fails in turn, and the process is killed at each step in turn.
// After each, the old file or the new one is there whole, and the next start leaves no
// temporary file behind. The saves run in a child process (tests/children/save_child).
#include <gtest/gtest.h>
#include <spawn.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/cStream.h"
#include "basic/source/win32/Folders.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"
#include "platform/sys/files.h"
#include "support/BytesProfile.h"
#include "support/TempFolder.h"

extern char** environ;

namespace {

using platform::FileOperation;

std::string Le32(std::uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
std::string Wide(const std::u16string& text) {
  return Le32(static_cast<std::uint32_t>(text.size())) +
         std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
}

// The old files: one player "A" in slot0.slot, and settings.
void LayOut(const TempFolder& root) {
  const std::string folder = root.File("Nimbrel/Kelvarin_OskamereWQ");
  std::filesystem::create_directories(folder);
  std::string content = Le32(1) + Wide(u"A") + Le32(1) + Wide(u"A") + Le32(10) + "slot0.slot";
  std::uint64_t sum = 0;
  for (unsigned char c : content) sum += c;
  WriteFileText(folder + "/profile_desc.info", std::string(reinterpret_cast<const char*>(&sum), 8) + content);
  WriteFileText(folder + "/slot0.slot", "old record");
  WriteFileText(folder + "/config.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<sound.volume value=\"0.500000\"/>\n</config>");
}

// The child's exit status.
int RunChild(const TempFolder& root, const std::string& what, const std::string& operation, int occurrence,
             const std::string& mode, const std::string& replacement = "") {
  std::string program = VELMORA_BUILD_DIR "/tests/save_child";
  std::vector<std::string> words = {program, root.Path(), what, operation, std::to_string(occurrence), mode};
  if (!replacement.empty()) words.push_back(replacement);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::vector<std::string> Leftovers(const TempFolder& root) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(root.File("Nimbrel/Kelvarin_OskamereWQ"))) {
    const std::string name = entry.path().filename().string();
    if (platform::IsReplaceTemporaryName(name, nullptr)) names.push_back(name);
  }
  return names;
}

struct SaveCase {
  const char* what;  // as the child names it
  const char* file;  // the file that save replaces
};

class SaveFaults : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveFaults, EveryFailingOrKilledStepLeavesTheOldFileOrTheNewOneWhole) {
  const SaveCase& c = GetParam();
  const std::string file = std::string("Nimbrel/Kelvarin_OskamereWQ/") + c.file;
  TempFolder reference;
  LayOut(reference);
  const std::string old = ReadFileText(reference.File(file));
  ASSERT_EQ(RunChild(reference, c.what, "none", 0, "fail"), 0);
  const std::string fresh = ReadFileText(reference.File(file));
  ASSERT_NE(fresh, old);
  int points = 0;
  for (FileOperation step : {FileOperation::kOpenWrite, FileOperation::kWrite, FileOperation::kSync,
                             FileOperation::kClose, FileOperation::kRename}) {
    const std::string operation = std::to_string(static_cast<int>(step));
    for (int occurrence = 1;; ++occurrence) {
      SCOPED_TRACE("step " + operation + ", occurrence " + std::to_string(occurrence));
      TempFolder failing;
      LayOut(failing);
      const int failed = RunChild(failing, c.what, operation, occurrence, "fail");
      ASSERT_TRUE(failed == 0 || failed == 1 || failed == 2) << failed;
      if (failed == 0) break;  // no such step left
      ++points;
      const std::string after = ReadFileText(failing.File(file));
      EXPECT_EQ(after, failed == 1 ? old : fresh) << "a failed save keeps the old file, a reported one the new";
      EXPECT_TRUE(Leftovers(failing).empty());

      TempFolder killed;
      LayOut(killed);
      ASSERT_EQ(RunChild(killed, c.what, operation, occurrence, "kill"), platform::kFaultExitStatus);
      const std::string left = ReadFileText(killed.File(file));
      EXPECT_TRUE(left == old || left == fresh) << left.size() << " bytes";
      ASSERT_EQ(RunChild(killed, c.what, "none", 0, "start"), 0);
      EXPECT_TRUE(Leftovers(killed).empty()) << "the next start tidies up";
      EXPECT_EQ(ReadFileText(killed.File(file)), left) << "and reads what was there";
    }
  }
  EXPECT_GE(points, 5) << "every kind of step was reached";
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFaults,
                         ::testing::Values(SaveCase{"slot", "slot0.slot"}, SaveCase{"index", "profile_desc.info"},
                                           SaveCase{"settings", "config.xml"}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.what); });

// The player's folder replaced by another player's while the game ran, each step of the
// close's save of the settings failing or killed in turn: the settings file holds theirs or
// ours, never neither, their settings stay whole at one name or the other, and the ".bak"
// that was in their folder keeps its bytes.
TEST(ReplacedSettings, AFailureOrKillAtAnyStepOfTheCloseLeavesTheirSettingsOrOurs) {
  const std::string theirs = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n\t<lang value=\"de\"/>\n</config>";
  const std::string theirBak = "their own copy";
  const std::string folder = "Nimbrel/Kelvarin_OskamereWQ/";
  auto run = [&](TempFolder& root, const std::string& operation, int occurrence, const std::string& mode) {
    LayOut(root);
    const std::string other = root.File("theirs");
    std::filesystem::create_directories(other);
    WriteFileText(other + "/config.xml", theirs);
    WriteFileText(other + "/config.xml.bak", theirBak);
    return RunChild(root, "settings-replaced", operation, occurrence, mode, other);
  };
  // Their settings at the name or kept beside it, and their own copy as it was.
  auto theirsKept = [&](const TempFolder& root) {
    const std::string file = root.File(folder + "config.xml");
    return ReadFileText(root.File(folder + "config.xml.bak")) == theirBak &&
           (ReadFileText(file) == theirs || ReadFileText(file + ".bak.1") == theirs);
  };
  TempFolder reference;
  ASSERT_EQ(run(reference, "none", 0, "fail"), 0);
  const std::string fresh = ReadFileText(reference.File(folder + "config.xml"));
  ASSERT_NE(fresh.find("<sound.volume value=\"0.250000\"/>"), std::string::npos) << fresh;
  EXPECT_EQ(ReadFileText(reference.File(folder + "config.xml.bak.1")), theirs);
  EXPECT_TRUE(theirsKept(reference));
  int points = 0;
  for (FileOperation step : {FileOperation::kLink, FileOperation::kOpenWrite, FileOperation::kWrite,
                             FileOperation::kSync, FileOperation::kClose, FileOperation::kRename}) {
    const std::string operation = std::to_string(static_cast<int>(step));
    for (int occurrence = 1;; ++occurrence) {
      SCOPED_TRACE("step " + operation + ", occurrence " + std::to_string(occurrence));
      TempFolder failing;
      const int failed = run(failing, operation, occurrence, "fail");
      ASSERT_TRUE(failed == 0 || failed == 1 || failed == 2) << failed;
      if (failed == 0) break;  // no such step left
      ++points;
      EXPECT_EQ(ReadFileText(failing.File(folder + "config.xml")), failed == 1 ? theirs : fresh);
      EXPECT_TRUE(theirsKept(failing));
      EXPECT_TRUE(Leftovers(failing).empty());

      TempFolder killed;
      ASSERT_EQ(run(killed, operation, occurrence, "kill"), platform::kFaultExitStatus);
      const std::string left = ReadFileText(killed.File(folder + "config.xml"));
      EXPECT_TRUE(left == theirs || left == fresh) << left.size() << " bytes";
      EXPECT_TRUE(theirsKept(killed));
      ASSERT_EQ(RunChild(killed, "settings", "none", 0, "start"), 0);
      EXPECT_TRUE(Leftovers(killed).empty()) << "the next start tidies up";
      EXPECT_EQ(ReadFileText(killed.File(folder + "config.xml")), left) << "and reads what was there";
    }
  }
  EXPECT_GE(points, 6) << "every kind of step was reached";
}

// The player's folder emptied, or replaced by another player's, before a save, the process
// killed at each step of that save in turn: every record of the other folder keeps its bytes (at its
// name or kept as ".bak"), the next start lists no player on a record not its own, and
// it finds the player's record wherever the save left it whole.
using Files = std::map<std::string, std::string>;

std::string IndexOf(std::uint32_t version, const std::vector<std::pair<std::u16string, std::string>>& entries) {
  std::string content = Le32(version) + Wide(u"") + Le32(static_cast<std::uint32_t>(entries.size()));
  for (const auto& entry : entries)
    content += Wide(entry.first) + Le32(static_cast<std::uint32_t>(entry.second.size())) + entry.second;
  std::uint64_t sum = 0;
  for (unsigned char c : content) sum += c;
  return std::string(reinterpret_cast<const char*>(&sum), 8) + content;
}

cProfile* MakeBytesProfile() { return new BytesProfile; }

// A start on the folder, as the game makes one: the players it lists, each with its slot
// file and that file's bytes ("<none>" for no file).
struct Listed {
  std::string slot;
  std::string bytes;
};
std::map<std::u16string, Listed> StartOn(const TempFolder& root) {
  const std::string previous = GetAppDataPath();
  SetAppDataPath(root.Path() + "/");
  cProfileManager* manager = cProfileManager::Instance();
  manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &MakeBytesProfile, nullptr, 1);
  std::map<std::u16string, Listed> players;
  for (const auto& entry : manager->GetProfiles()) {
    const std::string path = root.File("Nimbrel/Kelvarin_OskamereWQ/" + entry.second);
    players[entry.first] = {entry.second, platform::PathExists(path) ? ReadFileText(path) : "<none>"};
  }
  delete cProfileManager::Peek();
  SetAppDataPath(previous);
  return players;
}

// Whether a file of the folder holds these bytes whole, at any name but a save's temporary one.
bool InTheFolder(const TempFolder& root, const std::string& bytes) {
  for (const auto& entry : std::filesystem::directory_iterator(root.File("Nimbrel/Kelvarin_OskamereWQ")))
    if (entry.is_regular_file() && !platform::IsReplaceTemporaryName(entry.path().filename().string(), nullptr) &&
        ReadFileText(entry.path().string()) == bytes)
      return true;
  return false;
}

struct ReplacedCase {
  const char* name;
  Files files;  // the other player's folder
  bool indexKept;  // its index stays at its name (it can be read)
};

void PrintTo(const ReplacedCase& c, std::ostream* out) { *out << c.name; }

class ReplacedFolder : public ::testing::TestWithParam<ReplacedCase> {};

TEST_P(ReplacedFolder, AKillAtAnyStepOfTheSaveLosesNoRecordOfEither) {
  const ReplacedCase& c = GetParam();
  const std::string fresh(150000, 'n');
  auto run = [&](TempFolder& root, const std::string& operation, int occurrence, const std::string& mode) {
    LayOut(root);
    const std::string theirs = root.File("theirs");
    std::filesystem::create_directories(theirs);
    for (const auto& file : c.files) WriteFileText(theirs + "/" + file.first, file.second);
    return RunChild(root, "replaced", operation, occurrence, mode, theirs);
  };
  // What the folder holds once the save stopped, and what a start then finds; counts the
  // points where a record was lost, where a player was listed on another's record, and
  // where the player's record was on disk but the start did not find it.
  int lost = 0, wrong = 0, unsaved = 0, hidden = 0;
  auto check = [&](const TempFolder& root) {
    bool anyLost = false, anyWrong = false;
    const std::string folder = root.File("Nimbrel/Kelvarin_OskamereWQ/");
    for (const auto& file : c.files) {
      if (file.first == "profile_desc.info" && c.indexKept) continue;
      const bool there = platform::PathExists(folder + file.first) && ReadFileText(folder + file.first) == file.second;
      const bool kept = there || ReadFileText(folder + file.first + ".bak") == file.second;
      EXPECT_TRUE(kept) << file.first << " lost";
      anyLost = anyLost || !kept;
    }
    const bool onDisk = InTheFolder(root, fresh);
    const auto players = StartOn(root);
    EXPECT_TRUE(Leftovers(root).empty());
    // Listed with no slot, the player would greet a new game and "-load" find nothing.
    const auto listed = players.find(u"A");
    const bool noSlot = listed != players.end() && listed->second.bytes == "<none>";
    EXPECT_FALSE(noSlot) << "the player listed with no slot";
    unsaved += noSlot ? 1 : 0;
    bool found = false;
    for (const auto& player : players) {
      const bool ours = player.second.bytes == fresh;
      // Before its index names it, a record is listed by its file's name.
      const std::string stem = player.second.slot.substr(0, player.second.slot.size() - 5);
      const bool named = player.first == u"A" || player.first == std::u16string(stem.begin(), stem.end());
      EXPECT_TRUE(!ours || named) << "the player's record under another's name";
      anyWrong = anyWrong || (ours && !named);
      found = found || ours;
      if (ours || player.second.bytes == "<none>") continue;
      bool theirs = false;
      for (const auto& file : c.files)
        theirs = theirs || (file.first != "profile_desc.info" && file.second == player.second.bytes);
      EXPECT_TRUE(theirs) << "a player listed on a record not its own: " << player.second.bytes.substr(0, 20);
      anyWrong = anyWrong || !theirs;
    }
    EXPECT_TRUE(found || !onDisk) << "the player's record is on disk, but the start does not find it";
    hidden += onDisk && !found ? 1 : 0;
    lost += anyLost ? 1 : 0;
    wrong += anyWrong ? 1 : 0;
    return found;
  };
  {
    TempFolder whole;
    ASSERT_EQ(run(whole, "none", 0, "fail"), 0);
    EXPECT_TRUE(check(whole)) << "the start finds the player saved";
  }
  const bool wholeSound = lost == 0 && wrong == 0 && unsaved == 0 && hidden == 0;
  lost = wrong = unsaved = hidden = 0;
  int points = 0, found = 0;
  for (FileOperation step : {FileOperation::kOpenWrite, FileOperation::kWrite, FileOperation::kSync,
                             FileOperation::kClose, FileOperation::kRename}) {
    const std::string operation = std::to_string(static_cast<int>(step));
    for (int occurrence = 1;; ++occurrence) {
      SCOPED_TRACE("step " + operation + ", occurrence " + std::to_string(occurrence));
      TempFolder killed;
      const int status = run(killed, operation, occurrence, "kill");
      if (status == 0) break;  // no such step left
      ASSERT_EQ(status, platform::kFaultExitStatus);
      ++points;
      found += check(killed) ? 1 : 0;
    }
  }
  EXPECT_GE(points, 2);
  std::printf("%s: the whole save %s; %d kill points: the player found after %d, its record on disk but not found "
              "after %d, listed with no slot after %d, a record lost after %d, a player on another's record after %d\n",
              c.name, wholeSound ? "sound" : "NOT sound", points, found, hidden, unsaved, lost, wrong);
}

// Two copies of the game on one folder (two logins, two machines sharing a home), each
// closed in turn and started again while the other runs: each close saves the player
// "Mopwind" over a view of the folder older than the other's last save. However many
// closes, the folder lists the player and the other copy's record, one slot file each;
// the player's name holds the game closed last.
class RunningCopy {
 public:
  RunningCopy(const TempFolder& root, const std::string& mark) {
    // Closed on exec: no other copy holds this one's input open.
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string program = VELMORA_BUILD_DIR "/tests/save_child";
    std::vector<std::string> words = {program, root.Path(), "copy", "none", "0", "fail", mark};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) mPid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    mToChild = in[1];
    mFromChild = out[0];
  }
  ~RunningCopy() {
    if (mToChild >= 0) close(mToChild);  // a copy never told to close ends unsaved at the end of its input
    if (mPid > 0) waitpid(mPid, nullptr, 0);
    if (mFromChild >= 0) close(mFromChild);
  }
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

  // Its start is done: it has read the folder.
  bool Started() {
    std::string line;
    char c = 0;
    while (mFromChild >= 0 && read(mFromChild, &c, 1) == 1 && c != '\n') line += c;
    return line == "ready";
  }
  // Saves its record and ends; its exit status.
  int Close() {
    if (write(mToChild, "\n", 1) != 1) return -1;
    close(mToChild);
    mToChild = -1;
    int status = 0;
    if (waitpid(mPid, &status, 0) != mPid) return -1;
    mPid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t mPid = -1;
  int mToChild = -1;
  int mFromChild = -1;
};

TEST(TwoCopies, ClosingInTurnLeavesThePlayerAndOneRecordOfTheOther) {
  TempFolder root;
  std::vector<std::unique_ptr<RunningCopy>> copies(2);
  for (int i = 0; i < 2; ++i) {
    copies[i] = std::make_unique<RunningCopy>(root, "close " + std::to_string(i));
    ASSERT_TRUE(copies[i]->Started());
  }
  const int closes = 12;
  for (int close = 0; close < closes; ++close) {
    SCOPED_TRACE("close " + std::to_string(close));
    std::unique_ptr<RunningCopy>& copy = copies[close % 2];
    ASSERT_EQ(copy->Close(), 0);
    copy = std::make_unique<RunningCopy>(root, "close " + std::to_string(close + 2));
    ASSERT_TRUE(copy->Started());
  }
  copies.clear();
  const auto players = StartOn(root);
  ASSERT_EQ(players.size(), 2u);
  int slots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(root.File("Nimbrel/Kelvarin_OskamereWQ")))
    slots += cProfileManager::IsSlotFileName(entry.path().filename().string()) ? 1 : 0;
  EXPECT_EQ(slots, 2);
  ASSERT_EQ(players.count(u"Mopwind"), 1u);
  ASSERT_EQ(players.count(u"Mopwind (2)"), 1u);
  EXPECT_EQ(players.at(u"Mopwind").bytes.rfind("close " + std::to_string(closes - 1) + " ", 0), 0u)
      << players.at(u"Mopwind").bytes;
  EXPECT_EQ(players.at(u"Mopwind (2)").bytes.rfind("close " + std::to_string(closes - 2) + " ", 0), 0u)
      << players.at(u"Mopwind (2)").bytes;
}

const std::string kBob = "Bob's record";
const std::string kTheirA = "their A's record";

INSTANTIATE_TEST_SUITE_P(
    Saves, ReplacedFolder,
    ::testing::Values(
        ReplacedCase{"Emptied", {}, false},
        ReplacedCase{"DamagedIndex",
                     {{"profile_desc.info", IndexOf(1, {{u"Bob", "slot0.slot"}}).replace(9, 1, "\x7f")},
                      {"slot0.slot", kBob}},
                     false},
        ReplacedCase{"AnotherVersion",
                     {{"profile_desc.info", IndexOf(2, {{u"Bob", "slot0.slot"}})}, {"slot0.slot", kBob}}, false},
        ReplacedCase{"NoIndex", {{"slot0.slot", kBob}}, false},
        ReplacedCase{"AnothersIndex",
                     {{"profile_desc.info", IndexOf(1, {{u"Bob", "slot0.slot"}})}, {"slot0.slot", kBob}}, true},
        ReplacedCase{"AnothersListingThePlayer",
                     {{"profile_desc.info", IndexOf(1, {{u"A", "slot3.slot"}, {u"Bob", "slot0.slot"}})},
                      {"slot0.slot", kBob},
                      {"slot3.slot", kTheirA}},
                     true}),
    [](const ::testing::TestParamInfo<ReplacedCase>& info) { return std::string(info.param.name); });

}  // namespace
