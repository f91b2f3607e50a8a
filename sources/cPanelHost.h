// What the hidden-object manager and the hint animal need of the game panel that owns
// them. The panel implements it; the defaults do nothing. Main thread only.
#pragma once

#include "game_scene/source/cPopupWindow.h"

class cIspyManager;

class cPanelHost {
 public:
  virtual ~cPanelHost() = default;
  // The panel's window: its animations, the list panel and the hint button live there.
  virtual cPopupWindow* GetPanelWindow() = 0;
  // The panel's fade list: the object fades out (or in) over the time.
  virtual void FadeObject(cGameObject* object, bool out, float seconds) {
    (void)object, (void)out, (void)seconds;
  }
  // An item trail: a copy of the source's model flies from its world matrix to the target.
  virtual void AddItemTrail(cGameObject* source, cGameObject* target) { (void)source, (void)target; }
  // Some found item is still travelling.
  virtual bool HasItemTrails() const { return false; }
  virtual void EnableInventoryPanel(bool enabled) { (void)enabled; }
  // The markers placed by hints that still animate; the panel deletes each once it is still.
  virtual int GetHintMarkerCount() const { return 0; }
  virtual void AddHintMarker(cGameObject* marker) { (void)marker; }
  virtual cIspyManager* GetIspyManager() { return nullptr; }
};
