// The player's folder taken away under the running game (deleted, or its parent moved
// away): the next saves make it anew with what a start needs, and the next start on it
// finds the player and goes on with the game saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "GameSession.h"
#include "sources/ApplicationMain.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"
#include "sources/cItemsFoundWindow.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The engine writes its paths with backslashes.
fs::path PlayerFolder() {
  std::string folder = GetPlayerFolder();
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

int Held(const char* item) {
  const cGameProfile* record = cGameProfile::Current();
  for (const cInventoryRecord& entry : record ? record->mInventory : std::vector<cInventoryRecord>())
    if (entry.itemName == item) return entry.count;
  return 0;
}

struct GoneCase {
  const char* name;
  bool parent;  // the data home's "Nimbrel" moved away; else the player's folder deleted
};

void PrintTo(const GoneCase& c, std::ostream* out) { *out << c.name; }

class FolderGone : public ::testing::TestWithParam<GoneCase> {};

TEST_P(FolderGone, TheNextStartFindsThePlayerAndGoesOn) {
  const GoneCase& c = GetParam();
  std::string below;                          // the player's folder below the data home
  std::map<std::string, std::string> files;  // what it held at the end
  {
    GameSession session;
    session.NameFirstProfile(u"Tester");
    session.ClickObject("main_menu\\start");
    session.ChooseTheDifficulty();
    session.WaitUntil("the round", []() {
      return GameSession::IsCurrent("demo_shore") && GameSession::Ispy() && GameSession::Ispy()->IsListActive();
    }, 900);
    session.Do([&]() {
      const fs::path folder = PlayerFolder();
      below = folder.string().substr(session.DataRoot().size());
      std::error_code error;
      if (c.parent)
        fs::rename(folder.parent_path().parent_path(), session.DataRoot() + "Nimbrel.away", error);
      else
        fs::remove_all(folder, error);
      ASSERT_FALSE(error) << error.message();
      ASSERT_FALSE(fs::exists(folder));
    });
    // The round's key into the bar, then the path to the lighthouse: the shore's save.
    session.FindInTheRound("demo_shore", {"shell_a", "starfish", "shell_b", "bottle", "feather"});
    session.WaitUntil("the key found", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 300);
    session.ClickObject("demo_shore\\item_found\\ok");
    session.WaitUntil("the key in the bar", []() {
      return Held("key") == 1 && GameSession::Panel()->GetItemTrails().empty() && !cItemsFoundWindow::Current();
    }, 300);
    session.ClickObject("demo_shore\\path");
    session.WaitUntil("the lighthouse, saved", []() {
      return GameSession::IsCurrent("demo_lighthouse") && fs::exists(PlayerFolder() / "slot0.slot");
    }, 900);
    session.Do([&]() {
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(PlayerFolder(), error))
        if (entry.is_regular_file(error)) files[entry.path().filename().string()] = ReadFile(entry.path());
    });
    EXPECT_EQ(session.Run("", 6000), 0);
    ASSERT_EQ(session.Failure(), "") << session.LogText();
  }
  ASSERT_EQ(files.count("slot0.slot"), 1u);

  GameSession session;
  for (const auto& file : files) {
    const fs::path path = fs::path(session.DataRoot()) / below / file.first;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file.second;
  }
  session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu"); }, 900);
  session.Do([]() {
    ASSERT_NE(cGameProfile::Current(), nullptr) << "no player";
    EXPECT_EQ(cGameProfile::Current()->GetName(), u"Tester");
    EXPECT_EQ(Held("key"), 1);
  });
  session.ClickObject("main_menu\\start");
  session.WaitUntil("the lighthouse, no new game", []() {
    EXPECT_FALSE(GameSession::IsOpenWindow("window_difficulty"));
    return GameSession::IsCurrent("demo_lighthouse");
  }, 900);
  EXPECT_EQ(session.Run("", 3000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_EQ(session.LogText().find("could not be used"), std::string::npos) << session.LogText();
}

INSTANTIATE_TEST_SUITE_P(Saves, FolderGone,
                         ::testing::Values(GoneCase{"Deleted", false}, GoneCase{"ItsParentMovedAway", true}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

}  // namespace
