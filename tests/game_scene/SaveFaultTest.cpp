// The proof that no saved byte is lost: every step of a save of the profile, the profile
// index and the settings fails in turn, and the process is killed at each step in turn.
// After each, the old file or the new one is there whole, and the next start leaves no
// temporary file behind. The saves run in a child process (tests/children/save_child).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/sys/files.h"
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
             const std::string& mode) {
  std::string program = VELMORA_BUILD_DIR "/tests/save_child";
  std::vector<std::string> words = {program, root.Path(), what, operation, std::to_string(occurrence), mode};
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

}  // namespace
