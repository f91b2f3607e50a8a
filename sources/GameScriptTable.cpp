/*
 * Holds the fixed list of script function names and passes the handlers collected for them to the
 * script server in that list's order. Add files a handler under its name; RegisterAll later walks
 * the list and wraps the functions that start something in a guard. The guard reads a depth
 * counter when the script calls it, and cSnapshotOnlyScope raises and lowers that counter, so one
 * registration serves both normal play and snapshot builds. Handlers must be added before
 * RegisterAll runs, because it registers only what the map holds at that moment.
 */
#include "sources/GameScriptTable.h"

#include <cstring>

#include "basic/source/win32/cLog.h"
#include "script/source/cScriptServer.h"

static const char kLogSource[] = "..\\..\\sources\\GameScriptTable.cpp";

const char* const kGameScriptFunctionNames[] = {
    "open_special_url",
    "game_comics_run", "game_location_run", "game_add_items", "game_set_interactives",
    "game_remove_interactives", "game_add_dialog", "game_set_event", "game_items_found",
    "game_update_inventory", "game_in_inventory", "game_get_location", "game_get_var",
    "game_set_var", "game_mouse_lock", "game_restart_loc", "game_disable", "game_movie",
    "game_enable_object", "game_show_object", "game_minigame_panel", "game_add_hint",
    "game_remove_hint", "game_panel", "game_panel_special", "game_inv_panel", "game_diary",
    "game_restart", "game_music", "game_hints_show", "game_set_hint", "game_to_main_menu",
    "game_bonus_max", "game_bonus_found", "game_set_item_count", "game_set_ispy_field",
    "game_release_inventory", "game_message_box", "game_special_handlers",
    "diary_add_page", "diary_set_back", "diary_show",
    "loc_play_snd", "loc_stop_snd", "loc_replay_snd", "loc_ambient", "loc_attach_cursor",
    "loc_call", "loc_exit_lock", "loc_set_callback", "loc_ispy_generate", "loc_close_all",
    "loc_enable", "loc_show", "loc_show_special", "loc_fade", "loc_add_parent",
    "loc_set_state", "loc_sub_loc", "loc_game", "loc_restart_ispy", "loc_is_visible",
    "loc_is_enabled", "loc_is_animation", "loc_set_delay", "loc_anim_wait", "loc_set_var",
    "loc_get_var", "loc_close", "loc_get_obj_var", "loc_force_check", "loc_play_anim",
    "loc_stop_anim", "loc_anim_sequence", "loc_anim_sequence_abort",
};

const std::size_t kGameScriptFunctionCount =
    sizeof(kGameScriptFunctionNames) / sizeof(kGameScriptFunctionNames[0]);

namespace {

// What a location built for its snapshot must not run: it opens windows, starts a
// minigame or a sound, or leaves for another location.
const char* const kStartingFunctionNames[] = {
    "open_special_url", "game_comics_run", "game_location_run", "game_items_found",
    "game_restart_loc", "game_movie", "game_minigame_panel", "game_panel", "game_inv_panel",
    "game_restart", "game_to_main_menu", "game_bonus_found", "game_message_box", "diary_show",
    "loc_play_snd", "loc_replay_snd", "loc_sub_loc", "loc_game",
};

// A depth rather than a flag, so that scopes can nest: with two open it is 2, and closing the
// inner one leaves 1, which still counts as a snapshot build.
int gSnapshotOnlyDepth = 0;

bool IsStartingFunction(const std::string& name) {
  for (const char* starting : kStartingFunctionNames) {
    if (name == starting) return true;
  }
  return false;
}

// Wraps a handler and passes its target and id through, so whoever asks the guard for them gets
// the answers of the handler inside.
class cSnapshotGuard : public cScriptFunction {
 public:
  cSnapshotGuard(const char* name, const cScriptFunctionPtr& inner) : mName(name), mInner(inner) {}
  const void* GetTarget() const override { return mInner->GetTarget(); }
  cDelegateId GetId() const override { return mInner->GetId(); }
  void Invoke(cScriptCall* call) override {
    // Tested at each call, not at registration. A blocked call pushes nothing and leaves
    // result_count alone, so the script gets no result from it.
    if (IsSnapshotOnlyBuild()) {
      LOG(kLogPlain, "%s: not run while a location is built for its snapshot\n", mName);
      return;
    }
    mInner->Invoke(call);
  }

 private:
  // Only the pointer is kept, so the text must outlive the guard. RegisterAll therefore passes the
  // entry of the static list and not the map's key.
  const char* mName;
  cScriptFunctionPtr mInner;
};

}  // namespace

cSnapshotOnlyScope::cSnapshotOnlyScope() { ++gSnapshotOnlyDepth; }
cSnapshotOnlyScope::~cSnapshotOnlyScope() { --gSnapshotOnlyDepth; }
bool IsSnapshotOnlyBuild() { return gSnapshotOnlyDepth > 0; }

// Names are compared by their text, so the caller may pass any string. Adding a name a second time
// replaces the earlier handler.
void cGameScriptTable::Add(const char* name, const cScriptFunctionPtr& handler) {
  for (std::size_t i = 0; i < kGameScriptFunctionCount; ++i) {
    if (std::strcmp(kGameScriptFunctionNames[i], name) == 0) {
      mHandlers[name] = handler;
      return;
    }
  }
  LOG(kLogError, "Script function '%s' is not one of the game's\n", name);
}

std::vector<std::string> cGameScriptTable::RegisterAll(cScriptServer* server) const {
  std::vector<std::string> registered;
  for (std::size_t i = 0; i < kGameScriptFunctionCount; ++i) {
    auto found = mHandlers.find(kGameScriptFunctionNames[i]);
    if (found == mHandlers.end()) continue;
    if (IsStartingFunction(found->first))
      server->RegisterFunction(found->first, cScriptFunctionPtr(new cSnapshotGuard(kGameScriptFunctionNames[i], found->second)));
    else
      server->RegisterFunction(found->first, found->second);
    registered.push_back(found->first);
  }
  return registered;
}
