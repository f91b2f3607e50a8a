// The demo game's scene descriptions build through the scene's creators with every
// child the game looks for, and everything they name exists: models, motions,
// collisions and texts.
#include <gtest/gtest.h>

#include <functional>

#include "game_scene/SceneDrawFixture.h"
#include "game_scene/source/object/cModelVisual.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "graphics/source/scene/cModelRef.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "support/DemoContent.h"

namespace {

class DemoScenes : public SceneDrawTest {
 protected:
  void SetUp() override {
    SceneDrawTest::SetUp();
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/lang_pack"));
    cResourcePtr<cTextsResource> texts;
    texts.SetByName("demo_texts");
    ASSERT_TRUE(texts);
    cTextManager::Instance()->AddTexts(*texts);
  }

  // The scene applied to a new object under the root, as windows and locations apply theirs.
  cGameObject* Build(const char* name) {
    cResourcePtr<cSceneResource> resource;
    resource.SetByName(name);
    if (!resource || !resource->GetRoot()) return nullptr;
    CheckReferences(*resource->GetRoot(), name);
    auto* object = new cGameObject(cNameId(name), scene->GetRoot());
    object->ApplyDescription(resource->GetRoot());
    return object;
  }

  // Every model, collision and motion a description names is in its gscene file, and every
  // text key gives a text.
  void CheckReferences(const cSceneDescription& description, const std::string& path) {
    for (const cSceneDescription::Property& property : description.properties) {
      cResourcePtr<cGSceneResource> model;
      model.SetById(property.value.first);
      const cGScene* gscene = model ? model->GetScene() : nullptr;
      ASSERT_NE(gscene, nullptr) << path << " " << property.name.GetString();
      const cNameId kind = property.name;
      const bool found = kind == cNameId("motion")      ? gscene->FindMotion(property.value.second) != nullptr
                         : kind == cNameId("collision") ? gscene->FindCollision(property.value.second) != nullptr
                                                        : gscene->FindNode(property.value.second) != nullptr;
      EXPECT_TRUE(found) << path << " " << kind.GetString() << " " << property.value.second.GetString();
    }
    for (const cSceneDescription::Attribute& attribute : description.attributes) {
      if (attribute.name == cNameId("text_id")) {
        EXPECT_FALSE(cTextManager::Instance()->GetTextByName(attribute.text).empty()) << path << " " << attribute.text;
      }
    }
    for (const cSceneDescription& child : description.children) CheckReferences(child, path + "\\" + child.name.GetString());
  }
};

TEST_F(DemoScenes, EachSceneBuildsWithItsNamedChildren) {
  const struct {
    const char* scene;
    std::vector<const char*> children;
  } scenes[] = {
      {"loading_screen", {"background", "title", "loading"}},
      {"window_difficulty", {"back", "easy", "medium", "ok"}},
      {"test_location", {"background"}},
  };
  for (const auto& entry : scenes) {
    SCOPED_TRACE(entry.scene);
    cGameObject* object = Build(entry.scene);
    ASSERT_NE(object, nullptr);
    for (const char* child : entry.children) EXPECT_NE(object->FindByPath(child), nullptr) << child;
    std::function<void(cGameObject*)> checkModels = [&](cGameObject* o) {
      for (cGameObject* child : o->GetChildren()) {
        auto* visual = dynamic_cast<cModelVisual*>(child->GetVisual());
        if (visual && !child->GetProperties().Get("model").ToString().empty()) {
          EXPECT_NE(visual->GetModel()->GetNode(), nullptr) << child->GetName().GetString();
        }
        checkModels(child);
      }
    };
    checkModels(object);
    delete object;
  }
  EXPECT_EQ(CountOf(log.Text(), "Not found creator"), 0) << log.Text();
}

TEST_F(DemoScenes, DifficultyChoicesAreRadioButtonsWithEasyChecked) {
  cGameObject* window = Build("window_difficulty");
  ASSERT_NE(window, nullptr);
  cGameObject* easy = window->FindDescendantByMarkerId(cNameId("easy"));
  cGameObject* medium = window->FindDescendantByMarkerId(cNameId("medium"));
  ASSERT_TRUE(easy && medium);
  auto checked = [](cGameObject* button) {
    bool value = false;
    button->GetProperties().Get("check")->GetBool(&value);
    return value;
  };
  EXPECT_TRUE(checked(easy));
  EXPECT_FALSE(checked(medium));
  const bool on = true;
  medium->GetProperties().Get("check")->SetBool(&on);
  EXPECT_TRUE(checked(medium));
  EXPECT_FALSE(checked(easy));
  EXPECT_NE(window->FindDescendantByMarkerId(cNameId("ok")), nullptr);
}

TEST_F(DemoScenes, EveryDemoTextureIsATextureResource) {
  for (const DemoImage& image : DemoImages()) {
    const cNameId name(image.name);
    EXPECT_NE(cGScene::FindTexture(&name), nullptr) << image.name;
  }
}

TEST_F(DemoScenes, LoadingScreenShowsTheNightSea) {
  cGameObject* screen = Build("loading_screen");
  ASSERT_NE(screen, nullptr);
  const std::vector<std::uint32_t> pixels = Frame();
  EXPECT_EQ(Pixel(pixels, 20, 400), demo_colors::kNight);
  EXPECT_EQ(Pixel(pixels, 20, 20), demo_colors::kSea);
}

}  // namespace
