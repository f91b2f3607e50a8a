// The demo game's scene descriptions build through the scene's creators with every
// child the game looks for, and everything they name exists: models, motions,
// collisions and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game_scene/SceneDrawFixture.h"
#include "game_scene/source/object/cModelVisual.h"
#include "game_scene/source/object/cMoviePlayer.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "graphics/source/scene/cModelRef.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "resource_man/source/cXmlResource.h"
#include "support/DemoContent.h"

namespace {

// Builds the demo's scene descriptions inside a test scene and checks them against the resources
// they name. SetUp adds the texts, which must be in place before a text key can be looked up.
// Build loads a description, sends it through CheckReferences, which walks it with all its
// children, and then applies it to a new object under the scene's root. The tests go on to examine
// the built objects or the frames they draw, while some read the descriptions, the dialogue table
// or the motions directly.
class DemoScenes : public SceneDrawTest {
 protected:
  void SetUp() override {
    SceneDrawTest::SetUp();
    // The container has to be open before "demo_texts" can be found by name.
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
    // Null means that the scene is missing or empty; callers assert on the result before they use
    // it.
    if (!resource || !resource->GetRoot()) return nullptr;
    // A fatal failure inside only ends that call. The object is still built, and the test is
    // marked as failed.
    CheckReferences(*resource->GetRoot(), name);
    auto* object = new cGameObject(cNameId(name), scene->GetRoot());
    object->ApplyDescription(resource->GetRoot());
    return object;
  }

