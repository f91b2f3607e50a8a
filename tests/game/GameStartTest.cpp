// The game object's start-up: the developer options, the intro, and the fresh-progress
// rule, on real content in a work folder.
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game_scene/source/cMenuContainer.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "support/CaseName.h"

namespace {

// Stored by address in the minigames table in SetUp; a plain window under the asked name is
// enough, as the tests only look at its presence, its open state and the record behind it.
cPopupWindow* MakeTestMinigame(const cNameId* name, cGameObject* parent) { return new cPopupWindow(*name, parent); }

// Gives each start option something real to name: form_a, room, check and mgame_test. A test
// passes the tokens to StartGame and tells which way the start went from the root's children, the
// current record and the log.
class GameStart : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    for (const char* item : {"intro_1", "intro_2", "intro_3"}) AddScene(item, "<object name=\"picture\"/>");
    AddScene("form_a", "<object name=\"part\"/>");
    AddLocation("room");
    // Each script writes a line of its own, so the log shows which function ran, how often and in
    // what order.
    AddScript("main", "function on_start_game() log(\"main: on_start_game\\n\") end\n");
    AddScript("debug", "function check() log(\"debug: check\\n\") end\n");
    AddScene("mgame_test", "<object name=\"piece\"/>");
    // The table's name must equal the token after -minigame; mgame_none is left out of it, which
    // is what the unknown-minigame test relies on.
    minigames.push_back({"mgame_test", &MakeTestMinigame});
  }
  // Null when the root has no such child. The cast is unchecked, so it holds only while
  // logo_manager names a cMenuContainer. Each call also runs a frame.
  cMenuContainer* Intro() { return static_cast<cMenuContainer*>(FindQueued("logo_manager")); }
  // Windows made under the root wait in the deferred queue until the next frame.
  cGameObject* FindQueued(const char* name) {
    // Zero length, so that the queue gets its frame without moving the game's time on.
    Frame(0.0f);
    return RootChild(name);
  }
};

// One command line, its tokens in the order given, and the single outcome expected of it.
struct OptionCase {
  std::vector<std::string> tokens;
  // What decided: "intro", "minigame", "form", "location", "script".
  std::string decided;
};

class StartOptions : public GameStart, public ::testing::WithParamInterface<OptionCase> {};

// Each outcome is compared with the expected word in both directions, so a case also fails when a
// second option takes effect. For "-script check -location" the script must have run once, the
// game must be entered, and the intro, minigame and form must be absent.
TEST_P(StartOptions, TheFirstOptionWithAValueDecides) {
  StartGame(GetParam().tokens);
  EXPECT_TRUE(started);
  const std::string& decided = GetParam().decided;
  // Stays first: its zero-length frame empties the deferred queue before the root is searched
  // below.
  EXPECT_EQ(Intro() != nullptr, decided == "intro");
  EXPECT_EQ(RootChild("mgame_test") != nullptr, decided == "minigame");
  EXPECT_EQ(RootChild("form_a") != nullptr, decided == "form");
  // An intro start may have no record, hence the null check before the location is read.
  EXPECT_EQ(Record() && Record()->mLocationToRun == "room", decided == "location");
  EXPECT_EQ(CountOf(LogText(), "debug: check"), decided == "script" ? 1 : 0);
  EXPECT_EQ(game->IsInGame(), decided == "location" || decided == "script");
}

// A bare "-location" has no value and falls through to the intro. With both -minigame and
// -location given, the minigame wins in either order, so the place on the command line does not
// settle it.
INSTANTIATE_TEST_SUITE_P(
    Game, StartOptions,
    ::testing::Values(OptionCase{{}, "intro"}, OptionCase{{"-location"}, "intro"},
                      OptionCase{{"-location", "room"}, "location"},
                      OptionCase{{"-minigame", "mgame_test", "-location", "room"}, "minigame"},
                      OptionCase{{"-location", "room", "-minigame", "mgame_test"}, "minigame"},
                      OptionCase{{"-form", "form_a", "-location", "room"}, "form"},
                      OptionCase{{"-script", "check", "-location"}, "script"}),
    [](const ::testing::TestParamInfo<OptionCase>& info) {
      // Test names must be unique within the suite; joining all tokens in order keeps the two
      // minigame and location cases apart.
      std::string words;
      for (const std::string& token : info.param.tokens) words += token;
      return CaseName(words) + "_" + info.param.decided;
    });

// The vectors are compared whole, so an extra, missing or reordered item fails.
TEST_F(GameStart, WithoutSplashTexturesTheIntroIsItsThreeItems) {
  StartGame();
  cMenuContainer* intro = Intro();
  ASSERT_NE(intro, nullptr);
  std::vector<std::string> names;
  for (cPopupWindow* item : intro->GetItems()) names.push_back(item->GetName().GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"intro_1", "intro_2", "intro_3"}));
  EXPECT_TRUE(intro->HasHandler(cMenuContainer::OnMainMenuId()));
}

