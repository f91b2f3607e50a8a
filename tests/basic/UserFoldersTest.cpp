// The test programs run with user folders of their own, so a game the user is running, or
// the user's settings, change nothing in a test, and no test writes into the user's home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sys/sys.h"

namespace {

bool IsTemporary(const std::string& folder) {
  const std::string temp = std::filesystem::temp_directory_path().string();
  return folder.rfind(temp + "/", 0) == 0;
}

TEST(UserFolders, AreTheTestProgramsOwn) {
  for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
    const char* value = std::getenv(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_TRUE(IsTemporary(value)) << name << "=" << value;
  }
  EXPECT_TRUE(IsTemporary(platform::AppDataFolder())) << platform::AppDataFolder();
}

TEST(UserFolders, AGameTheUserRunsDoesNotHoldTheTestsLock) {
  platform::InstanceLock lock;
  const std::string name = platform::InstanceLock::NameFor("Velmora");
  EXPECT_EQ(lock.Acquire(name), platform::InstanceLock::Result::kAcquired);
}

}  // namespace
