// The drawable part of a scene object; an object owns at most one. Drawn after the
// object has set its world transform.
#pragma once

class cAnimatable;
class cModelRef;

class cVisual {
 public:
  virtual ~cVisual() = default;
  // Its animatable part, or none.
  virtual cAnimatable* GetAnimatable() { return nullptr; }
  // Its model, or none.
  virtual cModelRef* GetModel() { return nullptr; }
  virtual void Draw() = 0;
};
