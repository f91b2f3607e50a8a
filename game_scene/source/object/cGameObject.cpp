/*
 * Keeps the scene tree and runs its recurring walks: input, update, hierarchy refresh and
 * collection for drawing, each going from an object down to its children. Setters such as SetColor
 * store a value and mark it stale; UpdateHierarchy later turns local matrices, colours and flags
 * into world and in-tree ones, parents first, so those read old until it has run. The input and
 * update walks watch mIterationValid, which attaching, detaching or moving a child clears, and
 * stop rather than go on over a changed list. An object owns its children, visual, motion player
 * and collision handle, and its destructor deletes them.
 */
#include "game_scene/source/object/cGameObject.h"

#include <algorithm>
#include <cstdio>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameTable.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCollisionHandle.h"
#include "game_scene/source/object/cMotionPlayer.h"
#include "game_scene/source/object/cNameIdPairProperty.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "game_scene/source/object/cVisual.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cCamera.h"
#include "graphics/source/directx/cDirectGraphics.h"

// Sections: construction and destruction, tree and finders, per-frame walks, state and
// transforms, parts, events.

static const char kLogSource[] = "..\\..\\game_scene\\source\\object\\cGameObject.cpp";

namespace {

cColor ColorMinimum(const cColor& a, const cColor& b) {
  return cColor(std::min(a.r, b.r), std::min(a.g, b.g), std::min(a.b, b.b), std::min(a.a, b.a));
}

}  // namespace

cNameId cGameObject::OnDeleteEventId() {
  static const cNameId id("on_delete");
  return id;
}

cGameObject::cGameObject(cNameId name, cGameObject* parent) : mName(name), mAnimation(this) {
  // Creates the entry up front and keeps its address, so the destructor reaches the handler
  // without a lookup.
  mOnDelete = &mEvents.Get(OnDeleteEventId());
  SetParent(parent);

  static const cNameId sortId("sort");
  static const cNameId motionId("motion");
  static const cNameId collisionId("collision");
  static const cNameId renderTopId("render_top");
  mProperties.AddIntProperty(sortId, this, &cGameObject::GetSortProperty, &cGameObject::SetSortProperty);
  mProperties.Set(motionId,
                  cPropertyRef(new cNameIdPairProperty<cGameObject>(this, &cGameObject::SetMotionProperty)));
  mProperties.Set(collisionId,
                  cPropertyRef(new cNameIdPairProperty<cGameObject>(this, &cGameObject::SetCollisionProperty)));
  mProperties.AddBoolProperty(renderTopId, this, nullptr, &cGameObject::SetRenderTopProperty);
}

// Derived parts are already destroyed here, so an "on_delete" handler sees a plain cGameObject and
// virtual calls end in this class.
cGameObject::~cGameObject() {
  // The handler's own share: it may replace or unbind the event while it runs.
  if (mOnDelete && *mOnDelete) {
    cObjectDelegatePtr handler = *mOnDelete;
    handler->Invoke(this);
  }
  if (mFlags & kModal) {
    if (cGameScene::IsCreated()) cGameScene::Peek()->SetModal(this, false);
  }
  // Queued actions must not outlive what they name.
  if (mQueued != 0 && cGameScene::IsCreated()) cGameScene::Peek()->ForgetQueued(this);
  // Leaves the parent's list before anything is freed, which also clears the parent's
  // mIterationValid and so stops a walk in progress there.
  SetParent(nullptr);

  // The controller refers to the motion player and properties may point at members or parts, so
  // both let go before the deletes below.
  mAnimation.Clear();
  mProperties = cPropertyMap();
  delete mCollision;
  mCollision = nullptr;
  delete mVisual;
  mVisual = nullptr;
  delete mMotion;
  mMotion = nullptr;

  DeleteChildren();
  // Points into mEvents, so it is reset before the map is emptied.
  mOnDelete = nullptr;
  mEvents.Clear();
}

cNameId cGameObject::GetTypeId() const {
  static const cNameId id("object");
  return id;
}

// --- Tree and finders ---------------------------------------------------------------

void cGameObject::SetParent(cGameObject* parent) {
  if (parent == mParent) return;
  // Climbs from the new parent to the root; meeting this object, as the parent itself or further
  // up, would close a loop that no walk could leave.
  for (const cGameObject* above = parent; above; above = above->mParent) {
    if (above == this) {
      LOG(kLogError, "Object '%s' cannot become a child of its own subtree\n", mName.GetString().c_str());
      return;
    }
  }
  if (mParent) {
    auto& siblings = mParent->mChildren;
    auto found = std::find(siblings.begin(), siblings.end(), this);
    if (found != siblings.end()) {
      siblings.erase(found);
      mParent->mIterationValid = false;
      mTransform.stale |= cTransform::kWorldStale | cTransform::kBoundsStale;
      mTransform.parent = nullptr;
    }
  }
  mParent = parent;
  if (mParent) {
    mParent->mIterationValid = false;
    mParent->mChildren.push_back(this);
    mTransform.parent = &mParent->mTransform;
    // The world matrix depends on the parent's, so the next UpdateHierarchy has to compute it
    // again even though the local one did not change.
    mTransform.stale |= cTransform::kWorldStale | cTransform::kBoundsStale;
  }
}

