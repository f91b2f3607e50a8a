// The application base: the packs it opens, the "config" resource, the language pack and
// the command line's pack mode, on content folders made in a temporary work folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cApplication.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/default/cFontResource.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/window/window.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cTextManager.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// The XML texts that these tests write all start with this declaration, then put their root
// element on line two.
const char kXml[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Notes whether and with what the game's Start was called.
class RecordingApplication : public cApplication {
 public:
  // Returning true counts as a successful start, and Run passes that result on when the command
  // line has no "-pack". The flag and the tokens are kept so that a test can also prove that Start
  // was not reached.
  bool Start(const std::vector<std::string>& tokens) override {
    started = true;
    startTokens = tokens;
    return true;
  }
  bool Update(float) override { return true; }
  void UpdateIdle(float) override {}
  void Render() override {}

  bool started = false;
  std::vector<std::string> startTokens;
};

// Builds a resource with a single phrase in the chapter "default" and the section "default". The
// arguments go into the XML unescaped, so they must hold no quote, "<" or "&".
// TextsTable("first_texts", "one", "Eins") gives a phrase named "one" whose text is "Eins".
std::string TextsTable(const std::string& name, const std::string& phrase, const std::string& text) {
  return std::string(kXml) + "<texts><resource name=\"" + name +
         "\" type=\"texts\"><chapter name=\"default\"><section name=\"default\"><phrase name=\"" + phrase +
         "\" text=\"" + text + "\"/></section></chapter></resource></texts>";
}

// Each test gets its own work folder as the current folder, because the application looks for
// packs by bare names such as "game_pack". The window, graphics, text and resource services are
// shared instances, so they are destroyed after each test to keep one test's packs and fonts out
// of the next.
class Application : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* lang = std::getenv("LANG");
    // getenv returns null for an unset variable, and a std::string must not be built from null.
    savedLang = lang ? lang : "";
    // Both variables outrank LANG when the locale for messages is chosen, so LANG decides only
    // once they are gone.
    for (const char* name : {"LC_ALL", "LC_MESSAGES"}) unsetenv(name);
    // Makes "fr" the user's language, which the language pack cases rely on when the setting is
    // empty or refused.
    setenv("LANG", "fr_FR.UTF-8", 1);
    PushCurrentFolder(work.Path());
  }
  void TearDown() override {
    PopCurrentFolder();
    DestroyServices();
    setenv("LANG", savedLang.c_str(), 1);
  }

  // The window service as the program starts it, with this command line.
  void StartWindow(const char* commandLine) {
    // Call this before building the application, whose constructor already reads the config and
    // loads its fonts. The ASSERT leaves only this helper: after a failed Create the test itself
    // goes on.
    cWin32StartInfo info;
    info.commandLine = commandLine;
    ASSERT_TRUE(cWin32Data::Instance()->Create(info, "VelmoraApplicationTest", false));
    // The graphics service registers the resource types of fonts and models, as it has
    // done before the game object is built.
    cDirectGraphics::Instance();
  }
  // Makes one folder under the work folder. The tests make the parent first, "game_pack" before
  // "game_pack/fonts".
  void Folder(const std::string& name) { MakeDirectory(work.File(name)); }
  void Write(const std::string& name, const std::string& text) { WriteFileText(work.File(name), text); }
  std::u16string Caption() { return platform::GetWindowCaption(cWin32Data::Instance()->GetWindow()); }

  TempFolder work;
  std::string savedLang;
  LogCapture log;
};

TEST_F(Application, TheLanguagePackFollowsTheSettingOrTheUserLanguageWhenItExists) {
  StartWindow("");
  struct Case {
    const char* setting;
    const char* present;  // a folder, or a file when it ends with '~'
    const char* expected;
  } cases[] = {
      {"", "lang_pack.fr", "lang_pack.fr"},
      {"", "lang_pack.fr~", "lang_pack.fr"},
      {"", nullptr, "lang_pack"},
      {"de", "lang_pack.de", "lang_pack.de"},
      {"de", "lang_pack.fr", "lang_pack"},
      // Not a language code: never part of a path; the user's language serves instead.
      {"..", "lang_pack.fr", "lang_pack.fr"},
      {"DE", "lang_pack.DE", "lang_pack"},
  };
  // Each case works in a fresh folder pushed over the fixture's, so a pack made for one case is
  // not there for the next. With "de" set and only lang_pack.fr present the answer is "lang_pack":
  // a valid setting replaces the user's language even when its pack is absent. "DE" is refused and
  // its folder holds no lang_pack.fr, which also leaves "lang_pack".
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.setting) + " / " + (c.present ? c.present : "nothing"));
    TempFolder folder;
    PushCurrentFolder(folder.Path());
    if (c.present) {
      std::string name = c.present;
      // "lang_pack.fr~" becomes a plain file named "lang_pack.fr", so an archive has to count as a
      // pack just as a folder does.
      if (name.back() == '~')
        WriteFileText(folder.File(name.substr(0, name.size() - 1)), "archive");
      else
        MakeDirectory(folder.File(name));
    }
    cWin32Data::Instance()->SetLanguage(c.setting);
    EXPECT_EQ(cApplication::GetLanguagePack(), c.expected);
    PopCurrentFolder();
  }
}

