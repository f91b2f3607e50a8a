/*
 * Gives window code short helpers over the text manager, scene resources and a game object's
 * property map. The setters go through PropertyOf, which makes sure the property exists before it
 * is written; the getter adds nothing to the map.
 */
#include "game_scene/source/WindowSupport.h"

#include "basic/source/cBoolValue.h"
#include "basic/source/cIntValue.h"
#include "basic/source/cTextValue.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"

std::u16string WindowText(const char* key) { return cTextManager::Instance()->GetTextByName(key); }

void ApplySceneResource(cGameObject* object, cNameId name) {
  cResourcePtr<cSceneResource> scene;
  scene.SetById(name);
  if (scene && scene->GetRoot()) object->ApplyDescription(scene->GetRoot());
}

namespace {

// An existing property is reused whatever its type, so Value decides the type just for a property
// added here. The second lookup returns the stored property in both cases.
template <typename Value>
cPropertyRef PropertyOf(cGameObject* object, const char* property) {
  cNameId id(property);
  cPropertyMap& properties = object->GetProperties();
  if (!properties.Has(id)) properties.Set(id, cPropertyRef(new Value));
  return properties.Get(id);
}

}  // namespace

void SetObjectString(cGameObject* object, const char* property, const std::string& value) {
  PropertyOf<cTextValue>(object, property).SetString(value);
}
void SetObjectBool(cGameObject* object, const char* property, bool value) {
  PropertyOf<cBoolValue>(object, property)->SetBool(&value);
}
void SetObjectInt(cGameObject* object, const char* property, std::int32_t value) {
  PropertyOf<cIntValue>(object, property)->SetInt32(&value);
}
bool GetObjectBool(cGameObject* object, const char* property) {
  bool value = false;
  cPropertyRef ref = object->GetProperties().Get(property);
  // A null reference leaves the initial false as the answer.
  if (ref) ref->GetBool(&value);
  return value;
}
