// "mg": the motions of the sample minigames, the collision shapes of parts that are
// moved as a whole and the few looks a quad cannot draw (most looks are the demo model's
// quads). Each minigame adds what its layout names here.
#include <cmath>
#include <vector>

#include "support/DemoContent.h"
#include "support/DemoMotion.h"
#include "support/GSceneWriter.h"

namespace {

// Turning pieces: "quarter" steps a quarter turn per clip ("rotation_N" and "rotate_N"
// both name step N), "turn" is one full turn; "dial" is one full turn clockwise, as a
// rotation reads its motion (its position grows as the pointer goes round clockwise).
void AddTurns(GSceneWriter& w) {
  const std::vector<Key> still(5, Key{kNone, kNone, kOpaque});
  AddMotion(w, "quarter", still,
            {{"rotation_1", 0, 1, 0.3f}, {"rotation_2", 1, 2, 0.3f}, {"rotation_3", 2, 3, 0.3f}, {"rotation_4", 3, 4, 0.3f},
             {"rotate_1", 0, 1, 0.3f}, {"rotate_2", 1, 2, 0.3f}, {"rotate_3", 2, 3, 0.3f}, {"rotate_4", 3, 4, 0.3f}},
            {0, 90, 180, 270, 360});
  AddMotion(w, "turn", still, {{"rotate", 0, 4, 2.0f}}, {0, 90, 180, 270, 360});
  AddMotion(w, "dial", still, {{"rotate", 0, 4, 2.0f}}, {0, -90, -180, -270, -360});
}

// The lock: lights and lamps swell and settle; the glow over a light's dim look comes up,
// holds and goes out with it, so that only a lit one looks lit.
void AddLock(GSceneWriter& w) {
  AddMotion(w, "light", {{kNone, kNone, kOpaque}, {{0.3f, 0.3f, 0}, kNone, kOpaque}, {kNone, kNone, kOpaque}},
            {{"light", 0, 2, 0.4f}});
  const Key off{kNone, kNone, kTransparent}, on{kNone, kNone, kOpaque};
  AddMotion(w, "lamp", {off, on, on, on, off}, {{"light", 0, 4, 0.4f}});
}

// Every minigame: the help panel fades in on "?" and out on the next click; the line
// that says the puzzle is solved grows in with the board's "win", opaque from its first
// frame so that nothing of the board (a laid rope) shows through it.
void AddHelpAndWin(GSceneWriter& w) {
  const Key hidden{kNone, kNone, kTransparent}, shown{kNone, kNone, kOpaque};
  AddMotion(w, "help", {hidden, shown}, {{"show_help", 0, 1, 0.3f}, {"hide_help", 1, 0, 0.3f}});
  AddMotion(w, "solved", {{{-0.5f, -0.5f, 0}, kNone, kOpaque}, shown}, {{"win", 0, 1, 0.5f}});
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

// The books: "show" pulls a book out to its place on the shelf, "hide" pushes it down
// behind the shelf's edge, dimmed. Both run forwards, so a pose at a clip's end is its
// last key.
void AddBooks(GSceneWriter& w) {
  const Key away{kNone, {0, -50, 0}, {0.55f, 0.55f, 0.55f, 1}};
  AddMotion(w, "shelf", {away, {kNone, kNone, kOpaque}, away}, {{"show", 0, 1, 0.3f}, {"hide", 1, 2, 0.3f}});
}

// The ribbons: three places 60 units apart upwards; each "move_N" runs forwards into
// place N, so a pose set at a clip's end stands in that place.
void AddRibbons(GSceneWriter& w) {
  const Key first{kNone, kNone, kOpaque}, second{kNone, {0, 60, 0}, kOpaque}, third{kNone, {0, 120, 0}, kOpaque};
  AddMotion(w, "three", {first, second, third, first},
            {{"move_2", 0, 1, 0.3f}, {"move_3", 1, 2, 0.3f}, {"move_1", 2, 3, 0.3f}});
}

// The clay: a hidden part is a dim trace of itself and "show" brings up its colour;
// the contour inside the ring appears from nothing. Forwards, as the books' clips.
void AddClay(GSceneWriter& w) {
  const Key dim{kNone, kNone, {0.45f, 0.3f, 0.22f, 1}};
  AddMotion(w, "clay", {dim, {kNone, kNone, kOpaque}, dim}, {{"show", 0, 1, 0.25f}, {"hide", 1, 2, 0.25f}});
  const Key none{kNone, kNone, kTransparent};
  AddMotion(w, "contour", {none, {kNone, kNone, kOpaque}, none}, {{"show", 0, 1, 0.4f}, {"hide", 1, 2, 0.25f}});
}

// The crab: a part slides 12 units to its left or right pose, the piece inside it a
// quarter of the part's width (its parent's units) to its own. Forwards, as the books'.
void AddCrab(GSceneWriter& w) {
  const Key partLeft{kNone, {-12, 0, 0}, kOpaque}, partRight{kNone, {12, 0, 0}, kOpaque};
  AddMotion(w, "claw", {partLeft, partRight, partLeft}, {{"right_1", 0, 1, 0.3f}, {"left_1", 1, 2, 0.3f}});
  const Key pinLeft{kNone, {-0.25f, 0, 0}, kOpaque}, pinRight{kNone, {0.25f, 0, 0}, kOpaque};
  AddMotion(w, "pin", {pinLeft, pinRight, pinLeft}, {{"right", 0, 1, 0.3f}, {"left", 1, 2, 0.3f}});
}

// A slice of a disc of diameter 1 around the origin, untextured: from straight up (+y)
// clockwise through that many degrees, in steps of at most 6 degrees.
void AddSliceNode(GSceneWriter& w, const char* name, float degrees) {
  struct Vertex {
    float x, y, z, u, v;
  };
  const int steps = static_cast<int>(std::ceil(degrees / 6.0f));
  std::vector<Vertex> vertices = {{0, 0, 0, 0, 0}};
  std::vector<std::uint16_t> indices;
  for (int i = 0; i <= steps; ++i) {
    const float a = degrees * static_cast<float>(i) / static_cast<float>(steps) * 3.14159265f / 180.0f;
    vertices.push_back({0.5f * std::sin(a), 0.5f * std::cos(a), 0, 0, 0});
    if (i > 0) indices.insert(indices.end(), {0, static_cast<std::uint16_t>(i), static_cast<std::uint16_t>(i + 1)});
  }
  GSceneNode node{};
  node.name = w.Name(name);
  node.kind = kNodeStatic;
  node.box[0] = node.box[1] = -0.5f, node.box[3] = node.box[4] = 0.5f;
  const auto count = static_cast<std::uint32_t>(vertices.size());
  node.vertexBuffer = w.AddVertexBuffer(platform::D3DFVF_XYZ | platform::D3DFVF_TEX1, vertices.data(), sizeof(Vertex), count);
  node.vertices = {0, count};
  node.indexBuffer = w.AddIndexBuffer(indices);
  node.indices = {0, static_cast<std::uint32_t>(indices.size())};
  node.subsets = {w.Count(kGSceneSubsets), w.Count(kGSceneSubsets) + 1};
  w.Add(kGSceneSubsets, GSceneSubset{0, static_cast<std::uint32_t>(steps), {0, 0}});
  w.Add(kGSceneNodes, node);
}

// The handle rings: round discs, and the slice of a turn in which a push stops a ring
// (the last 0.08 of a turn before its bar stands upright, 28.8 degrees); the handle goes
// down as it stops a ring, jerks up as it lets one go and shakes on a miss with none
// stopped.
void AddHandle(GSceneWriter& w) {
  AddSliceNode(w, "disc", 360.0f);
  AddSliceNode(w, "push_window", 28.8f);
  AddMotion(w, "handle",
            {{kNone, kNone, kOpaque}, {kNone, {0, -40, 0}, kOpaque}, {kNone, kNone, kOpaque},
             {kNone, {0, 20, 0}, kOpaque}, {kNone, kNone, kOpaque}, {kNone, {-14, 0, 0}, kOpaque},
             {kNone, {14, 0, 0}, kOpaque}, {kNone, kNone, kOpaque}},
            {{"step_1", 0, 2, 0.3f}, {"step_2", 0, 2, 0.3f}, {"step_3", 0, 2, 0.3f}, {"back_1", 2, 4, 0.3f},
             {"back_2", 2, 4, 0.3f}, {"back_3", 2, 4, 0.3f}, {"shake_1", 4, 7, 0.3f}});
}

// The fence: a plank stands where a post's position object stands, so its size lives in
// its shape; the post's shape takes the clicks that move a plank there.
void AddFence(GSceneWriter& w) {
  const char* const planks[] = {"plank_1", "plank_2", "plank_3", "plank_4", "plank_5"};
  for (int i = 0; i < 5; ++i) {
    const float half = 30.0f + 12.5f * static_cast<float>(i);
    AddRectCollision(w, planks[i], -half, -18.0f, half, 18.0f);
  }
  AddRectCollision(w, "fence_post", -110.0f, -150.0f, 110.0f, 150.0f);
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

// The fan: a blade from its pivot (the origin) up.
void AddFan(GSceneWriter& w) { AddRectCollision(w, "blade", -22, 0, 22, 340); }

// The paper figures: a covered one shakes where it lies; one taken away flies up off the
// screen and stays there.
void AddPaper(GSceneWriter& w) {
  AddMotion(w, "figure",
            {{kNone, kNone, kOpaque}, {kNone, {-10, 0, 0}, kOpaque}, {kNone, {10, 0, 0}, kOpaque},
             {kNone, kNone, kOpaque}, {kNone, {0, 800, 0}, kOpaque}},
            {{"shake", 0, 3, 0.3f}, {"out", 3, 4, 0.4f}});
}

// The key chest: a key steps one field (60 units) a clip, each clip over a key pair of its
// own so that none passes through another's keys; "show" pops it once the chest opens.
void AddKeyChest(GSceneWriter& w) {
  AddMotion(w, "key",
            {{kNone, kNone, kOpaque}, {kNone, {0, 60, 0}, kOpaque}, {kNone, kNone, kOpaque},
             {kNone, {0, -60, 0}, kOpaque}, {kNone, kNone, kOpaque}, {kNone, {-60, 0, 0}, kOpaque},
             {kNone, kNone, kOpaque}, {kNone, {60, 0, 0}, kOpaque}, {kNone, kNone, kOpaque},
             {{0.4f, 0.4f, 0}, kNone, kOpaque}, {kNone, kNone, kOpaque}},
            {{"up", 0, 1, 0.3f}, {"down", 2, 3, 0.3f}, {"left", 4, 5, 0.3f}, {"right", 6, 7, 0.3f},
             {"show", 8, 10, 0.4f}});
}

// The coffin: the lid's gilding glows up when the picture is whole.
void AddCoffin(GSceneWriter& w) {
  AddMotion(w, "glow", {{kNone, kNone, {1, 0.8f, 0.3f, 0}}, {kNone, kNone, {1, 0.8f, 0.3f, 1}}}, {{"show", 0, 1, 0.4f}});
}

// The door sliders: slide_N moves a slider up from position N - 1 to N, 40 units a step;
// slide_4 drops it from the top back to the bottom.
void AddDoor(GSceneWriter& w) {
  AddMotion(w, "slide",
            {{kNone, kNone, kOpaque},
             {kNone, {0, 40, 0}, kOpaque},
             {kNone, {0, 80, 0}, kOpaque},
             {kNone, {0, 120, 0}, kOpaque},
             {kNone, kNone, kOpaque}},
            {{"slide_1", 0, 1, 0.3f}, {"slide_2", 1, 2, 0.3f}, {"slide_3", 2, 3, 0.3f}, {"slide_4", 3, 4, 0.3f}});
}

}  // namespace

std::string MinigameGSceneBytes() {
  GSceneWriter w;
  AddTurns(w);
  AddHelpAndWin(w);
  AddLock(w);
  AddDice(w);
  AddSpider(w);
  AddBooks(w);
  AddRibbons(w);
  AddClay(w);
  AddCrab(w);
  AddHandle(w);
  AddFence(w);
  AddKeyChest(w);
  AddShip(w);
  AddFan(w);
  AddPaper(w);
  AddScales(w);
  AddCoffin(w);
  AddDoor(w);
  return w.Bytes();
}
