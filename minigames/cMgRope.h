// The rope of the pegs minigame: the pegs it was laid over, in laying order, drawn as a
// band from peg to peg and on from the last peg to the pointer. A stretch between pegs
// that the figure does not join, or that runs along a line used before, is wrong and
// drawn red. Each stretch is judged as it is laid, so the puzzle is decided by the
// clicks, not by what was drawn. Made and owned by cMgRopes, as its child "ropes".
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game_scene/source/object/cGameObject.h"
#include "minigames/cBandStrip.h"

class cMgRope : public cGameObject {
 public:
  // A whole stroke of the figure's 24 lines passes 25 pegs.
  static constexpr std::size_t kPegsToWin = 25;
  // The figure's pegs, "pipka_1" to "pipka_17": without every one it has no stroke.
  static constexpr std::size_t kFigurePegs = 17;
  static constexpr float kHalfWidth = 8.0f;
  // Longer paths are refused: the band could not draw them.
  static constexpr std::size_t kMaxPath = cBandStrip::kMaxSegments;

  cMgRope(cNameId name, cGameObject* parent);

  // The pointer follows the scene's pick ray; never consumes the input.
  bool OnInput() override;
  void Render() override;

  // A click on the peg: it starts the rope, takes back the last peg when it is that one,
  // or lays the rope on to it. True when the peg was laid.
  bool Click(cGameObject* peg);
  void RemoveLast();
  void Reset();

  // Whether the figure's graph joins the two pegs (by their object names).
  bool AreNeighbours(const cGameObject* from, const cGameObject* to) const;
  const std::vector<cGameObject*>& GetPath() const { return mPath; }
  // One flag per stretch between consecutive pegs of the path.
  const std::vector<bool>& GetWrongStretches() const { return mWrong; }
  std::size_t GetWrongCount() const { return mWrongCount; }
  // At least 25 pegs and no stretch wrong.
  bool IsComplete() const { return mComplete; }
  const cVector3& GetPointer() const { return mPointer; }
  const cBandStrip& GetBand() const { return mBand; }

 private:
  std::vector<cGameObject*> mPath;
  cVector3 mPointer;
  cBandStrip mBand{"l36_mg_rope"};
  std::map<std::string, std::vector<int>> mGraph;
  bool mComplete = false;
  std::vector<bool> mWrong;
  std::size_t mWrongCount = 0;
  // How often each line (either direction) is run over by the path.
  std::map<std::pair<const cGameObject*, const cGameObject*>, int> mLines;
};
