/*
 * Gives a game object a cModelVisual at construction; GetModelVisual() downcasts unchecked,
 * relying on that visual still being in place.
 */
#include "game_scene/source/object/cGeometry.h"

#include "game_scene/source/object/cModelVisual.h"

cGeometry::cGeometry(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  SetVisual(new cModelVisual(this));
}

cNameId cGeometry::GetTypeId() const {
  static const cNameId id("geometry");
  return id;
}

cModelVisual* cGeometry::GetModelVisual() const { return static_cast<cModelVisual*>(GetVisual()); }
