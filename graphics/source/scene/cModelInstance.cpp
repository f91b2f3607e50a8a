/*
 * Finds a node's clips and applies the per-name overrides of flags and length for the animated
 * instances.
 */
#include "graphics/source/scene/cModelInstance.h"

#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelRef.h"

cModelInstance::cModelInstance(cModelRef* model) : mModel(model) {}

const GSceneClip* cModelInstance::FindClip(cNameId name) const {
  const cGScene* scene = mModel->GetScene();
  const GSceneNode* node = mModel->GetNode();
  if (!scene || !node || name.Value() == -1) return nullptr;
  for (std::uint32_t c = node->clips.first; c < node->clips.end; ++c) {
    const GSceneClip& clip = scene->Clips()[c];
    if (scene->Name(clip.name) == name) return &clip;
  }
  return nullptr;
}

// Without an override the flags of the previous clip carry over, so a loop or reverse bit set
// earlier stays in force; the clip record's own flags are not read here.
void cModelInstance::TakeFlags(cNameId id) {
  auto found = mFlagOverrides.find(id);
  if (found != mFlagOverrides.end()) mFlags = found->second;
  mFlags |= kPlaying;
}

float cModelInstance::LengthOf(cNameId id, float own) const {
  auto found = mLengths.find(id);
  return found != mLengths.end() ? found->second : own;
}