  // Every model, collision and motion a description names is in its gscene file, and every
  // text key gives a text.
  void CheckReferences(const cSceneDescription& description, const std::string& path) {
    // A property's value is a pair: first the id of the gscene file, then the name of the item
    // inside it.
    for (const cSceneDescription::Property& property : description.properties) {
      cResourcePtr<cGSceneResource> model;
      model.SetById(property.value.first);
      const cGScene* gscene = model ? model->GetScene() : nullptr;
      // Leaves this description at once, so its remaining properties, its texts and its children
      // go unchecked after this failure.
      ASSERT_NE(gscene, nullptr) << path << " " << property.name.GetString();
      const cNameId kind = property.name;
      // Any kind other than "motion" and "collision" is looked up as a node of the model.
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
    // The path grows with each level, such as demo_chest\lid_open, so a failure message tells
    // where in the scene it lies.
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
      {"demo_shore",
       {"background", "door", "chest", "chest_open", "path", "shell_a", "shell_b", "starfish", "bottle", "feather", "full_items", "shell_bonus"}},
      {"demo_chest", {"background", "lock", "lid_open", "back"}},
      {"demo_lighthouse", {"background", "lamp", "lamp_on", "path_back"}},
      {"kp_dark", {"dark"}},
      {"dialog_window_keeper", {"keeper", "cloud\\text"}},
      {"movie_player", {"movie", "movie\\subtitle", "movie\\skip"}},
      {"diary", {"pages\\page_chest", "pages\\page_lamp", "left\\sand", "right\\sea", "nav_l", "nav_r", "close"}},
      {"comics", {"shade"}},
      {"comic_end", {"page\\picture"}},
      {"bonus_items", {"text"}},
      {"screen_guide",
       {"root\\chapter_list\\list_1", "root\\chapter\\text", "root\\chapter\\page_4\\pic_4", "to_list", "ok",
        "pic_anim"}},
      {"window_found", {"back", "message", "ok"}},
      {"window_game_menu", {"back", "game", "options", "exit"}},
  };
  // Done before the loop, because the table includes the movie_player scene.
  RegisterMoviePlayer();
  for (const auto& entry : scenes) {
    SCOPED_TRACE(entry.scene);
    cGameObject* object = Build(entry.scene);
    ASSERT_NE(object, nullptr);
    for (const char* child : entry.children) EXPECT_NE(object->FindByPath(child), nullptr) << child;
    // A std::function, because the lambda calls itself; it captures itself by reference and so
    // must stay alive while it runs.
    std::function<void(cGameObject*)> checkModels = [&](cGameObject* o) {
      for (cGameObject* child : o->GetChildren()) {
        auto* visual = dynamic_cast<cModelVisual*>(child->GetVisual());
        // Only a child that names a model has to have a node. A model visual with an empty "model"
        // property is left alone.
        if (visual && !child->GetProperties().Get("model").ToString().empty()) {
          EXPECT_NE(visual->GetModel()->GetNode(), nullptr) << child->GetName().GetString();
        }
        checkModels(child);
      }
    };
    checkModels(object);
    // Removed before the next scene is built, so the scenes do not pile up under the root.
    delete object;
  }
  // Checked once after all scenes: the log collects the creators missing in any of them.
  EXPECT_EQ(CountOf(log.Text(), "Not found creator"), 0) << log.Text();
}

TEST_F(DemoScenes, LocationsStartWithTheirLaterPicturesHiddenAndTheBackMarked) {
  cGameObject* shore = Build("demo_shore");
  cGameObject* chest = Build("demo_chest");
  cGameObject* lighthouse = Build("demo_lighthouse");
  cGameObject* dark = Build("kp_dark");
  ASSERT_TRUE(shore && chest && lighthouse && dark);
  EXPECT_TRUE(shore->FindChild("chest")->IsVisible());
  // The open chest is a separate picture beside the closed one, so exactly one of the pair is
  // visible at the start. The lid and the lamp below work alike.
  EXPECT_FALSE(shore->FindChild("chest_open")->IsVisible());
  EXPECT_FALSE(chest->FindChild("lid_open")->IsVisible());
  EXPECT_TRUE(chest->FindChild("lock")->IsVisible());
  // Found by its marker and not by its path, so the object may lie at any depth.
  EXPECT_NE(chest->FindDescendantByMarkerId(cNameId("back")), nullptr);
  EXPECT_FALSE(lighthouse->FindChild("lamp_on")->IsVisible());
  EXPECT_TRUE(lighthouse->FindChild("lamp")->IsVisible());
  // A close-up without its own darkening receives this one.
  EXPECT_EQ(chest->FindDescendantByMarkerId(cNameId("kp_dark")), nullptr);
  EXPECT_NE(dark->FindDescendantByMarkerId(cNameId("kp_dark")), nullptr);
}

// Hidden objects are the shore's children with "ispy"; grouped by their display text they
// make the four groups of the round, the two shells one of them.
TEST_F(DemoScenes, ShoreHidesFourGroupsOfObjectsWithTheirTexts) {
  cGameObject* shore = Build("demo_shore");
  ASSERT_NE(shore, nullptr);
  std::map<std::u16string, std::vector<std::string>> groups;
  for (cGameObject* child : shore->GetChildren()) {
    // Objects without the mark, such as the background, take no part in the round.
    if (!child->GetProperties().Has(cNameId("ispy"))) continue;
    const std::string name = child->GetName().GetString();
    // atoi gives 0 for text that is not a number, so this also rejects a mark without a usable
    // value.
    EXPECT_GT(std::atoi(child->GetProperties().Get("ispy").ToString().c_str()), 0) << name;
    // The child's name is the last part of the key: shell_a asks for ispy\ispy\shell_a. Both
    // shells get the text "Shell" and so land in one group.
    groups[cTextManager::Instance()->GetTextByName("ispy\\ispy\\" + name)].push_back(name);
  }
  const std::map<std::u16string, std::vector<std::string>> expected = {{u"Bottle", {"bottle"}},
                                                                       {u"Feather", {"feather"}},
                                                                       {u"Shell", {"shell_a", "shell_b"}},
                                                                       {u"Starfish", {"starfish"}}};
  // Names within a group stay in child order, so shell_a has to come before shell_b in the scene.
  EXPECT_TRUE(groups == expected);
  // This shell lies in the same scene but must not count as one of the round's objects.
  EXPECT_FALSE(shore->FindChild("shell_bonus")->GetProperties().Has(cNameId("ispy")));
  for (const char* item : {"key", "oil"})
    EXPECT_FALSE(cTextManager::Instance()->GetTextByName(std::string("inventory\\inventory\\") + item).empty()) << item;
}

// Every line of the dialogue table names a speaker window scene, a pose its motion has,
// and a voice in the audio pack.
TEST_F(DemoScenes, DialogueLinesNameWindowsPosesAndVoicesThatExist) {
  cResourcePtr<cXmlResource> dialogues;
  dialogues.SetByName("dialogues");
  ASSERT_TRUE(dialogues && dialogues->GetRoot());
  std::set<std::string> pairs;
  int lines = 0;
  // Three levels lie below the root: groups, their dialogues, and the lines of each dialogue.
  for (const cXmlNode* group = dialogues->GetRoot()->GetFirstChild(); group; group = group->GetNext()) {
    for (const cXmlNode* dialogue = group->GetFirstChild(); dialogue; dialogue = dialogue->GetNext()) {
      // Gives names such as demo_shore/found_oil. The set ignores order, so dialogues can be moved
      // around in the table.
      pairs.insert(GetAttributeString(group, cNameId("name"), "") + "/" + GetAttributeString(dialogue, cNameId("name"), ""));
      for (const cXmlNode* line = dialogue->GetFirstChild(); line; line = line->GetNext()) {
        ++lines;
        const std::string speaker = GetAttributeString(line, cNameId("name"), "");
        const std::size_t dot = speaker.find('.');
        // The speaker is a window name with an optional pose after a dot: "keeper.sad" would need
        // dialog_window_keeper and a pose "sad". Without a dot substr takes the whole name and the
        // pose is "default".
        const std::string window = "dialog_window_" + speaker.substr(0, dot);
        const std::string pose = dot == std::string::npos ? "default" : speaker.substr(dot + 1);
        cResourcePtr<cSceneResource> scene;
        scene.SetByName(window);
        EXPECT_TRUE(scene) << window;
        cResourcePtr<cGSceneResource> demo;
        demo.SetByName("demo");
        ASSERT_TRUE(demo);
        // Every speaker shares this one motion, and each pose is a clip of it.
        const GSceneMotion* speakerMotion = demo->GetScene()->FindMotion(cNameId("speaker"));
        ASSERT_NE(speakerMotion, nullptr);
        bool hasPose = false;
        // The motion holds a range of indexes into the scene's shared clip list, with "end" one
        // past the last.
        for (std::uint32_t c = speakerMotion->clips.first; c < speakerMotion->clips.end; ++c)
          hasPose = hasPose || demo->GetScene()->Name(demo->GetScene()->Clips()[c].name) == cNameId(pose);
        EXPECT_TRUE(hasPose) << pose;
        const std::string sound = GetAttributeString(line, cNameId("sound"), "");
        // Looks for the file on disk in the source tree, so the audio pack need not be opened.
        EXPECT_TRUE(FileExists(VELMORA_SOURCE_DIR "/data/audio_pack/" + sound + ".wav")) << sound;
        EXPECT_FALSE(GetAttributeString(line, cNameId("text"), "").empty());
      }
    }
  }
  // The set below cannot show a line added to a dialogue that already exists; this count does.
  EXPECT_EQ(lines, 6);
  const std::set<std::string> expected = {"demo_shore/found_oil", "wrong_click/wrong_0", "wrong_click/wrong_1",
                                          "wrong_click/key_door", "global/no_hints"};
  EXPECT_TRUE(pairs == expected);
}

TEST_F(DemoScenes, DifficultyChoicesAreRadioButtonsWithEasyChecked) {
  cGameObject* window = Build("window_difficulty");
  ASSERT_NE(window, nullptr);
  cGameObject* easy = window->FindDescendantByMarkerId(cNameId("easy"));
  cGameObject* medium = window->FindDescendantByMarkerId(cNameId("medium"));
  ASSERT_TRUE(easy && medium);
  // Reads the property anew at each call, so it shows the button's present state and not the one
  // it was built with.
  auto checked = [](cGameObject* button) {
    bool value = false;
    button->GetProperties().Get("check")->GetBool(&value);
    return value;
  };
  EXPECT_TRUE(checked(easy));
  EXPECT_FALSE(checked(medium));
  const bool on = true;
  // Only "medium" is set; "easy" must lose its check by itself, since the two belong to one radio
  // group.
  medium->GetProperties().Get("check")->SetBool(&on);
  EXPECT_TRUE(checked(medium));
  EXPECT_FALSE(checked(easy));
  EXPECT_NE(window->FindDescendantByMarkerId(cNameId("ok")), nullptr);
}

TEST_F(DemoScenes, EveryDemoTextureIsATextureResource) {
  for (const DemoImage& image : DemoImages()) {
    // FindTexture takes a pointer to the name, so the name needs a variable of its own.
    const cNameId name(image.name);
    EXPECT_NE(cGScene::FindTexture(&name), nullptr) << image.name;
  }
}

TEST_F(DemoScenes, LoadingScreenShowsTheNightSea) {
  cGameObject* screen = Build("loading_screen");
  ASSERT_NE(screen, nullptr);
  const std::vector<std::uint32_t> pixels = Frame();
  // Two points in one column, so the picture has to show both of its areas in the right places.
  EXPECT_EQ(Pixel(pixels, 20, 400), demo_colors::kNight);
  EXPECT_EQ(Pixel(pixels, 20, 20), demo_colors::kSea);
}

}  // namespace

// The minigames' layouts, whoever adds one: everything a layout names exists.
TEST_F(DemoScenes, EveryMinigameLayoutNamesOnlyWhatExists) {
  int layouts = 0;
  for (const auto& entry : std::filesystem::directory_iterator(VELMORA_SOURCE_DIR "/data/game_pack/scenes")) {
    const std::string name = entry.path().stem().string();
    // rfind with position 0 can match only at the start, so this skips every file with neither
    // prefix.
    if (name.rfind("mgame_", 0) != 0 && name.rfind("mg_bonus_", 0) != 0) continue;
    SCOPED_TRACE(name);
    ++layouts;
    // Build also runs CheckReferences over the layout, which is where the names it uses are looked
    // up.
    cGameObject* object = Build(name.c_str());
    ASSERT_NE(object, nullptr);
    delete object;
  }
  // Without a single matching file the loop would pass having tested nothing.
  EXPECT_GT(layouts, 0);
  EXPECT_EQ(CountOf(log.Text(), "Not found creator"), 0) << log.Text();
}

// A motion's size keys add to the scale of the object it sits on, so a motion that changes
// the size sits on a container of scale 1 and the picture's own size lies below it: on a
// 96-unit ring a key of -1 would shrink it by one unit, not to nothing.
TEST_F(DemoScenes, EveryMotionThatChangesTheSizeSitsOnAnObjectOfScaleOne) {
  std::vector<std::string> faults;
  // Works on the raw descriptions, so no object is built. Faults are gathered and reported
  // together at the end.
  std::function<void(const cSceneDescription&, const std::string&)> walk = [&](const cSceneDescription& d,
                                                                               const std::string& path) {
    for (const cSceneDescription::Property& property : d.properties) {
      if (property.name != cNameId("motion")) continue;
      cResourcePtr<cGSceneResource> model;
      model.SetById(property.value.first);
      const cGScene* gscene = model ? model->GetScene() : nullptr;
      const GSceneMotion* motion = gscene ? gscene->FindMotion(property.value.second) : nullptr;
      // A motion that cannot be found is not this test's concern; CheckReferences reports it for
      // the scenes that are built.
      if (!motion) continue;
      bool sized = false;
      // Keys are added to the scale, so a key of zero changes nothing; one component other than
      // zero in any key makes the motion count as sizing.
      for (std::uint32_t k = motion->scaleKeys.first; k < motion->scaleKeys.end; ++k) {
        const GSceneVec3& key = gscene->Vec3s()[k];
        sized = sized || key.x != 0.0f || key.y != 0.0f || key.z != 0.0f;
      }
      // Rows 0 and 1 are the object's x and y axes, and their lengths are its scale. A turned
      // object of scale 1 still passes, while a scale of 96 gives length 96 and a fault. The z
      // axis is not looked at.
      for (int row = 0; row < 2 && sized; ++row) {
        const float length = std::sqrt(d.local[row][0] * d.local[row][0] + d.local[row][1] * d.local[row][1] +
                                       d.local[row][2] * d.local[row][2]);
        if (std::fabs(length - 1.0f) > 1e-4f) {
          faults.push_back(path + " (" + property.value.second.GetString() + ")");
          // One fault per motion is enough, even when both axes are off.
          break;
        }
      }
    }
    for (const cSceneDescription& child : d.children) walk(child, path + "\\" + child.name.GetString());
  };
  for (const auto& entry : std::filesystem::directory_iterator(VELMORA_SOURCE_DIR "/data/game_pack/scenes")) {
    const std::string name = entry.path().stem().string();
    cResourcePtr<cSceneResource> resource;
    resource.SetByName(name.c_str());
    // Files that do not load as a scene are passed over.
    if (resource && resource->GetRoot()) walk(*resource->GetRoot(), name);
  }
  // The folder is listed in no fixed order; sorting keeps the report the same from run to run.
  std::sort(faults.begin(), faults.end());
  // Compared with an empty list, so that a failure prints the faulty paths.
  EXPECT_EQ(faults, std::vector<std::string>());
}

// The hint's ring and the click sparkle pop up from nothing to their size halfway through
// their clip: how wide they show across the middle row of the screen.
TEST_F(DemoScenes, TheHintRingAndTheClickSparklePopUpFromNothing) {
  const struct {
    const char* scene;
    const char* clip;
    float seconds;  // the clip's length
    int side;       // the picture's size at its full pose (a star's arms reach less far)
  } cases[] = {{"hint", "hint", 1.0f, 96}, {"active_area", "active", 0.4f, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    cGameObject* object = Build(c.scene);
    ASSERT_NE(object, nullptr);
    cMatrix middle;
    // Puts the object in the middle of the screen, on row 384, which is the row measured below.
    middle.SetTranslation(cVector3(512, 384, 0));
    object->SetLocalMatrix(middle);
    // Taken before the clip plays. This works only because the object at rest leaves the middle
    // pixel as background.
    const std::uint32_t ground = Pixel(Frame(), 512, 384);
    // Measures from the first changed pixel to the last, so the hole inside a ring counts as part
    // of its width.
    auto width = [&](const std::vector<std::uint32_t>& pixels) {
      int low = 1024, high = -1;
      for (int x = 0; x < 1024; ++x) {
        if (Pixel(pixels, x, 384) == ground) continue;
        low = std::min(low, x);
        high = std::max(high, x);
      }
      // If no pixel differs, low is still 1024 and high -1, and the width is 0.
      return high < low ? 0 : high - low + 1;
    };
    object->GetAnimationController().Play(cNameId(c.clip));
    const int early = width(Frame(0.1f * c.seconds));
    // Each frame moves the time on from the last: 0.1 + 0.4 makes half the clip. For the sparkle
    // that is 0.04 s, then 0.2 s of 0.4 s.
    const int full = width(Frame(0.4f * c.seconds));
    EXPECT_LT(early, c.side / 2) << "at a tenth of the clip";
    // For the 96-unit ring the limits are below 48 early on, then 72 to 98; for the 48-unit
    // sparkle, below 24, then 36 to 50.
    EXPECT_GE(full, c.side * 3 / 4) << "halfway";
    EXPECT_LE(full, c.side + 2) << "halfway";
    delete object;
  }
}

// Turning pieces turn about their own origin, a quarter per step of "quarter".
TEST_F(DemoScenes, TheMinigameQuarterStepTurnsAPieceAboutItsOrigin) {
  auto* piece = new cGameObject(cNameId("piece"), scene->GetRoot());
  cMatrix local;
  // A position away from (0, 0) and a scale other than 1 would both show an error if the turn used
  // the wrong centre or lost the size.
  local.SetTranslationScale(cVector3(300, 200, 0), cVector3(50, 50, 1));
  piece->SetLocalMatrix(local);
  piece->SetMotion({cNameId("mg"), cNameId("quarter")});
  piece->GetAnimationController().Play(cNameId("rotation_1"));
  // Ten steps of 0.1 s give the clip a full second to reach its end pose.
  for (int i = 0; i < 10; ++i) scene->Update(0.1f);
  const cMatrix& turned = piece->GetLocalMatrix();
  EXPECT_NEAR(turned.m[0][0], 0.0f, 1e-3f);
  // The x axis goes from (50, 0) to (0, 50) or (0, -50); fabs accepts a turn in either direction.
  EXPECT_NEAR(std::fabs(turned.m[0][1]), 50.0f, 1e-3f) << "a quarter turn, scale kept";
  // Row 3 holds the position. It would move if the piece turned about any point but its own
  // origin.
  EXPECT_NEAR(turned.m[3][0], 300.0f, 1e-3f);
  EXPECT_NEAR(turned.m[3][1], 200.0f, 1e-3f);
  delete piece;
}
