/*
 * Checks the sample language pack in its two forms, a plain folder and a packed archive. One test
 * packs the folder again and compares the result with the archive byte for byte; the other opens
 * the archive and reads texts, an XML document and a data blob by name. Both paths end in
 * "lang_pack" and so share one container key, which is why each test opens just one of them.
 */
#include "ResourceTestSupport.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "resource_man/source/cXmlResource.h"

namespace {

const std::string kFolder = std::string(VELMORA_SOURCE_DIR) + "/data/lang_pack";
const std::string kArchive = std::string(VELMORA_SOURCE_DIR) + "/data/packed/lang_pack";

}  // namespace

using SampleDataTest = ResourceTest;

TEST_F(SampleDataTest, CheckedInArchiveIsTheSampleFolderPacked) {
  ASSERT_TRUE(Manager()->OpenContainer(kFolder));
  EXPECT_EQ(Pack(kFolder), ReadFileText(kArchive)) << "run make_archive data/lang_pack data/packed/lang_pack";
}

TEST_F(SampleDataTest, ArchiveGivesTheMenuTextsAndTheLanguageDocument) {
  ASSERT_TRUE(Manager()->OpenContainer(kArchive));
  ASSERT_EQ(ResourcesOf(kArchive).size(), 5u);

  cResourcePtr<cTextsResource> texts;
  texts.SetByName("menu_texts");
  ASSERT_TRUE(texts);
  // AddTexts has to come before the Reset: dropping the last reference unloads a packed table and
  // empties its entries.
  cTextManager::Instance()->AddTexts(*texts);
  texts.Reset();
  EXPECT_EQ(cTextManager::Instance()->GetTextByName("menu\\main\\start"), u"New game");
  EXPECT_EQ(cTextManager::Instance()->GetTextByName("dialog\\quit\\question"), u"Do you really want to quit?");

  cResourcePtr<cXmlResource> language;
  language.SetByName("language");
  ASSERT_TRUE(language);
  EXPECT_EQ(language->GetRoot()->GetName(), cNameId("language"));
  EXPECT_EQ(GetAttributeString(language->GetRoot(), cNameId("code"), ""), "en");

  cMemoryStream credits;
  EXPECT_TRUE(WriteDataBlob(cNameId("credits"), credits));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(credits.GetBuffer()), credits.Size()),
            ReadFileText(kFolder + "/credits.dat"));
}
