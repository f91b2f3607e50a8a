/*
 * Script handlers that act on a location, its sounds, callbacks, items, animations, variables and
 * close-ups, together with several game-wide functions. A location handler finds its target by the
 * handle in argument 1, then either calls the live location or writes its record or the player's
 * profile. Results go back by pushing a value and raising result_count, so a handler that returns
 * early gives the script none. The two game functions that enable or show objects work on a stored
 * snapshot instead, building the location once when there is none. AddLocationScriptFunctions puts
 * all of them into the table with the game as their user pointer.
 */
#include "sources/LocationScriptFunctions.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cNameIdPair.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/object/cSceneResource.h"
#include "script/source/cScriptCall.h"
#include "script/source/cScriptState.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/GameScriptTable.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\sources\\LocationScriptFunctions.cpp";

namespace {

constexpr int kLeftButton = 512;

// The cast holds because AddLocationScriptFunctions passes the game's address as the user pointer
// of every handler here.
cGame& GameOf(void* user) { return *static_cast<cGame*>(user); }

// Every location function names its location by the handle in argument 1; a handle that
// names no living location makes the function do nothing.
cGameLocation* LocationOf(void* user, cScriptCall* call) {
  // SubLocFunction hands out handles as signed ints. The cast undoes that: 0x80000000 reaches the
  // script as -2147483648 and becomes 0x80000000 again here.
  return GameOf(user).FindLocation(static_cast<std::uint32_t>(call->state->GetInt(1)));
}

// The texts from argument first to the last one passed.
std::vector<std::string> TextsFrom(cScriptCall* call, int first) {
  std::vector<std::string> texts;
  // Script arguments count from 1. A call with fewer than first arguments gives an empty list, so
  // the callers' loops simply do not run.
  for (int i = first, count = call->state->GetArgCount(); i <= count; ++i) texts.push_back(call->state->GetString(i));
  return texts;
}

// Keeps the order of first mention. StopSndFunction erases a single entry for a name, which is
// enough because LoopSound adds names through here.
void AppendOnce(std::vector<std::string>& list, const std::string& name) {
  if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// The pointer may come back empty, so callers test it before they play or stop the sound.
cSoundPtr SoundByName(const std::string& name) {
  cSoundPtr sound;
  sound.SetByName(name);
  return sound;
}

// A sound that is already playing is left to run on; ReplaySndFunction is the one that starts it
// over.
void PlayOnce(const std::string& name) {
  cSoundPtr sound = SoundByName(name);
  cSoundGroup& effects = cSnd::Instance()->GetEffects();
  if (sound && !effects.IsPlaying(sound.Get())) effects.Play(sound, false);
}

// --- Sounds ------------------------------------------------------------------------------

void LoopSound(cGame& game, cLocationRecord& record, const std::string& name) {
  // Only the name is stored here, nothing is played. Asking again for a sound already in the list
  // adds no entry but still requests the refresh.
  AppendOnce(record.loopedSounds, name);
  // The next frame starts it with the other looped sounds of the open locations.
  game.RequestAmbientRefresh();
}

void PlaySndFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) return;
  const std::string name = call->state->GetString(2);
  // Argument 3 chooses between one playing and a loop. A loop lives in the location's record, so
  // without a record a looped request does nothing.
  if (!call->state->GetBool(3)) {
    PlayOnce(name);
  } else if (cLocationRecord* record = location->GetRecord()) {
    LoopSound(GameOf(user), *record, name);
  }
}

void StopSndFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) return;
  const std::string name = call->state->GetString(2);
  // The record is searched first, because a looped sound has to leave the list; otherwise its name
  // would still be there at the next ambient refresh. A sound found there ends the call, and only
  // other names are stopped directly among the effects.
  if (cLocationRecord* record = location->GetRecord()) {
    auto looped = std::find(record->loopedSounds.begin(), record->loopedSounds.end(), name);
    if (looped != record->loopedSounds.end()) {
      record->loopedSounds.erase(looped);
      GameOf(user).RequestAmbientRefresh();
      return;
    }
  }
  cSoundPtr sound = SoundByName(name);
  if (sound) cSnd::Instance()->GetEffects().StopSound(sound.Get());
}

void ReplaySndFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) return;
  const std::string name = call->state->GetString(2);
  // A looped replay is the same as a looped loc_play_snd: it is recorded and not restarted.
  if (call->state->GetBool(3)) {
    if (cLocationRecord* record = location->GetRecord()) LoopSound(GameOf(user), *record, name);
    return;
  }
  cSoundPtr sound = SoundByName(name);
  if (!sound) return;
  cSoundGroup& effects = cSnd::Instance()->GetEffects();
  // Stopped first, so that the sound starts over instead of running on as it does in PlayOnce.
  if (effects.IsPlaying(sound.Get())) effects.StopSound(sound.Get());
  effects.Play(sound, false);
}

void AmbientFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  cLocationRecord* record = location ? location->GetRecord() : nullptr;
  if (!record) return;
  // Names are added to those already recorded, each once. Unlike LoopSound, this changes the
  // record alone and requests no refresh.
  for (const std::string& name : TextsFrom(call, 2)) AppendOnce(record->ambientSounds, name);
}

// --- Callbacks and calls -----------------------------------------------------------------

void CallFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  // A handle can still find a location that is being torn down, so that state is tested separately
  // before any script function is run in it.
  if (!location || location->IsDying()) return;
  location->CallFunction(call->state->GetString(2));
}

void SetCallbackFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  cLocationRecord* record = location ? location->GetRecord() : nullptr;
  if (!record) return;
  const std::string kind = call->state->GetString(2);
  // Stays null for a kind that is not in the chain below, and the call then changes nothing. For
  // "on_exit" and "leave_hall" it points at exitFunction, which receives "leave_hall".
  std::string* field = nullptr;
  if (kind == "on_click") field = &record->clickFunction;
  else if (kind == "on_inventory") field = &record->inventoryFunction;
  else if (kind == "on_exit") field = &record->exitFunction;
  else if (kind == "on_timeout") field = &record->timeoutFunction;
  else if (kind == "on_ispy_end") field = &record->ispyEndFunction;
  else if (kind == "on_mouse_up") field = &record->mouseUpFunction;
  if (field) *field = call->state->GetString(3);
}

// Sets three callbacks by position in one call: click from argument 2, inventory from 3, exit from
// 5. The timeout, hidden-object end and mouse-up callbacks keep their values.
void SetStateFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  cLocationRecord* record = location ? location->GetRecord() : nullptr;
  if (!record) return;
  record->clickFunction = call->state->GetString(2);
  record->inventoryFunction = call->state->GetString(3);
  call->state->GetString(4);  // a field of old scripts that no longer means anything
  record->exitFunction = call->state->GetString(5);
}

// --- Hidden objects, minigames ------------------------------------------------------------

void IspyGenerateFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call)) location->GenerateIspy(call->state->GetInt(2));
}

void RestartIspyFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call)) location->RestartIspy();
}

void GameFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location || location->IsDying()) return;
  cGame& game = GameOf(user);
  // While one minigame is current, a request for another is dropped, not queued.
  if (!game.GetCurrentMinigame()) game.StartMinigame(location, call->state->GetString(2));
}

// --- Items ---------------------------------------------------------------------------------

void EnableFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) return;
  // The flag stands before the names so that any number of items can follow: handle, true, "door",
  // "lamp" enables both. The show and fade functions use the same layout.
  const bool on = call->state->GetBool(2);
  for (const std::string& item : TextsFrom(call, 3)) location->EnableItem(item, on);
}

// loc_show and loc_show_special say when their location is gone.
cGameLocation* LoggedLocationOf(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) LOG(kLogPlain, "Location not found.\n");
  return location;
}

void ShowFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LoggedLocationOf(user, call);
  if (!location) return;
  const bool on = call->state->GetBool(2);
  for (const std::string& item : TextsFrom(call, 3)) location->ShowItem(item, on);
}

void ShowSpecialFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LoggedLocationOf(user, call);
  if (!location) return;
  const bool on = call->state->GetBool(2);
  for (const std::string& item : TextsFrom(call, 3)) location->ShowItemSpecial(item, on);
}

void FadeFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) return;
  // Here true asks for fading out, so the flag runs opposite to the one in ShowFunction, where
  // true shows the item.
  const bool out = call->state->GetBool(2);
  for (const std::string& item : TextsFrom(call, 3)) location->FadeItem(item, out);
}

// 1 when every named item passes, testing in order up to the first that fails.
template <bool (cGameLocation::*Test)(const std::string&) const>
void AllItemsFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) return;
  // Starts as true, so a call that names no item answers true. A missing location is different: it
  // returns above and pushes no answer at all.
  bool all = true;
  for (int i = 2, count = call->state->GetArgCount(); all && i <= count; ++i)
    all = (location->*Test)(call->state->GetString(i));
  call->state->PushBool(all);
  ++call->result_count;
}

void GetObjVarFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) return;
  cGameObject* object = location->FindByPath(call->state->GetString(2));
  // An unknown object gives the script no result, which is not the same as an empty text. For a
  // known object the property is returned in its text form.
  if (!object) return;
  call->state->PushString(object->GetProperties().Get(cNameId(call->state->GetString(3))).ToString());
  ++call->result_count;
}

// --- Animations and timers ----------------------------------------------------------------

void IsAnimationFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location) return;
  call->state->PushBool(location->GetAnimationController().IsPlaying(cNameId(call->state->GetString(2))));
  ++call->result_count;
}

void PlayAnimFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call))
    location->GetAnimationController().Play(cNameId(call->state->GetString(2)));
}

void StopAnimFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call))
    location->GetAnimationController().Stop(cNameId(call->state->GetString(2)));
}

void SetDelayFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call)) location->SetDelay(call->state->GetFloat(2));
}

void AnimWaitFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  cLocationRecord* record = location ? location->GetRecord() : nullptr;
  // The call does not hold up the script. It stores the name in the record, replacing one stored
  // before.
  if (record) record->awaitedAnimation = call->state->GetString(2);
}

// Argument 2 is passed apart from the list: with "a", "b", "c" in arguments 2 to 4, the location
// receives "a" and the list "b", "c", in that order.
void AnimSequenceFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call))
    location->PlaySequence(call->state->GetString(2), TextsFrom(call, 3));
}

void AnimSequenceAbortFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call)) location->AbortSequence();
}

// --- Variables -----------------------------------------------------------------------------

void SetVarFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  cGameProfile* profile = cGameProfile::Current();
  if (!location || !profile) return;
  // Stored in the profile under the location's name, not its handle, so the value does not depend
  // on this one object and a later location of the same name reads it too.
  profile->Variable(location->GetName(), call->state->GetString(2)) = call->state->GetString(3);
}

void GetVarFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  cGameProfile* profile = cGameProfile::Current();
  if (!location || !profile) return;
  // Values come back as text, since SetVarFunction reads them as text; a script that stored a
  // number has to convert it.
  call->state->PushString(profile->GetVariable(location->GetName(), call->state->GetString(2)));
  ++call->result_count;
}

// --- The location's window and its sub-locations --------------------------------------------

void AttachCursorFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call)) location->AttachCursor(call->state->GetString(2));
}

void ExitLockFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call)) location->SetExitLock(call->state->GetBool(2));
}

void CloseAllFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call)) location->CloseAll();
}

// Passes on the button's state at this moment, so a call made while the button is up hands the
// location false.
void ForceCheckFunction(void* user, cScriptCall* call) {
  if (cGameLocation* location = LocationOf(user, call))
    location->SetForcedClick(cWin32Input::Instance()->IsKeyDown(kLeftButton));
}

void AddParentFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  cGameProfile* profile = cGameProfile::Current();
  if (!location || !profile) return;
  // Recorded by path, so that a build from the snapshot finds the same roots again.
  std::vector<std::string>& recorded = profile->mReattachedObjects[location->GetName()];
  for (const std::string& path : TextsFrom(call, 2)) {
    cGameObject* object = location->FindByIdPath(cNamePath(path));
    // A path that finds no object is not recorded, so a later call can try it again. A path
    // already recorded is not attached a second time.
    if (!object || std::find(recorded.begin(), recorded.end(), path) != recorded.end()) continue;
    recorded.push_back(path);
    location->AddParentObject(object);
  }
}

void SubLocFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  if (!location || location->IsDying()) return;
  // The new close-up opens above the innermost one that is open.
  cGameLocation* owner = location;
  while (owner->GetOpenSubLocation() && owner->GetOpenSubLocation()->IsOpen()) owner = owner->GetOpenSubLocation();
  // From here on the owner is changed, not the location of argument 1. If A has B open and B's own
  // close-up C is no longer open, the walk stops at B.
  cLocationRecord* record = owner->GetRecord();
  if (!record) return;
  // CreateSubLocation takes no argument, so the name has to be in the owner's record before the
  // call.
  record->subLocation = call->state->GetString(2);
  cGameLocation* sub = owner->CreateSubLocation();
  if (!sub) return;
  // The script gets the new close-up's handle, which it can pass as argument 1 to the other
  // location functions.
  call->state->PushInt(static_cast<int>(sub->GetHandle()));
  ++call->result_count;
  // Building it is not frame time; and an inventory use that opens a close-up is handled.
  cWin32Data::Instance()->ResetFrameClock();
  GameOf(user).SetMouseLock(true);
}

