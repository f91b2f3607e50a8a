// The picture dials: a picture cut into dials that the player turns by dragging them
// (each dial is a "rotation" of the layout and turns its own motion); turning "1" turns
// "2" the other way, turning "3" turns "1" the other way. Solved when every dial stands
// within 5 degrees of its zero angle; the win shows the whole picture. Owned by its
// parent.
#pragma once

#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgPics : public cMinigame {
 public:
  cMgPics(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Show() override;
  // The win show adds the whole picture ("show").
  void OnWin() override;

  // The dial's angle from its motion position, 0 to 360 degrees.
  static float Angle(const cGameObject* dial);
  // Sets the dial's motion position to that angle (clamped to 0..360).
  static void SetAngle(cGameObject* dial, float degrees);
  // Into 0..360: a negative multiple of 360 gives 360.
  static float Normalised(float degrees);
  // "3", "2", "1", in this order.
  const std::vector<cGameObject*>& GetDials() const { return mDials; }
  const std::vector<float>& GetStoredAngles() const { return mAngles; }

 private:
  // When the dial was turned since its stored angle, the other dial is turned back by
  // as much; both stored angles follow.
  void Couple(std::size_t turned, std::size_t other);

  std::vector<cGameObject*> mDials;
  // Degrees, the last seen angle of each dial (the fourth entry is unused).
  std::vector<float> mAngles;
  cSoundPtr mClickSound;
};
