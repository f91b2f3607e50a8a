// Model tests load "gscene" files the way the program does: files in a resource folder,
// opened as a container, found by name through the gscene registry.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "support/GSceneWriter.h"
#include "support/TempFolder.h"

class ModelSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DestroyServices();
    ResetLog();
    SetLogFolder(mTemp.Path() + "/");
    RegisterGSceneResource();
  }
  void TearDown() override { DestroyServices(); }

  // Writes scenes (name -> file bytes) into a fresh folder and opens it.
  void OpenScenes(const std::vector<std::pair<std::string, std::string>>& scenes) {
    const std::string folder = mTemp.File("models" + std::to_string(mFolders++));
    CreateDirectoryRecursive(folder + "/");
    for (const auto& scene : scenes) WriteFileText(folder + "/" + scene.first + ".gscene", scene.second);
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(folder));
  }
  std::string LogText() const { return ReadFileText(mTemp.File("log.txt")); }

  TempFolder mTemp;
  int mFolders = 0;
};
