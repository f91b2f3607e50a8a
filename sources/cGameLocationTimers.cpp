// The script-driven side of a location: the timers its script starts, the ambient sounds,
// the easy-level sparkle and the item operations behind the loc_ functions. The timers
// live in the location's record, so a pending wait survives saving and reloading.
#include <cmath>

#include "basic/source/cColor.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Input.h"
#include "script/source/cScriptState.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\sources\\cGameLocationTimers.cpp";

namespace {

constexpr float kAmbientPause = 10.0f;  // seconds of silence between ambient sounds
constexpr int kLeftButton = 512;

bool MoviePlays() {
  const cPopupWindow* movie = gGame ? gGame->GetMovieWindow() : nullptr;
  return movie && movie->IsOpen();
}

}  // namespace

int RandomIntRange(int low, int high) {
  if (high == low) return low;
  return low + Rand() % (high - low);
}

cLocationRecord* cGameLocation::GetRecord() const {
  // The record current after its game ended may be another player's.
  if (OutlivedItsGame()) return nullptr;
  cGameProfile* profile = cGameProfile::Current();
  return profile ? &profile->mLocationRecords[GetName()] : nullptr;
}

void cGameLocation::UpdateTimers(float dt, bool acting) {
  // Each step looks the record up again: a script call may have changed the records.
  if (cLocationRecord* record = GetRecord()) UpdateAmbient(dt, *record);
  if (cLocationRecord* record = GetRecord()) UpdateDelay(dt, *record);
  if (cLocationRecord* record = GetRecord()) UpdateSequence(*record);
  if (!acting) return;
  if (cWin32Input::Instance()->IsKeyReleased(kLeftButton)) RunMouseUpFunction();
  cGameProfile* profile = cGameProfile::Current();
  if (profile && profile->mDifficulty <= 0) UpdateSparkle(dt);
}

void cGameLocation::UpdateAmbient(float dt, cLocationRecord& record) {
  cSoundGroup& effects = cSnd::Instance()->GetEffects();
  if (!mAmbientVoice && !MoviePlays()) {
    // The countdown runs only in the silence between two ambient sounds.
    record.ambientCountdown -= dt;
    if (record.ambientCountdown >= 0.0f || record.ambientSounds.empty()) return;
    record.ambientCountdown = kAmbientPause;
    const int count = static_cast<int>(record.ambientSounds.size());
    mAmbientVoice.SetByName(record.ambientSounds[static_cast<std::size_t>(RandomIntRange(0, count))]);
    if (mAmbientVoice && !effects.IsPlaying(mAmbientVoice.Get())) effects.Play(mAmbientVoice, false);
  } else if (mAmbientVoice && !effects.IsPlaying(mAmbientVoice.Get())) {
    mAmbientVoice.Reset();
  }
}

void cGameLocation::FadeOutAmbientVoice() {
  if (mAmbientVoice) cSnd::Instance()->GetEffects().FadeOutSound(mAmbientVoice.Get());
  mAmbientVoice.Reset();
}

void cGameLocation::UpdateDelay(float dt, cLocationRecord& record) {
  if (record.delay >= 0.0f) {
    // A running delay decides; an awaited animation waits until it has run out.
    record.delay -= dt;
    if (record.delay >= 0.0f) return;
  } else if (record.awaitedAnimation.empty() ||
             GetAnimationController().IsPlaying(cNameId(record.awaitedAnimation))) {
    return;
  }
  std::string function;
  function.swap(record.timeoutFunction);
  record.delay = -1.0f;
  record.awaitedAnimation.clear();
  if (!function.empty()) CallFunction(function);
}

void cGameLocation::UpdateSequence(cLocationRecord& record) {
  std::vector<std::string>& sequence = record.animationSequence;
  if (sequence.empty() || GetAnimationController().IsPlaying(cNameId(sequence.front()))) return;
  sequence.erase(sequence.begin());
  const std::string function = record.sequenceFunction;
  std::string now;
  if (!sequence.empty()) {
    now = sequence.front();
    GetAnimationController().Play(cNameId(now));
  } else {
    record.sequenceFunction.clear();
  }
  CallWithText(function, now);
}

void cGameLocation::RunMouseUpFunction() {
  if (mSnapshotOnly) return;
  cLocationRecord* record = GetRecord();
  if (!record || record->mouseUpFunction.empty()) return;
  std::string function;
  function.swap(record->mouseUpFunction);
  CallFunction(function);
}

