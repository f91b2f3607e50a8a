// The game started over sample data with a pack taken away or spoilt: the log names the
// pack and why, and without its texts the game says so in a box of its own words.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "GameSession.h"
#include "platform/window/window.h"
#include "support/TempFolder.h"

namespace {

const std::string kData = std::string(VELMORA_SOURCE_DIR) + "/data";

// The sample data by links, but for the one entry the case makes itself.
void LinkTheDataBut(const TempFolder& work, const std::string& left) {
  for (const auto& entry : std::filesystem::directory_iterator(kData))
    if (entry.path().filename() != left)
      std::filesystem::create_symlink(entry.path(), work.File(entry.path().filename().string()));
}

// The sample text pack as a folder of links, but for the files whose bytes the case
// rewrites (it answers true for those).
void MakeTextPack(const TempFolder& work, const std::function<bool(const std::string&, std::string*)>& rewrite) {
  std::filesystem::create_directory(work.File("lang_pack"));
  for (const auto& entry : std::filesystem::directory_iterator(kData + "/lang_pack")) {
    const std::string kept = work.File("lang_pack/" + entry.path().filename().string());
    std::string bytes = ReadFileText(entry.path().string());
    if (rewrite(entry.path().filename().string(), &bytes))
      WriteFileText(kept, bytes);
    else
      std::filesystem::create_symlink(entry.path(), kept);
  }
}

// The sample text pack with its menu table spoilt so.
std::function<void(const TempFolder&)> SpoiltMenuTexts(std::function<void(std::string*)> spoil) {
  return [spoil](const TempFolder& work) {
    MakeTextPack(work, [spoil](const std::string& name, std::string* bytes) {
      if (name != "menu_texts.resource") return false;
      spoil(bytes);
      return true;
    });
  };
}

const std::vector<std::string> kMenuTextsSpoilt = {
    "/lang_pack/menu_texts.resource is damaged; skipped.",
    "Text table 'menu_texts' that \"config\" names is in no pack; its texts show empty."};

const char kTextsBox[] =
    "Error|The game's texts are missing or damaged (\"lang_pack\").\nIts buttons and pages would show no words.\n\n"
    "Start the game in the folder that holds all of its data, or install it again.";

TEST(MissingPacks, EachIsNamedInTheLogAndMissingTextsEndTheStartWithABox) {
  const struct {
    const char* what;
    const char* pack;
    std::function<void(const TempFolder&)> make;  // what stands in the pack's place
    std::vector<std::string> entries;
    bool textsBox;
  } cases[] = {
      {"no text pack", "lang_pack", [](const TempFolder&) {},
       {"Pack 'lang_pack' is absent: no folder or archive of that name in '"}, true},
      {"a text pack that is no archive", "lang_pack",
       [](const TempFolder& work) { WriteFileText(work.File("lang_pack"), "texts"); },
       {"Pack 'lang_pack' is no pack archive: it does not begin with \"rpfe\""}, true},
      {"an empty text pack", "lang_pack",
       [](const TempFolder& work) { std::filesystem::create_directory(work.File("lang_pack")); },
       {"Pack 'lang_pack' holds no resources."}, true},
      {"no sound pack", "audio_pack", [](const TempFolder&) {},
       {"Pack 'audio_pack' is absent: no folder or archive of that name in '"}, false},
      // A table's file that is no XML, or an XML cut short: the file and the table are
      // named, and without that table the game would show buttons with no words.
      {"a damaged text table", "lang_pack", SpoiltMenuTexts([](std::string* bytes) { *bytes = "menu texts, cut"; }),
       kMenuTextsSpoilt, true},
      {"a text table cut in half", "lang_pack",
       SpoiltMenuTexts([](std::string* bytes) { bytes->resize(bytes->size() / 2); }), kMenuTextsSpoilt, true},
      {"every file of the text pack emptied", "lang_pack",
       [](const TempFolder& work) {
         MakeTextPack(work, [](const std::string&, std::string* bytes) {
           bytes->clear();
           return true;
         });
       },
       {"Text table 'menu_texts' that \"config\" names is in no pack; its texts show empty.",
        "Text table 'window_texts' that \"config\" names is in no pack; its texts show empty."},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder work;
    LinkTheDataBut(work, c.pack);
    c.make(work);
    platform::SetTestRecordErrorBoxes(true);
    std::string log;
    int result = 0;
    {
      GameSession session;
      session.SetContentFolder(work.Path());
      session.Frames(2);
      result = session.Run("-location demo_shore", 100);
      log = session.LogText();
    }
    const std::string box = platform::LastErrorBoxForTests();
    platform::SetTestRecordErrorBoxes(false);
    for (const std::string& entry : c.entries) EXPECT_NE(log.find(entry), std::string::npos) << entry << " in\n" << log;
    if (c.textsBox) {
      EXPECT_EQ(box, kTextsBox);
      EXPECT_EQ(result, 5);
    } else {
      EXPECT_EQ(box, "");
      EXPECT_EQ(result, 0);
    }
  }
}

}  // namespace
