// A fresh scene and input service for control tests, the mouse driven through the input
// layer's test switches, the scene's pick ray aimed straight into the screen at a point,
// and a log of the events the controls fire.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "platform/input/input.h"

class ControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetInputForTests();
    platform::SetTestFocus(1);
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    scene = cGameScene::Instance();
    input = cWin32Input::Instance();
    // Forget what earlier tests left in the previous-frame state, and a press they left
    // counting toward a double click (frames longer than its time).
    input->Update(1.0f);
    input->Update(1.0f);
  }
  void TearDown() override {
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    platform::ResetInputForTests();
    platform::SetTestFocus(-1);
  }

  // w x h units centred on (x, y) at depth z, its bounds the unit square.
  template <typename T>
  T* Make(const char* name, float x, float y, float w, float h, cGameObject* parent = nullptr, float z = 0.0f) {
    T* object = new T(cNameId(name), parent ? parent : scene->GetRoot());
    Place(object, x, y, w, h, z);
    return object;
  }
  static void Place(cGameObject* object, float x, float y, float w, float h, float z = 0.0f) {
    cMatrix local;
    local.SetTranslationScale(cVector3(x, y, z), cVector3(w, h, 1));
    object->SetLocalMatrix(local);
    object->GetCollisionShape().localBounds = cBox(cVector3(-0.5f, -0.5f, 0), cVector3(0.5f, 0.5f, 0));
    object->UpdateHierarchy(true, true);
  }

  void PointAt(float x, float y) {
    scene->GetPickRay() = cSegment{cVector3(x, y, -1000.0f), cVector3(0.0f, 0.0f, 2000.0f)};
  }
  // One input frame: the left button's state, the cursor point, then each object's handler.
  std::vector<bool> Frame(bool leftDown, float x, float y, std::vector<cGameObject*> objects, float dt = 0.016f) {
    platform::InjectMouseButton(0, leftDown);
    input->Update(dt);
    PointAt(x, y);
    std::vector<bool> consumed;
    for (cGameObject* object : objects) consumed.push_back(object->OnInput());
    return consumed;
  }

  // Records "label" each time the object fires the event.
  void Watch(cGameObject* object, const char* event, const std::string& label) {
    mProbes.push_back({label, &events});
    object->Connect(cNameId(event), MakeDelegate(&mProbes.back(), &Probe::Fire));
  }
  std::string Events() const {
    std::string joined;
    for (const std::string& e : events) joined += (joined.empty() ? "" : " ") + e;
    return joined;
  }

  cGameScene* scene = nullptr;
  cWin32Input* input = nullptr;
  std::vector<std::string> events;

 private:
  struct Probe {
    std::string label;
    std::vector<std::string>* out;
    void Fire(cGameObject*) { out->push_back(label); }
  };
  std::deque<Probe> mProbes;
};
