// The "button_menu" object type: a text button of a menu group. Its "selection" child
// marks the selected item (selecting one clears "menu_select" on its siblings), its
// optional "mouse_over" child marks hovering; with both "font_id_sel" and
// "font_id_unsel" set, selecting also switches the font.
#pragma once

#include <cstdint>

#include "game_scene/source/object/cButtonText.h"

class cButtonMenu : public cButtonText {
 public:
  cButtonMenu(cNameId name, cGameObject* parent);

  void OnLoaded() override;
  void Click() override;
  void OnStateChanged() override;
  cNameId GetClassTypeId() const override;

  void SetMenuSelect(bool selected);
  bool IsMenuSelected() const;

 private:
  void GetSelectedFont(std::int32_t* v) const { *v = mSelectedFont; }
  void SetSelectedFont(const std::int32_t* v) { mSelectedFont = *v; }
  void GetUnselectedFont(std::int32_t* v) const { *v = mUnselectedFont; }
  void SetUnselectedFont(const std::int32_t* v) { mUnselectedFont = *v; }
  void SetMenuSelectProperty(const bool* v) { SetMenuSelect(*v); }

  cGameObject* mSelection = nullptr;  // required; without it the selection logic is off
  cGameObject* mMouseOver = nullptr;  // may be absent
  std::int32_t mSelectedFont = -1;
  std::int32_t mUnselectedFont = -1;
};
