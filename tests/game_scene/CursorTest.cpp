// The cursor service: shapes from cursor files and the "cursors" scene, both forms,
// showing, locking, the missing-shape log line.
#include <string>

#include "WindowTestSupport.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cCursor.h"
#include "platform/window/cursor.h"
#include "support/CursorWriter.h"

namespace {

// Runs cCursor over cursor files and a small scene written into a temporary content folder, and
// reads the results back through cWin32Data and the platform's cursor images. SetUp writes the
// files and the scene before it opens the content, then DefineAll ties each shape name to the file
// of the same name. Tests of the software form call LoadSoftwareCursors before DefineAll, because
// loading a scene drops the entries that have no object in it. The entries, the current shape and
// the software root are the state that every test works on.
class Cursors : public SceneWithContent {
 protected:
  void SetUp() override {
    SceneWithContent::SetUp();
    mPreviousAppData = GetAppDataPath();
    // The folder is shared state of the program, so the old path is kept and TearDown puts it
    // back.
    SetAppDataPath(mAppData.Path() + "/");
    using namespace cursor_writer;
    // The arrow is a DIB image with its hot spot at (1, 1); the first test reads that 1 back as
    // hotX.
    WriteFileText(mContent.File("cursor.cur"), CursorFile({{DibImage(Arrow(), 32), 32, 32, 1, 1}}));
    // The hand stores its image as PNG, so both image forms of a .cur file get loaded. Its hot
    // spot is the middle of the 32 x 32 picture.
    WriteFileText(mContent.File("cur_hand.cur"), CursorFile({{PngImage(Ring(0xFFFFFFFFu)), 32, 32, 16, 16}}));
    Animation wait;
    // One 8-bit frame per colour. The four colours are why the animated cursor must report four
    // frames.
    for (std::uint32_t colour : {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu})
      wait.frames.push_back(CursorFile({{DibImage(Ring(colour), 8), 32, 32, 16, 16}}));
    WriteFileText(mContent.File("cur_wait.ani"), AniFile(wait));
    // The last three numbers of "local" are a position (5, 6, 7), there so that a test can see
    // loading reset it. No object is named "cur_wait", which leaves that shape with a hardware
    // cursor only.
    AddScene("cursors",
             "<object name=\"cursor\" motion=\"samples.window\" local=\"1 0 0 0 1 0 0 0 1 5 6 7\"/>"
             "<object name=\"cur_hand\" motion=\"samples.window\"/>");
    window = cWin32Data::Instance();
    cursor = cCursor::Instance();  // maps "cur" and "ani" before the content opens
    OpenContent();
  }
  void TearDown() override {
    SceneWithContent::TearDown();
    SetAppDataPath(mPreviousAppData);
  }
  // The last argument is the length the animation is played at, two seconds here, whatever its
  // length in the motion.
  void DefineAll() {
    for (const char* name : {"cursor", "cur_hand", "cur_wait"})
      cursor->Define(cNameId(name), cNameId("appear"), cNameId(name), 2.0f);
  }
  // at() throws for a name without an entry, so a misspelt name fails the test instead of adding
  // an empty entry. The result is null for a shape with no object.
  cGameObject* Shape(const char* name) { return cursor->GetEntries().at(cNameId(name)).software; }
  // Only for shapes that have a hardware cursor: the pointer is followed unchecked, so "plain"
  // cannot be asked for here.
  platform::CursorHandle Hardware(const char* name) {
    return cursor->GetEntries().at(cNameId(name)).hardware->GetHandle();
  }

  TempFolder mAppData;
  std::string mPreviousAppData;
  cWin32Data* window = nullptr;
  cCursor* cursor = nullptr;
};

TEST_F(Cursors, DefineMakesHardwareCursorsFromTheFiles) {
  EXPECT_TRUE(cursor->IsSystem());
  EXPECT_TRUE(cursor->IsShown());
  DefineAll();
  const platform::CursorImage* arrow = platform::GetCursorImage(Hardware("cursor"));
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->frames[0].hotX, 1);
  ASSERT_NE(platform::GetCursorImage(Hardware("cur_wait")), nullptr);
  EXPECT_EQ(platform::GetCursorImage(Hardware("cur_wait"))->frames.size(), 4u);
  // Making the animated cursor must leave no temp.ani behind in the application data folder.
  EXPECT_FALSE(FileExists(mAppData.File("temp.ani")));
  // Without a resource of that name the entry keeps its cursor and takes the rest.
  platform::CursorHandle before = Hardware("cursor");
  cursor->Define(cNameId("cursor"), cNameId("move"), cNameId("no_such_file"), 2.0f);
  EXPECT_EQ(Hardware("cursor"), before);
  EXPECT_EQ(cursor->GetEntries().at(cNameId("cursor")).animation, cNameId("move"));
  // A new name is entered even when its resource is missing, only without a hardware cursor. Other
  // tests use "plain" in this way.
  cursor->Define(cNameId("plain"), cNameId(), cNameId("no_such_file"), 1.0f);
  EXPECT_FALSE(cursor->GetEntries().at(cNameId("plain")).hardware);
}