cGameObject* cGameLocation::PickSparkleObject() {
  static const cNameId kSkip("skip");
  std::vector<cGameObject*> eligible;
  for (cGameObject* root : mObjectRoots) {
    for (cGameObject* child : root->GetChildren()) {
      if (child->IsVisibleInTree() && child->IsEnabledInTree() && !child->GetProperties().Has(kSkip))
        eligible.push_back(child);
    }
  }
  if (eligible.empty()) return nullptr;
  return eligible[static_cast<std::size_t>(RandomIntRange(0, static_cast<int>(eligible.size())))];
}

void cGameLocation::UpdateSparkle(float dt) {
  mSparkleTimer -= dt;
  if (mSparkleTimer >= 0.0f) return;
  mSparkleTimer = RandomRange(2.0f, 3.0f);
  // The draw is made with or without a panel, so the generator's sequence does not
  // depend on it.
  cGameObject* target = PickSparkleObject();
  cGamePanel* panel = Panel();
  if (!target || !panel) return;
  const cMatrix& world = target->GetWorldMatrix();
  cMatrix place;
  place.SetTranslation(cVector3(world.m[3][0], world.m[3][1], world.m[3][2]));
  panel->PlayClickEffect(place);
}

cGameObject* cGameLocation::FindItem(const std::string& path) const {
  cGameObject* object = FindObject(path);
  if (!object) LOG(kLogPlain, "loc(%s): Item: '%s' not found\n", GetName().GetString().c_str(), path.c_str());
  return object;
}

void cGameLocation::EnableItem(const std::string& path, bool on) {
  if (cGameObject* object = FindItem(path)) object->SetEnabled(on);
}

void cGameLocation::ShowItem(const std::string& path, bool on) {
  if (cGameObject* object = FindItem(path)) object->SetVisible(on);
}

void cGameLocation::ShowItemSpecial(const std::string& path, bool on) {
  cGameObject* object = FindItem(path);
  if (!object) return;
  object->SetVisible(on);
  // The children are marks meant only for the easiest level (or before one is chosen).
  cGameProfile* profile = cGameProfile::Current();
  if (!on || !profile || profile->mDifficulty < 1) return;
  for (cGameObject* child : object->GetChildren()) {
    if (child->IsVisible()) child->SetVisible(false);
  }
}

void cGameLocation::FadeItem(const std::string& path, bool out) {
  cGameObject* object = FindItem(path);
  if (!object) return;
  cGamePanel* panel = Panel();
  if (!panel) {
    object->SetVisible(!out);
    object->SetColorOverride(cColor(1.0f, 1.0f, 1.0f, 1.0f));
    return;
  }
  if (out) {
    object->SetEnabled(false);
  } else {
    // Fading in starts from a transparent object.
    object->SetVisible(true);
    object->SetColorOverride(cColor(1.0f, 1.0f, 1.0f, 0.0f));
    object->UpdateHierarchy(false, false);
  }
  panel->AddFade(out, object);
}

bool cGameLocation::IsItemVisible(const std::string& path) const {
  const cGameObject* object = FindObject(path);
  return object && object->IsVisible();
}

bool cGameLocation::IsItemEnabled(const std::string& path) const {
  const cGameObject* object = FindObject(path);
  return object && object->IsEnabled();
}

bool cGameLocation::SetDelay(float seconds) {
  // A delay that is not a number never runs out and would be saved with the record.
  if (!std::isfinite(seconds)) {
    LOG(kLogPlain, "loc(%s): a delay of %f seconds is refused\n", GetName().GetString().c_str(),
        static_cast<double>(seconds));
    return false;
  }
  if (cLocationRecord* record = GetRecord()) record->delay = seconds;
  return true;
}

void cGameLocation::PlaySequence(const std::string& function, const std::vector<std::string>& animations) {
  cLocationRecord* record = GetRecord();
  if (!record) return;
  std::vector<std::string>& sequence = record->animationSequence;
  sequence.insert(sequence.end(), animations.begin(), animations.end());
  if (sequence.empty()) return;
  record->sequenceFunction = function;
  GetAnimationController().Play(cNameId(sequence.front()));
}

void cGameLocation::AbortSequence() {
  cLocationRecord* record = GetRecord();
  if (!record || record->animationSequence.empty()) return;
  // The objects keep the pose the sequence would have ended in.
  const cNameId last(record->animationSequence.back());
  GetAnimationController().Play(last);
  GetAnimationController().SetTime(last, 1.0f);
  record->animationSequence.clear();
  std::string function;
  function.swap(record->sequenceFunction);
  CallWithText(function, std::string());
}

void cGameLocation::CallWithText(const std::string& name, const std::string& text) {
  cScriptState* script = GetScript();
  if (!script || name.empty()) return;
  script->QueueNumberArg(static_cast<int>(mHandle));
  script->QueueStringArg(text);
  script->Call(name.c_str());
}
