// A "gscene" resource: owns the loaded scene, or none when its data could not be opened
// or failed its checks (holders treat that as a scene without nodes).
#pragma once

#include <memory>

#include "graphics/source/scene/cGScene.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceRegistry.h"

class cGSceneResource : public cResource {
 public:
  cGSceneResource(const cNameId* name, cDataSource* source);
  ~cGSceneResource() override;

  // Always true; a file that cannot be opened or read leaves the resource without a scene.
  bool Load() override;
  void Configure(const cXmlNode*) override {}
  bool Unload() override;
  cNameId GetTypeId() const override { return TypeId(); }

  cGScene* GetScene() const { return mScene.get(); }

  static cNameId TypeId();
  static cResourceRegistry& GetRegistry();

 private:
  std::unique_ptr<cGScene> mScene;
};

// name id -> "gscene" resource.
cResourceRegistry& GetGSceneRegistry();
// The type "gscene" with the extension "gscene".
void RegisterGSceneResource();