void cGameObject::MoveChild(cGameObject* child, bool toFront) {
  auto found = std::find(mChildren.begin(), mChildren.end(), child);
  if (found == mChildren.end()) return;
  mChildren.erase(found);
  if (toFront)
    mChildren.insert(mChildren.begin(), child);
  else
    mChildren.push_back(child);
  mIterationValid = false;
}

void cGameObject::DeleteChildren() {
  // Each child takes itself out of the list as it is destroyed.
  while (!mChildren.empty()) {
    cGameObject* last = mChildren.back();
    delete last;
    // Normally the child has already removed itself; if its pointer is still last, popping it
    // keeps the loop from deleting it twice.
    if (!mChildren.empty() && mChildren.back() == last) mChildren.pop_back();
  }
}

cGameObject* cGameObject::FindChild(const std::string& name) const {
  return FindChildById(cNameTable::Instance()->GetId(name));
}

cGameObject* cGameObject::FindChildById(cNameId id) const {
  // With duplicate names the first child in list order wins.
  for (cGameObject* child : mChildren)
    if (child->mName == id) return child;
  return nullptr;
}

cGameObject* cGameObject::FindDescendantByMarker(const std::string& marker) const {
  return FindDescendantByMarkerId(cNameTable::Instance()->GetId(marker));
}

cGameObject* cGameObject::FindDescendantByMarkerId(cNameId id) const {
  // Depth first: a child's whole subtree is searched before its next sibling, and the object the
  // search starts from is not tested.
  for (cGameObject* child : mChildren) {
    if (child->mMarker == id) return child;
    if (cGameObject* found = child->FindDescendantByMarkerId(id)) return found;
  }
  return nullptr;
}

cGameObject* cGameObject::FindByPath(const std::string& path) const { return FindByIdPath(cNamePath(path)); }

cGameObject* cGameObject::FindByIdPath(const cNamePath& path) const {
  const cGameObject* current = this;
  for (cNamePath rest = path; rest.IsSet(); rest = rest.Next()) {
    current = current->FindChildById(rest.Current());
    if (!current) return nullptr;
  }
  // Still being at the start means the path was empty, which counts as no match.
  return current == this ? nullptr : const_cast<cGameObject*>(current);
}

void cGameObject::FindNumberedChildren(std::vector<cGameObject*>& out, const std::string& prefix,
                                       int first) const {
  // Appends to the list without clearing it. With prefix "slot", first 0 and children slot0, slot1
  // and slot3, it adds slot0 and slot1 and stops at the missing slot2.
  for (int n = first;; ++n) {
    char number[16];
    std::snprintf(number, sizeof number, "%i", n);
    // A name never interned names no child either; asking must not intern it.
    cNameId id = cNameTable::Instance()->FindId(prefix + number);
    cGameObject* child = id.Value() == -1 ? nullptr : FindChildById(id);
    if (!child) return;
    out.push_back(child);
  }
}

// --- Per-frame walks ------------------------------------------------------------------

bool cGameObject::DispatchInput(bool allowed) {
  PreInput();
  // While a modal object exists, a walk started with false calls no OnInput until it meets the top
  // modal one; from there true is passed on, so that object and its subtree get the input.
  if (!allowed) {
    cGameScene* scene = cGameScene::Instance();
    allowed = scene->GetModalCount() != 0 && scene->GetModalTop() == this;
  }
  if (allowed && OnInput()) return true;
  // Set after OnInput, so changes that handler made to the list do not count; only changes made
  // during the loop below end the walk.
  mIterationValid = true;
  for (size_t i = 0; i < mChildren.size(); ++i) {
    cGameObject* child = mChildren[i];
    // A child lacking either flag cuts off its whole subtree, PreInput included.
    if (child->HasFlags(kVisible | kEnabled) && child->DispatchInput(allowed)) return true;
    // The list changed under the walk: the input counts as consumed.
    if (!mIterationValid) return true;
  }
  return false;
}

