/*
 * Builds one scene in memory that exercises four node kinds, a collision mesh and two motions.
 * Every part goes through a single writer: the data a record refers to is added first, its index
 * or range is stored in the record, and the record is added last. Ranges are half-open, and the
 * helpers take the table's count before and after adding to get them. The quad, the sheet and the
 * morph share one index buffer, so changing its layout affects all three.
 */
#include <cmath>

#include "platform/gfx/gfx.h"
#include "support/GSceneWriter.h"

using namespace platform;

namespace {

struct TexturedVertex {
  float x, y, z, u, v;
};
struct PositionVertex {
  float x, y, z;
};
struct BlendVertex {
  float x, y, z;
  float weights[3];
  unsigned char bones[4];
};

// Starts from an all-zero node, so each range the caller leaves alone is empty. The box fits a
// unit quad centred on the origin; a shape that reaches further must overwrite it, as "skin" does.
GSceneNode MakeNode(GSceneWriter& w, const char* name, std::uint32_t kind) {
  GSceneNode node{};
  node.name = w.Name(name);
  node.kind = kind;
  const float box[6] = {-0.5f, -0.5f, 0.0f, 0.5f, 0.5f, 0.0f};
  for (int i = 0; i < 6; ++i) node.box[i] = box[i];
  return node;
}

// The first index counts from the start of the whole index buffer: the sheet passes 6, not 0. An
// equal pair such as {0, 0} for the textures means no texture slot.
GSceneRange OneSubset(GSceneWriter& w, std::uint32_t firstIndex, std::uint32_t triangles, GSceneRange textures) {
  GSceneRange range{w.Count(kGSceneSubsets), 0};
  w.Add(kGSceneSubsets, GSceneSubset{firstIndex, triangles, textures});
  range.end = w.Count(kGSceneSubsets);
  return range;
}

GSceneRange OneClip(GSceneWriter& w, const char* name, float start, float end, float length) {
  GSceneRange range{w.Count(kGSceneClips), 0};
  w.Add(kGSceneClips, GSceneClip{w.Name(name), start, end, length, 0});
  range.end = w.Count(kGSceneClips);
  return range;
}

}  // namespace