// Building the application is enough to apply the config; Run is not called here.
TEST_F(Application, AppliesTheTitleAndEveryTextsElementOfConfig) {
  Folder("game_pack");
  Folder("lang_pack");
  // The two <texts> elements stand apart, with an unknown element between them, and the first also
  // names a resource that has no file. The phrase "two" is found only if reading goes on past
  // both.
  Write("game_pack/config.xml", std::string(kXml) +
                                    "<config>\n"
                                    "\t<texts><text name=\"first_texts\"/><text name=\"missing_texts\"/></texts>\n"
                                    "\t<other/>\n"
                                    "\t<texts><text name=\"second_texts\"/></texts>\n"
                                    "\t<title/>\n"
                                    "</config>");
  Write("lang_pack/first_texts.resource", TextsTable("first_texts", "one", "Eins"));
  Write("lang_pack/second_texts.resource", TextsTable("second_texts", "two", "Zwei"));
  StartWindow("");
  RecordingApplication application;
  EXPECT_EQ(cTextManager::Instance()->GetTextByName("one"), u"Eins");
  EXPECT_EQ(cTextManager::Instance()->GetTextByName("two"), u"Zwei");
  EXPECT_EQ(Caption(), u"game") << "a title without a name";

  Write("game_pack/config.xml", std::string(kXml) + "<config><title name=\"Kelvarin\"/></config>");
  // With the containers closed, the next application has to open game_pack again and so meets the
  // rewritten config.
  cResourceManager::Instance()->CloseAllContainers();
  // The first application still exists here; the later title simply replaces the caption "game".
  RecordingApplication again;
  EXPECT_EQ(Caption(), u"Kelvarin");
}

TEST_F(Application, FontsWithoutAnIdAreIdZeroAndFontsWithoutANameAreSkipped) {
  Folder("game_pack");
  Folder("game_pack/fonts");
  for (const char* file : {"menu.font", "menu_glyphs.png", "dialog.font", "dialog_glyphs.png"})
    Write(std::string("game_pack/fonts/") + file,
          ReadFileText(std::string(VELMORA_SOURCE_DIR) + "/data/game_pack/fonts/" + file));
  // The name is written "DIALOG" here but the file is dialog.font, and the check below compares
  // with the lower-case name, so case must not matter. The font without an id lands on id 0, the
  // empty name leaves id 1 unused, and id 2 is still registered after it.
  Write("game_pack/config.xml", std::string(kXml) +
                                    "<config><fonts>"
                                    "<font name=\"DIALOG\"/><font id=\"1\" name=\"\"/><font id=\"2\" name=\"menu\"/>"
                                    "</fonts></config>");
  StartWindow("");
  RecordingApplication application;
  cDirectGraphicsText* text = cDirectGraphicsText::Instance();
  ASSERT_NE(text->GetFont(0), nullptr);
  EXPECT_EQ(text->GetFont(0)->GetName(), cNameId("dialog"));
  EXPECT_EQ(text->GetFont(2)->GetName(), cNameId("menu"));
  // Drops what was logged while loading, so that the text checked below can only come from the
  // lookup of id 1.
  log.Clear();
  text->GetFont(1);
  EXPECT_FALSE(log.Text().empty()) << "id 1 has no font: its lookup is logged as missing";
}

// "-packed" begins with "-pack" but is another token, so the comparison has to take the whole
// token. Tokens reach Start in their order and with their dashes.
TEST_F(Application, RunHandsEveryTokenToStartUnlessPackIsOneOfThem) {
  StartWindow("-packed -window");
  RecordingApplication application;
  EXPECT_TRUE(application.Run());
  EXPECT_TRUE(application.started);
  EXPECT_EQ(application.startTokens, (std::vector<std::string>{"-packed", "-window"}));
  EXPECT_FALSE(HasFiles(work.File("packed")));
}