TEST_F(Cursors, MissingShapeIsLoggedAndALockHoldsTheShape) {
  DefineAll();
  cursor->SetCursor(cNameId("cursor"));
  cursor->SetCursor(cNameId("zz"));
  // The expected text includes the source path and the number in brackets, so it has to match the
  // logged line exactly.
  EXPECT_NE(LogText().find("..\\..\\game_scene\\source\\cCursor(179):Cursor 'zz' missing\n"), std::string::npos);
  EXPECT_EQ(cursor->GetCurrent(), &cursor->GetEntries().at(cNameId("cursor")));
  // Emptied so that the search below sees only what the locked calls log.
  mLog->Clear();
  cursor->SetLocked(true);
  cursor->SetCursor(cNameId("cur_hand"));
  // A locked cursor ignores the request before it looks up the name: no change and no log line
  // either.
  cursor->SetCursor(cNameId("zz"));
  EXPECT_EQ(cursor->GetCurrent(), &cursor->GetEntries().at(cNameId("cursor")));
  EXPECT_EQ(LogText().find("missing"), std::string::npos);
  cursor->SetLocked(false);
  cursor->SetCursor(cNameId("cur_hand"));
  EXPECT_EQ(cursor->GetCurrent(), &cursor->GetEntries().at(cNameId("cur_hand")));
}

TEST_F(Cursors, SystemFormShowsTheShapesHardwareCursor) {
  DefineAll();
  cursor->Define(cNameId("plain"), cNameId(), cNameId("no_such_file"), 1.0f);
  cursor->SetCursor(cNameId("cur_hand"));
  EXPECT_EQ(window->GetCurrentCursor(), Hardware("cur_hand"));
  // Hiding cannot hide a shape's own hardware cursor.
  cursor->Show(false);
  EXPECT_EQ(window->GetCurrentCursor(), Hardware("cur_hand"));
  // A shape without one: nothing while hidden, the arrow while shown.
  cursor->SetCursor(cNameId("plain"));
  EXPECT_EQ(window->GetCurrentCursor(), nullptr);
  cursor->Show(true);
  EXPECT_EQ(window->GetCurrentCursor(), window->GetArrowCursor());
}

TEST_F(Cursors, SoftwareFormShowsTheCurrentShapeOnly) {
  // Loaded before DefineAll, since the scene has no "cur_wait" and loading afterwards would drop
  // that entry.
  cursor->LoadSoftwareCursors(cNameId("cursors"));
  DefineAll();
  cursor->SetSystemCursor(false);
  EXPECT_EQ(window->GetCurrentCursor(), nullptr);  // no current shape, still no Windows cursor
  cursor->SetCursor(cNameId("cursor"));
  cGameObject* arrow = Shape("cursor");
  cGameObject* hand = Shape("cur_hand");
  EXPECT_TRUE(arrow->IsVisible());
  EXPECT_FALSE(hand->IsVisible());
  EXPECT_TRUE(arrow->GetAnimationController().IsPlaying(cNameId("appear")));
  EXPECT_EQ(window->GetCurrentCursor(), nullptr);
  // The entry's speed is the animation's length (2 s here, 0.5 s in the motion); the same
  // shape again starts it over.
  arrow->Update(1.5f);
  EXPECT_TRUE(arrow->GetAnimationController().IsPlaying(cNameId("appear")));
  cursor->SetCursor(cNameId("cursor"));
  // Without the restart the animation would now be at 3.0 s, past its 2 s. Still playing at 1.5 s
  // proves that it began again, and the 0.6 s below takes it to 2.1 s and ends it.
  arrow->Update(1.5f);
  EXPECT_TRUE(arrow->GetAnimationController().IsPlaying(cNameId("appear")));
  arrow->Update(0.6f);
  EXPECT_FALSE(arrow->GetAnimationController().IsPlaying(cNameId("appear")));
  cursor->SetCursor(cNameId("cur_hand"));
  EXPECT_FALSE(arrow->IsVisible());
  EXPECT_TRUE(hand->IsVisible());
  cursor->Show(false);
  EXPECT_FALSE(hand->IsVisible());
  cursor->Show(true);
  EXPECT_TRUE(hand->IsVisible());
  // A shape that has no object in the cursor scene shows nothing in this form.
  cursor->SetCursor(cNameId("cur_wait"));
  EXPECT_FALSE(hand->IsVisible());
  EXPECT_EQ(cursor->GetCurrentSoftware(), nullptr);
  EXPECT_EQ(window->GetCurrentCursor(), nullptr);
  // Back to the system form: the software shape goes, the hardware one comes.
  cursor->SetCursor(cNameId("cur_hand"));
  cursor->SetSystemCursor(true);
  EXPECT_FALSE(hand->IsVisible());
  EXPECT_EQ(window->GetCurrentCursor(), Hardware("cur_hand"));
}

