// The instance of a vertex-animated node: key-framed positions or texture coordinates
// written into the model's own copy of the vertices, one element per channel.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/source/scene/cModelInstance.h"

class cMorphModel : public cModelInstance {
 public:
  explicit cMorphModel(cModelRef* model);

  bool NeedsOwnVertices() const override { return true; }
  void Update(float dt) override;
  void Play(cNameId clip) override;
  void SetTime(float t) override;

  std::uint32_t GetCurrentKey() const { return mCurrent; }
  std::uint32_t GetNextKey() const { return mNext; }

 private:
  float KeyTime(std::uint32_t key) const { return mKeyTimes[key]; }
  void WriteVertices(float t);

  std::vector<std::uint32_t> mOffsets;  // per channel: the element's byte offset in a vertex
  const float* mKeyTimes = nullptr;     // the node's first key time
  std::uint32_t mKeyCount = 0;
  bool mHasKeys = false;                // a clip with keys was selected
  std::uint32_t mFirst = 0, mLast = 0, mCurrent = 0, mNext = 0;
};
