// Small helpers the minigames share: the guard of a puzzle click, posing a clip at its
// end, the four-clip step counter, the shuffle and points drawn from the engine's
// generator, a few vector tests, and numbers written into texts. Free functions; main
// thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cNameId.h"
#include "graphics/source/directx/cVector3.h"

class cGameObject;
class cMinigame;

// The puzzle takes a click: working, not won, and the left button went down this frame.
bool PuzzleClick(const cMinigame& minigame);

// Pieces whose state is their pose, the animation last started on them (its own): the
// piece stands in that pose.
bool IsPose(cGameObject* object, cNameId pose);
// The piece and its shown children play nothing: a piece still moving is passed over.
bool IsIdle(cGameObject* object);
// Plays the pose after the current one, in that order and round again; a piece in none of
// them takes the first. Returns the pose played.
cNameId CyclePose(cGameObject* object, std::initializer_list<cNameId> poses);
// "show" and "hide", interned once: the two poses of pieces that come out and go away.
cNameId ShowPoseId();
cNameId HidePoseId();

// Cells of a grid, rows of columns.
using ObjectGrid = std::vector<std::vector<cGameObject*>>;

// The name of a grid cell as the layouts write it, "row_column" counted from 1: "1_1"
// for row 0, column 0.
std::string GridCellName(std::size_t row, std::size_t column);

// The parent's direct children "<prefix>r_c", rows in order: a row ends at its first
// missing column, the grid at its first empty row. Every cell must have the direct
// children named in `parts`: the first that lacks one makes the minigame incomplete.
ObjectGrid CollectGrid(cMinigame& owner, const cGameObject& parent, const std::string& prefix,
                       std::initializer_list<const char*> parts);
// The same on a fixed rows x columns grid, null where the layout has no such cell.
ObjectGrid CollectGrid(cMinigame& owner, const cGameObject& parent, const std::string& prefix, std::size_t rows,
                       std::size_t columns, std::initializer_list<const char*> parts);

// Two looks that follow one bit: `first` shows a and hides b, else the reverse.
void ShowOneOf(cGameObject* a, cGameObject* b, bool first);

// Shows or hides a part that may be missing.
void ShowIfPresent(cGameObject* object, bool shown);

// Plays the clip and sets it at its end at once: the object shows the clip's last pose.
void PoseAtEnd(cGameObject* object, const char* clip);

// A part that stands in one of four positions, with the clips "<prefix>1" to "<prefix>4":
// clip k takes it from position k - 1 to k, clip 4 from 3 back to 0. Forward plays clip
// position + 1; backward steps to the position before (3 from 0) and plays that step's
// clip from its end in reverse. The position is updated; the clip's id is returned.
cNameId StepCycle(cGameObject* object, const char* prefix, std::int32_t& position, bool forward);

// For i = 1 .. n - 1, element i swaps with element Rand() % (i + 1): the engine's 15-bit
// generator, which the game seeds, so a seeded run deals the same way every time.
template <typename T>
void ShuffleWithRand(std::vector<T>& values) {
  for (std::size_t i = 1; i < values.size(); ++i) {
    const std::size_t j = static_cast<std::size_t>(Rand()) % (i + 1);
    std::swap(values[i], values[j]);
  }
}

// A point of the box from a to b: each coordinate a + (b - a) x Rand() / 32767, drawn
// z first, then y, then x.
cVector3 RandomPointInBox(const cVector3& a, const cVector3& b);

// Strictly between a and b, in either order.
inline bool IsBetween(float v, float a, float b) { return (a < v && v < b) || (b < v && v < a); }

inline float Vec3Dot(const cVector3& a, const cVector3& b) { return a.Dot(b); }

// The object's place in the world: the translation row of its world matrix.
cVector3 WorldPosition(const cGameObject* object);

// Where a drag with the left button stands this frame: it went down (press), stays down
// (hold) or came up (release); none while it is up.
enum class DragPhase { kNone, kPress, kHold, kRelease };
DragPhase CurrentDragPhase();

// Carries the object by the pointer: adds the pointer's movement since `last` (x and y:
// the view's plane) to the object's world translation, then remembers the pointer in `last`. Set `last` to
// GetCursorPoint() when the drag begins.
void CarryByPointer(cGameObject* object, cVector3& last);

// Turns the object about the view axis through its own origin by the signed angle
// (radians, counter-clockwise): its world matrix becomes RotationZ(angle) x world.
void RotateAboutZ(cGameObject* object, float angle);

// A number into the object's "text" as its decimal string: the text object takes text
// only, so a number written as an integer would never show.
void SetShownNumber(cGameObject* object, std::int32_t value);
