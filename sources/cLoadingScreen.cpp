/*
 * Keeps the loading window up until its countdown has passed and Hide has been called, in either
 * order, and then brings the waiting location on screen.
 */
#include "sources/cLoadingScreen.h"

#include "game_scene/source/WindowSupport.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"

cLoadingScreen::cLoadingScreen(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  ApplySceneResource(this, name);
  SetSortKey(2000, true);
}

void cLoadingScreen::Show() {
  cModalWindow::Show();
  mCountdown = kMinimumSeconds;
  mReadyToClose = false;
}

void cLoadingScreen::Hide() { mReadyToClose = true; }

void cLoadingScreen::Close() {
  // Zeroed because IsDisappeared reports false while time is left.
  mCountdown = 0.0f;
  mReadyToClose = true;
  if (!IsOpen()) return;
  GetAnimationController().StopAll();
  cModalWindow::Hide();
}

void cLoadingScreen::Update(float dt) {
  // Once it has worked, its closing waits for nothing but the time.
  if (GetState() == kWorking) SetAnimationMissing(true);
  cModalWindow::Update(dt);
  mCountdown -= dt;
  if (mCountdown < 0.0f && mReadyToClose && IsOpen()) {
    GetAnimationController().StopAll();
    cModalWindow::Hide();
  }
}

// Besides answering, this hands over the location. The visibility test keeps that from repeating
// once the location shows, and the game is told before the location is shown.
bool cLoadingScreen::IsDisappeared(float dt) {
  if (mCountdown > 0.0f) return false;
  cGameLocation* location = gGame ? gGame->GetCurrentLocation() : nullptr;
  if (location && !location->IsVisible()) {
    gGame->OnLocationLoaded(location);
    location->Show();
  }
  return cModalWindow::IsDisappeared(dt);
}
