/*
 * Turns script calls into changes of the progress record that other parts act on later: the comics
 * window plays the queued pages, and the bonus popup reads the found and total counts. Functions
 * that need the record do nothing without one. The diary's note and shake act on the game panel
 * directly, and showing the diary is passed to the game.
 */
#include "sources/StoryScriptFunctions.h"

#include <algorithm>
#include <string>

#include "basic/source/win32/cLog.h"
#include "game_scene/source/cGameScene.h"
#include "script/source/cScriptState.h"
#include "sources/GameScriptTable.h"
#include "sources/cBonusPopup.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"
#include "sources/cGamePanel.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\sources\\StoryScriptFunctions.cpp";

namespace {

// A script asking for a spread this far out is mistaken; the list would grow without end.
constexpr int kMaxDiaryBackgrounds = 1024;

cGame& Game(void* user) { return *static_cast<cGame*>(user); }

void ComicsRun(void*, cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  cScriptState* state = call->state;
  // The comics window fires this event once its queue is empty. A second call before then replaces
  // the ending, while its pages join those still waiting.
  record->mEvents["on_end_comics"] = state->GetString(1);
  for (int i = 2; i <= state->GetArgCount(); ++i) record->mComicsQueue.push_back(state->GetString(i));
}

void Diary(void* user, cScriptCall* call) {
  cGamePanel* panel = Game(user).GetGamePanel();
  if (!panel) return;
  cScriptState* state = call->state;
  if (cGameObject* note = panel->FindDescendantByMarker("note")) note->SetEnabled(state->GetBool(1));
  // The argument count is tested first, so the second argument is read only when given. The shake
  // plays on the panel even if no note was found.
  if (state->GetArgCount() > 1 && state->GetString(2) == "shake") panel->GetAnimationController().Play(cNameId("shake"));
}

void BonusMax(void*, cScriptCall* call) {
  if (cGameProfile* record = cGameProfile::Current()) record->mBonusTotal = call->state->GetInt(1);
}

void BonusFound(void* user, cScriptCall*) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  // Counted before the returns below: an open popup picks up the new number in its own update, and
  // without a location the find still counts.
  ++record->mBonusFound;
  cBonusPopup* open = cBonusPopup::GetCurrent();
  if (open && open->IsOpen()) return;
  cGameLocation* location = Game(user).GetCurrentLocation();
  if (!location) return;
  auto* popup = new cBonusPopup(cNameId("bonus_items"), nullptr);
  popup->Show();
  // The popup was made without a parent; this queues its move under the location, which it then
  // goes with. The location was checked before the popup was made, so none is left without an
  // owner.
  cGameScene::Instance()->QueueReparent(popup, location, cObjectDelegatePtr());
}

void DiaryAddPage(void*, cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  const std::string page = call->state->GetString(1);
  std::vector<std::string>& pages = record->mDiaryPages;
  // Pages keep the order in which they were first added; a repeat does not move one.
  if (std::find(pages.begin(), pages.end(), page) == pages.end()) pages.push_back(page);
}

void DiarySetBack(void*, cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  cScriptState* state = call->state;
  const int index = state->GetInt(1);
  // Must come before the casts: -1 would turn into the largest size_t, and adding 1 would wrap to
  // 0 and empty the list.
  if (index < 0) return;
  if (index >= kMaxDiaryBackgrounds) {
    LOG(kLogPlain, "diary_set_back: spread %d is beyond the last one (%d)\n", index, kMaxDiaryBackgrounds - 1);
    return;
  }
  std::vector<cGameProfile::cStringPair>& backs = record->mDiaryBackgrounds;
  // Grows just far enough and fills gaps with empty pairs: index 4 on a list of 2 makes it 5 long,
  // with 2 and 3 empty. Lower indexes overwrite in place.
  if (static_cast<std::size_t>(index) >= backs.size()) backs.resize(static_cast<std::size_t>(index) + 1);
  backs[static_cast<std::size_t>(index)] = {state->GetString(2), state->GetString(3)};
}

void DiaryShow(void* user, cScriptCall*) { Game(user).ShowDiary(); }

}  // namespace

void AddStoryScriptFunctions(cGameScriptTable& table, cGame& game) {
  table.Add("game_comics_run", MakeFunctionDelegate(&ComicsRun, &game));
  table.Add("game_diary", MakeFunctionDelegate(&Diary, &game));
  table.Add("game_bonus_max", MakeFunctionDelegate(&BonusMax, &game));
  table.Add("game_bonus_found", MakeFunctionDelegate(&BonusFound, &game));
  table.Add("diary_add_page", MakeFunctionDelegate(&DiaryAddPage, &game));
  table.Add("diary_set_back", MakeFunctionDelegate(&DiarySetBack, &game));
  table.Add("diary_show", MakeFunctionDelegate(&DiaryShow, &game));
}
