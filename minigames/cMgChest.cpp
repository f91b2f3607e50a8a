/*
 * Keeps a grid of lit flags beside the grid of lamps and turns a click into up to five flips: the
 * lamp hit and its direct neighbours. A place without a lamp carries a flag that Reset sets to
 * lit, so the win test can run over the whole grid without asking where the lamps are. The flags
 * start out false, so Show has to run before a win is possible on a lid with gaps.
 */
#include "minigames/cMgChest.h"

#include "basic/source/win32/cLog.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"

static const char kLogSource[] = "..\\..\\minigames\\cMgChest.cpp";

REGISTER_MINIGAME(cMgChest, GetMgameL35ChestId)

cMgChest::cMgChest(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  mLamps = CollectGrid(*this, *this, "", kSide, kSide, {"on", "off"});
  // Only a click on a lamp tests the win: a lid without one could never be won.
  bool anyLamp = false;
  for (const auto& row : mLamps)
    for (const cGameObject* lamp : row) anyLamp = anyLamp || lamp;
  if (!anyLamp) Lack("a lamp (1_1 .. 5_5)");
  if (!IsComplete()) return;
  mClickSound.SetByName("found_item");
  // Without the button the lamps still play; only the way back to dark is missing.
  if (cGameObject* reset = FindDescendantByMarker("reset"))
    reset->Connect(cNameId("on_click"), MakeDelegate(this, &cMgChest::Reset));
  else
    LOG(kLogPlain, "Minigame '%s' has no 'reset' button\n", GetName().GetString().c_str());
}

void cMgChest::ShowLamp(std::size_t row, std::size_t column) {
  cGameObject* lamp = mLamps[row][column];
  ShowOneOf(lamp->FindChild("on"), lamp->FindChild("off"), mLit[row][column]);
}

void cMgChest::Reset(cGameObject*) {
  // The button still takes clicks while a win counts down.
  if (IsWon()) return;
  for (std::size_t r = 0; r < kSide; ++r) {
    for (std::size_t c = 0; c < kSide; ++c) {
      mLit[r][c] = !mLamps[r][c];
      if (mLamps[r][c]) ShowLamp(r, c);
    }
  }
}

void cMgChest::Toggle(std::int32_t row, std::int32_t column) {
  const auto side = static_cast<std::int32_t>(kSide);
  // A click at (0, 0) also asks for (-1, 0) and (0, -1). They must end here, before the cast to
  // size_t turns them into huge indices.
  if (row < 0 || row >= side || column < 0 || column >= side) return;
  const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(column);
  if (!mLamps[r][c]) return;
  mLit[r][c] = !mLit[r][c];
  ShowLamp(r, c);
}

bool cMgChest::AllLit() const {
  for (const auto& row : mLit)
    for (bool lit : row)
      if (!lit) return false;
  return true;
}

void cMgChest::Show() {
  cMinigame::Show();
  Reset();
}

bool cMgChest::OnInput() {
  if (PuzzleClick(*this)) {
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(kSide); ++r) {
      for (std::int32_t c = 0; c < static_cast<std::int32_t>(kSide); ++c) {
        cGameObject* lamp = mLamps[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        if (!lamp || !HitTestObject(lamp)) continue;
        PlayEffectSound(mClickSound);
        Toggle(r, c);
        Toggle(r - 1, c);
        Toggle(r + 1, c);
        Toggle(r, c - 1);
        Toggle(r, c + 1);
        // Tested after all five flips, since a later flip can darken a lamp that an earlier one
        // lit.
        if (AllLit()) Win();
        // The first lamp hit ends the search, so one click can't switch two overlapping lamps.
        return cMinigame::OnInput();
      }
    }
  }
  return cMinigame::OnInput();
}
