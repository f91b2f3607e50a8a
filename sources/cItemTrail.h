// An item travelling to the inventory bar: its model pulses at the start, flies on an
// arc to the target object trailing particles, fades there, and its item is handed to
// the inventory once. The panel owns the trails, steps and draws them. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "graphics/source/directx/cMatrix.h"
#include "graphics/source/scene/cModelRefEx.h"
#include "graphics/source/scene/cParticleEffect.h"

class cGameObject;
class cInventoryModel;

class cItemTrail : public cParticleEffect {
 public:
  static constexpr float kFadeSeconds = 0.3f;
  static constexpr float kStartDelay = 0.8f;
  static constexpr float kSpeed = 1000.0f;

  // The start matrix places the model; the target (may be null) is where it flies.
  cItemTrail(const std::string& item, std::int32_t count, const cModelRefEx& model, const cMatrix& start,
             cGameObject* target, bool shrink);
  ~cItemTrail() override;

  // Selects the trail's particles and starts them, unless the program runs in low quality.
  void StartParticles();
  // One step; false once the trail has faded out and emits nothing. A trail without a
  // target has nowhere to go: it ends at once (its owner then delivers the item).
  bool Step(float dt);
  // With the depth test off: the particles once under way, then the fading model.
  void Draw();
  // The item goes to the inventory (without one, into the progress record), once; false
  // when it was delivered already.
  bool Deliver(cInventoryModel* inventory);

  bool HasArrived() const { return mDuration <= mElapsed; }
  bool IsDelivered() const { return mItemName.empty(); }
  const std::string& GetItemName() const { return mItemName; }
  std::int32_t GetCount() const { return mCount; }
  const cModelRefEx& GetItemModel() const { return mItemModel; }
  cVector3 GetStartPosition() const { return cVector3(mStartX, mStartY, mStartZ); }
  const cMatrix& GetModelMatrix() const { return mModelMatrix; }
  cGameObject* GetTarget() const { return mTarget; }
  float GetFade() const { return mFade; }
  float GetElapsed() const { return mElapsed; }
  float GetDuration() const { return mDuration; }
  float GetStartDelay() const { return mStartDelay; }
  bool IsShrinking() const { return mShrink != 0; }

 private:
  // Rows normalised, scaled by scale, translation set.
  void PlaceModel(const cVector3& position, float scale);

  std::string mItemName;
  std::int32_t mCount;
  cModelRefEx mItemModel;
  float mStartX;
  float mStartY;
  float mStartZ;
  cMatrix mModelMatrix;
  cGameObject* mTarget;
  float mFade = kFadeSeconds;
  float mElapsed = 0.0f;
  float mDuration = 0.0f;
  float mStartDelay;
  std::uint8_t mShrink;
};

// What takes the trails of found items and the items themselves: the game panel. The
// items-found window reaches it as the game's panel window.
class cItemTrailHost {
 public:
  virtual ~cItemTrailHost() = default;
  // Owns the trail from now on: starts its particles, steps, draws and delivers it.
  virtual void AddItemTrail(std::unique_ptr<cItemTrail> trail) = 0;
  // The bar items go to; null when there is none.
  virtual cInventoryModel* GetInventoryModel() = 0;
};

// Gives count pieces of the item to the bar, or without a bar adds them to the current
// progress record's count (a record that drops to 0 or below goes).
void GiveItem(const std::string& item, std::int32_t count, cInventoryModel* inventory);
