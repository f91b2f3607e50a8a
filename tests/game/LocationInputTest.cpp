// The location's click road: the nearest object by world depth, the close-up that closes
// on a click beside it, inventory uses taken or answered with the wrong-click comment,
// and the object a location hangs on the cursor.
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "game_scene/source/object/cCameraObject.h"
#include "sources/cGamePanel.h"
#include "support/DemoContent.h"
#include "support/CaseName.h"

namespace {

// Builds a yard with four squares, a cabin close-up and a panel with three slots, then clicks at
// chosen points and reads the scripts' log lines to see who was reached. Enter has to run first,
// since the location and panel pointers are null until then. A click sets the pick ray, then
// presses and releases the button with a frame after each. The scripts give every outcome its own
// words, so a test can also prove that a click went nowhere.
std::string Square(const std::string& name, int x, int y, int size, const std::string& extra = "") {
  const std::string s = std::to_string(size);
  return "<geometry name=\"" + name + "\" model=\"demo.item_shell\" collision=\"demo.square\" " + extra + " local=\"" + s +
         " 0 0 0 " + s + " 0 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " 0\"/>";
}

// Three slots in a bar at the bottom, out of the way of the location's objects.
std::string PanelScene() {
  // The slots stand at x 400, 470 and 540, with the clip rectangle centred on the middle one.
  std::string slots;
  for (int i = 0; i < 3; ++i)
    slots += "<inventory name=\"slot_" + std::to_string(i) + "\" local=\"64 0 0 0 64 0 0 0 1 " +
             std::to_string(400 + 70 * i) + " 40 0\"><text name=\"text\"/><object name=\"selection\"/></inventory>";
  return "<object name=\"inv_panel\"><object name=\"clip_rect\" collision=\"demo.square\" "
         "local=\"300 0 0 0 60 0 0 0 1 470 40 0\"/>" + slots + "</object>";
}

// Only a use on "a" locks the mouse, which marks the use as taken. A use on any other object is
// logged but left unanswered, and the wrong-click tests depend on that.
const char kYardScript[] =
    "function onLoadLocation(h)\n"
    "  loc_enable(h, true, \"a\", \"b\", \"c\", \"d\")\n"
    "  loc_set_callback(h, \"on_click\", \"click\")\n"
    "  loc_set_callback(h, \"on_inventory\", \"use\")\n"
    "end\n"
    "function click(h, o) log(\"click \", o, \"\\n\") end\n"
    "function use(h, o, i) log(\"use \", o, \" \", i, \"\\n\") if o == \"a\" then game_mouse_lock() end end\n"
    "function onReleaseCursor(h, o) log(\"release \", o, \"\\n\") end\n";

// Only the lid is enabled for clicks here. The "cabin stop" line is how the tests see that the
// close-up was closed.
const char kCabinScript[] =
    "function onLoadLocation(h) loc_enable(h, true, \"lid\") loc_set_callback(h, \"on_click\", \"click\") end\n"
    "function click(h, o) log(\"cabin click \", o, \"\\n\") end\n"
    "function onStopLocation(h) log(\"cabin stop\\n\") end\n";

class LocationInput : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/inventory.gscene"), InventoryGSceneBytes());
    // The squares a and b share one place, so depth alone decides between them; c and d stand
    // apart for the tests that need a single object under the click.
    AddScene("yard", Square("a", 300, 300, 100) + Square("b", 300, 300, 100) + Square("c", 700, 300, 100) +
                         Square("d", 700, 500, 100));
    AddScript("yard", kYardScript);
    AddScene("cabin", Square("background", 512, 400, 400) + Square("lid", 512, 400, 100) +
                          Square("back", 900, 150, 80, "marker=\"back\""));
    AddScript("cabin", kCabinScript);
    AddScene("kp_dark", "<object name=\"dark\"/>");
    AddScene("games_panel", PanelScene());
    ForgetWrongClickCount();
  }
  // The argument is the inside of the "wrong_click" group, so each test chooses which comments
  // exist; left empty, the group has none. A failed ASSERT in here returns to the test without
  // ending it, and yard or panel may then still be null.
  void Enter(const std::string& wrongClicks = "") {
    WriteFileText(mWork.File("game_pack/dialogues.xml"),
                  "<dialogues><group name=\"talk\"><dialog name=\"hello\"><line name=\"keeper\" text=\"Hello.\"/>"
                  "</dialog></group><group name=\"wrong_click\">" + wrongClicks + "</group></dialogues>");
    CreateProfile(u"Tester");
    // Comes before the game starts because the panel's scene is made of "inventory" elements.
    RegisterInventoryType();
    StartGame({"-location", "yard"});
    // The tests aim the pick ray themselves: the camera, once a device exists in this
    // process, would aim it from the mouse.
    cGameScene::Instance()->GetDefaultCamera()->SetEnabled(false);
    FinishLoads();
    Frame();
    Frame();
    yard = game->GetCurrentLocation();
    ASSERT_NE(yard, nullptr);
    panel = game->GetGamePanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(yard->GetState(), cPopupWindow::kWorking);
  }
  // The ray runs along z from -1000 to 1000, so of two objects under the same point the one with
  // the smaller z is met first.
  static void PointAt(float x, float y) {
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(x, y, -1000.0f);
    ray.vector = cVector3(0.0f, 0.0f, 2000.0f);
  }
  // The frame after the press lets the game see the button down and the frame after the release
  // lets it see it up, so that two calls in a row make two separate clicks.
  void Click(float x, float y, int button = 0) {
    PointAt(x, y);
    platform::InjectMouseButton(button, true);
    Frame();
    platform::InjectMouseButton(button, false);
    Frame();
  }
  // Keeps the scale of 100 that the yard's squares have, so only the position and depth change.
  // The name has to be a child of the yard, as the result of the search is not checked.
  void Place(const char* name, float x, float y, float z) {
    cMatrix local;
    local.m[0][0] = 100.0f;
    local.m[1][1] = 100.0f;
    local.m[3][0] = x;
    local.m[3][1] = y;
    local.m[3][2] = z;
    yard->FindChild(name)->SetLocalMatrix(local);
  }
  void HoldKey() {
    panel->GetInventory().AddItem("key", 1);
    // Checked before front() is called, which is undefined on an empty container.
    ASSERT_FALSE(panel->GetInventory().GetBar().empty());
    panel->GetInventory().SelectItem(panel->GetInventory().GetBar().front());
    ASSERT_EQ(panel->GetHeldItem(), "key");
  }
  // The yard's record names the close-up, so it is set before the sub-location is created. The
  // frames that follow give the cabin time to load and appear; callers check that it is working
  // before they rely on it.
  cGameLocation* OpenCabin() {
    Record()->mLocationRecords[cNameId("yard")].subLocation = "cabin";
    cGameLocation* cabin = yard->CreateSubLocation();
    for (int i = 0; i < 8; ++i) Frame();
    return cabin;
  }
  // The profile's own list, not a copy: what a test pushes here is what the game goes on to read.
  std::list<cGameProfile::cStringPair>& Queue() { return Record()->mDialogQueue; }

  cGameLocation* yard = nullptr;
  cGamePanel* panel = nullptr;
};