// No profile is created first: the start itself must make "Player", list it and make it current,
// with the location in its record.
TEST_F(GameStart, ALocationWithoutAProfileMakesThePlayerProfile) {
  StartGame({"-location", "room"});
  cProfileManager* profiles = cProfileManager::Instance();
  ASSERT_NE(profiles->GetCurrent(), nullptr);
  EXPECT_EQ(profiles->GetCurrent()->GetName(), u"Player");
  EXPECT_EQ(profiles->GetProfiles().count(u"Player"), 1u);
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(Record()->mLocationToRun, "room");
  EXPECT_EQ(Record()->mDifficulty, -1);
}

// A player's game under way, saved: a start of its own plays on a new record and leaves
// the saved game as it was, on disk and for the main menu's next Play.
class LoneStarts : public GameStart, public ::testing::WithParamInterface<std::vector<std::string>> {
 protected:
  // The raw file text, so that comparing two reads shows any change to the saved game.
  std::string Slot() { return ReadFileText(mWork.File("appdata/Nimbrel/Kelvarin_OskamereWQ/slot0.slot")); }
};

// Marks and saves a player's record, starts on another one, changes that, and checks that neither
// the slot file nor the first record moved. The pointer to the first record is kept throughout,
// since identity tells the two apart.
TEST_P(LoneStarts, PlayOnANewRecordAndKeepTheSavedGame) {
  CreateProfile(u"Tester");
  cGameProfile* own = Record();
  own->mDifficulty = 1;
  own->mEvents["on_x"] = "a.b";
  own->mLockBonusLevel = 3;
  ASSERT_TRUE(own->Save());
  // Taken after the save and before the start, as the reference for both later comparisons.
  const std::string saved = Slot();
  StartGame(GetParam());
  FinishLoads();
  Frame();
  cGameProfile* lone = Record();
  ASSERT_NE(lone, nullptr);
  ASSERT_NE(lone, own);
  EXPECT_EQ(lone->mDifficulty, -1);
  EXPECT_TRUE(lone->mEvents.empty());
  EXPECT_EQ(lone->mLockBonusLevel, 0) << "the lone run's best levels are its own";
  // These differ from the saved game's 1 and 3, so a value leaking across would show in the slot
  // or in the old record.
  lone->mDifficulty = 2;
  lone->mLockBonusLevel = 5;
  // Quitting in the middle of it.
  SaveGameProfileAtExit();
  EXPECT_EQ(Slot(), saved);
  game->ToMainMenu();
  // Going back may take several loads and frames; the limit of 100 rounds turns a return that
  // never comes into a failed assertion instead of a hang.
  for (int i = 0; i < 100 && Record() != own; ++i) {
    FinishLoads();
    Frame();
  }
  ASSERT_EQ(Record(), own) << "the main menu's Play goes on with the saved game";
  EXPECT_TRUE(game->GetLocations().empty());
  EXPECT_EQ(own->mDifficulty, 1);
  EXPECT_EQ(own->mLockBonusLevel, 3);
  // The saved game's record is current again, and saving it unchanged must give the same text.
  SaveGameProfileAtExit();
  EXPECT_EQ(Slot(), saved);
}

INSTANTIATE_TEST_SUITE_P(Game, LoneStarts,
                         ::testing::Values(std::vector<std::string>{"-minigame", "mgame_test"},
                                           std::vector<std::string>{"-location", "room"},
                                           std::vector<std::string>{"-script", "check"}),
                         [](const ::testing::TestParamInfo<std::vector<std::string>>& info) {
                           // Drops the leading dash: "-minigame" becomes "minigame".
                           return CaseName(info.param[0].substr(1));
                         });

// Both lines go to one log, so the order of the calls is read from their offsets.
TEST_F(GameStart, AScriptStartsTheGameThenCallsTheDebugFunction) {
  StartGame({"-script", "check"});
  const std::string log = LogText();
  ASSERT_NE(log.find("main: on_start_game"), std::string::npos);
  EXPECT_LT(log.find("main: on_start_game"), log.find("debug: check"));
}

// Unlike an option without a value, an unknown name does not fall back to the intro, and no record
// is made.
TEST_F(GameStart, AnUnknownMinigameIsLoggedAndChangesNothing) {
  StartGame({"-minigame", "mgame_none"});
  EXPECT_NE(LogText().find("Minigame 'mgame_none' is not registered"), std::string::npos);
  EXPECT_EQ(Record(), nullptr);
  EXPECT_EQ(Intro(), nullptr);
}

TEST_F(GameStart, AKnownMinigameShowsOverAFreshRecord) {
  StartGame({"-minigame", "mgame_test"});
  auto* minigame = static_cast<cPopupWindow*>(RootChild("mgame_test"));
  ASSERT_NE(minigame, nullptr);
  EXPECT_TRUE(minigame->IsOpen());
  ASSERT_NE(Record(), nullptr);
  EXPECT_EQ(Record()->mDifficulty, -1);
  EXPECT_EQ(cProfileManager::Instance()->GetCurrent()->GetName(), u"Player");
}

