/*
 * Maps technique names to positions in a list of shader references and remembers one as current.
 * The constructor takes a reference on each shader it finds and the destructor gives it back, so
 * copying is disabled.
 */
#include "graphics/source/directx/cTechniqueTable.h"

#include "basic/source/win32/cNameId.h"
#include "graphics/source/directx/cEffectResource.h"
#include "resource_man/source/cResource.h"
#include "resource_man/source/cResourceManager.h"

cTechniqueTable::cTechniqueTable(const std::vector<std::pair<cNameId, cNameId>>& pairs) {
  for (const auto& pair : pairs) {
    cResource* shader = GetShaderRegistry().Find(pair.second);
    if (shader) shader->AddRef();
    // Missing shaders are stored as null too, so positions keep matching the pairs; the third pair
    // gets index 2. A repeated name points to its last pair.
    mEntries.push_back(shader);
    mTechniques[pair.first] = static_cast<int>(mEntries.size()) - 1;
  }
  if (mTechniques.empty()) return;
  auto chosen = mTechniques.find(DefaultNameId());
  if (chosen == mTechniques.end()) chosen = mTechniques.begin();
  mCurrent = chosen->first;
  mCurrentIndex = chosen->second;
}

cTechniqueTable::~cTechniqueTable() {
  for (cResource* shader : mEntries)
    if (shader && cResourceManager::Alive()) shader->ReleaseRef();
}

bool cTechniqueTable::SelectTechnique(cNameId technique) {
  auto found = mTechniques.find(technique);
  if (found == mTechniques.end()) return false;
  mCurrent = found->first;
  mCurrentIndex = found->second;
  return true;
}

cResource* cTechniqueTable::GetCurrentShader() const {
  // An empty table keeps index -1 and so yields null.
  if (mCurrentIndex < 0 || mCurrentIndex >= static_cast<int>(mEntries.size())) return nullptr;
  return mEntries[static_cast<size_t>(mCurrentIndex)];
}
