/*
 * Checks particle effects as objects of a scene: started by a trigger through the animation
 * controller, drawn, and judged by pixels read back. The fixture writes an effect file and its
 * texture to a temporary folder and opens that folder as a container before a test creates its
 * object. Each picture comes from one update and then one render, so the times passed in decide
 * which particles exist when pixels are compared. The last test takes the same path with the
 * sample scene's data.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cParticleEffectVisual.h"
#include "game_scene/source/object/cParticles.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/GraphicsTestSupport.h"
#include "resource_man/source/cResourceManager.h"
#include "support/ParticlesWriter.h"

namespace {

// "particles" objects on a device, with an effect "fx" (trigger "play") of one emitter:
// N 10, emission 1 s, 50 particles a second living 1 s, white 12-unit quads, drawn normally.
class ParticleVisual : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    ASSERT_TRUE(CreateDevice());
    SRand(11);
    scene = cGameScene::Instance();
    ParticlesWriterEmitter e;
    e.steps = 10;
    e.duration = 1.0f;
    e.blend = 2;
    e.minLife = e.maxLife = 1.0f;
    // Each of the 10 steps emits 5 particles, which over the duration of 1 s makes 50 a second;
    // the size 6 below is half the side of a 12-unit quad.
    e.emission = {{0, 5, 5}};
    e.size = {{0, 6.0f, 6.0f}};
    e.texture = "dot";
    ParticlesWriterSystem system;
    system.emitters = {e};
    ParticlesWriterEffect effect;
    effect.name = "fx";
    effect.trigger = "play";
    effect.systems = {system};
    const std::string folder = mTemp.File("effects");
    CreateDirectoryRecursive(folder + "/");
    WriteFileText(folder + "/effects.ee", ParticlesBytes({effect}));
    WriteFileText(folder + "/dot.png", PngBytes(std::vector<std::uint32_t>(16, 0xFFFFFFFFu), 4, 4));
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(folder));
  }
  cParticles* Particles(float x, float y) {
    auto* object = new cParticles(cNameId("sparks"), scene->GetRoot());
    cMatrix local;
    local.SetTranslation(cVector3(x, y, 0));
    object->SetLocalMatrix(local);
    object->GetProperties().Get("effect").SetString("effects.fx");
    return object;
  }
  std::vector<std::uint32_t> Frame(float dt) {
    scene->Update(dt);
    mGraphics->BeginFrame();
    scene->Render();
    // The pixels are read while the frame is still open, after the render and before EndFrame.
    std::vector<std::uint32_t> pixels = Read();
    mGraphics->EndFrame();
    return pixels;
  }
  // Scene y grows upwards while rows count from the top of a picture 768 rows high, so y 300 is
  // read from row 467.
  std::uint32_t Pixel(const std::vector<std::uint32_t>& pixels, int x, int y) const {
    return At(pixels, static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(767 - y));
  }

  TempFolder mTemp;
  LogCapture mLog;
  cGameScene* scene = nullptr;
};

TEST_F(ParticleVisual, JoinsTheControllerAndAnswersForTheEffect) {
  cParticles* sparks = Particles(300, 300);
  EXPECT_EQ(sparks->GetTypeId(), cNameId("particles"));
  EXPECT_TRUE(sparks->HasFlags(cGameObject::kAlwaysDrawn));
  cVisual* visual = sparks->GetVisual();
  EXPECT_EQ(visual->GetModel(), nullptr);
  cAnimatable* part = visual->GetAnimatable();
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->GetCurrentId(), cNameId("fx"));
  EXPECT_EQ(part->GetDuration(), 2.0f);
  EXPECT_EQ(part->GetSpeed(cNameId("fx")), 2.0f);
  EXPECT_EQ(part->GetSpeed(cNameId("play")), 0.0f);
  EXPECT_EQ(part->GetTime(), 0.0f);

  cAnimationController& controller = sparks->GetAnimationController();
  controller.Play(cNameId("play"));
  EXPECT_TRUE(part->TestFlags(cAnimatable::kPlaying));
  EXPECT_FALSE(part->TestFlags(cAnimatable::kLooping));
  // Asking for two flags at once needs both set: the part is playing but not looping, so this is
  // false.
  EXPECT_FALSE(part->TestFlags(cAnimatable::kPlaying | cAnimatable::kLooping));
  EXPECT_FALSE(part->TestFlags(cAnimatable::kBackwards));
  EXPECT_TRUE(controller.IsPlaying(cNameId("fx")));
  // Three frames make 0.9 s, still inside the 1 s of emission; the 0.25 s after them brings it to
  // 1.15 s.
  for (int frame = 0; frame < 3; ++frame) Frame(0.3f);
  EXPECT_TRUE(controller.IsPlaying(cNameId("fx")));
  Frame(0.25f);  // emission over; the last particles are still on screen
  EXPECT_FALSE(controller.IsPlaying(cNameId("fx")));
  EXPECT_TRUE(sparks->GetEffectVisual()->GetEffect().IsRunning());

  sparks->GetProperties().Get("effect").SetString("effects.none");
  EXPECT_EQ(part->GetCurrentId(), cNameId());
  sparks->SetVisual(nullptr);  // leaves the controller before it goes
  // Nothing is expected of this call except that it gets through with the part gone.
  controller.Play(cNameId("play"));
}

TEST_F(ParticleVisual, FollowsPositionAndFadeButNotRotation) {
  // The update hands the effect the world matrix of the frame before.
  cParticles* sparks = Particles(300, 300);
  // A frame of no length passes the object's position on without using up any of the effect's
  // time.
  Frame(0.0f);
  sparks->GetAnimationController().Play(cNameId("play"));
  std::vector<std::uint32_t> pixels = Frame(0.1f);
  EXPECT_EQ(Pixel(pixels, 300, 300), 0xFFFFFFFFu);
  EXPECT_EQ(Pixel(pixels, 320, 300), 0xFF000000u);

  // Turned a quarter and moved: the emitter moves along, its quads stay upright.
  cMatrix turned;
  // The x axis now points along y and the y axis along minus x; the last row holds the new
  // position.
  turned.m[0][0] = 0;
  turned.m[0][1] = 1;
  turned.m[1][0] = -1;
  turned.m[1][1] = 0;
  turned.m[3][0] = 600;
  turned.m[3][1] = 400;
  sparks->SetLocalMatrix(turned);
  Frame(0.0f);
  pixels = Frame(0.1f);
  cParticleEffect& effect = sparks->GetEffectVisual()->GetEffect();
  EXPECT_EQ(effect.GetPosition(), cVector3(600, 400, 0));
  EXPECT_EQ(Pixel(pixels, 600, 400), 0xFFFFFFFFu);

  sparks->SetColor(cColor(1.0f, 1.0f, 1.0f, 0.0f));
  Frame(0.0f);
  // Particles live 1 s and only 0.01 s passes here, so the pixel turns black through the tint, not
  // because the particles died.
  pixels = Frame(0.01f);
  EXPECT_EQ(effect.GetTint().a, 0.0f);
  EXPECT_EQ(Pixel(pixels, 600, 400), 0xFF000000u);  // faded out with its object
}

TEST_F(ParticleVisual, SampleSceneShowsItsSparks) {
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack"));
  cResourcePtr<cSceneResource> resource;
  resource.SetByName("sample_scene");
  ASSERT_TRUE(resource);
  auto* root = new cGameObject(cNameId("sample_scene"), scene->GetRoot());
  root->ApplyDescription(resource->GetRoot());
  auto* sparks = dynamic_cast<cParticles*>(root->FindByPath("sample_window\\sparks"));
  ASSERT_NE(sparks, nullptr);
  ASSERT_NE(sparks->GetEffectVisual()->GetEffect().GetDescription(), nullptr);
  // The trigger is played on the scene's root object, not on the sparks themselves.
  root->GetAnimationController().Play(cNameId("play"));
  std::vector<std::uint32_t> before = Frame(0.0f);
  std::vector<std::uint32_t> pixels;
  for (int frame = 0; frame < 10; ++frame) pixels = Frame(0.05f);
  EXPECT_TRUE(sparks->GetEffectVisual()->GetEffect().IsEmitting());
  int changed = 0;
  // Each differing pixel adds one, whatever drew it; the picture compared is the last of ten
  // frames, 0.5 s after the reference.
  for (std::size_t i = 0; i < pixels.size(); ++i) changed += pixels[i] != before[i];
  EXPECT_GT(changed, 200);
}

}  // namespace
