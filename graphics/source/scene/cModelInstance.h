// The animated part of a model: the abstract base of the morph, sprite-sheet and skinned
// instances. Owned by its cModelRef; main thread only.
#pragma once

#include <cstdint>
#include <map>

#include "basic/source/win32/cNameId.h"
#include "graphics/source/scene/GSceneRecords.h"

class cModelRef;

class cModelInstance {
 public:
  static constexpr std::uint32_t kLoop = 0x1;
  static constexpr std::uint32_t kPlaying = 0x4;
  static constexpr std::uint32_t kReverse = 0x8;

  explicit cModelInstance(cModelRef* model);

  virtual bool NeedsOwnVertices() const { return false; }
  virtual ~cModelInstance() = default;
  virtual void Update(float dt) = 0;
  virtual void Play(cNameId clip) = 0;
  virtual void Stop() { mFlags &= ~kPlaying; }
  // Continues the current clip, if any.
  virtual void Resume() {
    if (mClipId.Value() != -1) mFlags |= kPlaying;
  }
  virtual void Pause() { mFlags &= ~kPlaying; }
  virtual void SetTime(float t) = 0;
  // Around drawing; the technique table is always null here (no shaders).
  virtual void BeforeDraw(const void* /*techniqueTable*/) {}
  virtual void AfterDraw() {}

  // Per clip name: play length in seconds and flags replacing the clip's own.
  std::map<cNameId, float>& LengthOverrides() { return mLengths; }
  std::map<cNameId, std::uint32_t>& FlagOverrides() { return mFlagOverrides; }

  cNameId GetClipId() const { return mClipId; }
  const GSceneClip& GetClip() const { return mClip; }
  std::uint32_t GetFlags() const { return mFlags; }
  void SetFlags(std::uint32_t flags) { mFlags = flags; }
  float GetTime() const { return mTime; }
  // The play length in use: the override of the current clip, else its own.
  float GetLength() const { return mLength; }
  // Changes the play length of the current clip (its owner's speed setting).
  void SetLength(float length) { mLength = length; }

 protected:
  // The node's clip of that name, or null.
  const GSceneClip* FindClip(cNameId name) const;
  // flags := the override for the id, else the current flags; playing set.
  void TakeFlags(cNameId id);
  float LengthOf(cNameId id, float own) const;

  cModelRef* mModel;
  std::map<cNameId, float> mLengths;
  std::map<cNameId, std::uint32_t> mFlagOverrides;
  GSceneClip mClip{};
  cNameId mClipId;
  std::uint32_t mFlags = 0;
  float mTime = 0.0f;
  float mLength = 0.0f;
};
