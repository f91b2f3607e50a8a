// Wallpapers and screensavers written into a pictures folder of the test's own, from
// resources in a content folder of its own, on screens of the sizes the tests choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cWin32Data.h"
#include "graphics/source/directx/GraphicsResourceTypes.h"
#include "platform/shell/shell.h"
#include "platform/window/window.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "sources/DesktopInstall.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/ServicesTest.h"

namespace {

namespace fs = std::filesystem;

// Image bytes that say which resource they are.
std::string Bmp(const std::string& tag) { return "BM" + tag; }
// The eight-byte PNG signature followed by a tag, so the bytes both identify the format and say
// which resource they came from.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "wallpaper_4";

// Each test runs the real install functions against a temporary tree: content/ holds the
// resources, config/ the user-dirs file, pics/ the results, and a script stands in for the
// desktop's wallpaper command. Tests compare the returned cInstallOutcome with what is on disk, in
// the log and in the script's "args" file.
class DesktopInstallTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // Saved before anything is overwritten, because the environment belongs to the whole process
    // and later tests share it. An unset variable is kept as nullopt, distinct from one set to an
    // empty value.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CURRENT_DESKTOP"}) {
      const char* value = getenv(name);
      mSaved[name] = value ? std::optional<std::string>(value) : std::nullopt;
    }
    fs::create_directories(Path("config"));
    fs::create_directories(Path("pics"));
    UsePicturesFolder(Path("pics"));
    setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    // The desktop's wallpaper command is a recorder of its arguments.
    Write("wallpaper", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> \"$(dirname \"$0\")/args\"; done\n");
    // The script was written as an ordinary text file, so it needs the execute permission before
    // it can be run as a command.
    fs::permissions(Path("wallpaper"), fs::perms::owner_all);
    platform::SetWallpaperProgramForTesting(Path("wallpaper"));

    // The contents differ by position to reach each path: 2 has a plain image and both variants, 3
    // only the plain one, 4 only a 16x9 PNG, 5 is empty, 6 is in a format that is refused, and 7
    // does not exist.
    Write("content/wallpaper_2.bmp", Bmp("wallpaper_2"));
    Write("content/wallpaper_2_16x9.bmp", Bmp("wallpaper_2_16x9"));
    Write("content/wallpaper_2_4x3.bmp", Bmp("wallpaper_2_4x3"));
    Write("content/wallpaper_3.bmp", Bmp("wallpaper_3"));
    Write("content/wallpaper_4_16x9.png", kPng);
    Write("content/wallpaper_5.bmp", "");
    Write("content/wallpaper_6.dds", "DDS not for a desktop");
    // There is only an unnumbered program here, so installs use it as the fallback until a test
    // adds a numbered one.
    for (const char* name : {"screen_svr_1", "screen_svr_2", "screen_svr_3", "wq_screensaver"})
      Write(std::string("content/") + name + ".dat", std::string("bytes of ") + name);
    // The message phrases for saved files end in a space because the folder is appended directly
    // to them. Failure titles differ from success titles, so a test can tell from the title alone
    // which box was chosen.
    Write("content/extras_texts.resource",
          "<texts><resource name=\"extras_texts\" type=\"texts\"><chapter name=\"default\"><section name=\"default\">"
          "<phrase name=\"wallpaper_path_title\" text=\"WP\"/><phrase name=\"wallpaper_path_message\" text=\"Saved in \"/>"
          "<phrase name=\"wallpaper_failed_title\" text=\"WP!\"/><phrase name=\"wallpaper_failed_message\" text=\"Not saved.\"/>"
          "<phrase name=\"screensaver_path_title\" text=\"SS\"/><phrase name=\"screensaver_path_message\" text=\"Installed from \"/>"
          "<phrase name=\"screensaver_not_installed_title\" text=\"SS?\"/>"
          "<phrase name=\"screensaver_not_installed_message\" text=\"Saved, not installed, in \"/>"
          "<phrase name=\"screensaver_failed_title\" text=\"SS!\"/><phrase name=\"screensaver_failed_message\" text=\"Not saved.\"/>"
          "</section></chapter></resource></texts>");
    // Comes last, since it opens the content folder filled above. 1024 by 768 is a ratio of 1.33,
    // so tests that do not call Start again get the 4x3 variant.
    Start(1024, 768);
  }
  void TearDown() override {
    platform::SetWallpaperProgramForTesting("");
    platform::SetTestScreenSize(0, 0);
    for (auto& [name, value] : mSaved) {
      // A variable that was unset before the test is removed again, not left behind as an empty
      // string.
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
    ServicesTest::TearDown();
  }

  // The window service on a screen of that size, the content open, the texts known.
  void Start(int width, int height) {
    // SetUp has already started the services once, so a test that calls Start again for another
    // screen size or new content must first drop the old ones.
    DestroyServices();
    platform::SetTestScreenSize(width, height);
    // A failed ASSERT leaves only this helper; the calling test carries on, and its later
    // expectations may then fail as a consequence.
    ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraDesktopTest", false));
    RegisterGraphicsResourceTypes();
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(Path("content")));
    cResourcePtr<cTextsResource> texts;
    texts.SetByName("extras_texts");
    ASSERT_TRUE(texts);
    cTextManager::Instance()->AddTexts(*texts);
  }
  // Rewrites the whole file, so the last call wins. Tests switch folders without calling Start
  // again and expect the next install to follow.
  void UsePicturesFolder(const std::string& folder) {
    Write("config/user-dirs.dirs", "XDG_PICTURES_DIR=\"" + folder + "\"\n");
  }
  std::string Pics(const std::string& name) { return Path("pics/" + name); }
  // Sorted because directory iteration has no defined order. Comparing the full list also catches
  // leftovers such as a temporary file or a second numbered copy.
  std::vector<std::string> PicsFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Path("pics"))) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Ends in a slash, as the folder does in the messages shown to the player.
  std::u16string Folder() { return Utf8ToWideString(Path("pics") + "/"); }

  std::map<std::string, std::optional<std::string>> mSaved;
};

