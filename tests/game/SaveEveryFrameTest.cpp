// The slot file as a kill would leave it at every frame: the demo road played headless,
// the slot copied after each frame from the key's use on the lock to the chapter's end,
// and each distinct copy started again and played on, by a player who decides from what
// the screen shows, to the lamp and the comic page. A copy that leaves the story unfinishable
// (the chest open and the oil nowhere) fails. The levelled game's bests are checked the
// same way, each copy read as the next start reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameSession.h"
#include "MinigameSolutions.h"
#include "RecordBytes.h"
#include "basic/source/cCheckedMemoryStream.h"
#include "basic/source/cMemoryStream.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/cSceneLoaderBase.h"
#include "minigames/cMinigame.h"
#include "script/source/cScriptState.h"
#include "sources/ApplicationMain.h"
#include "sources/cDialogManager.h"
#include "sources/cExtrasScreen.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"
#include "sources/cItemsFoundWindow.h"
#include "sources/cLoadingScreen.h"

namespace fs = std::filesystem;

namespace {

const char16_t kPlayer[] = u"Tester";
const char kSlot[] = "slot0.slot";
// Not a record's bytes (the shortest is 131 bytes long): the player has no slot file yet.
const std::string kNoSlot = "(none)";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The engine writes its paths with backslashes.
std::string PlayerFolder() {
  std::string folder = GetPlayerFolder();
  std::replace(folder.begin(), folder.end(), '\\', '/');
  return folder;
}

// The player's folder as the disk holds it, the slot file taken in each frame: the copies
// that differ, in the order they appeared.
struct DiskCopies {
  std::string folder;                          // the player's folder below the data home
  std::map<std::string, std::string> others;   // its other files, taken once
  std::vector<std::string> slots;
  std::set<std::string> seen;

  void Start(const GameSession& session) {
    const std::string player = PlayerFolder();
    folder = player.substr(session.DataRoot().size());
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(player, error))
      if (entry.is_regular_file(error) && entry.path().filename() != kSlot)
        others[entry.path().filename().string()] = ReadFile(entry.path());
    Take();
  }
  void Take() {
    const fs::path slot = fs::path(PlayerFolder()) / kSlot;
    std::error_code error;
    const std::string bytes = fs::exists(slot, error) ? ReadFile(slot) : kNoSlot;
    if (seen.insert(bytes).second) slots.push_back(bytes);
  }
  // A new data home holding what the disk held with that slot.
  void Lay(const GameSession& session, const std::string& slot) const {
    const fs::path player = fs::path(session.DataRoot()) / folder;
    for (const auto& file : others) WriteFile(player / file.first, file.second);
    if (slot != kNoSlot) WriteFile(player / kSlot, slot);
  }
};

bool Set(const char* key) {
  cGameProfile* record = cGameProfile::Current();
  return record && record->IsVariableSet(cNameId("global"), key);
}

bool MenuOrExtras() {
  return !gGame->IsInGame() && (GameSession::IsOpenWindow("main_menu") || GameSession::IsOpenWindow("menu_extra"));
}

cGameLocation* OpenCloseUp() {
  cGameLocation* current = GameSession::Current();
  cGameLocation* sub = current ? current->GetOpenSubLocation() : nullptr;
  return sub && sub->GetState() == cPopupWindow::kWorking ? sub : nullptr;
}

// The location works, no loading screen over it, nothing beside it but its open close-up.
bool At(const char* name) {
  cGameLocation* current = GameSession::Current();
  if (!current || current->GetName() != cNameId(name) || current->GetState() != cPopupWindow::kWorking) return false;
  const std::size_t expected = current->GetOpenSubLocation() ? 2 : 1;
  return gGame->GetLoadingScreen()->GetState() == cPopupWindow::kHidden && gGame->GetLocations().size() == expected;
}

bool Shown(const char* path) {
  cGameObject* object = GameSession::Find(path);
  return object && object->IsVisible();
}

bool RoundRuns() {
  cIspyManager* ispy = GameSession::Ispy();
  return GameSession::IsWorking(GameSession::Panel()) && ispy && ispy->IsListActive() && !ispy->GetClickables().empty();
}

// The bar slides out under the pointer resting on its handle; a click takes the item.
void TakeFromTheBar(GameSession& session, const std::string& item) {
  session.HoverObject("games_panel\\goup");
  session.Frames(40);
  session.ClickFound("the " + item + "'s slot", [item]() { return GameSession::SlotOf(item.c_str()); });
  session.WaitUntil("the " + item + " held", [item]() { return GameSession::Panel()->GetHeldItem() == item; }, 30);
}

