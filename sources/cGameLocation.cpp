#include "sources/cGameLocation.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cTextManager.h"
#include "script/source/cScriptState.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cLoadingScreen.h"

cGameLocation::cGameLocation(cNameId name, cGameObject* parent) : cPopupWindow(name, parent) {
  ApplySceneResource(this, name);
  SetDeleteWhenHidden(true);
  mContentRoot = this;
  mObjectRoots.push_back(this);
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
  // Objects still fading go with the location; the panel must not touch them later.
  if (cGamePanel* panel = gGame->GetGamePanel()) panel->DropFadesUnder(this);
}

void cGameLocation::Bind() {
  if (!gGame || mHandle) return;
  mHandle = gGame->AddLocation(this);
  if (!mSnapshotOnly && (!GetParent() || GetParent() == cGameScene::Instance()->GetRoot()))
    gGame->SetCurrentLocation(this);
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

cGameObject* cGameLocation::FindObject(const std::string& path) const {
  if (cGameObject* found = mContentRoot ? mContentRoot->FindByPath(path) : nullptr) return found;
  for (cGameObject* root : mObjectRoots) {
    if (cGameObject* found = root->FindByPath(path)) return found;
  }
  return nullptr;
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

std::u16string cGameLocation::GetIspyText(const cGameObject* object) {
  return cTextManager::Instance()->GetText(cTextKey(cNameId("ispy"), cNameId("ispy"), object->GetName()));
}

void cGameLocation::CollectIspyCandidates(cGameObject* object, const std::string& prefix, cIspyGroups& groups) {
  static const cNameId kIspy("ispy");
  for (cGameObject* child : object->GetChildren()) {
    const std::string path = prefix.empty() ? child->GetName().GetString() : prefix + "\\" + child->GetName().GetString();
    if (child->GetProperties().Has(kIspy)) {
      const std::string order = child->GetProperties().Get(kIspy).ToString();
      if (!order.empty()) {
        std::vector<cIspyCandidate>& group = groups[GetIspyText(child)];
        group.push_back({path, child, std::atoi(order.c_str())});
        group.front().order = std::max(group.front().order, group.back().order);
      }
    }
    CollectIspyCandidates(child, path, groups);
  }
}

void cGameLocation::GenerateIspy(std::int32_t count) {
  cIspyGroups groups;
  CollectIspyCandidates(this, "", groups);
  std::vector<std::pair<int, const std::vector<cIspyCandidate>*>> pool;
  for (const auto& group : groups) pool.emplace_back(group.second.front().order, &group.second);
  // Stable, so that groups of one order stay in text order and the last of the highest
  // order, the one held back, is the same on every run.
  std::stable_sort(pool.begin(), pool.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  cGameProfile* profile = cGameProfile::Current();
  if (pool.empty() || !profile) return;
  cIspyRecord& record = profile->mIspyRecords[GetName().GetString()];
  bool appended = false;
  for (std::int32_t drawn = 0; drawn < count && !pool.empty(); ++drawn) {
    // n - 1: the last group, one of the highest order, comes only when it is alone.
    const std::size_t n = pool.size();
    const std::size_t index = n > 1 ? static_cast<std::size_t>(Rand()) % (n - 1) : 0;
    for (const cIspyCandidate& entry : *pool[index].second) {
      if (std::find(record.chosenItems.begin(), record.chosenItems.end(), entry.path) != record.chosenItems.end()) continue;
      record.chosenItems.push_back(entry.path);
      appended = true;
    }
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
  }
  if (appended) profile->mIspyRefresh = true;
}

void cGameLocation::RestartIspy() {
  cIspyGroups groups;
  CollectIspyCandidates(this, "", groups);
  for (const auto& group : groups) {
    for (const cIspyCandidate& entry : group.second) {
      if (!entry.object->IsVisible()) entry.object->SetVisible(true);
    }
  }
}
