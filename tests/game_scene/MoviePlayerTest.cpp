// The movie player: the sample movie through the scene with its sound and subtitles,
// subtitle fades, the skip hint, declared animations, and playing without a sound device.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "platform/input/input.h"
#include "game_scene/source/object/cMoviePlayer.h"
#include "game_scene/source/object/cMovieRenderer.h"
#include "game_scene/source/object/cSceneResource.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "basic/source/win32/Strings.h"
#include "graphics/GraphicsTestSupport.h"
#include "platform/audio/audio.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "sound/source/dsound/cDirectSound8.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundStreamResource.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "support/CommaLocale.h"
#include "tools/MovieWriter.h"
#include "video/source/cMovieStream.h"
#include "video/source/cOggFile.h"

namespace {

// Fixture with two ways to get a player: OpenSampleScene builds it from the sample description,
// OpenClip from a movie generated on the spot. A test calls one of them before it uses scene,
// mPlayer or mLine, and calls StartSound, if it needs it, before that.
class MoviePlayerTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    // With a frame time of 0 nothing advances until a test says so.
    cWin32Data::Instance()->SetFrameTime(0.0f);
  }
  // The player goes first, while the graphics it draws with still exist, and the texts are
  // released before the base class shuts down. Audio mode, input, focus and cursor position are
  // global to the platform layer, so they are put back for the next test.
  void TearDown() override {
    if (mPlayer) delete mPlayer;
    mTexts.Reset();
    GraphicsTest::TearDown();
    platform::SetAudioMode(platform::AudioMode::Device);
    platform::ResetInputForTests();
    platform::SetTestFocus(-1);
    platform::ClearInjectedCursorPosition();
  }

  // The sound service on an output that the test drains; its thread stays stopped.
  void StartSound(platform::AudioMode mode) {
    // The mode must be set before the first use of the sound service, which opens its output then.
    // Without a device there may be no output object, hence the check. With the thread stopped,
    // sound data moves only when a test asks for it.
    platform::SetAudioMode(mode);
    cSnd::Instance();
    if (cDirectSound8::Get()) cDirectSound8::Get()->StopStreaming();
  }

  // The sample data's scene "movie_scene" under the root, with a subtitle line.
  void OpenSampleScene() {
    // Registered first, because the type's creator is looked up further down.
    RegisterMoviePlayer();
    scene = cGameScene::Instance();
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack"));
    mTexts.SetByName("movie_texts");
    ASSERT_TRUE(mTexts);
    // Subtitle titles are paths to phrases, so the texts have to be in the manager before a video
    // brings its subtitles in.
    cTextManager::Instance()->AddTexts(*mTexts);
    cResourcePtr<cSceneResource> description;
    description.SetByName("movie_scene");
    ASSERT_TRUE(description && description->GetRoot());
    // at() throws on an empty description, where an index would read past the end.
    const cSceneDescription& window = description->GetRoot()->children.at(0);
    cObjectCreator creator = scene->FindCreator(window.type);
    ASSERT_NE(creator, nullptr);
    cGameObject* object = creator(&window, scene->GetRoot());
    object->ApplyDescription(&window);
    // The cast below is unchecked and holds only if the creator really made a movie player.
    ASSERT_EQ(object->GetTypeId(), GetMoviePlayerTypeId());
    mPlayer = static_cast<cMoviePlayer*>(object);
    // Small on the screen: the software rasteriser draws every pixel by hand.
    cMatrix local;
    local.SetTranslationScale(cVector3(512, 384, 0), cVector3(128, 96, 1));
    mPlayer->SetLocalMatrix(local);
    mLine = static_cast<cText*>(mPlayer->GetSubtitleText());
    ASSERT_NE(mLine, nullptr) << "the description's subtitle line";
    mPlayer->SetVisible(true);
  }

  // A movie and its subtitle table in a folder of their own.
  void OpenClip(const std::string& subtitles) {
    RegisterMoviePlayer();
    scene = cGameScene::Instance();
    movie_writer::MovieParams params;
    // Without sound there is no audio clock, so the tests can place the movie at an exact time.
    params.sound = false;
    params.seconds = 6;
    std::vector<std::uint8_t> bytes = movie_writer::WriteMovie(params);
    std::FILE* file = std::fopen(mFolder.File("clip.ogv").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // The subtitle file is found through the video's name: "clip" goes with "clip_subtitle.xml".
    WriteFileText(mFolder.File("clip_subtitle.xml"), "<subtitles>" + subtitles + "</subtitles>");
    WriteFileText(mFolder.File("clip_texts.resource"),
                  "<texts><resource name=\"clip_texts\" type=\"texts\"><chapter name=\"clip\"><section name=\"lines\">"
                  "<phrase name=\"one\" text=\"one\"/><phrase name=\"two\" text=\"two\"/>"
                  "</section></chapter></resource></texts>");
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mFolder.Path()));
    mTexts.SetByName("clip_texts");
    ASSERT_TRUE(mTexts);
    cTextManager::Instance()->AddTexts(*mTexts);
    mPlayer = new cMoviePlayer(cNameId("player"), scene->GetRoot());
    // Giving the animation a speed is also what declares it. An animation that was not declared
    // does not play.
    mPlayer->GetAnimationController().SetSpeed(cNameId("movie"), 1.0f);
    mLine = new cText(cNameId("line"), mPlayer);
    // BindChildren finds the subtitle line by this marker, so the marker has to be set before the
    // call. The video comes last, when line and texts are both in place.
    mLine->SetMarkerId(cNameId("subtitle"));
    mPlayer->BindChildren();
    mPlayer->GetProperties().Get("video").SetString("clip");
  }

  // Puts the movie at time t (no sound: the frame clock is the picture time).
  void SetMovieTime(double t) {
    cOggFile* ogg = cMovieStream::GetOggFile(mPlayer->GetRenderer()->GetPlayback().GetCursor());
    ASSERT_NE(ogg, nullptr);
    ogg->clock = t;
    ogg->SyncClock();
    // A step of 0 s shows the picture and subtitle for the new time without moving past it.
    mPlayer->Update(0.0f);
  }

  std::string LineText() const { return WideToUtf8String(mLine->GetTextVisual()->GetText()); }

  std::vector<std::uint32_t> Frame(float dt) {
    // The same step goes to the global frame time and to the scene. If they differed, code that
    // reads one would drift from code that reads the other.
    cWin32Data::Instance()->SetFrameTime(dt);
    scene->Update(dt);
    mGraphics->BeginFrame();
    scene->Render();
    // The pixels are read after drawing but before the frame is ended.
    std::vector<std::uint32_t> pixels = Read();
    mGraphics->EndFrame();
    return pixels;
  }

  LogCapture mLog;
  TempFolder mFolder;
  cGameScene* scene = nullptr;
  // Deleted in TearDown. The line below is a child of the player and is not deleted separately.
  cMoviePlayer* mPlayer = nullptr;
  cText* mLine = nullptr;
  cResourcePtr<cTextsResource> mTexts;
};