void CloseFunction(void* user, cScriptCall* call) {
  cGameLocation* location = LocationOf(user, call);
  // A top-level location is left through game_location_run.
  if (location && location != GameOf(user).GetCurrentLocation()) location->Stop();
}

// --- Game functions ------------------------------------------------------------------------

void AddDialogFunction(void* user, cScriptCall* call) {
  cGameProfile* profile = cGameProfile::Current();
  if (!profile) return;
  cGameProfile::cStringPair entry;
  // With two arguments the script names the location itself, so this form also works while there
  // is no current one.
  if (call->state->GetArgCount() >= 2) {
    entry = {call->state->GetString(1), call->state->GetString(2)};
  } else {
    // The short form belongs to the current location's dialogues.
    cGameLocation* current = GameOf(user).GetCurrentLocation();
    if (!current) {
      LOG(kLogPlain, "game_add_dialog: '%s' needs a current location\n", call->state->GetString(1).c_str());
      return;
    }
    // With "hall" as the current location, a call with just "intro" queues the pair "hall",
    // "intro", the same entry the two-argument form would make.
    entry = {current->GetName().GetString(), call->state->GetString(1)};
  }
  std::list<cGameProfile::cStringPair>& queue = profile->mDialogQueue;
  // The whole pair is compared, so one text may wait under two locations, but the same pair waits
  // only once.
  if (std::find(queue.begin(), queue.end(), entry) == queue.end()) queue.push_back(entry);
}

// Takes no arguments and can only set the lock, not lift it.
void MouseLockFunction(void* user, cScriptCall*) { GameOf(user).SetMouseLock(true); }

void DisableFunction(void* user, cScriptCall* call) {
  LOG(kLogPlain, "game_disable is obsolete. Please do not use this. Use loc_exit_lock instead.");
  // The script passes true to disable, so the value is turned round for SetEnabled.
  if (cGameLocation* current = GameOf(user).GetCurrentLocation()) current->SetEnabled(!call->state->GetBool(1));
}

// A location never visited is built once, on this thread, only for the snapshot its
// destruction leaves in the record; it runs nothing that would start anything. One
// whose binding is running is not built again: its own loading, or a loading it set
// off, names it, and each build would start the next one.
void BuildForSnapshot(cGame& game, const std::string& name) {
  if (cGameLocation::IsBinding(cNameId(name))) return;
  cResourcePtr<cSceneResource> scene;
  scene.SetByName(name);
  if (!scene) {
    LOG(kLogPlain, "Location: %s not found\n", name.c_str());
    return;
  }
  // Remembered so that it can be put back at the end, whatever building the other location does to
  // the game's current one.
  cGameLocation* previous = game.GetCurrentLocation();
  // Opened before the location is constructed and closed when the function returns, so the
  // constructor, Bind and the delete all run under it. The functions behind the guard in
  // GameScriptTable.cpp then log and do nothing.
  cSnapshotOnlyScope snapshotOnly;
  auto* location = new cGameLocation(cNameId(name), previous);
  // Set before Bind, so that the location already knows during its binding that it exists only for
  // the snapshot.
  location->SetSnapshotOnly(true);
  location->Bind();
  // The destructor is what stores the snapshot, so this is the step that yields the result and not
  // mere tidying up.
  delete location;
  game.SetCurrentLocation(previous);
}

// One body for two script functions: the template argument picks the cObjectState flag that is
// written, enabled or visible.
template <bool cObjectState::*Field>
void SetSnapshotFieldFunction(void* user, cScriptCall* call) {
  cGameProfile* profile = cGameProfile::Current();
  if (!profile) return;
  const std::string name = call->state->GetString(1);
  const bool on = call->state->GetBool(2);
  auto snapshot = profile->mLocationSnapshots.find(cNameId(name));
  // An entry without objects counts as no snapshot, so the location is built for it as well.
  if (snapshot == profile->mLocationSnapshots.end() || snapshot->second.empty()) {
    BuildForSnapshot(GameOf(user), name);
    // Looked up again, because the earlier search may have ended at end() and the build may have
    // added the entry since. It is still absent when the scene does not exist or the location was
    // binding at the time.
    snapshot = profile->mLocationSnapshots.find(cNameId(name));
    if (snapshot == profile->mLocationSnapshots.end()) return;
  }
  // Only stored objects change; a live location of that name keeps its own state.
  for (const std::string& path : TextsFrom(call, 3)) {
    // A path the snapshot does not hold is passed over; no object is added for it.
    auto object = snapshot->second.find(path);
    if (object != snapshot->second.end()) object->second.*Field = on;
  }
}

