// A location's load: built on the loader thread, bound and scripted on the main thread;
// and the looped sounds that the current location wants.
#include <string>

#include "GameTestSupport.h"
#include "platform/sys/sys.h"
#include "script/source/cScriptState.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/cGameLoader.h"

namespace {

class LocationLoad : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AddScene("room", "<object name=\"thing\"/>");
    AddScript("room", "note_thread(\"top\")\nfunction onLoadLocation(h) note_thread(\"load\") end\n");
    WriteFileText(mWork.File("game_pack/hint.wav"), ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/audio_pack/hint.wav"));
    mainThread = platform::CurrentThreadId();
  }
  void NoteThread(cScriptCall* call) {
    notes += call->state->GetString(1) + (platform::CurrentThreadId() == mainThread ? " main; " : " worker; ");
    notes += game->GetLocations().empty() ? "unmapped; " : "mapped; ";
  }
  void RegisterNoteThread() {
    cScriptServer::Instance()->RegisterFunction("note_thread", MakeDelegate(this, &LocationLoad::NoteThread));
  }
  void Enter() {
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    cScriptServer::Instance()->RegisterFunction("note_thread", MakeDelegate(this, &LocationLoad::NoteThread));
    Frame();
    EXPECT_TRUE(game->IsLocationLoadPending());
    FinishLoads();
    Frame();
    ASSERT_NE(game->GetCurrentLocation(), nullptr);
  }
  bool Playing(const char* name) {
    cSoundPtr sound;
    sound.SetByName(name);
    return sound && cSnd::Instance()->GetEffects().IsPlaying(sound.Get());
  }

  std::uint32_t mainThread = 0;
  std::string notes;
};

TEST_F(LocationLoad, TheScriptRunsOnTheMainThreadOnceTheLocationIsMapped) {
  Enter();
  EXPECT_EQ(notes, "top main; mapped; load main; mapped; ");
  cGameLocation* room = game->GetCurrentLocation();
  EXPECT_EQ(room->GetHandle(), 1u);
  EXPECT_EQ(game->FindLocation(1), room);
  EXPECT_EQ(room->GetParent(), cGameScene::Instance()->GetRoot());
  EXPECT_FALSE(game->IsLocationLoadPending());
}

// The movie fades the music out; once it has ended the location's track plays again.
TEST_F(LocationLoad, TheLocationsMusicComesBackWhenAMovieEnds) {
  Enter();
  Record()->mLocationRecords[cNameId("room")].musicTrack = "hint";
  cSoundPtr track;
  track.SetByName("hint");
  ASSERT_TRUE(track);
  game->PlayMovie("intro_sample");
  ASSERT_TRUE(game->GetMovieWindow()->IsOpen());
  EXPECT_FALSE(cSnd::Instance()->GetMusic().IsPlaying(track.Get()));
  // Without a "movie" animation the movie ends in its first working frame.
  for (int i = 0; i < 4 && game->GetMovieWindow()->IsOpen(); ++i) Frame();
  ASSERT_FALSE(game->GetMovieWindow()->IsOpen());
  EXPECT_TRUE(cSnd::Instance()->GetMusic().IsPlaying(track.Get()));
}

TEST_F(LocationLoad, AMissingLocationIsLoggedAndTheGameGoesBackToTheMenu) {
  CreateProfile(u"Tester");
  StartGame({"-location", "cellar"});
  Frame();
  EXPECT_FALSE(game->IsLocationLoadPending());
  EXPECT_NE(LogText().find("Location: cellar not found"), std::string::npos);
  EXPECT_TRUE(Record()->mLocationToRun.empty());
  EXPECT_FALSE(game->IsInGame());
  // The main menu's load ends here, so that its flag does not reach the next test.
  FinishLoads();
}

TEST_F(LocationLoad, TheAmbientListFollowsTheCurrentLocationsLoopedSounds) {
  Enter();
  Record()->mLocationRecords[cNameId("room")].loopedSounds = {"hint"};
  game->RequestAmbientRefresh();
  Frame();
  EXPECT_EQ(game->GetAmbientSounds(), std::vector<std::string>{"hint"});
  EXPECT_TRUE(Playing("hint"));
  Record()->mLocationRecords[cNameId("room")].loopedSounds.clear();
  game->RequestAmbientRefresh();
  Frame();
  EXPECT_TRUE(game->GetAmbientSounds().empty());
  Frame();  // a stopped voice leaves its group at the group's next update
  EXPECT_FALSE(Playing("hint"));
  Record()->mLocationRecords[cNameId("room")].loopedSounds = {"hint"};
  game->RequestAmbientRefresh();
  Frame();
  game->StopGameSounds();
  EXPECT_TRUE(game->GetAmbientSounds().empty());
  Frame();
  EXPECT_FALSE(Playing("hint"));
}

