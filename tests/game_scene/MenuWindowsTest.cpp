// The main menu, the options window and the profile window on the sample data's scenes
// and texts, with a device, the sound service and the message boxes as the program has
// them, and profiles in a temporary application-data folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "basic/source/cStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cApplication.h"
#include "game_scene/source/cConfig.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMainMenu.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cOptionsWindow.h"
#include "game_scene/source/cProfile.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/cProfileWindow.h"
#include "game_scene/source/object/cButtonBase.h"
#include "game_scene/source/object/cButtonMenu.h"
#include "game_scene/source/object/cEditBox.h"
#include "game_scene/source/object/cMoviePlayer.h"
#include "game_scene/source/object/cTextVisual.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cLostDeviceObject.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/window/window.h"
#include "resource_man/source/cTextManager.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundResource.h"
#include "support/FileFaults.h"
#include "support/ScopedEnvironment.h"

namespace {

// The smallest profile that can make a round trip: it writes one 32-bit value and accepts a file
// if the same value comes back.
class PlainProfile : public cProfile {
 public:
  void OnAfterLoad() override {}
  void OnAfterSave() override {}
  void Write(cStream& stream) override { WriteValue(stream, std::uint32_t{7}); }
  bool Read(cStream& stream) override {
    // Starts at a value other than the expected one, so a read that stores nothing makes Read
    // return false.
    std::uint32_t value = 0;
    ReadValue(stream, value);
    return value == 7;
  }
  // Equals the size of the single 32-bit value that Write puts out; the two have to change
  // together.
  std::uint32_t GetBufferSize() const override { return 4; }
  void Reset() override {}
};

// The factory that Profiles hands to the manager's Init.
cProfile* MakeProfile() { return new PlainProfile; }

// An application whose hooks do nothing but report success, so that Run can succeed without a
// game.
class NoGame : public cApplication {
 public:
  bool Start(const std::vector<std::string>&) override { return true; }
  bool Update(float) override { return true; }
  void UpdateIdle(float) override {}
  void Render() override {}
};

// Counts the device resets it is told of.
struct ResetCounter : cLostDeviceObject {
  void OnLostDevice() override {}
  void OnResetDevice() override { ++resets; }
  int resets = 0;
};

// Puts the program's services around one main menu and drives them frame by frame. Much of the
// state is global: singletons, the current folder, the application-data path and the platform's
// test switches. TearDown therefore undoes what SetUp set, and tests call the helpers below
// instead of touching the services in their own order.
class MenuWindows : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    platform::SetAudioMode(platform::AudioMode::PullOnly);
    // Remembered so that TearDown can restore it. Until then, profile and settings files go to the
    // temporary folder and not to the user's own.
    previousRoot = GetAppDataPath();
    SetAppDataPath(root.Path() + "/");
    // The sample data is opened by relative path, so the current folder is switched before the
    // scene and the other services are created.
    PushCurrentFolder(std::string(VELMORA_SOURCE_DIR) + "/data");
    scene = cGameScene::Instance();
    input = cWin32Input::Instance();
    input->InitDevices();
    // Called for its side effect: the first call creates the sound service, under the pull-only
    // mode chosen above.
    cSnd::Instance();
    // As the program does before the content opens: cursor files and movies become resources.
    cCursor::Instance()->SetSystemCursor(false);
    RegisterMoviePlayer();
    application = std::make_unique<NoGame>();
    ASSERT_TRUE(application->Run());
    // Marks the first menu as already shown, so no start-up message gets in the way. The test
    // about a missing sound device switches it back on.
    cMainMenu::SetFirstMenu(false);
  }
  // The scene goes first, because the menu and windows in its tree use the profile manager. Both
  // are checked with IsCreated, since a test may have deleted the manager or never made it.
  void TearDown() override {
    // The captured log is printed for a failed test alone, so passing runs stay quiet.
    if (HasFailure()) std::printf("%s\n", log.Text().c_str());
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    if (cProfileManager::IsCreated()) delete cProfileManager::Peek();
    application.reset();
    PopCurrentFolder();
    SetAppDataPath(previousRoot);
    GraphicsTest::TearDown();
    platform::SetTestFocus(-1);
    platform::ResetInputForTests();
    platform::SetAudioMode(platform::AudioMode::Device);
    cMainMenu::SetFirstMenu(true);
  }

  // Creates and initialises the manager on first use, which lets a test put files on disk
  // beforehand. A test that deletes the manager also clears the started flag; the next call then
  // initialises a new one that reads the folder again.
  cProfileManager* Profiles() {
    cProfileManager* manager = cProfileManager::Instance();
    if (!started) manager->Init("Nimbrel", "Kelvarin_OskamereWQ", &MakeProfile, nullptr, 1);
    started = true;
    return manager;
  }
  // Built from the same two names that Init gets, so both must change together. An empty name
  // yields the folder itself with a trailing slash.
  std::string ProfileFile(const std::string& name) const {
    return root.Path() + "/Nimbrel/Kelvarin_OskamereWQ/" + name;
  }
  // The text "(none)" stands for having no current profile, so a comparison fails readably instead
  // of following a null pointer.
  std::u16string Current() {
    cProfile* profile = Profiles()->GetCurrent();
    return profile ? profile->GetName() : u"(none)";
  }

  // The menu, shown, brought to working (and whatever it opens then).
  cMainMenu* OpenMenu() {
    // Makes sure the manager is initialised before the menu, which decides from the profiles
    // whether to ask for a name.
    Profiles();
    menu = new cMainMenu(cNameId("main_menu"), scene->GetRoot());
    menu->SetWindowSound("window");
    menu->Show();
    // Eight frames of 0.1 s give the menu 0.8 s to finish opening and to bring up a box of its
    // own.
    Frames(8);
    return menu;
  }

  // One frame as the game runs it.
  void Frame(float dt = 0.1f) {
    // Devices are read first, then their input is dispatched, then the scene moves on. Input
    // injected before a frame is thus handled within that frame, and sound comes last, after the
    // scene had its chance to start something.
    input->Update(dt);
    scene->ProcessInput();
    scene->Update(dt);
    cSnd::Instance()->Update(dt);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Press and release get a frame each, so the input code sees both edges; one tap takes 0.3 s of
  // game time. Typed characters are registered before the key goes down, since they belong to that
  // press.
  void Tap(std::uint8_t scanCode, const std::u16string& typed = u"") {
    if (!typed.empty()) platform::InjectTypedCharacters(scanCode, typed);
    platform::InjectKey(scanCode, true);
    Frame(0.15f);
    platform::InjectKey(scanCode, false);
    Frame(0.15f);
  }
  // Each character on a key of its own, as a player types.
  void Type(const std::u16string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      // The codes run from 0x10 to 0x19 and then repeat, so neighbouring letters fall on different
      // keys. "Anna" uses 0x10 to 0x13, and an eleventh letter would be back on 0x10.
      Tap(static_cast<std::uint8_t>(0x10 + i % 10), text.substr(i, 1));
    }
  }
  void Enter() { Tap(0x1C); }
  static void Click(cGameObject* button) {
    // ASSERT leaves this helper but not the test that called it, so a missing button is reported
    // here and the test runs on.
    ASSERT_NE(button, nullptr);
    // An unchecked cast: the caller must pass a button. The click goes straight to the object,
    // without mouse position or input dispatch, so it does not show whether a player could reach
    // the button.
    static_cast<cButtonBase*>(button)->Click();
  }
  // A marker that matches nothing gives null, which Click reports. The four frames afterwards let
  // a window that opens or closes on the click make progress.
  void ClickPart(cGameObject* window, const char* marker) {
    Click(window->FindDescendantByMarker(marker));
    Frames(4);
  }
  // The box shown now, brought to working; null when none is shown.
  cModalWindow* Box() {
    Frames(4);
    return IsMessageBoxShown() ? GetCurrentMessageBox() : nullptr;
  }
  // What a text part shows (its visual's text, the lines a box broke it into read as one),
  // or an edit box's text.
  static std::string Text(cGameObject* object, const char* marker) {
    cGameObject* part = marker ? object->FindDescendantByMarker(marker) : object;
    if (!part) return "(no part)";
    if (auto* edit = dynamic_cast<cEditBox*>(part)) return WideToUtf8String(edit->GetText());
    auto* visual = dynamic_cast<cTextVisual*>(part->GetVisual());
    if (!visual) return "(no text)";
    std::u16string shown = visual->GetText();
    std::replace(shown.begin(), shown.end(), u'\n', u' ');
    return WideToUtf8String(shown);
  }
  // Expected texts are looked up by key in the loaded data, so rewording them there does not break
  // the tests.
  static std::string Key(const char* key) { return WideToUtf8String(cTextManager::Instance()->GetTextByName(key)); }
  // Waits for a box to show and presses one of its buttons; the button's marker is printed if no
  // box came.
  void Answer(const char* button) {
    cModalWindow* box = Box();
    ASSERT_NE(box, nullptr) << button;
    ClickPart(box, button);
  }

  LogCapture log;
  TempFolder root;
  std::string previousRoot;
  cGameScene* scene = nullptr;
  cWin32Input* input = nullptr;
  std::unique_ptr<NoGame> application;
  // Owned by the scene tree, not by the fixture; it must not be used once the scene has been
  // deleted.
  cMainMenu* menu = nullptr;
  // Whether the present manager has had its Init. It must be cleared whenever a test deletes the
  // manager.
  bool started = false;
};

