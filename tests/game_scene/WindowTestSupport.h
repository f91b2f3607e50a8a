// A fresh scene over a content folder (the sample models and the scene resources a test
// writes), with input polled from the platform's test switches, one frame at a time.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "platform/input/input.h"
#include "resource_man/source/cResourceManager.h"
#include "support/GSceneWriter.h"
#include "support/HangBound.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

class SceneWithContent : public ::testing::Test {
 protected:
  void SetUp() override {
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    DestroyServices();
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    mLog = std::make_unique<LogCapture>();
    RegisterGSceneResource();
    RegisterSceneResource();
    CreateDirectoryRecursive(mContent.File("models/"));
    WriteFileText(mContent.File("models/samples.gscene"), SampleGSceneBytes());
    scene = cGameScene::Instance();
    input = cWin32Input::Instance();
    input->InitDevices();
  }
  void TearDown() override {
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    DestroyServices();
    platform::SetTestFocus(-1);
    platform::ResetInputForTests();
    mLog.reset();
  }

  // Scene resources, one descriptor each: the XML of the objects inside the resource.
  void AddScene(const std::string& name, const std::string& objects) {
    WriteFileText(mContent.File(name + ".resource"), "<resources>\n\t<resource name=\"" + name +
                                                        "\" type=\"resource_scene\">\n" + objects +
                                                        "\n\t</resource>\n</resources>\n");
  }
  void OpenContent() {
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mContent.Path()));
  }

  // One frame: input, then the scene's input walk and update.
  void Frame(float dt = 0.1f) {
    input->Update(dt);
    scene->ProcessInput();
    scene->Update(dt);
  }
  void Click() {
    platform::InjectMouseButton(0, true);
    platform::InjectMouseButton(0, false);
  }
  void Key(std::uint8_t scanCode) {
    platform::InjectKey(scanCode, true);
    platform::InjectKey(scanCode, false);
  }
  std::string LogText() const { return mLog->Text(); }

  cGameScene* scene = nullptr;
  cWin32Input* input = nullptr;
  TempFolder mContent;
  std::unique_ptr<LogCapture> mLog;
};
