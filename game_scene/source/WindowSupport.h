// Small helpers shared by the engine's windows: texts by key, parts built from a scene
// resource, and reading and writing the plain properties of their parts.
#pragma once

#include <cstdint>
#include <string>

#include "game_scene/source/object/cGameObject.h"

// The text of a key of the text tables, as the boxes take it.
std::u16string WindowText(const char* key);
// Builds the object from the scene resource of that name, when it exists.
void ApplySceneResource(cGameObject* object, cNameId name);
// Sets a property of an object, adding a plain value of the type when it has none.
void SetObjectString(cGameObject* object, const char* property, const std::string& value);
void SetObjectBool(cGameObject* object, const char* property, bool value);
void SetObjectInt(cGameObject* object, const char* property, std::int32_t value);
bool GetObjectBool(cGameObject* object, const char* property);
