#include "game_scene/source/cGameScene.h"

#include <algorithm>

#include "game_scene/source/object/ControlTypes.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cGeometry.h"
#include "game_scene/source/object/cParticles.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "game_scene/source/object/cSceneResource.h"
#include "game_scene/source/object/cText.h"
#include "resource_man/source/cResourceManager.h"
#include "graphics/source/directx/cCamera.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cDirectGraphicsTexture.h"
#include "graphics/source/directx/cLightSet.h"

// Sections: construction and destruction, the frame (input, update, render), the
// deferred queue, the modal stack.

namespace {

template <typename T>
cGameObject* CreateObjectOfType(const cSceneDescription* description, cGameObject* parent) {
  return description ? new T(description->name, parent) : nullptr;
}

// The handler of every DeleteLater: the object has just been detached.
void DeleteObjectCallback(void*, cGameObject* object) { delete object; }

const cObjectDelegatePtr& DeleteObjectHandler() {
  static const cObjectDelegatePtr handler = MakeFunctionDelegate(&DeleteObjectCallback, nullptr);
  return handler;
}

float WorldDepth(const cGameObject* object) { return MatrixTranslationZ(object->GetWorldMatrix()); }

}  // namespace

cGameScene::cGameScene() : mRoot(cNameId("root"), nullptr) {
  RegisterSceneResource();
  // The object types built so far; each further type is entered here as it lands.
  mCreators[cNameId("object")] = &CreateObjectOfType<cGameObject>;
  mCreators[cNameId("geometry")] = &CreateObjectOfType<cGeometry>;
  mCreators[cNameId("camera")] = &CreateObjectOfType<cCameraObject>;
  mCreators[cNameId("particles")] = &CreateObjectOfType<cParticles>;
  mCreators[cNameId("text")] = &CreateObjectOfType<cText>;
  RegisterControlTypes(this);

  mRenderList.reserve(30000);
  mDefaultCamera = new cCameraObject(cNameId("camera"), &mRoot);
  SetupDefaultCamera();
}

cGameScene::~cGameScene() {
  mAccepting = false;
  {
    cLockGuard guard(&mLock);
    FlushDeferred();
  }
  mCreators.clear();
  mDeferred.clear();
  mRenderList.clear();
  // From here on an object that leaves the modal stack while it is destroyed finds
  // nothing to remove, and queued actions delete their object at once.
  mModalStack.clear();
  mDefaultCamera = nullptr;
  // The root goes as any object does: its "on_delete" before the tree, then the
  // children last first. It is a member, so its own destructor runs after the stack
  // and the queue are gone: it must find neither a handler nor its modal bit then.
  mRoot.FireEvent(cGameObject::OnDeleteEventId());
  mRoot.Connect(cGameObject::OnDeleteEventId(), cObjectDelegatePtr());
  mRoot.SetFlags(cGameObject::kModal, false);
  mRoot.DeleteChildren();
}

void cGameScene::SetupDefaultCamera() {
  cRect screen = cDirectGraphics::Instance()->GetVirtualScreen();
  cCamera& camera = mDefaultCamera->GetCamera();
  camera.SetOrtho(0.5f, -0.5f, static_cast<float>(screen.right - screen.left),
                  static_cast<float>(screen.bottom - screen.top), 1.0f, 2000.0f);
  cMatrix view;
  view.SetLookAt(cVector3(0.0f, 0.0f, -1800.0f), cVector3(0.0f, 0.0f, 0.0f));
  camera.SetView(view);
}

void cGameScene::DeleteCameraChildren() {
  if (!mDefaultCamera) return;
  while (!mDefaultCamera->GetChildren().empty()) delete mDefaultCamera->GetChildren().back();
}

cObjectCreator cGameScene::FindCreator(cNameId type) const {
  auto found = mCreators.find(type);
  return found == mCreators.end() ? nullptr : found->second;
}

// --- The frame ------------------------------------------------------------------------

void cGameScene::ProcessInput() { mRoot.DispatchInput(mModalStack.empty()); }

void cGameScene::Update(float dt) {
  // The count is atomic: no need to wait for the lock to see that nothing is queued.
  if (mQueuedCount.load() != 0) FlushDeferred();
  mRoot.Update(dt);
  const std::vector<cGameObject*>& children = mRoot.GetChildren();
  for (size_t i = 0; i < children.size(); ++i) children[i]->UpdateHierarchy(false, false);
}

void cGameScene::Render() {
  mRenderList.clear();
  mAppliedCamera = nullptr;
  mAppliedLights = nullptr;
  mRootContext = cRenderContext();
  cRenderContext* context = &mRootContext;
  mRoot.CollectVisible(mRenderList, context);
  SortAndCut(mRenderList);
  DrawList(mRenderList);
}

void cGameScene::SortForDrawing(std::vector<cRenderItem>& list) {
  // Stable: equal items keep tree order, so they never swap between frames.
  std::stable_sort(list.begin(), list.end(), [](const cRenderItem& a, const cRenderItem& b) {
    if (a.object->GetSortKey() != b.object->GetSortKey()) return a.object->GetSortKey() < b.object->GetSortKey();
    return WorldDepth(a.object) > WorldDepth(b.object);
  });
}