// A player who looks at the screen and does the next thing the story asks, until the
// chapter's mark is set and the menu is back; `done` tells whether it got there.
class StoryPlayer {
 public:
  StoryPlayer(GameSession& session, const char* mark, bool& done) : mSession(session), mMark(mark), mDone(done) {}

  void Next() {
    mSession.Do([this]() { Decide(); });
  }
  // Empty unless the player found no way on.
  const std::string& Why() const { return mWhy; }

 private:
  void Decide() {
    if (!mWhy.empty()) return;
    // A load takes as long as the machine is busy: the session's own wait bounds it.
    if (IsSceneLoading()) {
      mSession.WaitUntil("a load", []() { return !IsSceneLoading(); }, 1);
      return Next();
    }
    if (++mDecisions > 3000) return Stuck("no end after 3000 decisions, the last: " + mLast);
    GameSession& s = mSession;
    cGameLocation* sub = OpenCloseUp();
    if (GameSession::ComicPage()) {
      s.ClickAt(512.0f, 384.0f);
      s.WaitUntil("the menu after the comic", MenuOrExtras, 900);
    } else if (MenuOrExtras()) {
      if (Set(mMark)) {
        mDone = true;
        // What the menu keeps of the end (the extras opened) is on the disk too.
        s.Frames(30);
        return;
      }
      if (GameSession::IsOpenWindow("menu_extra")) return Stuck("the extras over an unfinished chapter");
      s.ClickObject("main_menu\\start");
      s.WaitUntil("the game", []() { return gGame->IsInGame() || GameSession::IsOpenWindow("window_difficulty"); }, 300);
    } else if (GameSession::IsOpenWindow("window_difficulty")) {
      s.Frames(2);
      s.ClickObject("window_difficulty\\ok");
      s.WaitUntil("the difficulty gone", []() { return !GameSession::IsOpenWindow("window_difficulty"); }, 300);
    } else if (GameSession::IsWorking(cItemsFoundWindow::Current())) {
      s.ClickObject("demo_shore\\item_found\\ok");
      s.WaitUntil("the found items in the bar", []() { return !cItemsFoundWindow::Current() && GameSession::Panel()->GetItemTrails().empty(); }, 300);
    } else if (gGame->GetDialogManager()->HasWindows()) {
      s.Frames(10);
      s.ClickAt(512.0f, 300.0f);
      s.Frames(5);
    } else if (cItemsFoundWindow::Current() || gGame->IsMinigameLeaving() || !cGameProfile::Current()->mDialogQueue.empty()) {
      mLast = "found items, a minigame or a dialogue on the way";
      s.Frames(1);
    } else if (At("demo_lighthouse") && !sub) {
      if (!GameSession::SlotOf("oil")) return Stuck("a dead end: the lighthouse and no oil");
      TakeFromTheBar(s, "oil");
      s.ClickObject("demo_lighthouse\\lamp");
      s.WaitUntil("the comic page", []() { return GameSession::ComicPage() != nullptr; }, 600);
    } else if (At("demo_shore")) {
      OnTheShore(sub);
    } else {
      cGameLocation* current = GameSession::Current();
      mLast = "between two screens: " + (current ? current->GetName().GetString() : std::string("no location")) +
              ", locations " + std::to_string(gGame->GetLocations().size());
      s.Frames(1);
    }
    Next();
  }

