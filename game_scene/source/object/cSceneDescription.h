// One object's description in a scene description tree: type, name, marker, transform,
// colour, flags, resource references, animation settings, free-form attributes and the
// children. Read by cSceneResource, never changed afterwards; applying one to an object
// does not consume it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basic/source/win32/cNameId.h"
#include "basic/source/win32/cNameIdPair.h"

class cGameObject;

struct cSceneDescription {
  static constexpr std::uint32_t kVisible = 0x1;
  static constexpr std::uint32_t kEnabled = 0x4;

  // "model", "effect", "collision", "motion": resource references.
  struct Property {
    cNameId name;
    cNameIdPair value;
  };
  struct Speed {
    cNameId animation;
    float speed;
  };
  struct Loop {
    cNameId animation;
    bool loop;
  };
  // Every other attribute, as text.
  struct Attribute {
    cNameId name;
    std::string text;
  };

  // The root's values: no names, identity matrix, white, visible and enabled.
  cSceneDescription();

  cNameId name;    // -1: no "name"
  cNameId type;    // the element's name; -1 for the root
  cNameId marker;  // -1: none
  float local[4][4];  // row-vector layout, translation in row 3
  float color[4];     // r, g, b, a
  std::uint32_t flags = kVisible | kEnabled;
  std::vector<Property> properties;
  std::vector<Speed> speeds;
  std::vector<Loop> loops;
  std::vector<Attribute> attributes;
  std::vector<cSceneDescription> children;  // document order

  // Applies this description to an existing object and creates its children through the
  // scene's creators (see cSceneDescription.cpp for the order of the steps).
  void ApplyTo(cGameObject* object) const;
};