TEST_F(DesktopInstallTest, TheScreenRatioChoosesTheWallpaperAndThePlainNameIsTheFile) {
  struct {
    int width, height;
    const char* source;
  } cases[] = {
      {1920, 1080, "wallpaper_2_16x9"},  // 1.78
      {1280, 1024, "wallpaper_2_4x3"},   // 1.25
      {1440, 960, "wallpaper_2_4x3"},    // exactly 1.5 is narrow
  };
  // All three sizes install into the same folder without clearing it, so the later rounds also
  // exercise replacement. The limit is 1.5: 1920/1080 is above it and takes 16x9, while 1440/960
  // equals it and takes 4x3.
  for (const auto& c : cases) {
    Start(c.width, c.height);
    EXPECT_EQ(WallpaperFirstChoice(2, c.width, c.height), c.source);
    cInstallOutcome outcome = InstallWallpaperAt(2);
    EXPECT_TRUE(outcome.written) << c.width;
    EXPECT_EQ(outcome.source, c.source);
    // The variant suffix stays out of the file name, so a change of screen ratio overwrites the
    // same file.
    EXPECT_EQ(outcome.fileName, "wallpaper_2.bmp");
    // A second install replaces the game's own file of the first.
    EXPECT_EQ(ReadFileText(Pics("wallpaper_2.bmp")), Bmp(c.source)) << c.width;
    EXPECT_EQ(PicsFiles(), std::vector<std::string>{"wallpaper_2.bmp"});
    EXPECT_TRUE(outcome.box);
    EXPECT_EQ(outcome.title, u"WP");
    EXPECT_EQ(outcome.message, u"Saved in " + Folder()) << "the message, then the folder, nothing between";
  }
  // The script appends each argument in brackets, so the two adjacent brackets show that the file
  // URI directly follows the picture-uri key. The file collects the calls of all three rounds,
  // hence a search instead of an equality.
  EXPECT_NE(ReadFileText(Path("args")).find("[picture-uri][file://" + Pics("wallpaper_2.bmp") + "]"), std::string::npos)
      << ReadFileText(Path("args"));
}

TEST_F(DesktopInstallTest, AMissingVariantFallsBackToThePlainWallpaperAndTheFileIsNamedByItsFormat) {
  // A wide screen asks for the 16x9 variant first. Position 3 has none and falls back to its plain
  // image, whereas position 4 has nothing but that variant.
  Start(1920, 1080);
  cInstallOutcome plain = InstallWallpaperAt(3);
  EXPECT_TRUE(plain.written);
  EXPECT_EQ(plain.source, "wallpaper_3");
  EXPECT_EQ(ReadFileText(Pics("wallpaper_3.bmp")), Bmp("wallpaper_3"));
  cInstallOutcome png = InstallWallpaperAt(4);
  EXPECT_TRUE(png.written);
  EXPECT_EQ(png.fileName, "wallpaper_4.png");
  EXPECT_EQ(ReadFileText(Pics("wallpaper_4.png")), kPng);
}

