/*
 * Lets scripts change and query the game panel, its inventory and the matching fields of the
 * progress record. Registration stores the game's address with the callbacks, which get it back as
 * their user pointer and ask the game for its panel when they run. Inventory changes and special
 * marks go through the panel if there is one and otherwise to the current record. With neither,
 * the inventory query answers 0.
 */
#include "sources/PanelScriptFunctions.h"

#include <algorithm>
#include <string>

#include "script/source/cScriptState.h"
#include "sources/GameScriptTable.h"
#include "sources/cGame.h"
#include "sources/cGameProfile.h"
#include "sources/cItemTrail.h"

namespace {

// How long game_inv_panel keeps the bar open: until the pointer passes the hover zone.
constexpr float kScriptBarSeconds = 10000.0f;

// The cast is valid because registration passes a cGame address. The result may be null, so
// callers test it at every call and do not keep it.
cGamePanel* Panel(void* user) { return static_cast<cGame*>(user)->GetGamePanel(); }

// A change of the item's count in both cases, so that scripts get one meaning: through
// the bar with a panel, in the record without one.
void UpdateInventory(void* user, cScriptCall* call) {
  cGamePanel* panel = Panel(user);
  GiveItem(call->state->GetString(1), call->state->GetInt(2), panel ? &panel->GetInventory() : nullptr);
}

// Without a panel the record answers.
void InInventory(void* user, cScriptCall* call) {
  const std::string item = call->state->GetString(1);
  const int count = call->state->GetInt(2);
  bool held = false;
  if (cGamePanel* panel = Panel(user)) {
    held = panel->GetInventory().Contains(item, count);
  } else if (cGameProfile* record = cGameProfile::Current()) {
    // One entry must hold the whole amount: an entry of 2 answers yes for a count of 2 and no for
    // 3.
    held = std::any_of(record->mInventory.begin(), record->mInventory.end(),
                       [&](const cInventoryRecord& entry) { return entry.itemName == item && entry.count >= count; });
  }
  // The push and the raised result count belong together: the count tells the caller that one
  // value was left for it.
  call->state->PushInt(held ? 1 : 0);
  ++call->result_count;
}

void ReleaseInventory(void* user, cScriptCall*) {
  if (cGamePanel* panel = Panel(user)) panel->GetInventory().SelectItem(nullptr);
}

// Overwrites the number kept under the name, adding the name if it is new. This is mItemCounts,
// not the mInventory that game_in_inventory searches.
void SetItemCount(void*, cScriptCall* call) {
  if (cGameProfile* record = cGameProfile::Current())
    record->mItemCounts[call->state->GetString(1)] = call->state->GetInt(2);
}

void ShowPanel(void* user, cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  const bool shown = call->state->GetBool(1);
  // Stored before the panel is looked at, so the wish holds without a panel too. The dialogue
  // manager also reads it and leaves the panel alone while it is false.
  record->mPanelVisible = shown;
  cGamePanel* panel = Panel(user);
  if (!panel || panel->IsVisible() == shown) return;
  if (shown) panel->Show();
  else panel->Hide();
}

void PanelSpecial(void* user, cScriptCall* call) {
  cScriptState* state = call->state;
  const std::string name = state->GetString(1);
  // A call with the name alone means "add".
  const std::string mode = state->GetArgCount() < 2 ? std::string("add") : state->GetString(2);
  if (cGamePanel* panel = Panel(user)) {
    panel->SetSpecial(mode, name);
    return;
  }
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  // Assigning true makes a repeated "add" harmless, and erasing an absent name changes nothing.
  // Other modes leave the record as it was.
  if (mode == "add") record->mPanelSpecials[name] = true;
  else if (mode == "remove") record->mPanelSpecials.erase(name);
}

void InventoryPanel(void* user, cScriptCall* call) {
  if (cGamePanel* panel = Panel(user)) panel->ShowInventoryPanel(call->state->GetBool(1), kScriptBarSeconds);
}

void SpecialHandlers(void* user, cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  bool added = false;
  for (int i = 1; i <= call->state->GetArgCount(); ++i) {
    const std::string name = call->state->GetString(i);
    std::vector<std::string>& names = record->mSpecialHandlers;
    // Names already listed are skipped, also when repeated within one call: with "a" stored, the
    // arguments a, b, b append a single "b".
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    names.push_back(name);
    added = true;
  }
  cGamePanel* panel = Panel(user);
  // The panel is told once, after the loop, when the record holds all the new names; a call that
  // brought none leaves it alone.
  if (added && panel) panel->AddSpecialHandlers();
}

void MinigamePanel(void*, cScriptCall* call) {
  if (cGameProfile* record = cGameProfile::Current()) record->mCurrentMinigame = call->state->GetString(1);
}

}  // namespace

void AddPanelScriptFunctions(cGameScriptTable& table, cGame& game) {
  void* user = &game;
  table.Add("game_update_inventory", MakeFunctionDelegate(&UpdateInventory, user));
  table.Add("game_in_inventory", MakeFunctionDelegate(&InInventory, user));
  table.Add("game_release_inventory", MakeFunctionDelegate(&ReleaseInventory, user));
  table.Add("game_set_item_count", MakeFunctionDelegate(&SetItemCount, user));
  table.Add("game_panel", MakeFunctionDelegate(&ShowPanel, user));
  table.Add("game_panel_special", MakeFunctionDelegate(&PanelSpecial, user));
  table.Add("game_inv_panel", MakeFunctionDelegate(&InventoryPanel, user));
  table.Add("game_special_handlers", MakeFunctionDelegate(&SpecialHandlers, user));
  table.Add("game_minigame_panel", MakeFunctionDelegate(&MinigamePanel, user));
}