TEST_F(Application, PackWritesEachPackFolderIntoPackedButNeverSplash) {
  for (const char* folder : {"game_pack", "game_pack_guide", "audio_pack", "lang_pack", "lang_pack.fr", "splash"}) {
    Folder(folder);
    // Each note names its own folder, which lets the archives be told apart by their bytes.
    Write(std::string(folder) + "/note.xml", std::string(kXml) + "<note from=\"" + folder + "\"/>");
  }
  // Present only as an archive: not written again.
  Write("audio_pack_old", "an old archive");
  Folder("packed");
  // If the new archive were written into the old file without cutting it, a tail of these x's
  // would remain and the search below would find it.
  Write("packed/game_pack", std::string(100000, 'x'));  // longer than the new archive
  // "-pack" comes second here: it counts at any place in the command line, not just as the first
  // token.
  StartWindow("-window -pack");
  RecordingApplication application;
  // Run returns false after successful packing too, since there is no game to run. Whether packing
  // worked is told by IsPackFailed alone.
  EXPECT_FALSE(application.Run());
  EXPECT_FALSE(application.started) << "no Start with -pack";
  EXPECT_FALSE(application.IsPackFailed());
  for (const char* archive : {"game_pack", "game_pack_guide", "audio_pack", "lang_pack", "lang_pack.fr"}) {
    SCOPED_TRACE(archive);
    std::string bytes = ReadFileText(work.File(std::string("packed/") + archive));
    EXPECT_FALSE(bytes.empty());
    // The closing quote belongs to the search: without it, from="game_pack_guide" would also pass
    // for "game_pack". The check relies on the note's text standing unchanged in the archive.
    EXPECT_NE(bytes.find(std::string("from=\"") + archive + "\""), std::string::npos) << "its own content";
    EXPECT_EQ(bytes.find("xxxxxxxx"), std::string::npos) << "nothing of an older archive is left";
  }
  EXPECT_FALSE(HasFiles(work.File("packed/splash")));
  EXPECT_FALSE(HasFiles(work.File("packed/audio_pack_old")));
  // Each archive opens as its pack.
  cResourceManager::Instance()->CloseAllContainers();
  // From inside "packed" the bare name means the archive; in the work folder it would mean the
  // source folder of the same name.
  PushCurrentFolder(work.File("packed"));
  EXPECT_TRUE(cResourceManager::Instance()->OpenContainer("game_pack_guide"));
  EXPECT_NE(cResourceManager::Instance()->FindContainer("game_pack_guide"), nullptr);
  PopCurrentFolder();
}

TEST_F(Application, AFolderThatCannotBePackedIsReported) {
  Folder("game_pack");
  Write("game_pack/note.xml", std::string(kXml) + "<note/>");
  Folder("audio_pack");
  Write("audio_pack/note.xml", std::string(kXml) + "<note/>");
  // A folder where the archive must go cannot be replaced by it.
  Folder("packed");
  Folder("packed/game_pack");
  // A file inside keeps the folder from being empty, so it cannot simply give way to the archive.
  Write("packed/game_pack/keep", "x");
  StartWindow("-pack");
  RecordingApplication application;
  EXPECT_FALSE(application.Run());
  // One failed folder is enough to set this, although audio_pack is packed all the same.
  EXPECT_TRUE(application.IsPackFailed());
  EXPECT_NE(log.Text().find("Unable to pack the folder 'game_pack'"), std::string::npos);
  EXPECT_FALSE(ReadFileText(work.File("packed/audio_pack")).empty()) << "the other folders are still packed";
}

}  // namespace

namespace {

// The sample content the program starts with.
class SampleContent : public ::testing::Test {
 protected:
  // The sample packs are found by bare name as well, so their parent folder has to be the current
  // one before the application is built.
  void SetUp() override { PushCurrentFolder(std::string(VELMORA_SOURCE_DIR) + "/data"); }
  void TearDown() override {
    PopCurrentFolder();
    DestroyServices();
  }
};

TEST_F(SampleContent, ConfigGivesTheCaptionAndEveryTextTheWindowsUse) {
  ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraSampleTest", false));
  cDirectGraphics::Instance();
  RecordingApplication application;
  EXPECT_EQ(platform::GetWindowCaption(cWin32Data::Instance()->GetWindow()), u"Kelvarin");
  // An empty text is taken as a missing one. The key is printed on failure, since the loop goes on
  // through all the others.
  for (const char* key :
       {"card_disabled", "exit_title", "exit_message", "profile1", "profile2", "profile_corrupted_title",
        "profile_corrupted_message", "create_profile_title", "create_profile_message", "already_exists_title",
        "already_exists_message", "empty_name_title", "empty_name_message", "default_player", "delete_title",
        "delete_message1", "delete_message2", "rename_title", "rename_message", "menu_start", "menu_credits",
        "menu_options", "menu_profile", "menu_exit", "menu_extras", "options_title", "options_sound", "options_music",
        "options_fullscreen", "options_cursor", "options_low_quality", "options_widescreen", "profile_title",
        "profile_create", "profile_delete", "profile_rename", "button_ok", "button_cancel"})
    EXPECT_FALSE(cTextManager::Instance()->GetTextByName(key).empty()) << key;
  // These two texts are asked for by a path of three parts; each doubled backslash is a single one
  // in the name itself.
  EXPECT_EQ(cTextManager::Instance()->GetTextByName("menu\\main\\start"), u"New game");
  EXPECT_EQ(cTextManager::Instance()->GetTextByName("demo\\loading\\title"), u"Lantern Cove");
  // Ids 1 and 6 are checked first because their fonts are dereferenced below. Both ids give the
  // font "dialog", so one font may serve under several ids.
  ASSERT_NE(cDirectGraphicsText::Instance()->GetFont(1), nullptr);
  ASSERT_NE(cDirectGraphicsText::Instance()->GetFont(6), nullptr);  // the panel's cursor label
  EXPECT_EQ(cDirectGraphicsText::Instance()->GetFont(6)->GetName(), cNameId("dialog"));
  EXPECT_EQ(cDirectGraphicsText::Instance()->GetFont(0)->GetName(), cNameId("menu"));
  EXPECT_EQ(cDirectGraphicsText::Instance()->GetFont(1)->GetName(), cNameId("dialog"));
}

}  // namespace