struct cDepthCase {
  float za, zb;
  const char* clicked;
};

class LocationDepth : public LocationInput, public ::testing::WithParamInterface<cDepthCase> {};

// The smaller z wins: with a at 2 and b at 1 the click goes to b. With both at 0 it goes to a,
// which comes first in the scene.
TEST_P(LocationDepth, TheNearestObjectByWorldZGetsTheClickAndTheFirstWinsATie) {
  Enter();
  Place("a", 300, 300, GetParam().za);
  Place("b", 300, 300, GetParam().zb);
  // Lets the new local matrices reach the world before the click is tested against them.
  Frame();
  ClearLog();
  Click(300, 300);
  EXPECT_NE(LogText().find(std::string("click ") + GetParam().clicked + "\n"), std::string::npos) << LogText();
  EXPECT_EQ(yard->GetLastClicked(), yard->FindChild(GetParam().clicked));
}

INSTANTIATE_TEST_SUITE_P(Depths, LocationDepth,
                         ::testing::Values(cDepthCase{0, 0, "a"}, cDepthCase{0, -5, "b"}, cDepthCase{-5, 0, "a"},
                                           cDepthCase{2, 1, "b"}),
                         [](const ::testing::TestParamInfo<cDepthCase>& info) {
                           // The depths are whole numbers, so the cast loses nothing, and each
                           // pair gives a name of its own, as googletest requires.
                           const cDepthCase& c = info.param;
                           return CaseName("a_at_" + std::to_string(static_cast<int>(c.za)) + "_b_at_" +
                                           std::to_string(static_cast<int>(c.zb)));
                         });

