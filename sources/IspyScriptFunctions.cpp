/*
 * Script handlers that edit the current progress record: the lists of the hidden-object rounds,
 * the hints and the hint charge. AddIspyScriptFunctions puts each one into the table behind
 * WithRecord, which turns the untyped user pointer back into the game and fetches the record. The
 * handlers that change a round's objects do not redraw anything themselves; they raise
 * mIspyRefresh in the record.
 */
#include "sources/IspyScriptFunctions.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "basic/source/win32/cLog.h"
#include "script/source/cScriptState.h"
#include "sources/GameScriptTable.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\sources\\IspyScriptFunctions.cpp";

namespace {

using cHandler = void (*)(cGame& game, cScriptCall* call, cGameProfile& record);

// The record is fetched at every call, so a handler works on whichever one is current then.
// Without one the script call does nothing.
template <cHandler handler>
void WithRecord(void* game, cScriptCall* call) {
  if (cGameProfile* record = cGameProfile::Current()) handler(*static_cast<cGame*>(game), call, *record);
}

cIspyRecord& IspyRecord(cScriptCall* call, cGameProfile& record) {
  return record.mIspyRecords[call->state->GetString(1)];
}

// Appends only names the list lacks. With "key" and "lamp" stored, a call naming "lamp", "cup",
// "cup" adds one "cup" and raises the refresh; naming "lamp" alone leaves the flag as it was.
void AddItems(cGame&, cScriptCall* call, cGameProfile& record) {
  std::list<std::string>& items = IspyRecord(call, record).addedItems;
  bool added = false;
  for (int i = 2; i <= call->state->GetArgCount(); ++i) {
    const std::string item = call->state->GetString(i);
    if (std::find(items.begin(), items.end(), item) != items.end()) continue;
    items.push_back(item);
    added = true;
  }
  if (added) record.mIspyRefresh = true;
}

// Replaces the whole list, dropping repeated names. A call with only the round's name empties it,
// and the refresh is raised even if the names come out the same.
void SetInteractives(cGame&, cScriptCall* call, cGameProfile& record) {
  std::deque<std::string>& names = IspyRecord(call, record).interactiveObjects;
  names.clear();
  for (int i = 2; i <= call->state->GetArgCount(); ++i) {
    const std::string name = call->state->GetString(i);
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  record.mIspyRefresh = true;
}

// Names that are not in the list are passed over, and the refresh is raised only if at least one
// was erased.
void RemoveInteractives(cGame&, cScriptCall* call, cGameProfile& record) {
  std::deque<std::string>& names = IspyRecord(call, record).interactiveObjects;
  bool removed = false;
  for (int i = 2; i <= call->state->GetArgCount(); ++i) {
    auto found = std::find(names.begin(), names.end(), call->state->GetString(i));
    if (found == names.end()) continue;
    names.erase(found);
    removed = true;
  }
  if (removed) record.mIspyRefresh = true;
}

void SetIspyField(cGame&, cScriptCall* call, cGameProfile& record) {
  IspyRecord(call, record).listField = call->state->GetString(2);
}

void AddHint(cGame&, cScriptCall* call, cGameProfile& record) {
  cScriptState* state = call->state;
  const int count = state->GetArgCount();
  // Script arguments 3 and 2 change places on the way to the record. Arguments 5 and 6 are
  // optional: with five passed, the last value is 0.
  record.AddHint(state->GetString(1), state->GetString(3), state->GetInt(2), state->GetString(4),
                 count >= 5 ? state->GetString(5) : std::string(), count >= 6 ? state->GetInt(6) : 0);
}

void RemoveHint(cGame&, cScriptCall* call, cGameProfile& record) {
  record.RemoveHint(call->state->GetString(1), call->state->GetInt(2));
}

// The record is written first, so the choice is kept even when the panel is closed or does not
// exist.
void HintsShow(cGame& game, cScriptCall* call, cGameProfile& record) {
  record.mHintsShown = call->state->GetBool(1);
  cGamePanel* panel = game.GetGamePanel();
  if (panel && panel->IsOpen()) panel->GetHintAnimal()->ShowHints(record.mHintsShown);
}

void SetHint(cGame&, cScriptCall* call, cGameProfile& record) {
  const float charge = call->state->GetFloat(1);
  // Unclamped, but a charge that is not a number would never compare full again.
  if (!std::isfinite(charge)) {
    // Infinities are refused along with NaN, and the earlier charge stays.
    LOG(kLogPlain, "game_set_hint: %f is not a charge, ignored\n", static_cast<double>(charge));
    return;
  }
  record.mHintCharge = charge;
}

}  // namespace

// The delegates hold the game's address, so the game must live as long as scripts can call them.
void AddIspyScriptFunctions(cGameScriptTable& table, cGame& game) {
  void* user = &game;
  auto add = [&table, user](const char* name, void (*function)(void*, cScriptCall*)) {
    table.Add(name, MakeFunctionDelegate(function, user));
  };
  add("game_add_items", &WithRecord<AddItems>);
  add("game_set_interactives", &WithRecord<SetInteractives>);
  add("game_remove_interactives", &WithRecord<RemoveInteractives>);
  add("game_set_ispy_field", &WithRecord<SetIspyField>);
  add("game_add_hint", &WithRecord<AddHint>);
  add("game_remove_hint", &WithRecord<RemoveHint>);
  add("game_hints_show", &WithRecord<HintsShow>);
  add("game_set_hint", &WithRecord<SetHint>);
}
