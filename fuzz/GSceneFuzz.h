// What the "gscene" target does with a file the reader accepts, shared with the test that
// replays the inputs kept from fuzzing: every node made a model from the scene the
// resource manager has open, and every clip of it played, stepped and set, the way scene
// visuals use them.
#pragma once

#include <vector>

#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelInstance.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cSkinnedModel.h"

inline void PlayEveryModel(const cGScene& probe, cNameId scene) {
  for (std::uint32_t n = 0; n < probe.RecordCount(kGSceneNodes); ++n) {
    const GSceneNode& node = *probe.Node(n);
    cModelRef model(scene, probe.Name(node.name));
    model.LockVertices();
    model.LockIndices();
    cModelInstance* instance = model.GetInstance();
    if (!instance) continue;
    for (std::uint32_t c = node.clips.first; c < node.clips.end; ++c) {
      instance->Play(probe.Name(probe.Clips()[c].name));
      for (float dt : {0.0f, 0.3f, 1.7f, 100.0f}) instance->Update(dt);
      instance->SetTime(0.5f);
      instance->SetFlags(instance->GetFlags() | cModelInstance::kLoop | cModelInstance::kReverse);
      instance->Update(0.4f);
      instance->SetTime(0.0f);
    }
    if (auto* skin = dynamic_cast<cSkinnedModel*>(instance)) {
      std::vector<platform::GfxVector3> positions;
      skin->SkinPositions(&positions);
    }
  }
}
