#include "sources/cGameLocation.h"

#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cProfileWindow.h"
#include "script/source/cScriptState.h"
#include "sources/cGame.h"
#include "sources/cGameProfile.h"
#include "sources/cLoadingScreen.h"

cGameLocation::cGameLocation(cNameId name, cGameObject* parent) : cPopupWindow(name, parent) {
  ApplySceneResource(this, name);
  SetDeleteWhenHidden(true);
}

cGameLocation::~cGameLocation() {
  if (!gGame || !mHandle) return;
  gGame->RequestAmbientRefresh();
  gGame->RemoveLocation(mHandle);
  // The children are still here: the snapshot keeps what the player left.
  if (cGameProfile* record = cGameProfile::Current()) {
    record->mIspyRefresh = true;
    record->SnapshotLocation(this);
  }
  if (gGame->GetCurrentLocation() == this) gGame->SetCurrentLocation(nullptr);
}

void cGameLocation::Bind() {
  if (!gGame || mHandle) return;
  mHandle = gGame->AddLocation(this);
  if (!GetParent() || GetParent() == cGameScene::Instance()->GetRoot()) gGame->SetCurrentLocation(this);
  mScript.SetById(GetName());
  // A location seen before comes back as it was left; a new one runs "onLoadLocation".
  if (cGameProfile* record = cGameProfile::Current()) {
    if (!record->ApplySnapshot(this, record->mLocationSnapshots[GetName()])) CallFunction("onLoadLocation");
    record->SnapshotLocation(this);
  } else {
    CallFunction("onLoadLocation");
  }
  cWin32Data::Instance()->ResetFrameClock();
}

void cGameLocation::CallFunction(const std::string& name) {
  cScriptState* script = GetScript();
  if (!script) return;
  script->QueueNumberArg(static_cast<int>(mHandle));
  script->Call(name.c_str());
}

void cGameLocation::Show() {
  cWin32Data::Instance()->ResetFrameClock();
  cLoadingScreen* loading = gGame ? gGame->GetLoadingScreen() : nullptr;
  if (loading && loading->IsOpen()) {
    loading->Hide();
    return;
  }
  cPopupWindow::Show();
  CallFunction("onRunLocation");
  if (gGame) gGame->RequestAmbientRefresh();
}

void cGameLocation::Hide() {
  if (!IsOpen()) return;
  cPopupWindow::Hide();
  CallFunction("onStopLocation");
}
