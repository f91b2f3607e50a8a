/*
 * Builds a technique table from pairs of technique and shader names. The pairs come from Configure
 * or, when it left none, from the bytes of the data source, in the layout WriteCompiled produces.
 * Load turns the pairs into the table and Unload drops only the table, so a later Load rebuilds it
 * from the pairs still held. Each object enters the effect registry when constructed and leaves it
 * when destroyed, under the manager's lock.
 */
#include "graphics/source/directx/cEffectResource.h"

#include <map>
#include <string>

#include "basic/source/cMemoryStream.h"
#include "basic/source/cStream.h"
#include "basic/source/xml/cXmlNode.h"
#include "resource_man/source/cDataSource.h"
#include "resource_man/source/cResourceManager.h"

cResourceRegistry& GetEffectRegistry() {
  static cResourceRegistry registry;
  return registry;
}

cResourceRegistry& GetShaderRegistry() {
  static cResourceRegistry registry;
  return registry;
}

cNameId cEffectResource::TypeId() {
  static const cNameId id("geffect");
  return id;
}

void cEffectResource::Register() {
  cResourceManager::Instance()->RegisterType(TypeId(), &CreateResource<cEffectResource>);
}

cEffectResource::cEffectResource(const cNameId* name, cDataSource* source) : cResource(name, source) {
  // The lock guarding the registry belongs to the manager, so with no manager alive the registry
  // is left untouched.
  if (cResourceManager* manager = cResourceManager::Alive()) {
    cLockGuard guard(&manager->GetLock());
    GetEffectRegistry().Register(this);
  }
}

cEffectResource::~cEffectResource() {
  if (cResourceManager* manager = cResourceManager::Alive()) {
    cLockGuard guard(&manager->GetLock());
    GetEffectRegistry().Unregister(mName);
  }
}

void cEffectResource::Configure(const cXmlNode* element) {
  if (!element) return;
  static const cNameId tech("tech"), shader("shader");
  for (const cXmlNode* child = element->GetFirstChild(); child; child = child->GetNext()) {
    const cXmlNode* t = child->FindAttribute(tech);
    const cXmlNode* s = child->FindAttribute(shader);
    // A child lacking an attribute still adds a pair, with cNameId(-1) in that place.
    mPairs.emplace_back(t ? cNameId(t->GetText()) : cNameId(-1), s ? cNameId(s->GetText()) : cNameId(-1));
  }
}

bool cEffectResource::Load() {
  if (mPairs.empty() && mDataSource) {
    cMemoryStream bytes;
    if (mDataSource->ReadAll(bytes)) {
      bytes.Seek(0, cStream::kBegin);
      std::uint32_t count = 0;
      // A name takes at least its 4 length bytes, so 40 bytes left allow a count of at most 10.
      std::vector<std::string> names;
      // Each count is checked against the bytes left, so a damaged table reads as empty.
      if (ReadValue(bytes, count) && count <= bytes.GetBytesLeft() / 4) {
        for (std::uint32_t i = 0; i < count; ++i) {
          std::string name;
          if (!ReadString(bytes, name)) {
            names.clear();
            break;
          }
          names.push_back(name);
        }
        std::uint32_t pairs = 0;
        if (names.size() == count && ReadValue(bytes, pairs) && pairs <= bytes.GetBytesLeft() / 8) {
          for (std::uint32_t i = 0; i < pairs; ++i) {
            std::uint32_t technique = 0, shader = 0;
            if (!ReadValue(bytes, technique) || !ReadValue(bytes, shader)) break;
            // A bad index drops just this pair, while a short read above ends the loop and keeps
            // the pairs already added.
            if (technique >= names.size() || shader >= names.size()) continue;
            mPairs.emplace_back(cNameId(names[technique]), cNameId(names[shader]));
          }
        }
      }
    }
  }
  mTable = std::make_unique<cTechniqueTable>(mPairs);
  return true;
}

bool cEffectResource::Unload() {
  mTable.reset();
  return true;
}

void cEffectResource::WriteCompiled(cStream& output) {
  std::vector<std::string> names;
  std::map<std::int32_t, std::uint32_t> index;
  // Gives each distinct name one index: pairs (a, x) and (b, x) store the names a, x, b and the
  // index pairs (0, 1) and (2, 1).
  auto indexOf = [&](cNameId id) {
    auto found = index.find(id.Value());
    if (found != index.end()) return found->second;
    std::uint32_t at = static_cast<std::uint32_t>(names.size());
    names.push_back(id.GetString());
    index[id.Value()] = at;
    return at;
  };
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
  for (const auto& pair : mPairs) {
    // Indexed in its own statement because C++ leaves the evaluation order of arguments open, and
    // the technique must be numbered before its shader.
    std::uint32_t technique = indexOf(pair.first);
    pairs.emplace_back(technique, indexOf(pair.second));
  }
  WriteValue(output, static_cast<std::uint32_t>(names.size()));
  for (const std::string& name : names) WriteString(output, name);
  WriteValue(output, static_cast<std::uint32_t>(pairs.size()));
  for (const auto& pair : pairs) {
    WriteValue(output, pair.first);
    WriteValue(output, pair.second);
  }
}
