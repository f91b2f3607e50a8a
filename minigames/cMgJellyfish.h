// The jellyfish: five coloured pieces on six places joined by fixed paths, one place
// always empty. A click on a place next to the empty one slides its piece there in half a
// second; won when each colour stands on its target place. Owned by its parent; set up
// once by the constructor (Show resets nothing, each start makes a new object).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/source/directx/cVector3.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgJellyfish : public cMinigame {
 public:
  static constexpr std::int32_t kPlaces = 6;

  struct cPlace {
    cGameObject* object = nullptr;
    // Place numbers, 1-based, in the order a click looks for the empty one.
    std::vector<std::int32_t> neighbours;
    std::int32_t number = 0;
    // Null while the place is empty.
    cGameObject* piece = nullptr;
  };

  cMgJellyfish(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;

  // The colour a kind names: 1 "none", 2 "blue", 3 "green", 4 "yellow", 5 "purple",
  // 6 "red"; any other kind none.
  static std::string ColourName(std::int32_t kind);
  void StartMove(cGameObject* piece, const cVector3& start, const cVector3& end);
  // Places 2 to 6 hold the pieces named by their numbers' colours (place 1 is not looked at).
  bool IsSolved() const;

  const std::vector<cPlace>& GetPlaces() const { return mPlaces; }
  cGameObject* GetMovingPiece() const { return mMoving; }
  float GetMoveDuration() const { return mMoveDuration; }

 private:
  std::vector<cPlace> mPlaces;
  cGameObject* mMoving = nullptr;
  float mMoveDuration = 0.5f;
  float mMoveTime = 0.0f;
  cVector3 mMoveStart;
  cVector3 mMoveEnd;
  cSoundPtr mMoveSound;
};
