/*
 * Slides coloured pieces along fixed paths between numbered places until each stands where its
 * colour belongs. mPlaces is the board: a click hands the piece to an empty neighbour at once, and
 * UpdateBoard then carries the object across. The solved mark is therefore set at the click, while
 * Win waits for the slide to end.
 */
#include "minigames/cMgJellyfish.h"

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "graphics/source/directx/cMatrix.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgJellyfish, GetMgameL34MeduzaId)

namespace {

// The paths between the places, each place's neighbours in the order a click tries them.
const std::vector<std::int32_t> kNeighbours[cMgJellyfish::kPlaces] = {
    {2, 6}, {1, 3, 5, 6}, {2, 4, 5, 6}, {3, 5}, {2, 3, 4, 6}, {1, 2, 3, 5},
};

// What stands on each place at the start; place 1 is empty.
const char* const kStartPieces[cMgJellyfish::kPlaces] = {"", "red", "yellow", "purple", "green", "blue"};

void PlaceAt(cGameObject* piece, const cVector3& position) {
  cMatrix world;
  world.SetTranslation(position);
  piece->SetWorldMatrix(world);
}

}  // namespace

cMgJellyfish::cMgJellyfish(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (std::int32_t n = 1; n <= kPlaces; ++n) {
    cPlace place;
    place.number = n;
    const std::string placeName = "place_" + IntToString(n);
    place.object = Need(FindChild(placeName), placeName.c_str());
    const std::string pieceName = kStartPieces[n - 1];
    if (!pieceName.empty()) place.piece = Need(FindChild(pieceName), pieceName.c_str());
    place.neighbours = kNeighbours[n - 1];
    mPlaces.push_back(place);
  }
  // A place or piece missing could never be clicked or never reach its target.
  if (!IsComplete()) return;
  for (const cPlace& place : mPlaces) {
    if (place.piece) PlaceAt(place.piece, WorldPosition(place.object));
  }
  mMoveSound.SetByName("stay_1");
}

// The argument is a place's number, the result the name of the piece that belongs there: place 2
// starts with red and wants blue.
std::string cMgJellyfish::ColourName(std::int32_t kind) {
  switch (kind) {
    case 1: return "none";
    case 2: return "blue";
    case 3: return "green";
    case 4: return "yellow";
    case 5: return "purple";
    case 6: return "red";
    default: return "";
  }
}

void cMgJellyfish::StartMove(cGameObject* piece, const cVector3& start, const cVector3& end) {
  mMoveTime = 0.0f;
  mMoving = piece;
  mMoveStart = start;
  mMoveEnd = end;
}

bool cMgJellyfish::IsSolved() const {
  for (const cPlace& place : mPlaces) {
    // There is one piece fewer than places, so once the others are right this one is empty.
    if (place.number == 1) continue;
    if (!place.piece || place.piece->GetName().GetString() != ColourName(place.number)) return false;
  }
  return true;
}

bool cMgJellyfish::OnInput() {
  if (PuzzleClick(*this)) {
    for (cPlace& place : mPlaces) {
      // The places take the click, not the pieces; one slide at a time.
      if (mMoving || !place.piece || !HitTestObject(place.object)) continue;
      // At the start only place 1 is empty, and only places 2 and 6 list it, so red or blue must
      // move first.
      for (std::int32_t n : place.neighbours) {
        cPlace& target = mPlaces[static_cast<std::size_t>(n - 1)];
        if (target.piece) continue;
        PlayEffectSound(mMoveSound);
        target.piece = place.piece;
        place.piece = nullptr;
        // Setting mMoving also keeps the outer loop from moving a second piece on this click; the
        // break below ends only the neighbour search.
        StartMove(target.piece, WorldPosition(place.object), WorldPosition(target.object));
        if (IsSolved()) MarkSolved();
        break;
      }
    }
  }
  return cMinigame::OnInput();
}

void cMgJellyfish::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  if (!mMoving) return;
  mMoveTime += dt;
  // Halfway through the duration the piece is halfway along. The test also keeps a zero duration
  // away from the division.
  if (mMoveTime < mMoveDuration) {
    PlaceAt(mMoving, mMoveStart + (mMoveEnd - mMoveStart) * (mMoveTime / mMoveDuration));
    return;
  }
  // Set to the exact end, since the last frame's time may run past the duration.
  PlaceAt(mMoving, mMoveEnd);
  mMoving = nullptr;
  if (!IsWon() && IsSolved()) Win();
}
