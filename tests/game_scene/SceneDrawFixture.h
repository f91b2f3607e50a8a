// The program's situation for controls that draw: a device, a fresh scene, the sample
// data's "game_pack" open, frames drawn and read back in virtual-screen points (y up).
#pragma once

#include <vector>

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cGeometry.h"
#include "graphics/GraphicsTestSupport.h"
#include "resource_man/source/cResourceManager.h"

class SceneDrawTest : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    mGraphics->SetConfiguredFilter(platform::D3DTEXF_POINT);
    mGraphics->SetTextureFilter(platform::D3DTEXF_POINT);
    scene = cGameScene::Instance();
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack"));
  }

  // A "geometry" of the model, w x h units centred on (x, y).
  cGeometry* Geometry(const char* name, const char* model, float x, float y, float w, float h,
                      cGameObject* parent = nullptr) {
    auto* object = new cGeometry(cNameId(name), parent ? parent : scene->GetRoot());
    cMatrix local;
    local.SetTranslationScale(cVector3(x, y, 0), cVector3(w, h, 1));
    object->SetLocalMatrix(local);
    object->GetProperties().Get("model").SetString(model);
    return object;
  }

  std::vector<std::uint32_t> Frame(float dt = 0.0f) {
    scene->Update(dt);
    mGraphics->BeginFrame();
    scene->Render();
    std::vector<std::uint32_t> pixels = Read();
    mGraphics->EndFrame();
    return pixels;
  }
  std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, int x, int y) const {
    return At(pixels, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(767 - y));
  }

  LogCapture log;
  cGameScene* scene = nullptr;
};
