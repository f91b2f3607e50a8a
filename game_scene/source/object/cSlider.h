// The "slider" object type: a thumb (the child whose "object" is "button") dragged with
// the left mouse button along a track (the slider's own bounds, or those of the child
// whose "object" is "track"), holding an integer between "min" and "max" ("cur") and
// firing "on_change" on every SetCur. A press that lands on the slider (its track or its
// thumb) moves the thumb there and drags it, wherever the pointer goes, until the button
// is let go; meanwhile it stands on the scene's modal stack. It never consumes input.
// Main thread, except construction and load.
#pragma once

#include <cstdint>

#include "game_scene/source/object/cGameObject.h"

class cModelVisual;

class cSlider : public cGameObject {
 public:
  cSlider(cNameId name, cGameObject* parent);

  void OnLoaded() override;
  cNameId GetTypeId() const override;
  bool OnInput() override;

  // The one way the value changes: clamps, places the thumb and "roll", fires "on_change".
  void SetCur(std::int32_t value);
  std::int32_t GetCur() const { return mCur; }
  std::int32_t GetMin() const { return mMin; }
  std::int32_t GetMax() const { return mMax; }
  cGameObject* GetThumb() const { return mThumb; }
  // The pointer is over it (as of its last input).
  bool IsHovering() const { return mHovering; }
  bool IsDragging() const { return mDragging; }

  static cNameId OnChangeId();

 private:
  void GetMinProperty(std::int32_t* value) const { *value = mMin; }
  void SetMinProperty(const std::int32_t* value);
  void GetMaxProperty(std::int32_t* value) const { *value = mMax; }
  void SetMaxProperty(const std::int32_t* value);
  void GetCurProperty(std::int32_t* value) const { *value = mCur; }
  void SetCurProperty(const std::int32_t* value) { SetCur(*value); }
  void GetVerticalProperty(bool* value) const { *value = mVertical; }
  void SetVerticalProperty(const bool* value) { mVertical = *value; }
  // The value under the cursor point along the track.
  void FollowCursor();

  cGameObject* mThumb = nullptr;
  bool mVertical = false;
  bool mHovering = false;
  bool mDragging = false;
  // Logged once per slider: the value range is empty.
  bool mReportedEmptyRange = false;
  cVector3 mOrigin;       // the thumb's reference point in the slider's space
  cVector3 mRange;        // how far the thumb travels along x and y
  cVector3 mThumbOffset;  // how far it has been moved from where the description put it
  std::int32_t mMin = 0;
  std::int32_t mMax = 100;
  std::int32_t mCur = 0;
};