TEST_F(LocationLoad, AnOpenCloseUpsLoopedSoundsPlayBesideItsLocationsUntilItCloses) {
  AddScene("closeup", "<object name=\"lid\"/>");
  AddScript("closeup", "");
  WriteFileText(mWork.File("game_pack/drip.wav"), ReadFileText(mWork.File("game_pack/hint.wav")));
  Enter();
  cGameLocation* room = game->GetCurrentLocation();
  Record()->mLocationRecords[cNameId("room")].loopedSounds = {"hint"};
  Record()->mLocationRecords[cNameId("closeup")].loopedSounds = {"drip", "hint"};
  Record()->mLocationRecords[cNameId("room")].subLocation = "closeup";
  cGameLocation* closeup = room->CreateSubLocation();
  ASSERT_NE(closeup, nullptr);
  Frame();
  EXPECT_EQ(game->GetAmbientSounds(), (std::vector<std::string>{"hint", "drip"}));
  EXPECT_TRUE(Playing("drip"));
  room->CloseAll();
  for (int i = 0; i < 20 && game->GetLocations().size() > 1; ++i) Frame();
  ASSERT_EQ(game->GetLocations().size(), 1u);
  Frame();
  EXPECT_EQ(game->GetAmbientSounds(), std::vector<std::string>{"hint"});
  Frame();
  EXPECT_FALSE(Playing("drip"));
  EXPECT_TRUE(Playing("hint"));
}

TEST_F(LocationLoad, ALocationAndAComicPageLoadAtOnceAndBothComplete) {
  AddScene("page_1", "<object name=\"picture\"/>");
  AddScene("item_found", "<object name=\"ok\" marker=\"*\"/>");
  // A window from the location's top level meets a scene that another load also fills.
  AddScript("room", "note_thread(\"top\")\ngame_items_found(\"key\")\n"
                    "function onLoadLocation(h) note_thread(\"load\") end\n");
  CreateProfile(u"Tester");
  StartGame({"-location", "room"});
  RegisterNoteThread();
  cGameObject* page = nullptr;
  struct cPageSink {
    cGameObject** page;
    void Done(cGameObject* object) { *page = object; }
  } sink{&page};
  Frame();
  EXPECT_TRUE(game->IsLocationLoadPending());
  // The page starts while the location's task is alive: both hold the loading flag.
  new cComicPageLoader(cNameId("page_1"), cGameScene::Instance()->GetRoot(), MakeDelegate(&sink, &cPageSink::Done),
                       false);
  // The loading flag is one for both tasks: the first to end clears it, so wait for each.
  StepUntil([&]() { return !game->IsLocationLoadPending() && page; }, [this]() { Frame(); });
  FinishLoads();
  Frame();
  ASSERT_NE(game->GetCurrentLocation(), nullptr) << LogText();
  EXPECT_NE(page, nullptr);
  EXPECT_EQ(notes.substr(0, 10), "top main; ");
  EXPECT_FALSE(game->IsLocationLoadPending());
}

// The game ends while its location loads: no task outlives it holding the loading flag,
// whatever the task had come to.
enum class LoadMoment { kBeforeItsStep, kWhileItBuilds, kWithItsObjectQueued };

class GameEndDuringALoad : public LocationLoad, public ::testing::WithParamInterface<LoadMoment> {};

TEST_P(GameEndDuringALoad, LeavesNoTaskAndNoLoadingFlag) {
  CreateProfile(u"Tester");
  StartGame({"-location", "room"});
  RegisterNoteThread();
  Frame();
  ASSERT_TRUE(game->IsLocationLoadPending());
  ASSERT_GT(cGameLoader::LiveCount(), 0);
  if (GetParam() == LoadMoment::kBeforeItsStep) cThread::StopAll();
  if (GetParam() == LoadMoment::kWithItsObjectQueued) {
    PollUntil([]() { return cGameScene::Instance()->GetQueuedCount() > 0; });
    ASSERT_GT(cGameScene::Instance()->GetQueuedCount(), 0);
  }
  game->CloseAll();
  game.reset();
  EXPECT_EQ(cGameLoader::LiveCount(), 0);
  EXPECT_FALSE(IsSceneLoading());
  // What arrives now completes nothing: its task is gone.
  cGameScene::Instance()->Update(0.0f);
  EXPECT_EQ(cGameLoader::LiveCount(), 0);
  EXPECT_FALSE(IsSceneLoading());
}

INSTANTIATE_TEST_SUITE_P(Game, GameEndDuringALoad,
                         ::testing::Values(LoadMoment::kBeforeItsStep, LoadMoment::kWhileItBuilds,
                                           LoadMoment::kWithItsObjectQueued),
                         [](const ::testing::TestParamInfo<LoadMoment>& info) {
                           switch (info.param) {
                             case LoadMoment::kBeforeItsStep: return std::string("BeforeItsStep");
                             case LoadMoment::kWhileItBuilds: return std::string("WhileItBuilds");
                             case LoadMoment::kWithItsObjectQueued: break;
                           }
                           return std::string("WithItsObjectQueued");
                         });

}  // namespace