TEST_F(Cursors, SoftwareShapesKeepTheirEntriesByName) {
  cursor->Define(cNameId("cursor"), cNameId("appear"), cNameId("cursor"), 1.0f);
  cursor->Define(cNameId("cur_wait"), cNameId("appear"), cNameId("cur_wait"), 1.0f);
  platform::CursorHandle arrowHardware = Hardware("cursor");
  // A scene that cannot be found gives no root but leaves both entries as they were.
  cursor->LoadSoftwareCursors(cNameId("no_such_scene"));
  EXPECT_EQ(cursor->GetSoftwareRoot(), nullptr);
  EXPECT_EQ(cursor->GetEntries().size(), 2u);
  cursor->LoadSoftwareCursors(cNameId("cursors"));
  cCursorRoot* root = cursor->GetSoftwareRoot();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetParent(), scene->GetDefaultCamera());
  EXPECT_EQ(root->GetSortKey(), 1000);
  // Only the scene's shapes are entries; "cursor" keeps its hardware cursor.
  ASSERT_EQ(cursor->GetEntries().size(), 2u);
  EXPECT_EQ(cursor->GetEntries().count(cNameId("cur_wait")), 0u);
  EXPECT_EQ(Hardware("cursor"), arrowHardware);
  cGameObject* arrow = Shape("cursor");
  EXPECT_EQ(arrow->GetParent(), root);
  EXPECT_EQ(arrow->GetSortKey(), 1000);
  EXPECT_FALSE(arrow->IsVisible());
  // The scene placed this object at (5, 6, 7); loading clears x and z, so the shape sits on its
  // root.
  EXPECT_EQ(arrow->GetLocalMatrix().m[3][0], 0.0f);
  EXPECT_EQ(arrow->GetLocalMatrix().m[3][2], 0.0f);
  // A second cursor scene replaces the first root.
  cursor->LoadSoftwareCursors(cNameId("cursors"));
  EXPECT_NE(cursor->GetSoftwareRoot(), nullptr);
  int roots = 0;
  // Each comparison adds 0 or 1, which counts the roots left under the camera.
  for (cGameObject* child : scene->GetDefaultCamera()->GetChildren()) roots += child->GetName() == cNameId("cursors");
  EXPECT_EQ(roots, 1);
  EXPECT_EQ(Shape("cursor")->GetParent(), cursor->GetSoftwareRoot());
}

TEST_F(Cursors, DeletedRootTakesItsShapesAlong) {
  cursor->LoadSoftwareCursors(cNameId("cursors"));
  DefineAll();
  cursor->SetSystemCursor(false);
  cursor->SetCursor(cNameId("cursor"));
  // The root is deleted from the camera's side, not through cCursor, so the cursor has to notice
  // that the root and its shapes are gone.
  scene->DeleteCameraChildren();
  EXPECT_EQ(cursor->GetSoftwareRoot(), nullptr);
  EXPECT_EQ(Shape("cursor"), nullptr);
  // The entries still exist with a null object; switching, hiding and disabling must all cope with
  // that.
  cursor->SetCursor(cNameId("cur_hand"));
  cursor->Show(false);
  cursor->SetEnabled(false);
  EXPECT_EQ(cursor->GetCurrentSoftware(), nullptr);
}

TEST_F(Cursors, RootFollowsThePickRayWhileEnabled) {
  cursor->LoadSoftwareCursors(cNameId("cursors"));
  DefineAll();
  cursor->SetSystemCursor(false);
  cursor->SetCursor(cNameId("cursor"));
  cCursorRoot* root = cursor->GetSoftwareRoot();
  scene->GetPickRay().origin = cVector3(100, 50, -1800);
  Frame();
  EXPECT_EQ(root->GetWorldMatrix().m[3][0], 100.0f);
  EXPECT_EQ(root->GetWorldMatrix().m[3][1], 50.0f);
  // The root sits 20 units in front of the ray's origin in z: -1800 + 20 = -1780.
  EXPECT_EQ(root->GetWorldMatrix().m[3][2], -1780.0f);
  cursor->SetEnabled(false);
  EXPECT_FALSE(Shape("cursor")->IsEnabled());
  scene->GetPickRay().origin = cVector3(-30, 20, -1800);
  // The frame runs with a new ray, yet x stays at 100 because a disabled cursor no longer follows
  // it.
  Frame();
  EXPECT_EQ(root->GetWorldMatrix().m[3][0], 100.0f);
  cursor->SetEnabled(true);
  Frame();
  EXPECT_EQ(root->GetWorldMatrix().m[3][0], -30.0f);
}

}  // namespace
