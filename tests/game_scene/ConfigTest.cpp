// The settings file: what is read, what is written, and what a bad file cannot do.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cService.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cConfig.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cEControl.h"
#include "sound/source/dsound/cSnd.h"
#include "support/CommaLocale.h"
#include "support/FileFaults.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

const char kHeader[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// The log as it stands, wherever the settings moved it.
std::string LogText() {
  std::string path = GetLogPath();
  for (char& c : path)
    if (c == '\\') c = '/';
  return ReadFileText(path);
}

// A fresh application-data root per test; the services that the settings reach start at
// their defaults and go with the test.
class Config : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = GetAppDataPath();
    SetAppDataPath(root.Path() + "/");
    DestroyServices();
    SetLowQuality(false);
    // The program switches to the software cursor before the settings are read.
    cCursor::Instance()->SetSystemCursor(false);
  }
  void TearDown() override {
    DestroyServices();
    SetLowQuality(false);
    SetAppDataPath(previousRoot);
  }

  std::string Folder() const { return root.Path() + "/Nimbrel/Kelvarin_OskamereWQ"; }
  std::string File() const { return Folder() + "/config.xml"; }
  void WriteConfig(const std::string& body) {
    CreateDirectoryRecursive(Folder() + "/");
    WriteFileText(File(), kHeader + body);
  }

  TempFolder root;
  std::string previousRoot;
};

// What the close writes over the defaults with the music at 0.25.
const std::string kQuietMusicFile = std::string(kHeader) +
                                    "<config>\n"
                                    "\t<video.width value=\"1024\"/>\n"
                                    "\t<video.height value=\"768\"/>\n"
                                    "\t<video.bpp value=\"32\"/>\n"
                                    "\t<video.window value=\"false\"/>\n"
                                    "\t<video.widescreen value=\"false\"/>\n"
                                    "\t<system_cursor value=\"false\"/>\n"
                                    "\t<low_quality value=\"false\"/>\n"
                                    "\t<sound.volume value=\"1.000000\"/>\n"
                                    "\t<music.volume value=\"0.250000\"/>\n"
                                    "</config>";

TEST_F(Config, WithoutAFileStartsFullScreenAtDefaultsAndWritesEveryKeyInTableOrder) {
  {
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
    VideoMode mode = config.GetVideoMode();
    EXPECT_EQ(mode.width, 1024);
    EXPECT_EQ(mode.height, 768);
    EXPECT_EQ(mode.bitsPerPixel, 32);
    EXPECT_TRUE(mode.fullScreen);
    EXPECT_FALSE(mode.wide);
    cSnd::Instance()->GetMusic().SetVolume(0.25f);
  }
  // An empty "lang" is left out; one line per key, one tab each, no final line feed.
  EXPECT_EQ(ReadFileText(File()), kQuietMusicFile);
}

TEST_F(Config, ReadsEachElementIntoItsSettingWhateverTheRootIsCalled) {
  WriteConfig(
      "<settings>\n"
      "\t<video.window value=\"true\"/>\n"
      "\t<video.widescreen value=\"yes\"/>\n"
      "\t<video.width value=\"1280\"/>\n"
      "\t<video.height value=\"720\"/>\n"
      "\t<lang value=\"de\"/>\n"
      "\t<low_quality value=\"1\"/>\n"
      "\t<sound.volume value=\"0.5\"/>\n"
      "\t<favourite value=\"blue\"/>\n"
      "</settings>");
  {
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
    VideoMode mode = config.GetVideoMode();
    EXPECT_FALSE(mode.fullScreen);
    EXPECT_FALSE(mode.wide) << "\"yes\" is no true";
    EXPECT_EQ(mode.width, 1280);
    EXPECT_EQ(mode.height, 720);
    EXPECT_EQ(cWin32Data::Instance()->GetLanguage(), "de");
    EXPECT_TRUE(IsLowQuality());
    EXPECT_FLOAT_EQ(cSnd::Instance()->GetEffects().GetVolume(), 0.5f);
  }
  std::string written = ReadFileText(File());
  EXPECT_NE(written.find("<config>"), std::string::npos);
  EXPECT_NE(written.find("\t<video.window value=\"true\"/>\n"), std::string::npos);
  EXPECT_NE(written.find("\t<lang value=\"de\"/>\n"), std::string::npos);
  EXPECT_EQ(written.find("favourite"), std::string::npos) << "what is no setting is not kept";
}

