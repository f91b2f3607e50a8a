/*
 * Pins down the order and the cut of the render list before drawing. The RenderList tests fill a
 * vector of items by hand and pass it to the static SortAndCut, so they need no live scene.
 * SceneCollect covers the step before that: it builds a small tree under the scene's root, runs
 * Update and then Render, and reads back the list the scene gathered.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"

namespace {

cMatrix At(float x, float y, float z) {
  cMatrix m;
  m.SetTranslation(cVector3(x, y, z));
  return m;
}

// Loose objects with a key and a depth, refreshed so their world matrices are current.
class RenderList : public ::testing::Test {
 protected:
  // The item gets a null context, so these tests show that sorting and cutting work from the
  // object alone. Items are appended in creation order, which is the order ties are compared with.
  cGameObject* Add(const char* name, int key, float z, bool renderTop = false) {
    auto* object = new cGameObject(cNameId(name), &root);
    object->SetSortKey(key, false);
    object->SetLocalMatrix(At(0, 0, z));
    if (renderTop) object->SetFlags(cGameObject::kRenderTop, true);
    root.UpdateHierarchy(false, false);
    items.push_back({nullptr, object});
    return object;
  }
  std::vector<cGameObject*> Objects() const {
    std::vector<cGameObject*> objects;
    for (const cRenderItem& item : items) objects.push_back(item.object);
    return objects;
  }

  cGameObject root{cNameId("root"), nullptr};
  std::vector<cRenderItem> items;
};

TEST_F(RenderList, SortsByKeyFirstThenFartherFirst) {
  cGameObject* nearKey1 = Add("near_key1", 1, 10);
  cGameObject* farKey0 = Add("far_key0", 0, 500);
  cGameObject* nearKey0 = Add("near_key0", 0, 20);
  cGameObject* farKey1 = Add("far_key1", 1, 900);
  cGameObject* negative = Add("negative", -3, 0);
  cGameScene::SortAndCut(items);
  // Key -3 leads although its depth is 0. Within key 0 depth 500 precedes 20, and within key 1
  // depth 900 precedes 10.
  EXPECT_EQ(Objects(), (std::vector<cGameObject*>{negative, farKey0, nearKey0, farKey1, nearKey1}));
}

TEST_F(RenderList, EqualKeyAndDepthKeepTreeOrder) {
  // Enough items for the sort to partition rather than insert.
  std::vector<cGameObject*> byKey[3];
  // (i * 7) % 3 runs 0, 1, 2, 0, ... so neighbours never share a key, and the groups end with 67,
  // 67 and 66 objects. Names and depths are equal, so only the pointers reveal a swapped pair.
  for (int i = 0; i < 200; ++i) byKey[(i * 7) % 3].push_back(Add("same", (i * 7) % 3, 5.0f));
  cGameScene::SortAndCut(items);
  std::vector<cGameObject*> expected;
  for (const auto& group : byKey) expected.insert(expected.end(), group.begin(), group.end());
  EXPECT_EQ(Objects(), expected);
}

TEST_F(RenderList, DrawingStartsAtLastRenderTopObject) {
  std::vector<cGameObject*> objects;
  // Keys equal the creation index, so sorting moves nothing. The cut falls at object 7, and the
  // earlier flagged object 3 is dropped with the rest.
  for (int i = 0; i < 10; ++i) objects.push_back(Add("item", i, 0, i == 3 || i == 7));
  cGameScene::SortAndCut(items);
  EXPECT_EQ(Objects(), (std::vector<cGameObject*>{objects[7], objects[8], objects[9]}));
}

TEST_F(RenderList, RenderTopAsFirstItemKeepsEverything) {
  std::vector<cGameObject*> objects;
  for (int i = 0; i < 4; ++i) objects.push_back(Add("item", i, 0, i == 0));
  cGameScene::SortAndCut(items);
  EXPECT_EQ(Objects(), objects);
}

TEST_F(RenderList, WithoutRenderTopNothingIsDropped) {
  for (int i = 0; i < 4; ++i) Add("item", 3 - i, 0);
  cGameScene::SortAndCut(items);
  EXPECT_EQ(items.size(), 4u);
}

class SceneCollect : public ::testing::Test {
 protected:
  void SetUp() override {
    // A scene left by an earlier test would bring its objects along; deleting it makes Instance()
    // start afresh.
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    scene = cGameScene::Instance();
  }
  void TearDown() override {
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
  }
  cGameScene* scene = nullptr;
};

TEST_F(SceneCollect, AlwaysDrawnObjectsAreCollectedUnderDefaultCameraSkippingHiddenSubtrees) {
  cGameObject* root = scene->GetRoot();
  auto* plain = new cGameObject(cNameId("plain"), root);  // neither visual nor flag 0x200
  auto* drawn = new cGameObject(cNameId("drawn"), plain);
  auto* hidden = new cGameObject(cNameId("hidden"), root);
  auto* underHidden = new cGameObject(cNameId("under_hidden"), hidden);
  auto* second = new cGameObject(cNameId("second"), root);
  for (cGameObject* object : {drawn, hidden, underHidden, second})
    object->SetFlags(cGameObject::kAlwaysDrawn, true);
  // under_hidden is not hidden itself and carries the draw flag, so its absence shows that the
  // whole subtree is skipped.
  hidden->SetVisible(false);
  // Created last but expected first: the key outranks tree order.
  second->SetSortKey(-1, false);
  scene->Update(0.0f);
  scene->Render();
  const std::vector<cRenderItem>& list = scene->GetRenderList();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].object, second);
  EXPECT_EQ(list[1].object, drawn);
  // Both come after the default camera: its context is in force for them.
  for (const cRenderItem& item : list) {
    ASSERT_NE(item.context, nullptr);
    EXPECT_EQ(item.context->camera, &scene->GetDefaultCamera()->GetCamera());
  }
}

}  // namespace
