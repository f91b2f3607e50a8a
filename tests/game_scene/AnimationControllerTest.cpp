/*
 * Checks how playback calls on a parent object reach the motion players below it, and how a parsed
 * scene description is turned into live objects. A fresh scene and one sample model pack are set
 * up for each test; objects then get the sample motion directly or from a description's
 * attributes. Time moves only where a test calls Advance or SetTime, so poses and times can be
 * compared with exact numbers. The description tests parse XML, apply it below an object and then
 * inspect the finished tree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/xml/cXmlDocument.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cAnimationController.h"
#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "support/GSceneWriter.h"
#include "support/LogCapture.h"
#include "support/ServicesTest.h"

namespace {

// Objects with the sample motion "window" ("appear" 0.5 s, "disappear", "move" 1 s).
class WithMotions : public ServicesTest {
 protected:
  void SetUp() override {
    // The scene is a singleton, so one left by an earlier test would carry its objects and
    // creators into this one. It goes before the services are set up anew.
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    ServicesTest::SetUp();
    // The resource type is registered and the file written before the container is opened, so that
    // "samples" can be found when an object asks for its motion.
    RegisterGSceneResource();
    Write("models/samples.gscene", SampleGSceneBytes());
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(Path("models")));
  }
  void TearDown() override {
    // The scene goes while the services are still up; the base class takes those down afterwards.
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    ServicesTest::TearDown();
  }
  static cGameObject* Moving(const char* name, cGameObject* parent) {
    auto* object = new cGameObject(cNameId(name), parent);
    object->SetMotion(cNameIdPair(cNameId("samples"), cNameId("window")));
    return object;
  }
};

TEST_F(WithMotions, PlayReachesTheWholeSubtreeAndIsPlayingIgnoresHiddenOnes) {
  cGameObject window(cNameId("window"), nullptr);
  cGameObject* panel = Moving("panel", &window);
  cGameObject* button = Moving("button", panel);
  cGameObject* hidden = Moving("hidden", &window);
  // The speed set here is the clip's length in seconds, so "appear" lasts 5 s on this object
  // instead of 0.5 s.
  hidden->GetAnimationController().SetSpeed(cNameId("appear"), 5.0f);  // plays longest
  hidden->SetVisible(false);
  cAnimationController& controller = window.GetAnimationController();

  EXPECT_EQ(DefaultNameId(), controller.CurrentAnimation());
  controller.Play(cNameId("appear"));
  EXPECT_TRUE(button->GetMotionPlayer()->TestFlags(cAnimatable::kPlaying));
  EXPECT_TRUE(hidden->GetMotionPlayer()->TestFlags(cAnimatable::kPlaying));
  EXPECT_TRUE(controller.IsPlaying(cNameId("appear")));
  EXPECT_TRUE(controller.Has(cNameId("appear")));
  EXPECT_FALSE(controller.IsPlaying(cNameId("move")));
  EXPECT_EQ(DefaultNameId(), controller.CurrentAnimation());  // the window has no animatable itself
  EXPECT_EQ(cNameId("appear"), panel->GetAnimationController().CurrentAnimation());

  // 0.6 s is past the 0.5 s of the panel and the button but far short of the hidden object's 5 s.
  for (cGameObject* o : {panel, button, hidden}) o->GetAnimationController().Advance(0.6f);
  EXPECT_FALSE(controller.IsPlaying(cNameId("appear")));  // only the hidden one still plays
  EXPECT_FALSE(controller.IsAnyPlaying());
  // Being hidden counts only when an ancestor is asked: the object's own controller still reports
  // its clip.
  EXPECT_TRUE(hidden->GetAnimationController().IsAnyPlaying());
  hidden->SetVisible(true);
  EXPECT_TRUE(controller.IsPlaying(cNameId("appear")));
}

TEST_F(WithMotions, StopResumeReverseAndSetTimeGoOnlyToTheCurrentAnimation) {
  cGameObject window(cNameId("window"), nullptr);
  cGameObject* a = Moving("a", &window);
  cGameObject* b = Moving("b", &window);
  cAnimationController& controller = window.GetAnimationController();
  // The two children play different clips, so a call for one id can be seen to pass the other
  // child by.
  a->GetAnimationController().Play(cNameId("appear"));
  b->GetAnimationController().Play(cNameId("move"));

  controller.Stop(cNameId("appear"));
  EXPECT_FALSE(a->GetMotionPlayer()->TestFlags(cAnimatable::kPlaying));
  EXPECT_TRUE(b->GetMotionPlayer()->TestFlags(cAnimatable::kPlaying));
  // Stop left "appear" as the current animation of a, which is why Resume still finds it there.
  controller.Resume(cNameId("appear"));
  EXPECT_TRUE(a->GetMotionPlayer()->TestFlags(cAnimatable::kPlaying));

  controller.SetTime(cNameId("move"), 0.5f);
  EXPECT_FLOAT_EQ(0.5f, b->GetMotionPlayer()->GetTime());
  EXPECT_FLOAT_EQ(0.0f, a->GetMotionPlayer()->GetTime());
  // SetTime poses the object at once, with no Advance: "move" covers 100 units in 1 s, so 0.5 s
  // gives x = 50.
  EXPECT_FLOAT_EQ(50.0f, b->GetLocalMatrix().m[3][0]);
  controller.SetReverse(cNameId("move"), true);
  EXPECT_TRUE(b->GetMotionPlayer()->TestFlags(cAnimatable::kBackwards));
  EXPECT_FALSE(a->GetMotionPlayer()->TestFlags(cAnimatable::kBackwards));

  // Loop and speed are stored for the id by every animatable, current or not.
  controller.SetLoop(cNameId("disappear"), true);
  controller.SetSpeed(cNameId("disappear"), 3.0f);
  EXPECT_FLOAT_EQ(3.0f, a->GetMotionPlayer()->GetSpeed(cNameId("disappear")));
  // The stored loop and speed show once the clip becomes current: it loops, and the 3.0 comes back
  // as its duration.
  a->GetAnimationController().Play(cNameId("disappear"));
  EXPECT_TRUE(a->GetMotionPlayer()->TestFlags(cAnimatable::kLooping));
  EXPECT_FLOAT_EQ(3.0f, a->GetMotionPlayer()->GetDuration());

  controller.StopAll();
  EXPECT_FALSE(controller.IsAnyPlaying());
}

TEST_F(WithMotions, PlayLeavesAPlayingLoopAloneAndStopThenPlayRestartsIt) {
  cGameObject window(cNameId("window"), nullptr);
  cGameObject* panel = Moving("panel", &window);
  cAnimationController& controller = window.GetAnimationController();
  cMotionPlayer* motion = panel->GetMotionPlayer();
  controller.SetLoop(cNameId("move"), true);
  controller.Play(cNameId("move"));
  panel->GetAnimationController().Advance(0.3f);
  controller.Play(cNameId("move"));
  EXPECT_FLOAT_EQ(0.3f, motion->GetTime()) << "a playing loop goes on";
  controller.Stop(cNameId("move"));
  // Stop ends the loop's exemption, so this Play rewinds from 0.3 to 0, where Resume is the call
  // for going on.
  controller.Play(cNameId("move"));
  EXPECT_FLOAT_EQ(0.0f, motion->GetTime());
  EXPECT_TRUE(controller.IsPlaying(cNameId("move")));

  // Play then stop shows the first pose of a clip that does not loop.
  controller.Play(cNameId("appear"));
  panel->GetAnimationController().Advance(0.2f);
  // Without a loop, Play rewinds even a running clip: the time goes from 0.2 back to 0 and Stop
  // holds it there.
  controller.Play(cNameId("appear"));
  controller.Stop(cNameId("appear"));
  EXPECT_FLOAT_EQ(0.0f, motion->GetTime());
  EXPECT_FALSE(controller.IsPlaying(cNameId("appear")));
}

// A motion's poses are laid over a stored origin, not over the local matrix of the moment. The
// second argument of ResetMotionOrigin decides whether the objects below are rebased too. With the
// origin still at 0 "move" ends at 0 + 100 = 100 and the 300 is lost; rebased on 300 it ends at
// 400.
TEST_F(WithMotions, ResetMotionOriginRebasesOnTheCurrentPose) {
  cGameObject window(cNameId("window"), nullptr);
  cGameObject* child = Moving("child", &window);
  cMatrix moved;
  moved.SetTranslation(cVector3(300, 0, 0));
  child->SetLocalMatrix(moved);
  ResetMotionOrigin(&window, false);  // the window itself has no motion; the child keeps its base
  child->GetAnimationController().Play(cNameId("move"));
  child->GetAnimationController().Advance(1.0f);
  EXPECT_FLOAT_EQ(100.0f, child->GetLocalMatrix().m[3][0]);
  // Playing has overwritten the local matrix with x = 100, so the child is put back at 300 before
  // the rebase; otherwise the end would be 200.
  child->SetLocalMatrix(moved);
  ResetMotionOrigin(&window, true);
  child->GetAnimationController().Play(cNameId("move"));
  child->GetAnimationController().Advance(1.0f);
  EXPECT_FLOAT_EQ(400.0f, child->GetLocalMatrix().m[3][0]);
}

// Notes when its OnLoaded hook runs.
class LoadProbe : public cGameObject {
 public:
  LoadProbe(cNameId name, cGameObject* parent) : cGameObject(name, parent) {}
  void OnLoaded() override { Order().push_back(GetName().GetString()); }
  // One list shared by all probes, kept for the whole run, so a test clears it before it counts on
  // the order.
  static std::vector<std::string>& Order() {
    static std::vector<std::string> order;
    return order;
  }
};

// Has the signature the scene's creator table expects; applying a description calls it for a
// "probe" element with the parent already built.
cGameObject* CreateProbe(const cSceneDescription* description, cGameObject* parent) {
  return new LoadProbe(description->name, parent);
}

// Parses the elements as the content of one scene resource. The result refers into the caller's
// resource, which has to outlive it; the stream and the document are gone on return.
const cSceneDescription& DescriptionOf(const std::string& elements, cSceneResource& resource) {
  const std::string text = "<r><resource name=\"s\" type=\"resource_scene\">" + elements + "</resource></r>";
  cMemoryStream stream;
  stream.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  // Writing leaves the position at the end, so without the rewind the parser would find nothing to
  // read.
  stream.Seek(0, cStream::kBegin);
  cXmlDocument document(stream);
  resource.LoadXml(document.GetRoot()->FindChild(cNameId("resource")));
  return *resource.GetRoot();
}

TEST_F(WithMotions, ApplyingADescriptionBuildsTheObjectTree) {
  // The table is keyed by element name and has to be filled before ApplyTo; an element without an
  // entry, like "movie_player" below, is logged and dropped.
  cGameScene::Instance()->GetCreators()[cNameId("probe")] = &CreateProbe;
  LoadProbe::Order().clear();
  cNameId name("s");
  cSceneResource resource(&name, nullptr);
  const cSceneDescription& root = DescriptionOf(
      "<probe name=\"window\" marker=\"*\" motion=\"samples.window\" local=\"1 0 0 0 1 0 0 0 1 100 50 0\" "
      "color=\"1 1 1 0.5\" sort=\"7\" text_id=\"hello\">"
      "<animation name=\"appear\" speed=\"0.25\" loop=\"1\"/>"
      "<probe name=\"panel\" visible=\"false\" enabled=\"0\"><probe name=\"inner\"/></probe>"
      "<movie_player name=\"film\"><probe name=\"lost\"/></movie_player>"
      "<object name=\"plain\" model=\"samples.quad\"/>"
      "</probe>",
      resource);
  LoadProbe top(cNameId("top"), nullptr);
  root.ApplyTo(&top);

  ASSERT_EQ(1u, top.GetChildren().size());
  cGameObject* window = top.GetChildren()[0];
  EXPECT_EQ(cNameId("window"), window->GetName());
  // The marker "*" stands for the object's own name.
  EXPECT_EQ(cNameId("window"), window->GetMarkerId());
  EXPECT_FLOAT_EQ(100.0f, window->GetWorldMatrix().m[3][0]);  // the hierarchy was brought up to date
  EXPECT_FLOAT_EQ(0.5f, window->GetColor().a);
  EXPECT_EQ(7, window->GetSortKey());  // a declared property gets the attribute
  EXPECT_EQ("hello", window->GetProperties().Get("text_id").ToString());  // an undeclared one becomes text
  ASSERT_NE(nullptr, window->GetMotionPlayer());
  EXPECT_TRUE(window->GetMotionPlayer()->HasMotion());
  EXPECT_FLOAT_EQ(0.25f, window->GetMotionPlayer()->GetSpeed(cNameId("appear")));
  window->GetAnimationController().Play(cNameId("appear"));
  EXPECT_TRUE(window->GetMotionPlayer()->TestFlags(cAnimatable::kLooping | cAnimatable::kPlaying));

  ASSERT_EQ(2u, window->GetChildren().size());  // the movie player and its subtree are skipped
  cGameObject* panel = window->GetChildren()[0];
  // Both spellings in the description, "false" and "0", clear their flag.
  EXPECT_FALSE(panel->HasFlags(cGameObject::kVisible));
  EXPECT_FALSE(panel->HasFlags(cGameObject::kEnabled));
  EXPECT_EQ(cNameId("plain"), window->GetChildren()[1]->GetName());
  EXPECT_EQ(1, CountOf(LogText(), "Not found creator : movie_player \n"));
  // The hook runs for children before their parent, and last for the object the description was
  // applied to. "lost" is missing because its skipped parent took it along, "plain" because it is
  // no probe.
  EXPECT_EQ((std::vector<std::string>{"inner", "panel", "window", "top"}), LoadProbe::Order());
}

}  // namespace

namespace {

// Runs the same path on a scene file of the data folder. The expected 512, "sample_caption" and
// sort key 1 are that file's values, so a change there has to be followed here.
TEST_F(WithMotions, SampleSceneDescriptionBecomesAnObjectTree) {
  RegisterSceneResource();
  const std::string pack = std::string(VELMORA_SOURCE_DIR) + "/data/game_pack";
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(pack));
  auto* resource = static_cast<cSceneResource*>(GetSceneRegistry().Find(cNameId("sample_scene")));
  ASSERT_NE(nullptr, resource);
  ASSERT_NE(nullptr, resource->GetRoot());
  cGameObject* root = cGameScene::Instance()->GetRoot();
  resource->GetRoot()->ApplyTo(root);
  cGameObject* window = root->FindChild("sample_window");
  ASSERT_NE(nullptr, window);
  ASSERT_NE(nullptr, window->GetMotionPlayer());
  EXPECT_TRUE(window->GetMotionPlayer()->HasMotion());
  EXPECT_FLOAT_EQ(512.0f, window->GetLocalMatrix().m[3][0]);
  window->GetAnimationController().Play(cNameId("appear"));
  EXPECT_TRUE(window->GetAnimationController().IsPlaying(cNameId("appear")));
  cGameObject* caption = window->FindChild("caption");
  ASSERT_NE(nullptr, caption);
  EXPECT_EQ("sample_caption", caption->GetProperties().Get("text_id").ToString());
  EXPECT_EQ(1, caption->GetSortKey());
}

}  // namespace