// --- The main menu ---------------------------------------------------------------------------

TEST_F(MenuWindows, TheFirstStartAsksForANameAndCancelCreatesTheDefaultPlayer) {
  OpenMenu();
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxInput());
  EXPECT_EQ(Text(box, "title"), Key("create_profile_title"));
  EXPECT_EQ(Text(box, "message"), Key("create_profile_message"));
  ClickPart(box, "cancel");
  // Cancelling does not leave the player without a profile: one with the default name becomes
  // current.
  EXPECT_EQ(Current(), u"Player");
  // The greeting picks up the new name in an update, so a frame has to pass before the text is
  // read.
  Frame();
  EXPECT_EQ(Text(menu, "welcome"), Key("profile1") + "Player" + Key("profile2"));
  EXPECT_TRUE(FileExists(ProfileFile("profile_desc.info")));
  EXPECT_EQ(Box(), nullptr) << "no prompt once a profile exists";
}

TEST_F(MenuWindows, ATypedNameBecomesTheCurrentProfile) {
  OpenMenu();
  ASSERT_EQ(Box(), GetMessageBoxInput());
  Type(u"Anna");
  // Read before Enter, to tell a letter lost while typing from a name lost on accepting.
  EXPECT_EQ(GetMessageInputText(), u"Anna");
  Enter();
  EXPECT_EQ(Current(), u"Anna");
  Frame();
  EXPECT_EQ(Text(menu, "welcome"), Key("profile1") + "Anna" + Key("profile2"));
  EXPECT_EQ(Box(), nullptr);
}

