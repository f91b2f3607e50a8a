// "mg": the motions of the sample minigames and the collision shapes of parts that are
// moved as a whole (no nodes: their looks are the demo model's quads). Each minigame adds
// what its layout names here.
#include <vector>

#include "support/DemoContent.h"
#include "support/DemoMotion.h"
#include "support/GSceneWriter.h"

namespace {

// Turning pieces: "quarter" steps a quarter turn per clip ("rotation_N" and "rotate_N"
// both name step N), "turn" is one full turn.
void AddTurns(GSceneWriter& w) {
  const std::vector<Key> still(5, Key{kNone, kNone, kOpaque});
  AddMotion(w, "quarter", still,
            {{"rotation_1", 0, 1, 0.3f}, {"rotation_2", 1, 2, 0.3f}, {"rotation_3", 2, 3, 0.3f}, {"rotation_4", 3, 4, 0.3f},
             {"rotate_1", 0, 1, 0.3f}, {"rotate_2", 1, 2, 0.3f}, {"rotate_3", 2, 3, 0.3f}, {"rotate_4", 3, 4, 0.3f}},
            {0, 90, 180, 270, 360});
  AddMotion(w, "turn", still, {{"rotate", 0, 4, 2.0f}}, {0, 90, 180, 270, 360});
}

// The lock: lights and lamps swell and settle.
void AddLock(GSceneWriter& w) {
  AddMotion(w, "light", {{kNone, kNone, kOpaque}, {{0.3f, 0.3f, 0}, kNone, kOpaque}, {kNone, kNone, kOpaque}},
            {{"light", 0, 2, 0.4f}});
}

// The dice: the barrel shakes from side to side and hops as it throws; a cleared
// number pops.
void AddDice(GSceneWriter& w) {
  AddMotion(w, "barrel",
            {{kNone, kNone, kOpaque}, {kNone, {-12, 0, 0}, kOpaque}, {kNone, {12, 0, 0}, kOpaque},
             {kNone, kNone, kOpaque}, {kNone, {0, 30, 0}, kOpaque}, {kNone, kNone, kOpaque}},
            {{"shake", 0, 3, 0.4f}, {"move", 3, 5, 0.3f}});
  AddMotion(w, "pop", {{kNone, kNone, kOpaque}, {{0.4f, 0.4f, 0}, kNone, kOpaque}, {kNone, kNone, kOpaque}},
            {{"show", 0, 2, 0.3f}});
}

// The spider: grows a step a wave, steps while it turns, lunges as it shoots; flies buzz.
void AddSpider(GSceneWriter& w) {
  AddMotion(w, "spider",
            {{{-0.4f, -0.4f, 0}, kNone, kOpaque},
             {{-0.3f, -0.3f, 0}, kNone, kOpaque},
             {{-0.2f, -0.2f, 0}, kNone, kOpaque},
             {{-0.1f, -0.1f, 0}, kNone, kOpaque},
             {kNone, kNone, kOpaque}},
            {{"grow_1", 0, 1, 0.3f}, {"grow_2", 1, 2, 0.3f}, {"grow_3", 2, 3, 0.3f}, {"grow_4", 3, 4, 0.3f}});
  AddMotion(w, "legs", {{kNone, kNone, kOpaque}, {kNone, {0, 6, 0}, kOpaque}, {kNone, kNone, kOpaque},
                        {kNone, {0, 40, 0}, kOpaque}, {kNone, kNone, kOpaque}},
            {{"go", 0, 2, 0.25f}, {"shot", 2, 4, 0.3f}});
  AddMotion(w, "buzz", {{kNone, kNone, kOpaque}, {kNone, {3, 3, 0}, kOpaque}, {kNone, kNone, kOpaque}},
            {{"fly", 0, 2, 0.2f}});
}

// The handle rings: the handle goes down as it stops a ring, jerks up as it lets one go
// and shakes on a miss with none stopped.
void AddHandle(GSceneWriter& w) {
  AddMotion(w, "handle",
            {{kNone, kNone, kOpaque}, {kNone, {0, -40, 0}, kOpaque}, {kNone, kNone, kOpaque},
             {kNone, {0, 20, 0}, kOpaque}, {kNone, kNone, kOpaque}, {kNone, {-14, 0, 0}, kOpaque},
             {kNone, {14, 0, 0}, kOpaque}, {kNone, kNone, kOpaque}},
            {{"step_1", 0, 2, 0.3f}, {"step_2", 0, 2, 0.3f}, {"step_3", 0, 2, 0.3f}, {"back_1", 2, 4, 0.3f},
             {"back_2", 2, 4, 0.3f}, {"back_3", 2, 4, 0.3f}, {"shake_1", 4, 7, 0.3f}});
}

// The ship: its hull and sail, around its origin (the ship is placed by translation only).
void AddShip(GSceneWriter& w) { AddRectCollision(w, "ship", -40, -25, 40, 45); }

// The scales: a glass tips over the sink and back while its stream shows; the glasses'
// outlines (the glass objects themselves are not scaled, so the tip turns them true).
void AddScales(GSceneWriter& w) {
  AddMotion(w, "glass", std::vector<Key>(4, Key{kNone, kNone, kOpaque}), {{"flow", 0, 3, 0.8f}}, {0, 40, 40, 0});
  AddMotion(w, "water", {{kNone, kNone, kTransparent}, {kNone, kNone, kOpaque}, {kNone, kNone, kOpaque}, {kNone, kNone, kTransparent}},
            {{"water", 0, 3, 0.8f}});
  AddRectCollision(w, "glass_small", -33, -47, 33, 47);
  AddRectCollision(w, "glass_big", -43, -68, 43, 68);
}

// The paper figures: a covered one shakes where it lies; one taken away flies up off the
// screen and stays there.
void AddPaper(GSceneWriter& w) {
  AddMotion(w, "figure",
            {{kNone, kNone, kOpaque}, {kNone, {-10, 0, 0}, kOpaque}, {kNone, {10, 0, 0}, kOpaque},
             {kNone, kNone, kOpaque}, {kNone, {0, 800, 0}, kOpaque}},
            {{"shake", 0, 3, 0.3f}, {"out", 3, 4, 0.4f}});
}

}  // namespace

std::string MinigameGSceneBytes() {
  GSceneWriter w;
  AddTurns(w);
  AddLock(w);
  AddDice(w);
  AddSpider(w);
  AddHandle(w);
  AddShip(w);
  AddPaper(w);
  AddScales(w);
  return w.Bytes();
}
