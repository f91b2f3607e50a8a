// The tests' own X server keeps what its clients left on it when the last of them leaves:
// a program that connects just then must meet the display the test set up, not a reset one.
#include "ProgramTest.h"

#include <dirent.h>

namespace {

// Descriptors the process holds open; -1 when they cannot be read.
int OpenDescriptors(pid_t pid) {
  DIR* folder = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
  if (!folder) return -1;
  int count = 0;
  while (const dirent* entry = readdir(folder)) count += entry->d_name[0] != '.';
  closedir(folder);
  return count;
}

// Runs xprop on the display with its output into the file; its exit code, -1 when it
// cannot start.
int Xprop(const std::string& display, std::vector<std::string> words, const std::string& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  words.insert(words.begin(), "xprop");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::string variable = "DISPLAY=" + display;
  std::vector<char*> envp{variable.data(), nullptr};
  pid_t tool = 0;
  const bool spawned = posix_spawnp(&tool, "xprop", &actions, nullptr, argv.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  const bool ended = spawned && waitpid(tool, &status, 0) == tool && WIFEXITED(status);
  return ended ? WEXITSTATUS(status) : -1;
}

TEST(OwnXServer, KeepsWhatItsLastClientLeftOnIt) {
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb";
  TempFolder folder;
  const int idle = OpenDescriptors(server.Pid());
  ASSERT_GT(idle, 0);
  if (Xprop(server.Display(), {"-root", "-f", "VELMORA_MARK", "8s", "-set", "VELMORA_MARK", "kept"}, "/dev/null") != 0)
    GTEST_SKIP() << "no xprop";
  // Once the server has closed the client's connection it has done what the last client's
  // end makes it do; only then does the next client connect.
  ASSERT_TRUE(PollUntil([&] { return OpenDescriptors(server.Pid()) <= idle; }));
  ASSERT_EQ(Xprop(server.Display(), {"-root", "VELMORA_MARK"}, folder.File("read.txt")), 0);
  const std::string read = ReadFileText(folder.File("read.txt"));
  EXPECT_NE(read.find("\"kept\""), std::string::npos) << read;
}

}  // namespace