TEST_F(Config, ValuesOutsideTheirRangeAreNotTaken) {
  struct Case {
    const char* element;
    std::int32_t width, height;
    float volume;
  } cases[] = {
      {"<video.height value=\"0\"/>", 1024, 768, 1.0f},
      {"<video.width value=\"-5\"/><video.height value=\"100000\"/>", 1024, 768, 1.0f},
      {"<video.width value=\"wide\"/>", 1024, 768, 1.0f},
      {"<video.width value=\"320\"/><video.height value=\"16384\"/>", 320, 16384, 1.0f},
      {"<sound.volume value=\"5\"/>", 1024, 768, 1.0f},
      {"<sound.volume value=\"-1\"/>", 1024, 768, 0.0f},
      {"<sound.volume value=\"0.25\"/><sound.volume value=\"nan\"/>", 1024, 768, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    cSnd::Instance()->GetEffects().SetVolume(1.0f);
    WriteConfig(std::string("<config>") + c.element + "</config>");
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
    EXPECT_EQ(config.GetVideoMode().width, c.width);
    EXPECT_EQ(config.GetVideoMode().height, c.height);
    EXPECT_FLOAT_EQ(cSnd::Instance()->GetEffects().GetVolume(), c.volume);
  }
}

TEST_F(Config, NumbersAreWrittenWithDotsInACommaLocale) {
  {
    CommaLocale comma(LC_ALL);
    ASSERT_TRUE(comma.Active()) << comma.Error();
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
    cSnd::Instance()->GetEffects().SetVolume(0.75f);
  }
  EXPECT_NE(ReadFileText(File()).find("<sound.volume value=\"0.750000\"/>"), std::string::npos);
}

TEST_F(Config, MovesTheLogIntoTheSettingsFolder) {
  ResetLog();
  {
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
    SetLogLocation(kLogPlain, "test", 0);
    LogMessage("after the settings\n");
    EXPECT_EQ(GetLogFolder(), config.GetFolder());
  }
  EXPECT_NE(LogText().find("after the settings"), std::string::npos);
  ResetLog();
}

TEST_F(Config, AFailedSaveIsLoggedAndReported) {
  LogCapture log;
  cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
  // A folder in the file's place cannot be replaced by a file.
  ASSERT_TRUE(MakeDirectory(File()));
  WriteFileText(File() + "/keep", "x");
  EXPECT_FALSE(config.Save());
  EXPECT_NE(LogText().find("Unable to save the settings to '"), std::string::npos);
  EXPECT_TRUE(FileExists(File() + "/keep"));
}

// A settings file that exists but cannot be read is kept as it is, also at exit.
TEST_F(Config, AFileThatCannotBeReadIsNeverWrittenOver) {
  const struct {
    const char* what;
    platform::FileOperation fault;
    platform::FileError error;
  } cases[] = {
      {"no permission", platform::FileOperation::kOpenRead, platform::FileError::kNoAccess},
      {"an I/O error", platform::FileOperation::kRead, platform::FileError::kIo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string body = "<config><video.width value=\"1280\"/></config>";
    WriteConfig(body);
    LogCapture log;
    // What is logged while reading goes to this log; the settings then move it.
    const std::string readingLog = GetLogPath();
    {
      FileFaultScope fault(c.fault, "config.xml", 0, c.error);
      cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
      EXPECT_TRUE(config.IsFileProtected());
      EXPECT_EQ(config.GetVideoMode().width, 1024);
      EXPECT_FALSE(config.Save());
    }
    EXPECT_EQ(ReadFileText(File()), kHeader + body);
    EXPECT_NE(ReadFileText(readingLog).find("cannot be read; it is left as it is"), std::string::npos);
  }
}

TEST_F(Config, ADamagedFileIsKeptBesideAndTheParseErrorLogged) {
  const std::string damaged = std::string(kHeader) + "<config><video.width value/></config>";
  CreateDirectoryRecursive(Folder() + "/");
  WriteFileText(File(), damaged);
  LogCapture log;
  const std::string readingLog = GetLogPath();
  {
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
    EXPECT_FALSE(config.IsFileProtected());
  }
  EXPECT_EQ(ReadFileText(File() + ".bad"), damaged);
  EXPECT_NE(ReadFileText(File()).find("<video.width value=\"1024\"/>"), std::string::npos) << "written anew";
  // Both entries name the file as the system spells it, so that it can be opened as named.
  const std::string text = ReadFileText(readingLog);
  EXPECT_NE(text.find("'" + File() + "' line 2: '=' is expected after the attribute value of <video.width>"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("The settings file '" + File() + "' is damaged; kept as \".bad\""), std::string::npos) << text;
}

// A comment over two lines at the top, as a person writes one, hides nothing.
TEST_F(Config, AHandWrittenCommentOverTwoLinesKeepsTheSettingsBelowIt) {
  WriteConfig(
      "<!-- my settings\n"
      "-->\n"
      "<config>\n"
      "\t<!--quieter-->\n"
      "\t<sound.volume\tvalue='0.25'/>\n"
      "\t<music.volume value=\"0.5\"/>\n"
      "</config>");
  {
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
    EXPECT_FLOAT_EQ(cSnd::Instance()->GetEffects().GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(cSnd::Instance()->GetMusic().GetVolume(), 0.5f);
  }
  const std::string written = ReadFileText(File());
  EXPECT_NE(written.find("<sound.volume value=\"0.250000\"/>"), std::string::npos) << written;
  EXPECT_NE(written.find("<music.volume value=\"0.500000\"/>"), std::string::npos) << written;
  EXPECT_FALSE(FileExists(File() + ".bad"));
}

// A file cut short or never written is kept as ".bad" with the reason in the log, the
// settings start at their defaults, and the player's other files stay as they were.
TEST_F(Config, ACutOrEmptiedFileIsKeptAsBadAndThePlayersFilesStayUntouched) {
  const std::string settings = "<config>\n\t<sound.volume value=\"0.25\"/>\n\t<music.volume value=\"0.5\"/>\n";
  const struct {
    std::string content;
    const char* reason;
  } cases[] = {
      {kHeader + settings + "\t<lang val", "line 5: the text ends inside the tag <lang>"},
      {kHeader + settings, "line 2: the text ends with the element <config> that starts here still open"},
      {kHeader + ("<!-- my settings\n" + settings + "</config>"), "line 2: the text ends inside the comment"},
      {std::string(4096, '\0'), "line 1: a tag is expected but found"},
      // Hand edits XML refuses: written back, no XML reader would take the file.
      {kHeader + settings + "\t<lang value=\"en&#27;x\"/>\n</config>",
       "line 5: the reference &#27; names a character XML has no place for"},
      {kHeader + settings + "</config>\n<config>\n\t<lang value=\"de\"/>\n</config>",
       "line 6: a second root element <config> follows the root <config>"},
  };
  CreateDirectoryRecursive(Folder() + "/");
  const std::string others[] = {Folder() + "/profile_desc.info", Folder() + "/slot0.slot", Folder() + "/slot0.slot.bad"};
  for (const std::string& other : others) WriteFileText(other, "the player's own " + other);
  for (const auto& c : cases) {
    DestroyServices();
    WriteFileText(File(), c.content);
    LogCapture log;
    const std::string readingLog = GetLogPath();
    {
      cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
      EXPECT_FALSE(config.IsFileProtected());
      EXPECT_FLOAT_EQ(cSnd::Instance()->GetEffects().GetVolume(), 1.0f) << c.reason;
    }
    EXPECT_EQ(ReadFileText(File() + ".bad"), c.content) << c.reason;
    const std::string text = ReadFileText(readingLog);
    EXPECT_NE(text.find("config.xml' " + std::string(c.reason)), std::string::npos) << text;
    EXPECT_NE(text.find("is damaged; kept as \".bad\""), std::string::npos) << text;
    EXPECT_NE(ReadFileText(File()).find("<sound.volume value=\"1.000000\"/>"), std::string::npos) << c.reason;
    for (const std::string& other : others) EXPECT_EQ(ReadFileText(other), "the player's own " + other);
    std::remove((File() + ".bad").c_str());
  }
}

TEST_F(Config, TheNextStartRemovesOnlyItsOwnLeftoverTemporaryFile) {
  CreateDirectoryRecursive(Folder() + "/");
  WriteFileText(Folder() + "/config.xml.new-a1b2c3", "<conf");
  WriteFileText(Folder() + "/slot0.slot.new-a1b2c3", "half");
  { cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false); }
  EXPECT_FALSE(FileExists(Folder() + "/config.xml.new-a1b2c3"));
  EXPECT_TRUE(FileExists(Folder() + "/slot0.slot.new-a1b2c3"));
}

// What the close finds at the file's name, against what this run read or wrote there: its
// own file, or none, is written over; settings another wrote (the folder replaced by another
// player's while the game ran, another copy of the game) are kept beside as ".bak" at a
// free name, byte for byte, never over a ".bak" that is there, and only once.
using Files = std::map<std::string, std::string>;
const std::string kTheirs = std::string(kHeader) + "<config>\n\t<lang value=\"de\"/>\n</config>";

struct CloseCase {
  const char* name;
  enum Change { kNone, kSaved, kRemoved, kRewritten, kFolderReplaced } change;
  Files theirs;     // kRewritten: the file written at the name; kFolderReplaced: the other folder
  Files after;      // the folder's files after the close, but for config.xml (ours then)
  const char* kept;  // the name the log gives for their settings; null: no line
};
void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class ConfigClose : public Config, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ConfigClose, WritesOverItsOwnFileAndKeepsAnothersBeside) {
  const CloseCase& c = GetParam();
  WriteConfig("<config>\n\t<music.volume value=\"0.5\"/>\n</config>");
  std::unique_ptr<LogCapture> log;
  {
    cConfig config("Nimbrel", "Kelvarin_OskamereWQ", false);
    log = std::make_unique<LogCapture>();
    switch (c.change) {
      case CloseCase::kNone:
        break;
      case CloseCase::kSaved:
        cSnd::Instance()->GetMusic().SetVolume(0.75f);
        ASSERT_TRUE(config.Save());
        break;
      case CloseCase::kRemoved:
        ASSERT_EQ(std::remove(File().c_str()), 0);
        break;
      case CloseCase::kRewritten:
        for (const auto& file : c.theirs) WriteFileText(Folder() + "/" + file.first, file.second);
        break;
      case CloseCase::kFolderReplaced:
        ASSERT_EQ(std::rename(Folder().c_str(), (root.Path() + "/ours.away").c_str()), 0);
        ASSERT_TRUE(CreateDirectoryRecursive(Folder() + "/"));
        for (const auto& file : c.theirs) WriteFileText(Folder() + "/" + file.first, file.second);
        break;
    }
    cSnd::Instance()->GetMusic().SetVolume(0.25f);
  }
  EXPECT_EQ(ReadFileText(File()), kQuietMusicFile) << "the close wrote the player's settings";
  Files left;
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    if (entry.path().filename() != "config.xml" && entry.path().filename() != "log.txt")
      left[entry.path().filename().string()] = ReadFileText(entry.path().string());
  EXPECT_EQ(left, c.after);
  const std::string text = log->Text();
  const std::string line = "The settings file '" + File() + "' holds settings this game did not write; they are kept "
                           "as '" + Folder() + "/" + (c.kept ? c.kept : "") + "'\n";
  EXPECT_EQ(CountOf(text, "holds settings this game did not write"), c.kept ? 1 : 0) << text;
  if (c.kept) EXPECT_NE(text.find(line), std::string::npos) << text;
}

const std::string kTheirBak = "their own copy";

INSTANTIATE_TEST_SUITE_P(
    Closes, ConfigClose,
    ::testing::Values(
        CloseCase{"TheFileAsRead", CloseCase::kNone, {}, {}, nullptr},
        CloseCase{"TheFileAsSaved", CloseCase::kSaved, {}, {}, nullptr},
        CloseCase{"NoFile", CloseCase::kRemoved, {}, {}, nullptr},
        CloseCase{"TheFolderReplaced", CloseCase::kFolderReplaced, {{"config.xml", kTheirs}},
                  {{"config.xml.bak", kTheirs}}, "config.xml.bak"},
        CloseCase{"TheFolderReplacedByOneWithoutSettings", CloseCase::kFolderReplaced, {{"slot0.slot", "theirs"}},
                  {{"slot0.slot", "theirs"}}, nullptr},
        CloseCase{"TheFolderReplacedByOneWithBaks", CloseCase::kFolderReplaced,
                  {{"config.xml", kTheirs}, {"config.xml.bak", kTheirBak}, {"config.xml.bak.1", ""}},
                  {{"config.xml.bak", kTheirBak}, {"config.xml.bak.1", ""}, {"config.xml.bak.2", kTheirs}},
                  "config.xml.bak.2"},
        CloseCase{"TheirSettingsKeptBesideAlready", CloseCase::kFolderReplaced,
                  {{"config.xml", kTheirs}, {"config.xml.bak", kTheirBak}, {"config.xml.bak.1", kTheirs}},
                  {{"config.xml.bak", kTheirBak}, {"config.xml.bak.1", kTheirs}}, "config.xml.bak.1"},
        CloseCase{"TheirSettingsAreTheOnesWritten", CloseCase::kFolderReplaced, {{"config.xml", kQuietMusicFile}}, {},
                  nullptr},
        CloseCase{"WrittenByAnotherCopy", CloseCase::kRewritten, {{"config.xml", kTheirs}},
                  {{"config.xml.bak", kTheirs}}, "config.xml.bak"}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// Two copies of the game on one folder, closing in turn with settings of their own: each
// keeps the other's once, not once per close.
TEST_F(Config, TwoCopiesClosingInTurnKeepEachOthersSettingsOnce) {
  cConfig first("Nimbrel", "Kelvarin_OskamereWQ", false);
  cConfig second("Nimbrel", "Kelvarin_OskamereWQ", false);
  LogCapture log;
  for (int close = 0; close < 24; ++close) {
    const bool firstCloses = close % 2 == 0;
    cSnd::Instance()->GetMusic().SetVolume(firstCloses ? 0.25f : 0.75f);
    ASSERT_TRUE((firstCloses ? first : second).Save());
  }
  EXPECT_EQ(ReadFileText(File()).find("0.250000"), std::string::npos) << "the second closed last";
  int kept = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Folder()))
    kept += entry.path().filename().string().rfind("config.xml.bak", 0) == 0 ? 1 : 0;
  EXPECT_EQ(kept, 2);
  EXPECT_NE(ReadFileText(File() + ".bak").find("0.250000"), std::string::npos);
  EXPECT_NE(ReadFileText(File() + ".bak.1").find("0.750000"), std::string::npos);
  cSnd::Instance()->GetMusic().SetVolume(0.75f);
}

}  // namespace