// An Enter right after the name is an Enter on that name: in the frame the letters came,
// or pressed before the box could take anything, it accepts once the name is in the box.
class EnterAfterTheName : public MenuWindows, public ::testing::WithParamInterface<bool> {};

TEST_P(EnterAfterTheName, AcceptsTheNameHoweverSoonItCame) {
  const bool beforeTheBoxWorks = GetParam();
  // Injects all presses and releases without a frame between them, so the letters and Enter wait
  // together for the next frame. All letters share one key, which means that press order alone
  // tells them apart.
  const auto pressAll = [](const std::u16string& name) {
    for (char16_t letter : name) {
      platform::InjectTypedCharacters(0x1E, std::u16string(1, letter));
      platform::InjectKey(0x1E, true);
      platform::InjectKey(0x1E, false);
    }
    platform::InjectKey(0x1C, true);
    platform::InjectKey(0x1C, false);
  };
  if (beforeTheBoxWorks) {
    Profiles();
    menu = new cMainMenu(cNameId("main_menu"), scene->GetRoot());
    menu->SetWindowSound("window");
    menu->Show();
    Frame();
    // Guards the premise: if the box already worked after one frame, this case would no longer
    // test early input.
    ASSERT_NE(GetMessageBoxInput()->GetState(), cPopupWindow::kWorking);
    pressAll(u"Ann");
    // Gives the box time to start working and to take the input that was waiting for it.
    Frames(8);
  } else {
    OpenMenu();
    ASSERT_EQ(Box(), GetMessageBoxInput());
    pressAll(u"Ann");
    Frame();
  }
  EXPECT_EQ(Current(), u"Ann");
  EXPECT_EQ(Box(), nullptr) << "the name box still waits";
}

INSTANTIATE_TEST_SUITE_P(Early, EnterAfterTheName, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           // Turns the parameter into the test's name: true means that the keys
                           // came before the box could take them, false that name and Enter
                           // arrived in one frame.
                           return std::string(info.param ? "PressedBeforeTheBoxWorks" : "InTheFrameOfTheName");
                         });

TEST_F(MenuWindows, AnEmptyOrTakenNameIsRefusedAndThePromptComesBack) {
  OpenMenu();
  ASSERT_EQ(Box(), GetMessageBoxInput());
  // "ok" stays disabled for blanks, so the accept is the box's own answer.
  Type(u"  ");
  EXPECT_FALSE(GetMessageBoxInput()->FindDescendantByMarker("ok")->IsEnabled());
  // Called directly because the disabled button would not pass a click on. The box's handler must
  // refuse a name made of blanks by itself.
  GetMessageBoxInput()->OnAccept(nullptr);
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxOk());
  EXPECT_EQ(Text(box, "title"), Key("empty_name_title"));
  ClickPart(box, "ok");
  EXPECT_EQ(Box(), GetMessageBoxInput()) << "asked again while there is no profile";
  EXPECT_EQ(Current(), u"(none)");
}

TEST_F(MenuWindows, TheReservedNoSaveNameCannotBeTyped) {
  OpenMenu();
  ASSERT_EQ(Box(), GetMessageBoxInput());
  Type(kNoSaveProfileName);
  Enter();
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxOk());
  EXPECT_EQ(Text(box, "title"), Key("reserved_name_title"));
  // The refusal must come before anything is created, so the profile list is still empty.
  EXPECT_TRUE(Profiles()->GetProfiles().empty());
  ClickPart(box, "ok");
  EXPECT_EQ(Box(), GetMessageBoxInput()) << "asked again while there is no profile";
  // A name that only begins with it is a name like any other.
  Type(std::u16string(kNoSaveProfileName) + u"2");
  Enter();
  // The names are compared whole, not by their beginning. The exact match also shows that the
  // prompt came back empty, with nothing left of the refused name.
  EXPECT_EQ(Current(), std::u16string(kNoSaveProfileName) + u"2");
}

TEST_F(MenuWindows, ExitAsksFirstAndOnlyYesQuits) {
  // With a profile in place the menu opens without the name prompt, which would otherwise cover
  // the exit button's box.
  Profiles()->Create(u"Anna");
  OpenMenu();
  ASSERT_EQ(Box(), nullptr);
  // "no" has to come first: the test never clears a quit request, so after "yes" the check for
  // "no" could not hold.
  for (const char* answer : {"no", "yes"}) {
    ClickPart(menu, "exit");
    cModalWindow* box = Box();
    ASSERT_EQ(box, GetMessageBoxYesNo()) << answer;
    EXPECT_EQ(Text(box, "title"), Key("exit_title"));
    EXPECT_EQ(Text(box, "message"), Key("exit_message"));
    ClickPart(box, answer);
    EXPECT_EQ(cWin32Data::Instance()->IsQuitRequested(), std::string(answer) == "yes") << answer;
  }
}

TEST_F(MenuWindows, WithoutASoundDeviceTheFirstMenuSaysSoOnceThenAsksForAName) {
  // The sound service has to be deleted and made again, because the one from SetUp was created
  // under another audio mode.
  delete cSnd::Peek();
  platform::SetAudioMode(platform::AudioMode::NoDevice);
  cSnd::Instance();
  cMainMenu::SetFirstMenu(true);
  OpenMenu();
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxOk());
  EXPECT_EQ(Text(box, "title"), "");
  EXPECT_EQ(Text(box, "message"), Key("card_disabled"));
  ClickPart(box, "ok");
  ASSERT_EQ(Box(), GetMessageBoxInput());
  // Cancelling creates the default profile, so the second showing of the menu has no reason for a
  // name prompt, and the final check sees nothing but a repeated sound message.
  ClickPart(GetMessageBoxInput(), "cancel");
  // A second menu of the run does not say it again.
  menu->Hide();
  Frames(5);
  menu->Show();
  EXPECT_EQ(Box(), nullptr);
}

