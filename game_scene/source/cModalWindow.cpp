#include "game_scene/source/cModalWindow.h"

#include "game_scene/source/cGameScene.h"

void cModalWindow::SetState(std::int32_t state) {
  cPopupWindow::SetState(state);
  if (state == kHidden || state == kDisappearing) {
    SetModal(false);
  } else if (state == kAppearing || state == kWorking) {
    // The stack keeps one entry per object: a window already on it keeps its place.
    if (cGameScene::Instance()->GetModalTop() != this) SetModal(true);
  }
}