TEST_F(LocationInput, AClickOnNothingReachesNoScriptAndAForcedClickRepeatsTheLast) {
  Enter();
  ClearLog();
  Click(100, 600);
  EXPECT_EQ(LogText().find("click"), std::string::npos);
  Click(700, 300);
  EXPECT_NE(LogText().find("click c"), std::string::npos);
  ClearLog();
  PointAt(100, 600);
  // No button is pressed and the ray points at empty ground, so the "click c" that follows can
  // only be the last click repeated.
  yard->SetForcedClick(true);
  Frame();
  EXPECT_NE(LogText().find("click c"), std::string::npos);
}

struct cBesideCase {
  const char* name;
  float x, y;
  bool locked, timeout;
  bool stops;
};

class LocationBeside : public LocationInput, public ::testing::WithParamInterface<cBesideCase> {};

// The point 300, 300 lies over the yard's a and b, so a click let through the close-up would show
// as "click a". An exit lock or a pending timeout function keeps the cabin open, and so does a
// click on its background or its "back" object.
TEST_P(LocationBeside, AClickBesideACloseUpStopsItUnlessItIsHeld) {
  const cBesideCase& c = GetParam();
  Enter();
  cGameLocation* cabin = OpenCabin();
  ASSERT_NE(cabin, nullptr);
  ASSERT_EQ(cabin->GetState(), cPopupWindow::kWorking);
  if (c.locked) cabin->SetExitLock(true);
  if (c.timeout) Record()->mLocationRecords[cNameId("cabin")].timeoutFunction = "later";
  ClearLog();
  Click(c.x, c.y);
  // Either state counts as closing, because the two frames inside Click may already have taken the
  // window from disappearing to hidden.
  EXPECT_EQ(cabin->GetState() == cPopupWindow::kDisappearing || cabin->GetState() == cPopupWindow::kHidden, c.stops)
      << c.name;
  EXPECT_EQ(LogText().find("cabin stop") != std::string::npos, c.stops) << c.name;
  EXPECT_EQ(LogText().find("click a"), std::string::npos) << "the yard behind takes no click";
}

INSTANTIATE_TEST_SUITE_P(Clicks, LocationBeside,
                         ::testing::Values(cBesideCase{"beside", 300, 300, false, false, true},
                                           cBesideCase{"exit locked", 300, 300, true, false, false},
                                           cBesideCase{"timeout pending", 300, 300, false, true, false},
                                           cBesideCase{"on the back object", 900, 150, false, false, false},
                                           cBesideCase{"on the background", 400, 300, false, false, false}),
                         [](const ::testing::TestParamInfo<cBesideCase>& info) { return CaseName(info.param.name); });

TEST_F(LocationInput, AClickInsideACloseUpGoesToItsScript) {
  Enter();
  cGameLocation* cabin = OpenCabin();
  ClearLog();
  Click(512, 400);
  EXPECT_NE(LogText().find("cabin click lid"), std::string::npos);
  EXPECT_EQ(cabin->GetState(), cPopupWindow::kWorking);
}

struct cWrongCase {
  const char* name;
  const char* dialogues;
  std::vector<std::string> expected;  // one of these is queued
};

class LocationWrongClick : public LocationInput, public ::testing::WithParamInterface<cWrongCase> {};

