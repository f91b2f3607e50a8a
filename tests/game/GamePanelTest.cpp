// The game panel as the game builds it over a location: its bar and slots, the bar's
// hover rules and hide timers, the minigame look, specials, fades and the pointer tests.
#include <string>
#include <vector>

#include "GameSession.h"
#include "GameTestSupport.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "sources/cGamePanel.h"
#include "support/DemoContent.h"

namespace {

// Ten slots 70 units apart in the bar, the hover zones, the arrows and the labels.
std::string PanelScene() {
  // Slot i stands at x = 200 + 70 * i and y 56, so the ten slots run from x 200 to 830. The first
  // slot test reads the 70 back as the distance between two bar positions, and the hover test
  // points at (200, 56) for slot 0.
  std::string slots;
  for (int i = 0; i < 10; ++i)
    slots += "<inventory name=\"slot_" + std::to_string(i) + "\" local=\"1 0 0 0 1 0 0 0 1 " +
             std::to_string(200 + 70 * i) + " 56 0\"><text name=\"text\"/><object name=\"selection\"/></inventory>";
  // The tests look these parts up by name, marker and path, so a rename here breaks them. The
  // moveleft and moveright elements must stay side by side and spelled exactly so: one test
  // searches for that text and wraps it in another object. The element skip_text starts hidden
  // because the minigame test expects it to appear.
  return "<object name=\"inv_panel\" motion=\"demo.bar\">"
         "<object name=\"clip_rect\" collision=\"demo.square\" local=\"700 0 0 0 80 0 0 0 1 512 56 0\"/>" +
         slots +
         "</object>"
         "<object name=\"goup\" marker=\"*\" collision=\"demo.square\" local=\"1024 0 0 0 24 0 0 0 1 512 12 0\"/>"
         "<object name=\"godown\" marker=\"*\" collision=\"demo.square\" local=\"1024 0 0 0 120 0 0 0 1 512 60 0\"/>"
         "<object name=\"moveleft\" marker=\"*\"/><object name=\"moveright\" marker=\"*\"/>"
         "<object name=\"exit\" marker=\"*\" collision=\"demo.square\" local=\"100 0 0 0 40 0 0 0 1 900 740 0\"/>"
         "<object name=\"special\" marker=\"*\"><object name=\"star\"/>"
         "<object name=\"group\" special=\"1\"><object name=\"inner\"/></object><object name=\"moon\"/></object>"
         "<object name=\"mgame_panel\" motion=\"demo.mgame\"><text name=\"mgame_text\" marker=\"*\" text=\"\"/></object>"
         "<object name=\"hint_text\" marker=\"*\"/><object name=\"skip_text\" marker=\"*\" visible=\"false\"/>"
         "<object name=\"pebble\" marker=\"*\" collision=\"demo.square\" local=\"50 0 0 0 50 0 0 0 1 300 400 0\"/>";
}

// Each test calls Enter itself, because scenes, scripts and the panel description have to be in
// place before the game starts. The tests then drive the panel either through whole frames or by
// calling its handlers directly, which keeps the time that passes exact.
class GamePanelFixture : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The model files are written before any test calls Enter, since the scene text refers to
    // models and motions by their demo names while the location loads.
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/inventory.gscene"), InventoryGSceneBytes());
    AddLocation("room");
  }
  // The game over "room"; the panel comes with the location.
  void Enter(const std::string& panelScene) {
    // The description goes in under the name games_panel before StartGame, the same name the panel
    // puts in front of its messages about missing parts.
    AddScene("games_panel", panelScene);
    CreateProfile(u"Tester");
    // The result is unused. The call reaches the scene singleton ahead of the type registration,
    // and that comes before StartGame because the panel scene contains inventory elements.
    cGameScene::Instance();
    RegisterInventoryType();
    StartGame({"-location", "room"});
    FinishLoads();
    Frame();
    panel = game->GetGamePanel();
    // A fatal gtest assertion needs a function that returns void, so Enter hands the panel over
    // through the member instead of returning it.
    ASSERT_NE(panel, nullptr);
  }
  // The pointer at (x, y) of the virtual screen, looking into it.
  static void PointAt(float x, float y) {
    // The ray is written straight into the scene, with no mouse move involved. It starts at z
    // -1000 and runs 2000 units along z, so it ends at z 1000 and crosses the plane z = 0 in which
    // the panel's parts lie.
    cSegment& ray = cGameScene::Instance()->GetPickRay();
    ray.origin = cVector3(x, y, -1000.0f);
    ray.vector = cVector3(0.0f, 0.0f, 2000.0f);
  }
  cGameObject* InvPanel() const { return panel->GetInvPanel(); }
  // Asks the bar's own animation controller. The minigame animations belong to the panel's
  // controller instead, so this helper does not see them.
  bool Playing(const char* animation) const {
    return InvPanel()->GetAnimationController().IsPlaying(cNameId(animation));
  }

  // Null until Enter has run. The tests borrow the pointer from the game and never delete it.
  cGamePanel* panel = nullptr;
};

