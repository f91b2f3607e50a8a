/*
 * Gives the minigames their common steps for reading the mouse, posing pieces, collecting cells
 * from a layout and moving objects. Almost nothing is stored here: a piece's state is read back
 * from its animation controller or world matrix, and what must last between calls, such as a cycle
 * position or the last pointer place, is held by the caller and updated through a reference. The
 * pose helpers work as a set, since a clip started by CyclePose or PoseAtEnd is what IsPose later
 * compares against.
 */
#include "minigames/MinigameSupport.h"

#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/object/ControlInput.h"
#include "graphics/source/directx/cMatrix.h"
#include "minigames/cMinigame.h"

// Covers only the state of the minigame and the button. Whether a piece lies under the pointer, or
// is still moving, is for the caller to test.
bool PuzzleClick(const cMinigame& minigame) {
  return minigame.GetState() == cPopupWindow::kWorking && !minigame.IsWon() &&
         cWin32Input::Instance()->IsKeyPressed(kLeftMouseButton);
}

bool IsPose(cGameObject* object, cNameId pose) { return object->GetAnimationController().CurrentAnimation() == pose; }

bool IsIdle(cGameObject* object) { return !object->GetAnimationController().IsAnyPlaying(); }

// The list must hold at least one pose, because the first is read before the loop as the fallback.
// With poses A, B, C a piece in A goes to B, one in C wraps to A, and one in none of them takes A.
cNameId CyclePose(cGameObject* object, std::initializer_list<cNameId> poses) {
  const cNameId current = object->GetAnimationController().CurrentAnimation();
  cNameId next = *poses.begin();
  for (const cNameId* pose = poses.begin(); pose != poses.end(); ++pose) {
    if (*pose == current) next = pose + 1 != poses.end() ? pose[1] : *poses.begin();
  }
  object->GetAnimationController().Play(next);
  return next;
}

cNameId ShowPoseId() {
  static const cNameId id("show");
  return id;
}

cNameId HidePoseId() {
  static const cNameId id("hide");
  return id;
}

// Indices count from 0 and names from 1, so row 2, column 0 gives "3_1".
std::string GridCellName(std::size_t row, std::size_t column) {
  return IntToString(static_cast<std::int32_t>(row + 1)) + "_" + IntToString(static_cast<std::int32_t>(column + 1));
}

namespace {

// The cell of that name, or null; a cell without one of its parts is named to the owner.
cGameObject* FindCell(cMinigame& owner, const cGameObject& parent, const std::string& name,
                      std::initializer_list<const char*> parts) {
  cGameObject* cell = parent.FindChild(name);
  if (!cell) return nullptr;
  // A lacking part is reported but the cell is still returned, so callers get it in their grid and
  // must check that the minigame is complete before using its parts.
  for (const char* part : parts)
    if (!cell->FindChild(part)) owner.Lack(name + "\\" + part);
  return cell;
}

}  // namespace

ObjectGrid CollectGrid(cMinigame& owner, const cGameObject& parent, const std::string& prefix,
                       std::initializer_list<const char*> parts) {
  ObjectGrid grid;
  // The loop has no upper bound of its own: row.size() is the next column to look for, and the
  // first row without a cell ends the search. With cells 1_1, 1_2, 2_1 and 4_1 the result has rows
  // of two and one, and 4_1 is never reached because row 3 is empty.
  for (std::size_t r = 0;; ++r) {
    std::vector<cGameObject*> row;
    while (cGameObject* cell = FindCell(owner, parent, prefix + GridCellName(r, row.size()), parts)) row.push_back(cell);
    if (row.empty()) return grid;
    grid.push_back(std::move(row));
  }
}

ObjectGrid CollectGrid(cMinigame& owner, const cGameObject& parent, const std::string& prefix, std::size_t rows,
                       std::size_t columns, std::initializer_list<const char*> parts) {
  // Every place starts as null and keeps its row and column, so a gap does not shift the cells
  // after it as it would end the row in the open-ended form.
  ObjectGrid grid(rows, std::vector<cGameObject*>(columns, nullptr));
  for (std::size_t r = 0; r < rows; ++r)
    for (std::size_t c = 0; c < columns; ++c) grid[r][c] = FindCell(owner, parent, prefix + GridCellName(r, c), parts);
  return grid;
}