  void OnTheShore(cGameLocation* sub) {
    GameSession& s = mSession;
    const bool chestOpen = Shown("demo_shore\\chest_open");
    if (RoundRuns()) {
      const std::string item = GameSession::Ispy()->GetClickables().front()->GetName().GetString();
      s.WaitUntil("no penalty", []() {
        return !GameSession::Ispy()->GetWrongWindow() || !GameSession::Ispy()->GetWrongWindow()->IsOpen();
      }, 120);
      s.ClickObject("demo_shore\\" + item);
      s.Frames(2);
    } else if (cMinigame* lock = cMinigame::GetRunning()) {
      if (lock->GetState() != cPopupWindow::kWorking || lock->IsWinPending()) return s.Frames(1);
      FindMinigameSolution("mgame_l02_lock")->steps(s, "mgame_l02_lock");
      s.WaitUntil("the lock gone", []() { return !cMinigame::GetRunning(); }, 300);
    } else if (sub && sub->GetName() == cNameId("demo_chest")) {
      if (chestOpen || !GameSession::SlotOf("key")) {
        if (chestOpen && !GameSession::SlotOf("oil") && !cItemsFoundWindow::Current())
          return Stuck("a dead end: the chest open and no oil");
        s.ClickAt(60.0f, 368.0f);
        s.WaitUntil("the shore again", []() { return !GameSession::Current()->GetOpenSubLocation(); }, 120);
        return;
      }
      s.ClickFound("the key's slot", []() { return GameSession::SlotOf("key"); });
      s.WaitUntil("the key held", []() { return GameSession::Panel()->GetHeldItem() == "key"; }, 30);
      s.ClickObject("demo_shore\\demo_chest\\lock");
      s.WaitUntil("the lock at work", []() {
        return cMinigame::GetRunning() && cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking;
      }, 120);
    } else if (chestOpen) {
      if (!GameSession::SlotOf("oil")) return Stuck("a dead end: the chest open and no oil");
      s.ClickObject("demo_shore\\path");
      s.WaitUntil("the lighthouse", []() { return GameSession::IsCurrent("demo_lighthouse"); }, 600);
    } else if (GameSession::SlotOf("key")) {
      s.ClickObject("demo_shore\\chest");
      s.WaitUntil("the chest's close-up", []() { return OpenCloseUp() != nullptr; }, 120);
    } else {
      mLast = std::string("on the shore, waiting; list ") + (GameSession::Ispy() && GameSession::Ispy()->IsListActive() ? "on" : "off") +
              ", clickables " + std::to_string(GameSession::Ispy() ? GameSession::Ispy()->GetClickables().size() : 0);
      s.Frames(1);
    }
  }

  void Stuck(const std::string& why) { mWhy = why; }

  GameSession& mSession;
  const char* mMark;
  bool& mDone;
  int mDecisions = 0;
  std::string mWhy;
  std::string mLast;
};

bool ExtrasOpen() { return GameSession::IsOpenWindow("menu_extra") && dynamic_cast<cExtrasScreen*>(GameSession::Find("menu_extra")); }

struct RoadCase {
  const char* name;
  bool bonus;        // the bonus chapter from the extras; else the story from the menu
  const char* mark;  // the chapter's end
};

void PrintTo(const RoadCase& c, std::ostream* out) { *out << c.name; }

class SlotAtEveryFrame : public ::testing::TestWithParam<RoadCase> {};

// From the key's use on the lock over the chest's win, the lamp and the chapter's end to
// the extras that open after it, every slot file a kill could leave lets the chapter be
// finished by the next start.
TEST_P(SlotAtEveryFrame, LetsTheChapterBeFinished) {
  const RoadCase& c = GetParam();
  DiskCopies copies;
  {
    GameSession session;
    bool done = false;
    // The disk as a kill would find it, after each frame from the key's use on the lock.
    session.WatchFrames([&]() {
      cMinigame* lock = cMinigame::GetRunning();
      if (copies.slots.empty() && lock && lock->GetName() == cNameId("mgame_l02_lock")) copies.Start(session);
      if (!copies.slots.empty()) copies.Take();
    });
    session.NameFirstProfile(kPlayer);
    if (c.bonus) {
      session.Do([]() {
        cGameProfile* record = cGameProfile::Current();
        record->Variable(cNameId("global"), "game_complete") = "true";
        record->mExtrasShown = true;
      });
      session.ClickObject("main_menu\\wq");
      session.WaitUntil("the extras", ExtrasOpen, 120);
      session.ClickObject("menu_extra\\menu_back\\tab_extra_game");
      session.ClickObject("menu_extra\\menu_back\\extra_game\\play");
      session.WaitUntil("the game", []() { return gGame->IsInGame() || GameSession::IsOpenWindow("window_difficulty"); }, 300);
    }
    StoryPlayer player(session, c.mark, done);
    player.Next();
    EXPECT_EQ(session.Run("", 30000), 0);
    ASSERT_EQ(session.Failure(), "") << session.LogText();
    ASSERT_TRUE(done) << player.Why();
  }
  ASSERT_GE(copies.slots.size(), 3u) << "the road saved less often than it should";
  for (std::size_t i = 0; i < copies.slots.size(); ++i) {
    SCOPED_TRACE("copy " + std::to_string(i + 1) + " of " + std::to_string(copies.slots.size()));
    GameSession session;
    copies.Lay(session, copies.slots[i]);
    bool done = false;
    session.WaitUntil("the menu", MenuOrExtras, 900);
    StoryPlayer player(session, c.mark, done);
    player.Next();
    EXPECT_EQ(session.Run("", 30000), 0);
    EXPECT_EQ(session.Failure(), "") << session.LogText();
    EXPECT_TRUE(done) << "the chapter could not be finished: " << player.Why();
  }
}

