// The base of every object in the scene tree: name, place in the tree, flags that
// combine down the tree, cached transforms and colours, events with one handler each,
// named properties, and the optional visual, motion and collision parts.
// Main thread only, except that a loader thread may build a parentless subtree and hand
// it to the scene's deferred queue.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basic/source/cPropertyMap.h"
#include "basic/source/win32/cEventMap.h"
#include "basic/source/win32/cNameIdPair.h"
#include "game_scene/source/object/cAnimationController.h"
#include "game_scene/source/object/cRenderItem.h"
#include "game_scene/source/object/cTransform.h"

class cGameObject;
class cMotionPlayer;
class cVisual;
struct cCollisionHandle;
struct cSceneDescription;

// Event handlers and deferred-action handlers receive the object.
using cObjectDelegate = cDelegate<void(cGameObject*)>;
using cObjectDelegatePtr = cDelegatePtr<void(cGameObject*)>;
using cObjectEventMap = cEventMap<void(cGameObject*)>;

class cGameObject {
 public:
  // Flag bits.
  static constexpr std::uint32_t kVisible = 0x001;
  static constexpr std::uint32_t kVisibleInTree = 0x002;
  static constexpr std::uint32_t kEnabled = 0x004;
  static constexpr std::uint32_t kEnabledInTree = 0x008;
  // Set by SetVisible when it changes the visible bit; the next hierarchy refresh, which
  // takes the change into the tree flags, clears it.
  static constexpr std::uint32_t kVisibilityChanged = 0x010;
  // The transform's override colour takes part in the effective colour (fades).
  static constexpr std::uint32_t kColorOverride = 0x020;
  static constexpr std::uint32_t kDeleteLater = 0x080;
  static constexpr std::uint32_t kModal = 0x100;
  static constexpr std::uint32_t kAlwaysDrawn = 0x200;
  static constexpr std::uint32_t kRenderTop = 0x400;

  // Already attached to the parent (none for a free-standing object).
  cGameObject(cNameId name, cGameObject* parent);
  cGameObject(const cGameObject&) = delete;
  cGameObject& operator=(const cGameObject&) = delete;

