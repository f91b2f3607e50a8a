// The sample screensaver packs: each an archive of one scene over one model, in colours
// of its own, so a pixel tells which pack is shown.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/directx/GraphicsResourceTypes.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"
#include "support/ServicesTest.h"

namespace {

using ScreenSaverPacksTest = ServicesTest;

// The three archives use the same scene and model names, so each one is opened, checked and closed
// before the next, and a look-up by name can only mean the pack in hand.
TEST_F(ScreenSaverPacksTest, EachPackHoldsTheSceneAndItsModelInItsOwnColours) {
  cResourceManager* manager = cResourceManager::Instance();
  RegisterGraphicsResourceTypes();
  RegisterSceneResource();
  std::set<std::uint32_t> shades;
  for (const char* pack : {"screen_svr_1", "screen_svr_2", "screen_svr_3"}) {
    const std::string path = std::string(VELMORA_SOURCE_DIR) + "/data/game_pack/screensavers/" + pack + ".dat";
    ASSERT_TRUE(manager->OpenContainer(path)) << pack;
    {
      // The scene pointer has a scope of its own, so its reference is gone before the container it
      // came from is closed below.
      cResourcePtr<cSceneResource> scene;
      scene.SetByName("screen_svr_scene");
      ASSERT_TRUE(scene && scene->GetRoot()) << pack;
      ASSERT_EQ(scene->GetRoot()->children.size(), 2u) << pack;
      const cSceneDescription& shade = scene->GetRoot()->children[0];
      EXPECT_EQ(shade.name, cNameId("shade"));
      std::uint32_t packed = 0;
      // Each channel goes from 0..1 to 0..255, rounded by the added half, and is shifted in with
      // the first one highest: 1.0, 0.5, 0.0 gives 255, 128, 0, packed as 0xFF8000.
      for (int i = 0; i < 3; ++i) packed = packed << 8 | static_cast<std::uint32_t>(shade.color[i] * 255.0f + 0.5f);
      shades.insert(packed);
      EXPECT_NE(GetGSceneRegistry().Find(cNameId("saver")), nullptr) << pack;
    }
    EXPECT_TRUE(manager->CloseContainer(path));
  }
  EXPECT_EQ(shades.size(), 3u) << "three packs, three colours";
}

}  // namespace
