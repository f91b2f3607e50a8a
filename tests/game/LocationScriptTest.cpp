// The loc_ family and the location's timers, driven by a real location script: callbacks
// and state, the delay, animation sequences, ambient sounds and sparkles under a seeded
// generator, the item operations, and the game functions that touch locations.
#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "script/source/cScriptState.h"
#include "sources/cGamePanel.h"
#include "sound/source/dsound/cSnd.h"

namespace {

// The room's script: every test step is one of its functions, called with the handle.
const char kRoomScript[] = R"(
function onLoadLocation(h) loc_enable(h, true, "thing", "mover", "box", "rock", "ghost") end
function note(h, now) log("seq '", now, "'\n") end
function timeout(h) log("timeout\n") end
function state(h)
  loc_set_callback(h, "on_click", "f")
  loc_set_callback(h, "on_hover", "z")
  loc_set_state(h, "g", "", "x", "")
end
function sequence(h) loc_anim_sequence(h, "note", "a", "b", "c") end
function more(h) loc_anim_sequence(h, "note", "a") end
function abort(h) loc_anim_sequence_abort(h) end
function delay(h) loc_set_callback(h, "on_timeout", "timeout") loc_set_delay(h, 2) end
function quiet_delay(h) loc_set_delay(h, 2) end
function bad_delays(h) loc_set_delay(h, 0 / 0) loc_set_delay(h, math.huge) end
function visible(h)
  log("visible ", loc_is_visible(h), " ", loc_is_visible(h, "thing", "box"), " ",
      loc_is_visible(h, "nothing", "thing"), " ", loc_is_visible(h, "thing", "ghost", "box"), "\n")
end
function show_missing(h) loc_show(h, false, "nothing", "thing") loc_show(0, true, "thing") loc_enable(0, false, "thing") end
function special(h) loc_show_special(h, true, "box") end
function fade(h) loc_fade(h, true, "thing") loc_fade(h, false, "ghost") end
function ambient(h) loc_ambient(h, "s1", "s2", "s3", "s2") end
function dialogs(h) game_add_dialog("hello") game_add_dialog("shore", "bye") game_add_dialog("hello") end
function disable(h) game_disable(true) end
function open(h) log("sub ", loc_sub_loc(h, "closeup"), "\n") end
function open_again(h) log("sub2 ", loc_sub_loc(h, "closeup2"), "\n") end
function open_missing(h) local sub = loc_sub_loc(h, "no_scene") log("missing ", tostring(sub), "\n") end
function show_in(h, sub) loc_show(tonumber(sub), false, "lid") end
function close_all(h) loc_close_all(h) end
function close_me(h) loc_close(h) end
function parent(h) loc_add_parent(h, "shelf", "shelf", "no_such") end
function lock(h) loc_exit_lock(h, true) end
function unlock(h) loc_exit_lock(h, false) end
function attach(h, name) loc_attach_cursor(h, name) end
function show_cellar(h) game_show_object("cellar", false, "lamp", "no_such") end
function show_vault(h) game_show_object("vault", false, "chest") end
function up(h) log("up\n") end
function mouse_up(h) loc_set_callback(h, "on_mouse_up", "up") end
function last_up(h)
  log("last up\n")
  loc_call(h, "up")
  loc_game(h, "dice")
  local sub = loc_sub_loc(h, "closeup")
  log("opened ", tostring(sub), "\n")
end
function dying(h) loc_set_callback(h, "on_mouse_up", "last_up") end
)";

// Built only for its snapshot: everything here that would start something must not run.
const char kCellarScript[] = R"(
function onLoadLocation(h)
  log("cellar: load\n")
  game_add_dialog("cellar_talk")
  loc_show(h, true, "lamp")
  loc_game(h, "dice")
  loc_play_snd(h, "s1", false)
  game_location_run("room2")
  loc_set_callback(h, "on_mouse_up", "up")
end
function up(h) log("cellar: up\n") end
)";

// Loading names the location itself, and another never visited whose loading names it.
const char kVaultScript[] = R"(
function onLoadLocation(h)
  log("vault: load\n")
  game_enable_object("vault", false, "chest")
  game_show_object("attic", false, "trunk")
end
)";
// Closes the cycle that the vault's load opens: vault asks for attic, attic asks for vault while
// vault is still being built. The load lines in the log show how often each was built.
const char kAtticScript[] = R"(
function onLoadLocation(h) log("attic: load\n") game_show_object("vault", false, "chest") end
)";

