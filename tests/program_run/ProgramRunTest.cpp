// One run of the game program's own main, headless, in this process, so that a player's
// keys and clicks can reach it through the input layer's test switches: the first start
// asks for a profile, a typed name creates it, the main menu's exit question ends the
// run, and the settings and the profile files are left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "game_scene/source/cMainMenu.h"
#include "game_scene/source/cMessageBox.h"
#include "platform/input/input.h"
#include "platform/sys/sys.h"
#include "support/TempFolder.h"

// The program itself, its entry renamed so the test's main stays the process entry.
#define main VelmoraProgramMain
#include "sources/Velmora.cpp"
#undef main

namespace {

// Plays the player. It runs on every read of the frame clock, which the main loop does
// once a frame on the main thread, and also makes the clock: 20 ms a read.
struct Player {
  enum Step { kWaitPrompt, kOkUp, kType, kTypeUp, kEnterUp, kWaitMenu, kPress, kRelease, kWaitQuestion, kAnswered };
  static constexpr std::uint8_t kEnter = 0x1C;
  std::uint32_t mainThread = 0;
  std::int64_t now = 0;
  int reads = 0;
  int hold = 0;
  Step step = kWaitPrompt;
  std::size_t typed = 0;
  bool timedOut = false;

  void Act() {
    if (platform::CurrentThreadId() != mainThread) return;
    if (++reads > 20000 && !timedOut) {
      timedOut = true;
      if (cWin32Data::IsCreated()) cWin32Data::Instance()->Quit();
    }
    if (hold > 0 && --hold > 0) return;
    cModalWindow* box = GetCurrentMessageBox();
    const bool boxWorking = IsMessageBoxShown() && box->GetState() == cPopupWindow::kWorking;
    const std::u16string name = u"Kira";
    const std::uint8_t keys[] = {0x25, 0x17, 0x13, 0x1E};
    switch (step) {
      case kWaitPrompt:
        if (boxWorking && box == GetMessageBoxOk()) {
          // No sound device: the menu says so first.
          Then(kOkUp, [] { platform::InjectKey(kEnter, true); });
        } else if (boxWorking && box == GetMessageBoxInput()) {
          step = kType;
        }
        break;
      case kOkUp: Then(kWaitPrompt, [] { platform::InjectKey(kEnter, false); }); break;
      case kType:
        if (typed < name.size()) {
          platform::InjectTypedCharacters(keys[typed], name.substr(typed, 1));
          platform::InjectKey(keys[typed], true);
          step = kTypeUp;
        } else {
          platform::InjectKey(kEnter, true);
          step = kEnterUp;
        }
        hold = 3;
        break;
      case kTypeUp:
        platform::InjectKey(keys[typed++], false);
        Then(kType, [] {});
        break;
      case kEnterUp: Then(kWaitMenu, [] { platform::InjectKey(kEnter, false); }); break;
      case kWaitMenu: {
        auto* menu = dynamic_cast<cMainMenu*>(cGameScene::Instance()->GetRoot()->FindChild("main_menu"));
        cProfile* profile = CurrentGameProfile();
        if (menu && menu->GetState() == cPopupWindow::kWorking && !IsMessageBoxShown() && profile &&
            profile->GetName() == name) {
          // The middle of "exit", in the window's pixels (the virtual screen's y is up).
          platform::InjectCursorPosition(512, 768 - 260);
          Then(kPress, [] {});
        }
        break;
      }
      case kPress: Then(kRelease, [] { platform::InjectMouseButton(0, true); }); break;
      case kRelease: Then(kWaitQuestion, [] { platform::InjectMouseButton(0, false); }); break;
      case kWaitQuestion:
        // Yes: the main loop ends in this frame.
        if (boxWorking && box == GetMessageBoxYesNo()) Then(kAnswered, [] { platform::InjectKey(kEnter, true); });
        break;
      case kAnswered: break;
    }
  }
  template <typename Action>
  void Then(Step next, Action action) {
    action();
    step = next;
    hold = 4;
  }
};

Player gPlayer;

std::int64_t PlayerClock() {
  gPlayer.now += 20000000;  // nanoseconds
  gPlayer.Act();
  return gPlayer.now;
}

class ProgramRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* pack : {"game_pack", "lang_pack", "audio_pack"})
      ASSERT_EQ(symlink((std::string(VELMORA_SOURCE_DIR) + "/data/" + pack).c_str(), work.File(pack).c_str()), 0);
    setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    PushCurrentFolder(work.Path());
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    gPlayer = Player();
    gPlayer.mainThread = platform::CurrentThreadId();
    platform::SetCounterSource(&PlayerClock);
  }
  void TearDown() override {
    platform::SetCounterSource(nullptr);
    platform::SetTestFocus(-1);
    platform::ResetInputForTests();
    PopCurrentFolder();
  }
  std::string Settings(const std::string& file) const { return data.File("Nimbrel/Kelvarin_OskamereWQ/" + file); }

  TempFolder work, data, runtime;
};

TEST_F(ProgramRun, FirstStartCreatesATypedProfileAndExitsThroughTheQuestion) {
  std::string program = "Kelvarin_OskamereWQ";
  char* argv[] = {program.data(), nullptr};
  EXPECT_EQ(VelmoraProgramMain(1, argv), 0);
  EXPECT_FALSE(gPlayer.timedOut) << "stopped at step " << gPlayer.step;
  EXPECT_EQ(gPlayer.step, Player::kAnswered);
  EXPECT_TRUE(FileExists(Settings("config.xml")));
  EXPECT_TRUE(FileExists(Settings("slot0.slot")));
  // The index names the typed profile (UTF-16) as the current one and its slot.
  const std::string index = ReadFileText(Settings("profile_desc.info"));
  const std::string kira("K\0i\0r\0a\0", 8);
  EXPECT_NE(index.find(kira), std::string::npos);
  EXPECT_NE(index.find("slot0.slot"), std::string::npos);
  EXPECT_NE(ReadFileText(Settings("config.xml")).find("<video.width value=\"1024\"/>"), std::string::npos);
}

}  // namespace