void cGameObject::Update(float dt) {
  mAnimation.Advance(dt);
  // Goes backwards because each deletion shifts the later children down. Visibility is not tested,
  // so a hidden child marked for deletion goes too.
  for (size_t i = mChildren.size(); i-- > 0;) {
    // An "on_delete" handler may remove further siblings, leaving the index past the end.
    if (i >= mChildren.size()) continue;
    if (mChildren[i]->mFlags & kDeleteLater) delete mChildren[i];
  }
  // The deletions above clear the flag, so it is set again before the walk that relies on it.
  mIterationValid = true;
  for (size_t i = 0; i < mChildren.size(); ++i) {
    cGameObject* child = mChildren[i];
    if (child->mFlags & kVisible) child->Update(dt);
    // Children not reached yet miss this update and get the next one.
    if (!mIterationValid) break;
  }
}

void cGameObject::UpdateHierarchy(bool forceWorld, bool forceColor) {
  cTransform* parent = mTransform.parent;
  // Work is done only where something is stale, but a recomputed parent forces its children, as
  // their values build on its own. The parent's world matrix is used as it stands, so a call on a
  // subtree needs the objects above to be current.
  if ((mTransform.stale & cTransform::kWorldStale) || forceWorld) {
    mTransform.stale &= ~cTransform::kWorldStale;
    forceWorld = true;
    if (parent)
      mTransform.world = MatrixMultiply(mTransform.local, parent->world);
    else
      mTransform.world = mTransform.local;
    mTransform.stale |= cTransform::kBoundsStale | cTransform::kInverseStale;
  }
  if ((mTransform.stale & cTransform::kColorStale) || forceColor) {
    mTransform.stale &= ~cTransform::kColorStale;
    forceColor = true;
    // Taken per channel: own alpha 1.0 under a parent at 0.5 with an override of 0.8 ends at 0.5.
    cColor effective = parent ? ColorMinimum(mTransform.color, parent->effectiveColor) : mTransform.color;
    if (mFlags & kColorOverride) effective = ColorMinimum(effective, mTransform.overrideColor);
    mTransform.effectiveColor = effective;
  }
  // An object without a parent counts as visible and enabled whatever its own bits say. These
  // flags are worked out on every call, stale or not.
  bool visible = !mParent || ((mFlags & kVisible) && (mParent->mFlags & kVisibleInTree));
  bool enabled = !mParent || ((mFlags & kEnabled) && (mParent->mFlags & kEnabledInTree));
  SetFlags(kVisibleInTree, visible);
  SetFlags(kEnabledInTree, enabled);
  mFlags &= ~kVisibilityChanged;
  for (cGameObject* child : mChildren) child->UpdateHierarchy(forceWorld, forceColor);
}

void cGameObject::CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) {
  // Such an object is listed even without a visual and skips the frustum test.
  if (mFlags & kAlwaysDrawn) {
    list.push_back({context, this});
  } else if (mVisual) {
    const cBox& bounds = GetWorldBounds();
    // Without a camera in force there is nothing to test against: collect it.
    if (!context->camera || BoxInFrustum(context->camera->GetFrustum(), bounds)) list.push_back({context, this});
  }
  // Children are visited even when this object was outside the frustum, since its bounds need not
  // cover theirs. The context is passed by reference, so a change made by an override holds for
  // what is collected afterwards.
  for (cGameObject* child : mChildren)
    if (child->mFlags & kVisible) child->CollectVisible(list, context);
}

void cGameObject::Render() {
  if (!mVisual) return;
  cDirectGraphics::Instance()->SetWorldTransform(mTransform.world);
  mVisual->Draw();
}

// --- State and transforms -------------------------------------------------------------

void cGameObject::SetFlags(std::uint32_t mask, bool on) {
  if (on)
    mFlags |= mask;
  else
    mFlags &= ~mask;
}

void cGameObject::SetVisible(bool visible) {
  if (IsVisible() == visible) return;
  SetFlags(kVisible, visible);
  // Only the own bit changes here; IsVisibleInTree follows at the next UpdateHierarchy.
  mFlags |= kVisibilityChanged;
}

void cGameObject::SetEnabled(bool enabled) { SetFlags(kEnabled, enabled); }

void cGameObject::SetModal(bool modal) { cGameScene::Instance()->SetModal(this, modal); }

void cGameObject::SetSortKey(std::int32_t key, bool wholeSubtree) {
  mSortKey = key;
  if (!wholeSubtree) return;
  for (cGameObject* child : mChildren) child->SetSortKey(key, true);
}

void cGameObject::SetLocalMatrix(const cMatrix& local) {
  mTransform.local = local;
  mTransform.MarkChanged();
}

