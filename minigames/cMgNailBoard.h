// The threads of the nails minigame: 23 threads stretched between fixed pairs of nails,
// drawn as thin bands from nail to nail, those that cross another thread in full colour
// and the others dimmed. Which threads cross is worked out at construction and when the
// minigame asks (on each release of a nail). Made and owned by cMgNails, as the child
// "ropes" of its "nails".
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "game_scene/source/object/cGameObject.h"
#include "minigames/cBandStrip.h"

// Whether the segments p1-p2 and p3-p4 meet, in x and y, both ends included; parallel
// segments meet only where they lie on one line and overlap.
bool SegmentsIntersect(const cVector3& p1, const cVector3& p2, const cVector3& p3, const cVector3& p4);

class cMgNailBoard : public cGameObject {
 public:
  static constexpr std::size_t kThreadCount = 23;
  // Every nail the threads name: "nail_0" to "nail_14".
  static constexpr std::size_t kNailCount = 15;
  static constexpr float kHalfWidth = 3.0f;
  // Threads are shortened by this much at both ends before they are tested, so two that
  // share a nail do not cross there.
  static constexpr float kShortening = 5.0f;
  // The two nails of each thread, lower number first.
  static const int kThreads[kThreadCount][2];

  // The nails are found among the parent's direct children.
  cMgNailBoard(cNameId name, cGameObject* parent);

  void Render() override;

  // Sets each thread's crossing bit from the nails' world positions; whether any crossed.
  // A thread of no length, or with a nail on the spot of another thread's nail, counts as
  // crossing: a board collapsed onto a spot or a line is not untangled.
  bool HasCrossings();

  using Thread = std::pair<cGameObject*, cGameObject*>;
  const std::vector<Thread>& GetThreads() const { return mThreads; }
  const std::vector<bool>& GetCrossing() const { return mCrossing; }
  const cBandStrip& GetBand() const { return mBand; }

 private:
  std::vector<Thread> mThreads;
  std::vector<bool> mCrossing;
  cBandStrip mBand{"mgame_l08_ropes_1"};
};
