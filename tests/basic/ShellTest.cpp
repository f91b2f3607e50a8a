/*
 * Checks how the desktop calls behave: opening an address, setting a wallpaper, installing a
 * screensaver and finding the user's language. Instead of real desktop programs the tests plug in
 * small scripts that write down their arguments, then read that record back from a temporary
 * folder. The program overrides, the environment, the current folder and the signal settings
 * belong to the whole process, so the tests put them back or clear them when done. Log text is
 * compared too, since it is where OpenUrl's outcome shows.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/LogCapture.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Shell.h"
#include "platform/shell/shell.h"
#include "platform/sys/sys.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace {

// A program that appends each argument it receives, in brackets, to "args" beside itself.
std::string MakeRecorder(const TempFolder& folder, const std::string& name, int exitCode = 0) {
  const std::string path = folder.File(name);
  // Brackets keep the arguments apart, so one that had been split at a space would show as two
  // pairs. A run ends with a line break, so the number of lines tells how often the program was
  // started.
  WriteFileText(path, "#!/bin/sh\nout=\"$(dirname \"$0\")/args\"\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> \"$out\"; done\n"
                      "printf '\\n' >> \"$out\"\nexit " + std::to_string(exitCode) + "\n");
  // Adds the execute permission, without which the script could not be started directly.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

void Fill(cMemoryStream& stream, const std::string& bytes) {
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  stream.Seek(3, cStream::kBegin);  // writers take the whole stream whatever its position
}

// Pictures in <temp>/pics through the desktop's user-dirs file.
class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(mFolder.File("config"));
    WriteFileText(mFolder.File("config/user-dirs.dirs"),
                  "# written by the desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"" +
                      mFolder.File("pics") + "\"\n");
    mEnvironment.Set("XDG_CONFIG_HOME", mFolder.File("config").c_str());
    // SetWallpaper starts the recorder from here on, so the real desktop settings stay untouched.
    platform::SetWallpaperProgramForTesting(MakeRecorder(mFolder, "wallpaper"));
  }
  // The override is not tied to the fixture object; left in place, later tests would still start
  // this recorder.
  void TearDown() override { platform::SetWallpaperProgramForTesting(""); }

  std::string Pics(const std::string& name) { return mFolder.File("pics/" + name); }

  // Declared before mEnvironment so that it is destroyed after it: XDG_CONFIG_HOME points into
  // this folder.
  TempFolder mFolder;
  ScopedEnvironment mEnvironment;
};

}  // namespace

TEST(OpenUrl, PassesTheTextAsOneArgumentWithoutAShell) {
  TempFolder folder;
  platform::SetOpenProgramForTesting(MakeRecorder(folder, "opener"));
  // The touch commands in the address use relative names, so a shell that ran them would leave its
  // marker files in this folder, where the loop below looks.
  PushCurrentFolder(folder.Path());
  LogCapture log;
  const std::string address = "http://example.invalid/?a=1&b=2;touch pwned `touch pwned2` $(touch pwned3) 'q' \"x\"";
  OpenUrl(address);
  PopCurrentFolder();
  platform::SetOpenProgramForTesting("");
  EXPECT_EQ(ReadFileText(folder.File("args")), "[" + address + "]\n");
  for (const char* marker : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(FileExists(folder.File(marker)));
  EXPECT_EQ(log.Text(), "URL Exec succeeded. URL: '" + address + "'");
}

// The program ignores SIGPIPE (a closed pipe must not end it), and the threads SDL starts
// block most signals; what it starts takes neither, or a "| head" inside it would never end
// its writer and SIGTERM would not end it. Started here from a thread that blocks them all.
TEST(OpenWithDesktop, TheStartedProgramBeginsWithNoSignalBlockedOrIgnored) {
  TempFolder folder;
  const std::string opener = folder.File("opener");
  std::filesystem::copy_file(VELMORA_BUILD_DIR "/tests/signal_report", opener);
  struct sigaction previousPipe {}, previousHangUp {};
  // A null new action just reads the current one. Signal actions belong to the whole process, so
  // both are saved here and put back after the start.
  sigaction(SIGPIPE, nullptr, &previousPipe);
  sigaction(SIGHUP, nullptr, &previousHangUp);
  platform::IgnoreClosedPipes();
  signal(SIGHUP, SIG_IGN);
  platform::SetOpenProgramForTesting(opener);
  bool started = false;
  // The signal mask belongs to a thread and is inherited by what that thread starts, so blocking
  // everything in a separate thread leaves the test's own mask alone.
  std::thread masked([&started] {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, nullptr);
    started = platform::OpenWithDesktop("doc.pdf");
  });
  masked.join();
  platform::SetOpenProgramForTesting("");
  sigaction(SIGPIPE, &previousPipe, nullptr);
  sigaction(SIGHUP, &previousHangUp, nullptr);
  // Stands after the restoring calls because a failed ASSERT returns at once and would skip them.
  ASSERT_TRUE(started);
  // Bit n-1 stands for signal n. Had SIGHUP (1) and SIGPIPE (13) stayed ignored, SigIgn would end
  // in 1001.
  EXPECT_EQ(ReadFileText(folder.File("signals.txt")), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
}

TEST(OpenUrl, LogsTheFailureWithItsCode) {
  TempFolder folder;
  // The code comes from two places: a program that ran and exited with 3 gives 3, while one that
  // could not be started gives 2, the system's ENOENT.
  struct {
    std::string program;
    const char* logged;
  } cases[] = {
      {MakeRecorder(folder, "failing", 3), "Error execute file 'doc.pdf' [errno: 0x00000003]"},
      {folder.File("no-such-program"), "Error execute file 'doc.pdf' [errno: 0x00000002]"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    platform::SetOpenProgramForTesting(c.program);
    OpenUrl("doc.pdf");
    platform::SetOpenProgramForTesting("");
    EXPECT_EQ(log.Text(), c.logged) << c.program;
  }
}

TEST_F(PicturesTest, SetWallpaperReplacesTheOldImageWholeAndHandsItToTheDesktop) {
  std::filesystem::create_directory(mFolder.File("pics"));
  // Longer than the five new bytes, so an overwrite without truncation would leave a tail of o's.
  WriteFileText(Pics("wall.bmp"), std::string(100, 'o'));
  cMemoryStream image;
  Fill(image, "BMnew");
  // The result is the folder with a backslash added, not the path of the image.
  EXPECT_EQ(SetWallpaper("wall", image), mFolder.File("pics") + "\\");
  EXPECT_EQ(ReadFileText(Pics("wall.bmp")), "BMnew");
  EXPECT_EQ(ReadFileText(mFolder.File("args")),
            "[set][org.gnome.desktop.background][picture-uri][file://" + Pics("wall.bmp") + "]\n"
            "[set][org.gnome.desktop.background][picture-options][stretched]\n");
}

TEST_F(PicturesTest, InstallScreensaverWritesBothFilesAndNeverRunsThem) {
  LogCapture log;
  std::filesystem::create_directory(mFolder.File("pics"));
  WriteFileText(Pics("saver.scr"), std::string(100, 'o'));
  cMemoryStream saver, data;
  Fill(saver, "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
  Fill(data, "pack");
  EXPECT_EQ(InstallScreensaver("saver", saver, data), mFolder.File("pics") + "\\");
  EXPECT_EQ(ReadFileText(Pics("saver.scr")), "#!/bin/sh\ntouch \"$(dirname \"$0\")/ran\"\n");
  EXPECT_EQ(ReadFileText(Pics("saver_data.dat")), "pack");
  // The saved script would create this file beside itself if anything started it.
  EXPECT_FALSE(FileExists(Pics("ran")));
  EXPECT_EQ(std::filesystem::status(Pics("saver.scr")).permissions() & std::filesystem::perms::owner_exec,
            std::filesystem::perms::none);
  // The path as the system spells it: the folder's separator, not the one the game joins with.
  EXPECT_EQ(log.Text(), "Installing a screensaver is not available here: '" + mFolder.File("pics") +
                            "/saver.scr'\n");
}

TEST_F(PicturesTest, MissingPicturesFolderIsMadeUnderHome) {
  // With no pictures entry to read, the folder falls back to Pictures under HOME, which does not
  // exist yet and has to be created.
  WriteFileText(mFolder.File("config/user-dirs.dirs"), "");
  mEnvironment.Set("HOME", mFolder.Path().c_str());
  cMemoryStream image;
  Fill(image, "BM");
  EXPECT_EQ(SetWallpaper("w", image), mFolder.File("Pictures") + "\\");
  EXPECT_EQ(ReadFileText(mFolder.File("Pictures/w.bmp")), "BM");
}

TEST(UserLanguage, ComesFromTheLocaleVariablesInOrder) {
  // LC_ALL wins over LC_MESSAGES, which wins over LANG, and an empty value is passed over like an
  // unset one. The part before the underscore is taken in lower case, so PL_pl gives pl; C and
  // POSIX name no language and give en.
  struct {
    const char* all;
    const char* messages;
    const char* lang;
    const char* expected;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de"}, {nullptr, "fr_FR", "de_DE", "fr"},
      {"PL_pl", "fr_FR", "de_DE", "pl"},       {"", "", "ru", "ru"},
      {nullptr, nullptr, "C", "en"},           {nullptr, nullptr, "C.UTF-8", "en"},
      {nullptr, nullptr, "POSIX", "en"},       {nullptr, nullptr, nullptr, "en"},
  };
  for (const auto& c : cases) {
    ScopedEnvironment environment;
    environment.Set("LC_ALL", c.all);
    environment.Set("LC_MESSAGES", c.messages);
    environment.Set("LANG", c.lang);
    EXPECT_EQ(GetUserLanguage(), c.expected) << (c.lang ? c.lang : "-");
  }
}
