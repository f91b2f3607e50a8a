/*
 * Turns a description tree into live objects, depth first. Each object gets its transform and
 * colour, then its properties, animation speeds, loops and text attributes, and only then its
 * children. OnLoaded comes after the children, so an object can look up its descendants there, and
 * the children's own OnLoaded calls have already run.
 */
#include "game_scene/source/object/cSceneDescription.h"

#include <cstring>

#include "basic/source/cPropertyAccessor.h"
#include "basic/source/win32/cLog.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cGameObject.h"

namespace {

// Holds a pair given to a property name that nothing declared; it is dropped with the slot.
class cNameIdPairValue : public cPropertyAccessor {
 public:
  void GetValue(void* dest) const override {
    if (dest) *static_cast<cNameIdPair*>(dest) = mValue;
  }
  void SetValue(const void* source) override {
    if (source) mValue = *static_cast<const cNameIdPair*>(source);
  }

 private:
  cNameIdPair mValue;
};

}  // namespace

void cSceneDescription::ApplyTo(cGameObject* object) const {
  if (!object) return;
  object->SetMarkerId(marker);
  cMatrix matrix;
  std::memcpy(matrix.m, local, sizeof local);
  object->SetLocalMatrix(matrix);
  object->SetColor(cColor(color[0], color[1], color[2], color[3]));

  cPropertyMap& map = object->GetProperties();
  for (const Property& p : properties) {
    cPropertyRef slot = map.Get(p.name);
    if (!slot) slot = cPropertyRef(new cNameIdPairValue);
    // The value goes in as an untyped pointer to a pair, so a property declared under this name
    // has to read a cNameIdPair.
    slot->SetValue(&p.value);
  }
  cAnimationController& controller = object->GetAnimationController();
  for (const Speed& s : speeds) controller.SetSpeed(s.animation, s.speed);
  for (const Loop& l : loops) controller.SetLoop(l.animation, l.loop);
  for (const Attribute& a : attributes) {
    cPropertyRef slot = map.Get(a.name);
    slot.SetString(a.text);
    if (!map.Has(a.name)) map.Set(a.name, slot);  // undeclared: a new text property
  }

  cGameScene* scene = cGameScene::Instance();
  // An unknown type, or a creator that returns null, is logged and skipped with its whole subtree;
  // its siblings are still built.
  for (const cSceneDescription& child : children) {
    cObjectCreator creator = scene->FindCreator(child.type);
    cGameObject* created = creator ? creator(&child, object) : nullptr;
    if (!created) {
      SetLogLocation(kLogLocated, "..\\..\\game_scene\\source\\object\\cGameObject.cpp", 226);
      LogMessage("Not found creator : %s \n", child.type.GetString().c_str());
      continue;
    }
    created->SetFlags(cGameObject::kVisible, (child.flags & kVisible) != 0);
    created->SetFlags(cGameObject::kEnabled, (child.flags & kEnabled) != 0);
    child.ApplyTo(created);
  }
  object->OnLoaded();
  object->UpdateHierarchy(true, true);
}