TEST_F(GamePanelFixture, TheDescriptionsSlotsJoinThePanelsBarAsFreeSlots) {
  Enter(PanelScene());
  cInventoryModel& inventory = panel->GetInventory();
  // All ten slots are free because the new profile holds no items; a slot leaves this list for the
  // bar when an item needs it.
  EXPECT_EQ(inventory.GetFreeSlots().size(), 10u);
  ASSERT_EQ(inventory.GetPositions().size(), 10u);
  EXPECT_FLOAT_EQ(inventory.GetPositions()[1].x - inventory.GetPositions()[0].x, 70.0f);
  EXPECT_EQ(panel->GetSortKey(), 11);
  EXPECT_EQ(panel->GetInvPanel()->GetSortKey(), 10);
  EXPECT_NE(panel->GetClickEffect(), nullptr);
  // Specials: the children of "special", a child marked "special" followed by its own.
  std::vector<std::string> names;
  for (cGameObject* item : panel->GetSpecialItems()) names.push_back(item->GetName().GetString());
  EXPECT_EQ(names, (std::vector<std::string>{"star", "group", "inner", "moon"}));
  // A complete scene must not produce any of the messages that the test with the nearly empty
  // scene counts. The log is printed on failure to show which part was not found.
  EXPECT_EQ(LogText().find("is missing"), std::string::npos) << LogText();
}

// The scroll arrows are the panel's by their markers, wherever its scene hangs them: the
// bar enables the ones the panel's clicks go to.
TEST_F(GamePanelFixture, TheBarEnablesTheArrowsThePanelFindsByMarker) {
  // Moves both arrows one level down, so a lookup among the panel's direct children would no
  // longer find them while a lookup by marker still does.
  std::string scene = PanelScene();
  const std::string arrows = "<object name=\"moveleft\" marker=\"*\"/><object name=\"moveright\" marker=\"*\"/>";
  scene.replace(scene.find(arrows), arrows.size(), "<object name=\"arrows\">" + arrows + "</object>");
  Enter(scene);
  cGameObject* left = panel->FindByPath("arrows\\moveleft");
  cGameObject* right = panel->FindByPath("arrows\\moveright");
  ASSERT_TRUE(left && right);
  EXPECT_FALSE(left->IsEnabled());
  EXPECT_FALSE(right->IsEnabled());
  // Eight different items still fit without scrolling, as the later arrow test shows, so the ninth
  // leaves exactly one step: 9 - 8 = 1. After that step the right arrow goes off and the left one
  // comes on.
  for (int i = 0; i < 9; ++i) panel->GetInventory().AddItem("item" + std::to_string(i), 1);
  EXPECT_TRUE(right->IsEnabled());
  // Firing the event, rather than calling OnMoveRight, proves that the panel listens to the same
  // object the bar has just enabled.
  right->FireEvent(cNameId("on_click"));
  EXPECT_EQ(panel->GetInventory().GetScrollOffset(), 1);
  EXPECT_TRUE(left->IsEnabled());
  EXPECT_FALSE(right->IsEnabled());
}