void MusicFunction(void* user, cScriptCall* call) {
  cGameProfile* profile = cGameProfile::Current();
  if (!profile) return;
  const std::string name = call->state->GetString(1);
  const std::string track = call->state->GetString(2);
  // Recorded for the named location before anything decides about playing, so a script can set the
  // music of a location the player is not in.
  profile->mLocationRecords[cNameId(name)].musicTrack = track;
  cGameLocation* current = GameOf(user).GetCurrentLocation();
  // Music starts at once only for the current location. An empty track changes the record but does
  // not stop what is playing. The snapshot test stands here because game_music is not among the
  // guarded functions: during such a build the track must still be recorded and only the playing
  // left out.
  if (track.empty() || !current || current->GetName() != cNameId(name) || IsSnapshotOnlyBuild()) return;
  cSoundPtr sound = SoundByName(track);
  if (sound) cSnd::Instance()->GetMusic().Play(sound, true);
}

}  // namespace

void AddLocationScriptFunctions(cGameScriptTable& table, cGame& game) {
  struct Entry {
    const char* name;
    void (*function)(void*, cScriptCall*);
  };
  // The order here does not matter, since RegisterAll follows its own list. Each name must also
  // stand in kGameScriptFunctionNames, or Add logs it and drops the handler.
  static const Entry kEntries[] = {
      {"game_add_dialog", &AddDialogFunction},
      {"game_mouse_lock", &MouseLockFunction},
      {"game_disable", &DisableFunction},
      {"game_enable_object", &SetSnapshotFieldFunction<&cObjectState::enabled>},
      {"game_show_object", &SetSnapshotFieldFunction<&cObjectState::visible>},
      {"game_music", &MusicFunction},
      {"loc_play_snd", &PlaySndFunction},
      {"loc_stop_snd", &StopSndFunction},
      {"loc_replay_snd", &ReplaySndFunction},
      {"loc_ambient", &AmbientFunction},
      {"loc_attach_cursor", &AttachCursorFunction},
      {"loc_call", &CallFunction},
      {"loc_exit_lock", &ExitLockFunction},
      {"loc_set_callback", &SetCallbackFunction},
      {"loc_ispy_generate", &IspyGenerateFunction},
      {"loc_close_all", &CloseAllFunction},
      {"loc_enable", &EnableFunction},
      {"loc_show", &ShowFunction},
      {"loc_show_special", &ShowSpecialFunction},
      {"loc_fade", &FadeFunction},
      {"loc_add_parent", &AddParentFunction},
      {"loc_set_state", &SetStateFunction},
      {"loc_sub_loc", &SubLocFunction},
      {"loc_game", &GameFunction},
      {"loc_restart_ispy", &RestartIspyFunction},
      {"loc_is_visible", &AllItemsFunction<&cGameLocation::IsItemVisible>},
      {"loc_is_enabled", &AllItemsFunction<&cGameLocation::IsItemEnabled>},
      {"loc_is_animation", &IsAnimationFunction},
      {"loc_set_delay", &SetDelayFunction},
      {"loc_anim_wait", &AnimWaitFunction},
      {"loc_set_var", &SetVarFunction},
      {"loc_get_var", &GetVarFunction},
      {"loc_close", &CloseFunction},
      {"loc_get_obj_var", &GetObjVarFunction},
      {"loc_force_check", &ForceCheckFunction},
      {"loc_play_anim", &PlayAnimFunction},
      {"loc_stop_anim", &StopAnimFunction},
      {"loc_anim_sequence", &AnimSequenceFunction},
      {"loc_anim_sequence_abort", &AnimSequenceAbortFunction},
  };
  // Each delegate keeps the game's address as its user pointer, so the game must outlive the
  // script functions registered from the table.
  for (const Entry& entry : kEntries) table.Add(entry.name, MakeFunctionDelegate(entry.function, &game));
}