// Video compression is lossy, so each channel may be off by up to 14. Alpha is ignored.
void ExpectColour(std::uint32_t pixel, const movie_writer::Rgb& want, const std::string& where) {
  EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), want[0], 14) << where;
  EXPECT_NEAR(static_cast<int>((pixel >> 8) & 0xFF), want[1], 14) << where;
  EXPECT_NEAR(static_cast<int>(pixel & 0xFF), want[2], 14) << where;
}

TEST_F(MoviePlayerTest, PlaysTheSampleMovieWithItsSoundAndSubtitles) {
  StartSound(platform::AudioMode::PullOnly);
  ASSERT_NE(cDirectSound8::Get(), nullptr);
  OpenSampleScene();
  mPlayer->GetProperties().Get("video").SetString("intro_sample");
  ASSERT_EQ(mPlayer->GetSubtitles().size(), 2u);
  EXPECT_EQ(mPlayer->GetSubtitles()[0].title, u"The fields change every second.");

  mPlayer->GetAnimationController().Play(cNameId("movie"));
  cMoviePlayback& playback = mPlayer->GetRenderer()->GetPlayback();
  ASSERT_NE(playback.GetVoice(), nullptr) << "the sound plays on a voice";
  EXPECT_TRUE(mPlayer->GetAnimationController().IsPlaying(cNameId("movie")));

  const movie_writer::MovieParams params;  // what the sample generator made
  const float dt = 1.0f / 12;
  std::int64_t loudest = 0;
  // 3675 sample frames are a twelfth of a second at 44100 Hz, with two channels each. This matches
  // dt, so sound and picture advance by the same amount per pass.
  std::vector<std::int16_t> mixed(3675 * 2);
  std::string firstLine;
  int frame = 0;
  // The limit of 60 passes turns a movie that never ends into a failed test and not an endless
  // loop.
  for (; frame < 60 && mPlayer->GetAnimationController().IsPlaying(cNameId("movie")); ++frame) {
    // The device plays a twelfth of a second, then the streaming thread's pass refills.
    cDirectSound8::Get()->GetOutput()->Mix(mixed.data(), 3675);
    cDirectSound8::Get()->StreamPass();
    for (std::int16_t s : mixed) loudest = std::max<std::int64_t>(loudest, std::abs(static_cast<int>(s)));
    std::vector<std::uint32_t> pixels = Frame(dt);
    float t = mPlayer->GetRenderer()->GetTime();
    // Away from the changes of the fields, the picture shows the second's colours.
    float within = t - std::floor(t);
    // Only the middle half of each second is compared: t = 1.4 gives 0.4 and is checked against
    // second 1, while t = 1.9 is skipped. Times from 3 s on are past the last field.
    if (within > 0.25f && within < 0.75f && t < 3.0f) {
      int second = static_cast<int>(t);
      // The player is 128 units wide around x = 512, so 32 to either side is the middle of the
      // left and right fields.
      ExpectColour(At(pixels, 512 - 32, 384), movie_writer::FieldColour(params, second, 0), "left at " + std::to_string(t));
      ExpectColour(At(pixels, 512 + 32, 384), movie_writer::FieldColour(params, second, 1), "right at " + std::to_string(t));
    }
    // The window of 0.2 s is wider than two steps of 1/12 s, so at least one frame falls into it.
    if (t > 0.9f && t < 1.1f) firstLine = LineText();
  }
  // Three seconds at 12 steps a second are 36 passes. The bounds leave room for buffering at both
  // ends.
  EXPECT_GT(frame, 30) << "the movie runs about three seconds";
  EXPECT_LT(frame, 50) << "and ends with its data";
  EXPECT_FALSE(mPlayer->GetAnimationController().IsPlaying(cNameId("movie")));
  // The audio clock and the picture clock agree at the end.
  EXPECT_NEAR(mPlayer->GetRenderer()->GetTime(), 3.0f, 0.2f);
  // The next update stops the playback and lets the voice go.
  Frame(dt);
  EXPECT_FALSE(playback.IsPlaying());
  EXPECT_EQ(playback.GetVoice(), nullptr);
  EXPECT_GT(loudest, 8000) << "the tone was heard";
  EXPECT_EQ(firstLine, "The fields change every second.");
  // After the last entry the last line stays.
  EXPECT_EQ(LineText(), "And the tone plays on.");
}