TEST_F(GamePanelFixture, APanelWithoutItsPartsLogsEachOnceAndStillRuns) {
  Enter("<object name=\"thing\"/>");
  // The count must be exactly one: zero means a missing part went unnoticed, and two means that
  // several steps each reported it. The log is read before the calls below.
  for (const char* part : {"'inv_panel'", "'inv_panel\\clip_rect'", "'special'", "'moveleft'", "'moveright'",
                           "'mgame_text'", "'hint_text'", "'skip_text'"})
    EXPECT_EQ(CountOf(LogText(), std::string("'games_panel': ") + part + " is missing"), 1) << part;
  // Every step that needs a missing part is skipped.
  Record()->mCurrentMinigame = "dice";
  panel->ShowInventoryPanel(true, 10000.0f);
  panel->OnSliderClick(nullptr);
  panel->SetSpecial("add", "star");
  panel->GetInventory().AddItem("key", 1);
  panel->OnMoveRight(nullptr);
  EXPECT_FALSE(panel->IsPointerOverControls());
  for (int i = 0; i < 5; ++i) Frame();
  panel->Hide();
  panel->Show();
  Frame();
  // The mode follows the minigame name in the record, so the panel enters it even with no text,
  // hint or skip object to switch.
  EXPECT_TRUE(panel->IsMinigameMode());
}

TEST_F(GamePanelFixture, AHiddenPanelRecordKeepsThePanelHidden) {
  Enter(PanelScene());
  panel->Hide();
  // Hiding is not instant, so the frames let it finish before the test looks at visibility.
  for (int i = 0; i < 10; ++i) Frame();
  ASSERT_FALSE(panel->IsVisible());
  Record()->mPanelVisible = false;
  // The charge is set out of range on purpose. While the record says hidden, Show must leave it at
  // 3, which shows that it stops before the clamp; the second Show brings it down to 1.
  Record()->mHintCharge = 3.0f;
  panel->Show();
  EXPECT_FALSE(panel->IsVisible());
  EXPECT_EQ(Record()->mHintCharge, 3.0f);
  Record()->mPanelVisible = true;
  panel->Show();
  EXPECT_TRUE(panel->IsVisible());
  // The charge is clamped as the panel shows.
  EXPECT_EQ(Record()->mHintCharge, 1.0f);
  EXPECT_EQ(panel->GetCursorName(), "cursor");
}

TEST_F(GamePanelFixture, AnEndlessHideTimeKeepsTheBarUntilThePointerPassesOverGoUp) {
  Enter(PanelScene());
  PointAt(512, 400);
  panel->ShowInventoryPanel(true, 10000.0f);
  EXPECT_FLOAT_EQ(panel->GetBarHideTimer(), 10000.0f);
  EXPECT_TRUE(Playing("show_inv_panel"));
  // A hundred frames of 0.1 s are 10 s. The timer must still read 10000 and not 9990, so a time
  // this long is not counted down at all.
  for (int i = 0; i < 100; ++i) Frame(0.1f);
  EXPECT_TRUE(panel->IsBarShown());
  EXPECT_FLOAT_EQ(panel->GetBarHideTimer(), 10000.0f);
  // Over "goup" the timer becomes 0.5; once the pointer has left it runs out.
  PointAt(512, 10);
  // OnInput is called without a frame, so the timer can be compared with its start value before
  // any time is taken off it.
  panel->OnInput();
  EXPECT_FLOAT_EQ(panel->GetBarHideTimer(), cGamePanel::kBarHideSeconds);
  PointAt(512, 400);
  // The first 0.3 s leave 0.2 of the 0.5 s, so the bar is still shown. The second 0.3 s pass the
  // end and the hide animation starts. The pointer has to be away from goup first.
  Frame(0.3f);
  EXPECT_TRUE(panel->IsBarShown());
  Frame(0.3f);
  EXPECT_TRUE(Playing("hide_inv_panel"));
}