INSTANTIATE_TEST_SUITE_P(Record, SlotAtEveryFrame,
                         ::testing::Values(RoadCase{"TheStory", false, "game_complete"},
                                           RoadCase{"TheBonusChapter", true, "extra_game_complete"}),
                         [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });


// The slot's bytes read as the next start reads them; false when they are not a record.
bool ReadSlot(cGameProfile& record, const std::string& bytes) {
  cCheckedMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(0, cStream::kBegin);
  try {
    return record.Read(stream);
  } catch (...) {
    return false;
  }
}

// The skulls of the extras, levelled, played to two levels and left by their win: every slot
// file a kill could leave from their start to the menu again is the story's record as it
// was, its best skulls level one the game had reached.
TEST(SlotAtEveryFrameOfALevelledGame, KeepsTheStoryWholeAndTheBestReached) {
  DiskCopies copies;
  // The story's record in the menu, and the older one the disk holds until a save.
  std::string before, diskBefore;
  int bestBefore = -1;
  {
    GameSession session;
    session.WatchFrames([&]() {
      cMinigame* game = cMinigame::GetRunning();
      if (copies.slots.empty() && game && game->GetName() == cNameId("mgame_l07_skulls_wq")) copies.Start(session);
      if (!copies.slots.empty()) copies.Take();
    });
    session.NameFirstProfile(kPlayer);
    session.ClickObject("main_menu\\start");
    session.ChooseTheDifficulty();
    session.WaitUntil("the shore", []() { return GameSession::IsCurrent("demo_shore"); }, 900);
    session.Do([]() {
      cGameProfile* record = cGameProfile::Current();
      record->Variable(cNameId("global"), "game_complete") = "true";
      record->Variable(cNameId("global"), "extra_game_complete") = "true";
      record->mExtrasShown = true;
      gGame->ToMainMenu();
    });
    session.WaitUntil("the main menu", []() { return GameSession::IsOpenWindow("main_menu") && !gGame->IsInGame(); }, 900);
    session.Do([&]() {
      before = BytesButTheSkulls(*cGameProfile::Current(), bestBefore);
      diskBefore = ReadFile(fs::path(PlayerFolder()) / kSlot);
    });
    session.ClickObject("main_menu\\wq");
    session.WaitUntil("the extras", ExtrasOpen, 120);
    session.ClickObject("menu_extra\\menu_back\\tab_bonus");
    for (int position = 1; position <= 2; ++position) {
      session.ClickObject("menu_extra\\menu_back\\bonus\\right");
      session.WaitUntil("the carousel stepped", [position]() {
        auto* extras = dynamic_cast<cExtrasScreen*>(GameSession::Find("menu_extra"));
        return extras->GetPosition(cExtrasScreen::kBonusGames) == position &&
               !extras->GetPage(cExtrasScreen::kBonusGames)->GetAnimationController().IsAnyPlaying();
      }, 120);
    }
    session.ClickObject("menu_extra\\menu_back\\bonus\\play");
    session.WaitUntil("the skulls at work", []() {
      return cMinigame::GetRunning() && cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking;
    }, 120);
    FindMinigameSolution("mgame_l07_skulls_wq")->steps(session, "mgame_l07_skulls_wq");
    session.WaitUntil("the skulls gone", []() { return !cMinigame::GetRunning(); }, 300);
    session.WaitUntil("the extras again", ExtrasOpen, 300);
    session.Frames(30);
    EXPECT_EQ(session.Run("", 6000), 0);
    ASSERT_EQ(session.Failure(), "") << session.LogText();
  }
  ASSERT_FALSE(before.empty());
  std::string older;
  {
    cGameProfile record;
    int best = -1;
    ASSERT_TRUE(ReadSlot(record, diskBefore));
    older = BytesButTheSkulls(record, best);
  }
  std::set<int> bests;
  int last = bestBefore;
  for (std::size_t i = 0; i < copies.slots.size(); ++i) {
    SCOPED_TRACE("copy " + std::to_string(i + 1) + " of " + std::to_string(copies.slots.size()));
    cGameProfile record;
    ASSERT_TRUE(ReadSlot(record, copies.slots[i]));
    int best = -1;
    const std::string story = BytesButTheSkulls(record, best);
    EXPECT_TRUE(story == before || (i == 0 && story == older)) << "the story's record changed on the disk";
    EXPECT_GE(best, last) << "a best went back";
    EXPECT_LE(best, 2);
    last = best;
    bests.insert(best);
  }
  EXPECT_EQ(last, 2) << "the best reached is on the disk";
  EXPECT_EQ(bests, (std::set<int>{bestBefore, 1, 2})) << "a level's best waited for the next";
}