void cGameObject::SetWorldMatrix(const cMatrix& world) {
  mTransform.world = world;
  cTransform* parent = mTransform.parent;
  if (parent) {
    // The inverse is cached in the parent's transform, so several children placed in turn share
    // one inversion.
    if (parent->stale & cTransform::kInverseStale) {
      parent->inverseWorld = MatrixInverse(parent->world);
      parent->stale &= ~cTransform::kInverseStale;
    }
    // Undoes the product in UpdateHierarchy: under an unrotated, unscaled parent at x 100, a world
    // x of 130 gives a local x of 30.
    mTransform.local = MatrixMultiply(world, parent->inverseWorld);
  } else {
    mTransform.local = world;
  }
  mTransform.MarkChanged();
}

const cMatrix& cGameObject::GetInverseWorldMatrix() {
  // Inverts the world matrix as last stored; a pending world refresh is not carried out first.
  if (mTransform.stale & cTransform::kInverseStale) UpdateInverseWorld();
  return mTransform.inverseWorld;
}

void cGameObject::UpdateInverseWorld() {
  mTransform.inverseWorld = MatrixInverse(mTransform.world);
  mTransform.stale &= ~cTransform::kInverseStale;
}

void cGameObject::SetColor(const cColor& color) {
  mTransform.color = color;
  mTransform.stale |= cTransform::kColorStale;
}

void cGameObject::SetColorOverride(const cColor& color) {
  mTransform.overrideColor = color;
  mFlags |= kColorOverride;
  mTransform.stale |= cTransform::kColorStale;
}

void cGameObject::ClearColorOverride() {
  if (!(mFlags & kColorOverride)) return;
  mFlags &= ~kColorOverride;
  mTransform.stale |= cTransform::kColorStale;
}

const cBox& cGameObject::GetWorldBounds() {
  cCollisionShape& shape = mTransform.shape;
  if (mTransform.stale & cTransform::kBoundsStale) shape.UpdateBounds();
  return shape.worldBounds;
}

// --- Parts ----------------------------------------------------------------------------

void cGameObject::SetVisual(cVisual* visual) {
  // Without this, passing the current visual again would delete it and keep the dead pointer.
  if (visual == mVisual) return;
  delete mVisual;
  mVisual = visual;
}

void cGameObject::SetMotion(const cNameIdPair& motion) {
  // The controller drops the old player before it is deleted, or Advance would run on freed
  // memory.
  if (mMotion) mAnimation.Remove(mMotion);
  cMotionPlayer* player = new cMotionPlayer(&mTransform, motion);
  delete mMotion;
  mMotion = player;
  mAnimation.Add(mMotion);
}

// The leading :: picks the free function; the plain name would find this method.
void cGameObject::ResetMotionOrigin(bool wholeSubtree) { ::ResetMotionOrigin(this, wholeSubtree); }

void cGameObject::ApplyDescription(const cSceneDescription* description) {
  if (description) description->ApplyTo(this);
}

void cGameObject::SetCollision(const cNameIdPair& source) {
  auto* handle = new cCollisionHandle;
  handle->source = source;
  handle->scene.SetById(source.first);
  if (handle->scene && handle->scene->GetScene()) handle->mesh = handle->scene->GetScene()->FindCollision(source.second);
  // Without a mesh (no such resource or no such mesh) the shape stays as it was; the
  // handle whose reference keeps its mesh alive stays with it.
  if (!handle->mesh && mCollision && mCollision->mesh && mCollision->mesh == mTransform.shape.mesh) {
    delete handle;
    return;
  }
  // Reached with a new mesh, or with none when the shape does not use the old handle's mesh; in
  // the first case SetMesh below moves the shape off the old one.
  delete mCollision;
  mCollision = handle;
  if (handle->mesh) mTransform.shape.SetMesh(handle->mesh);
}

cRay cGameObject::GetLocalPickRay() {
  const cRay& ray = cGameScene::Instance()->GetPickRay();
  const cMatrix& inverse = GetInverseWorldMatrix();
  cRay local;
  local.origin = TransformPoint(ray.origin, inverse);
  // Transforms both ends and subtracts, so the translation cancels out. The vector is not
  // normalised: in an object scaled by 2 a length of 10 becomes 5, and a fraction along the ray
  // means the same point in both spaces.
  local.vector = TransformPoint(ray.origin + ray.vector, inverse) - local.origin;
  return local;
}

// --- Events ---------------------------------------------------------------------------

void cGameObject::Connect(cNameId event, const cObjectDelegatePtr& handler) { mEvents.Get(event) = handler; }

void cGameObject::FireEvent(cNameId event) {
  // Find adds no entry for an unknown event, while Connect's Get does.
  const cObjectDelegatePtr* found = mEvents.Find(event);
  if (!found || !*found) return;
  // Holds its own share, so the handler may rebind the event while it runs; no member is read
  // after the call.
  cObjectDelegatePtr handler = *found;
  handler->Invoke(this);
}
