/*
 * Runs a dice game in which three picked dice should add up to one of the target numbers. While it
 * isn't the player's turn, UpdateBoard moves the game on: mThrowArmed tells it whether the next
 * step is the throw or handing over the turn, and mDelay holds both back. The third pick or the
 * shake button starts the next round through StartShake. mPicks and mPickFaces run side by side,
 * and mPicked and mSum must change with them.
 */
#include "minigames/cMgDice.h"

#include <algorithm>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgDice, GetMgameL05DiceId)

namespace {

cNameId ShakeId() {
  static const cNameId id("shake");
  return id;
}
cNameId MoveId() {
  static const cNameId id("move");
  return id;
}

}  // namespace

cMgDice::cMgDice(cNameId name, cGameObject* parent, bool levelled) : cMinigame(name, parent) {
  FindNumberedChildren(mTargets, "", 1);
  FindNumberedChildren(mRowDice, "dice_", 1);
  FindNumberedChildren(mTableDice, "dice_random_", 1);
  NeedCount(mTargets, kTargets, static_cast<std::size_t>(-1), "1");
  NeedCount(mRowDice, kRowDice, static_cast<std::size_t>(-1), "dice_");
  // Fewer than three and no turn could ever end.
  NeedCount(mTableDice, kRowDice, kMostTableDice, "dice_random_");
  mBarrel = Need(FindChild("barrel"), "barrel");
  cGameObject* reuse = nullptr;
  // The levelled form needs neither object: mCount is tested in ShowCount, and the button is
  // connected only if it was looked up.
  if (!levelled) {
    mCount = Need(FindChild("count"), "count");
    reuse = Need(FindDescendantByMarker("reuse"), "reuse");
  }
  if (!IsComplete()) return;
  mTableFaces.assign(mTableDice.size(), 0);
  mThrowSound.SetByName("shake_dices");
  if (reuse) reuse->Connect(cNameId("on_click"), MakeDelegate(this, &cMgDice::OnShakeClick));
}

void cMgDice::NewTargets() {
  // Shuffling a run of different numbers and keeping the first kTargets gives targets without
  // duplicates, sorted upwards along the layout. The run from mLowest to 15 must hold at least
  // kTargets numbers, as resize would fill up with 0, the value that marks a cleared target.
  std::vector<std::int32_t> numbers;
  for (std::int32_t n = mLowest; n <= 15; ++n) numbers.push_back(n);
  ShuffleWithRand(numbers);
  numbers.resize(kTargets);
  std::sort(numbers.begin(), numbers.end());
  mTargetNumbers = numbers;
  for (std::size_t j = 0; j < kTargets; ++j) SetShownNumber(mTargets[j], mTargetNumbers[j]);
  for (cGameObject* die : mRowDice) die->SetVisible(false);
}

// Faces count from 0 and the pictures from 1: face 4 shows the child "5". That is also why the
// sums add 1 to each face.
void cMgDice::ShowFace(cGameObject* die, std::int32_t face) {
  die->SetVisible(true);
  const std::string shown = IntToString(face + 1);
  for (int f = 1; f <= 6; ++f) ShowIfPresent(die->FindChild(IntToString(f)), IntToString(f) == shown);
  ShowIfPresent(die->FindChild("dice"), true);
}

void cMgDice::StartShake() {
  mPlayersTurn = false;
  mBarrel->GetAnimationController().Play(ShakeId());
  // Armed at the start of the shake, so that UpdateBoard throws as soon as it finds the shake over
  // and the delay used up.
  mThrowArmed = true;
}

void cMgDice::Throw() {
  mThrowArmed = false;
  mBarrel->GetAnimationController().Play(MoveId());
  for (std::size_t i = 0; i < mTableDice.size(); ++i) {
    mTableFaces[i] = Rand() % 6;
    ShowFace(mTableDice[i], mTableFaces[i]);
  }
  for (cGameObject* die : mRowDice) die->SetVisible(false);
  PlayEffectSound(mThrowSound);
}

bool cMgDice::BarrelMoves() {
  cAnimationController& animation = GetAnimationController();
  return animation.IsPlaying(ShakeId()) || animation.IsPlaying(MoveId());
}

void cMgDice::OnShakeClick(cGameObject*) {
  // The button gives up the current throw, and any picks made are dropped when the new dice land.
  // mDelay has already run below zero by the player's turn, so this throw waits for the shake
  // alone.
  if (GetState() == kWorking && !IsWon() && mPlayersTurn && !BarrelMoves()) StartShake();
}

void cMgDice::HideMarks() {
  for (std::size_t j = 0; j < kTargets; ++j) {
    ShowIfPresent(mTargets[j]->FindChild("red"), false);
    ShowIfPresent(mTargets[j]->FindChild("green"), false);
  }
}

