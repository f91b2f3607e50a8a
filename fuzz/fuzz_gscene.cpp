// "gscene" files: read, then every node made a model and every clip of it played,
// stepped and set, the way scene visuals use them.
#include <string>

#include "FuzzSupport.h"
#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cGSceneResource.h"
#include "graphics/source/scene/cModelInstance.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cSkinnedModel.h"
#include "resource_man/source/cResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterGSceneResource();
    return true;
  }();
  (void)registered;
  cMemoryStream stream;
  FillStream(stream, data, size);
  cGScene probe;
  std::string error;
  if (!probe.Read(stream, &error)) return 0;

  WriteInput("fuzz.gscene", data, size);
  cResourceManager* manager = cResourceManager::Instance();
  if (!manager->OpenContainer(FuzzFolder())) return 0;
  for (std::uint32_t n = 0; n < probe.RecordCount(kGSceneNodes); ++n) {
    const GSceneNode& node = *probe.Node(n);
    cModelRef model(cNameId("fuzz"), probe.Name(node.name));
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
  manager->CloseAllContainers();
  return 0;
}