TEST_F(DesktopInstallTest, AWallpaperWithoutImageBytesOrPicturesFolderIsRefusedWithABox) {
  struct {
    int position;
    bool folder;
    const char* logged;
  } cases[] = {
      {5, true, "Wallpaper 'wallpaper_5' not written: no image\n"},   // an empty file
      {7, true, "Wallpaper 'wallpaper_7' not written: no image\n"},   // no such resource
      {6, true, "Wallpaper 'wallpaper_6' not written: not an image a desktop shows\n"},
      {2, false, "Wallpaper 'wallpaper_2' not written: no pictures folder\n"},
  };
  // In the first three cases the folder is good and the image is at fault; in the last the image
  // is good and only the folder is missing. The log names the plain wallpaper, not the variant,
  // and must hold exactly that one line.
  for (const auto& c : cases) {
    LogCapture log;
    // A pictures folder that cannot be made is no pictures folder.
    UsePicturesFolder(c.folder ? Path("pics") : Path("missing/parent/pics"));
    cInstallOutcome outcome = InstallWallpaperAt(c.position);
    EXPECT_FALSE(outcome.written) << c.position;
    EXPECT_TRUE(outcome.box);
    EXPECT_EQ(outcome.title, u"WP!");
    EXPECT_EQ(outcome.message, u"Not saved.");
    EXPECT_EQ(log.Text(), c.logged);
  }
  EXPECT_TRUE(PicsFiles().empty());
  EXPECT_FALSE(fs::exists(Path("missing")));
  // The script creates this file on its first call, so its absence means the command never ran.
  EXPECT_FALSE(fs::exists(Path("args"))) << "nothing handed to the desktop";
}

TEST_F(DesktopInstallTest, AFileThatTheGameDidNotWriteIsKept) {
  Write("pics/wallpaper_2.bmp", "the player's own picture");
  Write("pics/wallpaper_2 (2).bmp", "another of theirs");
  cInstallOutcome outcome = InstallWallpaperAt(2);
  EXPECT_TRUE(outcome.written);
  // The plain name and number 2 are both taken by foreign files, so 3 is the first free number.
  EXPECT_EQ(outcome.fileName, "wallpaper_2 (3).bmp");
  EXPECT_EQ(ReadFileText(Pics("wallpaper_2.bmp")), "the player's own picture");
  EXPECT_EQ(ReadFileText(Pics("wallpaper_2 (2).bmp")), "another of theirs");
  EXPECT_EQ(ReadFileText(Pics("wallpaper_2 (3).bmp")), Bmp("wallpaper_2_4x3"));
  // The game's own file is taken again next time.
  EXPECT_EQ(InstallWallpaperAt(2).fileName, "wallpaper_2 (3).bmp");
}