// A test enters the room, calls one of the script's functions by name and then checks three
// places: the location record, the live objects and the log. The script functions report through
// log(), so counting log lines is how a test sees that a callback ran.
class LocationScripts : public GameFixture {
 protected:
  // All scenes, scripts and sounds are on disk before the game starts; a test that needs another
  // script, such as "main", adds it before StartGame.
  void SetUp() override {
    GameFixture::SetUp();
    // One motion, four keys: "a", "b" and "c" each move the mover 10 up in 0.2 s.
    GSceneWriter w;
    GSceneMotion motion{};
    motion.name = w.Name("mover");
    motion.keyTimes = w.AddKeyTimes({0.0f, 1.0f, 2.0f, 3.0f});
    motion.scaleKeys = w.AddVec3s({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    motion.rotationKeys = {0, 0};
    motion.translationKeys = w.AddVec3s({{0, 0, 0}, {0, 10, 0}, {0, 20, 0}, {0, 30, 0}});
    motion.colorKeys = w.AddVec4s({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}});
    // The clip range is half-open: its first index is read before the three clips are added and
    // its end after them. Nothing else may add clips in between, and the motion is added once the
    // range is complete.
    motion.clips.first = w.Count(kGSceneClips);
    w.Add(kGSceneClips, GSceneClip{w.Name("a"), 0, 1, 0.2f, 0});
    w.Add(kGSceneClips, GSceneClip{w.Name("b"), 1, 2, 0.2f, 0});
    // Clip "c" runs from key 2 to key 3, so its last pose has the mover at y = 30, the value the
    // abort test looks for.
    w.Add(kGSceneClips, GSceneClip{w.Name("c"), 2, 3, 0.2f, 0});
    motion.clips.end = w.Count(kGSceneClips);
    w.Add(kGSceneMotions, motion);
    WriteFileText(mWork.File("game_pack/models/moves.gscene"), w.Bytes());
    // The objects differ in what the tests need: "rock" carries skip, "ghost" starts hidden, "box"
    // has two marks below it, and "shelf" is left out of the script's loc_enable list. A new root
    // child that is visible and enabled would change the sparkle picks, which are taken modulo the
    // number of candidates.
    AddScene("room",
             "<object name=\"thing\"/><object name=\"mover\" motion=\"moves.mover\"/>"
             "<object name=\"box\"><object name=\"mark\"/><object name=\"mark2\"/></object>"
             "<object name=\"rock\" skip=\"1\"/><object name=\"ghost\" visible=\"0\"/>"
             "<object name=\"shelf\"><object name=\"jar\"/></object><object name=\"back\" marker=\"back\"/>");
    AddScript("room", kRoomScript);
    // Each close-up logs its own name on loading, so a count of "closeup: load" does not also
    // match "closeup2: load". Their scripts define no other function.
    for (const char* closeup : {"closeup", "closeup2"}) {
      AddScene(closeup, "<object name=\"background\"/><object name=\"lid\"/>");
      AddScript(closeup, std::string("function onLoadLocation(h) log(\"") + closeup + ": load\\n\") end\n");
    }
    AddScene("cellar", "<object name=\"lamp\" visible=\"0\"/>");
    AddScript("cellar", kCellarScript);
    AddScene("vault", "<object name=\"chest\"/>");
    AddScript("vault", kVaultScript);
    AddScene("attic", "<object name=\"trunk\"/>");
    AddScript("attic", kAtticScript);
    // The three sounds have the same content and differ by name alone, which is enough because the
    // tests ask for them by name.
    const std::string tone = ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/audio_pack/hint.wav");
    for (const char* name : {"s1", "s2", "s3"}) WriteFileText(mWork.File(std::string("game_pack/") + name + ".wav"), tone);
  }
  // The first frame starts the load, FinishLoads waits for it, and the second frame lets the
  // finished location become the current one. Reading the current location before that second
  // frame would be too early.
  void Enter() {
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    Frame();
    FinishLoads();
    Frame();
    room = game->GetCurrentLocation();
    ASSERT_NE(room, nullptr);
  }
  // Passes the handle alone. Functions with a second parameter, such as show_in and attach, are
  // called through the script directly, with the handle queued first and the string after it.
  void Run(const char* function) { room->CallFunction(function); }
  // One frame of the game: the location's update runs its timers.
  void Tick(float dt) { Frame(dt); }
  // Returns a reference into the player's record, so a test can plant a value here as well as read
  // what a script stored.
  cLocationRecord& RoomRecord() { return Record()->mLocationRecords[cNameId("room")]; }
  // Counts matches in the whole log since it was last cleared. The text matches inside longer
  // lines too: "up\n" is also found once in "last up\n", which the test of the dying location
  // relies on.
  int Count(const std::string& text) const {
    const std::string log = LogText();
    int count = 0;
    for (std::size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }
  // Looks in the effects group only, and also answers false when the name yields no sound.
  bool Playing(const char* name) {
    cSoundPtr sound;
    sound.SetByName(name);
    return sound && cSnd::Instance()->GetEffects().IsPlaying(sound.Get());
  }

  // Null until Enter has run. The fixture only borrows the pointer, so it must not be used after
  // the game has closed its locations.
  cGameLocation* room = nullptr;
};

// The callback "f" is stored first, so finding "g" proves that loc_set_state replaced it rather
// than filling an empty field.
TEST_F(LocationScripts, SetStateAfterACallbackKeepsOnlyItsOwnFields) {
  Enter();
  Run("state");
  EXPECT_EQ(RoomRecord().clickFunction, "g");
  EXPECT_EQ(RoomRecord().inventoryFunction, "");
  // After the handle the script passes "g", "", "x" and "". An empty exit function shows that "x"
  // was skipped and the last argument was taken.
  EXPECT_EQ(RoomRecord().exitFunction, "");
  // Neither the unknown kind nor the ignored fourth argument stored anything.
  for (const std::string* field : {&RoomRecord().mouseUpFunction, &RoomRecord().timeoutFunction,
                                   &RoomRecord().ispyEndFunction, &RoomRecord().sequenceFunction})
    EXPECT_EQ(*field, "");
}

// The function gets the name of the animation that starts next, or an empty string at the end.
// Starting "a" calls nothing, so three animations give the calls 'b', 'c' and ''.
TEST_F(LocationScripts, ASequenceCallsItsFunctionAsEachAnimationEnds) {
  Enter();
  Run("sequence");
  EXPECT_TRUE(room->GetAnimationController().IsPlaying(cNameId("a")));
  EXPECT_EQ(RoomRecord().animationSequence, (std::vector<std::string>{"a", "b", "c"}));
  // 1.2 s for 0.6 s of animation: the slack covers steps that are taken only at the next update.
  for (int i = 0; i < 12; ++i) Tick(0.1f);
  const std::string log = LogText();
  // A missing line gives npos, the largest value. With the end line known to exist, b < c < end
  // therefore also proves that the other two were found.
  const std::size_t b = log.find("seq 'b'"), c = log.find("seq 'c'"), end = log.find("seq ''");
  ASSERT_NE(end, std::string::npos) << log;
  EXPECT_LT(b, c);
  EXPECT_LT(c, end);
  EXPECT_EQ(Count("seq '"), 3);
  EXPECT_TRUE(RoomRecord().animationSequence.empty());
  EXPECT_EQ(RoomRecord().sequenceFunction, "");
}

TEST_F(LocationScripts, ARunningSequenceGrowsAndOneStepIsTakenPerUpdate) {
  Enter();
  Run("sequence");
  Run("more");
  EXPECT_EQ(RoomRecord().animationSequence, (std::vector<std::string>{"a", "b", "c", "a"}));
  // "a" is restarted, not replaced: the grown list plays through, one call per step.
  for (int i = 0; i < 20; ++i) Tick(0.1f);
  // The list a, b, c, a gives the calls 'b', 'c', 'a' and ''. The single 'a' is the appended one,
  // since the first animation is started without a call.
  EXPECT_EQ(Count("seq '"), 4);
  EXPECT_EQ(Count("seq 'a'"), 1);
}

// The abort comes 0.1 s into "a", which lasts 0.2 s, so no step has been reported yet and the one
// expected line is the closing call with the empty name.
TEST_F(LocationScripts, AbortShowsTheLastAnimationAtItsEndAndEndsTheSequenceOnce) {
  Enter();
  Run("sequence");
  Tick(0.1f);
  Run("abort");
  EXPECT_EQ(Count("seq ''"), 1);
  EXPECT_EQ(Count("seq '"), 1);
  EXPECT_TRUE(RoomRecord().animationSequence.empty());
  EXPECT_EQ(RoomRecord().sequenceFunction, "");
  // A tick of zero length lets the pose reach the object without moving time on.
  Tick(0.0f);
  // Row 3, column 1 is the y translation. 30 is the end of "c", although only half of "a" was
  // played.
  EXPECT_FLOAT_EQ(room->FindObject("mover")->GetLocalMatrix().m[3][1], 30.0f);
  // With no sequence left, a second abort must not call the function again, and neither may the
  // updates that follow.
  Run("abort");
  for (int i = 0; i < 5; ++i) Tick(0.1f);
  EXPECT_EQ(Count("seq '"), 1);
}

TEST_F(LocationScripts, ADelayCallsItsTimeoutOnceWhenItRunsOut) {
  Enter();
  Run("delay");
  EXPECT_FLOAT_EQ(RoomRecord().delay, 2.0f);
  // Steps of 0.25 are exact in binary floating point, so eight of them take 2 down to exactly 0.
  // Steps of 0.1 would leave a rounding error and make the check at the boundary meaningless.
  for (int i = 0; i < 7; ++i) Tick(0.25f);  // 1.75 s
  EXPECT_EQ(Count("timeout"), 0);
  Tick(0.25f);  // exactly 0 left: not yet below
  EXPECT_EQ(Count("timeout"), 0);
  Tick(0.25f);
  EXPECT_EQ(Count("timeout"), 1);
  // -1 means that no delay is running; 0 is still a running one.
  EXPECT_FLOAT_EQ(RoomRecord().delay, -1.0f);
  EXPECT_EQ(RoomRecord().timeoutFunction, "");
  // Another 3 s, longer than the delay itself, would show a timeout that had been armed again.
  for (int i = 0; i < 12; ++i) Tick(0.25f);
  EXPECT_EQ(Count("timeout"), 1);
}

TEST_F(LocationScripts, ADelayWithoutACallbackJustEndsAndADelayBeatsTheAwaitedAnimation) {
  Enter();
  Run("quiet_delay");
  RoomRecord().awaitedAnimation = "a";  // not playing: would fire at once without the delay
  RoomRecord().timeoutFunction = "timeout";
  // One second of the delay is left, and the awaited animation is kept although its condition is
  // already met.
  Tick(1.0f);
  EXPECT_EQ(Count("timeout"), 0);
  EXPECT_EQ(RoomRecord().awaitedAnimation, "a");
  // 2.5 s in all, past the delay. The timeout also clears the awaited animation, so the same wait
  // cannot end a second time.
  Tick(1.5f);
  EXPECT_EQ(Count("timeout"), 1);
  EXPECT_EQ(RoomRecord().awaitedAnimation, "");
  RoomRecord().timeoutFunction.clear();
  Run("quiet_delay");
  // Three ticks are needed for a delay of 2: after the second, exactly 0 is left, and only the
  // third goes below it.
  for (int i = 0; i < 3; ++i) Tick(1.0f);
  EXPECT_FLOAT_EQ(RoomRecord().delay, -1.0f);
  EXPECT_EQ(Count("timeout"), 1);
}

// In Lua 0 / 0 is NaN and math.huge is infinity. Neither would ever count down to below zero, so
// the record must keep -1, with one log line for each.
TEST_F(LocationScripts, DelaysThatAreNotFiniteAreRefusedWithALogLine) {
  Enter();
  Run("bad_delays");
  EXPECT_FLOAT_EQ(RoomRecord().delay, -1.0f);
  EXPECT_EQ(Count("loc(room): a delay of"), 2) << LogText();
}

TEST_F(LocationScripts, TheMouseUpFunctionRunsOnceOnAReleaseWhileTheLocationActs) {
  Enter();
  Run("mouse_up");
  // While a minigame runs the location does not act.
  cPopupWindow minigame(cNameId("dice"), nullptr);
  // The window lives on the test's stack, so the game's pointer to it is taken back before the
  // test ends.
  game->SetCurrentMinigame(&minigame);
  // Press and release each get a frame of their own, so that the game sees the button go down
  // before it comes up.
  platform::InjectMouseButton(0, true);
  Tick(0.1f);
  platform::InjectMouseButton(0, false);
  Tick(0.1f);
  game->SetCurrentMinigame(nullptr);
  EXPECT_EQ(Count("up\n"), 0);
  // A release that came while the location could not act does not use up the function; it stays
  // stored for the next one.
  EXPECT_EQ(RoomRecord().mouseUpFunction, "up");
  platform::InjectMouseButton(0, true);
  Tick(0.1f);
  platform::InjectMouseButton(0, false);
  Tick(0.1f);
  // The second full click shows that the function was removed when it ran.
  platform::InjectMouseButton(0, true);
  Tick(0.1f);
  platform::InjectMouseButton(0, false);
  Tick(0.1f);
  EXPECT_EQ(Count("up\n"), 1);
  EXPECT_EQ(RoomRecord().mouseUpFunction, "");
}

TEST_F(LocationScripts, ADyingLocationRunsItsMouseUpFunctionButOpensNothing) {
  // With a working "dice" factory in place, the absence of a minigame must come from the
  // location's dying state and not from an unknown name. The factory is registered before the game
  // starts.
  minigames.push_back({"dice", [](const cNameId*, cGameObject* parent) -> cPopupWindow* {
    return new cPopupWindow(cNameId("dice"), parent);
  }});
  Enter();
  Run("dying");
  game->CloseAll();
  EXPECT_EQ(Count("last up\n"), 1);
  EXPECT_EQ(Count("up\n"), 1);  // "last up" itself: loc_call was ignored
  // loc_sub_loc returns nil here, and the script goes on to its last line instead of stopping with
  // an error.
  EXPECT_EQ(Count("opened nil"), 1);
  EXPECT_EQ(Count("closeup: load"), 0);
  EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
  EXPECT_EQ(Record()->mLocationRecords[cNameId("room")].runningMinigame, "");
  EXPECT_EQ(Record()->mLocationRecords[cNameId("room")].mouseUpFunction, "");
}

TEST_F(LocationScripts, SubLocationsOpenAboveTheInnermostOpenOneAndTheirHandlesWork) {
  Enter();
  // Unlocked first, so that the lock seen below comes from opening the close-up.
  game->SetMouseLock(false);
  Run("open");
  cGameLocation* closeup = room->GetOpenSubLocation();
  ASSERT_NE(closeup, nullptr);
  EXPECT_EQ(Count("sub " + std::to_string(closeup->GetHandle()) + "\n"), 1) << LogText();
  EXPECT_EQ(RoomRecord().subLocation, "closeup");
  EXPECT_TRUE(game->IsMouseLocked());
  EXPECT_TRUE(closeup->IsOpen());
  // Asked of the room again, the next one opens inside the close-up.
  Run("open_again");
  // The request carried the room's handle, yet the new close-up hangs below the first one and is
  // recorded under "closeup", not under "room".
  cGameLocation* inner = closeup->GetOpenSubLocation();
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetParentLocation(), closeup);
  EXPECT_EQ(Record()->mLocationRecords[cNameId("closeup")].subLocation, "closeup2");
  // A close-up's handle works with the location functions.
  room->GetScript()->QueueNumberArg(static_cast<int>(room->GetHandle()));
  // The handle travels as a string, and show_in turns it back with tonumber.
  room->GetScript()->QueueStringArg(std::to_string(closeup->GetHandle()));
  room->GetScript()->Call("show_in");
  EXPECT_FALSE(closeup->FindObject("lid")->IsVisible());
  // A scene that does not exist gives nil and leaves the script running.
  Run("open_missing");
  EXPECT_EQ(Count("missing nil"), 1);
  // Closing all of them leaves only the room; the old handles name nothing any more.
  const std::string stale = std::to_string(closeup->GetHandle());
  Run("close_all");
  EXPECT_EQ(RoomRecord().subLocation, "");
  EXPECT_EQ(room->GetOpenSubLocation(), nullptr);
  // Closed locations stay in the list for some frames. The limit of 20 frames, 2 s, keeps a
  // location that never goes from hanging the test.
  for (int i = 0; i < 20 && game->GetLocations().size() > 1; ++i) Frame(0.1f);
  EXPECT_EQ(game->GetLocations().size(), 1u);
  ClearLog();
  room->GetScript()->QueueNumberArg(static_cast<int>(room->GetHandle()));
  room->GetScript()->QueueStringArg(stale);
  room->GetScript()->Call("show_in");
  // The whole log is compared, so the stale handle must give this one line and nothing else.
  EXPECT_EQ(LogText(), "Location not found.\n");
}

TEST_F(LocationScripts, CloseStopsACloseUpButLeavesTheCurrentLocation) {
  Enter();
  // Given the current location's own handle, loc_close has no effect; it closes close-ups only.
  Run("close_me");
  EXPECT_TRUE(room->IsOpen());
  Run("open");
  cGameLocation* closeup = room->GetOpenSubLocation();
  ASSERT_NE(closeup, nullptr);
  closeup->CallFunction("close_me");  // the close-up's script has no such function
  EXPECT_TRUE(closeup->IsOpen());
  // The room's script closes the close-up: what counts is the handle passed, not whose script
  // makes the call.
  room->GetScript()->QueueNumberArg(static_cast<int>(closeup->GetHandle()));
  room->GetScript()->Call("close_me");
  EXPECT_FALSE(closeup->IsOpen());
}

TEST_F(LocationScripts, AddParentAddsARootOnceAndRecordsItsPathOnce) {
  Enter();
  // Enabled by hand first, so that finding it disabled at the end shows the effect of
  // loc_add_parent.
  room->FindObject("shelf\\jar")->SetEnabled(true);
  Run("parent");
  Run("parent");
  const std::vector<cGameObject*>& roots = room->GetObjectRoots();
  // The script names "shelf" twice and runs twice: four requests, one root and one recorded path.
  // The unknown "no_such" is not recorded.
  EXPECT_EQ(std::count(roots.begin(), roots.end(), room->FindByPath("shelf")), 1);
  EXPECT_EQ(Record()->mReattachedObjects[cNameId("room")], std::vector<std::string>{"shelf"});
  EXPECT_FALSE(room->FindObject("jar")->IsEnabled());
  // Once "shelf" is a root its child is found by its bare name, while the full path still leads to
  // the same object.
  EXPECT_EQ(room->FindObject("jar"), room->FindByPath("shelf\\jar"));
}

TEST_F(LocationScripts, ExitLockAndTheCursorObject) {
  Enter();
  Run("lock");
  EXPECT_TRUE(RoomRecord().exitLocked);
  // The lock reaches the player through the back object, which is disabled along with the record's
  // flag.
  EXPECT_FALSE(room->GetBack()->IsEnabled());
  Run("unlock");
  EXPECT_FALSE(RoomRecord().exitLocked);
  EXPECT_TRUE(room->GetBack()->IsEnabled());
  room->GetScript()->QueueNumberArg(static_cast<int>(room->GetHandle()));
  room->GetScript()->QueueStringArg("thing");
  room->GetScript()->Call("attach");
  EXPECT_EQ(room->GetCursorObject(), room->FindObject("thing"));
  room->GetScript()->QueueNumberArg(static_cast<int>(room->GetHandle()));
  // An empty name detaches the cursor object.
  room->GetScript()->QueueStringArg("");
  room->GetScript()->Call("attach");
  EXPECT_EQ(room->GetCursorObject(), nullptr);
}

TEST_F(LocationScripts, AmbientSoundsArePickedBySeedInTheSilencesAndNotDuringAMovie) {
  Enter();
  Run("ambient");
  // Above the easiest level no sparkle draws from the generator between the picks.
  Record()->mDifficulty = 1;
  // The script passes "s2" twice and the list keeps it once. That is why the picks below are taken
  // modulo 3 and not 4.
  EXPECT_EQ(RoomRecord().ambientSounds, (std::vector<std::string>{"s1", "s2", "s3"}));
  // Under a movie the countdown stands still, so nothing starts.
  game->GetMovieWindow()->Show();
  const float countdown = RoomRecord().ambientCountdown;
  Tick(0.1f);
  EXPECT_FALSE(Playing("s1") || Playing("s2") || Playing("s3"));
  EXPECT_FLOAT_EQ(RoomRecord().ambientCountdown, countdown);
  // The countdown has run out: the first frame of the hiding plays at once, and the first
  // draw of seed 1 is 41, 41 mod 3 = 2.
  game->GetMovieWindow()->Hide();
  // Seeded directly before the frames that may pick, since any draw in between would shift the
  // result.
  SRand(1);
  for (int i = 0; i < 20 && game->GetMovieWindow()->GetState() != cPopupWindow::kHidden; ++i) Frame(0.1f);
  EXPECT_TRUE(Playing("s3"));
  EXPECT_FALSE(Playing("s1") || Playing("s2"));
  // Starting a sound sets the countdown to the silence that is to follow it.
  EXPECT_FLOAT_EQ(RoomRecord().ambientCountdown, 10.0f);
  // While it plays the countdown waits; once it has ended, 10 s of silence come first.
  Tick(5.0f);
  EXPECT_FLOAT_EQ(RoomRecord().ambientCountdown, 10.0f);
  cSoundPtr s3;
  s3.SetByName("s3");
  // Stopped by hand, so that the silence begins at a known frame and does not depend on the length
  // of the sound.
  cSnd::Instance()->GetEffects().StopSound(s3.Get());
  // A stopped voice leaves its group at the group's next update; the one after that
  // lets the location release it.
  Tick(0.1f);
  Tick(0.1f);
  EXPECT_FALSE(Playing("s3"));
  // Together with the short ticks before it this is at most 8.7 s of silence, still short of 10.
  Tick(8.5f);
  EXPECT_FALSE(Playing("s1") || Playing("s2") || Playing("s3"));
  // The first draw of seed 2 is 45, 45 mod 3 = 0.
  SRand(2);
  // 8.5 s and 2 s make 10.5 s, past the end of the countdown, so this tick makes the pick.
  Tick(2.0f);
  EXPECT_TRUE(Playing("s1"));
  EXPECT_FALSE(Playing("s2") || Playing("s3"));
}

TEST_F(LocationScripts, SparklesLandOnVisibleEnabledRootChildrenWithoutSkip) {
  Enter();
  // The back object is a root child as well; disabled, it leaves exactly three candidates.
  room->GetBack()->SetEnabled(false);
  Frame(0.0f);  // the hierarchy takes the tree flags
  // thing, mover, box: seed 1 draws 41, 18467 and 6334, i.e. 2, 2 and 1 modulo 3.
  SRand(1);
  // The candidates are numbered in scene order: 0 is thing, 1 is mover, 2 is box.
  EXPECT_EQ(room->PickSparkleObject(), room->FindObject("box"));
  EXPECT_EQ(room->PickSparkleObject(), room->FindObject("box"));
  EXPECT_EQ(room->PickSparkleObject(), room->FindObject("mover"));
  std::set<cGameObject*> seen;
  for (int i = 0; i < 60; ++i) seen.insert(room->PickSparkleObject());
  // Compared as a whole set: each candidate must turn up, and the skipped rock, the hidden ghost
  // and the nested marks must not.
  EXPECT_EQ(seen, (std::set<cGameObject*>{room->FindObject("thing"), room->FindObject("mover"), room->FindObject("box")}));
  // Two candidates go by being disabled and the third by being hidden, so both conditions are
  // tested. With none left the pick is null.
  room->FindObject("thing")->SetEnabled(false);
  room->FindObject("mover")->SetEnabled(false);
  room->FindObject("box")->SetVisible(false);
  Frame(0.0f);
  EXPECT_EQ(room->PickSparkleObject(), nullptr);
}

TEST_F(LocationScripts, IsVisibleStopsAtTheFirstItemThatFails) {
  Enter();
  Run("visible");
  // In call order: no names gives 1, thing and box give 1, a missing first item gives 0, and the
  // hidden ghost gives 0 although box after it is visible. A missing item counts as not visible
  // and is not logged.
  EXPECT_NE(LogText().find("visible 1 1 0 0\n"), std::string::npos) << LogText();
  EXPECT_EQ(LogText().find("not found"), std::string::npos);
}

TEST_F(LocationScripts, ItemOperationsLogMissingItemsAndGoOn) {
  Enter();
  ClearLog();
  Run("show_missing");
  // The missing item does not stop the call, which still hides "thing". The two calls with handle
  // 0 leave a single line between them.
  EXPECT_EQ(LogText(), "loc(room): Item: 'nothing' not found\nLocation not found.\n");
  EXPECT_FALSE(room->FindObject("thing")->IsVisible());
  // Handle 0 names no location, so neither of those calls may touch the room's object: it stays
  // hidden and enabled.
  EXPECT_TRUE(room->FindObject("thing")->IsEnabled());
}

TEST_F(LocationScripts, ShowSpecialHidesTheMarksAboveTheEasiestLevel) {
  Enter();
  // Hidden first, so that its visibility afterwards comes from the call.
  room->FindObject("box")->SetVisible(false);
  Record()->mDifficulty = 0;
  Run("special");
  EXPECT_TRUE(room->FindObject("box")->IsVisible());
  EXPECT_TRUE(room->FindObject("box\\mark")->IsVisible());
  // The second call meets marks that are already shown and must hide them, while the box itself
  // stays visible.
  Record()->mDifficulty = 1;
  Run("special");
  EXPECT_TRUE(room->FindObject("box")->IsVisible());
  EXPECT_FALSE(room->FindObject("box\\mark")->IsVisible());
  EXPECT_FALSE(room->FindObject("box\\mark2")->IsVisible());
}

TEST_F(LocationScripts, FadeWithoutAPanelSetsTheVisibilityAtOnce) {
  Enter();
  cGamePanel* panel = game->GetGamePanel();
  // The panel is taken away for the call alone and put back before any check can end the test.
  game->SetGamePanel(nullptr);
  Run("fade");
  game->SetGamePanel(panel);
  cGameObject* thing = room->FindObject("thing");
  cGameObject* ghost = room->FindObject("ghost");
  EXPECT_FALSE(thing->IsVisible());
  EXPECT_TRUE(ghost->IsVisible());
  EXPECT_TRUE(ghost->HasColorOverride());
  // A fade that ends at once leaves the final colour of a fade-in, opaque white.
  EXPECT_EQ(ghost->GetColorOverride(), cColor(1, 1, 1, 1));
}

TEST_F(LocationScripts, FadeWithAPanelHandsTheItemsToItsFadeList) {
  Enter();
  cGamePanel* panel = game->GetGamePanel();
  ASSERT_NE(panel, nullptr);
  Run("fade");
  cGameObject* thing = room->FindObject("thing");
  cGameObject* ghost = room->FindObject("ghost");
  // One entry for each item, in the order of the calls: thing fades out, ghost fades in.
  ASSERT_EQ(panel->GetFades().size(), 2u);
  EXPECT_TRUE(panel->GetFades()[0].fadeOut);
  EXPECT_EQ(panel->GetFades()[0].object, thing);
  // An item that fades out is disabled at once, before it has disappeared.
  EXPECT_FALSE(thing->IsEnabled());
  EXPECT_FALSE(panel->GetFades()[1].fadeOut);
  EXPECT_EQ(panel->GetFades()[1].object, ghost);
  EXPECT_TRUE(ghost->IsVisible());
  // Visible from the start but with alpha 0, so the fade-in begins from full transparency.
  EXPECT_EQ(ghost->GetColorOverride(), cColor(1, 1, 1, 0));
  // The entries point at the room's objects, so they are settled while the room still exists.
  panel->RestoreAllFades();
}

TEST_F(LocationScripts, TheSparkleShowsThePanelsClickEffectOnTheEasiestLevelOnly) {
  Enter();
  cGamePanel* panel = game->GetGamePanel();
  ASSERT_NE(panel, nullptr);
  // With these three disabled, box is the only candidate, and the place of the sparkle is known
  // without seeding the generator.
  room->FindObject("thing")->SetEnabled(false);
  room->FindObject("mover")->SetEnabled(false);
  room->GetBack()->SetEnabled(false);
  cMatrix place;
  place.SetTranslation(cVector3(7.0f, 9.0f, 0.0f));
  room->FindObject("box")->SetLocalMatrix(place);
  // A frame of zero length brings the new local matrix into the world matrices without running the
  // timers down.
  Frame(0.0f);
  const cGameObject* effect = panel->GetClickEffect();
  Record()->mDifficulty = 1;
  room->ResetSparkleTimer();
  // Longer than the whole countdown of 1 s, so a timer that ran on this level would have moved the
  // effect.
  Tick(1.5f);
  EXPECT_NE(effect->GetWorldMatrix().m[3][0], 7.0f);
  Record()->mDifficulty = 0;
  Tick(0.5f);  // still 1 - 0.5 left: the hard level stopped the countdown
  EXPECT_NE(effect->GetWorldMatrix().m[3][0], 7.0f);
  // 0.5 s were left and 0.6 s pass, so the countdown ends and the effect moves to the box at (7,
  // 9).
  Tick(0.6f);
  EXPECT_FLOAT_EQ(effect->GetWorldMatrix().m[3][0], 7.0f);
  EXPECT_FLOAT_EQ(effect->GetWorldMatrix().m[3][1], 9.0f);
}

TEST_F(LocationScripts, AddDialogQueuesEachPairOnceTheShortFormUnderTheCurrentLocation) {
  Enter();
  Run("dialogs");
  // Three calls give two entries: the repeated "hello" is dropped, and the short form is stored
  // under "room".
  EXPECT_EQ(Record()->mDialogQueue,
            (std::list<cGameProfile::cStringPair>{{"room", "hello"}, {"shore", "bye"}}));
}

TEST_F(LocationScripts, GameDisableLogsItsNoticeWithoutALineBreak) {
  Enter();
  ClearLog();
  Run("disable");
  EXPECT_EQ(LogText(), "game_disable is obsolete. Please do not use this. Use loc_exit_lock instead.");
  // The notice does not replace the action: the current location is still disabled.
  EXPECT_FALSE(room->IsEnabled());
}

TEST_F(LocationScripts, ASnapshotOnlyBuildStartsNothingAndNeverBecomesCurrent) {
  Enter();
  // A copy taken beforehand, because the cellar's script asks for "room2" and that request must
  // leave no trace.
  const std::string toRun = Record()->mLocationToRun;
  Run("show_cellar");
  const std::string log = LogText();
  EXPECT_EQ(Count("cellar: load"), 1);
  for (const char* function : {"loc_game", "loc_play_snd", "game_location_run"})
    EXPECT_NE(log.find(std::string(function) + ": not run while a location is built for its snapshot\n"), std::string::npos)
        << function;
  EXPECT_EQ(Record()->mLocationToRun, toRun);
  EXPECT_EQ(game->GetCurrentMinigame(), nullptr);
  EXPECT_FALSE(Playing("s1"));
  EXPECT_EQ(game->GetCurrentLocation(), room);
  EXPECT_EQ(game->GetLocations().size(), 1u);
  // The short dialogue form saw the room as the current location, not the cellar.
  EXPECT_NE(std::find(Record()->mDialogQueue.begin(), Record()->mDialogQueue.end(),
                      cGameProfile::cStringPair("room", "cellar_talk")),
            Record()->mDialogQueue.end());
  // The mouse-up function waits for the real visit.
  EXPECT_EQ(Count("cellar: up"), 0);
  // The record keeps what the script stored, although the build that ran the script is gone.
  EXPECT_EQ(Record()->mLocationRecords[cNameId("cellar")].mouseUpFunction, "up");
  // Script showed the lamp; the call then hid it in the snapshot; unknown keys are not made.
  const cObjectStateMap& snapshot = Record()->mLocationSnapshots[cNameId("cellar")];
  // Checked before at(), which throws when the key is missing.
  ASSERT_EQ(snapshot.count("lamp"), 1u);
  EXPECT_FALSE(snapshot.at("lamp").visible);
  EXPECT_EQ(snapshot.count("no_such"), 0u);
  // A second call finds the snapshot and builds nothing.
  Run("show_cellar");
  // Still 1: the count covers both calls, as the log was not cleared between them.
  EXPECT_EQ(Count("cellar: load"), 1);
}

TEST_F(LocationScripts, ASnapshotOnlyBuildWithoutACurrentLocationStaysParentless) {
  // The call comes from the main script, which runs without any location having been entered.
  AddScript("main", "function show() game_show_object('cellar', true, 'lamp') end\n");
  CreateProfile(u"Tester");
  StartGame();
  ASSERT_TRUE(started);
  ASSERT_NE(game->GetMainScript(), nullptr);
  game->GetMainScript()->Call("show");
  EXPECT_EQ(Count("cellar: load"), 1);
  EXPECT_EQ(game->GetCurrentLocation(), nullptr);
  EXPECT_TRUE(game->GetLocations().empty());
  // The short dialogue form takes its location from the current one; with none it logs this line.
  EXPECT_NE(LogText().find("game_add_dialog: 'cellar_talk' needs a current location"), std::string::npos);
  EXPECT_TRUE(Record()->mLocationSnapshots[cNameId("cellar")].at("lamp").visible);
}

TEST_F(LocationScripts, ALocationBeingBuiltIsNotBuiltAgainForItsSnapshot) {
  Enter();
  // The vault's build starts the attic's, whose load asks for the vault again. That inner request
  // must reach the vault under construction; building it anew would repeat the cycle without end.
  Run("show_vault");
  EXPECT_EQ(Count("vault: load"), 1);
  EXPECT_EQ(Count("attic: load"), 1);
  EXPECT_FALSE(Record()->mLocationSnapshots[cNameId("vault")].at("chest").visible);
  EXPECT_FALSE(Record()->mLocationSnapshots[cNameId("attic")].at("trunk").visible);
  EXPECT_EQ(game->GetCurrentLocation(), room);
  // Both temporary builds are gone, and only the room is left in the list.
  EXPECT_EQ(game->GetLocations().size(), 1u);
}

// The same cycle, but entered by a real visit: the vault that the attic's load names is here the
// location being loaded for play.
TEST_F(LocationScripts, ALocationWhoseLoadingNamesItselfIsBuiltOnce) {
  CreateProfile(u"Tester");
  StartGame({"-location", "vault"});
  Frame();
  FinishLoads();
  Frame();
  ASSERT_NE(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(game->GetCurrentLocation()->GetName(), cNameId("vault"));
  EXPECT_EQ(Count("vault: load"), 1);
  EXPECT_EQ(Count("attic: load"), 1);
  // The live vault keeps its objects; the attic's snapshot took the change.
  EXPECT_FALSE(Record()->mLocationSnapshots[cNameId("attic")].at("trunk").visible);
}

}  // namespace