TEST_F(GamePanelFixture, TheBarStaysWhileLockedOrWhileAnItemIsHeldWithItsSelection) {
  Enter(PanelScene());
  PointAt(512, 400);
  panel->GetInventory().AddItem("key", 1);
  panel->ShowInventoryPanel(true, cGamePanel::kBarHideSeconds);
  Frame(0.5f);
  panel->GetInventory().SelectItem(panel->GetInventory().GetBar()[0]);
  ASSERT_TRUE(panel->GetInventory().IsHeldWithSelection());
  // Ten frames of 0.2 s are 2 s, four times the hide time of 0.5 s, so only the held item can be
  // what keeps the bar up.
  for (int i = 0; i < 10; ++i) Frame(0.2f);
  EXPECT_TRUE(panel->IsBarShown());
  EXPECT_FALSE(Playing("hide_inv_panel"));
  panel->GetInventory().SelectItem(nullptr);
  // Locked: the hover rules show the bar and its timer never hides it.
  auto* lock = new cGameObject(cNameId("lock"), nullptr);
  // OnLockInventory reads the wanted state from the check property of the object it is given. This
  // object has no parent, so the test deletes it itself.
  SetObjectBool(lock, "check", true);
  panel->OnLockInventory(lock);
  EXPECT_TRUE(panel->IsInventoryLocked());
  for (int i = 0; i < 10; ++i) Frame(0.2f);
  EXPECT_TRUE(panel->IsBarShown());
  SetObjectBool(lock, "check", false);
  panel->OnLockInventory(lock);
  delete lock;
  EXPECT_FALSE(panel->IsInventoryLocked());
  // One frame of 0.6 s is longer than the 0.5 s hide time, so the bar must start to hide within it
  // now that neither the lock nor a held item stops it.
  Frame(0.6f);
  EXPECT_TRUE(Playing("hide_inv_panel"));
}

TEST_F(GamePanelFixture, AMinigameSwitchesThePanelToItsMinigameLookAndBack) {
  Enter(PanelScene());
  cGameObject* hint = panel->FindDescendantByMarker("hint_text");
  cGameObject* skip = panel->FindDescendantByMarker("skip_text");
  auto* text = static_cast<cText*>(panel->FindDescendantByMarker("mgame_text"));
  // A known old text makes the change visible: entering the minigame has to replace it. It is set
  // once more below so that leaving the minigame can be seen to clear it.
  SetObjectString(text, "text", "old");
  Record()->mCurrentMinigame = "dice";
  // A frame of no length lets the panel notice the new name in the record without taking time off
  // the bar timer, which can then be compared with its full start value.
  Frame(0.0f);
  EXPECT_TRUE(panel->IsMinigameMode());
  EXPECT_FLOAT_EQ(panel->GetBarHideTimer(), cGamePanel::kMinigameBarSeconds);
  EXPECT_TRUE(panel->GetAnimationController().Has(cNameId("show_mgame_panel")));
  EXPECT_FALSE(hint->IsVisible());
  EXPECT_TRUE(skip->IsVisible());
  EXPECT_FALSE(InvPanel()->IsEnabled());
  // The text came from the minigame's key (none here).
  EXPECT_NE(text->GetTextVisual()->GetText(), u"old");
  // Entered once: the timer runs on while the name stays.
  Frame(0.1f);
  // If the panel entered the mode again on each frame, the timer would be back at its full value
  // here instead of 0.1 s below it.
  EXPECT_NEAR(panel->GetBarHideTimer(), cGamePanel::kMinigameBarSeconds - 0.1f, 1e-5f);
  SetObjectString(text, "text", "old");
  Record()->mCurrentMinigame.clear();
  Frame(0.0f);
  EXPECT_FALSE(panel->IsMinigameMode());
  EXPECT_TRUE(hint->IsVisible());
  EXPECT_FALSE(skip->IsVisible());
  EXPECT_TRUE(InvPanel()->IsEnabled());
  EXPECT_TRUE(panel->GetAnimationController().Has(cNameId("hide_mgame_panel")));
  EXPECT_EQ(text->GetTextVisual()->GetText(), u"");
}

