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

TEST(OwnXServer, KeepsWhatItsLastClientLeftOnIt) {
  OwnXServer server;
  if (server.Display().empty()) GTEST_SKIP() << "no Xvfb";
  const int idle = OpenDescriptors(server.Pid());
  ASSERT_GT(idle, 0);
  if (!RunXTool(server.Display(), {"xprop", "-root", "-f", "VELMORA_MARK", "8s", "-set", "VELMORA_MARK", "kept"}))
    GTEST_SKIP() << "no xprop";
  // Once the server has closed the client's connection it has done what the last client's
  // end makes it do; only then does the next client connect.
  ASSERT_TRUE(PollUntil([&] { return OpenDescriptors(server.Pid()) <= idle; }));
  std::string read;
  ASSERT_TRUE(RunXTool(server.Display(), {"xprop", "-root", "VELMORA_MARK"}, &read));
  EXPECT_NE(read.find("\"kept\""), std::string::npos) << read;
}

}  // namespace
