// A window that holds the scene's input while it appears or works: it stands on the
// modal stack exactly then. Every engine window derives from it.
#pragma once

#include "game_scene/source/cPopupWindow.h"

class cModalWindow : public cPopupWindow {
 public:
  cModalWindow(cNameId name, cGameObject* parent) : cPopupWindow(name, parent) {}
  void SetState(std::int32_t state) override;
};
