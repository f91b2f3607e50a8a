#include "sources/cDialogManager.h"

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cWin32Input.h"
#include "basic/source/xml/cXmlNode.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cAnimatable.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "game_scene/source/object/cSceneResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cXmlResource.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"
#include "sources/cGameLocation.h"
#include "sources/cItemsFoundWindow.h"
#include "sources/cGameProfile.h"

namespace {

constexpr int kLeftButton = 512;

struct cDialogIds {
  cNameId moveIn{"move_in"};
  cNameId dialogStart{"dialog_start"};
  cNameId dialogStop{"dialog_stop"};
  cNameId moveOut{"move_out"};
  cNameId lock{"lock"};
  cNameId hidePanel{"hide_game_panel"};
};

const cDialogIds& Ids() {
  static const cDialogIds ids;
  return ids;
}

// The speaker window's animations live on its parts (the speaker's motion), so the
// current one is the first set in the subtree, the window's own first.
cNameId CurrentAnimation(cGameObject* object) {
  for (const cAnimatable* animatable : object->GetAnimationController().GetAnimatables()) {
    if (animatable->GetCurrentId().Value() != -1) return animatable->GetCurrentId();
  }
  for (cGameObject* child : object->GetChildren()) {
    const cNameId id = CurrentAnimation(child);
    if (id.Value() != -1) return id;
  }
  return cNameId();
}

}  // namespace

cDialogManager::cDialogManager() {
  cResourcePtr<cXmlResource> resource;
  resource.SetByName("dialogues");
  const cXmlNode* root = resource ? resource->GetRoot() : nullptr;
  if (!root) return;
  const cNameId name("name"), text("text"), sound("sound");
  for (const cXmlNode* group = root->GetFirstChild(); group; group = group->GetNext()) {
    auto& dialogues = mTable[GetAttributeString(group, name, "")];
    for (const cXmlNode* dialogue = group->GetFirstChild(); dialogue; dialogue = dialogue->GetNext()) {
      std::vector<cDialogLine>& lines = dialogues[GetAttributeString(dialogue, name, "")];
      for (const cXmlNode* line = dialogue->GetFirstChild(); line; line = line->GetNext()) {
        cDialogLine entry;
        entry.window = cNameIdPair("dialog_window_" + ToLower(GetAttributeString(line, name, "")));
        entry.text = GetAttributeString(line, text, "");
        entry.sound = GetAttributeString(line, sound, "");
        lines.push_back(entry);
      }
    }
  }
}

cDialogManager::~cDialogManager() = default;

bool cDialogManager::HasDialog(const std::string& group, const std::string& name) const {
  return NestedStringMapHas(mTable, group, name);
}

bool cDialogManager::IsBlocking() const { return !mWindows.empty() && (mLocked || mLines.size() > 1); }

// A press on a modal window (the in-game menu, a box) is that window's, not a step; a
// minigame made modal by its level panel still lets its speakers be clicked. A press on
// the game panel (its menu, diary, guide, bar) is the panel's alone: the window it opens
// must not find the speaker moved on, nor his last line ended under it.
void cDialogManager::CheckClick() {
  if (mWindows.empty() || !cWin32Input::Instance()->IsKeyPressed(kLeftButton)) return;
  const cGameObject* modal = cGameScene::Instance()->GetModalTop();
  if (modal && (!gGame || modal != gGame->GetCurrentMinigame())) return;
  cGamePanel* panel = gGame ? gGame->GetGamePanel() : nullptr;
  if (panel && panel->IsVisibleInTree() && HitTestObjectTree(panel)) return;
  mAdvance = true;
}

void cDialogManager::StopVoice() {
  if (mVoice) cSnd::Instance()->GetEffects().StopSound(mVoice.Get());
  mVoice = cSoundPtr();
}

void cDialogManager::Clear() {
  StopVoice();
  // Windows on their way out have had their entry taken: their end is still to come.
  if (!mWindows.empty() && mLines.empty() && !mLastLineShown) {
    cGameProfile* record = cGameProfile::Current();
    mEndOwedTo = record ? record->TakeGameNumber() : 0;
  }
  for (auto& entry : mWindows) {
    entry.second->SetVisible(false);
    cGameScene::Instance()->DeleteLater(entry.second);
  }
  mWindows.clear();
  mLines.clear();
  mAdvance = false;
  mLastLineShown = false;
}

void cDialogManager::Update(float) {
  // Another player's game leaves it owed until that player plays again.
  const cGameProfile* owner = cGameProfile::Current();
  if (mEndOwedTo != 0 && mWindows.empty() && owner && owner->GetGameNumber() == mEndOwedTo) {
    mEndOwedTo = 0;
    OnDialogEnd();
  }
  if (!mWindows.empty() && mAdvance) StepDialog();
  // The next speaker waits for the found items to be taken, for a minigame's fade, for the
  // location's own start and for a script's message box, asked or shown: one thing on the
  // screen at a time. (A dialogue a close cut comes back at the next visit, where the
  // location's start may ask for a box.)
  cGameProfile* record = cGameProfile::Current();
  const cGameLocation* location = gGame ? gGame->GetCurrentLocation() : nullptr;
  const bool held = cItemsFoundWindow::Current() || (gGame && gGame->IsMinigameLeaving()) ||
                    (location && location->GetState() == cPopupWindow::kHidden) || IsMessageBoxShown() ||
                    (record && !record->mMessageBoxText.empty());
  if (mWindows.empty() && !held && record && !record->mDialogQueue.empty()) StartNextDialog();
  UpdatePanel();
}