// The desktop gets a wallpaper only once it is on disk whole; a failed write keeps the old one.
TEST_F(DesktopInstallTest, AWallpaperThatCouldNotBeWrittenWholeNeverReachesTheDesktop) {
  ASSERT_TRUE(InstallWallpaperAt(2).written);
  // Removes the record of the successful install, so that any "args" file found below must come
  // from a failed one.
  fs::remove(Path("args"));
  // Switching to a wide screen makes the new image differ from the installed 4x3 one. Without
  // that, the content check below could not tell a kept file from a replaced one.
  Start(1920, 1080);
  // Failing the open, the write and the rename in turn covers each stage at which the new file can
  // be lost before it takes the final name.
  for (platform::FileOperation step :
       {platform::FileOperation::kOpenWrite, platform::FileOperation::kWrite, platform::FileOperation::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    FileFaultScope full(step, "wallpaper_2", 0, platform::FileError::kDiskFull);
    cInstallOutcome outcome = InstallWallpaperAt(2);
    EXPECT_FALSE(outcome.written);
    EXPECT_EQ(outcome.title, u"WP!");
    EXPECT_EQ(ReadFileText(Pics("wallpaper_2.bmp")), Bmp("wallpaper_2_4x3"));
    EXPECT_EQ(PicsFiles(), std::vector<std::string>{"wallpaper_2.bmp"});
    EXPECT_FALSE(fs::exists(Path("args"))) << "nothing handed to the desktop";
  }
}

TEST_F(DesktopInstallTest, ScreensaverPacksAndProgramsByPosition) {
  EXPECT_EQ(ScreensaverPackName(0), "screen_svr_1");
  EXPECT_EQ(ScreensaverPackName(1), "screen_svr_3");
  // Packs do not follow the position: 1 gives pack 3 and 2 gives pack 2. Program names do, as
  // position plus one, so position 1 asks for wq_screensaver_2.
  EXPECT_EQ(ScreensaverPackName(2), "screen_svr_2");
  EXPECT_EQ(ScreensaverPackName(3), "");
  EXPECT_EQ(ScreensaverProgramName(1), "wq_screensaver_2");

  // Position 1: the fallback program, then the numbered one once it exists.
  for (bool numbered : {false, true}) {
    if (numbered) {
      Write("content/wq_screensaver_2.dat", "bytes of wq_screensaver_2");
      // Reopens the content folder after the numbered program has been added to it.
      Start(1024, 768);
    }
    LogCapture log;
    cInstallOutcome outcome = InstallScreensaverAt(1);
    const std::string program = numbered ? "wq_screensaver_2" : "wq_screensaver";
    EXPECT_TRUE(outcome.written);
    EXPECT_FALSE(outcome.installed) << "nothing installs a screensaver here";
    EXPECT_EQ(outcome.source, program);
    EXPECT_EQ(outcome.fileName, "Kelvarin_OskamereWQ_scrnSvr.scr");
    EXPECT_EQ(ReadFileText(Pics("Kelvarin_OskamereWQ_scrnSvr.scr")), "bytes of " + program);
    EXPECT_EQ(ReadFileText(Pics("Kelvarin_OskamereWQ_scrnSvr_data.dat")), "bytes of screen_svr_3");
    // The program is saved as plain data, without the owner's execute permission.
    EXPECT_EQ(fs::status(Pics("Kelvarin_OskamereWQ_scrnSvr.scr")).permissions() & fs::perms::owner_exec,
              fs::perms::none);
    // The box tells the truth: saved, not installed, and where.
    EXPECT_EQ(outcome.title, u"SS?");
    EXPECT_EQ(outcome.message, u"Saved, not installed, in " + Folder());
    EXPECT_NE(log.Text().find("Installing a screensaver is not available here"), std::string::npos);
  }
  // Another screensaver replaces the same two files.
  EXPECT_TRUE(InstallScreensaverAt(0).written);
  EXPECT_EQ(ReadFileText(Pics("Kelvarin_OskamereWQ_scrnSvr_data.dat")), "bytes of screen_svr_1");
  EXPECT_EQ(PicsFiles(), (std::vector<std::string>{"Kelvarin_OskamereWQ_scrnSvr.scr",
                                                   "Kelvarin_OskamereWQ_scrnSvr_data.dat"}));
}

TEST_F(DesktopInstallTest, AScreensaverNotWrittenWholeIsNeverOfferedToTheDesktop) {
  // Breaks one file of the pair at a time, since either one missing must fail the whole install.
  // Neither pattern occurs in the other file's name.
  for (const char* file : {"_scrnSvr.scr", "_scrnSvr_data.dat"}) {
    SCOPED_TRACE(file);
    LogCapture log;
    FileFaultScope full(platform::FileOperation::kWrite, file, 0, platform::FileError::kDiskFull);
    cInstallOutcome outcome = InstallScreensaverAt(0);
    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(outcome.installed);
    EXPECT_EQ(outcome.title, u"SS!");
    // This line is logged when an install is attempted, as the test above shows, so its absence
    // means the attempt was not made.
    EXPECT_EQ(log.Text().find("Installing a screensaver"), std::string::npos) << log.Text();
  }
}

TEST_F(DesktopInstallTest, AScreensaverIsRefusedWithoutItsFilesOrAFolderAndKeepsForeignFiles) {
  // No pack for the position, then no pictures folder: nothing written.
  EXPECT_FALSE(InstallScreensaverAt(3).written);
  UsePicturesFolder(Path("missing/parent/pics"));
  cInstallOutcome outcome = InstallScreensaverAt(0);
  EXPECT_FALSE(outcome.written);
  EXPECT_EQ(outcome.title, u"SS!");
  EXPECT_EQ(outcome.message, u"Not saved.");
  EXPECT_TRUE(PicsFiles().empty());

  // A pack of the player's own under the name: the pair moves to a free name together.
  UsePicturesFolder(Path("pics"));
  // Only the data file's name is taken and the .scr name is free, yet both must move, because the
  // two files share one stem.
  Write("pics/Kelvarin_OskamereWQ_scrnSvr_data.dat", "someone else's");
  outcome = InstallScreensaverAt(2);
  EXPECT_TRUE(outcome.written);
  EXPECT_EQ(outcome.fileName, "Kelvarin_OskamereWQ_scrnSvr (2).scr");
  EXPECT_EQ(ReadFileText(Pics("Kelvarin_OskamereWQ_scrnSvr_data.dat")), "someone else's");
  // The number belongs to the shared stem, so it stands before "_data.dat" and not at the end of
  // the name.
  EXPECT_EQ(ReadFileText(Pics("Kelvarin_OskamereWQ_scrnSvr (2)_data.dat")), "bytes of screen_svr_2");
  EXPECT_FALSE(fs::exists(Pics("Kelvarin_OskamereWQ_scrnSvr.scr")));
}

}  // namespace