TEST_F(GamePanelFixture, FadesRunThreeTenthsOfASecondAndEndOpaqueWhite) {
  Enter(PanelScene());
  cGameObject* location = game->GetCurrentLocation();
  auto* leaving = new cGameObject(cNameId("leaving"), location);
  auto* coming = new cGameObject(cNameId("coming"), location);
  // The arriving object starts hidden, so its visibility after the first update comes from the
  // fade itself. In AddFade, true fades an object out and false fades it in.
  coming->SetVisible(false);
  panel->AddFade(true, leaving);
  panel->AddFade(false, coming);
  // After 0.1 s of 0.3 s, 0.2 s remain. The leaving object has alpha 0.2 / 0.3, about 0.67, and
  // the coming one the rest, about 0.33.
  panel->Update(0.1f);
  ASSERT_EQ(panel->GetFades().size(), 2u);
  EXPECT_TRUE(leaving->IsVisible());
  EXPECT_TRUE(coming->IsVisible());
  EXPECT_NEAR(leaving->GetColorOverride().a, 0.2f / 0.3f, 1e-5f);
  EXPECT_NEAR(coming->GetColorOverride().a, 1.0f - 0.2f / 0.3f, 1e-5f);
  // The total is now 0.35 s, past the end, so both fades finish and leave the list.
  panel->Update(0.25f);
  EXPECT_TRUE(panel->GetFades().empty());
  EXPECT_FALSE(leaving->IsVisible());
  EXPECT_TRUE(coming->IsVisible());
  // The object that faded out is hidden but has its alpha back at 1, so it is fully opaque if
  // something shows it again. The colour override stays on both objects.
  for (cGameObject* object : {leaving, coming}) {
    EXPECT_TRUE(object->HasColorOverride());
    EXPECT_EQ(object->GetColorOverride().a, 1.0f);
    EXPECT_EQ(object->GetColorOverride().r, 1.0f);
  }
}

TEST_F(GamePanelFixture, FadesUnderAnObjectAreRestoredOrDroppedButNotTheObjectsOwn) {
  Enter(PanelScene());
  cGameObject* location = game->GetCurrentLocation();
  auto* box = new cGameObject(cNameId("box"), location);
  auto* lid = new cGameObject(cNameId("lid"), box);
  auto* deep = new cGameObject(cNameId("deep"), lid);
  panel->AddFade(true, box);
  panel->AddFade(true, lid);
  panel->AddFade(true, deep);
  // The fades of lid and deep, at any depth below box, jump to their end, which for a fade out
  // means hidden. The fade of box itself goes on.
  panel->RestoreFadesUnder(box);
  ASSERT_EQ(panel->GetFades().size(), 1u);
  EXPECT_EQ(panel->GetFades()[0].object, box);
  EXPECT_FALSE(lid->IsVisible());
  EXPECT_FALSE(deep->IsVisible());
  panel->AddFade(false, deep);
  // Hidden by hand after its fade in was added, so that the next call tells dropping from
  // restoring: finishing the fade would make deep visible, while dropping it leaves the object as
  // it is.
  deep->SetVisible(false);
  panel->DropFadesUnder(location);
  EXPECT_TRUE(panel->GetFades().empty());
  EXPECT_FALSE(deep->IsVisible());
}

TEST_F(GamePanelFixture, TheArrowsFollowTheBarThroughThePanelsButtons) {
  Enter(PanelScene());
  cInventoryModel& inventory = panel->GetInventory();
  cGameObject* left = panel->FindChild("moveleft");
  cGameObject* right = panel->FindChild("moveright");
  // Eight different items are the most the bar shows without scrolling, although the scene has ten
  // slots. Both arrows therefore stay off until the ninth item comes.
  const char* items[] = {"key", "oil", "shell", "starfish", "bottle", "feather", "a", "b"};
  for (const char* item : items) inventory.AddItem(item, 1);
  EXPECT_FALSE(left->IsEnabled());
  EXPECT_FALSE(right->IsEnabled());
  inventory.AddItem("c", 1);
  EXPECT_TRUE(right->IsEnabled());
  panel->OnMoveRight(nullptr);
  EXPECT_EQ(inventory.GetScrollOffset(), 1);
  EXPECT_TRUE(left->IsEnabled());
  EXPECT_FALSE(right->IsEnabled());
  panel->OnMoveLeft(nullptr);
  EXPECT_EQ(inventory.GetScrollOffset(), 0);
}

