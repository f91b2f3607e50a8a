/*
 * Shows the bonus count from the progress record and refreshes the text when that count changes
 * while the window is open. The newest popup registers itself as the current one, which lets the
 * script function reuse an open window. The check for a complete collection runs in the
 * destructor.
 */
#include "sources/cBonusPopup.h"

#include "basic/source/win32/Strings.h"
#include "game_scene/source/WindowSupport.h"
#include "script/source/cScriptState.h"
#include "sources/cGame.h"
#include "sources/cGameProfile.h"

cBonusPopup* cBonusPopup::sCurrent = nullptr;

cBonusPopup::cBonusPopup(cNameId name, cGameObject* parent) : cPopupWindow(name, parent) {
  sCurrent = this;
  ApplySceneResource(this, name);
  SetDeleteWhenHidden(false);
}

cBonusPopup::~cBonusPopup() {
  // A newer popup may have taken the place while this one stayed hidden; its pointer must survive.
  if (sCurrent == this) sCurrent = nullptr;
  cGameProfile* record = cGameProfile::Current();
  if (gGame && record && record->mBonusFound >= record->mBonusTotal) {
    if (cScriptState* main = gGame->GetMainScript()) main->Call("onCollectAll");
  }
}

std::string cBonusPopup::Line(std::int32_t found, std::int32_t total) {
  // A total below the count was never given (a location started on its own, before the
  // story set it): "1 of 0" would be nonsense, so the count stands alone.
  const std::string of = total >= found ? WideToUtf8String(WindowText("bonus_item_2")) + std::to_string(total) : "";
  // With 3 found of 10, the parts are text 1, "3", text 2, "10", text 3.
  return WideToUtf8String(WindowText("bonus_item_1")) + std::to_string(found) + of +
         WideToUtf8String(WindowText("bonus_item_3"));
}

void cBonusPopup::ShowCount(std::int32_t found) {
  mShownCount = found;
  cGameProfile* record = cGameProfile::Current();
  if (cGameObject* text = FindChild("text")) SetObjectString(text, "text", Line(found, record ? record->mBonusTotal : 0));
}

void cBonusPopup::Show() {
  cPopupWindow::Show();
  // Needed even for a count of 0: the shown count starts at 0, so the update would see no
  // difference and leave the text unset.
  if (cGameProfile* record = cGameProfile::Current()) ShowCount(record->mBonusFound);
}

void cBonusPopup::Update(float dt) {
  cPopupWindow::Update(dt);
  cGameProfile* record = cGameProfile::Current();
  if (record && record->mBonusFound != mShownCount && IsOpen()) ShowCount(record->mBonusFound);
}
