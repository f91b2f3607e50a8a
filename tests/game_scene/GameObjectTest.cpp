/*
 * Checks the base object of the scene tree: inherited state, transforms, lookup, events, updates,
 * properties and ownership. Setters change an object's own values, while in-tree flags, effective
 * colours and world matrices are read after UpdateHierarchy on the root has carried the changes
 * down. Parents own their children, so most tests keep the root on the stack and create the rest
 * with new. Update is a separate walk, which also removes children flagged for deletion.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basic/source/win32/cNameTable.h"
#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cCollisionHandle.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cVisual.h"
#include "support/LogCapture.h"

namespace {

// Starts from a default cMatrix, which has to be the identity for the result to be a pure
// translation.
cMatrix Translation(float x, float y, float z) {
  cMatrix m;
  m.SetTranslation(cVector3(x, y, z));
  return m;
}

// Reads both matrices as sixteen consecutive floats, so it depends on cMatrix holding nothing
// before or between its elements. The tolerance is absolute and absorbs rounding from products and
// inverses.
void ExpectMatrixNear(const cMatrix& a, const cMatrix& b) {
  const float* pa = reinterpret_cast<const float*>(&a);
  const float* pb = reinterpret_cast<const float*>(&b);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(pa[i], pb[i], 1e-4f) << "element " << i;
}

// Records its deletion (and the order of deletions) into a shared list.
struct DeleteLog {
  std::vector<std::string> names;
  // The name is read while the event is firing, so it must still be valid at that point of the
  // deletion. The connect test also uses this as an ordinary click handler.
  void OnDelete(cGameObject* object) { names.push_back(object->GetName().GetString()); }
};

// With no parent to inherit from, the refresh sets both in-tree flags again although they were
// cleared by hand and the object's own bits are off. Hiding a root therefore does not hide it in
// the tree.
TEST(GameObject, ParentlessObjectIsEffectivelyVisibleAndEnabledEvenWhenOwnBitsAreClear) {
  cGameObject object(cNameId("loose"), nullptr);
  object.SetVisible(false);
  object.SetEnabled(false);
  object.SetFlags(cGameObject::kVisibleInTree | cGameObject::kEnabledInTree, false);
  object.UpdateHierarchy(false, false);
  EXPECT_TRUE(object.IsVisibleInTree());
  EXPECT_TRUE(object.IsEnabledInTree());
  EXPECT_FALSE(object.IsVisible());
}

TEST(GameObject, HidingParentClearsVisibleInTreeOnSubtreeAtNextRefresh) {
  cGameObject root(cNameId("root"), nullptr);
  auto* parent = new cGameObject(cNameId("parent"), &root);
  auto* child = new cGameObject(cNameId("child"), parent);
  auto* grandchild = new cGameObject(cNameId("grandchild"), child);
  parent->SetVisible(false);
  EXPECT_TRUE(grandchild->IsVisibleInTree());  // not before the refresh
  // The refresh starts at the root and takes the parent's hidden state down through two levels.
  // The descendants' own bits stay set, so showing the parent again is enough to bring them back.
  root.UpdateHierarchy(false, false);
  EXPECT_FALSE(parent->IsVisibleInTree());
  EXPECT_FALSE(child->IsVisibleInTree());
  EXPECT_FALSE(grandchild->IsVisibleInTree());
  EXPECT_TRUE(child->IsVisible());
  EXPECT_TRUE(grandchild->IsVisible());
  // Visibility and enabling travel separately: after one refresh the grandchild is visible again
  // but disabled through its parent.
  child->SetEnabled(false);
  parent->SetVisible(true);
  root.UpdateHierarchy(false, false);
  EXPECT_TRUE(grandchild->IsVisibleInTree());
  EXPECT_FALSE(grandchild->IsEnabledInTree());
  EXPECT_TRUE(grandchild->IsEnabled());
}

// The object's own bit switches at once, while kVisibilityChanged stays up only until a refresh
// consumes it. Setting the value it already has must not raise the flag.
TEST(GameObject, SetVisibleMarksOnlyAChangeUntilTheNextRefresh) {
  cGameObject root(cNameId("root"), nullptr);
  auto* object = new cGameObject(cNameId("object"), &root);
  auto changed = [&] { return object->HasFlags(cGameObject::kVisibilityChanged); };
  object->SetVisible(true);
  EXPECT_FALSE(changed()) << "already visible";
  object->SetVisible(false);
  EXPECT_TRUE(changed());
  EXPECT_FALSE(object->IsVisible());
  root.UpdateHierarchy(false, false);
  EXPECT_FALSE(changed()) << "the refresh took the change";
  object->SetVisible(false);
  EXPECT_FALSE(changed()) << "already hidden";
  object->SetVisible(true);
  EXPECT_TRUE(changed());
  EXPECT_TRUE(object->IsVisible());
}

TEST(GameObject, AMatrixWrittenDirectlyIsTakenWhenMarkedChanged) {
  cGameObject root(cNameId("root"), nullptr);
  auto* object = new cGameObject(cNameId("object"), &root);
  root.UpdateHierarchy(false, false);
  // Writing the field bypasses the setter, so the refresh does not notice and keeps the cached
  // world matrix, here still the identity. MarkChanged is what makes the next refresh recompute
  // it, together with the inverse.
  object->GetTransform().local = Translation(5, 6, 7);
  root.UpdateHierarchy(false, false);
  ExpectMatrixNear(object->GetWorldMatrix(), cMatrix());
  object->GetTransform().MarkChanged();
  root.UpdateHierarchy(false, false);
  ExpectMatrixNear(object->GetWorldMatrix(), Translation(5, 6, 7));
  ExpectMatrixNear(object->GetInverseWorldMatrix(), Translation(-5, -6, -7));
}

TEST(GameObject, EffectiveColourIsComponentMinimumWithParent) {
  cGameObject parent(cNameId("parent"), nullptr);
  auto* child = new cGameObject(cNameId("child"), &parent);
  parent.SetColor(cColor(1.0f, 0.5f, 1.0f, 1.0f));
  child->SetColor(cColor(0.2f, 1.0f, 1.0f, 0.5f));
  parent.UpdateHierarchy(false, false);
  // Component by component the smaller value wins: red 0.2 and alpha 0.5 come from the child,
  // green 0.5 from the parent.
  EXPECT_EQ(child->GetEffectiveColor(), cColor(0.2f, 0.5f, 1.0f, 0.5f));
  // A change of the parent's colour alone reaches the child.
  parent.SetColor(cColor(0.1f, 1.0f, 1.0f, 1.0f));
  parent.UpdateHierarchy(false, false);
  EXPECT_EQ(child->GetEffectiveColor(), cColor(0.1f, 1.0f, 1.0f, 0.5f));
}

// An override is one more colour in the component minimum and is inherited like the object's own.
// Alpha 0.25 on the parent thus beats the child's 0.8, while the child's red of 0.2 stays.
TEST(GameObject, ColourOverrideFadesSubtreeAndClearingRestores) {
  cGameObject parent(cNameId("parent"), nullptr);
  auto* child = new cGameObject(cNameId("child"), &parent);
  auto* grandchild = new cGameObject(cNameId("grandchild"), child);
  child->SetColor(cColor(0.2f, 1.0f, 1.0f, 0.8f));
  parent.SetColorOverride(cColor(1.0f, 1.0f, 1.0f, 0.25f));
  parent.UpdateHierarchy(false, false);
  EXPECT_TRUE(parent.HasFlags(cGameObject::kColorOverride));
  EXPECT_EQ(parent.GetEffectiveColor(), cColor(1.0f, 1.0f, 1.0f, 0.25f));
  EXPECT_EQ(child->GetEffectiveColor(), cColor(0.2f, 1.0f, 1.0f, 0.25f));
  EXPECT_EQ(grandchild->GetEffectiveColor(), cColor(0.2f, 1.0f, 1.0f, 0.25f));
  // The override never raises a colour below it.
  child->SetColorOverride(cColor(0.5f, 0.5f, 1.0f, 1.0f));
  parent.UpdateHierarchy(false, false);
  EXPECT_EQ(grandchild->GetEffectiveColor(), cColor(0.2f, 0.5f, 1.0f, 0.25f));

  // Overrides are kept apart from the objects' own colours, so clearing them brings back the
  // child's alpha of 0.8 with nothing to restore by hand.
  parent.ClearColorOverride();
  child->ClearColorOverride();
  parent.UpdateHierarchy(false, false);
  EXPECT_FALSE(parent.HasColorOverride());
  EXPECT_EQ(parent.GetEffectiveColor(), cColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(grandchild->GetEffectiveColor(), cColor(0.2f, 1.0f, 1.0f, 0.8f));
}

// One is the neutral value of a minimum over components no greater than one, so a white override
// may stay set without changing what is shown.
TEST(GameObject, OpaqueWhiteOverrideChangesNothing) {
  cGameObject parent(cNameId("parent"), nullptr);
  auto* child = new cGameObject(cNameId("child"), &parent);
  parent.SetColor(cColor(0.3f, 0.6f, 0.9f, 0.7f));
  child->SetColor(cColor(0.5f, 0.5f, 0.5f, 1.0f));
  parent.UpdateHierarchy(false, false);
  const cColor before = child->GetEffectiveColor();
  parent.SetColorOverride(cColor(1.0f, 1.0f, 1.0f, 1.0f));
  child->SetColorOverride(cColor(1.0f, 1.0f, 1.0f, 1.0f));
  parent.UpdateHierarchy(false, false);
  EXPECT_EQ(parent.GetEffectiveColor(), cColor(0.3f, 0.6f, 0.9f, 0.7f));
  EXPECT_EQ(child->GetEffectiveColor(), before);
}

TEST(GameObject, WorldMatrixFollowsParentAndMovingKeepsLocalMatrix) {
  cGameObject root(cNameId("root"), nullptr);
  auto* a = new cGameObject(cNameId("a"), &root);
  auto* b = new cGameObject(cNameId("b"), &root);
  a->SetLocalMatrix(Translation(10, 0, 0));
  b->SetLocalMatrix(Translation(0, 20, 0));
  auto* child = new cGameObject(cNameId("child"), a);
  child->SetLocalMatrix(Translation(1, 2, 3));
  root.UpdateHierarchy(false, false);
  ExpectMatrixNear(child->GetWorldMatrix(), Translation(11, 2, 3));

  // Changing the parent keeps the local matrix, so the object jumps in the world: x falls from 10
  // + 1 to 1, and y rises from 2 to 20 + 2 at the next refresh.
  child->SetParent(b);
  ExpectMatrixNear(child->GetLocalMatrix(), Translation(1, 2, 3));
  root.UpdateHierarchy(false, false);
  ExpectMatrixNear(child->GetWorldMatrix(), Translation(1, 22, 3));

  // A parent that moves carries the cached child along.
  b->SetLocalMatrix(Translation(0, 30, 5));
  root.UpdateHierarchy(false, false);
  ExpectMatrixNear(child->GetWorldMatrix(), Translation(1, 32, 8));
}

TEST(GameObject, SetWorldMatrixUnderTranslatedParentGivesSameWorldAfterRefresh) {
  cGameObject parent(cNameId("parent"), nullptr);
  parent.SetLocalMatrix(Translation(100, -50, 7));
  auto* child = new cGameObject(cNameId("child"), &parent);
  // Brings the parent's world matrix up to date before a world position is converted into the
  // parent's space.
  parent.UpdateHierarchy(false, false);
  cMatrix wanted = Translation(3, 4, 5);
  child->SetWorldMatrix(wanted);
  // The local matrix is the wanted world matrix with the parent's taken out: 3 - 100 = -97, 4 + 50
  // = 54 and 5 - 7 = -2. It changes at once, before the refresh.
  ExpectMatrixNear(child->GetLocalMatrix(), Translation(-97, 54, -2));
  parent.UpdateHierarchy(false, false);
  ExpectMatrixNear(child->GetWorldMatrix(), wanted);
}

TEST(GameObject, FindersFollowListOrderAndPaths) {
  cGameObject root(cNameId("root"), nullptr);
  auto* first = new cGameObject(cNameId("twin"), &root);
  auto* second = new cGameObject(cNameId("twin"), &root);
  auto* inner = new cGameObject(cNameId("inner"), second);
  auto* deep = new cGameObject(cNameId("deep"), inner);
  deep->SetMarkerId(cNameId("mark_deep"));
  second->SetMarkerId(cNameId("mark_twin"));
  // Created last but placed under the first twin, so finding it shows that tree order decides and
  // not the order of creation.
  auto* marked = new cGameObject(cNameId("marked"), first);
  marked->SetMarkerId(cNameId("mark_deep"));

  EXPECT_EQ(root.FindChild("twin"), first);
  // FindChild looks at direct children only, and "inner" is one level further down.
  EXPECT_EQ(root.FindChild("inner"), nullptr);
  EXPECT_EQ(root.FindChildById(cNameId("twin")), first);
  // Depth first: the first twin's subtree comes before the second twin.
  EXPECT_EQ(root.FindDescendantByMarker("mark_deep"), marked);
  EXPECT_EQ(root.FindDescendantByMarker("mark_twin"), second);
  EXPECT_EQ(root.FindDescendantByMarker("mark_none"), nullptr);
  EXPECT_EQ(second->FindByPath("inner\\deep"), deep);
  EXPECT_EQ(root.FindByPath("twin\\inner"), nullptr);  // the first twin has no "inner"
  EXPECT_EQ(second->FindByPath("inner\\missing"), nullptr);
}

TEST(GameObject, FindNumberedChildrenStopsAtFirstGap) {
  cGameObject root(cNameId("root"), nullptr);
  auto* n0 = new cGameObject(cNameId("nail_0"), &root);
  auto* n1 = new cGameObject(cNameId("nail_1"), &root);
  // Lies beyond the missing nail_2, so a search counting up from 0 never reaches it.
  new cGameObject(cNameId("nail_3"), &root);
  std::vector<cGameObject*> found;
  root.FindNumberedChildren(found, "nail_", 0);
  EXPECT_EQ(found, (std::vector<cGameObject*>{n0, n1}));
  found.clear();
  const int names = cNameTable::Instance()->Count();
  root.FindNumberedChildren(found, "never_interned_prefix_", 0);
  EXPECT_TRUE(found.empty());
  // Looking for nail_2 and the missing prefix interned nothing.
  root.FindNumberedChildren(found, "nail_", 0);
  EXPECT_EQ(cNameTable::Instance()->Count(), names);
}

// An event holds one handler per object, and connecting again replaces it. An empty delegate
// disconnects it, and firing an event without a handler does nothing.
TEST(GameObject, SecondConnectReplacesFirstHandler) {
  cGameObject object(cNameId("button"), nullptr);
  DeleteLog first, second;
  cNameId click("on_click");
  object.Connect(click, MakeDelegate(&first, &DeleteLog::OnDelete));
  object.Connect(click, MakeDelegate(&second, &DeleteLog::OnDelete));
  object.FireEvent(click);
  EXPECT_TRUE(first.names.empty());
  EXPECT_EQ(second.names.size(), 1u);
  object.Connect(click, cObjectDelegatePtr());
  object.FireEvent(click);
  object.FireEvent(cNameId("on_nothing"));
  EXPECT_EQ(second.names.size(), 1u);
}

// The parent's event fires before its children are deleted, so its handler runs while they still
// exist. The children then go from last to first.
TEST(GameObject, DeletingParentFiresParentFirstThenChildrenLastFirst) {
  DeleteLog log;
  auto* parent = new cGameObject(cNameId("parent"), nullptr);
  for (const char* name : {"c0", "c1", "c2"}) {
    auto* child = new cGameObject(cNameId(name), parent);
    child->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(&log, &DeleteLog::OnDelete));
  }
  parent->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(&log, &DeleteLog::OnDelete));
  delete parent;
  EXPECT_EQ(log.names, (std::vector<std::string>{"parent", "c2", "c1", "c0"}));
}

TEST(GameObject, ParentUpdateDeletesFlaggedChildEvenWhenHidden) {
  // Declared before the parent so that it is destroyed after it and can still take events from the
  // parent's destructor.
  DeleteLog log;
  cGameObject parent(cNameId("parent"), nullptr);
  auto* doomed = new cGameObject(cNameId("doomed"), &parent);
  auto* kept = new cGameObject(cNameId("kept"), &parent);
  doomed->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(&log, &DeleteLog::OnDelete));
  // Hidden children are skipped by the update walk, but the check for kDeleteLater must not depend
  // on that, or a hidden object would never go away.
  doomed->SetVisible(false);
  doomed->SetFlags(cGameObject::kDeleteLater, true);
  parent.Update(0.1f);
  EXPECT_EQ(log.names, std::vector<std::string>{"doomed"});
  EXPECT_EQ(parent.GetChildren(), std::vector<cGameObject*>{kept});
}

// Counts its updates; may change its parent's children list while updated.
class UpdateProbe : public cGameObject {
 public:
  // The log is only borrowed and has to outlive the probe.
  UpdateProbe(const char* name, cGameObject* parent, std::vector<std::string>* log)
      : cGameObject(cNameId(name), parent), mLog(log) {}
  void Update(float dt) override {
    // Logged before the base call, which goes on to the children, so a parent's name comes ahead
    // of theirs.
    mLog->push_back(GetName().GetString());
    if (spawnSibling) {
      // Cleared first so that one request makes one sibling. The new object joins the list that
      // the parent is walking at this very moment.
      spawnSibling = false;
      new cGameObject(cNameId("spawned"), GetParent());
    }
    cGameObject::Update(dt);
  }
  bool spawnSibling = false;

 private:
  std::vector<std::string>* mLog;
};

TEST(GameObject, UpdateVisitsVisibleChildrenAndStopsWhenListChanges) {
  std::vector<std::string> log;
  cGameObject root(cNameId("root"), nullptr);
  auto* a = new UpdateProbe("a", &root, &log);
  auto* hidden = new UpdateProbe("hidden", &root, &log);
  new UpdateProbe("inner", hidden, &log);
  new UpdateProbe("b", &root, &log);
  auto* c = new UpdateProbe("c", &root, &log);
  hidden->SetVisible(false);
  root.Update(0.0f);
  // Neither "hidden" nor "inner" appears: an invisible child is skipped with its whole subtree.
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));

  log.clear();
  a->spawnSibling = true;
  root.Update(0.0f);
  // The spawned sibling changed the list during the walk, so the parent stops after "a", and "b"
  // and "c" miss this update. The spawned object is no probe and would not log.
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  (void)c;
}

TEST(GameObject, BaseProperties) {
  cGameObject object(cNameId("props"), nullptr);
  cPropertyRef sort = object.GetProperties().Get("sort");
  ASSERT_TRUE(sort);
  sort.SetString("42");
  EXPECT_EQ(object.GetSortKey(), 42);
  object.SetSortKey(-7, false);
  EXPECT_EQ(sort.ToString(), "-7");

  cPropertyRef top = object.GetProperties().Get("render_top");
  ASSERT_TRUE(top);
  top.SetString("true");
  EXPECT_TRUE(object.GetFlags() & cGameObject::kRenderTop);
  top.SetString("false");
  EXPECT_FALSE(object.GetFlags() & cGameObject::kRenderTop);

  cPropertyRef motion = object.GetProperties().Get("motion");
  ASSERT_TRUE(motion);
  // The text is split at the dot into a pair of names, and setting it creates the motion player
  // and registers it as an animatable.
  motion.SetString("door.open");
  ASSERT_NE(object.GetMotionPlayer(), nullptr);
  EXPECT_EQ(object.GetMotionPlayer()->GetMotion(), cNameIdPair(cNameId("door"), cNameId("open")));
  EXPECT_EQ(object.GetAnimationController().GetAnimatables().size(), 1u);
  motion.SetString("door.close");
  // A second motion reuses the registered player; another entry would mean two players driving one
  // object.
  EXPECT_EQ(object.GetAnimationController().GetAnimatables().size(), 1u);
  // Filled with names beforehand so the check can tell that reading the property overwrites the
  // pair with an unset one.
  cNameIdPair read(cNameId("x"), cNameId("y"));
  motion->GetValue(&read);
  EXPECT_FALSE(read.IsSet());

  object.GetProperties().Get("collision").SetString("walls.hit");
  ASSERT_NE(object.GetCollisionHandle(), nullptr);
  EXPECT_EQ(object.GetCollisionHandle()->source, cNameIdPair(cNameId("walls"), cNameId("hit")));
}

// The second argument decides whether descendants take the key too. The root's 5 stays with the
// root, while the child's 9 reaches the grandchild.
TEST(GameObject, SortKeyForWholeSubtree) {
  cGameObject root(cNameId("root"), nullptr);
  auto* child = new cGameObject(cNameId("child"), &root);
  auto* grandchild = new cGameObject(cNameId("grandchild"), child);
  root.SetSortKey(5, false);
  EXPECT_EQ(child->GetSortKey(), 0);
  child->SetSortKey(9, true);
  EXPECT_EQ(grandchild->GetSortKey(), 9);
  EXPECT_EQ(root.GetSortKey(), 5);
}

struct CountedVisual : cVisual {
  explicit CountedVisual(int* deleted) : mDeleted(deleted) {}
  // Counts through a pointer to the test's own variable, which therefore has to outlive the
  // visual.
  ~CountedVisual() override { ++*mDeleted; }
  void Draw() override {}
  int* mDeleted;
};

// The object owns its visual. Setting the same pointer again must not delete it, as the object
// would be left holding a destroyed visual. The inner block ends the object's life, which accounts
// for the second deletion.
TEST(GameObject, SetVisualDeletesPreviousOnlyWhenItDiffers) {
  int deleted = 0;
  {
    cGameObject object(cNameId("visual"), nullptr);
    auto* first = new CountedVisual(&deleted);
    object.SetVisual(first);
    object.SetVisual(first);
    EXPECT_EQ(deleted, 0);
    object.SetVisual(new CountedVisual(&deleted));
    EXPECT_EQ(deleted, 1);
  }
  EXPECT_EQ(deleted, 2);
}

TEST(GameObject, MoveChildReordersAndInvalidatesIteration) {
  cGameObject root(cNameId("root"), nullptr);
  auto* a = new cGameObject(cNameId("a"), &root);
  auto* b = new cGameObject(cNameId("b"), &root);
  // A finished walk leaves the iteration valid, which gives the test a known state before
  // MoveChild breaks it.
  root.Update(0.0f);
  EXPECT_TRUE(root.IsIterationValid());
  // True moves the child to the front of the list and false to the back. Reordering invalidates a
  // walk in progress just as adding a child does.
  root.MoveChild(b, true);
  EXPECT_EQ(root.GetChildren(), (std::vector<cGameObject*>{b, a}));
  EXPECT_FALSE(root.IsIterationValid());
  root.MoveChild(b, false);
  EXPECT_EQ(root.GetChildren(), (std::vector<cGameObject*>{a, b}));
  cGameObject stranger(cNameId("stranger"), nullptr);
  // An object that is not a child of this parent is ignored, so the list keeps its two entries.
  root.MoveChild(&stranger, true);
  EXPECT_EQ(root.GetChildren().size(), 2u);
}

TEST(GameObject, ParentInsideTheOwnSubtreeIsRefusedAndLogged) {
  LogCapture log;
  cGameObject root(cNameId("root"), nullptr);
  auto* window = new cGameObject(cNameId("window"), &root);
  auto* button = new cGameObject(cNameId("button"), window);
  auto* label = new cGameObject(cNameId("label"), button);
  // Tries the object itself, its child and its grandchild as the new parent. Accepting one would
  // close a loop cut off from the root, so the old parent stays and each attempt logs a message,
  // three in all.
  for (cGameObject* below : {window, button, label}) {
    window->SetParent(below);
    EXPECT_EQ(window->GetParent(), &root);
  }
  EXPECT_EQ(label->GetParent(), button);
  EXPECT_EQ(CountOf(log.Text(), "Object 'window' cannot become a child of its own subtree"), 3);
  // Moving down a level into another branch is still fine.
  auto* other = new cGameObject(cNameId("other"), &root);
  button->SetParent(other);
  EXPECT_EQ(button->GetParent(), other);
}

}  // namespace
