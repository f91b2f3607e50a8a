/*
 * Moves three keys over separate 3 x 3 fields until all stand at column 1, row 0. An icon click
 * picks the key through Select; an arrow click goes to Step, which changes the key's column and
 * row at once and starts its clip. UpdateBoard waits for that clip to end, settles the key, and
 * then records the open chest and wins if all are home. While mMoving is set, further steps are
 * ignored.
 */
#include "minigames/cMgKeyChest.h"

#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"
#include "sources/cGameProfile.h"

REGISTER_MINIGAME(cMgKeyChest, GetMgameL22SundukId)

namespace {

const char* const kKeyNames[3] = {"gold", "silver", "bronze"};
const char* const kIconNames[3] = {"l22_key_gold", "l22_key_silv", "l22_key_bronz"};
const char* const kSteps[4] = {"up", "down", "left", "right"};

}  // namespace

cMgKeyChest::cMgKeyChest(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (int i = 0; i < 3; ++i) {
    mKeys[i] = Need(FindChild(kKeyNames[i]), kKeyNames[i]);
    mIcons[i] = Need(FindChild(kIconNames[i]), kIconNames[i]);
  }
  for (const char* step : kSteps) Need(FindDescendantByMarker(step), step);
  // The connections below dereference the icons, so a layout short of a part must leave here.
  if (!IsComplete()) return;
  const cNameId click("on_click");
  ConnectChild(cNameId("up"), click, MakeDelegate(this, &cMgKeyChest::OnUp));
  ConnectChild(cNameId("down"), click, MakeDelegate(this, &cMgKeyChest::OnDown));
  ConnectChild(cNameId("left"), click, MakeDelegate(this, &cMgKeyChest::OnLeft));
  ConnectChild(cNameId("right"), click, MakeDelegate(this, &cMgKeyChest::OnRight));
  mIcons[kGold]->Connect(click, MakeDelegate(this, &cMgKeyChest::OnSelectGold));
  mIcons[kSilver]->Connect(click, MakeDelegate(this, &cMgKeyChest::OnSelectSilver));
  mIcons[kBronze]->Connect(click, MakeDelegate(this, &cMgKeyChest::OnSelectBronze));
}

cMgKeyChest::~cMgKeyChest() {
  // Closed while the last step plays: the base counts the win, and the chest is open.
  if (WinsWhenDeleted() && !IsWon()) KeepSolution();
}

bool cMgKeyChest::AllHome() const {
  for (std::int32_t i = 0; i < 3; ++i)
    if (mColumns[i] != 1 || mRows[i] != 0) return false;
  return true;
}

void cMgKeyChest::RecordOpen() {
  if (cGameProfile* record = cGameProfile::Current()) record->Variable(cNameId("global"), GetName().GetString()) = "1";
}

void cMgKeyChest::Select(std::int32_t index) {
  // The icons still take clicks while a win counts down.
  if (IsWon()) return;
  // Only the chosen key's icon is hidden. Choosing during a step is allowed, because the running
  // step is followed through mMoving and not mSelected.
  for (std::int32_t i = 0; i < 3; ++i) mIcons[i]->SetVisible(i != index);
  mSelected = mKeys[index];
  mSelectedIndex = index;
}

void cMgKeyChest::OnSelectGold(cGameObject*) { Select(kGold); }
void cMgKeyChest::OnSelectSilver(cGameObject*) { Select(kSilver); }
void cMgKeyChest::OnSelectBronze(cGameObject*) { Select(kBronze); }

void cMgKeyChest::Step(const char* clip, std::int32_t columns, std::int32_t rows) {
  // The buttons still take clicks while a win counts down.
  if (!mSelected || mMoving || IsWon()) return;
  std::int32_t& column = mColumns[mSelectedIndex];
  std::int32_t& row = mRows[mSelectedIndex];
  // The target is tested before anything changes: a key at column 2 sent right would reach 3, so
  // the step is refused and no clip starts.
  if (column + columns < 0 || column + columns > 2 || row + rows < 0 || row + rows > 2) return;
  column += columns;
  row += rows;
  // Solved is marked as the last step starts; Win waits for its clip in UpdateBoard.
  if (AllHome()) MarkSolved();
  mLastMove = cNameId(clip);
  mMoving = mSelected;
  mMoving->GetAnimationController().Play(mLastMove);
}

void cMgKeyChest::OnUp(cGameObject*) { Step("up", 0, 1); }
void cMgKeyChest::OnDown(cGameObject*) { Step("down", 0, -1); }
void cMgKeyChest::OnLeft(cGameObject*) { Step("left", -1, 0); }
void cMgKeyChest::OnRight(cGameObject*) { Step("right", 1, 0); }

void cMgKeyChest::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (!mMoving || mMoving->GetAnimationController().IsPlaying(mLastMove) || IsWon()) return;
  // The next step starts where this one ended.
  mMoving->ResetMotionOrigin(true);
  mMoving = nullptr;
  mLastMove = cNameId();
  if (!AllHome()) return;
  RecordOpen();
  Win();
}

void cMgKeyChest::OnWin() {
  GetAnimationController().Play(cNameId("show"));
}

void cMgKeyChest::Show() {
  cMinigame::Show();
  for (std::int32_t i = 0; i < 3; ++i) mColumns[i] = mRows[i] = 0;
  // The fixed start, laid out by steps each taken at once: gold to the middle, silver to
  // the far corner, bronze left where it stands.
  auto stepNow = [this](void (cMgKeyChest::*step)(cGameObject*), const char* clip) {
    (this->*step)(nullptr);
    mSelected->GetAnimationController().SetTime(cNameId(clip), 1.0f);
    // This update takes the finished step into the key's place and clears mMoving; while that is
    // set, the next Step would return without moving.
    UpdateBoard(0.0f);
  };
  // Set directly, leaving the icons to the Select at the end. The steps put gold at column 1, row
  // 1 and silver at 2, 2, with bronze at 0, 0.
  mSelected = mKeys[kGold];
  mSelectedIndex = kGold;
  stepNow(&cMgKeyChest::OnRight, "right");
  stepNow(&cMgKeyChest::OnUp, "up");
  mSelected = mKeys[kSilver];
  mSelectedIndex = kSilver;
  stepNow(&cMgKeyChest::OnRight, "right");
  stepNow(&cMgKeyChest::OnRight, "right");
  stepNow(&cMgKeyChest::OnUp, "up");
  stepNow(&cMgKeyChest::OnUp, "up");
  Select(kGold);
}
