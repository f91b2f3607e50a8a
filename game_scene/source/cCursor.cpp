/*
 * Shows the mouse cursor either as a system cursor or as an animated object in the scene, and
 * switches between the two. Entries by name hold both forms: LoadSoftwareCursors fills in the
 * scene shapes, Define the hardware cursor and animation. SetCursor picks the current entry, and
 * Show and SetSystemCursor bring the visible state in line with the shown and system flags. The
 * scene tree may delete the root on its own, so pointers to the shapes are dropped through its
 * delete event.
 */
#include "game_scene/source/cCursor.h"

#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cDataAccessorResource.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\cCursor";

namespace {
constexpr float kCursorDepth = -1780.0f;
constexpr std::int32_t kCursorSortKey = 1000;
}  // namespace

// The shapes are children of this root, so moving it to the pick ray's x and y carries the current
// one along. The depth is fixed, and a disabled root stays where it was.
void cCursorRoot::PreInput() {
  if (!HasFlags(kEnabled)) return;
  const cVector3& origin = cGameScene::Instance()->GetPickRay().origin;
  cMatrix world;
  world.SetTranslation(cVector3(origin.x, origin.y, kCursorDepth));
  SetWorldMatrix(world);
}

cCursor::cCursor() {
  cResourceManager* manager = cResourceManager::Instance();
  manager->RegisterExtension("ani", cDataAccessorResource::TypeId());
  manager->RegisterExtension("cur", cDataAccessorResource::TypeId());
}

cCursor::~cCursor() {
  // The root stays in the scene tree: it only must not call back into a service that is gone.
  if (mRoot) mRoot->Connect(cGameObject::OnDeleteEventId(), cObjectDelegatePtr());
  mCurrent = nullptr;
  mEntries.clear();
}

void cCursor::OnRootDeleted(cGameObject* root) {
  // mCurrent may stay set afterwards: its entry is not erased, and the other methods test software
  // for null before using it.
  if (root != mRoot) return;
  // The shapes go with their root; the entries keep their hardware cursors.
  mRoot = nullptr;
  for (auto& entry : mEntries) entry.second.software = nullptr;
}

void cCursor::LoadSoftwareCursors(cNameId sceneName) {
  cResourcePtr<cSceneResource> resource;
  resource.SetById(sceneName);
  if (!resource) return;
  std::map<cNameId, cCursorEntry> kept;
  kept.swap(mEntries);
  // It points into the entries just swapped out, which are destroyed with kept when this method
  // ends.
  mCurrent = nullptr;
  if (mRoot) {
    // A second cursor scene replaces the first.
    cCursorRoot* old = mRoot;
    // Disconnected first so that the delete below does not call OnRootDeleted.
    old->Connect(cGameObject::OnDeleteEventId(), cObjectDelegatePtr());
    mRoot = nullptr;
    delete old;
  }
  cGameScene* scene = cGameScene::Instance();
  mRoot = new cCursorRoot(sceneName, scene->GetDefaultCamera());
  mRoot->Connect(cGameObject::OnDeleteEventId(), MakeDelegate(this, &cCursor::OnRootDeleted));
  mRoot->ApplyDescription(resource->GetRoot());
  mRoot->SetSortKey(kCursorSortKey, true);
  for (cGameObject* child : mRoot->GetChildren()) {
    auto found = kept.find(child->GetName());
    cCursorEntry& entry = mEntries[child->GetName()];
    // Carries over the hardware cursor, animation and speed under the same name; the old shape
    // pointer is replaced next. Old entries with no child of that name in the new scene are
    // dropped.
    if (found != kept.end()) entry = found->second;
    entry.software = child;
    child->SetVisible(false);
    cMatrix local = child->GetLocalMatrix();
    // Row 3 is the translation. Clearing it puts the shape at the root's origin, and so at the
    // pointer, wherever it was placed in the scene; rotation and scale stay.
    local.m[3][0] = local.m[3][1] = local.m[3][2] = 0.0f;
    child->SetLocalMatrix(local);
  }
  mRoot->ResetMotionOrigin(true);
}

void cCursor::Define(cNameId name, cNameId animation, cNameId resource, float speed) {
  cMemoryStream bytes;
  WriteDataBlob(resource, bytes);
  cCursorEntry& entry = mEntries[name];
  // Without data the entry keeps the hardware cursor it had, while animation and speed are still
  // replaced.
  if (bytes.GetSize() > 0) {
    cSharedPtr<cHardwareCursor> hardware(new cHardwareCursor);
    hardware->Load(bytes);
    entry.hardware = hardware;
  }
  entry.animation = animation;
  entry.speed = speed;
}

void cCursor::SetCursor(cNameId name) {
  if (mLocked) return;
  auto found = mEntries.find(name);
  if (found == mEntries.end()) {
    SetLogLocation(kLogLocated, kLogSource, 179);
    LogMessage("Cursor '%s' missing\n", name.GetString().c_str());
    return;
  }
  if (mCurrent && mCurrent->software && mCurrent->software->IsVisible()) mCurrent->software->SetVisible(false);
  // The address of a map element stays valid when Define adds further entries.
  mCurrent = &found->second;
  if (mSystem) {
    if (mCurrent->hardware) mCurrent->hardware->Apply();
  } else if (cGameObject* software = mCurrent->software) {
    cAnimationController& animation = software->GetAnimationController();
    animation.SetSpeed(mCurrent->animation, mCurrent->speed);
    animation.Play(mCurrent->animation);
    software->SetVisible(true);
    // PreInput moves an enabled root alone, so a disabled shape also stops following the pointer.
    if (mRoot) mRoot->SetEnabled(software->IsEnabled());
  }
  // Applies the shown flag again, since the shape was made visible above even if the cursor is
  // meant to be hidden.
  Show(mShown);
}

void cCursor::Show(bool shown) {
  mShown = shown;
  if (!mSystem && mCurrent && mCurrent->software) mCurrent->software->SetVisible(shown);
  // Passing the current mode changes no mode; it brings the system cursor in line with the new
  // flag.
  SetSystemCursor(mSystem);
}

void cCursor::SetSystemCursor(bool system) {
  mSystem = system;
  cGameObject* software = mCurrent ? mCurrent->software : nullptr;
  if (system) {
    ShowSystemCursor(mShown);
    if (software) software->SetVisible(false);
    // A shape's own hardware cursor shows whatever the shown flag says.
    if (mCurrent && mCurrent->hardware) mCurrent->hardware->Apply();
  } else {
    if (software) software->SetVisible(mShown);
    ShowSystemCursor(false);
  }
}

void cCursor::SetEnabled(bool enabled) {
  if (!mCurrent || !mCurrent->software) return;
  mCurrent->software->SetEnabled(enabled);
  if (mRoot) mRoot->SetEnabled(enabled);
}