void cMgDice::ShowCount() {
  if (mCount) SetObjectString(mCount, "text", mRestText + " " + IntToString(kClearsToWin - mCleared));
}

void cMgDice::Show() {
  cMinigame::Show();
  NewTargets();
  mDelay = kStartDelay;
  mPlayersTurn = false;
  mThrowArmed = true;
  mPicked = 0;
  mCleared = 0;
  // Both clips back at their first pose.
  for (const cNameId& clip : {MoveId(), cNameId("show")}) {
    GetAnimationController().Play(clip);
    GetAnimationController().Stop(clip);
  }
  HideMarks();
  mRestText = WideToUtf8String(WindowText("minigame\\minigame\\mgame_l05_rest"));
  ShowCount();
}

void cMgDice::OnHelpClosed() {
  // Lifts a wait still running to at least kStartDelay. One that has run out stays as it is, so a
  // throw under way isn't held up.
  if (!mPlayersTurn && mDelay > 0.0f) mDelay = std::max(mDelay, kStartDelay);
}

// The barrel's steps run in every state: a throw may still land while the minigame fades.
void cMgDice::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  mDelay -= dt;
  if (mPlayersTurn || mDelay >= 0.0f) return;
  if (mThrowArmed) {
    if (!GetAnimationController().IsPlaying(ShakeId())) Throw();
  } else if (!GetAnimationController().IsPlaying(MoveId())) {
    // The dice have landed.
    mThrowArmed = true;
    mPlayersTurn = true;
    mPicked = 0;
    mSum = 0;
    mPicks.clear();
    mPickFaces.clear();
  }
}

bool cMgDice::ClearMatch() {
  for (std::size_t j = 0; j < kTargets; ++j) {
    // Cleared targets are passed over by their 0. Picks showing 2, 5 and 6 give a sum of 13 and
    // clear the target 13 if it is still open; without a match the turn is simply spent.
    if (mTargetNumbers[j] == 0 || mTargetNumbers[j] != mSum) continue;
    ShowIfPresent(mTargets[j]->FindChild("green"), true);
    mTargets[j]->GetAnimationController().Play(cNameId("show"));
    mTargetNumbers[j] = 0;
    return true;
  }
  return false;
}

void cMgDice::OnThirdPick() {
  StartShake();
  // Throw hides the row dice, so the three picks stay in view until this delay has run out as well
  // as the shake.
  mDelay = 2.0f;
  ClearMatch();
  // Counted afresh from the zeros, so a turn without a match leaves the number as it was.
  mCleared = static_cast<std::int32_t>(std::count(mTargetNumbers.begin(), mTargetNumbers.end(), 0));
  ShowCount();
  if (mCleared == kClearsToWin) Win();
}

bool cMgDice::OnInput() {
  if (PuzzleClick(*this) && mPlayersTurn && !BarrelMoves()) {
    // Taking a die back: the later picks close up to the left.
    for (std::size_t k = 0; k < mRowDice.size() && k < mPicks.size(); ++k) {
      if (!mRowDice[k]->IsVisible() || !HitTestObject(mRowDice[k])) continue;
      // The die reappears on the table with the face it was thrown with, and its place in the row
      // is the index into both pick lists.
      ShowFace(mPicks[k], mPickFaces[k]);
      mSum -= mPickFaces[k] + 1;
      mPicks.erase(mPicks.begin() + static_cast<std::ptrdiff_t>(k));
      mPickFaces.erase(mPickFaces.begin() + static_cast<std::ptrdiff_t>(k));
      --mPicked;
      // With 4 and 6 picked, taking back the 4 leaves a sum of 6: place 0 now shows the 6, and
      // place 1, the new mPicked, is hidden.
      for (std::size_t j = k; j < mPicks.size(); ++j) ShowFace(mRowDice[j], mPickFaces[j]);
      mRowDice[static_cast<std::size_t>(mPicked)]->SetVisible(false);
      break;
    }
    // Then picking, the returned die included.
    for (std::size_t i = 0; i < mTableDice.size() && mPicked < static_cast<std::int32_t>(kRowDice); ++i) {
      if (!mTableDice[i]->IsVisible() || !HitTestObject(mTableDice[i])) continue;
      // Being hidden marks a table die as taken, so the visibility test above keeps it from being
      // picked twice.
      mTableDice[i]->SetVisible(false);
      ShowFace(mRowDice[static_cast<std::size_t>(mPicked)], mTableFaces[i]);
      ++mPicked;
      mSum += mTableFaces[i] + 1;
      mPicks.push_back(mTableDice[i]);
      mPickFaces.push_back(mTableFaces[i]);
      // mPicked stays at three until the next dice land. That ends this loop and keeps the index
      // into the row within its three places.
      if (mPicked == static_cast<std::int32_t>(kRowDice)) OnThirdPick();
    }
  }
  return cMinigame::OnInput();
}