// Both objects must exist; ShowIfPresent is the one that takes null.
void ShowOneOf(cGameObject* a, cGameObject* b, bool first) {
  a->SetVisible(first);
  b->SetVisible(!first);
}

void ShowIfPresent(cGameObject* object, bool shown) {
  if (object) object->SetVisible(shown);
}

void PoseAtEnd(cGameObject* object, const char* clip) {
  const cNameId id(clip);
  object->GetAnimationController().Play(id);
  object->GetAnimationController().SetTime(id, 1.0f);
}

// The position must be 0 to 3 on entry, and both branches keep it there.
cNameId StepCycle(cGameObject* object, const char* prefix, std::int32_t& position, bool forward) {
  cAnimationController& animation = object->GetAnimationController();
  if (forward) {
    // The clip number is taken before the wrap: from position 3 the step is 4, so clip 4 plays and
    // the position becomes 0.
    const std::int32_t step = position + 1;
    position = step % 4;
    const cNameId clip(prefix + IntToString(step));
    animation.Play(clip);
    return clip;
  }
  // Undoes the step that led here. From 0 the position becomes 3 and clip 4 runs backwards; from 2
  // it becomes 1 and clip 2 runs backwards.
  position = position == 0 ? 3 : position - 1;
  const cNameId clip(prefix + IntToString(position + 1));
  animation.Play(clip);
  // A reversed clip has to start from its end, or there would be nothing to play back.
  animation.SetTime(clip, 1.0f);
  animation.SetReverse(clip, true);
  return clip;
}

cVector3 RandomPointInBox(const cVector3& a, const cVector3& b) {
  auto draw = [](float from, float to) { return from + (to - from) * (static_cast<float>(Rand()) / 32767.0f); };
  // Separate statements fix the order of the draws. Drawing inside the braces of the return would
  // go x, y, z and give other points for the same seed.
  const float z = draw(a.z, b.z);
  const float y = draw(a.y, b.y);
  const float x = draw(a.x, b.x);
  return {x, y, z};
}

cVector3 WorldPosition(const cGameObject* object) {
  const cMatrix& world = object->GetWorldMatrix();
  return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

DragPhase CurrentDragPhase() {
  const cWin32Input* input = cWin32Input::Instance();
  // The press is tested before the held state, so the frame in which the button goes down counts
  // as a press even if the button also reads as down. A press and a release seen in the same frame
  // give the press.
  if (input->IsKeyPressed(kLeftMouseButton)) return DragPhase::kPress;
  if (input->IsKeyReleased(kLeftMouseButton)) return DragPhase::kRelease;
  if (input->IsKeyDown(kLeftMouseButton)) return DragPhase::kHold;
  return DragPhase::kNone;
}

void CarryByPointer(cGameObject* object, cVector3& last) {
  const cVector3 now = GetCursorPoint();
  cMatrix world = object->GetWorldMatrix();
  // Only x and y change, so the object keeps its depth. With last.x at 10 and the pointer now at
  // 13 the object moves by 3, and last becomes 13 so that the next call adds only new movement.
  world.m[3][0] += now.x - last.x;
  world.m[3][1] += now.y - last.y;
  object->SetWorldMatrix(world);
  last = now;
}

void RotateAboutZ(cGameObject* object, float angle) {
  cMatrix rotation, turned;
  platform::MatrixRotationZ(&rotation, angle);
  // The rotation stands on the left, so it acts before the world matrix does. Its own translation
  // is zero, which leaves the object's place unchanged; the other order would swing the object
  // around the world origin.
  platform::MatrixMultiply(&turned, &rotation, &object->GetWorldMatrix());
  object->SetWorldMatrix(turned);
}

// A null object is passed over, so callers may hand in a part the layout lacks.
void SetShownNumber(cGameObject* object, std::int32_t value) {
  if (object) SetObjectString(object, "text", IntToString(value));
}
