// The location proper: its construction with or without a stored snapshot, close-ups
// and their darkening, the chain of open close-ups and its destruction, the fade, the
// back button, leaving with the save, and switches to a location that does not exist.
#include <string>

#include "GameTestSupport.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cProfile.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/gfx/gfx.h"
#include "sources/cGamePanel.h"
#include "support/DemoContent.h"
#include "support/CaseName.h"

namespace {

// The twelve numbers of "local" are a 3x3 matrix followed by a position, so size scales x and y
// and the last three place the object. Square("crate", 300, 300, 100) gives "100 0 0 0 100 0 0 0 1
// 300 300 0". The extra text goes into the tag as it is and must be well-formed attributes.
std::string Square(const std::string& name, int x, int y, int size, const std::string& extra = "") {
  const std::string s = std::to_string(size);
  return "<geometry name=\"" + name + "\" model=\"demo.item_shell\" collision=\"demo.square\" " + extra + " local=\"" +
         s + " 0 0 0 " + s + " 0 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " 0\"/>";
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Scripts log their callbacks as "<location>: <what>".
std::string LoggingScript(const std::string& name) {
  // The crate's state is logged before the script enables it, so "load 0" proves that the crate
  // was already disabled when the script ran. Enabling it afterwards leaves a state that a
  // snapshot has to bring back.
  return "function onLoadLocation(h) log(\"" + name + ": load \", tostring(loc_is_enabled(h, \"crate\")), \"\\n\") "
         "loc_enable(h, true, \"crate\") end\n"
         "function onRunLocation(h) log(\"" + name + ": run\\n\") end\n"
         "function onStopLocation(h) log(\"" + name + ": stop\\n\") end\n"
         "function up(h) log(\"" + name + ": up\\n\") end\n"
         "function up_call(h) log(\"" + name + ": up_call\\n\") loc_call(h, \"ping\") end\n"
         "function ping(h) log(\"" + name + ": ping\\n\") end\n"
         "function to_pier(h) game_location_run(\"pier\") end\n"
         "function to_harbour(h) game_location_run(\"harbour\") end\n"
         "function to_cellar(h) game_location_run(\"cellar\") end\n";
}

class Location : public GameFixture {
 protected:
  // The scenes differ in what the location must react to: the cabin has a back button, the attic
  // has its own object marked kp_dark, and the deck wraps its crate in a zoomer. Neither "cellar"
  // nor "cupboard" gets a scene, and the tests for missing locations depend on that.
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    AddScene("harbour", Square("background", 512, 384, 1024) + Square("crate", 300, 300, 100) +
                            "<object name=\"full_items\"/>");
    AddScene("pier", Square("crate", 300, 300, 100));
    AddScene("cabin", Square("background", 512, 384, 400) + Square("crate", 512, 384, 80) +
                          "<object name=\"back\" marker=\"back\"/>");
    AddScene("attic", Square("crate", 512, 384, 80) + "<object name=\"shade\" marker=\"kp_dark\"/>");
    AddScene("deck", "<zoomer name=\"view\" marker=\"zoomer\">" + Square("crate", 300, 300, 100) + "</zoomer>");
    AddScene("kp_dark", "<object name=\"dark\" marker=\"kp_dark\"/>");
    for (const char* name : {"harbour", "pier", "cabin", "attic", "deck"}) AddScript(name, LoggingScript(name));
  }
  void Enter(const char* name = "harbour", const std::u16string& profile = u"Tester") {
    // The player's game at that location, continued: its leaving saves it.
    CreateProfile(profile);
    // The record exists only once the profile does, and the started game reads the location from
    // it, so this line has to stand between CreateProfile and StartGame.
    Record()->mLocationToRun = name;
    StartGame({"-load"});
    FinishLoads();
    Frame();
    ASSERT_NE(game->GetCurrentLocation(), nullptr);
  }
  cGameLocation* Current() { return game->GetCurrentLocation(); }
  // CreateSubLocation takes no name and finds it in the parent's record, so the record is written
  // first. The result is null when the named location has no scene.
  cGameLocation* Open(cGameLocation* parent, const char* name) {
    Record()->mLocationRecords[parent->GetName()].subLocation = name;
    return parent->CreateSubLocation();
  }
  // Until the location to run is the current one and nothing loads any more.
  void SwitchTo(const char* function) {
    // The function is the name of a script function such as "to_pier". A successful switch leaves
    // no current location until the new one has loaded, and the old one is deleted after its fade,
    // so pointers taken before this call must not be used after it; call Current() again.
    Current()->CallFunction(function);
    Frame();
    FinishLoads();
    for (int i = 0; i < 10; ++i) Frame();
  }
};

TEST_F(Location, WithoutASnapshotTheRootsChildrenAreDisabledThenTheScriptLoads) {
  Enter();
  cGameLocation* harbour = Current();
  EXPECT_EQ(CountOf(LogText(), "harbour: load 0"), 1);
  EXPECT_EQ(harbour->GetObjectRoots(), std::vector<cGameObject*>{harbour});
  EXPECT_EQ(harbour->GetContentRoot(), harbour);
  EXPECT_EQ(harbour->GetBackground(), harbour->FindChild("background"));
  // The script enables the crate alone, so the background still shows the state that construction
  // without a snapshot gave it.
  EXPECT_FALSE(harbour->FindChild("background")->IsEnabled());
  EXPECT_TRUE(harbour->FindChild("crate")->IsEnabled());
  EXPECT_FALSE(harbour->FindChild("full_items")->IsVisible());
  EXPECT_EQ(cGameLocation::GetTopLevel(), harbour);
  EXPECT_EQ(harbour->GetState(), cPopupWindow::kWorking);
}

TEST_F(Location, ASecondVisitComesBackFromTheSnapshotWithoutLoadingOrDisabling) {
  Enter();
  SwitchTo("to_pier");
  ASSERT_EQ(Current()->GetName(), cNameId("pier"));
  EXPECT_EQ(game->GetLocations().size(), 1u) << "the harbour left has gone";
  SwitchTo("to_harbour");
  ASSERT_EQ(Current()->GetName(), cNameId("harbour"));
  // The log is kept over both switches, so a second run of onLoadLocation would make this 2. The
  // enabled crate below completes the proof: disabling the children again without running the
  // script would have left it off.
  EXPECT_EQ(CountOf(LogText(), "harbour: load"), 1);
  EXPECT_TRUE(Current()->FindChild("crate")->IsEnabled()) << "as the script left it";
  EXPECT_EQ(Record()->mPreviousLocation, "pier");
}

TEST_F(Location, CloseUpsAreDarkenedByKpDarkUnlessTheirSceneDoesItItself) {
  Enter();
  EXPECT_EQ(Current()->FindChild("dark"), nullptr) << "a top-level location is not darkened";
  cGameLocation* cabin = Open(Current(), "cabin");
  ASSERT_NE(cabin, nullptr);
  // The object named "dark" comes from the kp_dark scene. The cabin has nothing marked kp_dark and
  // receives it; the attic's own "shade" bears that marker, so no "dark" is added there.
  ASSERT_NE(cabin->FindChild("dark"), nullptr);
  EXPECT_FALSE(cabin->FindChild("dark")->IsEnabled());
  // The sort key of a close-up follows its depth in the chain: 1 for the cabin, 2 for the attic
  // opened from it.
  EXPECT_EQ(cabin->GetSortKey(), 1);
  cGameLocation* attic = Open(cabin, "attic");
  ASSERT_NE(attic, nullptr);
  EXPECT_EQ(attic->FindChild("dark"), nullptr);
  EXPECT_EQ(attic->GetSortKey(), 2);
  EXPECT_EQ(Current()->GetInnermost(), attic);
  EXPECT_EQ(cPopupWindow::GetTopChild(Current()), attic);
}

TEST_F(Location, DestroyingALocationEndsItsCloseUpsInnermostFirst) {
  Enter();
  cGameLocation* cabin = Open(Current(), "cabin");
  cGameLocation* attic = Open(cabin, "attic");
  ASSERT_NE(attic, nullptr);
  // Each record gets a mouse-up function so that the end of its location leaves a line in the log,
  // and the order of those lines shows the order of destruction.
  for (const char* name : {"harbour", "cabin", "attic"}) Record()->mLocationRecords[cNameId(name)].mouseUpFunction = "up";
  ClearLog();
  game->CloseAll();
  const std::string log = LogText();
  const std::size_t atticUp = log.find("attic: up"), cabinUp = log.find("cabin: up"), harbourUp = log.find("harbour: up");
  // A line that is not found gives npos, the largest value. With harbourUp known to be found, the
  // two strict comparisons below also prove that the other two lines exist.
  ASSERT_NE(harbourUp, std::string::npos);
  EXPECT_LT(atticUp, cabinUp);
  EXPECT_LT(cabinUp, harbourUp);
  EXPECT_TRUE(game->GetLocations().empty());
  EXPECT_EQ(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(cGameLocation::GetTopLevel(), nullptr);
  for (const char* name : {"harbour", "cabin", "attic"}) EXPECT_FALSE(Record()->mLocationSnapshots[cNameId(name)].empty());
}

TEST_F(Location, ADyingLocationIgnoresLocCallFromItsMouseUpFunction) {
  Enter();
  // The function logs itself and then calls "ping" on its own location by handle, at a time when
  // that location is already being destroyed. One up_call and no ping show that the function ran
  // and its loc_call was dropped.
  Record()->mLocationRecords[cNameId("harbour")].mouseUpFunction = "up_call";
  game->CloseAll();
  EXPECT_EQ(CountOf(LogText(), "harbour: up_call"), 1);
  EXPECT_EQ(CountOf(LogText(), "harbour: ping"), 0);
}

// Scripts name locations by handle: one handle is never two live locations, nor 0.
TEST_F(Location, AfterTheHandleCounterWrapsItSkipsZeroAndTheHandlesInUse) {
  Enter();
  cGameLocation* harbour = Current();
  const std::uint32_t harbourHandle = harbour->GetHandle();
  // The cabin takes the highest 32-bit value, and adding one to it wraps to 0. The location opened
  // next must therefore pass over 0 and also over the harbour's handle if the count reaches it.
  game->SetNextHandleForTesting(0xFFFFFFFFu);
  cGameLocation* cabin = Open(harbour, "cabin");
  ASSERT_NE(cabin, nullptr);
  EXPECT_EQ(cabin->GetHandle(), 0xFFFFFFFFu);
  cGameLocation* closed = Open(cabin, "attic");
  ASSERT_NE(closed, nullptr);
  EXPECT_TRUE(closed->IsBound());
  // Closed, it lives on until the next frame, its handle still in use.
  cabin->CloseAll();
  // The counter now points at a handle that is taken, so the attic can get a unique one only if
  // the handles in use are checked, including that of the closed location awaiting deletion.
  game->SetNextHandleForTesting(harbourHandle);
  cGameLocation* attic = Open(cabin, "attic");
  ASSERT_NE(attic, nullptr);
  EXPECT_TRUE(attic->IsBound());
  // Looking up every handle exposes a duplicate: two locations sharing one could not both be found
  // by it.
  for (cGameLocation* location : {harbour, cabin, closed, attic})
    EXPECT_EQ(game->FindLocation(location->GetHandle()), location) << location->GetHandle();
  EXPECT_EQ(game->GetLocations().size(), 4u);
}

TEST_F(Location, ACloseUpFadesInAndOutOverHalfASecondAndTheTopLevelAtOnce) {
  Enter();
  EXPECT_EQ(Current()->GetFadeColor().a, 1.0f);
  cGameLocation* cabin = Open(Current(), "cabin");
  EXPECT_EQ(cabin->GetState(), cPopupWindow::kAppearing);
  EXPECT_EQ(cabin->GetFadeColor().a, 0.0f);
  // The state follows the timer, while the colour shows the timer as it stood a frame earlier.
  // After two frames of 0.25 the half second is over and the state is kWorking, yet the colour is
  // 0.25 / 0.5 = 0.5.
  Frame(0.25f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(cabin->GetFadeColor().a, 0.5f);
  EXPECT_EQ(cabin->GetState(), cPopupWindow::kWorking);
  cabin->Stop();
  EXPECT_EQ(cabin->GetState(), cPopupWindow::kDisappearing);
  EXPECT_EQ(cabin->GetFadeColor().a, 1.0f);
  // The same lag applies on the way out: the first frame still shows 1.0, and the second shows 0.5
  // although the window is already hidden.
  Frame(0.25f);
  EXPECT_FLOAT_EQ(cabin->GetFadeColor().a, 1.0f);
  Frame(0.25f);
  EXPECT_FLOAT_EQ(cabin->GetFadeColor().a, 0.5f);
  EXPECT_EQ(cabin->GetState(), cPopupWindow::kHidden);
  EXPECT_EQ(CountOf(LogText(), "cabin: stop"), 1);
  // The name has to be gone from the parent's record, because a name left there makes the parent
  // open the close-up again in a later frame.
  EXPECT_TRUE(Record()->mLocationRecords[cNameId("harbour")].subLocation.empty());
  Frame();
  EXPECT_EQ(Current()->GetOpenSubLocation(), nullptr) << "the hidden close-up was deleted";
  EXPECT_EQ(game->GetLocations().size(), 1u);
}

TEST_F(Location, TheBackButtonWaitsForAnOpenCloseUpAndARunningMinigame) {
  Enter();
  cGameLocation* cabin = Open(Current(), "cabin");
  ASSERT_NE(cabin->GetBack(), nullptr);
  EXPECT_TRUE(cabin->GetBack()->IsEnabled());
  // These two frames finish the fade-in. The cabin must be kWorking before the clicks, since that
  // unchanged state is what shows that a click was ignored.
  Frame(0.5f);
  Frame(0.5f);
  Open(cabin, "attic");
  cabin->OnBackClick();
  EXPECT_EQ(cabin->GetState(), cPopupWindow::kWorking);
  cabin->CloseAll();
  EXPECT_EQ(cabin->GetOpenSubLocation(), nullptr);
  // The game is given a pointer to this local window, so it must be reset to null before the test
  // ends. The reset also lifts the block for the last click.
  cPopupWindow minigame(cNameId("puzzle"), nullptr);
  game->SetCurrentMinigame(&minigame);
  cabin->OnBackClick();
  EXPECT_EQ(cabin->GetState(), cPopupWindow::kWorking);
  game->SetCurrentMinigame(nullptr);
  // The exit lock works through the button itself, which is disabled while the lock holds. With
  // the lock released and neither a close-up nor a minigame left, the same click finally closes
  // the cabin.
  cabin->SetExitLock(true);
  EXPECT_FALSE(cabin->GetBack()->IsEnabled());
  cabin->SetExitLock(false);
  cabin->OnBackClick();
  EXPECT_EQ(cabin->GetState(), cPopupWindow::kDisappearing);
}

TEST_F(Location, TheRecordsCloseUpReopensUnlessItNamesTheLocationItself) {
  Enter();
  cLocationRecord& record = Record()->mLocationRecords[cNameId("harbour")];
  // A location named as its own close-up is dropped from the record within one frame, and nothing
  // opens. A proper name set the same way opens in one frame without a call to CreateSubLocation.
  record.subLocation = "harbour";
  Frame();
  EXPECT_TRUE(record.subLocation.empty());
  EXPECT_EQ(Current()->GetOpenSubLocation(), nullptr);
  record.subLocation = "cabin";
  Frame();
  ASSERT_NE(Current()->GetOpenSubLocation(), nullptr);
  EXPECT_EQ(Current()->GetOpenSubLocation()->GetName(), cNameId("cabin"));
  EXPECT_EQ(game->GetOpenLocationChain().size(), 2u);
}

TEST_F(Location, ACloseUpWithoutAScenIsNeitherOpenedNorKept) {
  Enter();
  EXPECT_EQ(Open(Current(), "cupboard"), nullptr);
  EXPECT_NE(LogText().find("Location: cupboard not found"), std::string::npos);
  // The failed attempt also empties the record, which leaves the following frames no name to try
  // again.
  EXPECT_TRUE(Record()->mLocationRecords[cNameId("harbour")].subLocation.empty());
}

TEST_F(Location, AZoomerIsTheContentRootAndHoldsStillWhileACloseUpIsOpen) {
  Enter("deck");
  cGameLocation* deck = Current();
  ASSERT_NE(deck->GetZoomer(), nullptr);
  EXPECT_EQ(deck->GetContentRoot(), deck->GetZoomer());
  // The location itself comes first and the zoomer second. A search that looked at the location's
  // direct children alone would miss the crate, which lies inside the zoomer.
  EXPECT_EQ(deck->GetObjectRoots(), (std::vector<cGameObject*>{deck, deck->GetZoomer()}));
  // The deck's script enables just the crate, so this shows that the disabling done without a
  // snapshot does not leave the zoomer off.
  EXPECT_TRUE(deck->GetZoomer()->IsEnabled());
  EXPECT_EQ(deck->GetZoomer()->GetGate(), deck);
  EXPECT_EQ(deck->FindObject("crate"), deck->GetZoomer()->FindChild("crate"));
  EXPECT_TRUE(deck->AllowZoomerInput());
  Open(deck, "cabin");
  // The input is refused as soon as the close-up is created, before any frame has run.
  EXPECT_FALSE(deck->AllowZoomerInput());
}

// One profile name and whether leaving the harbour under it must write the pier to the save slot.
struct cSaveCase {
  const char16_t* profile;
  bool saved;
};

class LocationLeave : public Location, public ::testing::WithParamInterface<cSaveCase> {};

TEST_P(LocationLeave, LeavingSavesTheProfileUnlessItBearsTheNoSaveName) {
  Enter("harbour", GetParam().profile);
  cGameLocation* harbour = Current();
  // Everything checked before the next Frame happens inside this call: the harbour is marked as
  // closing and raised to sort key 1, it stops being the current location, and the save is
  // written.
  harbour->CallFunction("to_pier");
  EXPECT_TRUE(harbour->IsClosing());
  EXPECT_EQ(harbour->GetSortKey(), 1);
  EXPECT_EQ(game->GetCurrentLocation(), nullptr);
  const std::string slot = mWork.File("appdata/Nimbrel/Kelvarin_OskamereWQ/slot0.slot");
  // A missing slot file reads as empty text, so the unsaved case passes whether no file was
  // written or the file does not name the pier.
  const std::string saved = FileExists(slot) ? ReadFileText(slot) : std::string();
  EXPECT_EQ(saved.find("pier") != std::string::npos, GetParam().saved);
  Frame();
  EXPECT_EQ(harbour->GetState(), cPopupWindow::kWorking) << "it waits for the pier";
  // The harbour stays up until the pier has loaded, and its fade-out begins in the frame after
  // that. The pointer is still valid here because the fade has only started.
  FinishLoads();
  Frame();
  EXPECT_EQ(harbour->GetState(), cPopupWindow::kDisappearing);
}

INSTANTIATE_TEST_SUITE_P(Profiles, LocationLeave,
                         ::testing::Values(cSaveCase{u"Tester", true}, cSaveCase{kNoSaveProfileName, false}),
                         [](const ::testing::TestParamInfo<cSaveCase>& info) {
                           // The suffix must differ between the cases and contain only letters,
                           // digits and underscores to be a valid test name.
                           return std::string(info.param.saved ? "saved" : "never_saved");
                         });

TEST_F(Location, ASwitchToAMissingLocationIsRefusedAndNeverSaved) {
  Enter();
  Current()->CallFunction("to_cellar");
  EXPECT_NE(LogText().find("Location: cellar not found"), std::string::npos);
  // The refusal puts no new name in the record and leaves the harbour open, so a later save cannot
  // send the player to a place that does not exist.
  EXPECT_EQ(Record()->mLocationToRun, "harbour");
  ASSERT_NE(Current(), nullptr);
  EXPECT_FALSE(Current()->IsClosing());
  const std::string slot = mWork.File("appdata/Nimbrel/Kelvarin_OskamereWQ/slot0.slot");
  // No slot file at all also satisfies the test, as nothing was saved then.
  if (FileExists(slot)) {
    EXPECT_EQ(ReadFileText(slot).find("cellar"), std::string::npos);
  }
}

TEST_F(Location, AStoredMissingLocationFallsBackToThePreviousOne) {
  CreateProfile(u"Tester");
  Record()->mPreviousLocation = "pier";
  // Enter cannot be used here, because it overwrites the location to run and expects it to exist.
  // The first frame replaces the missing name with the previous one; the frames and FinishLoads
  // after it bring up the pier.
  Record()->mLocationToRun = "cellar";
  StartGame({"-load"});
  Frame();
  EXPECT_NE(LogText().find("Location: cellar not found"), std::string::npos);
  EXPECT_EQ(Record()->mLocationToRun, "pier");
  Frame();
  FinishLoads();
  Frame();
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(Current()->GetName(), cNameId("pier"));
}

// A close-up fading in over its location on a real device: the close-up is one picture,
// blended over the location as far as the fade has come, whatever blend state the frame
// found (the last object drawn may have switched blending off).
class CloseUpFade : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // A fatal failure in SetUp makes the framework skip the test body, so nothing is drawn without
    // a window and a device.
    ASSERT_TRUE(cWin32Data::Instance()->Create(cWin32StartInfo(), "VelmoraCloseUpTest", false));
    ASSERT_TRUE(cDirectGraphics::Instance()->CreateDevice(VideoMode(), cRect(0, 0, 1024, 768), RequestedShaderVersions()));
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    const std::string plain = "<geometry model=\"demo.plain\" ";
    // The red background covers the whole 1024 by 768 picture. The blue lid is 200 wide and high
    // around 512, 384, so it spans 412 to 612 across and 284 to 484 down, leaving the harbour
    // visible around it.
    AddScene("harbour", plain + "name=\"background\" color=\"1 0 0 1\" local=\"1024 0 0 0 768 0 0 0 1 512 384 0\"/>");
    AddScene("cabin", plain + "name=\"lid\" color=\"0 0 1 1\" local=\"200 0 0 0 200 0 0 0 1 512 384 0\"/>");
    for (const char* name : {"harbour", "cabin"}) AddScript(name, "");
  }
  // The frame drawn now, with blending switched off beforehand: its centre, and in
  // *corner a place beside the close-up's lid.
  std::uint32_t Centre(std::uint32_t* corner = nullptr) {
    cDirectGraphics::Instance()->SetAlphaBlend(false);
    game->Render();
    std::vector<std::uint32_t> pixels;
    std::uint32_t width = 0, height = 0;
    EXPECT_EQ(GetD3DDevice()->ReadRenderTarget(&pixels, &width, &height), platform::kGfxOk);
    // A failed or short read returns 0, which matches no expected colour, instead of indexing past
    // the end of the pixels.
    if (pixels.size() < static_cast<std::size_t>(width) * height || width < 200) return 0;
    // Pixels lie row by row, so this is the one at 100, 100, well outside the lid.
    if (corner) *corner = pixels[100 * static_cast<std::size_t>(width) + 100];
    return pixels[static_cast<std::size_t>(height / 2) * width + width / 2];
  }
};

TEST_F(CloseUpFade, TheCloseUpBlendsInAsOnePictureWhateverBlendStateItFinds) {
  CreateProfile(u"Tester");
  StartGame({"-location", "harbour"});
  FinishLoads();
  Frame();
  ASSERT_NE(game->GetCurrentLocation(), nullptr);
  EXPECT_EQ(Centre(), 0xFFFF0000u) << "the harbour alone";
  Record()->mLocationRecords[cNameId("harbour")].subLocation = "cabin";
  cGameLocation* cabin = game->GetCurrentLocation()->CreateSubLocation();
  ASSERT_NE(cabin, nullptr);
  ASSERT_EQ(cabin->GetState(), cPopupWindow::kAppearing);
  EXPECT_EQ(Centre(), 0xFFFF0000u) << "nothing of the close-up yet";
  // The fade colour follows its timer one frame behind.
  Frame(cGameLocation::kFadeSeconds / 2);
  // A frame of zero length lets the colour catch up with the timer without moving the fade any
  // further.
  Frame(0.0f);
  const std::uint32_t half = Centre();
  // Pixels are read as 0xAARRGGBB. An even mix of red and blue would be near 0x80 in both
  // channels; the limits 0x40 and 0xC0 allow a quarter either way and still rule out either
  // picture alone.
  const std::uint32_t red = (half >> 16) & 0xFF, blue = half & 0xFF;
  EXPECT_GT(red, 0x40u) << std::hex << half;
  EXPECT_LT(red, 0xC0u) << std::hex << half;
  EXPECT_GT(blue, 0x40u) << std::hex << half;
  EXPECT_LT(blue, 0xC0u) << std::hex << half;
  // The limit of ten frames turns a fade that never ends into a failed check instead of an endless
  // loop.
  for (int i = 0; i < 10 && cabin->GetState() != cPopupWindow::kWorking; ++i) Frame();
  std::uint32_t corner = 0;
  EXPECT_EQ(Centre(&corner), 0xFF0000FFu) << "the whole close-up";
  // The picture of the last fade frame tints nothing drawn after it.
  EXPECT_EQ(corner, 0xFFFF0000u) << std::hex << corner;
}

}  // namespace
