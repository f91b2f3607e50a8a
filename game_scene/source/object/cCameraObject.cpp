/*
 * Holds a camera whose view follows the object and hands it to both the drawing walk and mouse
 * picking. Property writes only store a value and mark the projection as changed; Update then
 * rebuilds it once, however many values came in. The view is applied on load, with a new
 * projection, and on each update while a motion plays. CollectVisible swaps the walk's context,
 * and PreInput replaces the scene's pick ray.
 */
#include "game_scene/source/object/cCameraObject.h"

#include <string>

#include "basic/source/PropertyText.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "graphics/source/directx/cDirectGraphics.h"

namespace {

// "offset": the whole matrix as its native value; as text the first three values of each
// of the four rows, read like a description's "local" (missing values stay identity).
class cMatrixProperty : public cPropertyAccessor {
 public:
  explicit cMatrixProperty(cCameraObject* owner) : mOwner(owner) {}

  void GetValue(void* dest) const override {
    if (dest) *static_cast<cMatrix*>(dest) = mOwner->GetOffset();
  }
  void SetValue(const void* source) override {
    if (source) mOwner->SetOffset(*static_cast<const cMatrix*>(source));
  }
  void GetString(std::string* dest) const override {
    if (!dest) return;
    dest->clear();
    const cMatrix& m = mOwner->GetOffset();
    // Twelve values cover rows 0 to 3 and columns 0 to 2: k = 7 lands in m[2][1]. The fourth
    // column is left out of the text.
    for (int k = 0; k < 12; ++k) {
      if (k) *dest += ' ';
      *dest += FormatPropertyDouble(m.m[k / 3][k % 3]);
    }
  }
  void SetString(const std::string* source) override {
    if (!source) return;
    cMatrix m;
    std::size_t position = 0;
    double value = 0.0;
    // Reading stops at the first value that does not parse: "2 0 0" alone fills row 0.
    for (int k = 0; k < 12 && ParsePropertyDoubleAt(*source, &position, &value); ++k)
      m.m[k / 3][k % 3] = PropertyCast<float>(value);
    mOwner->SetOffset(m);
  }

 private:
  cCameraObject* mOwner;
};

// The queued form of the load-time refresh, for a camera built apart from the live scene.
void RefreshSceneCallback(void*, cGameObject*) {
  // The call runs later than it was queued, so whether a scene exists is checked at that moment.
  if (cGameScene::IsCreated()) cGameScene::Peek()->GetRoot()->UpdateHierarchy(true, true);
}

}  // namespace

cCameraObject::cCameraObject(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  cPropertyMap& map = GetProperties();
  map.AddFloatProperty(cNameId("fov"), this, nullptr, &cCameraObject::SetFovProperty);
  map.AddFloatProperty(cNameId("znear"), this, nullptr, &cCameraObject::SetZNearProperty);
  map.AddFloatProperty(cNameId("zfar"), this, nullptr, &cCameraObject::SetZFarProperty);
  map.AddFloatProperty(cNameId("aspect"), this, nullptr, &cCameraObject::SetAspectProperty);
  map.Set(cNameId("offset"), cPropertyRef(new cMatrixProperty(this)));
}

cNameId cCameraObject::GetTypeId() const {
  static const cNameId id("camera");
  return id;
}

void cCameraObject::ApplyView() { mCamera.SetView(MatrixMultiply(mOffset, GetLocalMatrix())); }

void cCameraObject::OnLoaded() {
  cGameScene* scene = cGameScene::Instance();
  if (IsInLiveScene(this)) {
    scene->GetRoot()->UpdateHierarchy(true, true);
  } else {
    // Built by a loader thread: the live scene is the main thread's to refresh.
    static const cObjectDelegatePtr refresh = MakeFunctionDelegate(&RefreshSceneCallback, nullptr);
    scene->QueueReparent(nullptr, nullptr, refresh);
  }
  ApplyView();
  if (GetParent()) GetParent()->MoveChild(this, true);
}

void cCameraObject::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  mContext = context ? *context : cRenderContext();
  mContext.camera = &mCamera;
  // The context is a member, not a local, because the caller goes on using this pointer after the
  // call returns.
  context = &mContext;
  cGameObject::CollectVisible(list, context);
}

void cCameraObject::Update(float dt) {
  cGameObject::Update(dt);
  // The flag starts false, so this rebuild waits for a first write to one of the four projection
  // properties. An 800 by 600 virtual screen gives an aspect of 1.333.
  if (mProjectionChanged) {
    mProjectionChanged = false;
    const cRect& screen = cDirectGraphics::Instance()->GetVirtualScreen();
    const float aspect = static_cast<float>(screen.right - screen.left) / static_cast<float>(screen.bottom - screen.top);
    mCamera.SetPerspective(mFov, aspect, mZNear, mZFar);
  } else {
    const cMotionPlayer* motion = GetMotionPlayer();
    // With no playing motion and an unchanged projection, the view stays as last applied.
    if (!motion || !motion->TestFlags(cAnimatable::kPlaying)) return;
  }
  ApplyView();
}

void cCameraObject::PreInput() {
  // Before the device has a viewport there is no screen to unproject from.
  const platform::Viewport& viewport = StoredViewport();
  // Returning here leaves the scene's pick ray as it was.
  if (viewport.width == 0 || viewport.height == 0) return;
  const cPosition& mouse = cWin32Input::Instance()->GetMousePosition();
  cGameScene::Instance()->GetPickRay() = mCamera.GetPickRay(mouse.x, mouse.y, 0.0f);
}
