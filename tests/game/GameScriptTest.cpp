// The game family's script functions built so far, called from a location's script as
// the game's scripts call them.
#include <map>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "sources/GameScriptTable.h"
#include "support/CaseName.h"
#include "support/ServicesTest.h"

namespace {

class GameScript : public GameFixture {
 protected:
  // Everything the game looks up by name has to exist before it starts: the movie scene, both
  // locations and a profile. The game then goes straight to "room", and the last frame after the
  // loads lets it run, so each test begins inside a running location with handle 1.
  void SetUp() override {
    GameFixture::SetUp();
    AddScene("movie_player", "<object name=\"player\" marker=\"movie\"/>");
    AddLocation("room",
                "function vars(h)\n"
                "  log(\"unset=[\", game_get_var(\"a\", \"x\"), \"][\", loc_get_var(h, \"y\"), \"]\\n\")\n"
                "  game_set_var(\"a\", \"x\", 5)\n"
                "  loc_set_var(h, \"y\", 7)\n"
                "  log(\"set=[\", game_get_var(\"a\", \"x\"), \"][\", loc_get_var(h, \"y\"), \"]\\n\")\n"
                "end\n"
                "function peek(h)\n"
                "  log(\"peek=[\", game_get_var(\"b\", \"z\"), \"][\", loc_get_var(h, \"w\"), \"]\\n\")\n"
                "end\n"
                "function event(h) game_set_event(\"on_test\", \"room.fired\") end\n"
                "function fired(h) log(\"room: fired \", h, \"\\n\") end\n"
                "function box(h) game_message_box(\"t\", \"m\", false) end\n"
                "function restart(h) game_restart() end\n"
                "function movie(h) game_movie(\"intro_sample\") end\n"
                "function menu(h) game_to_main_menu() end\n"
                "function switch(h) game_location_run(\"hall\") end\n"
                "function stay(h) game_location_run(\"room\") end\n"
                "function onStopLocation(h) log(\"room: stop\\n\") end\n");
    AddLocation("hall", "function back(h) game_location_run(\"room\") end\n"
                        "function onStopLocation(h) loc_gone = 1 end\n");
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    FinishLoads();
    Frame();
  }
  // Calls a function in whichever location is current at that moment, so after a switch it reaches
  // the new location's script. The assertion leaves only this helper, but it still marks the test
  // as failed.
  void Call(const char* function) {
    ASSERT_NE(game->GetCurrentLocation(), nullptr);
    game->GetCurrentLocation()->CallFunction(function);
  }
};

// A read leaves the record as it was, so a game only looked at saves the same bytes.
TEST_F(GameScript, VariablesReadEmptyUntilSetAndAReadCreatesNothing) {
  // A full copy taken before the read, so that an added empty section would show up as well as an
  // added key.
  const std::map<cNameId, cGameProfile::cVariableSection> before = Record()->mVariables;
  Call("peek");
  EXPECT_NE(LogText().find("peek=[][]"), std::string::npos);
  EXPECT_EQ(Record()->mVariables, before);
  // The function reads before it writes, so its first log line still shows empty values. The
  // numbers 5 and 7 are stored as text, the second under the section named after the location,
  // "room".
  Call("vars");
  EXPECT_NE(LogText().find("unset=[][]"), std::string::npos);
  EXPECT_NE(LogText().find("set=[5][7]"), std::string::npos);
  EXPECT_EQ(Record()->GetVariable(cNameId("a"), "x"), "5");
  EXPECT_EQ(Record()->GetVariable(cNameId("room"), "y"), "7");
}

// The event's value names a location and a function, joined by a dot. Firing removes it or
// otherwise uses it up, so the second call does nothing; the 1 in the log line is the handle
// passed to the function.
TEST_F(GameScript, AnEventSetByTheScriptFiresIntoTheLocationOnce) {
  Call("event");
  EXPECT_EQ(Record()->mEvents["on_test"], "room.fired");
  game->FireEvent("on_test");
  game->FireEvent("on_test");
  EXPECT_EQ(CountOf(LogText(), "room: fired 1"), 1);
}

TEST_F(GameScript, RequestsLandInTheRecord) {
  Call("box");
  EXPECT_EQ(Record()->mMessageBoxTitle, "t");
  EXPECT_EQ(Record()->mMessageBoxText, "m");
  // The script's false arrives as a plain message without a yes/no choice.
  EXPECT_FALSE(Record()->mMessageBoxYesNo);
  Call("restart");
  EXPECT_TRUE(Record()->mRestartRequest);
}

TEST_F(GameScript, AMovieWhileTheLocationIsVisiblePlaysAtOnceAndHidesItUntilItEnds) {
  Call("movie");
  // The name stays in the record while the window is open and is cleared when the movie ends, as
  // the checks after the frames show.
  EXPECT_EQ(Record()->mPendingMovie, "intro_sample");
  EXPECT_TRUE(game->GetMovieWindow()->IsOpen());
  // Set before the next frame, because the movie already ends in it and the event would otherwise
  // find no handler.
  Record()->mEvents["on_movie_played"] = "room.fired";
  Frame();  // the movie window has no "movie" animation: it ends in the first working frame
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_TRUE(Record()->mPendingMovie.empty());
  EXPECT_TRUE(game->GetCurrentLocation()->IsVisible());
  EXPECT_EQ(CountOf(LogText(), "room: fired"), 1);
}

// Leaving takes effect within the call itself, without a frame in between, and the location's stop
// function still runs exactly once.
TEST_F(GameScript, ToTheMainMenuLeavesTheGame) {
  Call("menu");
  EXPECT_FALSE(game->IsInGame());
  EXPECT_EQ(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(CountOf(LogText(), "room: stop"), 1);
}

TEST_F(GameScript, ASwitchLeavesTheLocationAndTheFrameLoadsTheNext) {
  // Asking for the location that is already current does not leave it, though the previous
  // location is recorded all the same.
  Call("stay");
  EXPECT_NE(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(Record()->mPreviousLocation, "room");
  Call("switch");
  // The switch has two halves: the call gives up the current location and notes the next one in
  // the record, and the following frame starts loading it. In between there is no current
  // location, which code running at that time has to expect.
  EXPECT_EQ(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(Record()->mLocationToRun, "hall");
  EXPECT_EQ(Record()->mPreviousLocation, "room");
  // The first frame picks up the request, FinishLoads waits for the data, and the second frame
  // makes the hall current and runs it.
  Frame();
  FinishLoads();
  Frame();
  ASSERT_NE(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(game->GetCurrentLocation()->GetName(), cNameId("hall"));
  // Handles count on: the hall is the second location, never the first's number again.
  EXPECT_EQ(game->GetCurrentLocation()->GetHandle(), 2u);
  EXPECT_EQ(CountOf(LogText(), "hall: run 2"), 1);
  // The room left stops once the hall is there, fades out and goes.
  for (int i = 0; i < 8; ++i) Frame();
  EXPECT_EQ(game->GetLocations().size(), 1u);
}

// The way is room, hall, room, and each entry gets a new handle, so the room runs the second time
// as number 3. Its load function is logged only once, because the second visit restores the stored
// objects instead.
TEST_F(GameScript, ALocationSeenBeforeComesBackFromItsSnapshot) {
  Call("switch");
  Frame();
  FinishLoads();
  Frame();
  Call("back");
  Frame();
  FinishLoads();
  Frame();
  ASSERT_NE(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(game->GetCurrentLocation()->GetName(), cNameId("room"));
  EXPECT_EQ(CountOf(LogText(), "room: load"), 1);
  EXPECT_EQ(CountOf(LogText(), "room: run 3"), 1);
  // The hall was left as well, so it has a snapshot of its own.
  EXPECT_EQ(Record()->mLocationSnapshots.count(cNameId("hall")), 1u);
}

// Null means the file is not written at all, while an empty text writes an empty file. The two are
// separate cases for the lookup.
struct UrlCase {
  const char* shortcut;  // "url.url", or null for none
  const char* text;      // "url.txt", or null for none
  const char* opened;    // empty: refused
};

class SpecialUrl : public GameFixture, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(SpecialUrl, OnlyOneWebAddressIsHandedOn) {
  if (GetParam().shortcut) WriteFileText(mWork.File("url.url"), GetParam().shortcut);
  if (GetParam().text) WriteFileText(mWork.File("url.txt"), GetParam().text);
  EXPECT_EQ(FindSpecialUrl(), GetParam().opened);
  // A refusal has to be visible in the log too, and not only as an empty result.
  if (!*GetParam().opened) {
    EXPECT_NE(LogText().find("holds no web address to open"), std::string::npos);
  }
}

// The shortcut file comes first: when it has content, its URL line decides, and without such a
// line the result is empty even if the text file holds a good address. An empty or absent shortcut
// lets the text file decide. Spaces around the address are trimmed and its case is kept, but a
// space or a second line inside refuses it, as does a scheme other than http or https, or one with
// nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Game, SpecialUrl,
    ::testing::Values(UrlCase{"", "https://example.org/a?b=1\r\n", "https://example.org/a?b=1"},
                      UrlCase{"[InternetShortcut]\r\nURL=http://example.org/\r\n", "https://other.org/",
                              "http://example.org/"},
                      UrlCase{"[InternetShortcut]\r\nIconIndex=0\r\n", "https://other.org/", ""},
                      UrlCase{nullptr, "  HTTPS://Example.org/x  ", "HTTPS://Example.org/x"},
                      UrlCase{nullptr, "file:///etc/passwd", ""}, UrlCase{nullptr, "https://a.org/ b", ""},
                      UrlCase{nullptr, "--help", ""}, UrlCase{nullptr, "https://", ""},
                      UrlCase{nullptr, "https://a.org/\nhttps://b.org/", ""}, UrlCase{nullptr, nullptr, ""}),
    [](const ::testing::TestParamInfo<UrlCase>& info) {
      // Two cases may share a text: the number keeps the names apart.
      const UrlCase& c = info.param;
      return std::to_string(info.index) + (c.shortcut ? "_shortcut_" : "_") + CaseName(c.text ? c.text : "");
    });

TEST_F(GameFixture, ATooLongAddressIsRefused) {
  // The address is well formed apart from its length of 3020 characters, 20 for the start and 3000
  // letters, so only the length can be the reason for refusing it.
  WriteFileText(mWork.File("url.txt"), "https://example.org/" + std::string(3000, 'a'));
  EXPECT_EQ(FindSpecialUrl(), "");
}

// The scripts' whole interface, in the order the game registers it.
TEST_F(GameScript, EveryGameFunctionIsRegisteredInTheTablesOrder) {
  const std::vector<std::string> expected = {
      "open_special_url", "game_comics_run", "game_location_run", "game_add_items",
      "game_set_interactives", "game_remove_interactives", "game_add_dialog", "game_set_event",
      "game_items_found", "game_update_inventory", "game_in_inventory", "game_get_location",
      "game_get_var", "game_set_var", "game_mouse_lock", "game_restart_loc", "game_disable",
      "game_movie", "game_enable_object", "game_show_object", "game_minigame_panel",
      "game_add_hint", "game_remove_hint", "game_panel", "game_panel_special", "game_inv_panel",
      "game_diary", "game_restart", "game_music", "game_hints_show", "game_set_hint",
      "game_to_main_menu", "game_bonus_max", "game_bonus_found", "game_set_item_count",
      "game_set_ispy_field", "game_release_inventory", "game_message_box",
      "game_special_handlers", "diary_add_page", "diary_set_back", "diary_show", "loc_play_snd",
      "loc_stop_snd", "loc_replay_snd", "loc_ambient", "loc_attach_cursor", "loc_call",
      "loc_exit_lock", "loc_set_callback", "loc_ispy_generate", "loc_close_all", "loc_enable",
      "loc_show", "loc_show_special", "loc_fade", "loc_add_parent", "loc_set_state",
      "loc_sub_loc", "loc_game", "loc_restart_ispy", "loc_is_visible", "loc_is_enabled",
      "loc_is_animation", "loc_set_delay", "loc_anim_wait", "loc_set_var", "loc_get_var",
      "loc_close", "loc_get_obj_var", "loc_force_check", "loc_play_anim", "loc_stop_anim",
      "loc_anim_sequence", "loc_anim_sequence_abort",
  };
  // Guards the list above against a name lost or doubled while editing. The comparison after it
  // covers names and order together.
  ASSERT_EQ(expected.size(), 75u);
  EXPECT_EQ(game->GetScriptFunctions(), expected);
}

}  // namespace

// The script server makes the resource manager: it goes with the test.
class GameScriptTable : public ServicesTest {};

TEST_F(GameScriptTable, RegistersInTheListsOrderWhateverTheOrderOfAdding) {
  // The three names are added in the reverse of their place in the list, so an order taken from
  // the calls could not pass.
  cGameScriptTable table;
  table.Add("loc_close", cScriptFunctionPtr());
  table.Add("game_set_var", cScriptFunctionPtr());
  table.Add("open_special_url", cScriptFunctionPtr());
  // Starts after the valid names, so the text it catches comes from the refused one.
  LogCapture log;
  table.Add("not_a_game_function", cScriptFunctionPtr());
  EXPECT_NE(log.Text().find("'not_a_game_function' is not one of the game's"), std::string::npos);
  cScriptServer server;
  // The result holds just the names that were added, in list order: the rest of the list is
  // skipped, and the unknown name never got in.
  EXPECT_EQ(table.RegisterAll(&server),
            (std::vector<std::string>{"open_special_url", "game_set_var", "loc_close"}));
}