TEST_F(MenuWindows, ADamagedIndexIsReportedWhenTheMenuOpens) {
  // Written before the first call of Profiles, because the manager reads the index when it is
  // initialised.
  CreateDirectoryRecursive(ProfileFile(""));
  WriteFileText(ProfileFile("profile_desc.info"), "not an index at all");
  ASSERT_TRUE(Profiles()->IsCorrupted());
  OpenMenu();
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxOk());
  EXPECT_EQ(Text(box, "title"), Key("profile_corrupted_title"));
  // Opening the menu has already cleared the mark, so the damage is reported once.
  EXPECT_FALSE(Profiles()->IsCorrupted());
  ClickPart(box, "ok");
  EXPECT_EQ(Box(), GetMessageBoxInput()) << "then a new profile is asked for";
}

// Out of reach is not damaged: the player is told, and the profile and its file stay.
TEST_F(MenuWindows, AProfileThatCannotBeReadIsReportedAndKept) {
  CreateDirectoryRecursive(ProfileFile(""));
  Profiles()->Create(u"Anna");
  Profiles()->GetCurrent()->Save();
  // Keeps the bytes of the saved slot for the comparison at the end, which shows that the failed
  // load did not overwrite the file.
  const std::string slot = ReadFileText(ProfileFile("slot0.slot"));
  // The manager still holds the profile in memory. Deleting it and clearing the flag makes
  // OpenMenu build a new one that has to read from disk.
  delete cProfileManager::Peek();
  started = false;
  // Must be in place before the menu opens, as that is when the new manager tries to read the
  // slot. The fault lasts until the end of the test.
  FileFaultScope unreadable(platform::FileOperation::kOpenRead, "slot0.slot", 0, platform::FileError::kNoAccess);
  OpenMenu();
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxOk());
  // A missing text would be empty, and the comparison below could then pass on two empty strings.
  ASSERT_FALSE(Key("profile_unreadable_title").empty());
  EXPECT_EQ(Text(box, "title"), Key("profile_unreadable_title"));
  EXPECT_EQ(Text(box, "message"), Key("profile_unreadable_message"));
  ClickPart(box, "ok");
  EXPECT_EQ(Current(), u"Anna");
  EXPECT_EQ(Box(), nullptr) << "told once, and no new profile is asked for";
  menu->Hide();
  Frames(5);
  menu->Show();
  EXPECT_EQ(Box(), nullptr);
  EXPECT_EQ(ReadFileText(ProfileFile("slot0.slot")), slot);
}

TEST_F(MenuWindows, F10OpensOneCheatFieldWhoseTextTurnsCheatModeOn) {
  Profiles()->Create(u"Anna");
  OpenMenu();
  Tap(0x44);
  cEditBox* field = menu->GetCheatField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetName(), cNameId("cheat"));
  Tap(0x44);
  EXPECT_EQ(menu->GetCheatField(), field) << "a second F10 opens no second field";
  // Opening the field is not enough; cheat mode starts once text is entered.
  EXPECT_FALSE(Profiles()->IsCheat());
  Type(u"x");
  EXPECT_EQ(field->GetText(), u"x");
  EXPECT_TRUE(Profiles()->IsCheat());
  EXPECT_TRUE(Profiles()->IsCheatRequested());
  EXPECT_EQ(platform::GetWindowCaption(cWin32Data::Instance()->GetWindow()), u"cheat mode enabled");
  Enter();
  // The menu lets go of the field as soon as Enter is handled, but the object stays among its
  // children until a later update deletes it. That is why one check comes before the extra frame
  // and one after it.
  EXPECT_EQ(menu->GetCheatField(), nullptr);
  Frame();
  EXPECT_EQ(menu->FindChild("cheat"), nullptr) << "deleted at the menu's next update";
  // Cheat mode outlives the field and a change of profile.
  Profiles()->Create(u"Bob");
  EXPECT_TRUE(Profiles()->IsCheat());
  Tap(0x44);
  EXPECT_NE(menu->GetCheatField(), nullptr);
}

TEST_F(MenuWindows, WelcomeAndProfileBothOpenTheProfileWindowAndRenamingChangesTheWelcome) {
  Profiles()->Create(u"Anna");
  OpenMenu();
  EXPECT_EQ(Text(menu, "welcome"), Key("profile1") + "Anna" + Key("profile2"));
  // Both buttons must lead to the same window. It is closed and given time to disappear in each
  // round, so the second button starts from a closed window.
  for (const char* button : {"welcome", "profile"}) {
    ClickPart(menu, button);
    EXPECT_TRUE(menu->GetProfileWindow()->IsOpen()) << button;
    ClickPart(menu->GetProfileWindow(), "ok");
    Frames(4);
    EXPECT_FALSE(menu->GetProfileWindow()->IsOpen()) << button;
  }
  // Renamed through the manager, not through the window, so the menu has to notice the change in
  // its own update.
  Profiles()->Rename(u"Anna", u"Annabel");
  Frame();
  EXPECT_EQ(Text(menu, "welcome"), Key("profile1") + "Annabel" + Key("profile2"));
}

// --- The options window ----------------------------------------------------------------------

