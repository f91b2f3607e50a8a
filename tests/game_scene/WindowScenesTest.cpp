// The sample data's window scenes: every part their windows look for, the menu's
// animations, and the panel drawn from the window sheet.
#include <gtest/gtest.h>

#include "game_scene/SceneDrawFixture.h"
#include "game_scene/source/object/cButtonBase.h"
#include "game_scene/source/object/cGeometry.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "support/ControlSamples.h"

namespace {

// Objects are built straight under the scene root, so they are drawn and updated with the scene. A
// test that wants a clean picture again has to delete what it built.
class WindowScenes : public SceneDrawTest {
 protected:
  // Gives null when no resource has that name or when the resource has no root description, so
  // callers check the result before using it. The new object takes the scene's name and belongs to
  // the scene root.
  cGameObject* Build(const char* name) {
    cResourcePtr<cSceneResource> resource;
    resource.SetByName(name);
    if (!resource || !resource->GetRoot()) return nullptr;
    auto* object = new cGameObject(cNameId(name), scene->GetRoot());
    object->ApplyDescription(resource->GetRoot());
    return object;
  }
  // A button is asked for its class type, which is what tells button_text, button_check and
  // button_menu apart; any other object answers with its plain type id.
  static std::string ClassOf(cGameObject* object) {
    auto* button = dynamic_cast<cButtonBase*>(object);
    return button ? button->GetClassTypeId().GetString() : object->GetTypeId().GetString();
  }
};

TEST_F(WindowScenes, EachWindowHasThePartsItsCodeLooksFor) {
  const struct {
    const char* scene;
    std::vector<std::pair<const char*, const char*>> parts;  // marker, class
  } windows[] = {
      {"main_menu",
       {{"start", "button_text"}, {"credits", "button_text"}, {"option", "button_text"}, {"exit", "button_text"},
        {"profile", "button_text"}, {"welcome", "button_text"}, {"wq", "button_text"}, {"wq_lock", "geometry"}}},
      {"window_options",
       {{"sound", "slider"}, {"music", "slider"}, {"fullscreen", "button_check"}, {"cursor", "button_check"},
        {"low_quality", "button_check"}, {"widescreen", "button_check"}, {"ok", "button"}, {"cancel", "button"}}},
      {"window_profile",
       {{"profile", "object"}, {"create", "button"}, {"delete", "button"}, {"edit", "button"}, {"ok", "button"}}},
      {"window_ok", {{"title", "text"}, {"message", "text"}, {"ok", "button"}}},
      {"window_yn", {{"title", "text"}, {"message", "text"}, {"yes", "button"}, {"no", "button"}}},
      {"window_create",
       {{"title", "text"}, {"message", "text"}, {"edit_field", "editbox"}, {"ok", "button"}, {"cancel", "button"}}},
  };
  for (const auto& window : windows) {
    cGameObject* object = Build(window.scene);
    ASSERT_NE(object, nullptr) << window.scene;
    for (const auto& part : window.parts) {
      cGameObject* found = object->FindDescendantByMarker(part.first);
      // A fatal check, because ClassOf calls through the pointer on the next line. The class check
      // below it is not fatal, so one run can report several wrong classes.
      ASSERT_NE(found, nullptr) << window.scene << " " << part.first;
      EXPECT_EQ(ClassOf(found), part.second) << window.scene << " " << part.first;
    }
  }
  // Checked once after the loop, so the log covers the building of all the windows in the table.
  EXPECT_EQ(CountOf(log.Text(), "Not found creator"), 0) << log.Text();
  EXPECT_EQ(CountOf(log.Text(), "no child \"selection\""), 0) << log.Text();
}

TEST_F(WindowScenes, TheProfileListHasFourMenuButtonsWithASelectionMark) {
  cGameObject* window = Build("window_profile");
  ASSERT_NE(window, nullptr);
  std::vector<cGameObject*> items;
  window->FindDescendantByMarker("profile")->FindNumberedChildren(items, "user_text_", 0);
  // Children are collected by number from user_text_0 upwards. The count is asserted first, since
  // a loop over an empty list would pass without checking anything.
  ASSERT_EQ(items.size(), 4u);
  for (cGameObject* item : items) {
    EXPECT_EQ(ClassOf(item), "button_menu") << item->GetName().GetString();
    EXPECT_NE(item->FindChild("selection"), nullptr) << item->GetName().GetString();
  }
}

TEST_F(WindowScenes, TheMainMenuCarriesTheAnimationsOfTheGamesMenu) {
  cGameObject* menu = Build("main_menu");
  ASSERT_NE(menu, nullptr);
  menu->SetVisible(true);
  cAnimationController& animations = menu->GetAnimationController();
  for (const char* animation : {"appear", "disappear", "premium_show"}) {
    animations.Play(cNameId(animation));
    // After 0.1 s the animation must still run and after 1.1 s in all it must have ended, which
    // bounds its length from both sides. It also means one animation is over before the next is
    // played.
    Frame(0.1f);
    EXPECT_TRUE(animations.IsPlaying(cNameId(animation))) << animation;
    Frame(1.0f);
    EXPECT_FALSE(animations.IsPlaying(cNameId(animation))) << animation;
  }
}

TEST_F(WindowScenes, TheMenuPanelShowsTheWindowSheetsPanelCell) {
  cGameObject* menu = Build("main_menu");
  ASSERT_NE(menu, nullptr);
  menu->SetVisible(true);
  std::vector<std::uint32_t> pixels = Frame();
  // Inside the panel, away from the texts and the lock plate.
  EXPECT_EQ(Pixel(pixels, 330, 140), kWindowSheetColors[0]);
  // Thirty pixels further left at the same height the picture is still black, so the panel's left
  // edge lies between x 300 and 330.
  EXPECT_EQ(Pixel(pixels, 300, 140), 0xFF000000u);
}

TEST_F(WindowScenes, AWindowOverTheMenuHidesWhatLiesBelowIt) {
  // A point of each window's back away from its texts and controls.
  const struct {
    const char* scene;
    int x, y;
  } windows[] = {{"window_difficulty", 700, 300}, {"window_options", 700, 160}, {"window_profile", 700, 160}};
  for (const auto& window : windows) {
    SCOPED_TRACE(window.scene);
    cGameObject* alone = Build(window.scene);
    ASSERT_NE(alone, nullptr);
    alone->SetVisible(true);
    // The expected colour is measured from the window drawn alone, so the test does not depend on
    // what colour the back has. If the white page shone through or was drawn on top, the second
    // reading would differ.
    const std::uint32_t own = Pixel(Frame(), window.x, window.y);
    // Removed now, or the first copy would still cover the page in the second picture.
    delete alone;
    // The same window over a white page standing farther off.
    auto* below = new cGeometry(cNameId("below"), scene->GetRoot());
    cMatrix local;
    local.SetTranslationScale(cVector3(512, 384, 50), cVector3(1024, 768, 1));
    below->SetLocalMatrix(local);
    below->GetProperties().Get("model").SetString("controls.plain");
    cGameObject* over = Build(window.scene);
    over->SetVisible(true);
    EXPECT_EQ(Pixel(Frame(), window.x, window.y), own);
    // Both go before the next row, whose window must again be measured with nothing beneath it.
    delete over;
    delete below;
  }
}

}  // namespace