// The token "controls" has no dash and wins over the location after it. The text travels from the
// config's list to the resource file and into the scene's text object.
TEST_F(GameStart, ControlsShowsTheControlsSceneWithItsFramesText) {
  AddScene("controls_scene",
           "<object name=\"controls\"><frame name=\"note\"><geometry name=\"cc\"/><text name=\"text\"/></frame>"
           "</object>");
  WriteFileText(mWork.File("game_pack/config.xml"), "<config><texts><text name=\"menu_texts\"/></texts></config>");
  WriteFileText(mWork.File("game_pack/menu_texts.resource"),
                "<texts><resource name=\"menu_texts\" type=\"texts\"><chapter name=\"menu\"><section name=\"options\">"
                "<phrase name=\"window\" text=\"Play in a window\"/></section></chapter></resource></texts>");
  StartGame({"controls", "-location", "room"});
  EXPECT_TRUE(started);
  cGameObject* controls = RootChild("controls_scene");
  ASSERT_NE(controls, nullptr);
  auto* text = dynamic_cast<cText*>(controls->FindByPath("controls\\note\\text"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetTextVisual()->GetText(), u"Play in a window");
  EXPECT_EQ(FindQueued("logo_manager"), nullptr) << "no intro";
  EXPECT_FALSE(game->IsInGame());
}

// The one child expected is the scene's "part"; a form, unlike a minigame, leaves the player
// without a record.
TEST_F(GameStart, AFormWithAPlayAsTheLastTokenStillShows) {
  StartGame({"-form", "form_a", "-play"});
  auto* form = static_cast<cPopupWindow*>(RootChild("form_a"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->IsOpen());
  EXPECT_EQ(form->GetChildren().size(), 1u);
  EXPECT_EQ(Record(), nullptr);
}

TEST_F(GameStart, LoadWithoutAProfileIsLoggedAndPlaysTheIntro) {
  StartGame({"-load"});
  EXPECT_FALSE(game->IsInGame());
  EXPECT_NE(LogText().find("-load: there is no profile to continue"), std::string::npos);
  EXPECT_NE(Intro(), nullptr);
  for (int i = 0; i < 3; ++i) Frame();  // the game flow never runs without a record
}

// Only a game to continue is entered; a record with nothing to resume (a player listed
// whose slot is gone, one never saved) plays as without the option, never a black screen.
struct LoadCase {
  const char* what;
  // Empty for no place to resume; copied into the record as it is.
  const char* location;
  // Null leaves the comics queue empty.
  const char* comic;
  bool entered;
};

// GoogleTest finds this by argument type and prints the description in place of the struct's
// bytes.
void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.what; }

class LoadStart : public GameStart, public ::testing::WithParamInterface<LoadCase> {};

// The record is filled before the start, then three signs must agree: in the game, no intro and no
// log line, or the reverse of all three.
TEST_P(LoadStart, EntersTheGameOnlyWithSomethingToResume) {
  const LoadCase& c = GetParam();
  CreateProfile(u"Tester");
  ASSERT_NE(Record(), nullptr);
  Record()->mLocationToRun = c.location;
  if (c.comic) Record()->mComicsQueue.push_back(c.comic);
  StartGame({"-load"});
  EXPECT_EQ(game->IsInGame(), c.entered);
  EXPECT_EQ(Intro() == nullptr, c.entered);
  EXPECT_EQ(LogText().find("-load: 'Tester' has no game to continue") == std::string::npos, c.entered);
}

// A location alone or a queued comic alone is enough to enter; only the record with neither is
// refused.
INSTANTIATE_TEST_SUITE_P(Game, LoadStart,
                         ::testing::Values(LoadCase{"a place to go on in", "demo_shore", nullptr, true},
                                           LoadCase{"comics to show", "", "page_1", true},
                                           LoadCase{"nothing to resume", "", nullptr, false}),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return CaseName(info.param.what); });

// The token after -movie must arrive as the "video" property of the object marked "movie".
TEST_F(GameStart, AMoviePlaysInTheMovieWindow) {
  AddScene("movie_player", "<object name=\"player\" marker=\"movie\"/>");
  StartGame({"-movie", "intro_sample"});
  cPopupWindow* movie = game->GetMovieWindow();
  EXPECT_TRUE(movie->IsOpen());
  cGameObject* player = movie->FindDescendantByMarker("movie");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetProperties().Get("video").ToString(), "intro_sample");
  EXPECT_EQ(movie->GetSortKey(), 100);
}

TEST_F(GameStart, TheReservedNameIsMatchedWhole) {
  EXPECT_TRUE(IsNoSaveProfileName(u"*gorvint*"));
  // Near misses: another case, a star missing at either end, one star too many, and the empty
  // name.
  for (const char16_t* other : {u"*Gorvint*", u"*gorvint", u"*gorvint**", u"gorvint*", u""})
    EXPECT_FALSE(IsNoSaveProfileName(other)) << WideToUtf8String(other);
}

}  // namespace
