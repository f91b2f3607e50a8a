/*
 * Exercises the scene singleton through its public calls: input dispatch down the object tree, the
 * modal stack, and the queue that puts off reparenting and deletion until an update. The fixture
 * gives each test a new scene; the test then hangs objects under its root, calls ProcessInput or
 * Update, and compares a log or counter filled by probes and delegates. Parented objects belong to
 * the tree and die with the scene, so local structs bound to delete events must outlive it. Two
 * tests add a loader thread that queues while the main thread flushes, and a third joins its
 * loader before flushing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"
#include "resource_man/source/cResourceManager.h"
#include "support/HangBound.h"

namespace {

// Notes its pre-input hook and its input handler; consumes input when asked.
class InputProbe : public cGameObject {
 public:
  // The log is borrowed, not owned. It is a fixture member, and TearDown deletes the scene with
  // its probes before the fixture's members are destroyed.
  InputProbe(const char* name, cGameObject* parent, std::vector<std::string>* log)
      : cGameObject(cNameId(name), parent), mLog(log) {}
  // Both hooks write to the same vector with a prefix, so a single comparison checks which objects
  // were reached and how the two phases interleave.
  void PreInput() override { mLog->push_back("pre:" + GetName().GetString()); }
  // The return value steers the dispatch: true ends it, false lets the walk go on to the next
  // object.
  bool OnInput() override {
    mLog->push_back("input:" + GetName().GetString());
    // A new sibling: the children list of the object being walked changes.
    if (attachOnInput) new cGameObject(cNameId("attached"), GetParent());
    return consume;
  }
  // Read at the moment of the call, so a test can build the whole tree first and switch this on
  // just before ProcessInput.
  bool consume = false;
  bool attachOnInput = false;

 private:
  std::vector<std::string>* mLog;
};

// Each test starts from a fresh scene, as the program would at start-up.
class GameScene : public ::testing::Test {
 protected:
  // The scene is a singleton, so one left over from another test has to go first; otherwise
  // Instance would hand back the old tree, queue and modal stack.
  void SetUp() override {
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
    scene = cGameScene::Instance();
  }
  // Asks IsCreated instead of using the member, because some tests delete the scene themselves.
  void TearDown() override {
    if (cGameScene::IsCreated()) delete cGameScene::Peek();
  }
  // Set anew by SetUp. A test that deletes the scene sets this to null afterwards, so no stale
  // pointer stays behind.
  cGameScene* scene = nullptr;
  std::vector<std::string> log;
};

// The two object creators are looked up in the scene, but the one for scene resources in the
// resource manager. The size check is an ASSERT because the next line indexes the first child.
TEST_F(GameScene, StartsWithDefaultCameraAsFirstChildOfRoot) {
  cGameObject* root = scene->GetRoot();
  EXPECT_EQ(root->GetName(), cNameId("root"));
  ASSERT_EQ(root->GetChildren().size(), 1u);
  EXPECT_EQ(root->GetChildren()[0], scene->GetDefaultCamera());
  EXPECT_EQ(scene->GetDefaultCamera()->GetName(), cNameId("camera"));
  EXPECT_EQ(scene->GetDefaultCamera()->GetTypeId(), cNameId("camera"));
  EXPECT_STREQ(scene->GetTypeName(), "cGameScene");
  EXPECT_NE(scene->FindCreator(cNameId("object")), nullptr);
  EXPECT_NE(scene->FindCreator(cNameId("camera")), nullptr);
  EXPECT_NE(cResourceManager::Instance()->FindCreator(cNameId("resource_scene")), nullptr);
}

// Seven probes are built, yet three leave entries. The hidden and the disabled one drop out with
// their whole subtrees, and they miss the pre-input hook as well as the handler.
TEST_F(GameScene, InputReachesEveryVisibleEnabledObjectInPreOrder) {
  cGameObject* root = scene->GetRoot();
  auto* window = new InputProbe("window", root, &log);
  new InputProbe("ok", window, &log);
  auto* hidden = new InputProbe("hidden", window, &log);
  new InputProbe("under_hidden", hidden, &log);
  auto* disabled = new InputProbe("disabled", window, &log);
  new InputProbe("under_disabled", disabled, &log);
  new InputProbe("last", root, &log);
  // Both flags change after the children exist, and no Update runs before ProcessInput, so the
  // dispatch has to respect them without a refresh in between.
  hidden->SetVisible(false);
  disabled->SetEnabled(false);
  scene->ProcessInput();
  EXPECT_EQ(log, (std::vector<std::string>{"pre:window", "input:window", "pre:ok", "input:ok", "pre:last",
                                           "input:last"}));
}

// With a modal window on top, "outside" still gets its pre-input call but no input, while "inside"
// gets both because it is a descendant of the modal object.
TEST_F(GameScene, ModalWindowAloneReceivesInputButEveryObjectGetsPreInput) {
  cGameObject* root = scene->GetRoot();
  new InputProbe("outside", root, &log);
  auto* window = new InputProbe("window", root, &log);
  new InputProbe("inside", window, &log);
  window->SetModal(true);
  EXPECT_TRUE(window->GetFlags() & cGameObject::kModal);
  EXPECT_EQ(scene->GetModalTop(), window);
  scene->ProcessInput();
  EXPECT_EQ(log, (std::vector<std::string>{"pre:outside", "pre:window", "input:window", "pre:inside",
                                           "input:inside"}));

  log.clear();
  window->SetModal(false);
  EXPECT_FALSE(window->GetFlags() & cGameObject::kModal);
  EXPECT_EQ(scene->GetModalCount(), 0);
  scene->ProcessInput();
  // Three probes with two entries each make six: "outside" receives input again once the modal
  // stack is empty.
  EXPECT_EQ(log.size(), 6u);
}

// The third SetModal call repeats the first object. The count stays at 2, and "second" stays on
// top, so a repeated call neither adds an entry nor moves the old one up.
TEST_F(GameScene, ModalStackKeepsOneEntryPerObjectAndDestroyedWindowLeavesIt) {
  cGameObject* root = scene->GetRoot();
  auto* first = new cGameObject(cNameId("first"), root);
  auto* second = new cGameObject(cNameId("second"), root);
  first->SetModal(true);
  second->SetModal(true);
  first->SetModal(true);
  EXPECT_EQ(scene->GetModalCount(), 2);
  EXPECT_EQ(scene->GetModalTop(), second);
  // Deleted while still modal: the destruction itself must take the entry off the stack, or
  // GetModalTop would return a dangling pointer.
  delete second;
  EXPECT_EQ(scene->GetModalCount(), 1);
  EXPECT_EQ(scene->GetModalTop(), first);
}

// An object gets its pre-input hook and its handler together before the walk moves on. That is why
// consuming at "a" also spares "a_child" and "b" their pre-input call.
TEST_F(GameScene, FirstConsumingHandlerEndsDispatch) {
  cGameObject* root = scene->GetRoot();
  auto* a = new InputProbe("a", root, &log);
  new InputProbe("a_child", a, &log);
  new InputProbe("b", root, &log);
  a->consume = true;
  scene->ProcessInput();
  EXPECT_EQ(log, (std::vector<std::string>{"pre:a", "input:a"}));
}

TEST_F(GameScene, HandlerThatChangesChildrenEndsDispatchAsConsumed) {
  cGameObject* root = scene->GetRoot();
  auto* group = new cGameObject(cNameId("group"), root);
  auto* changer = new InputProbe("changer", group, &log);
  new InputProbe("after", group, &log);
  new InputProbe("later", root, &log);
  // The probe's own consume flag stays false, so the true that the group returns can come from
  // nothing but the changed children list.
  changer->attachOnInput = true;
  // The group walk ends at the change and reports the input as consumed.
  EXPECT_TRUE(group->DispatchInput(true));
  EXPECT_EQ(log, (std::vector<std::string>{"pre:changer", "input:changer"}));
}

TEST_F(GameScene, QueuedObjectIsChildOfParentWhenHandlerRuns) {
  cGameObject* root = scene->GetRoot();
  auto* parent = new cGameObject(cNameId("parent"), root);
  auto* loaded = new cGameObject(cNameId("loaded"), nullptr);
  // Notes the parent during the call. A check after Update could not tell whether the handler ran
  // before or after the reparenting.
  struct Handler {
    cGameObject* parentSeen = nullptr;
    int calls = 0;
    void Run(cGameObject* object) {
      parentSeen = object->GetParent();
      ++calls;
    }
  } handler;
  // Queueing alone changes nothing in the tree: until the update the object has no parent and the
  // action counts as one waiting entry.
  scene->QueueReparent(loaded, parent, MakeDelegate(&handler, &Handler::Run));
  EXPECT_EQ(loaded->GetParent(), nullptr);
  EXPECT_EQ(scene->GetQueuedCount(), 1);
  scene->Update(0.0f);
  EXPECT_EQ(handler.calls, 1);
  EXPECT_EQ(handler.parentSeen, parent);
  EXPECT_EQ(scene->GetQueuedCount(), 0);
  // Refreshed in the same update: the new child already has its effective flags.
  EXPECT_TRUE(loaded->IsVisibleInTree());
  // A further update with an empty queue shows that the action was removed when it ran, since the
  // call count stays at 1.
  scene->Update(0.0f);
  EXPECT_EQ(handler.calls, 1);
}

// The flush works on the actions that were waiting when it began. What a handler adds stays
// queued, here one entry, so a handler that queues again cannot prolong the flush it runs in.
TEST_F(GameScene, ActionQueuedByHandlerRunsAtNextUpdate) {
  cGameObject* root = scene->GetRoot();
  auto* first = new cGameObject(cNameId("first"), nullptr);
  auto* second = new cGameObject(cNameId("second"), nullptr);
  struct Chain {
    cGameScene* scene;
    cGameObject* root;
    cGameObject* second;
    void QueueSecond(cGameObject*) { scene->QueueReparent(second, root, cObjectDelegatePtr()); }
  } chain{scene, root, second};
  // The delegate is made from the address of a local, so the struct has to live through the update
  // that calls it.
  scene->QueueReparent(first, root, MakeDelegate(&chain, &Chain::QueueSecond));
  scene->Update(0.0f);
  EXPECT_EQ(first->GetParent(), root);
  EXPECT_EQ(second->GetParent(), nullptr);
  EXPECT_EQ(scene->GetQueuedCount(), 1);
  scene->Update(0.0f);
  EXPECT_EQ(second->GetParent(), root);
}

TEST_F(GameScene, DeleteLaterDetachesAndDeletesAtNextUpdate) {
  cGameObject* root = scene->GetRoot();
  auto* doomed = new cGameObject(cNameId("doomed"), root);
  bool deleted = false;
  struct Flag {
    bool* deleted;
    void Set(cGameObject*) { *deleted = true; }
  } flag{&deleted};
  // The delete event sets the flag through a pointer to a local, because the object itself may not
  // be touched to find out whether it is gone.
  doomed->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(&flag, &Flag::Set));
  scene->DeleteLater(doomed);
  EXPECT_FALSE(deleted);
  // Until the flush the object stays a normal child of the root and can still be found by name.
  EXPECT_NE(root->FindChild("doomed"), nullptr);
  scene->Update(0.0f);
  EXPECT_TRUE(deleted);
  EXPECT_EQ(root->FindChild("doomed"), nullptr);
}

TEST_F(GameScene, ObjectsQueuedFromAnotherThreadAttachOnMainThread) {
  cGameObject* root = scene->GetRoot();
  // Filled by the loader without a lock. The main thread reads it after join, which orders the
  // writes before the reads.
  std::vector<cGameObject*> built;
  std::thread loader([&] {
    for (int i = 0; i < 50; ++i) {
      // Built without a parent, so the loader never changes the live tree; the root's children
      // list is changed by the update on the main thread.
      auto* object = new cGameObject(cNameId("from_loader"), nullptr);
      new cGameObject(cNameId("part"), object);
      built.push_back(object);
      scene->QueueReparent(object, root, cObjectDelegatePtr());
    }
  });
  loader.join();
  scene->Update(0.0f);
  ASSERT_EQ(built.size(), 50u);
  for (cGameObject* object : built) EXPECT_EQ(object->GetParent(), root);
}

// A camera built by a loader queues the one shared refresh delegate; the main thread's
// flush drops its copies outside the scene lock while the loader makes new ones.
TEST_F(GameScene, CamerasBuiltOnALoaderWhileTheMainThreadFlushesShareTheirDelegateSafely) {
  // Atomic because the main thread polls it in its update loop while the loader writes it.
  std::atomic<bool> done{false};
  std::thread loader([&] {
    for (int i = 0; i < 300; ++i) {
      // Lives on the stack, so each camera is destroyed at the end of its turn, possibly while
      // requests it queued are still waiting. The loops make 300 times 100, or 30000, explicit
      // OnLoaded calls.
      cCameraObject camera(cNameId("loader_camera"), nullptr);
      // Loading again queues again: many queued copies in little time.
      for (int j = 0; j < 100; ++j) camera.OnLoaded();
    }
    done = true;
  });
  while (!done) scene->Update(0.0f);
  // The loader may queue its last requests after the loop's final flush has taken its batch. Hence
  // one more update after the join, before the queue is expected to be empty.
  loader.join();
  scene->Update(0.0f);
  EXPECT_EQ(scene->GetQueuedCount(), 0);
}

// A completion handler takes the resource manager's lock while a loader thread holds it
// and waits to queue: the flush must not hold the scene lock meanwhile.
TEST_F(GameScene, HandlersRunOutsideTheSceneLockSoALoaderHoldingResourcesCanQueue) {
  cGameObject* root = scene->GetRoot();
  std::promise<void> done;
  // A deadlock would hang the test run instead of failing it. This thread waits for the done
  // promise up to the bound, then prints the cause and ends the process.
  std::thread watchdog([finished = done.get_future()] {
    if (finished.wait_for(kHangBound) == std::future_status::ready) return;
    std::fprintf(stderr, "deadlock: the flush held the scene lock while its handler waited\n");
    // Leaves without running destructors or joining, which could not succeed while the other
    // threads are stuck.
    std::_Exit(1);
  });
  // One half of a forced interleaving. The handler signals that it runs, waits until the loader
  // holds the resource lock, then asks for that lock itself. The loader meanwhile needs the scene
  // lock to queue, so a flush holding that lock would close the circle.
  struct Completion {
    cGameScene* scene;
    cGameObject* root;
    cGameObject* followUp;
    std::promise<void> inHandler;
    std::shared_future<void> loaderHolds;
    void Run(cGameObject*) {
      // Also queues from the flushing thread itself, before the signal, so this entry is in the
      // queue ahead of the loader's.
      scene->QueueReparent(followUp, root, cObjectDelegatePtr());
      inHandler.set_value();
      loaderHolds.wait();
      cLockGuard resources(&cResourceManager::Instance()->GetLock());
    }
  };
  std::promise<void> loaderHolds;
  auto* first = new cGameObject(cNameId("first"), nullptr);
  auto* followUp = new cGameObject(cNameId("follow_up"), nullptr);
  auto* loaded = new cGameObject(cNameId("loaded"), nullptr);
  Completion completion{scene, root, followUp, {}, loaderHolds.get_future().share()};
  std::future<void> inHandler = completion.inHandler.get_future();
  scene->QueueReparent(first, root, MakeDelegate(&completion, &Completion::Run));
  std::thread loader([&] {
    inHandler.wait();
    cLockGuard resources(&cResourceManager::Instance()->GetLock());
    loaderHolds.set_value();
    // Runs with the resource lock still held; the guard releases it when the lambda ends, and this
    // lets the waiting handler finish.
    scene->QueueReparent(loaded, root, cObjectDelegatePtr());
  });
  scene->Update(0.0f);
  loader.join();
  // Calls off the watchdog after both places that could hang, the update and the join, are behind.
  done.set_value();
  watchdog.join();
  EXPECT_EQ(first->GetParent(), root);
  EXPECT_EQ(followUp->GetParent(), nullptr) << "what a handler queues waits for the next flush";
  // The two entries are the handler's follow-up and the loader's object, both queued while the
  // flush was running.
  EXPECT_EQ(scene->GetQueuedCount(), 2);
  scene->Update(0.0f);
  EXPECT_EQ(followUp->GetParent(), root);
  EXPECT_EQ(loaded->GetParent(), root);
}

TEST_F(GameScene, DestroyingSceneRunsQueuedActionsBeforeTree) {
  cGameObject* root = scene->GetRoot();
  auto* parent = new cGameObject(cNameId("parent"), root);
  auto* late = new cGameObject(cNameId("late"), nullptr);
  // The first handler reads the object's parent by name, so it depends on the object being
  // attached, and on the parent being alive, when the scene's destructor runs the queue.
  struct Seen {
    std::vector<std::string> events;
    void Attached(cGameObject* object) {
      events.push_back("attached:" + object->GetParent()->GetName().GetString());
    }
    void Deleted(cGameObject* object) { events.push_back("deleted:" + object->GetName().GetString()); }
  } seen;
  late->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(&seen, &Seen::Deleted));
  scene->QueueReparent(late, parent, MakeDelegate(&seen, &Seen::Attached));
  // No Update has run, so the destructor itself must attach the queued object. The tree then owns
  // it and deletes it, which gives the order "attached" and then "deleted".
  delete scene;
  scene = nullptr;
  EXPECT_EQ(seen.events, (std::vector<std::string>{"attached:parent", "deleted:late"}));
  EXPECT_FALSE(cGameScene::IsCreated());
}

// The root reports its deletion while its children still exist, and these then go in reverse order
// of creation: "root", "second", "first".
TEST_F(GameScene, DestroyingSceneFiresRootOnDeleteBeforeTreeChildrenLastFirst) {
  cGameObject* root = scene->GetRoot();
  struct Seen {
    std::vector<std::string> names;
    void Deleted(cGameObject* object) { names.push_back(object->GetName().GetString()); }
  } seen;
  for (const char* name : {"first", "second"}) {
    auto* child = new cGameObject(cNameId(name), root);
    child->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(&seen, &Seen::Deleted));
  }
  root->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(&seen, &Seen::Deleted));
  // The root on the modal stack too: it must not look for the stack once that is gone.
  root->SetModal(true);
  delete scene;
  scene = nullptr;
  EXPECT_EQ(seen.names, (std::vector<std::string>{"root", "second", "first"}));
}

// The owner's delete handler queues a new object while the tree is being torn down. No flush
// follows that could delete it, so DeleteLater has to do so at once or the object would leak.
TEST_F(GameScene, QueueAfterDestructionBeganDeletesAtOnce) {
  cGameObject* root = scene->GetRoot();
  auto* owner = new cGameObject(cNameId("owner"), root);
  struct Requeue {
    bool strayDeleted = false;
    void OnOwnerDeleted(cGameObject*) {
      auto* stray = new cGameObject(cNameId("stray"), nullptr);
      stray->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(this, &Requeue::OnStrayDeleted));
      // Relies on Peek still returning the scene that is being destroyed.
      cGameScene::Peek()->DeleteLater(stray);
    }
    void OnStrayDeleted(cGameObject*) { strayDeleted = true; }
  } requeue;
  owner->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(&requeue, &Requeue::OnOwnerDeleted));
  delete scene;
  scene = nullptr;
  EXPECT_TRUE(requeue.strayDeleted);
}

TEST_F(GameScene, DeleteCameraChildrenEmptiesDefaultCamera) {
  cCameraObject* camera = scene->GetDefaultCamera();
  new cGameObject(cNameId("a"), camera);
  new cGameObject(cNameId("b"), camera);
  // Takes effect without an update, unlike DeleteLater, and leaves the camera itself in place.
  scene->DeleteCameraChildren();
  EXPECT_TRUE(camera->GetChildren().empty());
}

}  // namespace

// Counts the deletions of the objects it watches.
struct DeleteCounter {
  std::vector<std::string> names;
  void Deleted(cGameObject* object) { names.push_back(object->GetName().GetString()); }
  // Returns its argument, so an object can be watched in the expression that creates it. The
  // delegate points at this counter, which must therefore outlive the object.
  cGameObject* Watch(cGameObject* object) {
    object->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(this, &DeleteCounter::Deleted));
    return object;
  }
};

TEST_F(GameScene, EveryObjectOfTheQueueIsDeletedOnceWhateverGoesFirst) {
  // Each case queues its deletions, then may delete an object at once before the flush;
  // a parent left over is deleted at the end, so every case deletes both once.
  const struct {
    const char* what;
    std::vector<const char*> later;  // DeleteLater, in this order
    const char* deleteNow;           // deleted before the flush (none: nullptr)
  } cases[] = {
      {"the same object twice", {"child", "child"}, nullptr},
      {"a child, then its parent at once", {"child"}, "parent"},
      {"a parent, then its child", {"parent", "child"}, nullptr},
      {"a child, then its parent", {"child", "parent"}, nullptr},
      {"the parent twice around its child", {"parent", "child", "parent"}, nullptr},
  };
  for (const auto& c : cases) {
    DeleteCounter counter;
    auto* parent = counter.Watch(new cGameObject(cNameId("parent"), scene->GetRoot()));
    auto* child = counter.Watch(new cGameObject(cNameId("child"), parent));
    // Maps the table's names to this round's pointers. It is used before anything has been
    // deleted, so the pointers are still valid.
    auto byName = [&](const std::string& name) { return name == "parent" ? parent : child; };
    for (const char* name : c.later) scene->DeleteLater(byName(name));
    if (c.deleteNow) delete byName(c.deleteNow);
    // For the case "a parent, then its child" the first action deletes both objects, so the
    // child's own entry must be dropped and not run on freed memory.
    scene->Update(0.0f);
    EXPECT_EQ(scene->GetQueuedCount(), 0) << c.what;
    scene->Update(0.0f);
    // Cases that delete nothing but the child leave the parent. It has to go before the round
    // ends, because its delete event points at this round's counter.
    if (cGameObject* left = scene->GetRoot()->FindChild("parent")) delete left;
    std::vector<std::string> sorted = counter.names;
    // The order of deletion differs between the cases. Sorting hides that, while a double deletion
    // would still show as a third name.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"child", "parent"})) << c.what;
  }
}

TEST_F(GameScene, ObjectQueuedUnderADeletedParentIsDeletedWithoutItsHandler) {
  DeleteCounter counter;
  auto* parent = new cGameObject(cNameId("parent"), scene->GetRoot());
  auto* loaded = counter.Watch(new cGameObject(cNameId("loaded"), nullptr));
  auto* placed = new cGameObject(cNameId("placed"), scene->GetRoot());
  struct Handler {
    int calls = 0;
    void Run(cGameObject*) { ++calls; }
  } handler;
  scene->QueueReparent(loaded, parent, MakeDelegate(&handler, &Handler::Run));
  // An object that has a place in the tree keeps it.
  scene->QueueReparent(placed, parent, MakeDelegate(&handler, &Handler::Run));
  // Two waiting actions name this object as their target. The one for "loaded" has nobody left to
  // own its object, so that is deleted; "placed" already has a parent and stays there.
  delete parent;
  scene->Update(0.0f);
  EXPECT_EQ(counter.names, (std::vector<std::string>{"loaded"}));
  EXPECT_EQ(handler.calls, 0);
  EXPECT_EQ(placed->GetParent(), scene->GetRoot());
}

TEST_F(GameScene, HandlerThatDeletesAnObjectOfALaterActionCancelsIt) {
  DeleteCounter counter;
  auto* first = new cGameObject(cNameId("first"), nullptr);
  auto* second = counter.Watch(new cGameObject(cNameId("second"), nullptr));
  // Deletes, in the middle of a flush, the object that two later actions of the same batch refer
  // to: a reparenting and a deletion. Both must be cancelled, which the single entry in the
  // counter shows.
  struct Killer {
    cGameObject* victim;
    void Run(cGameObject*) { delete victim; }
  } killer{second};
  scene->QueueReparent(first, scene->GetRoot(), MakeDelegate(&killer, &Killer::Run));
  scene->QueueReparent(second, scene->GetRoot(), cObjectDelegatePtr());
  scene->DeleteLater(second);
  scene->Update(0.0f);
  EXPECT_EQ(counter.names, (std::vector<std::string>{"second"}));
  // The last child is still the first object, so nothing was attached after it.
  EXPECT_EQ(scene->GetRoot()->GetChildren().back(), first);
}