  // Virtual operations.
  // After a description's properties, attributes and children have been applied.
  virtual void OnLoaded() {}
  // "collision": a gscene resource and a mesh in it.
  virtual void SetCollision(const cNameIdPair& source);
  virtual cNameId GetTypeId() const;
  virtual ~cGameObject();
  // The input handler; true consumes the input.
  virtual bool OnInput() { return false; }
  virtual void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context);
  // Run for every object the input walk visits, modal or not.
  virtual void PreInput() {}
  virtual void Update(float dt);
  virtual void Render();
  virtual void SetEnabled(bool enabled);

  // Tree. A parent inside the object's own subtree is refused with a log line.
  void SetParent(cGameObject* parent);
  // Moves a child to the front (true) or the back of the list; nothing for a non-child.
  void MoveChild(cGameObject* child, bool toFront);
  cGameObject* GetParent() const { return mParent; }
  const std::vector<cGameObject*>& GetChildren() const { return mChildren; }
  // Deletes the children, last first.
  void DeleteChildren();

  // Finders; none when nothing matches.
  cGameObject* FindChild(const std::string& name) const;
  cGameObject* FindChildById(cNameId id) const;
  cGameObject* FindDescendantByMarker(const std::string& marker) const;
  cGameObject* FindDescendantByMarkerId(cNameId id) const;
  // Backslash-separated child names, each a direct child of the one before.
  cGameObject* FindByPath(const std::string& path) const;
  cGameObject* FindByIdPath(const cNamePath& path) const;
  // prefix0, prefix1, ... from the first number up to the first gap.
  void FindNumberedChildren(std::vector<cGameObject*>& out, const std::string& prefix, int first) const;

  // The input walk (see cGameScene::ProcessInput for the rule).
  bool DispatchInput(bool allowed);
  // World matrices, effective colours and the effective flags, down the subtree.
  void UpdateHierarchy(bool forceWorld, bool forceColor);

  // State.
  cNameId GetName() const { return mName; }
  std::uint32_t GetFlags() const { return mFlags; }
  bool HasFlags(std::uint32_t mask) const { return (mFlags & mask) == mask; }
  void SetFlags(std::uint32_t mask, bool on);
  // Nothing when the object already is in that state.
  void SetVisible(bool visible);
  bool IsVisible() const { return HasFlags(kVisible); }
  bool IsEnabled() const { return HasFlags(kEnabled); }
  // Whether the object is really shown / usable (as of the last hierarchy refresh).
  bool IsVisibleInTree() const { return HasFlags(kVisibleInTree); }
  bool IsEnabledInTree() const { return HasFlags(kEnabledInTree); }
  void SetModal(bool modal);
  cNameId GetMarkerId() const { return mMarker; }
  void SetMarkerId(cNameId marker) { mMarker = marker; }
  std::int32_t GetSortKey() const { return mSortKey; }
  void SetSortKey(std::int32_t key, bool wholeSubtree);

  // Transform and colour.
  const cMatrix& GetLocalMatrix() const { return mTransform.local; }
  void SetLocalMatrix(const cMatrix& local);
  const cMatrix& GetWorldMatrix() const { return mTransform.world; }
  // Stores the world matrix now and derives the local one from the parent's world.
  void SetWorldMatrix(const cMatrix& world);
  const cMatrix& GetInverseWorldMatrix();
  void UpdateInverseWorld();
  // The scene's pick ray in this object's local space.
  cRay GetLocalPickRay();
  const cColor& GetColor() const { return mTransform.color; }
  void SetColor(const cColor& color);
  const cColor& GetEffectiveColor() const { return mTransform.effectiveColor; }
  // The effective colour becomes the minimum of the own colour, the parent's effective
  // colour and the override, so a fading object takes its subtree with it.
  void SetColorOverride(const cColor& color);
  void ClearColorOverride();
  bool HasColorOverride() const { return HasFlags(kColorOverride); }
  const cColor& GetColorOverride() const { return mTransform.overrideColor; }
  cTransform& GetTransform() { return mTransform; }
  cCollisionShape& GetCollisionShape() { return mTransform.shape; }
  // Brought up to date first when stale.
  const cBox& GetWorldBounds();

  // Parts.
  cVisual* GetVisual() const { return mVisual; }
  // Takes ownership; deletes the previous visual when it differs.
  void SetVisual(cVisual* visual);
  cMotionPlayer* GetMotionPlayer() const { return mMotion; }
  void SetMotion(const cNameIdPair& motion);
  cCollisionHandle* GetCollisionHandle() const { return mCollision; }
  cAnimationController& GetAnimationController() { return mAnimation; }
  // Rebases the motion player (if any) on the current local matrix; with true, every
  // descendant's too.
  void ResetMotionOrigin(bool wholeSubtree);

  // Applies a scene description to this object and creates its children (nothing for
  // none); the description is not consumed.
  void ApplyDescription(const cSceneDescription* description);

  // Events: one handler each; an empty handle unbinds.
  void Connect(cNameId event, const cObjectDelegatePtr& handler);
  void FireEvent(cNameId event);
  // The event's handler entry, made empty when missing; its address stays valid.
  cObjectDelegatePtr& GetEventEntry(cNameId event) { return mEvents.Get(event); }
  bool HasEvent(cNameId event) const { return mEvents.Find(event) != nullptr; }
  bool HasHandler(cNameId event) const {
    const cObjectDelegatePtr* found = mEvents.Find(event);
    return found && *found;
  }

  cPropertyMap& GetProperties() { return mProperties; }
  const cPropertyMap& GetProperties() const { return mProperties; }

  // Cleared whenever the children list changes; walks stop when they find it cleared.
  bool IsIterationValid() const { return mIterationValid; }

  // The id of "on_delete".
  static cNameId OnDeleteEventId();

  // How many actions of the scene's deferred queue name this object (as object or as
  // parent); changed only by the scene, under its lock.
  void AddQueued(int delta) { mQueued += delta; }
  bool IsQueued() const { return mQueued != 0; }

 protected:
  void InvalidateIteration() { mIterationValid = false; }

 private:
  void GetSortProperty(std::int32_t* value) const { *value = mSortKey; }
  void SetSortProperty(const std::int32_t* value) { mSortKey = *value; }
  void SetRenderTopProperty(const bool* value) { SetFlags(kRenderTop, *value); }
  void SetMotionProperty(const cNameIdPair& motion) { SetMotion(motion); }
  void SetCollisionProperty(const cNameIdPair& source) { SetCollision(source); }

  cObjectEventMap mEvents;
  cObjectDelegatePtr* mOnDelete = nullptr;

  // Tree node.
  cGameObject* mParent = nullptr;
  std::vector<cGameObject*> mChildren;
  bool mIterationValid = true;
  int mQueued = 0;

  cMotionPlayer* mMotion = nullptr;
  cVisual* mVisual = nullptr;
  cCollisionHandle* mCollision = nullptr;
  cNameId mName;
  cPropertyMap mProperties;
  cAnimationController mAnimation;
  cTransform mTransform;
  std::uint32_t mFlags = kVisible | kVisibleInTree | kEnabled | kEnabledInTree;
  cNameId mMarker;
  std::int32_t mSortKey = 0;
};