int CountIn(const cGameProfile& record, const char* item) {
  for (const cInventoryRecord& entry : record.mInventory)
    if (entry.itemName == item) return entry.count;
  return 0;
}

bool KeyFlying() {
  if (!GameSession::Panel()) return false;
  for (const auto& trail : GameSession::Panel()->GetItemTrails())
    if (trail->GetItemName() == "key") return true;
  return false;
}

// The state of the object of that name below the location, in a record's snapshot of it.
const cObjectState* StateIn(const cGameProfile& record, const char* location, const std::string& name) {
  auto found = record.mLocationSnapshots.find(cNameId(location));
  if (found == record.mLocationSnapshots.end()) return nullptr;
  const std::string tail = "\\" + name;
  for (const auto& entry : found->second) {
    const std::string& path = entry.first;
    if (path == name || (path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0))
      return &entry.second;
  }
  return nullptr;
}

// The path taken while the round's key still flies to the bar: the save of the place left
// waits for the key, so that the disk never holds the round won and the key nowhere, and
// every slot written from the leave on holds the shore as it was left, its finds gone.
// (The saves after the shore's end hold it so anyway: it is looked at as it goes.)
TEST(SlotFileOfAPlaceLeft, KeepsTheItemStillFlying) {
  const std::vector<std::string> finds = {"shell_a", "starfish", "shell_b", "bottle", "feather"};
  GameSession session;
  session.NameFirstProfile(kPlayer);
  session.ClickObject("main_menu\\start");
  session.ChooseTheDifficulty();
  session.WaitUntil("the round", []() { return At("demo_shore") && RoundRuns(); }, 900);
  session.FindInTheRound("demo_shore", finds);
  session.WaitUntil("the key found", []() { return GameSession::IsWorking(cItemsFoundWindow::Current()); }, 300);
  session.ClickObject("demo_shore\\item_found\\ok");
  // The slot files written from the leave on, as a kill would find them after each frame.
  std::vector<std::string> written;
  session.WatchFrames([&written]() {
    if (written.empty()) return;
    const std::string bytes = ReadFile(fs::path(PlayerFolder()) / kSlot);
    if (bytes != written.back()) written.push_back(bytes);
  });
  // The path's own handler, in the first frame the key flies (the shore takes no click
  // while the window fades out).
  bool flying = false;
  std::vector<std::string> hidden;  // the finds the shore no longer showed as it was left
  session.WaitUntil("the key in the air", [&]() {
    if (!KeyFlying()) return false;
    cGameLocation* shore = GameSession::Current();
    for (const std::string& find : finds)
      if (cGameObject* object = shore->FindObject(find); object && !object->IsVisible()) hidden.push_back(find);
    written.push_back(ReadFile(fs::path(PlayerFolder()) / kSlot));
    cScriptState* script = shore->GetScript();
    script->QueueNumberArg(static_cast<int>(shore->GetHandle()));
    script->QueueStringArg("path");
    script->Call("click");
    flying = KeyFlying() && !GameSession::Current();
    return true;
  }, 120);
  int key = -1;
  std::string toRun = "unread";
  session.WaitUntil("the lighthouse", []() { return At("demo_lighthouse"); }, 900);
  session.Do([&]() {
    cGameProfile slot;
    ReadSlot(slot, ReadFile(fs::path(PlayerFolder()) / kSlot));
    key = CountIn(slot, "key");
    toRun = slot.mLocationToRun;
  });
  EXPECT_EQ(session.Run("", 6000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  ASSERT_TRUE(flying) << "the place was not left with the key in the air";
  EXPECT_EQ(key, 1);
  EXPECT_EQ(toRun, "demo_lighthouse");
  EXPECT_EQ(hidden, finds) << "the finds were still shown as the shore was left";
  ASSERT_GE(written.size(), 2u) << "no save after the leave";
  for (std::size_t i = 1; i < written.size(); ++i) {
    SCOPED_TRACE("slot " + std::to_string(i) + " of " + std::to_string(written.size() - 1) + " after the leave");
    cGameProfile slot;
    ASSERT_TRUE(ReadSlot(slot, written[i]));
    for (const std::string& find : hidden) {
      const cObjectState* state = StateIn(slot, "demo_shore", find);
      ASSERT_NE(state, nullptr) << find;
      EXPECT_FALSE(state->visible) << find << " is shown again on the shore saved";
    }
  }
}

}  // namespace