TEST_F(MoviePlayerTest, SubtitlesFadeInAndOutAndTheEarlierEntryWins) {
  OpenClip(
      "<line start=\"2.0\" end=\"5.0\" title=\"clip\\lines\\one\"/>"
      "<line start=\"4.0\" end=\"5.8\" title=\"clip\\lines\\two\"/>");
  ASSERT_EQ(mPlayer->GetSubtitles().size(), 2u);
  EXPECT_FLOAT_EQ(mPlayer->GetSubtitles()[0].start, 2.0f);
  mPlayer->GetAnimationController().Play(cNameId("movie"));
  EXPECT_EQ(LineText(), "");
  // Fades take 0.5 s: at 2.25 the first line is at 0.25 / 0.5 = 0.5, at 4.9 it is at 0.1 / 0.5 =
  // 0.2. At 4.5 both entries apply and the first one wins. At 5.9, past the last end, the second
  // line keeps the 0.6 it had at 5.5.
  const struct {
    double t;
    float alpha;
    const char* text;
  } kCases[] = {{1.0, 0.0f, ""}, {2.25, 0.5f, "one"}, {3.0, 1.0f, "one"}, {4.5, 1.0f, "one"},
                {4.9, 0.2f, "one"}, {5.5, 0.6f, "two"}, {5.9, 0.6f, "two"}};
  for (const auto& c : kCases) {
    SetMovieTime(c.t);
    EXPECT_NEAR(mPlayer->GetSubtitleAlpha(), c.alpha, 1e-4) << c.t;
    EXPECT_EQ(LineText(), c.text) << c.t;
    // Before the first entry the line keeps its own colour.
    if (*c.text) {
      EXPECT_NEAR(mLine->GetColor().a, c.alpha, 1e-4) << c.t;
      // The fade touches alpha alone and leaves the colour as it was.
      EXPECT_EQ(mLine->GetColor().r, 1.0f);
    }
  }
}

