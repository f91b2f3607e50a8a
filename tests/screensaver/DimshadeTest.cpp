// Dimshade in this process: the framework's switches, the scene shown in the saver window,
// the end on injected input, and the starts that have nothing to show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/gfx/gfx.h"
#include "platform/input/input.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"
#include "screensaver/ModulePath.h"
#include "screensaver/ScreenSaverFramework.h"
#include "support/ServicesTest.h"

namespace {

// The colours of the sample pack "screen_svr_1": the shade over the screen, the lamp in its middle.
constexpr std::uint32_t kShade = 0xFF3366CCu;
constexpr std::uint32_t kLamp = 0xFFFFCC33u;
// A run that has not ended by then has hung: it is closed, and the test fails.
constexpr int kPassLimit = 4000;

// What WatchPass records about a run and what a test wants done during it. The hook is handed
// nothing but the window, so both sides meet in gWatch. It must be replaced before each run: a
// sceneSeen left at true would skip the search for the scene and count from a pass of the old run.
struct Watch {
  int passes = 0;
  int passesWithWindow = 0;
  bool sceneSeen = false;
  int seenAtPass = -1;
  bool overrun = false;
  // Called on each pass once the scene was seen, with the passes since then.
  std::function<void(platform::WindowHandle, int)> act;
};
Watch gWatch;

// Runs on each pass of the saver's loop. It first waits until the scene is really on the window,
// and from the next pass on calls act, so that injected input cannot end a run before there was
// something to see.
void WatchPass(platform::WindowHandle window) {
  ++gWatch.passes;
  if (!window) return;
  ++gWatch.passesWithWindow;
  // Checked before the search for the scene, so that a run which never shows it is ended as well.
  if (gWatch.passes > kPassLimit) {
    gWatch.overrun = true;
    platform::PostMessage(window, platform::WindowMessage::Close, 0, 0);
    return;
  }
  if (!gWatch.sceneSeen) {
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0, height = 0;
    // Not readable or still too small: try again on the next pass. The minimum size also keeps
    // both indices below inside the buffer.
    if (!platform::ReadWindowForTests(window, &pixels, &width, &height) || width < 16 || height < 16) return;
    // Pixels are stored row by row. In a window of 1024 x 768 the middle is 384 * 1024 + 512 =
    // 393728, and the point (5, 5) near the corner is 5 * 1024 + 5 = 5125.
    if (pixels[(height / 2) * width + width / 2] == kLamp && pixels[5 * width + 5] == kShade) {
      gWatch.sceneSeen = true;
      gWatch.seenAtPass = gWatch.passes;
    }
    return;
  }
  // The first call passes 1, and the number grows by one on each pass, so a test that compares
  // with == acts exactly once.
  if (gWatch.act) gWatch.act(window, gWatch.passes - gWatch.seenAtPass);
}

// Sets up a run without real input: fixed screen size, focus and cursor, error boxes recorded, and
// the pass hook in place. These settings belong to the process and not to the test, so whatever
// SetUp changes has to be undone in TearDown.
class DimshadeTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    mFolder = GetCurrentFolder();
    // The single-instance lock of this test only.
    const char* runtime = getenv("XDG_RUNTIME_DIR");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned. If
    // the variable was not set, mRuntime stays empty and TearDown removes the variable again.
    if (runtime) mRuntime = runtime;
    setenv("XDG_RUNTIME_DIR", mTemp.Path().c_str(), 1);
    platform::SetTestScreenSize(1024, 768);
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    platform::InjectCursorPosition(200, 200);
    platform::SetTestRecordErrorBoxes(true);
    gWatch = Watch();
    SetSaverPassHookForTesting(&WatchPass);
  }
  void TearDown() override {
    SetSaverPassHookForTesting(nullptr);
    gWatch = Watch();
    platform::SetTestRecordErrorBoxes(false);
    platform::ClearInjectedCursorPosition();
    platform::SetTestFocus(-1);
    platform::ResetInputForTests();
    platform::SetTestScreenSize(0, 0);
    platform::SetTestDeviceCreationFailures(0);
    if (mRuntime.empty()) unsetenv("XDG_RUNTIME_DIR");
    else setenv("XDG_RUNTIME_DIR", mRuntime.c_str(), 1);
    ServicesTest::TearDown();
    SetCurrentFolder(mFolder);
  }

  // The program's run; first the quit that the window service of an earlier run left posted.
  int Run(const std::string& commandLine) {
    // PeekMessage only looks at the queue; it is GetMessage that takes the message out and lets
    // the loop end.
    platform::Message stale;
    while (platform::PeekMessage(&stale)) platform::GetMessage(&stale);
    return ScreenSaverMain(commandLine);
  }

  std::string mFolder;
  std::string mRuntime;
};

// The switch may start with / or -, in either case of letter, and a number after a space or colon
// does not change the mode. It has to be the whole word: "/save" is not "/s", and "s" without its
// mark is unknown. A blank line runs the saver.
TEST(SaverMode, ComesFromTheFirstSwitch) {
  struct {
    const char* line;
    SaverMode mode;
  } cases[] = {
      {"", SaverMode::Run},          {"  ", SaverMode::Run},           {"/s", SaverMode::Run},
      {"-S", SaverMode::Run},        {"/c", SaverMode::Configure},     {"/C:4711", SaverMode::Configure},
      {"/p 4711", SaverMode::Preview}, {"/l 4711", SaverMode::Preview}, {"/a 4711", SaverMode::ChangePassword},
      {"/x", SaverMode::Unknown},    {"s", SaverMode::Unknown},        {"/", SaverMode::Unknown},
      {"/save", SaverMode::Unknown},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseSaverMode(c.line), c.mode) << '"' << c.line << '"';
}

