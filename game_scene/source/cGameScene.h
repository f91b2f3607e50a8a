// The scene service: the one tree of objects shown on the screen, the object types used
// by scene descriptions, the default camera, the modal stack, the per-frame render list,
// and the deferred queue through which objects are attached, detached and deleted.
// Main thread only, except QueueReparent and DeleteLater, which any thread may call.
#pragma once

#include <atomic>
#include <deque>
#include <map>
#include <vector>

#include "basic/source/win32/cLockGuard.h"
#include "basic/source/win32/cService.h"
#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cRenderItem.h"
#include "graphics/source/directx/Geometry.h"

class cCameraObject;
struct cSceneDescription;

// Makes an object of one type under the parent from its description (whose first field
// is the object's name id); none on failure.
using cObjectCreator = cGameObject* (*)(const cSceneDescription* description, cGameObject* parent);

class cGameScene : public cSingleton<cGameScene> {
 public:
  struct cDeferredAction {
    cGameObject* object = nullptr;
    cGameObject* parent = nullptr;  // none detaches
    cObjectDelegatePtr handler;
    // The parent was destroyed before the action ran.
    bool parentGone = false;
  };

  cGameScene();
  ~cGameScene() override;
  const char* GetTypeName() const override { return "cGameScene"; }

  // The frame, in this order, on the main thread.
  void ProcessInput();
  void Update(float dt);
  void Render();
  // Draws a list, switching camera and lights only where they change.
  void DrawList(const std::vector<cRenderItem>& list);
  // Draws the list (sorted first) into a render target and that picture, tinted by the
  // colour, over what lies behind it: a window that fades as one picture.
  void DrawAsPicture(std::vector<cRenderItem>& list, const cColor& tint);

  // The queue holds a share of the handler but none of the object or the parent. An
  // object destroyed before its action runs takes the action with it; when the parent
  // is destroyed first, a parentless object is deleted instead of attached and the
  // handler does not run.
  void QueueReparent(cGameObject* object, cGameObject* parent, const cObjectDelegatePtr& handler);
  // Detaches the object at the next flush and deletes it right after; a second call
  // before that changes nothing.
  void DeleteLater(cGameObject* object);
  void FlushDeferred();
  // Called by a queued object (or parent) as it is destroyed.
  void ForgetQueued(cGameObject* object);
  int GetQueuedCount() const { return mQueuedCount.load(); }

  void SetModal(cGameObject* object, bool on);
  int GetModalCount() const { return static_cast<int>(mModalStack.size()); }
  cGameObject* GetModalTop() const { return mModalStack.empty() ? nullptr : mModalStack.back(); }
  const std::deque<cGameObject*>& GetModalStack() const { return mModalStack; }

  cGameObject* GetRoot() { return &mRoot; }
  cCameraObject* GetDefaultCamera() const { return mDefaultCamera; }
  void SetupDefaultCamera();
  // Deletes the default camera's children, last first.
  void DeleteCameraChildren();

  // The pick ray in world space, written by camera objects during the input walk.
  cSegment& GetPickRay() { return mPickRay; }
  std::map<cNameId, cObjectCreator>& GetCreators() { return mCreators; }
  cObjectCreator FindCreator(cNameId type) const;

  // The list collected and cut by the last Render.
  const std::vector<cRenderItem>& GetRenderList() const { return mRenderList; }
  // Sorts by key, then farther first, and drops what lies before the last "render_top".
  static void SortAndCut(std::vector<cRenderItem>& list);
  // The same order without the cut (a window that draws its own subtree as a picture).
  static void SortForDrawing(std::vector<cRenderItem>& list);

 private:
  // Draw state of the current render.
  cCamera* mAppliedCamera = nullptr;
  cLightSet* mAppliedLights = nullptr;
  // The empty context at the root of the drawing walk.
  cRenderContext mRootContext;

  cCriticalSection mLock;
  cGameObject mRoot;
  std::deque<cGameObject*> mModalStack;
  std::vector<cRenderItem> mRenderList;
  std::vector<cDeferredAction> mDeferred;
  // The actions the running flush has taken out of the queue and not yet run.
  std::vector<cDeferredAction>* mFlushing = nullptr;
  // Read without the lock by Update; changed only under it.
  std::atomic<int> mQueuedCount{0};
  cCameraObject* mDefaultCamera = nullptr;
  cSegment mPickRay;
  bool mAccepting = true;
  std::map<cNameId, cObjectCreator> mCreators;
};

// The engine's low-quality switch: set by the settings and the options window, read by
// the objects that drop costly effects.
void SetLowQuality(bool on);
bool IsLowQuality();
