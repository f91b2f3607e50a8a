/*
 * Draws models through scene objects and compares single pixels, render states and animation state
 * with what the sample data must give. Tests place an object with the fixture's Geometry helper,
 * change it mostly by writing text properties, as a scene description would, and then call Frame
 * to draw and read back the pixels. The object's visual links three parts that must stay in step:
 * the model it draws, the animatable it lends to the object's animation controller, and the
 * collision shape's bounds and model pointer. Several tests change the model, or replace the whole
 * visual, and then check that all of them followed. The last two tests build a tree of objects
 * from a description resource instead of by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cGeometry.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cModelVisual.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/source/scene/cModelInstance.h"
#include "resource_man/source/cResourceManager.h"
#include "game_scene/SceneDrawFixture.h"

namespace {

// Colours are 0xAARRGGBB with full alpha. Most tests compare the whole value, so a pixel with the
// right colour but another alpha byte fails as well.
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// The program's situation ("samples" models with their sheet texture, the scene
// description "sample_scene").
class ModelVisual : public SceneDrawTest {
 protected:
  // The result of the device call is not looked at. The value starts at 0, so a query that writes
  // nothing reads as 0 and not as an undefined number.
  static std::uint32_t RenderState(std::uint32_t kind) {
    std::uint32_t value = 0;
    GetD3DDevice()->GetRenderState(kind, &value);
    return value;
  }
};

TEST_F(ModelVisual, GeometryDrawsItsModelWhereItStands) {
  // Centred on (300, 300) and 200 wide, the quad covers 200 to 400 on both axes, so its four cells
  // have their centres at 250 and 350. Y grows upwards here: the top row is read at 350.
  cGeometry* picture = Geometry("picture", "samples.quad", 300, 300, 200, 200);
  // The local bounds are in the model's own units, half a unit to each side. The size of 200
  // belongs to the object's matrix and must not show up here.
  const cBox& bounds = picture->GetCollisionShape().localBounds;
  EXPECT_EQ(bounds.min.x, -0.5f);
  EXPECT_EQ(bounds.max.y, 0.5f);
  EXPECT_EQ(picture->GetCollisionShape().model, picture->GetVisual()->GetModel());

  std::vector<std::uint32_t> pixels = Frame();
  // The sheet texture's four cells, top row red and green.
  EXPECT_EQ(Pixel(pixels, 250, 350), kRed);
  EXPECT_EQ(Pixel(pixels, 350, 350), kGreen);
  EXPECT_EQ(Pixel(pixels, 250, 250), kBlue);
  EXPECT_EQ(Pixel(pixels, 350, 250), kWhite);
  // 150 and 450 lie 50 units outside the left and right edges, so the background must show there.
  EXPECT_EQ(Pixel(pixels, 150, 300), kBlack);
  EXPECT_EQ(Pixel(pixels, 450, 300), kBlack);
  EXPECT_EQ(picture->GetTypeId(), cNameId("geometry"));
}

TEST_F(ModelVisual, ModelThatNamesNothingDrawsNothing) {
  // A sound first part with an unknown second one, an unknown first part, and a name without a
  // second part must all end the same way.
  for (const char* model : {"samples.nothing", "nothing.quad", "samples"}) {
    cGeometry* object = Geometry("missing", model, 300, 300, 200, 200);
    // The model object exists even when its name finds nothing. What tells the failure is the null
    // node, so callers have to test that and not the model pointer.
    EXPECT_EQ(object->GetVisual()->GetModel()->GetNode(), nullptr) << model;
    EXPECT_TRUE(object->GetCollisionShape().localBounds.IsEmpty()) << model;
    std::vector<std::uint32_t> pixels = Frame();
    EXPECT_EQ(Pixel(pixels, 300, 300), kBlack) << model;
    // Deleted before the next name is tried, so that each pass draws its own object alone.
    delete object;
  }
}

TEST_F(ModelVisual, FilterTextChoosesTheFilterDrawnWith) {
  struct Case {
    const char* text;
    int filter;
  };
  // "true" is another word for linear, and an empty text gives point.
  const Case cases[] = {{"true", cModelVisual::kFilterLinear},
                        {"linear", cModelVisual::kFilterLinear},
                        {"anisotropic", cModelVisual::kFilterAnisotropic},
                        {"point", cModelVisual::kFilterPoint},
                        {"", cModelVisual::kFilterPoint}};
  for (const Case& c : cases) {
    cGeometry* object = Geometry("filtered", "samples.quad", 300, 300, 200, 200);
    object->GetProperties().Get("filter").SetString(c.text);
    EXPECT_EQ(object->GetModelVisual()->GetFilter(), c.filter) << c.text;
    // Starting from point means that a linear or anisotropic result can only come from the draw
    // itself. The point cases start with point already in place; the next test covers the change
    // from linear to point.
    mGraphics->SetTextureFilter(platform::D3DTEXF_POINT);
    Frame();
    // This compares the visual's own constant with the filter value held by the graphics side, so
    // the kFilter constants have to keep the same numbers as the device's filters.
    EXPECT_EQ(mGraphics->GetAppliedFilter(), static_cast<std::uint32_t>(c.filter)) << c.text;
    delete object;
  }
}

TEST_F(ModelVisual, PointFilterIsSetOnlyWhenConfiguredSoElseTheCurrentFilterStays) {
  Geometry("plain", "samples.quad", 300, 300, 200, 200);
  // Linear is put in place first, so finding point after the frame shows that the draw changed it.
  mGraphics->SetTextureFilter(platform::D3DTEXF_LINEAR);
  Frame();
  EXPECT_EQ(mGraphics->GetAppliedFilter(), static_cast<std::uint32_t>(platform::D3DTEXF_POINT));

  // A scaled back buffer: the configured filter is linear and the visual leaves it.
  mGraphics->SetConfiguredFilter(platform::D3DTEXF_LINEAR);
  // The starting filter is the same as in the first half. Only the configured filter differs, so
  // the other outcome is due to that alone.
  mGraphics->SetTextureFilter(platform::D3DTEXF_LINEAR);
  Frame();
  EXPECT_EQ(mGraphics->GetAppliedFilter(), static_cast<std::uint32_t>(platform::D3DTEXF_LINEAR));
}

TEST_F(ModelVisual, AdditiveAndUnblendedDrawsRestoreNormalBlending) {
  // A red backdrop, and half-transparent white quads over it.
  cGeometry* backdrop = Geometry("backdrop", "samples.morph", 300, 300, 400, 400);  // untextured
  backdrop->SetColor(cColor(1, 0, 0, 1));
  // The lower sort key puts the backdrop behind the quads with key 1. Blending needs the red to be
  // in the frame before they are drawn.
  backdrop->SetSortKey(0, false);

  cGeometry* blended = Geometry("blended", "samples.morph", 200, 300, 100, 100);
  cGeometry* added = Geometry("added", "samples.morph", 300, 300, 100, 100);
  cGeometry* opaque = Geometry("opaque", "samples.morph", 400, 300, 100, 100);
  for (cGeometry* g : {blended, added, opaque}) {
    // All three quads get the same green at half alpha, so any difference between their pixels
    // comes from the blend settings below.
    g->SetColor(cColor(0, 1, 0, 0.5f));
    g->SetSortKey(1, false);
  }
  added->GetProperties().Get("color_op").SetString("add");
  opaque->GetProperties().Get("alpha").SetString("false");
  EXPECT_TRUE(added->GetModelVisual()->IsAdditive());
  EXPECT_FALSE(opaque->GetModelVisual()->HasAlpha());
  EXPECT_EQ(opaque->GetProperties().Get("alpha").ToString(), "false");

  std::vector<std::uint32_t> pixels = Frame();
  // Normal blending: red is 255 * (1 - 0.5) and green 255 * 0.5, both about 128. The tolerance of
  // 2 leaves room for rounding.
  const std::uint32_t halfway = Pixel(pixels, 200, 300);
  EXPECT_NEAR(static_cast<int>((halfway >> 16) & 0xFF), 128, 2);
  EXPECT_NEAR(static_cast<int>((halfway >> 8) & 0xFF), 128, 2);
  // Additive blending keeps all of the backdrop's red, and the green is still scaled by its alpha:
  // 255 and about 128.
  const std::uint32_t sum = Pixel(pixels, 300, 300);
  EXPECT_EQ((sum >> 16) & 0xFF, 0xFFu);
  EXPECT_NEAR(static_cast<int>((sum >> 8) & 0xFF), 128, 2);
  // Without alpha the 0.5 has no effect and the green replaces the red completely. The mask drops
  // the alpha byte, which is not part of this check.
  EXPECT_EQ(Pixel(pixels, 400, 300) & 0x00FFFFFFu, 0x0000FF00u);
  // Render states outlive the draw that sets them. If the additive or the unblended quad left its
  // own behind, whatever is drawn next would be blended wrongly.
  EXPECT_EQ(RenderState(platform::D3DRS_ALPHABLENDENABLE), 1u);
  EXPECT_EQ(RenderState(platform::D3DRS_DESTBLEND), static_cast<std::uint32_t>(platform::D3DBLEND_INVSRCALPHA));
  EXPECT_EQ(RenderState(platform::D3DRS_ALPHATESTENABLE), 0u);
}

TEST_F(ModelVisual, AnimatablePartIsInTheControllerOnlyWhileTheModelHasAnInstance) {
  cGeometry* object = Geometry("switching", "samples.quad", 300, 300, 100, 100);
  cAnimationController& controller = object->GetAnimationController();
  // Fetched while there is no instance yet. The same pointer turns up in the controller later, so
  // the animatable belongs to the visual and not to one model.
  cAnimatable* part = object->GetVisual()->GetAnimatable();
  EXPECT_TRUE(controller.GetAnimatables().empty());  // a static node has no instance
  object->GetProperties().Get("model").SetString("samples.sheet");
  // Has to stop the test on failure, because the next line indexes the list.
  ASSERT_EQ(controller.GetAnimatables().size(), 1u);
  EXPECT_EQ(controller.GetAnimatables()[0], part);
  object->GetProperties().Get("model").SetString("samples.skin");
  // Going from one animated model straight to another must not enter the part a second time.
  EXPECT_EQ(controller.GetAnimatables().size(), 1u);
  object->GetProperties().Get("model").SetString("samples.missing");
  EXPECT_TRUE(controller.GetAnimatables().empty());

  // Without an instance every query answers nothing and every command does nothing.
  EXPECT_EQ(part->GetCurrentId().Value(), -1);
  // An empty mask asks for no flag at all, which a plain bit comparison could answer with true.
  // Without an instance the answer is still false.
  EXPECT_FALSE(part->TestFlags(0));
  EXPECT_EQ(part->GetDuration(), 0.0f);
  EXPECT_EQ(part->GetSpeed(cNameId("run")), 0.0f);
  part->SetSpeed(cNameId("run"), 2.0f);
  part->Play(cNameId("run"));
  part->Update(1.0f);
  EXPECT_EQ(part->GetTime(), 0.0f);
}

TEST_F(ModelVisual, SpeedLoopAndPositionReachTheModelInstance) {
  cGeometry* runner = Geometry("runner", "samples.sheet", 300, 300, 100, 100);
  cAnimationController& controller = runner->GetAnimationController();
  cAnimatable* part = runner->GetVisual()->GetAnimatable();
  const cNameId run("run");
  // A speed is the time in seconds that the clip takes to play, not a factor: 4 gives a duration
  // of 4. It is set before Play and has to be remembered until then.
  controller.SetSpeed(run, 4.0f);
  controller.SetLoop(run, true);
  EXPECT_EQ(part->GetSpeed(run), 4.0f);
  controller.Play(run);
  EXPECT_EQ(part->GetCurrentId(), run);
  EXPECT_TRUE(part->TestFlags(cAnimatable::kLooping | cAnimatable::kPlaying));
  EXPECT_EQ(part->GetDuration(), 4.0f);

  // 5 s into a loop of 4 s leaves 5 - 4 = 1 s.
  runner->Update(5.0f);
  EXPECT_FLOAT_EQ(part->GetTime(), 1.0f);  // wrapped
  // A new speed for the current clip is its play length at once.
  controller.SetSpeed(run, 2.0f);
  EXPECT_EQ(part->GetDuration(), 2.0f);
  // Taking the loop away affects only what happens at the end, so the clip goes on playing.
  controller.SetLoop(run, false);
  EXPECT_FALSE(part->TestFlags(cAnimatable::kLooping));
  EXPECT_TRUE(part->TestFlags(cAnimatable::kPlaying));
  // Positions past the end are clamped to it.
  controller.SetTime(run, 3.0f);
  EXPECT_FLOAT_EQ(part->GetTime(), 2.0f);
  controller.SetReverse(run, true);
  EXPECT_TRUE(part->TestFlags(cAnimatable::kBackwards));

  // Stopping keeps the clip current, which is what lets Resume carry on with it.
  controller.Stop(run);
  EXPECT_FALSE(controller.IsPlaying(run));
  controller.Resume(run);
  EXPECT_TRUE(controller.IsPlaying(run));
}

TEST_F(ModelVisual, SpriteSheetShowsItsCellsAsTheObjectUpdates) {
  cGeometry* runner = Geometry("runner", "samples.sheet", 300, 300, 100, 100);
  runner->GetAnimationController().Play(cNameId("run"));  // frames 0-3 over 2 s
  const std::uint32_t expected[] = {kRed, kGreen, kBlue, kWhite};
  std::vector<std::uint32_t> pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 300, 300), expected[0]);
  for (int frame = 1; frame < 4; ++frame) {
    // Three steps of 2/3 s end at 2/3, 4/3 and 2 s. The last one is the end of the clip, where
    // frame 3 stays visible.
    pixels = Frame(2.0f / 3.0f);
    EXPECT_EQ(Pixel(pixels, 300, 300), expected[frame]) << frame;
  }
}

TEST_F(ModelVisual, TextureOffsetSurvivesAModelChange) {
  cGeometry* object = Geometry("shifted", "samples.sheet", 300, 300, 100, 100);
  object->GetModelVisual()->SetTextureOffset(0.5f, 0.5f);  // the white cell
  // The detour over another model shows that the visual itself holds the offset and applies it to
  // the subsets of the model it gets next.
  object->GetProperties().Get("model").SetString("samples.quad");
  object->GetProperties().Get("model").SetString("samples.sheet");
  ASSERT_FALSE(object->GetVisual()->GetModel()->GetSubsets().empty());
  EXPECT_EQ(object->GetVisual()->GetModel()->GetSubsets()[0]->uOffset, 0.5f);
  std::vector<std::uint32_t> pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 300, 300), kWhite);
}

TEST_F(ModelVisual, BoundsFromACollisionMeshAreKept) {
  // Made by hand and not with Geometry, so that "collision" can be set before "model". The order
  // matters: the model arriving second must leave the mesh's bounds alone.
  auto* object = new cGeometry(cNameId("collided"), scene->GetRoot());
  cCollisionShape& shape = object->GetCollisionShape();
  object->GetProperties().Get("collision").SetString("samples.l_shape");
  ASSERT_NE(shape.mesh, nullptr);
  object->GetProperties().Get("model").SetString("samples.quad");
  // The collision mesh runs from 0 to 2 in x, whereas the quad would have given -0.5 to 0.5, so
  // the two sources cannot be confused.
  EXPECT_EQ(shape.localBounds.min.x, 0.0f);
  EXPECT_EQ(shape.localBounds.max.x, 2.0f);
  EXPECT_EQ(shape.model, nullptr);

  // One without "collision" takes the model's bounds and the model as geometry.
  cGeometry* plain = Geometry("plain", "samples.quad", 0, 0, 1, 1);
  EXPECT_EQ(plain->GetCollisionShape().localBounds.max.x, 0.5f);
  EXPECT_EQ(plain->GetCollisionShape().model, plain->GetVisual()->GetModel());
  // A later "collision" replaces the model as geometry and the bounds.
  plain->GetProperties().Get("collision").SetString("samples.l_shape");
  EXPECT_EQ(plain->GetCollisionShape().model, nullptr);
  EXPECT_EQ(plain->GetCollisionShape().localBounds.max.x, 2.0f);
}

TEST_F(ModelVisual, ReplacedVisualLeavesNothingBehindOnItsOwner) {
  cGeometry* object = Geometry("replaced", "samples.sheet", 300, 300, 100, 100);
  cAnimationController& controller = object->GetAnimationController();
  ASSERT_EQ(controller.GetAnimatables().size(), 1u);
  // The new visual is built for an owner that still has the old one. SetVisual must then take the
  // old animatable out of the controller and clear the model pointer in the collision shape, since
  // both would otherwise point into the visual that was replaced.
  auto* second = new cModelVisual(object);
  object->SetVisual(second);
  EXPECT_TRUE(controller.GetAnimatables().empty());
  EXPECT_EQ(object->GetCollisionShape().model, nullptr);
  // The properties now reach the new visual (the sanitizers watch the old one).
  object->GetProperties().Get("model").SetString("samples.sheet");
  EXPECT_NE(second->GetModel()->GetNode(), nullptr);
  EXPECT_EQ(controller.GetAnimatables().size(), 1u);
  object->SetVisual(nullptr);
  EXPECT_TRUE(controller.GetAnimatables().empty());
  // The "model" property comes with the visual and goes with it, so the lookup finds nothing. The
  // update below checks that an object without a visual can still run.
  EXPECT_FALSE(object->GetProperties().Get("model"));
  object->Update(0.5f);
}

TEST_F(ModelVisual, ShaderNamesAnEffectOrNothing) {
  cGeometry* object = Geometry("shaded", "samples.quad", 300, 300, 100, 100);
  object->GetProperties().Get("shader").SetString("no_such_effect");
  EXPECT_FALSE(object->GetModelVisual()->GetShader());
  std::vector<std::uint32_t> pixels = Frame();
  // The quad covers 250 to 350, so (275, 325) is the centre of its upper left cell.
  EXPECT_EQ(Pixel(pixels, 275, 325), kRed);  // drawn as without one
}

// The sample data's scene description, made into objects under the scene root.
class SampleScene : public ModelVisual {
 protected:
  cGameObject* Build() {
    cResourcePtr<cSceneResource> resource;
    resource.SetByName("sample_scene");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The null result makes the callers stop instead.
    EXPECT_TRUE(resource);
    if (!resource) return nullptr;
    auto* object = new cGameObject(cNameId("sample_scene"), scene->GetRoot());
    object->ApplyDescription(resource->GetRoot());
    return object;
  }
};

TEST_F(SampleScene, DescriptionBecomesAnObjectTree) {
  cGameObject* root = Build();
  ASSERT_NE(root, nullptr);
  cGameObject* window = root->FindChild("sample_window");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetMarkerId(), cNameId("sample_window"));
  ASSERT_NE(window->GetMotionPlayer(), nullptr);
  EXPECT_TRUE(window->GetMotionPlayer()->HasMotion());
  for (const char* name : {"picture", "runner", "blob", "arm"}) {
    cGameObject* child = window->FindChild(name);
    ASSERT_NE(child, nullptr) << name;
    EXPECT_EQ(child->GetTypeId(), cNameId("geometry")) << name;
    EXPECT_NE(child->GetVisual()->GetModel()->GetNode(), nullptr) << name;
  }
  // Animation settings of the description reached the model instances.
  cAnimatable* wave = window->FindChild("blob")->GetVisual()->GetAnimatable();
  EXPECT_EQ(wave->GetSpeed(cNameId("wave")), 1.5f);
  cModelInstance* run = window->FindChild("runner")->GetVisual()->GetModel()->GetInstance();
  ASSERT_NE(run, nullptr);
  // Looked up without playing the clip: the override is stored under the clip's name. The mask
  // leaves any other flag in the entry out of the comparison.
  EXPECT_EQ(run->FlagOverrides()[cNameId("run")] & cModelInstance::kLoop, cModelInstance::kLoop);
  cGameObject* caption = window->FindChild("caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetProperties().Get("text_id").ToString(), "sample_caption");
  EXPECT_EQ(caption->GetSortKey(), 1);
}

TEST_F(SampleScene, AppliedAndDrawnShowsItsModels) {
  cGameObject* root = Build();
  ASSERT_NE(root, nullptr);
  cGameObject* window = root->FindChild("sample_window");
  // Played on the window, although "run" and "wave" are clips of its children, the runner and the
  // blob.
  for (const char* animation : {"run", "wave", "bend"}) window->GetAnimationController().Play(cNameId(animation));
  std::vector<std::uint32_t> pixels = Frame();
  // The window stands at (512, 384); the picture 200 units wide, 250 to its left.
  EXPECT_EQ(Pixel(pixels, 212, 434), kRed);
  EXPECT_EQ(Pixel(pixels, 312, 334), kWhite);
  EXPECT_NE(Pixel(pixels, 512, 384), kBlack);  // the runner's cell
  EXPECT_NE(Pixel(pixels, 662, 234), kBlack);  // the morph
  EXPECT_NE(Pixel(pixels, 762, 344), kBlack);  // the lower bone of the arm
  EXPECT_EQ(Pixel(pixels, 20, 20), kBlack);
  EXPECT_EQ(Pixel(pixels, 1000, 740), kBlack);
  // For a look at the frame: VELMORA_SCREENSHOT=<file.png>.
  if (const char* shot = std::getenv("VELMORA_SCREENSHOT")) platform::WritePng(shot, pixels.data(), 1024, 768);

  // "appear" grows the window out of its centre over its 0.5 s.
  window->GetAnimationController().Play(cNameId("appear"));
  // A step of 0 s shows the first key, where the window has no size and the picture is gone. The
  // full 0.5 s then brings it back at the same place.
  pixels = Frame(0.0f);
  EXPECT_EQ(Pixel(pixels, 212, 434), kBlack);
  pixels = Frame(0.5f);
  EXPECT_FALSE(window->GetAnimationController().IsPlaying(cNameId("appear")));
  EXPECT_EQ(Pixel(pixels, 212, 434), kRed);
}

}  // namespace