class OptionsWindow : public MenuWindows {
 protected:
  void SetUp() override {
    MenuWindows::SetUp();
    // Created before the menu opens; otherwise the name prompt would appear over the options
    // window.
    Profiles()->Create(u"Anna");
    OpenMenu();
    // Belongs to the menu and is there before it is opened, so the pointer can be taken ahead of
    // the click.
    options = menu->GetOptionsWindow();
    ClickPart(menu, "option");
    ASSERT_TRUE(options->IsOpen());
  }
  void TearDown() override {
    // Withdraws the simulated window-manager state before the base class takes the window down.
    platform::SetTestWindowManagerFullScreen(-1);
    MenuWindows::TearDown();
  }
  static std::int32_t Cur(cGameObject* slider) {
    // Starts at a value that the tests do not expect of a slider, so a property that could not be
    // read shows up as a mismatch.
    std::int32_t value = -1;
    slider->GetProperties().Get("cur")->GetInt32(&value);
    return value;
  }
  // Imitates a drag in two steps: the property takes the new position, then the change event tells
  // the window to act on it.
  void Move(const char* marker, std::int32_t value) {
    cGameObject* slider = options->FindDescendantByMarker(marker);
    slider->GetProperties().Get("cur")->SetInt32(&value);
    slider->FireEvent(cNameId("on_change"));
  }
  bool Check(const char* marker) {
    bool value = false;
    options->FindDescendantByMarker(marker)->GetProperties().Get("check")->GetBool(&value);
    return value;
  }
  void Toggle(const char* marker) { ClickPart(options, marker); }
  // Closes with OK, waits 0.4 s and opens again, so that the controls are filled from settings the
  // test has changed meanwhile. It presses OK, so whatever was changed in the window is confirmed
  // on the way.
  void Reopen() {
    ClickPart(options, "ok");
    Frames(4);
    ClickPart(menu, "option");
  }
  cSoundGroup& Effects() { return cSnd::Instance()->GetEffects(); }
  cSoundGroup& Music() { return cSnd::Instance()->GetMusic(); }

  cOptionsWindow* options = nullptr;
};

TEST_F(OptionsWindow, SlidersShowTheVolumesTruncatedAndLeaveThemAsTheyAre) {
  Effects().SetVolume(0.5f);
  // Times 100 this is 99.9, which the slider shows as 99; rounding would give 100. If opening the
  // window wrote the slider's value back, the volume would drop to 0.99.
  Music().SetVolume(0.999f);
  Reopen();
  EXPECT_EQ(Cur(options->FindDescendantByMarker("sound")), 50);
  EXPECT_EQ(Cur(options->FindDescendantByMarker("music")), 99);
  EXPECT_FLOAT_EQ(Music().GetVolume(), 0.999f) << "opening the window changes no volume";
}

