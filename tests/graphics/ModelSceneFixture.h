// Model tests load "gscene" files the way the program does: files in a resource folder,
// opened as a container, found by name through the gscene registry.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "support/GSceneWriter.h"
#include "support/ServicesTest.h"

class ModelSceneTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    RegisterGSceneResource();
  }

  // Writes scenes (name -> file bytes) into a fresh folder and opens it.
  void OpenScenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
    const std::string folder = "models" + std::to_string(mFolders++);
    for (const auto& scene : scenes) Write(folder + "/" + scene.first + ".gscene", scene.second);
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(Path(folder)));
  }

  int mFolders = 0;
};
