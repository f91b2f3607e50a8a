// The player's folder taken away under the running game (deleted, its parent moved away,
// or replaced by another player's whose index cannot be used): the next saves make it
// anew with what a start needs, keep the other player's files, and the next start on it
// finds the player and goes on with the game saved; so does a start on the folder as a
// kill between the first such save's slot and its index leaves it, with "-load".
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "GameSession.h"
#include "game_scene/source/cProfileManager.h"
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

enum class Gone { kDeleted, kParentMoved, kReplaced };

struct GoneCase {
  const char* name;
  Gone how;  // replaced: by another player's folder whose index has one byte changed
};

// The other player's files: an index with a byte changed after its checksum, and a slot.
const std::map<std::string, std::string>& TheirFiles() {
  static const std::map<std::string, std::string> files = [] {
    // Version 1, no current name, one entry: "Bob" on slot0.slot.
    const std::string content("\x01\0\0\0\0\0\0\0\x01\0\0\0\x03\0\0\0B\0o\0b\0\x0a\0\0\0slot0.slot", 36);
    std::uint64_t sum = 0;
    for (unsigned char byte : content) sum += byte;
    std::string index = std::string(reinterpret_cast<const char*>(&sum), 8) + content;
    index[12] ^= 1;
    return std::map<std::string, std::string>{{"profile_desc.info", index}, {"slot0.slot", "Bob's record"}};
  }();
  return files;
}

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
      if (c.how == Gone::kParentMoved)
        fs::rename(folder.parent_path().parent_path(), session.DataRoot() + "Nimbrel.away", error);
      else
        fs::remove_all(folder, error);
      ASSERT_FALSE(error) << error.message();
      ASSERT_FALSE(fs::exists(folder));
      if (c.how == Gone::kReplaced) {
        fs::create_directories(folder);
        for (const auto& file : TheirFiles()) std::ofstream(folder / file.first, std::ios::binary) << file.second;
      }
    });
    // The round's key into the bar, then the path to the lighthouse: the shore's save.
    session.FindInTheRound("demo_shore", {"shell_a", "starfish", "shell_b", "bottle", "feather"});
    session.WaitUntil("the key found", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 300);
    session.ClickObject("demo_shore\\item_found\\ok");
    session.WaitUntil("the key in the bar", []() {
      return Held("key") == 1 && GameSession::Panel()->GetItemTrails().empty() && !cItemsFoundWindow::Current();
    }, 300);
    session.ClickObject("demo_shore\\path");
    const char* saved = c.how == Gone::kReplaced ? "profile_desc.info.bak" : "slot0.slot";
    session.WaitUntil("the lighthouse, saved", [saved]() {
      return GameSession::IsCurrent("demo_lighthouse") && fs::exists(PlayerFolder() / saved);
    }, 900);
    session.Do([&]() {
      std::error_code error;
      for (const fs::directory_entry& entry : fs::directory_iterator(PlayerFolder(), error))
        if (entry.is_regular_file(error)) files[entry.path().filename().string()] = ReadFile(entry.path());
    });
    EXPECT_EQ(session.Run("", 6000), 0);
    ASSERT_EQ(session.Failure(), "") << session.LogText();
  }
  if (c.how == Gone::kReplaced) {
    // Kept as a start keeps what it cannot use, never written over.
    auto at = [&files](const std::string& name) {
      auto found = files.find(name);
      return found == files.end() ? std::string("<none>") : found->second;
    };
    for (const auto& file : TheirFiles()) {
      EXPECT_EQ(at(file.first + ".bak"), file.second) << file.first;
      EXPECT_NE(at(file.first), file.second) << file.first;
    }
  } else {
    ASSERT_EQ(files.count("slot0.slot"), 1u);
  }

  auto layOut = [&below](const GameSession& session, const std::map<std::string, std::string>& folder) {
    for (const auto& file : folder) {
      const fs::path path = fs::path(session.DataRoot()) / below / file.first;
      fs::create_directories(path.parent_path());
      std::ofstream(path, std::ios::binary) << file.second;
    }
  };
  {
    // The record whole, no index naming it: the other player's files as they were beside it.
    std::map<std::string, std::string> killed;
    std::string slot;
    for (const auto& file : files)
      if (file.first != "profile_desc.info" && file.first.find(".bak") == std::string::npos) {
        killed.insert(file);
        if (cProfileManager::IsSlotFileName(file.first)) slot = file.first;
      }
    if (c.how == Gone::kReplaced)
      for (const auto& file : TheirFiles()) killed[file.first] = file.second;
    const std::string stem = slot.substr(0, slot.find('.'));
    GameSession session;
    layOut(session, killed);
    session.WaitUntil("the lighthouse, no new game", []() {
      EXPECT_FALSE(GameSession::IsOpenWindow("window_difficulty"));
      return GameSession::IsCurrent("demo_lighthouse");
    }, 900);
    session.Do([&stem]() {
      ASSERT_NE(cGameProfile::Current(), nullptr) << "no player";
      EXPECT_EQ(cGameProfile::Current()->GetName(), std::u16string(stem.begin(), stem.end()));
      EXPECT_EQ(Held("key"), 1);
    });
    EXPECT_EQ(session.Run("-load", 3000), 0);
    EXPECT_EQ(session.Failure(), "") << session.LogText();
  }

  GameSession session;
  layOut(session, files);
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
                         ::testing::Values(GoneCase{"Deleted", Gone::kDeleted},
                                           GoneCase{"ItsParentMovedAway", Gone::kParentMoved},
                                           GoneCase{"ReplacedByAnothersWithADamagedIndex", Gone::kReplaced}),
                         [](const ::testing::TestParamInfo<GoneCase>& info) { return std::string(info.param.name); });

}  // namespace