TEST_F(GamePanelFixture, SpecialsAreAddedOnceAndRemovedByTheRecord) {
  Enter(PanelScene());
  cGameObject* star = panel->FindByPath("special\\star");
  for (cGameObject* item : panel->GetSpecialItems()) EXPECT_FALSE(item->IsVisible());
  panel->SetSpecial("add", "star");
  EXPECT_TRUE(Record()->mPanelSpecials["star"]);
  EXPECT_TRUE(star->IsVisible());
  panel->SetSpecial("add", "star");
  // No object has this name, yet the record takes the entry all the same; the panel only has
  // nothing to show for it.
  panel->SetSpecial("add", "nothing");
  EXPECT_TRUE(Record()->mPanelSpecials["nothing"]);
  // A special without a "deactivate" animation goes at once.
  panel->SetSpecial("remove", "star");
  EXPECT_FALSE(star->IsVisible());
  // Absence is tested with count because the index operator of a map would insert the missing key
  // and so change the record.
  EXPECT_EQ(Record()->mPanelSpecials.count("star"), 0u);
  panel->SetSpecial("remove", "star");
  // An action other than add or remove must leave the record alone.
  panel->SetSpecial("toggle", "moon");
  EXPECT_EQ(Record()->mPanelSpecials.count("moon"), 0u);
  // The record's specials come back on the next show.
  Record()->mPanelSpecials["moon"] = true;
  panel->Show();
  EXPECT_TRUE(panel->FindByPath("special\\moon")->IsVisible());
}

TEST_F(GamePanelFixture, SpecialHandlersAreListedOnceAndCallTheMainScript) {
  AddScript("main", "function onGameSpecial(name) log(\"special: \", name, \"\\n\") end\n");
  Enter(PanelScene());
  // One name twice and one without an object: the list ends with two entries even after two calls,
  // and the missing object stays in it as a null entry, so code that walks the list has to expect
  // null.
  Record()->mSpecialHandlers = {"pebble", "pebble", "missing"};
  panel->AddSpecialHandlers();
  panel->AddSpecialHandlers();
  ASSERT_EQ(panel->GetSpecialHandlers().size(), 2u);
  EXPECT_EQ(panel->GetSpecialHandlers()[1], nullptr);
  PointAt(300, 400);
  // Press and release each get a frame of their own, so that the game sees them as two steps of
  // one click. The script must then log the name once, although the handler was listed twice.
  platform::InjectMouseButton(0, true);
  Frame();
  platform::InjectMouseButton(0, false);
  Frame();
  EXPECT_EQ(CountOf(LogText(), "special: pebble"), 1);
}

TEST_F(GamePanelFixture, ASlotUnderThePointerInsideTheClipIsHoveredAndGrows) {
  Enter(PanelScene());
  cInventoryModel& inventory = panel->GetInventory();
  inventory.AddItem("key", 1);
  cInventory* key = inventory.GetBar()[0];
  Frame(0.1f);
  // This is the place of slot 0. The first frame makes the slot the hovered one, and the next
  // gives its scale time to grow above 1.
  PointAt(200, 56);
  Frame(0.1f);
  EXPECT_EQ(inventory.GetHoveredSlot(), key);
  Frame(0.1f);
  EXPECT_GT(key->GetHoverScale(), 1.0f);
  // Beside the bar's clip area the slot is left.
  PointAt(200, 300);
  Frame(0.1f);
  EXPECT_EQ(inventory.GetHoveredSlot(), nullptr);
}

TEST_F(GamePanelFixture, PointerTestsAnswerForTheExitAndTheBar) {
  Enter(PanelScene());
  PointAt(900, 740);
  EXPECT_TRUE(panel->IsPointerOverExit());
  EXPECT_FALSE(panel->IsPointerOverControls());
  // The exit and the bar are separate answers: a pointer over one does not count as being over the
  // other. No frame runs in between, so both tests use the ray as it stands at the call.
  PointAt(512, 56);
  EXPECT_FALSE(panel->IsPointerOverExit());
  EXPECT_TRUE(panel->IsPointerOverControls());
  PointAt(512, 400);
  EXPECT_FALSE(panel->IsPointerOverControls());
}

// A trail of one key from the middle of the screen to the bar's frame, 300 units away
// (0.3 s of flight after no start delay: the shrinking form).
std::unique_ptr<cItemTrail> KeyTrail(cGamePanel* panel, cGameObject* target, std::int32_t count = 1) {
  // The model comes from the last free slot, so at least one slot must still be free when a trail
  // is made.
  const cModelRefEx& model = panel->GetInventory().GetFreeSlots().back()->GetItemModel();
  cMatrix start;
  // The start takes its x from the translation row of the target's world matrix and lies at y 356,
  // which is 300 above the bar's y of 56. Without a target x is 0.
  start.SetTranslation(cVector3(target ? target->GetWorldMatrix().m[3][0] : 0.0f, 356.0f, 0.0f));
  return std::make_unique<cItemTrail>("key", count, model, start, target, true);
}

