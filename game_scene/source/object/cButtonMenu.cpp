/*
 * Records the selected item of a menu group through the visibility of a child object, so there is
 * no separate flag to keep in step. Clicks and writes to "menu_select" both end in SetMenuSelect,
 * which switches font, marker and siblings. The children are looked up in OnLoaded; before that,
 * selection and hover changes have no effect.
 */
#include "game_scene/source/object/cButtonMenu.h"

#include "basic/source/win32/cLog.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\object\\cButtonMenu.cpp";

namespace {

cNameId MenuSelectId() {
  static const cNameId id("menu_select");
  return id;
}

}  // namespace

cButtonMenu::cButtonMenu(cNameId name, cGameObject* parent) : cButtonText(name, parent) {
  cPropertyMap& map = GetProperties();
  map.AddIntProperty(cNameId("font_id_sel"), this, &cButtonMenu::GetSelectedFont, &cButtonMenu::SetSelectedFont);
  map.AddIntProperty(cNameId("font_id_unsel"), this, &cButtonMenu::GetUnselectedFont,
                     &cButtonMenu::SetUnselectedFont);
  map.AddBoolProperty(MenuSelectId(), this, nullptr, &cButtonMenu::SetMenuSelectProperty);
}

cNameId cButtonMenu::GetClassTypeId() const {
  static const cNameId id("button_menu");
  return id;
}

void cButtonMenu::OnLoaded() {
  cButtonText::OnLoaded();
  static const cNameId selectionId("selection");
  static const cNameId mouseOverId("mouse_over");
  mSelection = FindChildById(selectionId);
  if (mSelection) {
    mSelection->SetVisible(false);
  } else {
    LOG(kLogLocated, "menu button %s has no child \"selection\"; it cannot be selected\n",
        GetName().GetString().c_str());
  }
  mMouseOver = FindChildById(mouseOverId);
  if (mMouseOver) mMouseOver->SetVisible(false);
}

bool cButtonMenu::IsMenuSelected() const { return mSelection && mSelection->IsVisible(); }

// Pushed and disabled match neither test and leave the hover child as it was. The text button's
// version is not called, so state changes here touch neither font nor colour.
void cButtonMenu::OnStateChanged() {
  if (!mMouseOver) return;
  if (GetState() == kStateOver) mMouseOver->SetVisible(true);
  if (GetState() == kStateNormal || GetState() == kStateNone) mMouseOver->SetVisible(false);
}

void cButtonMenu::SetMenuSelect(bool selected) {
  if (!mSelection || mSelection->IsVisible() == selected) return;
  if (mSelectedFont >= 0 && mUnselectedFont >= 0) SetFont(selected ? mSelectedFont : mUnselectedFont);
  mSelection->SetVisible(selected);
  // A menu button cleared this way runs this method with false and clears nothing further, so the
  // update ends there.
  if (selected) ClearSiblings(MenuSelectId());
}

void cButtonMenu::Click() {
  SetMenuSelect(true);
  FireEvent(OnClickId());
}