// What applies at once is only tried out: a cancelled window leaves the settings, and the
// file written at the next exit, as they were.
TEST_F(OptionsWindow, VolumesCursorAndQualityApplyAtOnceAndCancelPutsThemAllBack) {
  Effects().SetVolume(0.8f);
  Music().SetVolume(0.6f);
  Reopen();
  // The starting values are read and not assumed, and the checks below are written as "opposite"
  // and "same as before".
  const bool system = cCursor::Instance()->IsSystem();
  const bool low = IsLowQuality();
  {
    // Uses the same two folder names as the profile manager, so ProfileFile also finds the
    // settings file.
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", true);
    // A slider position is a percentage: 25 becomes a volume of 0.25 at once, before OK or Cancel
    // is pressed.
    Move("sound", 25);
    Move("music", 40);
    EXPECT_FLOAT_EQ(Effects().GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(Music().GetVolume(), 0.40f);
    Toggle("cursor");
    Toggle("low_quality");
    EXPECT_EQ(cCursor::Instance()->IsSystem(), !system);
    EXPECT_EQ(IsLowQuality(), !low);
    ClickPart(options, "cancel");
    EXPECT_FLOAT_EQ(Effects().GetVolume(), 0.8f);
    EXPECT_FLOAT_EQ(Music().GetVolume(), 0.6f);
    EXPECT_EQ(cCursor::Instance()->IsSystem(), system);
    EXPECT_EQ(IsLowQuality(), low);
    // Saved by hand in place of the save at program exit, to show that the file gets the restored
    // settings and not the ones tried out.
    ASSERT_TRUE(config.Save());
    const std::string written = ReadFileText(ProfileFile("config.xml"));
    const auto said = [](bool value) { return std::string(value ? "true" : "false"); };
    EXPECT_NE(written.find("<system_cursor value=\"" + said(system) + "\"/>"), std::string::npos) << written;
    EXPECT_NE(written.find("<low_quality value=\"" + said(low) + "\"/>"), std::string::npos) << written;
  }
  // Shown again, the boxes say what holds.
  Frames(4);
  ClickPart(menu, "option");
  EXPECT_EQ(Check("cursor"), system);
  EXPECT_EQ(Check("low_quality"), low);
  // Quality is a global setting, so the value read at the start is set again for the tests that
  // follow.
  SetLowQuality(low);
}

TEST_F(OptionsWindow, TheSampleSoundPlaysOnceAfterTheMouseButtonIsReleased) {
  // Fetched by name to have the resource that IsPlaying is asked about.
  cSoundPtr sample;
  sample.SetByName("button");
  ASSERT_TRUE(sample);
  Frames(10);  // the window's own sound and clicks have ended
  Effects().StopAll();
  // The button is held before the slider moves. The change then counts as part of a drag, and the
  // sample has to wait for the release.
  platform::InjectMouseButton(0, true);
  Frame();
  Move("sound", 30);
  Frames(2);
  EXPECT_FALSE(Effects().IsPlaying(sample.Get())) << "not while the slider is held";
  platform::InjectMouseButton(0, false);
  Frame();
  EXPECT_TRUE(Effects().IsPlaying(sample.Get()));
  // Silences the sample and runs another frame: if the request for it were still pending, it would
  // start again here.
  Effects().StopAll();
  Frame();
  EXPECT_FALSE(Effects().IsPlaying(sample.Get())) << "once only";
}

// A crash after OK must not cost the player the settings just confirmed.
TEST_F(OptionsWindow, OkWritesTheSettingsAtOnce) {
  // Remembered and set again at the end, because the test leaves the sound service at 0.25.
  const float effects = Effects().GetVolume();
  {
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", true);
    Move("sound", 25);
    // Moving the slider changes the volume but writes no file; the file must appear with the click
    // on OK.
    EXPECT_FALSE(FileExists(ProfileFile("config.xml")));
    ClickPart(options, "ok");
    // Slider position 25 is stored as the volume 0.25, written with six decimals.
    EXPECT_NE(ReadFileText(ProfileFile("config.xml")).find("<sound.volume value=\"0.250000\"/>"), std::string::npos);
  }
  Effects().SetVolume(effects);
}

TEST_F(OptionsWindow, OkResetsTheDeviceOnlyWhenFullScreenOrWideChanged) {
  ResetCounter counter;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  // The graphics object is given the address of a local, so the counter has to be removed again
  // before the test returns.
  graphics->AddLostDeviceObject(&counter);
  const bool wide = graphics->GetCurrentMode().wide;
  EXPECT_EQ(Check("widescreen"), wide);
  EXPECT_EQ(Check("fullscreen"), graphics->GetCurrentMode().fullScreen);
  // OK without a change must not reset the device, which is why the count is still 0 here and
  // exactly 1 after the wide setting is toggled.
  ClickPart(options, "ok");
  EXPECT_EQ(counter.resets, 0) << "nothing changed";
  Frames(4);
  ClickPart(menu, "option");
  Toggle("widescreen");
  ClickPart(options, "ok");
  EXPECT_EQ(counter.resets, 1);
  EXPECT_EQ(graphics->GetCurrentMode().wide, !wide);
  // Toggling the wide setting must not carry the full-screen setting along with it.
  EXPECT_EQ(graphics->GetCurrentMode().fullScreen, graphics->GetRequestedMode().fullScreen);
  graphics->RemoveLostDeviceObject(&counter);
}

// The window manager's own full screen (its key, its title-bar menu) is what the box shows,
// and unticking it brings the window back.
TEST_F(OptionsWindow, FullScreenShowsTheWindowAsTheWindowManagerHoldsIt) {
  ResetCounter counter;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  graphics->AddLostDeviceObject(&counter);
  // The premise of the test: the device's own mode is windowed, and the full screen comes from the
  // window manager alone.
  ASSERT_FALSE(graphics->GetCurrentMode().fullScreen);
  platform::SetTestWindowManagerFullScreen(1);
  Reopen();
  EXPECT_TRUE(Check("fullscreen"));
  // The box shows full screen while the device's mode says windowed. OK must take the state shown
  // as the starting point; comparing with the device's mode would find a difference and cause a
  // reset.
  ClickPart(options, "ok");
  EXPECT_EQ(counter.resets, 0) << "the box as shown changes nothing";
  Frames(4);
  ClickPart(menu, "option");
  EXPECT_TRUE(Check("fullscreen"));
  Toggle("fullscreen");
  ClickPart(options, "ok");
  EXPECT_EQ(counter.resets, 1);
  EXPECT_FALSE(graphics->GetCurrentMode().fullScreen);
  // Asks the platform as well as the device: the mode was windowed all along, so the window's own
  // state is what proves that it came back.
  EXPECT_FALSE(platform::IsWindowFullScreen(cWin32Data::Instance()->GetWindow())) << "still full screen";
  graphics->RemoveLostDeviceObject(&counter);
}

// --- The install's message box --------------------------------------------------------------

struct InstallPath {
  // Becomes part of the test's name, so it may contain neither blanks nor punctuation.
  const char* label;
  const char* path;
  // Whether the message is expected to leave out folders and show "..." in their place.
  bool shortened;
  const char* home;  // the user's own folder, which the message keeps whole
};

// Found by GoogleTest through the parameter's namespace; without it a failure would print the
// struct as raw bytes.
void PrintTo(const InstallPath& c, std::ostream* out) { *out << c.label; }

class InstallMessage : public MenuWindows, public ::testing::WithParamInterface<InstallPath> {
 protected:
  // The lowest point of the glyphs the text shows, in scene units.
  static float LowestGlyph(cTextVisual* visual) {
    // Must match the layout of the text's vertex buffer, as the bytes are copied straight into it:
    // five floats, 20 bytes for each vertex.
    struct Vertex {
      float x, y, z, u, v;
    };
    cVertexBuffer& buffer = visual->GetLayout().GetVertexBuffer();
    const std::uint32_t count = buffer.GetCount();
    const std::uint8_t* bytes = count ? buffer.Lock(0, 0) : nullptr;
    std::vector<Vertex> vertices(count);
    if (bytes) std::memcpy(vertices.data(), bytes, count * sizeof(Vertex));
    buffer.Unlock();
    // Without any vertex this huge value is returned, and it would pass as "above the button". The
    // test therefore first asserts that the text has triangles.
    float lowest = 1e9f;
    // The vertices are stored in the text's own space; this matrix brings them into the scene,
    // where the button's bounds are measured.
    const cMatrix placed = visual->PlacedMatrix();
    for (const Vertex& vertex : vertices)
      lowest = std::min(lowest, TransformPoint(cVector3(vertex.x, vertex.y, vertex.z), placed).y);
    return lowest;
  }
};

// However long the pictures folder's path, the message stands above OK; a path too long
// for that loses whole names, those nearest the root first, and keeps its root, the user's
// own folder and its last name.
TEST_P(InstallMessage, EveryLineStandsClearOfOk) {
  // Declared before HOME is changed, so that the old value returns when the test ends, also after
  // a failed ASSERT.
  ScopedEnvironment environment;
  environment.Set("HOME", GetParam().home);
  const std::u16string intro = cTextManager::Instance()->GetTextByName("screensaver_path_message");
  ASSERT_FALSE(intro.empty());
  const std::u16string path = Utf8ToWideString(GetParam().path);
  ShowMessageOk(u"Installed", intro + path, cObjectDelegatePtr());
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxOk());
  auto* visual = dynamic_cast<cTextVisual*>(box->FindDescendantByMarker("message")->GetVisual());
  ASSERT_NE(visual, nullptr);
  std::u16string shown = visual->GetText();
  ASSERT_GT(visual->GetLayout().GetTriangleCount(), 0u);
  // Larger y is higher up, so the lowest glyph must lie above the button's top edge.
  EXPECT_GT(LowestGlyph(visual), box->FindDescendantByMarker("ok")->GetWorldBounds().max.y) << WideToUtf8String(shown);
  // Line breaks are removed, not turned into blanks, since the box may break a path in the middle
  // and the searches below need it in one piece.
  shown.erase(std::remove(shown.begin(), shown.end(), u'\n'), shown.end());
  // Works in both directions: a long path must be shortened, and one that fits must not be.
  EXPECT_EQ(shown.find(u"...") != std::u16string::npos, GetParam().shortened) << WideToUtf8String(shown);
  if (GetParam().shortened) {
    EXPECT_NE(shown.find(u"/.../"), std::u16string::npos) << "whole names left out";
  }
  const std::string home = GetParam().home;
  // Takes the last name of the home folder between slashes: "/home/ann" gives "/ann/". The slashes
  // make sure that the whole name is there and not just a part of it.
  EXPECT_NE(shown.find(Utf8ToWideString(home.substr(home.rfind('/')) + "/")), std::u16string::npos)
      << "the user's own folder: " << WideToUtf8String(shown);
  EXPECT_EQ(shown.compare(0, 10, intro, 0, 10), 0) << "the message's head: " << WideToUtf8String(shown);
  const std::u16string end = u"/Pictures/";
  // Without this check a text shorter than the ending would make the unsigned subtraction below
  // wrap around.
  ASSERT_GE(shown.size(), end.size());
  EXPECT_EQ(shown.substr(shown.size() - end.size()), end) << WideToUtf8String(shown);
  ClickPart(box, "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Paths, InstallMessage,
    ::testing::Values(InstallPath{"Short", "/home/ann/Pictures/", false, "/home/ann"},
                      InstallPath{"TwoLinesOfFolders", "/home/annabella/holiday_pictures/by_the_seaside/Pictures/", false,
                                  "/home/annabella"},
                      InstallPath{"LongAndOrdinary",
                                  "/home/annabella.fitzgerald-montgomery/Nextcloud/Shared_with_the_family/"
                                  "Photos_and_scans_2019-2024/Holidays_and_weekend_trips/Summer_at_the_lake/"
                                  "Camera_uploads_from_the_old_phone/Pictures/",
                                  true, "/home/annabella.fitzgerald-montgomery"},
                      // The home deep in a long path, its own folder at the path's middle.
                      InstallPath{"DeepHome",
                                  "/srv/cluster_storage_volume_02/department_of_coastal_navigation_and_harbours/"
                                  "archived_user_homes_migrated_in_2024/second_floor_workstations/"
                                  "annabella.fitzgerald-montgomery/Documents_shared_with_the_harbour_office/"
                                  "Photographs_of_the_lighthouse_restoration/Scans_from_the_keepers_logbook_1890-1910/"
                                  "Pictures/",
                                  true, "/srv/cluster_storage_volume_02/department_of_coastal_navigation_and_harbours/"
                                        "archived_user_homes_migrated_in_2024/second_floor_workstations/"
                                        "annabella.fitzgerald-montgomery"}),
    [](const ::testing::TestParamInfo<InstallPath>& info) { return std::string(info.param.label); });

// --- The profile window ----------------------------------------------------------------------

class ProfileWindow : public MenuWindows {
 protected:
  void Open(std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) Profiles()->Create(name);
    // Each Create makes its profile the current one, so the first name is selected again before
    // the menu opens. The list must therefore hold at least one name.
    Profiles()->Select(*names.begin());
    OpenMenu();
    window = menu->GetProfileWindow();
    ClickPart(menu, "profile");
    ASSERT_TRUE(window->IsOpen());
  }
  // Gives one entry for each slot of the window, not for each profile. A slot without a profile is
  // disabled and appears as "-", so three profiles give three names and one "-".
  std::vector<std::string> Listed() {
    std::vector<std::string> names;
    for (cGameObject* item : window->GetItems())
      names.push_back(item->IsEnabled() ? Text(item, nullptr) : "-");
    return names;
  }
  std::string Selected() {
    for (cGameObject* item : window->GetItems())
      if (static_cast<cButtonMenu*>(item)->IsMenuSelected()) return Text(item, nullptr);
    return "(none)";
  }
  bool CreateEnabled() { return window->FindDescendantByMarker("create")->IsEnabled(); }

  cProfileWindow* window = nullptr;
};