void cDialogManager::StepDialog() {
  const cDialogIds& ids = Ids();
  if (!mLines.empty()) {
    const cDialogLine& line = mLines.front();
    auto found = mWindows.find(line.window.first);
    if (found == mWindows.end()) return;
    cPopupWindow* window = found->second;
    cAnimationController& animations = window->GetAnimationController();
    // The window is still arriving: the line shows once it is in place. Asked before the
    // pose is played, which would cut the arrival short on a one-motion speaker.
    if (animations.IsPlaying(ids.moveIn)) return;
    if (CurrentAnimation(window) != line.window.second) animations.Play(line.window.second);
    if (cGameObject* text = window->FindByPath("cloud\\text")) text->GetProperties().Get("text").SetString(line.text);
    StopVoice();
    mVoice.SetByName(line.sound);
    if (mVoice) cSnd::Instance()->GetEffects().Play(mVoice, false);
    if (CurrentAnimation(window) != ids.dialogStart) animations.Play(ids.dialogStart);
    mLines.erase(mLines.begin());
    mAdvance = false;
    mLastLineShown = mLines.empty();
    return;
  }
  if (mLastLineShown) {
    cGameProfile* record = cGameProfile::Current();
    if (record && !record->mDialogQueue.empty()) record->mDialogQueue.pop_front();
    for (auto& entry : mWindows) entry.second->GetAnimationController().Play(ids.dialogStop);
    mLastLineShown = false;
    return;
  }
  for (auto it = mWindows.begin(); it != mWindows.end();) {
    cPopupWindow* window = it->second;
    cAnimationController& animations = window->GetAnimationController();
    const cNameId current = CurrentAnimation(window);
    bool stays = false;
    if (current == ids.dialogStop) {
      animations.Play(ids.moveOut);
      // A window without "move_out" would keep "dialog_stop" for ever: it goes once
      // the stop has played.
      stays = CurrentAnimation(window) == ids.moveOut || animations.IsPlaying(ids.dialogStop);
    } else if (current == ids.moveOut) {
      stays = animations.IsPlaying(ids.moveOut);
    }
    if (stays) {
      ++it;
    } else {
      window->Hide();
      it = mWindows.erase(it);
    }
  }
  if (mWindows.empty()) OnDialogEnd();
}

void cDialogManager::OnDialogEnd() {
  StopVoice();
  if (gGame) gGame->FireEvent("on_dialog_end");
  cGameProfile* record = cGameProfile::Current();
  if (mPanel && !mPanel->IsVisible() && record && record->mPanelVisible) {
    mPanelChangePending = false;
    mPanel->Show();
  }
}

void cDialogManager::StartNextDialog() {
  cGameProfile* record = cGameProfile::Current();
  while (!record->mDialogQueue.empty()) {
    const cGameProfile::cStringPair& head = record->mDialogQueue.front();
    // An unknown pair enters the table empty, as the lookup of a map does.
    const std::vector<cDialogLine>& lines = mTable[head.first][head.second];
    mLines.insert(mLines.end(), lines.begin(), lines.end());
    if (!lines.empty()) break;
    record->mDialogQueue.pop_front();
  }
  if (mLines.empty()) {
    OnDialogEnd();
    return;
  }
  const cDialogIds& ids = Ids();
  for (const cDialogLine& line : mLines) {
    cPopupWindow*& window = mWindows[line.window.first];
    if (!window) {
      window = new cPopupWindow(line.window.first, cGameScene::Instance()->GetRoot());
      cResourcePtr<cSceneResource> scene;
      scene.SetById(line.window.first);
      if (scene) window->ApplyDescription(scene->GetRoot());
      window->Show();
      window->GetAnimationController().Play(line.window.second);
      window->SetDeleteWhenHidden(true);
      window->GetAnimationController().Play(ids.moveIn);
    }
    mLocked = window->FindDescendantByMarkerId(ids.lock) != nullptr;
    mPanelWanted = window->FindDescendantByMarkerId(ids.hidePanel) == nullptr;
    mPanelChangePending = true;
  }
  mAdvance = true;
  mLastLineShown = false;
}

void cDialogManager::UpdatePanel() {
  cGameProfile* record = cGameProfile::Current();
  if (!mPanel || !mPanelChangePending || !record || !record->mPanelVisible) return;
  if (mPanel->IsVisible() == mPanelWanted) return;
  mPanelChangePending = false;
  if (mPanelWanted) mPanel->Show();
  else mPanel->Hide();
}
