// What the drawing walk collects: the camera and lights in force for an object, and
// the object. Items point at contexts owned by the walk and the camera objects.
#pragma once

class cCamera;
class cLightSet;
class cGameObject;

struct cRenderContext {
  cCamera* camera = nullptr;
  cLightSet* lights = nullptr;
};

struct cRenderItem {
  cRenderContext* context = nullptr;
  cGameObject* object = nullptr;
};