TEST_F(MoviePlayerTest, SubtitleTimesIgnoreTheLocale) {
  // A locale with a decimal comma would read "2.5" as 2 through the C library.
  {
    // The comma locale lasts until the end of this block. OpenClip has to be inside it, because
    // setting the video there is what reads the times.
    CommaLocale comma(LC_NUMERIC);
    ASSERT_TRUE(comma.Active()) << comma.Error();
    OpenClip("<line start=\"2.5\" end=\"4.75\" title=\"clip\\lines\\one\"/><line title=\"clip\\lines\\two\"/>");
  }
  ASSERT_EQ(mPlayer->GetSubtitles().size(), 2u);
  EXPECT_FLOAT_EQ(mPlayer->GetSubtitles()[0].start, 2.5f);
  EXPECT_FLOAT_EQ(mPlayer->GetSubtitles()[0].end, 4.75f);
  // Missing times read as 0.
  EXPECT_EQ(mPlayer->GetSubtitles()[1].start, 0.0f);
  EXPECT_EQ(mPlayer->GetSubtitles()[1].end, 0.0f);
}

TEST_F(MoviePlayerTest, SkipIsIgnoredForTheFirstThreeSeconds) {
  OpenClip("");
  auto* skip = new cGameObject(cNameId("skip"), mPlayer);
  skip->SetMarkerId(cNameId("skip"));
  // OpenClip has already bound the children it knew, so the new skip control needs another call
  // before its clicks reach the player.
  mPlayer->BindChildren();
  mPlayer->GetAnimationController().Play(cNameId("movie"));
  const cNameId movie("movie"), click("on_click");
  // 29 steps of 0.1 s make 2.9 s, just short of the limit. The 0.15 s further down takes it to
  // 3.05 s.
  for (int i = 0; i < 29; ++i) mPlayer->Update(0.1f);
  EXPECT_FALSE(mPlayer->IsHintShown());
  skip->FireEvent(click);
  EXPECT_TRUE(mPlayer->GetAnimationController().IsPlaying(movie)) << "a click before the hint is ignored";
  mPlayer->Update(0.15f);
  EXPECT_TRUE(mPlayer->IsHintShown());
  skip->FireEvent(click);
  EXPECT_FALSE(mPlayer->GetAnimationController().IsPlaying(movie));
  // Setting the video again starts the hint over.
  mPlayer->SetVideo("clip");
  EXPECT_FALSE(mPlayer->IsHintShown());
}