void cGameScene::SortAndCut(std::vector<cRenderItem>& list) {
  SortForDrawing(list);
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].object->GetFlags() & cGameObject::kRenderTop) {
      // Everything sorted before the last full-screen object is hidden by it.
      if (i > 0) list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

void cGameScene::DrawList(const std::vector<cRenderItem>& list) {
  for (const cRenderItem& item : list) {
    cRenderContext* context = item.context;
    if (context && context->camera && context->camera != mAppliedCamera) {
      context->camera->Apply();
      mAppliedCamera = context->camera;
    }
    cLightSet* lights = context ? context->lights : nullptr;
    if (lights != mAppliedLights) {
      mAppliedLights = lights;
      if (lights)
        lights->Enable();
      else
        cLightSet::DisableAll();
    }
    item.object->Render();
  }
}

void cGameScene::DrawAsPicture(std::vector<cRenderItem>& list, const cColor& tint) {
  // The target starts transparent; red, green and blue of 1 keep the blend's maximum
  // from reading an untouched pixel as black.
  constexpr std::uint32_t kPictureFill = 0x00010101u;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  SortForDrawing(list);
  graphics->Clear(0, true);
  // The picture keeps the largest alpha drawn into each pixel, not the last one.
  graphics->SetSeparateAlphaBlend(true, platform::D3DBLENDOP_MAX);
  graphics->PushRenderTarget(kPictureFill);
  DrawList(list);
  graphics->SetSeparateAlphaBlend(false, platform::D3DBLENDOP_ADD);
  cDirectGraphicsTexture* picture = graphics->PopRenderTarget();
  if (!picture) return;
  picture->Bind(0);
  graphics->SetWorldTransform(cMatrix());
  // Over what lies behind it, as much as the fade has come, whatever blend state the
  // last object drawn left.
  graphics->SetAlphaBlend(true);
  graphics->GetQuadGeometry().DrawTinted(tint);
  // As every model leaves its stages: an untextured model drawn next keeps what is bound.
  UnbindTexture(0);
}

// --- The deferred queue -----------------------------------------------------------------

void cGameScene::QueueReparent(cGameObject* object, cGameObject* parent, const cObjectDelegatePtr& handler) {
  cLockGuard guard(&mLock);
  if (!mAccepting) {
    delete object;
    return;
  }
  mDeferred.push_back({object, parent, handler});
  if (object) object->AddQueued(1);
  if (parent) parent->AddQueued(1);
  mQueuedCount.store(static_cast<int>(mDeferred.size()));
}

void cGameScene::DeleteLater(cGameObject* object) {
  cLockGuard guard(&mLock);
  if (object && object->IsQueued()) {
    const cObjectDelegatePtr& handler = DeleteObjectHandler();
    auto isDelete = [&](const cDeferredAction& action) {
      return action.object == object && action.handler.Get() == handler.Get();
    };
    if (std::any_of(mDeferred.begin(), mDeferred.end(), isDelete)) return;
    if (mFlushing && std::any_of(mFlushing->begin(), mFlushing->end(), isDelete)) return;
  }
  QueueReparent(object, nullptr, DeleteObjectHandler());
}

namespace {

// Drops the action's hold on its object and parent.
void ReleaseAction(cGameScene::cDeferredAction& action) {
  if (action.object) action.object->AddQueued(-1);
  if (action.parent) action.parent->AddQueued(-1);
}

}  // namespace

void cGameScene::FlushDeferred() {
  std::vector<cDeferredAction> actions;
  std::vector<cDeferredAction>* outer = nullptr;
  {
    cLockGuard guard(&mLock);
    actions.swap(mDeferred);
    mQueuedCount.store(0);
    outer = mFlushing;
    mFlushing = &actions;
  }
  // The lock is held only to take each action out, never while one runs: a handler
  // may take other locks (the resource manager's) that a loader thread holds while it
  // waits here to queue. A handler that queues lands in the now empty member queue: it
  // runs next flush. Running an action may destroy objects that later actions name:
  // ForgetQueued then clears them in the list, so each action is taken out before it runs.
  for (size_t i = 0;; ++i) {
    cDeferredAction action;
    {
      cLockGuard guard(&mLock);
      if (i >= actions.size()) {
        mFlushing = outer;
        return;
      }
      action = std::move(actions[i]);
      actions[i] = cDeferredAction();
      ReleaseAction(action);
    }
    if (action.parentGone) {
      // Nothing may own a parentless object any more: it would be lost.
      if (action.object && !action.object->GetParent()) delete action.object;
      continue;
    }
    if (action.object) action.object->SetParent(action.parent);
    if (action.handler) action.handler->Invoke(action.object);
  }
}

void cGameScene::ForgetQueued(cGameObject* object) {
  cLockGuard guard(&mLock);
  auto forget = [object](std::vector<cDeferredAction>& actions, bool erase) {
    for (size_t i = 0; i < actions.size();) {
      cDeferredAction& action = actions[i];
      if (action.object == object) {
        ReleaseAction(action);
        if (erase) {
          actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
        action = cDeferredAction();
      } else if (action.parent == object) {
        object->AddQueued(-1);
        action.parent = nullptr;
        action.parentGone = true;
      }
      ++i;
    }
  };
  forget(mDeferred, true);
  mQueuedCount.store(static_cast<int>(mDeferred.size()));
  // Entries of the running flush stay in place (it walks them by index), emptied.
  if (mFlushing) forget(*mFlushing, false);
}

// --- The modal stack ----------------------------------------------------------------------

void cGameScene::SetModal(cGameObject* object, bool on) {
  if (!object) return;
  auto found = std::find(mModalStack.begin(), mModalStack.end(), object);
  if (on) {
    if (found != mModalStack.end()) return;
    mModalStack.push_back(object);
    object->SetFlags(cGameObject::kModal, true);
  } else {
    if (found == mModalStack.end()) return;
    mModalStack.erase(found);
    object->SetFlags(cGameObject::kModal, false);
  }
}

// --- Low quality --------------------------------------------------------------------------

namespace {
std::atomic<bool> gLowQuality{false};
}  // namespace

void SetLowQuality(bool on) { gLowQuality = on; }
bool IsLowQuality() { return gLowQuality; }