std::string SampleGSceneBytes() {
  GSceneWriter w;
  const std::uint32_t texture = w.Texture("sheet_texture");

  // Buffer 0: the quad (whole texture) and the sheet (one cell of a 2 x 2 sheet).
  const TexturedVertex textured[8] = {
      {-0.5f, -0.5f, 0, 0, 1},   {-0.5f, 0.5f, 0, 0, 0},   {0.5f, 0.5f, 0, 1, 0},   {0.5f, -0.5f, 0, 1, 1},
      {-0.5f, -0.5f, 0, 0, 0.5f}, {-0.5f, 0.5f, 0, 0, 0}, {0.5f, 0.5f, 0, 0.5f, 0}, {0.5f, -0.5f, 0, 0.5f, 0.5f},
  };
  // Both quads lie in one buffer with a stride of 20 bytes: vertices 0 to 3 are the quad's and 4
  // to 7 the sheet's.
  const std::uint32_t vb0 = w.AddVertexBuffer(D3DFVF_XYZ | D3DFVF_TEX1, textured, sizeof(TexturedVertex), 8);
  // The second six values repeat 0 to 3 instead of going on with 4 to 7, as they count from the
  // sheet's own first vertex, 4.
  const std::uint32_t ib0 = w.AddIndexBuffer({0, 1, 2, 0, 2, 3, 0, 1, 2, 0, 2, 3});

  GSceneNode quad = MakeNode(w, "quad", kNodeStatic);
  quad.subsets = OneSubset(w, 0, 2, {texture, texture + 1});
  quad.vertexBuffer = vb0;
  quad.vertices = {0, 4};
  quad.indexBuffer = ib0;
  quad.indices = {0, 6};
  // Add copies the bytes of the record as they are now, so every field must be set before this; a
  // later change to the variable would not reach the table.
  w.Add(kGSceneNodes, quad);

  GSceneNode sheet = MakeNode(w, "sheet", kNodeSpriteSheet);
  sheet.subsets = OneSubset(w, 6, 2, {texture, texture + 1});
  // The cell size of 0.5 by 0.5 agrees with the texture coordinates of vertices 4 to 7, which span
  // 0 to 0.5 both ways.
  sheet.kindRecord = w.Add(kGSceneSpriteSheets, GSceneSpriteSheet{0.5f, 0.5f, 4, 2});
  sheet.clips = OneClip(w, "run", 0, 3, 2.0f);
  sheet.vertexBuffer = vb0;
  sheet.vertices = {4, 8};
  sheet.indexBuffer = ib0;
  sheet.indices = {6, 12};
  w.Add(kGSceneNodes, sheet);

  // Buffer 1: the morph's positions, growing to twice their size over one second.
  const PositionVertex positions[4] = {{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}};
  GSceneNode morph = MakeNode(w, "morph", kNodeMorph);
  morph.subsets = OneSubset(w, 0, 2, {0, 0});
  morph.vertexBuffer = w.AddVertexBuffer(D3DFVF_XYZ, positions, sizeof(PositionVertex), 4);
  morph.vertices = {0, 4};
  morph.indexBuffer = ib0;
  morph.indices = {0, 6};
  // Two times for the two morph keys below; a key added to one list needs its partner in the
  // other.
  morph.keyTimes = w.AddKeyTimes({0.0f, 1.0f});
  morph.clips = OneClip(w, "wave", 0, 1, 1.0f);
  {
    std::vector<GSceneVec3> small, large;
    for (const PositionVertex& p : positions) {
      small.push_back({p.x, p.y, p.z});
      large.push_back({2 * p.x, 2 * p.y, p.z});
    }
    // Taken before the two keys are added, so it is the index of the first; the keys must stay
    // next to each other in the table.
    const std::uint32_t firstKey = w.Count(kGSceneMorphKeys);
    w.Add(kGSceneMorphKeys, GSceneMorphKey{w.AddVec3s(small)});
    // Doubling only x and y turns the corner (-0.5, 0.5, 0) into (-1, 1, 0).
    w.Add(kGSceneMorphKeys, GSceneMorphKey{w.AddVec3s(large)});
    const std::uint32_t channel = w.Add(kGSceneMorphChannels, GSceneMorphChannel{2, 0, 0, 0, firstKey, 0});
    morph.kindRecord = w.Add(kGSceneMorphs, GSceneMorph{{channel, channel + 1}});
  }
  w.Add(kGSceneNodes, morph);

  // Buffer 2: a quad of two bones: the lower row follows "root", the upper row "tip",
  // the middle row both by half.
  const BlendVertex blended[6] = {
      {-0.5f, 0.0f, 0, {1, 0, 0}, {0, 1, 0, 0}},       {0.5f, 0.0f, 0, {1, 0, 0}, {0, 1, 0, 0}},
      {-0.5f, 0.5f, 0, {0.5f, 0.5f, 0}, {0, 1, 0, 0}}, {0.5f, 0.5f, 0, {0.5f, 0.5f, 0}, {0, 1, 0, 0}},
      {-0.5f, 1.0f, 0, {0, 1, 0}, {0, 1, 0, 0}},       {0.5f, 1.0f, 0, {0, 1, 0}, {0, 1, 0, 0}},
  };
  GSceneNode skin = MakeNode(w, "skin", kNodeSkinned);
  // This quad stands on the origin, with y from 0 to 1, so the centred box of MakeNode would miss
  // its upper half.
  skin.box[1] = 0.0f;
  skin.box[4] = 1.0f;
  // This format holds a position, three float weights and four bone numbers packed in the fourth
  // weight's place, 28 bytes in all, which BlendVertex must match exactly.
  skin.vertexBuffer = w.AddVertexBuffer(D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4, blended, sizeof(BlendVertex), 6);
  skin.vertices = {0, 6};
  // Two triangles for the lower strip (vertices 0 to 3) and two for the upper (2 to 5); the strips
  // share the middle row, so the bend leaves no gap.
  skin.indexBuffer = w.AddIndexBuffer({0, 2, 3, 0, 3, 1, 2, 4, 5, 2, 5, 3});
  skin.indices = {0, 12};
  skin.subsets = OneSubset(w, 0, 4, {0, 0});
  skin.keyTimes = w.AddKeyTimes({0.0f, 1.0f});
  skin.clips = OneClip(w, "bend", 0, 1, 1.0f);
  {
    // The closing range {1, 2} holds "tip" and that of "tip" is empty. They are literal table
    // indices, right only while these are the first two bones added.
    GSceneBone root{w.Name("root"), 0, {1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0}, {1, 2}};
    GSceneBone tip{w.Name("tip"), 1, {1, 1, 1}, {0, 0, 0, 1}, {0, 0.5f, 0}, {2, 2}};
    const std::uint32_t firstBone = w.Add(kGSceneBones, root);
    w.Add(kGSceneBones, tip);
    GSceneSkinBone rootSkin{w.Name("root"), {0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    // The last row moves by -0.5 in y, undoing the 0.5 at which the bone "tip" stands. At rest a
    // vertex at y = 1 goes to 0.5 and back to 1, so the unbent quad keeps its shape.
    GSceneSkinBone tipSkin{w.Name("tip"), {0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, -0.5f, 0, 1}}};
    const std::uint32_t firstSkin = w.Add(kGSceneSkinBones, rootSkin);
    w.Add(kGSceneSkinBones, tipSkin);
    // A quaternion holds the sine and cosine of half the angle: for 90 degrees about z both are
    // those of 45 degrees, about 0.707.
    const float half = std::sqrt(0.5f);
    GSceneBoneChannel bend{w.Name("tip"), {0, 0}, w.AddVec4s({{0, 0, 0, 1}, {0, 0, half, half}}), {0, 0}};
    const std::uint32_t channel = w.Add(kGSceneBoneChannels, bend);
    // The skin range spans both bones but the bone range only "root", since "tip" is reached
    // through the range in root's record.
    skin.kindRecord = w.Add(kGSceneSkeletons, GSceneSkeleton{{firstSkin, firstSkin + 2},
                                                              {firstBone, firstBone + 1},
                                                              {channel, channel + 1}});
  }
  w.Add(kGSceneNodes, skin);

  // An L of two unit squares side by side and one on top of the left one.
  GSceneCollision shape{};
  shape.name = w.Name("l_shape");
  shape.kind = 2;
  const float box[6] = {0, 0, 0, 2, 2, 0};
  for (int i = 0; i < 6; ++i) shape.box[i] = box[i];
  // The corners run round the outline, and the triangles below fan out from corner 0, which sees
  // the whole L. Their areas are 1, 0.5, 0.5 and 1, together the three unit squares.
  shape.positions = w.AddVec3s({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}});
  shape.indices.first = w.Count(kGSceneCollisionIndices);
  // The loop variable's type decides how many bytes Add appends: with int each index would take
  // four bytes and upset the table's count.
  for (std::uint16_t i : {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}) w.Add(kGSceneCollisionIndices, i);
  shape.indices.end = w.Count(kGSceneCollisionIndices);
  w.Add(kGSceneCollisions, shape);

  // A window's motion: grows and fades in over key 0-1, shrinks back, slides right over 1-2.
  GSceneMotion motion{};
  motion.name = w.Name("window");
  motion.keyTimes = w.AddKeyTimes({0.0f, 1.0f, 2.0f});
  // Scale keys are added to the object's scale, so -1 shrinks an object of scale 1 to nothing and
  // 0 leaves it at full size.
  motion.scaleKeys = w.AddVec3s({{-1, -1, 0}, {0, 0, 0}, {0, 0, 0}});
  motion.rotationKeys = {0, 0};
  motion.translationKeys = w.AddVec3s({{0, 0, 0}, {0, 0, 0}, {100, 0, 0}});
  motion.colorKeys = w.AddVec4s({{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}});
  motion.clips.first = w.Count(kGSceneClips);
  w.Add(kGSceneClips, GSceneClip{w.Name("appear"), 0, 1, 0.5f, 0});
  // Start after end plays the same keys backwards, so vanishing needs no keys of its own.
  w.Add(kGSceneClips, GSceneClip{w.Name("disappear"), 1, 0, 0.5f, 0});
  w.Add(kGSceneClips, GSceneClip{w.Name("move"), 1, 2, 1.0f, 0});
  motion.clips.end = w.Count(kGSceneClips);
  w.Add(kGSceneMotions, motion);

  // A popup's motion: fades in, holds while working, fades out (0.25 s, 0.5 s, 0.25 s).
  GSceneMotion popup{};
  popup.name = w.Name("popup");
  popup.keyTimes = w.AddKeyTimes({0.0f, 1.0f, 2.0f});
  popup.scaleKeys = w.AddVec3s({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  popup.rotationKeys = {0, 0};
  popup.translationKeys = w.AddVec3s({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
  popup.colorKeys = w.AddVec4s({{1, 1, 1, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}});
  popup.clips.first = w.Count(kGSceneClips);
  w.Add(kGSceneClips, GSceneClip{w.Name("appear"), 0, 1, 0.25f, 0});
  // Keys 1 and 2 are equal in every channel, so this clip only lets 0.5 s pass with the popup
  // fully shown.
  w.Add(kGSceneClips, GSceneClip{w.Name("working"), 1, 2, 0.5f, 0});
  w.Add(kGSceneClips, GSceneClip{w.Name("disappear"), 1, 0, 0.25f, 0});
  popup.clips.end = w.Count(kGSceneClips);
  w.Add(kGSceneMotions, popup);
  return w.Bytes();
}