TEST_F(GamePanelFixture, ATrailDeliversItsItemOnceOnArrivalAndAHideDuringItsFadeAddsNothing) {
  Enter(PanelScene());
  cGameObject* target = panel->FindByPath("inv_panel\\clip_rect");
  // The panel takes over the trail with the unique pointer, so from here on the test looks at it
  // only through GetItemTrails.
  panel->AddItemTrail(KeyTrail(panel, target, 2));
  ASSERT_EQ(panel->GetItemTrails().size(), 1u);
  EXPECT_FLOAT_EQ(panel->GetItemTrails()[0]->GetDuration(), 0.3f);
  panel->Update(0.1f);
  EXPECT_TRUE(panel->GetInventory().GetBar().empty());
  panel->Update(0.1f);
  // The three steps add up to 0.35 s, past the 0.3 s of flight but still within the fade that
  // follows it.
  panel->Update(0.15f);
  // Arrived and fading: delivered, the panel's "gear" plays, the trail lives on.
  ASSERT_EQ(panel->GetItemTrails().size(), 1u);
  EXPECT_TRUE(panel->GetItemTrails()[0]->IsDelivered());
  ASSERT_EQ(panel->GetInventory().GetBar().size(), 1u);
  EXPECT_EQ(panel->GetInventory().GetBar()[0]->GetCount(), 2);
  // Hide delivers trails that are still on their way, so this one must remember that it has
  // delivered: a second delivery would make the count 4 instead of 2.
  panel->Hide();
  EXPECT_TRUE(panel->GetItemTrails().empty());
  EXPECT_EQ(panel->GetInventory().GetBar()[0]->GetCount(), 2);
  ASSERT_EQ(Record()->mInventory.size(), 1u);
  EXPECT_EQ(Record()->mInventory[0].count, 2);
}

TEST_F(GamePanelFixture, TrailsStillFlyingAreDeliveredWhenThePanelShowsOrHides) {
  Enter(PanelScene());
  cGameObject* target = panel->FindByPath("inv_panel\\clip_rect");
  panel->AddItemTrail(KeyTrail(panel, target));
  panel->AddItemTrail(KeyTrail(panel, target));
  // The panel is already visible, yet Show still settles the flying trails. Two trails of one key
  // each add up to 2.
  panel->Show();
  EXPECT_TRUE(panel->GetItemTrails().empty());
  EXPECT_TRUE(panel->GetInventory().Contains("key", 2));
}

TEST_F(GamePanelFixture, ATrailWithoutATargetDeliversAtOnceAndEnds) {
  Enter(PanelScene());
  panel->AddItemTrail(KeyTrail(panel, nullptr));
  // A frame of 10 ms is far shorter than any flight, so the item arrives and the trail goes
  // without flying or fading.
  Frame(0.01f);
  EXPECT_TRUE(panel->GetItemTrails().empty());
  EXPECT_TRUE(panel->GetInventory().Contains("key", 1));
}

// A new game over the panel of the previous one: its bar shows the fresh record at once,
// not at the next sync.
TEST_F(GamePanelFixture, ANewGameEmptiesThePreviousGamesBarAtOnce) {
  AddScene("window_difficulty", "<object name=\"ok\" marker=\"*\"/>");
  Enter(PanelScene());
  panel->GetInventory().AddItem("key", 1);
  ASSERT_TRUE(panel->GetInventory().Contains("key", 1));
  Record()->mRestartRequest = true;
  // No frame runs between this call and the checks, because a frame would sync the bar with the
  // record and hide a bar that was not emptied at once.
  game->StartNewGame();
  EXPECT_TRUE(Record()->mInventory.empty());
  EXPECT_TRUE(panel->GetInventory().GetBar().empty());
  EXPECT_FALSE(panel->GetInventory().Contains("key", 1));
}