TEST_F(MoviePlayerTest, CursorShowsAgainOverTheSkipHint) {
  OpenSampleScene();
  // The software cursor of the sample data, hidden while the movie starts, as the game does.
  cCursor* cursor = cCursor::Instance();
  cursor->SetSystemCursor(false);
  cursor->LoadSoftwareCursors(cNameId("cursors"));
  cursor->Define(cNameId("cursor"), cNameId(), cNameId(), 1.0f);
  cursor->SetCursor(cNameId("cursor"));
  cGameObject* shape = cursor->GetCurrentSoftware();
  ASSERT_NE(shape, nullptr);
  cursor->Show(false);
  mPlayer->GetProperties().Get("video").SetString("intro_sample");
  mPlayer->GetAnimationController().Play(cNameId("movie"));

  // The mouse rests on the skip control.
  cGameObject* skip = mPlayer->FindDescendantByMarker("skip");
  ASSERT_NE(skip, nullptr);
  // Gives the window focus for the test, so that the injected mouse position counts.
  platform::SetTestFocus(1);
  const cVector3 hint(skip->GetWorldMatrix().m[3][0], skip->GetWorldMatrix().m[3][1], 0);
  // The scene's y grows upwards from the bottom and the cursor's downwards from the top, so y is
  // mirrored in the height of 768.
  platform::InjectCursorPosition(hint.x, 768 - hint.y);
  // The steps add up to 1.0, 2.9, 3.1 and 4.1 s, so the hint and the cursor must appear with the
  // third.
  const struct {
    float dt;
    bool shown;
  } steps[] = {{1.0f, false}, {1.9f, false}, {0.2f, true}, {1.0f, true}};
  for (const auto& step : steps) {
    // Input is read first, then handed to the scene, and only then does time advance, so each step
    // works with the current mouse position.
    cWin32Input::Instance()->Update(step.dt);
    scene->ProcessInput();
    scene->Update(step.dt);
    EXPECT_EQ(mPlayer->IsHintShown(), step.shown);
    EXPECT_EQ(cursor->IsShown(), step.shown);
    EXPECT_EQ(shape->IsVisible(), step.shown);
  }
  // Drawn where the mouse is, over the hint.
  EXPECT_NEAR(shape->GetWorldMatrix().m[3][0], hint.x, 1.0f);
  EXPECT_NEAR(shape->GetWorldMatrix().m[3][1], hint.y, 1.0f);
}

TEST_F(MoviePlayerTest, OnlyDeclaredAnimationsPlayAndAnEmptyVideoKeepsTheMovie) {
  OpenClip("<line start=\"0\" end=\"1\" title=\"clip\\lines\\one\"/>");
  cMoviePlayback& playback = mPlayer->GetRenderer()->GetPlayback();
  cSoundStreamResource* movie = playback.GetStreamResource();
  ASSERT_NE(movie, nullptr);
  mPlayer->GetAnimationController().Play(cNameId("intro"));
  EXPECT_FALSE(playback.IsPlaying());
  // An empty name clears the subtitles but leaves the loaded movie and its texture in place,
  // unlike an unknown name, which drops both.
  mPlayer->GetProperties().Get("video").SetString("");
  EXPECT_TRUE(mPlayer->GetSubtitles().empty());
  EXPECT_EQ(playback.GetStreamResource(), movie);
  EXPECT_NE(playback.GetTexture(), nullptr);
  // A name that names no movie: nothing plays, nothing is drawn, the movie is over at once.
  mPlayer->SetVideo("no_such_movie");
  EXPECT_EQ(playback.GetStreamResource(), nullptr);
  EXPECT_EQ(playback.GetTexture(), nullptr);
  mPlayer->GetAnimationController().Play(cNameId("movie"));
  EXPECT_FALSE(mPlayer->GetAnimationController().IsPlaying(cNameId("movie")));
}

TEST_F(MoviePlayerTest, WithoutASoundDeviceTheMoviePlaysSilentlyToItsLastFrame) {
  StartSound(platform::AudioMode::NoDevice);
  OpenSampleScene();
  mPlayer->SetVideo("intro_sample");
  mPlayer->GetAnimationController().Play(cNameId("movie"));
  cMoviePlayback& playback = mPlayer->GetRenderer()->GetPlayback();
  // No device means no voice, and the movie then has to run on the frame time.
  EXPECT_EQ(playback.GetVoice(), nullptr);
  ASSERT_TRUE(playback.HasDemuxer());
  int frame = 0;
  for (; frame < 80 && mPlayer->GetAnimationController().IsPlaying(cNameId("movie")); ++frame) Frame(1.0f / 12);
  // At 12 frames a second the 3 s need at least 36 frames, and a few more are allowed for the end
  // to be noticed.
  EXPECT_GE(frame, 36);
  EXPECT_LT(frame, 45);
  // The end of the animation comes first; the playback itself stops in the update after it.
  Frame(1.0f / 12);
  EXPECT_FALSE(playback.IsPlaying());
}

}  // namespace
