/*
 * Fills the scene's map from type name to creator function, so that a control named in a scene
 * description can be built without the caller knowing its class. Registration must come before any
 * description using these names is built.
 */
#include "game_scene/source/object/ControlTypes.h"

#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cButton.h"
#include "game_scene/source/object/cButtonAnim.h"
#include "game_scene/source/object/cButtonCheck.h"
#include "game_scene/source/object/cButtonMenu.h"
#include "game_scene/source/object/cButtonRadio.h"
#include "game_scene/source/object/cClipRect.h"
#include "game_scene/source/object/cEControl.h"
#include "game_scene/source/object/cEditBox.h"
#include "game_scene/source/object/cFrame.h"
#include "game_scene/source/object/cRotation.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "game_scene/source/object/cSlider.h"
#include "game_scene/source/object/cZoomer.h"

namespace {

// Each instantiation is an ordinary function whose address fits the map. T needs a constructor
// taking a name and a parent; a null description yields null and builds nothing.
template <typename T>
cGameObject* CreateControl(const cSceneDescription* description, cGameObject* parent) {
  return description ? new T(description->name, parent) : nullptr;
}

}  // namespace

void RegisterControlTypes(cGameScene* scene) {
  std::map<cNameId, cObjectCreator>& creators = scene->GetCreators();
  // Assignment through operator[] replaces an earlier creator under the same name, so repeating
  // the registration leaves the same entries.
  creators[cNameId("button")] = &CreateControl<cButton>;
  creators[cNameId("button_text")] = &CreateControl<cButtonText>;
  creators[cNameId("button_menu")] = &CreateControl<cButtonMenu>;
  creators[cNameId("button_check")] = &CreateControl<cButtonCheck>;
  creators[cNameId("button_anim")] = &CreateControl<cButtonAnim>;
  creators[cNameId("button_radio")] = &CreateControl<cButtonRadio>;
  creators[cNameId("slider")] = &CreateControl<cSlider>;
  creators[cNameId("rotation")] = &CreateControl<cRotation>;
  creators[cNameId("clip_rect")] = &CreateControl<cClipRect>;
  creators[cNameId("econtrol")] = &CreateControl<cEControl>;
  creators[cNameId("zoomer")] = &CreateControl<cZoomer>;
  creators[cNameId("frame")] = &CreateControl<cFrame>;
  creators[cNameId("editbox")] = &CreateControl<cEditBox>;
}