// The script sees the use first and does not lock it; then a comment is queued and the key leaves
// the cursor.
TEST_P(LocationWrongClick, AnUnansweredUseQueuesTheCommentAndTheItemReturns) {
  Enter(GetParam().dialogues);
  // A line on screen keeps the queue behind it, so the comment can be read there.
  Queue().push_back({"talk", "hello"});
  Frame();
  HoldKey();
  ClearLog();
  Click(700, 300);
  EXPECT_NE(LogText().find("use c key"), std::string::npos);
  ASSERT_GE(Queue().size(), 1u) << GetParam().name;
  EXPECT_EQ(Queue().back().first, "wrong_click");
  const std::vector<std::string>& expected = GetParam().expected;
  // With several generic comments the test accepts any of them, as it does not depend on which one
  // is picked.
  EXPECT_NE(std::find(expected.begin(), expected.end(), Queue().back().second), expected.end())
      << GetParam().name << ": " << Queue().back().second;
  EXPECT_EQ(panel->GetHeldSlot(), nullptr);
  EXPECT_EQ(panel->GetHeldItem(), "");
}

// A comment named after the item and the object, here key_c for the key used on c, goes before the
// generic ones. With an empty group wrong_0 is queued all the same.
INSTANTIATE_TEST_SUITE_P(
    Tables, LocationWrongClick,
    ::testing::Values(cWrongCase{"keyed", "<dialog name=\"key_c\"/><dialog name=\"wrong_0\"/>", {"key_c"}},
                      cWrongCase{"generic", "<dialog name=\"wrong_0\"/><dialog name=\"wrong_1\"/>",
                                 {"wrong_0", "wrong_1"}},
                      cWrongCase{"none at all", "", {"wrong_0"}}),
    [](const ::testing::TestParamInfo<cWrongCase>& info) { return CaseName(info.param.name); });

TEST_F(LocationInput, AUseTheScriptLocksIsTakenAndTheItemStaysHeld) {
  Enter("<dialog name=\"wrong_0\"/>");
  HoldKey();
  // Both a and b lie here at the same depth; a comes first in the scene and gets the use, and its
  // script locks it.
  Click(300, 300);
  EXPECT_NE(LogText().find("use a key"), std::string::npos);
  EXPECT_TRUE(Queue().empty());
  EXPECT_EQ(panel->GetHeldItem(), "key");
}

// The object hangs 70 to the right of the pointer and 70 below it, so pointing at 100, 600 puts it
// at 170, 530. Dropping it with the right button calls the release function and returns it to
// where it stood.
TEST_F(LocationInput, AnObjectOnTheCursorIsHeldByItsPathAndTheRightButtonDropsIt) {
  Enter();
  cGameObject* c = yard->FindChild("c");
  // A copy, so it still holds the old place after the object has moved.
  const cMatrix before = c->GetWorldMatrix();
  yard->AttachCursor("c");
  EXPECT_EQ(yard->GetCursorObject(), c);
  EXPECT_EQ(panel->GetHeldItem(), "c");
  PointAt(100, 600);
  Frame();
  EXPECT_FLOAT_EQ(c->GetWorldMatrix().m[3][0], 170.0f);
  EXPECT_FLOAT_EQ(c->GetWorldMatrix().m[3][1], 530.0f);
  EXPECT_FLOAT_EQ(c->GetWorldMatrix().m[3][2], -1700.0f);
  ClearLog();
  Click(100, 600, 1);
  EXPECT_NE(LogText().find("release c"), std::string::npos);
  EXPECT_EQ(yard->GetCursorObject(), nullptr);
  EXPECT_EQ(panel->GetHeldItem(), "");
  EXPECT_FLOAT_EQ(c->GetWorldMatrix().m[3][0], before.m[3][0]);
}

// The click lands on c while d hangs on the cursor, so the inventory function gets d by name in
// place of an item. The use is not locked, so d is released, but no wrong-click comment follows,
// as that is for items from the inventory.
TEST_F(LocationInput, AnObjectOnTheCursorUsedOnAnotherGoesToTheInventoryFunction) {
  Enter();
  yard->AttachCursor("d");
  ClearLog();
  Click(700, 300);
  EXPECT_NE(LogText().find("use c d"), std::string::npos);
  EXPECT_NE(LogText().find("release d"), std::string::npos) << "the use was not locked";
  EXPECT_TRUE(Queue().empty()) << "no inventory item was held";
}

}  // namespace
