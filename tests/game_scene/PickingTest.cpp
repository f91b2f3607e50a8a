/*
 * Checks how a ray or the mouse finds what it points at, from single triangles up to objects in a
 * scene. The first tests call the ray functions directly; the Picking fixture then writes
 * collision meshes to a file, gives them to scaled objects and asks whether the pointed position
 * hits. An object's matrix must be carried through the hierarchy before it is tested, because the
 * ray is compared with the mesh in the object's own units. The last test goes the whole way from
 * an injected cursor through the input step and the camera to the pick ray.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "basic/source/win32/Folders.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cCollisionHandle.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "game_scene/source/object/cGeometry.h"
#include "graphics/GraphicsTestSupport.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "resource_man/source/cResourceManager.h"
#include "support/GSceneWriter.h"
#include "support/TempFolder.h"

namespace {

const cRay kDown{cVector3(0, 0, -10), cVector3(0, 0, 20)};

// The ray starts at z -1 with a direction 2 long, so it meets the plane z = 0 at distance 0.5.
cRay Through(float x, float y) { return cRay{cVector3(x, y, -1), cVector3(0, 0, 2)}; }

TEST(RayTriangle, HitsInsideOnlyAlongTheHalfLine) {
  struct Case {
    const char* name;
    cVector3 p0, p1, p2;
    cRay ray;
    bool hit;
  };
  // Both windings count as hits. The ray has no far end: the plane z = 50 is met at 51 / 2 = 25.5
  // directions, while z = -5 would need -2 and is refused. The triangles in the yz and xz planes
  // have no area seen along z, so a test that looked at x and y alone would miss them.
  const Case cases[] = {
      {"inside, facing z", {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, Through(1, 1), true},
      {"inside, wound the other way", {0, 0, 0}, {0, 4, 0}, {4, 0, 0}, Through(1, 1), true},
      {"outside the hypotenuse", {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, Through(3, 3), false},
      {"outside a leg", {0, 0, 0}, {4, 0, 0}, {0, 4, 0}, Through(-0.5f, 1), false},
      {"a second edge along the first axis", {0, 0, 0}, {0, 4, 0}, {4, 4, 0}, Through(1, 3), true},
      {"edge-on", {0, 0, 0}, {4, 0, 0}, {0, 0, 4}, Through(1, 0), false},
      {"behind the origin", {0, 0, -5}, {4, 0, -5}, {0, 4, -5}, Through(1, 1), false},
      {"far beyond the segment's end", {0, 0, 50}, {4, 0, 50}, {0, 4, 50}, Through(1, 1), true},
      {"in the yz plane", {0, 0, 0}, {0, 4, 0}, {0, 0, 4}, cRay{cVector3(-1, 1, 1), cVector3(2, 0, 0)}, true},
      {"in the xz plane", {0, 0, 0}, {4, 0, 0}, {0, 0, 4}, cRay{cVector3(1, -1, 1), cVector3(0, 2, 0)}, true},
      {"degenerate: collinear corners", {0, 0, 0}, {2, 0, 0}, {4, 0, 0}, Through(1, 0), false},
      {"degenerate: one point", {1, 1, 0}, {1, 1, 0}, {1, 1, 0}, Through(1, 1), false},
  };
  for (const Case& c : cases) {
    float distance = -1.0f;
    EXPECT_EQ(RayHitsTriangle(c.p0, c.p1, c.p2, c.ray, &distance), c.hit) << c.name;
  }
  float distance = 0.0f;
  // From z -1 to the plane z = 3 is 4 units, and the direction is 2 long, so the distance is 4 / 2
  // = 2.
  ASSERT_TRUE(RayHitsTriangle({0, 0, 3}, {4, 0, 3}, {0, 4, 3}, Through(1, 1), &distance));
  EXPECT_FLOAT_EQ(distance, 2.0f);  // in units of the ray's direction
}

TEST(RayTriangle, ListTestsWholeTriplesAndIndexedOnesStayInTheirVertices) {
  // Two triangles and a seventh position that would close a third under the ray.
  const cVector3 positions[7] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {9, 9, 0}};
  EXPECT_TRUE(RayHitsTriangleList(positions, 7, Through(5.2f, 0.2f)));
  EXPECT_FALSE(RayHitsTriangleList(positions, 7, Through(7, 3)));  // only in (4, 5, 6)
  // With a count of 2 there is no whole triangle, even though the next position in the array would
  // complete one under this ray.
  EXPECT_FALSE(RayHitsTriangleList(positions, 2, Through(0.2f, 0.2f)));
  // The index 40 lies outside the 7 vertices, so the second triangle must be skipped without
  // losing the first.
  const std::uint16_t indices[] = {0, 1, 2, 3, 4, 40};
  const auto* bytes = reinterpret_cast<const unsigned char*>(positions);
  EXPECT_TRUE(RayHitsIndexedTriangles(bytes, sizeof(cVector3), 7, indices, 6, Through(0.2f, 0.2f)));
  // Starting at the fourth index leaves only 3, 4, 40. With 5 in place of 40 this ray would hit,
  // as it did in the list above.
  EXPECT_FALSE(RayHitsIndexedTriangles(bytes, sizeof(cVector3), 7, indices + 3, 3, Through(5.2f, 0.2f)));
}

// Objects under the scene root with collision meshes of a "gscene" file: the L of three
// unit squares ((0..2) x (0..1) and (0..1) x (1..2)) as kinds 0, 1 and 2.
class Picking : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    SetLogFolder(mTemp.Path() + "/");
    RegisterGSceneResource();
    GSceneWriter w;
    const std::vector<GSceneVec3> corners = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // A fan from corner 0 covers the L with four triangles, since every corner can be reached from
    // there in a straight line inside the shape.
    const std::vector<std::uint16_t> triangles = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5};
    for (std::uint32_t kind : {0u, 1u, 2u}) {
      // The braces clear the record, so the kinds without indices keep an empty index range.
      GSceneCollision mesh{};
      mesh.name = w.Name("l" + std::to_string(kind));
      mesh.kind = kind;
      // Minimum corner first, then maximum. All three kinds get this box, which also covers the
      // square (1..2) x (1..2) that the L leaves empty.
      const float box[6] = {0, 0, 0, 2, 2, 0};
      std::copy(box, box + 6, mesh.box);
      // Kind 1 has no indices, so its corners are written out triangle by triangle, 12 positions
      // instead of 6.
      if (kind == 1) {
        std::vector<GSceneVec3> list;
        for (std::uint16_t i : triangles) list.push_back(corners[i]);
        mesh.positions = w.AddVec3s(list);
      } else {
        mesh.positions = w.AddVec3s(corners);
      }
      if (kind == 2) {
        // The range is taken around the loop that adds the indices: first is the count before it
        // and end the count after it, one past the last index.
        mesh.indices.first = w.Count(kGSceneCollisionIndices);
        for (std::uint16_t i : triangles) w.Add(kGSceneCollisionIndices, i);
        mesh.indices.end = w.Count(kGSceneCollisionIndices);
      }
      w.Add(kGSceneCollisions, mesh);
    }
    mFolder = mTemp.File("shapes");
    CreateDirectoryRecursive(mFolder + "/");
    WriteFileText(mFolder + "/shapes.gscene", w.Bytes());
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mFolder));
  }
  void TearDown() override {
    ControlTest::TearDown();  // the objects let go of the scene first
    cResourceManager::Instance()->CloseContainer(mFolder);
  }
  // An object scaled by 100 with its corner at (x, y), colliding with the mesh.
  cGameObject* Shape(const char* mesh, float x, float y, cGameObject* parent = nullptr, float scale = 100.0f) {
    auto* object = new cGameObject(cNameId(mesh), parent ? parent : scene->GetRoot());
    cMatrix local;
    local.SetTranslationScale(cVector3(x, y, 0), cVector3(scale, scale, 1));
    object->SetLocalMatrix(local);
    object->GetProperties().Get("collision").SetString(std::string("shapes.") + mesh);
    // The hit test needs the new world matrix, and no scene update runs between creating the
    // object and testing it.
    object->UpdateHierarchy(true, true);
    return object;
  }
  // The pointer is moved first because the hit test takes its position from the scene, not from an
  // argument.
  bool HitAt(cGameObject* object, float x, float y) {
    PointAt(x, y);
    return HitTestObject(object);
  }

  TempFolder mTemp;
  std::string mFolder;
};

TEST_F(Picking, LShapeMissesItsEmptyCornerUnlessBoundsOnly) {
  struct Point {
    float x, y;
    bool inL;
  };
  // With the corner at 200 and a scale of 100, (350, 350) is (1.5, 1.5) in the mesh: inside the
  // box but in the L's empty corner. At x 450 it is 2.5, outside both.
  const Point points[] = {{250, 250, true}, {350, 250, true}, {250, 350, true}, {350, 350, false}, {450, 250, false}};
  cGameObject* box = Shape("l0", 200, 200);
  cGameObject* list = Shape("l1", 200, 200);
  cGameObject* indexed = Shape("l2", 200, 200);
  ASSERT_NE(indexed->GetCollisionHandle()->mesh, nullptr);
  // The bounds stay in the mesh's own units; the object's scale of 100 is not in them.
  EXPECT_EQ(indexed->GetCollisionShape().localBounds.max.y, 2.0f);
  for (const Point& p : points) {
    const bool inBox = p.x < 400;
    EXPECT_EQ(HitAt(box, p.x, p.y), inBox) << p.x << "," << p.y;
    EXPECT_EQ(HitAt(list, p.x, p.y), p.inL) << p.x << "," << p.y;
    EXPECT_EQ(HitAt(indexed, p.x, p.y), p.inL) << p.x << "," << p.y;
  }
}

TEST_F(Picking, ScalingTheObjectScalesItsHitArea) {
  cGameObject* shape = Shape("l2", 200, 200);
  // At scale 100 this point is x 3 in the mesh, past its width of 2; at scale 200 it becomes (1.5,
  // 0.25), inside the lower arm.
  EXPECT_FALSE(HitAt(shape, 500, 250));
  cMatrix local;
  local.SetTranslationScale(cVector3(200, 200, 0), cVector3(200, 200, 1));
  shape->SetLocalMatrix(local);
  shape->UpdateHierarchy(true, true);
  EXPECT_TRUE(HitAt(shape, 500, 250));
  EXPECT_FALSE(HitAt(shape, 500, 500));
  // The ray still belongs to the last point tested: (500 - 200) / 200 = 1.5 on both axes.
  const cRay ray = shape->GetLocalPickRay();
  EXPECT_FLOAT_EQ(ray.origin.x, 1.5f);
  EXPECT_FLOAT_EQ(ray.origin.y, 1.5f);
}

TEST_F(Picking, UnknownCollisionLeavesTheShapeAndFreshObjectsAreNeverHit) {
  auto* fresh = new cGameObject(cNameId("fresh"), scene->GetRoot());
  EXPECT_FALSE(HitAt(fresh, 0, 0));
  cGameObject* shape = Shape("l2", 200, 200);
  const GSceneCollision* mesh = shape->GetCollisionShape().mesh;
  // First an unknown mesh in a known file, then an unknown file: either way the shape keeps the
  // mesh it had.
  shape->GetProperties().Get("collision").SetString("shapes.no_such_mesh");
  EXPECT_EQ(shape->GetCollisionShape().mesh, mesh);
  shape->GetProperties().Get("collision").SetString("no_such_scene.l0");
  EXPECT_EQ(shape->GetCollisionShape().mesh, mesh);
  EXPECT_FALSE(HitAt(shape, 350, 350));  // still the L's triangles
  EXPECT_TRUE(HitAt(shape, 250, 250));
}

TEST_F(Picking, TreeTestSkipsHiddenAndDisabledChildren) {
  auto* parent = new cGameObject(cNameId("parent"), scene->GetRoot());
  cGameObject* child = Shape("l2", 200, 200, parent);
  cGameObject* grandchild = Shape("l2", 5, 0, child, 1.0f);  // the L again, beside it
  PointAt(250, 250);
  // The parent has no collision of its own, so only the test that walks down to its children can
  // succeed.
  EXPECT_FALSE(HitTestObject(parent));
  EXPECT_TRUE(HitTestObjectTree(parent));
  child->SetVisible(false);
  EXPECT_FALSE(HitTestObjectTree(parent));
  child->SetVisible(true);
  child->SetEnabled(false);
  EXPECT_FALSE(HitTestObjectTree(parent));
  child->SetEnabled(true);
  PointAt(750, 250);  // only the grandchild's L: (200 + 500) + 50
  EXPECT_FALSE(HitTestObject(child));
  EXPECT_TRUE(HitTestObjectTree(parent));
  // The child is still visible and enabled but is not under the pointer, so with the grandchild
  // hidden nothing is left to hit.
  grandchild->SetVisible(false);
  EXPECT_FALSE(HitTestObjectTree(parent));
}

// A geometry's model is its geometry until a collision mesh replaces it; the camera
// object's input step aims the scene's pick ray through the mouse.
class ModelPicking : public GraphicsTest {};

TEST_F(ModelPicking, ModelTrianglesDecideAndCameraWritesThePickRay) {
  ASSERT_TRUE(CreateDevice());
  // The injected cursor and focus are not held by the fixture, so the test sets them here and
  // again at its end.
  platform::ResetInputForTests();
  platform::SetTestFocus(1);
  cGameScene* scene = cGameScene::Instance();
  ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(VELMORA_SOURCE_DIR "/data/game_pack/models"));
  auto* picture = new cGeometry(cNameId("picture"), scene->GetRoot());
  cMatrix local;
  local.SetTranslationScale(cVector3(300, 300, 0), cVector3(100, 100, 1));
  picture->SetLocalMatrix(local);
  picture->GetProperties().Get("model").SetString("samples.quad");
  scene->Update(0.0f);
  cCameraObject* camera = scene->GetDefaultCamera();
  ASSERT_NE(camera, nullptr);

  // The default camera shows the virtual screen one to one, y up, rows from the top.
  struct Mouse {
    float x, y;
    bool hit;
  };
  // Clicks 40 units from the quad's centre hit and those 60 or more away miss, which fits a side
  // of 100 around (300, 300).
  const Mouse clicks[] = {{300, 768 - 300, true}, {340, 768 - 260, true}, {360, 768 - 300, false}, {300, 768 - 200, false}};
  for (const Mouse& m : clicks) {
    // The order matters: the input takes in the cursor, ProcessInput lets the camera write the
    // pick ray from it, and only then does the hit test see this click.
    platform::InjectCursorPosition(m.x, m.y);
    cWin32Input::Instance()->Update(0.0f);
    scene->ProcessInput();
    const cRay& ray = scene->GetPickRay();
    EXPECT_NEAR(ray.origin.x, m.x, 1.0f);
    EXPECT_NEAR(ray.origin.y, 768 - m.y, 1.0f);
    EXPECT_EQ(HitTestObject(picture), m.hit) << m.x << "," << m.y;
  }
  picture->GetProperties().Get("collision").SetString("samples.l_shape");
  // The first click hit the model's triangles at this same point, so a miss now shows that the
  // collision mesh has taken their place.
  platform::InjectCursorPosition(300, 768 - 300);  // inside the quad, outside the L's box
  cWin32Input::Instance()->Update(0.0f);
  scene->ProcessInput();
  EXPECT_FALSE(HitTestObject(picture));
  platform::ResetInputForTests();
  platform::SetTestFocus(-1);
}

}  // namespace
