/*
 * Ties the dialog's sliders and check boxes to the sound, cursor, quality and graphics services.
 * Show takes a snapshot of the current settings and fills the controls from it. The change and
 * click handlers then write straight to the services, and OnCancel writes the snapshot back. OnOk
 * compares the two display boxes with the mode in use, resets the device if they differ and saves
 * the configuration. Both ways out end in Hide, so the window closes through its "disappear"
 * animation.
 */
#include "game_scene/source/cOptionsWindow.h"

#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cConfig.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/WindowSupport.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/window/window.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundResource.h"

namespace {

constexpr int kLeftMouseButton = 512;

// Yields 0 for a slider without a "cur" property, which the change handlers would apply as
// silence.
std::int32_t SliderValue(cGameObject* slider) {
  std::int32_t value = 0;
  cPropertyRef cur = slider->GetProperties().Get("cur");
  if (cur) cur->GetInt32(&value);
  return value;
}

}  // namespace

cOptionsWindow::cOptionsWindow(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  // Comes before the lookups, which search the window's descendants. A part the lookup doesn't
  // find stays null, and the code below and in the other methods tests for that.
  ApplySceneResource(this, name);
  mSound = FindDescendantByMarker("sound");
  mMusic = FindDescendantByMarker("music");
  mFullScreen = FindDescendantByMarker("fullscreen");
  mCursor = FindDescendantByMarker("cursor");
  mLowQuality = FindDescendantByMarker("low_quality");
  mWide = FindDescendantByMarker("widescreen");
  // The range of 0 to 100 goes with the factor of 100 in Show and in the two change handlers: a
  // slider at 40 stands for a volume of 0.4.
  for (cGameObject* slider : {mSound, mMusic}) {
    if (!slider) continue;
    SetObjectInt(slider, "min", 0);
    SetObjectInt(slider, "max", 100);
  }
  // The full screen and wide screen boxes get no handler here; OnOk reads their "check" when the
  // player confirms.
  const cNameId change("on_change"), click("on_click");
  if (mSound) mSound->Connect(change, MakeDelegate(this, &cOptionsWindow::OnSoundChange));
  if (mMusic) mMusic->Connect(change, MakeDelegate(this, &cOptionsWindow::OnMusicChange));
  ConnectChild(cNameId("ok"), click, MakeDelegate(this, &cOptionsWindow::OnOk));
  ConnectChild(cNameId("cancel"), click, MakeDelegate(this, &cOptionsWindow::OnCancel));
  if (mCursor) mCursor->Connect(click, MakeDelegate(this, &cOptionsWindow::OnCursorClick));
  if (mLowQuality) mLowQuality->Connect(click, MakeDelegate(this, &cOptionsWindow::OnLowQualityClick));
}

void cOptionsWindow::Show() {
  cModalWindow::Show();
  cSnd* sound = cSnd::Instance();
  // The volumes are kept as exact floats before any slider moves. A volume of 0.755 puts its
  // slider at 75, yet OnCancel still restores 0.755, not 0.75.
  mSavedEffects = sound->GetEffects().GetVolume();
  mSavedMusic = sound->GetMusic().GetVolume();
  mSavedSystemCursor = cCursor::Instance()->IsSystem();
  mSavedLowQuality = IsLowQuality();
  mShowing = true;
  if (mSound) SetObjectInt(mSound, "cur", static_cast<std::int32_t>(mSavedEffects * 100.0f));
  if (mMusic) SetObjectInt(mMusic, "cur", static_cast<std::int32_t>(mSavedMusic * 100.0f));
  mShowing = false;
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  // The window as it is: the window manager may have made it full screen on its own.
  mShownFullScreen = cWin32Data::IsCreated() && cWin32Data::Instance()->GetWindow()
                         ? platform::IsWindowFullScreen(cWin32Data::Instance()->GetWindow())
                         : graphics->GetCurrentMode().fullScreen;
  if (mFullScreen) SetObjectBool(mFullScreen, "check", mShownFullScreen);
  if (mCursor) SetObjectBool(mCursor, "check", mSavedSystemCursor);
  if (mLowQuality) SetObjectBool(mLowQuality, "check", mSavedLowQuality);
  if (mWide) SetObjectBool(mWide, "check", graphics->GetCurrentMode().wide);
  // Drops a volume change from an earlier showing that still waits for its sample.
  mVolumeChanged = false;
}

void cOptionsWindow::Update(float dt) {
  cModalWindow::Update(dt);
  // The flag stays set while the button is held or an earlier sample still plays, so the test is
  // made again each frame and a whole drag ends in one sample.
  if (!mVolumeChanged || cWin32Input::Instance()->IsKeyDown(kLeftMouseButton)) return;
  // One sample once the slider is let go, and not over one that still plays.
  cSoundPtr sample;
  sample.SetByName("button");
  cSoundGroup& effects = cSnd::Instance()->GetEffects();
  if (effects.IsPlaying(sample.Get())) return;
  mVolumeChanged = false;
  effects.Play(sample, false);
}

void cOptionsWindow::OnSoundChange(cGameObject* slider) {
  if (mShowing || !slider) return;
  cSnd::Instance()->GetEffects().SetVolume(static_cast<float>(SliderValue(slider)) / 100.0f);
  mVolumeChanged = true;
}

void cOptionsWindow::OnMusicChange(cGameObject* slider) {
  if (mShowing || !slider) return;
  // Leaves mVolumeChanged alone, so moving the music slider plays no sample.
  cSnd::Instance()->GetMusic().SetVolume(static_cast<float>(SliderValue(slider)) / 100.0f);
}

void cOptionsWindow::OnCancel(cGameObject*) {
  cSnd::Instance()->GetEffects().SetVolume(mSavedEffects);
  cSnd::Instance()->GetMusic().SetVolume(mSavedMusic);
  cCursor* cursor = cCursor::Instance();
  // The cursor and quality setters run only for a value that differs from the snapshot, so
  // cancelling an untouched dialog doesn't call them.
  if (cursor->IsSystem() != mSavedSystemCursor) cursor->SetSystemCursor(mSavedSystemCursor);
  if (IsLowQuality() != mSavedLowQuality) SetLowQuality(mSavedLowQuality);
  Hide();
}

void cOptionsWindow::OnCursorClick(cGameObject* box) {
  if (box) cCursor::Instance()->SetSystemCursor(GetObjectBool(box, "check"));
}

void cOptionsWindow::OnLowQualityClick(cGameObject* box) {
  if (box) SetLowQuality(GetObjectBool(box, "check"));
}

void cOptionsWindow::OnOk(cGameObject*) {
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  const VideoMode& current = graphics->GetCurrentMode();
  // A box the scene lacks counts as unchanged: its value falls back to the one it is compared with
  // below.
  bool fullScreen = mFullScreen ? GetObjectBool(mFullScreen, "check") : mShownFullScreen;
  bool wide = mWide ? GetObjectBool(mWide, "check") : current.wide;
  if (fullScreen != mShownFullScreen || wide != current.wide) {
    // Starts from the requested mode so that its other fields are kept, and sets both choices
    // together, so changing both costs one device reset. With neither changed the device is left
    // alone.
    VideoMode mode = graphics->GetRequestedMode();
    mode.fullScreen = fullScreen;
    mode.wide = wide;
    graphics->ResetDevice(mode);
  }
  // Confirmed settings reach the disk now, not only at a clean exit.
  if (cConfig* config = cConfig::Active()) config->Save();
  Hide();
}