TEST_F(ProfileWindow, ListsProfilesInNameOrderAndMarksTheCurrentOne) {
  Open({u"Anna", u"Bob", u"anna"});
  // The order goes by character code, with capitals before small letters. So "anna" follows "Bob"
  // and counts as a different name from "Anna".
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Anna", "Bob", "anna", "-"}));
  EXPECT_EQ(Selected(), "Anna");
  EXPECT_TRUE(CreateEnabled());
  // Picking a name switches the current profile at once, without OK.
  Click(window->GetItems()[1]);
  Frame();
  EXPECT_EQ(Current(), u"Bob");
  EXPECT_EQ(Selected(), "Bob");
}

TEST_F(ProfileWindow, AFullListDisablesCreateUntilOneIsDeleted) {
  // The window has four slots, so four profiles fill it.
  Open({u"Anna", u"Bob", u"Cid", u"Dee"});
  EXPECT_FALSE(CreateEnabled());
  ClickPart(window, "delete");
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxYesNo());
  EXPECT_EQ(Text(box, "message"), Key("delete_message1") + "Anna" + Key("delete_message2"));
  // Deleting the current profile passes the selection to its successor, moves the others up one
  // slot and frees the last one.
  ClickPart(box, "yes");
  EXPECT_EQ(Current(), u"Bob") << "the next one in name order";
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Bob", "Cid", "Dee", "-"}));
  EXPECT_TRUE(CreateEnabled());
}

