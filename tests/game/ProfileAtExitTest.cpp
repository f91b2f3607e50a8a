// The game's profile at exit: saved, unless it bears the reserved no-save name.
#include <gtest/gtest.h>

#include <string>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cService.h"
#include "game_scene/source/cProfileManager.h"
#include "sources/ProductInfo.h"
#include "sources/cGame.h"
#include "sources/cGameProfile.h"
#include "support/TempFolder.h"

namespace {

class ProfileAtExit : public ::testing::Test {
 protected:
  void SetUp() override {
    previousRoot = GetAppDataPath();
    SetAppDataPath(root.Path() + "/");
  }
  // The manager brings the scene and the services under it: none stays for the next test.
  void TearDown() override {
    DestroyServices();
    SetAppDataPath(previousRoot);
  }

  TempFolder root;
  std::string previousRoot;
};

TEST_F(ProfileAtExit, OnlyTheWholeNoSaveNameIsNeverSaved) {
  const struct {
    std::u16string name;
    bool saved;
  } cases[] = {{u"*gorvint*", false},  {u"*gorvint*2", true}, {u"*gorvint* ", true},
               {u"*gorvint", true},    {u"*GORVINT*", true},  {u"Mirela", true}};
  cProfileManager* manager = cProfileManager::Instance();
  manager->Init("Nimbrel", GetProductFolderName(), &CreateGameProfile, nullptr, 1);
  ASSERT_EQ(std::u16string(kNoSaveProfileName).size(), 9u);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    // Trailing blanks are trimmed from new names: that one is made by renaming.
    ASSERT_TRUE(manager->Create(u"new player"));
    ASSERT_TRUE(manager->Rename(u"new player", c.name));
    auto* current = static_cast<cGameProfile*>(manager->GetCurrent());
    ASSERT_EQ(current->GetName(), c.name);
    current->mHintCharge = 0.5f;
    SaveGameProfileAtExit();

    cGameProfile stored;
    stored.SetName(c.name);
    stored.Load();
    EXPECT_EQ(stored.mHintCharge == 0.5f, c.saved) << stored.mHintCharge;
  }
}

TEST_F(ProfileAtExit, NoCurrentProfileSavesNothing) {
  cProfileManager::Instance()->Init("Nimbrel", GetProductFolderName(), &CreateGameProfile, nullptr, 1);
  ASSERT_EQ(cProfileManager::Instance()->GetCurrent(), nullptr);
  SaveGameProfileAtExit();
  EXPECT_TRUE(cProfileManager::Instance()->GetProfiles().empty());
}

}  // namespace