// A pixel of a frame read back; (x, y) in units of the program's 1024 x 768 screen, y up.
std::uint32_t ScreenPixel(const std::vector<std::uint32_t>& pixels, std::uint32_t width, std::uint32_t height, float x,
                          float y) {
  // Scales the virtual screen to the real frame and turns y over, as rows count from the top. In a
  // frame of 1024 x 768, (600, 40) is column 600, row 728. The point needs x from 0 to below 1024
  // and y above 0 up to 768; y 0 would give the row after the last.
  const auto column = static_cast<std::uint32_t>(x * width / 1024.0f);
  const auto row = static_cast<std::uint32_t>((768.0f - y) * height / 768.0f);
  return pixels[static_cast<std::size_t>(row) * width + column];
}

TEST(GamePanelSession, ThePanelShowsOverTheLocationWithItsBarAndItems) {
  GameSession session;
  session.WaitForLog("test_location: run", 600);
  // The panel does not exist before the location brings it, so the condition checks for null
  // before it asks for the state.
  session.WaitUntil("the working panel", []() {
    cGamePanel* panel = gGame->GetGamePanel();
    return panel && panel->IsVisible() && panel->GetState() == cPopupWindow::kWorking;
  }, 120);
  session.Do([]() {
    cGamePanel* panel = gGame->GetGamePanel();
    panel->GetInventory().AddItem("key", 1);
    panel->SetCursorLabel("key");
  });
  // The item fades in over half a second.
  session.Frames(20);
  // The steps below are only queued here and play while Run is going. They fill these variables by
  // reference, so the variables must outlive Run and hold nothing useful before it returns.
  std::vector<std::uint32_t> pixels;
  std::uint32_t width = 0, height = 0;
  cBox label;
  session.Do([&]() {
    // The pointer in the top left corner: the label is moved 20 units inside the screen.
    cGameScene::Instance()->GetPickRay().origin = cVector3(0.0f, 768.0f, 0.0f);
    cGamePanel* panel = gGame->GetGamePanel();
    float x = 0.0f, y = 0.0f;
    panel->GetCursorLabelPosition(&x, &y);
    label = panel->GetCursorLabel().GetBounds();
    cMatrix placed;
    // The label's bounds are in its own units, so they are moved to the computed position and
    // scaled by 0.7 before they are compared with the screen.
    placed.SetTranslationScale(cVector3(x, y, 0.0f), cVector3(0.7f, 0.7f, 0.7f));
    label.Transform(placed);
  });
  session.Do([&]() {
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    graphics->BeginFrame();
    cGameScene::Instance()->Render();
    // The frame is read between BeginFrame and EndFrame, while it still holds what Render has just
    // drawn.
    EXPECT_EQ(GetD3DDevice()->ReadRenderTarget(&pixels, &width, &height), platform::kGfxOk);
    graphics->EndFrame();
  });
  session.Frames(1);
  EXPECT_EQ(session.Run("-location test_location", 2000), 0);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  // ScreenPixel indexes without a check, so a frame of the wrong size has to end the test here.
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * height);
  // The bar's frame in its stripes, the key's brass ring in the first slot (at 267, 64,
  // drawn at 0.8: the ring's left side 4 to 9 units left of its centre at 256), the shore
  // above the bar.
  for (float y : {40.0f, 56.0f, 72.0f}) {
    const std::uint32_t bar = ScreenPixel(pixels, width, height, 600.0f, y);
    EXPECT_TRUE(bar == demo_colors::kPanel || bar == demo_colors::kPanelLight) << std::hex << bar << " at y " << y;
  }
  // The point x 249 is 7 units left of the ring's centre at 256, inside the band of 4 to 9 units
  // that the ring's left side covers.
  EXPECT_EQ(ScreenPixel(pixels, width, height, 249.0f, 64.0f), demo_colors::kBrass);
  ASSERT_FALSE(label.IsEmpty());
  // With the pointer at (0, 768), 20 units inward gives a left edge at 20 and a top edge at 768 -
  // 20 = 748.
  EXPECT_NEAR(label.min.x, 20.0f, 0.01f);
  EXPECT_NEAR(label.max.y, 748.0f, 0.01f);
  const std::uint32_t above = ScreenPixel(pixels, width, height, 600.0f, 300.0f);
  EXPECT_NE(above, demo_colors::kPanel);
  EXPECT_NE(above, demo_colors::kPanelLight);
}

}  // namespace
