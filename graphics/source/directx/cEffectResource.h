// The "geffect" resource: the technique table of an effect, from a descriptor's pairs
// (attributes "tech" and "shader" of each child) or from the compiled form.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "graphics/source/directx/cTechniqueTable.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceRegistry.h"

cResourceRegistry& GetEffectRegistry();
// Real shader resources would enter it; it stays empty here.
cResourceRegistry& GetShaderRegistry();

class cEffectResource : public cResource {
 public:
  cEffectResource(const cNameId* name, cDataSource* source);
  ~cEffectResource() override;

  // Reads the compiled pairs when no descriptor gave any; builds the table. Always true.
  bool Load() override;
  void Configure(const cXmlNode* element) override;
  bool Unload() override;
  // u32 name count, the names (u32 length + bytes) in first-use order, u32 pair count,
  // and per pair the two u32 name indices.
  void WriteCompiled(cStream& output) override;
  cNameId GetTypeId() const override { return TypeId(); }

  cTechniqueTable* GetTechniqueTable() const { return mTable.get(); }
  const std::vector<std::pair<cNameId, cNameId>>& GetPairs() const { return mPairs; }

  static cNameId TypeId();
  static void Register();
  static cResourceRegistry& GetRegistry() { return GetEffectRegistry(); }

 private:
  std::vector<std::pair<cNameId, cNameId>> mPairs;
  std::unique_ptr<cTechniqueTable> mTable;
};
