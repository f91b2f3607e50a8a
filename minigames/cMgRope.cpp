/*
 * Records the pegs clicked, judges every new stretch against a fixed graph and draws the result as
 * coloured segments. Click and RemoveLast change the path together with its flags and counts, and
 * both decide anew whether the rope is complete. Render only reads that state, adding a last
 * segment to the pointer position that OnInput refreshes.
 */
#include "minigames/cMgRope.h"

#include <algorithm>
#include <utility>

#include "game_scene/source/object/ControlInput.h"
#include "graphics/source/directx/Geometry.h"
#include "minigames/MinigameSupport.h"

namespace {

const char kPegPrefix[] = "pipka_";

}  // namespace

// The graph lists each of its 24 lines from both ends, so a lookup from one peg is enough; a
// changed line must be changed in both lists. Only pegs 8 and 12 have an odd number of lines
// (three), so a full stroke must run from one of them to the other.
cMgRope::cMgRope(cNameId name, cGameObject* parent)
    : cGameObject(name, parent),
      mPointer(GetCursorPoint()),
      mGraph{{"pipka_1", {2, 4}},          {"pipka_2", {1, 3, 4, 16}},   {"pipka_3", {4, 2}},
             {"pipka_4", {1, 2, 3, 17}},   {"pipka_5", {7, 6}},          {"pipka_6", {5, 17, 8, 9}},
             {"pipka_7", {5, 17}},         {"pipka_8", {6, 17, 12}},     {"pipka_9", {6, 10}},
             {"pipka_10", {9, 11}},        {"pipka_11", {10, 13}},       {"pipka_12", {8, 16, 13}},
             {"pipka_13", {11, 14, 16, 12}}, {"pipka_14", {15, 13}},     {"pipka_15", {14, 16}},
             {"pipka_16", {12, 13, 2, 15}}, {"pipka_17", {4, 6, 7, 8}}} {
  // Drawn wherever the camera looks: its bands have no bounds of their own.
  SetFlags(kAlwaysDrawn, true);
}

bool cMgRope::OnInput() {
  mPointer = GetCursorPoint();
  return false;
}

bool cMgRope::AreNeighbours(const cGameObject* from, const cGameObject* to) const {
  auto found = mGraph.find(from->GetName().GetString());
  // A peg whose name is not in the graph, such as "pipka_18", joins nothing.
  if (found == mGraph.end()) return false;
  const std::string name = to->GetName().GetString();
  return std::any_of(found->second.begin(), found->second.end(),
                     [&name](int peg) { return name == kPegPrefix + std::to_string(peg); });
}

bool cMgRope::Click(cGameObject* peg) {
  if (!mPath.empty() && mPath.back() == peg) {
    RemoveLast();
    return false;
  }
  // Render draws one segment per peg, the last one to the pointer, so kMaxPath pegs already fill
  // the band.
  if (mPath.size() >= kMaxPath) return false;
  mPath.push_back(peg);
  if (mPath.size() > 1) {
    // Only the new stretch is judged: a stretch is wrong by the ones before it alone.
    const cGameObject* from = mPath[mPath.size() - 2];
    // Ordering the two pegs gives one key for both directions. The first run finds 0 and leaves 1;
    // the second finds 1 and counts as repeated.
    const bool repeated = mLines[std::minmax<const cGameObject*>(from, peg)]++ > 0;
    const bool wrong = repeated || !AreNeighbours(from, peg);
    // Flag k belongs to the stretch from peg k to peg k + 1, so there is one flag fewer than pegs;
    // Render relies on this.
    mWrong.push_back(wrong);
    if (wrong) ++mWrongCount;
  }
  mComplete = mPath.size() >= kPegsToWin && mWrongCount == 0;
  return true;
}

void cMgRope::RemoveLast() {
  if (mPath.empty()) return;
  if (mPath.size() > 1) {
    const auto line = std::minmax<const cGameObject*>(mPath[mPath.size() - 2], mPath.back());
    if (--mLines[line] == 0) mLines.erase(line);
    if (mWrong.back()) --mWrongCount;
    mWrong.pop_back();
  }
  mPath.pop_back();
  mComplete = mPath.size() >= kPegsToWin && mWrongCount == 0;
}

void cMgRope::Reset() {
  mPath.clear();
  mWrong.clear();
  mLines.clear();
  // Cleared along with the flags: a count left over would keep the next rope from ever being
  // complete.
  mWrongCount = 0;
  mComplete = false;
}

void cMgRope::Render() {
  if (mPath.empty()) return;
  const cColor& colour = GetColor();
  const std::uint32_t normal = PackArgb(colour);
  const std::uint32_t wrong = PackArgb(ColorMin(colour, cColor(1.0f, 0.2f, 0.2f, 1.0f)));
  std::vector<cBandSegment> segments;
  segments.reserve(mPath.size());
  for (std::size_t k = 0; k < mPath.size(); ++k) {
    const cVector3 a = WorldPosition(mPath[k]);
    const cVector3 b = k + 1 < mPath.size() ? WorldPosition(mPath[k + 1]) : mPointer;
    // The segment to the pointer has no flag yet and takes the normal colour: with three pegs
    // there are two flags, and k = 2 fails the size test.
    const bool isWrong = k < mWrong.size() && mWrong[k];
    segments.push_back({cVector3(a.x, a.y, 0), cVector3(b.x, b.y, 0), isWrong ? wrong : normal});
  }
  mBand.Draw(segments, kHalfWidth, GetWorldMatrix());
}