TEST_F(ProfileWindow, NoKeepsTheProfileAndDeletingTheLastOneAsksForANewOne) {
  Open({u"Anna"});
  ClickPart(window, "delete");
  Answer("no");
  EXPECT_EQ(Current(), u"Anna");
  ClickPart(window, "delete");
  Answer("yes");
  EXPECT_EQ(Current(), u"(none)");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"-", "-", "-", "-"}));
  EXPECT_EQ(Box(), GetMessageBoxInput());
  // The index on disk says so too.
  delete cProfileManager::Peek();
  started = false;
  EXPECT_TRUE(Profiles()->GetProfiles().empty());
}

TEST_F(ProfileWindow, CreateAddsATypedProfileAndSelectsIt) {
  Open({u"Anna"});
  ClickPart(window, "create");
  ASSERT_EQ(Box(), GetMessageBoxInput());
  Type(u"Zoe");
  Enter();
  EXPECT_EQ(Current(), u"Zoe");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Anna", "Zoe", "-", "-"}));
  EXPECT_EQ(Selected(), "Zoe");
  ClickPart(window, "create");
  // Takes a name that already exists. The player gets the refusal alone, because "Zoe" is still
  // the current profile and no new name is needed.
  Type(u"Anna");
  Enter();
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxOk());
  EXPECT_EQ(Text(box, "title"), Key("already_exists_title"));
  ClickPart(box, "ok");
  EXPECT_EQ(Box(), nullptr) << "not asked again while a profile is current";
}

TEST_F(ProfileWindow, RenameByEnterOrOkAndRefusesTakenOrReservedNames) {
  Open({u"Anna", u"Bob"});
  ClickPart(window, "edit");
  cModalWindow* box = Box();
  ASSERT_EQ(box, GetMessageBoxInput());
  EXPECT_EQ(Text(box, "title"), Key("rename_title"));
  // The box opens with the present name filled in, and typing adds to its end: "Anna" and "x" make
  // "Annax".
  EXPECT_EQ(GetMessageInputText(), u"Anna");
  Type(u"x");
  Enter();
  EXPECT_EQ(Current(), u"Annax");
  EXPECT_EQ(Listed(), (std::vector<std::string>{"Annax", "Bob", "-", "-"}));
  // The same name changes nothing; a taken or the reserved name is refused.
  struct Case {
    std::u16string typed;
    const char* title;  // of the box that follows, or null
  };
  // In the table an empty text stands for the unchanged name "Annax", which the loop puts in; no
  // box may follow it.
  const Case cases[] = {{u"", nullptr}, {u"Bob", "already_exists_title"}, {kNoSaveProfileName, "reserved_name_title"}};
  for (const Case& c : cases) {
    ClickPart(window, "edit");
    ASSERT_EQ(Box(), GetMessageBoxInput());
    // Replaces the whole text of the box, whereas typed letters would be added to the name already
    // there.
    GetMessageBoxInput()->SetInputText(c.typed.empty() ? u"Annax" : c.typed);
    ClickPart(GetMessageBoxInput(), "ok");
    cModalWindow* answer = Box();
    if (c.title) {
      ASSERT_EQ(answer, GetMessageBoxOk()) << c.title;
      EXPECT_EQ(Text(answer, "title"), Key(c.title));
      ClickPart(answer, "ok");
    } else {
      EXPECT_EQ(answer, nullptr);
    }
    // Checked after each case, so a refused name must leave both the current profile and the list
    // as they were.
    EXPECT_EQ(Current(), u"Annax");
    EXPECT_EQ(Listed(), (std::vector<std::string>{"Annax", "Bob", "-", "-"}));
  }
}

}  // namespace