TEST_F(DimshadeTest, ConfigureSaysThereIsNothingToSetAndStartsNothing) {
  EXPECT_EQ(Run("/c"), 0);
  // SetUp has error boxes recorded, and the record joins caption and text with a bar.
  EXPECT_EQ(platform::LastErrorBoxForTests(), std::string(kNoOptionsCaption) + "|" + kNoOptionsText);
  EXPECT_FALSE(cWin32Data::IsCreated());
  EXPECT_EQ(gWatch.passes, 0);
}

TEST_F(DimshadeTest, PreviewPasswordAndUnknownSwitchesEndAtOnce) {
  EXPECT_EQ(Run("/p 4711"), 0);
  EXPECT_EQ(Run("/a"), 0);
  EXPECT_EQ(Run("/x"), 2);
  EXPECT_EQ(gWatch.passes, 0) << "no saver window, no loop";
  EXPECT_FALSE(cWin32Data::IsCreated());
  EXPECT_EQ(platform::LastErrorBoxForTests(), "");
}

TEST_F(DimshadeTest, ShowsItsSceneInTheSaverWindowUntilAKeyGoesDown) {
  gWatch.act = [](platform::WindowHandle, int since) {
    if (since == 3) platform::InjectKey(0x39, true);  // space
  };
  // Run returns once the loop has ended. If the key were ignored, the pass limit would close the
  // window and the overrun check below would fail.
  EXPECT_EQ(Run("/s"), 0);
  EXPECT_TRUE(gWatch.sceneSeen);
  EXPECT_FALSE(gWatch.overrun);
  // The scene and its window stay until the services go at the end of the program.
  ASSERT_TRUE(cGameScene::IsCreated());
  bool found = false;
  for (cGameObject* child : cGameScene::Instance()->GetRoot()->GetChildren())
    found = found || child->GetName() == cNameId("screenSaver");
  EXPECT_TRUE(found);
}

// The cursor starts at (200, 200). Moving to (202, 197) is 2 and 3 pixels away and must not end
// the run; (260, 200) is 60 pixels away and must.
TEST_F(DimshadeTest, EndsOnAClickOrAMouseMoveButNotOnAJitter) {
  struct {
    const char* what;
    std::function<void(platform::WindowHandle, int)> act;
  } cases[] = {
      {"click", [](platform::WindowHandle, int since) {
         if (since == 3) platform::InjectMouseButton(0, true);
       }},
      {"move", [](platform::WindowHandle, int since) {
         if (since == 3) platform::InjectCursorPosition(202, 197);  // settling: kept running
         if (since == 40) platform::InjectCursorPosition(260, 200);
       }},
  };
  for (auto& c : cases) {
    gWatch = Watch();
    // The click case presses the button and never lets it go, so the input is cleared before the
    // next run.
    platform::ResetInputForTests();
    platform::InjectCursorPosition(200, 200);
    gWatch.act = c.act;
    EXPECT_EQ(Run(""), 0) << c.what;
    EXPECT_TRUE(gWatch.sceneSeen) << c.what;
    EXPECT_FALSE(gWatch.overrun) << c.what;
    if (std::string(c.what) == "move") {
      // The real move is injected on pass 40 after the scene was seen, and the loop needs at least
      // one more pass to notice it. A run ended by the jitter of pass 3 would stop far below that.
      EXPECT_GT(gWatch.passes - gWatch.seenAtPass, 40) << "the jitter ended it";
    }
    // TearDown comes only after the last case; without this the second run would start with the
    // services and scene of the first.
    DestroyServices();
  }
}

TEST_F(DimshadeTest, WithoutADeviceItDrawsNothingAndEndsCleanly) {
  // TearDown sets this back to 0, or later tests would get no device either.
  platform::SetTestDeviceCreationFailures(100);
  EXPECT_EQ(Run("/s"), 0);
  EXPECT_FALSE(gWatch.sceneSeen);
  // A few passes are allowed for the close to take effect. The bound also catches a run that
  // merely idles until the pass limit.
  EXPECT_LT(gWatch.passesWithWindow, 10) << "it should close at once";
  EXPECT_FALSE(cGameScene::IsCreated()) << "nothing after the device was touched";
  EXPECT_NE(LogText().find("Dimshade: no graphics device"), std::string::npos) << LogText();
}

TEST_F(DimshadeTest, ASecondInstanceShowsNothingAndEnds) {
  // Held until the end of the test, and so during the whole run below. The lock must have the name
  // the program itself asks for, and it lies in the test's own runtime folder because SetUp
  // redirected XDG_RUNTIME_DIR.
  platform::InstanceLock other;
  ASSERT_EQ(other.Acquire(platform::InstanceLock::NameFor("DimshadeGTCOU")),
            platform::InstanceLock::Result::kAcquired);
  EXPECT_EQ(Run("/s"), 0);
  EXPECT_FALSE(gWatch.sceneSeen);
  EXPECT_LT(gWatch.passesWithWindow, 10);
  // The lock is tested before any graphics are made, so a second instance leaves the device alone.
  EXPECT_FALSE(cDirectGraphics::IsCreated());
}

TEST(ModulePath, NamesTheRunningProgramAndItsFolder) {
  const std::string folder = std::string(VELMORA_BUILD_DIR) + "/tests";
  EXPECT_EQ(ModuleFolder(), folder);
  EXPECT_EQ(ModuleTitle(), "test_screensaver");
  // The program name is joined with a backslash, while the folder part keeps its forward slashes.
  EXPECT_EQ(ModulePath(), folder + "\\test_screensaver");
}

}  // namespace
