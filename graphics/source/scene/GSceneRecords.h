// The fixed-size records of a "gscene" file's record block, as the file lays them out.
// They are used in place by pointer; cGScene checks every count, range and index they
// hold once when the file is read, so users may index with them without further checks.
#pragma once

#include <cstddef>
#include <cstdint>

// A run of records {first, end} in one table, end exclusive.
struct GSceneRange {
  std::uint32_t first;
  std::uint32_t end;
  std::uint32_t Count() const { return end - first; }
};

// The nineteen tables, in file order.
enum GSceneTable : std::uint32_t {
  kGSceneNodes = 0,
  kGSceneMotions = 1,
  kGSceneCollisions = 2,
  kGSceneCollisionIndices = 3,
  kGSceneKeyTimes = 4,
  kGSceneSubsets = 5,
  kGSceneVec2 = 6,
  kGSceneVec3 = 7,
  kGSceneVec4 = 8,
  kGSceneClips = 9,
  kGSceneSpriteSheets = 10,
  kGSceneMorphs = 11,
  kGSceneSkeletons = 12,
  kGSceneMorphKeys = 13,
  kGSceneMorphChannels = 14,
  kGSceneBoneChannels = 15,
  kGSceneBones = 16,
  kGSceneSkinBones = 17,
  kGSceneSpare = 18,
  kGSceneTableCount = 19,
};

// Node kinds.
enum : std::uint32_t { kNodeStatic = 0, kNodeMorph = 1, kNodeSpriteSheet = 2, kNodeSkinned = 3 };

// Clip flags.
constexpr std::uint32_t kClipSteppedKeys = 2;

class cGScene;

// The first eight bytes of nodes, motions and collision meshes: the address of the
// scene that holds the record, written at load.
struct GSceneSlot {
  unsigned char bytes[8];
};

struct GSceneNode {
  GSceneSlot scene;
  std::uint32_t name;
  float box[6];  // min x, y, z, max x, y, z
  GSceneRange subsets;
  std::uint32_t kind;
  std::uint32_t kindRecord;  // morph, sprite sheet or skeleton, by kind
  GSceneRange clips;
  GSceneRange keyTimes;
  std::uint32_t vertexBuffer;
  GSceneRange vertices;
  std::uint32_t indexBuffer;
  GSceneRange indices;
  std::uint32_t unused;
};

struct GSceneMotion {
  GSceneSlot scene;
  std::uint32_t name;
  GSceneRange keyTimes;
  GSceneRange scaleKeys;        // vec3
  GSceneRange rotationKeys;     // quaternion x, y, z, w
  GSceneRange translationKeys;  // vec3
  GSceneRange colorKeys;        // r, g, b, a
  GSceneRange clips;
  std::uint32_t unused;
};

struct GSceneCollision {
  GSceneSlot scene;
  std::uint32_t name;
  std::uint32_t kind;  // 0 none, 1 triangle list of positions, 2 indexed triangles
  float box[6];
  GSceneRange positions;  // vec3
  GSceneRange indices;    // u16, relative to the first position
};

struct GSceneSubset {
  std::uint32_t firstIndex;
  std::uint32_t triangleCount;
  GSceneRange textures;  // into the scene's texture slots
};

struct GSceneVec2 {
  float x, y;
};
struct GSceneVec3 {
  float x, y, z;
};
struct GSceneVec4 {
  float x, y, z, w;
};

struct GSceneClip {
  std::uint32_t name;
  float start;  // key times; frame numbers for sprite sheets
  float end;
  float length;  // seconds
  std::uint32_t flags;
};

struct GSceneSpriteSheet {
  float cellWidth;  // texture-coordinate units
  float cellHeight;
  std::uint32_t frameCount;
  std::uint32_t columns;
};

struct GSceneMorph {
  GSceneRange channels;
};

struct GSceneSkeleton {
  GSceneRange skinBones;
  GSceneRange rootBones;
  GSceneRange channels;
};

struct GSceneMorphKey {
  GSceneRange values;  // vec2 or vec3 by the channel's kind
};

struct GSceneMorphChannel {
  std::uint8_t valueKind;  // 1 vec2, 2 vec3
  std::uint8_t usage;      // D3DDECLUSAGE of the animated element
  std::uint8_t usageIndex;
  std::uint8_t unused0;
  std::uint32_t firstKey;  // morph keys, one per key time of the node
  std::uint32_t unused1;
};

struct GSceneBoneChannel {
  std::uint32_t bone;  // name
  GSceneRange scaleKeys;
  GSceneRange rotationKeys;
  GSceneRange translationKeys;
};

struct GSceneBone {
  std::uint32_t name;
  std::uint32_t palette;  // its skin bone
  GSceneVec3 scale;
  GSceneVec4 rotation;
  GSceneVec3 translation;
  GSceneRange children;
};

struct GSceneSkinBone {
  std::uint32_t name;
  std::uint32_t unused[2];
  float offset[4][4];  // row-vector layout
};

struct GSceneSpare {
  std::uint32_t unused[2];
};

static_assert(sizeof(GSceneNode) == 96, "node records are 96 bytes");
static_assert(offsetof(GSceneNode, indices) == 84, "node layout");
static_assert(sizeof(GSceneMotion) == 64, "motion records are 64 bytes");
static_assert(offsetof(GSceneMotion, clips) == 52, "motion layout");
static_assert(sizeof(GSceneCollision) == 56, "collision records are 56 bytes");
static_assert(offsetof(GSceneCollision, positions) == 40, "collision layout");
static_assert(sizeof(GSceneSubset) == 16 && sizeof(GSceneClip) == 20, "subset and clip layout");
static_assert(sizeof(GSceneSpriteSheet) == 16 && sizeof(GSceneSkeleton) == 24, "sheet and skeleton");
static_assert(sizeof(GSceneMorphChannel) == 12 && sizeof(GSceneBoneChannel) == 28, "channel layout");
static_assert(sizeof(GSceneBone) == 56 && sizeof(GSceneSkinBone) == 76, "bone layout");
static_assert(offsetof(GSceneSkinBone, offset) == 12, "skin bone layout");

// Record size of each table, in table order.
constexpr std::uint32_t kGSceneRecordSizes[kGSceneTableCount] = {
    96, 64, 56, 2, 4, 16, 8, 12, 16, 20, 16, 8, 24, 8, 12, 28, 56, 76, 8};

// One vertex buffer's descriptor in the buffer section (16 bytes).
struct GSceneBufferDesc {
  std::int32_t format;  // FVF code, or -1 for a declaration by elements
  std::uint32_t firstElement;
  std::uint32_t endElement;
  std::uint32_t vertexCount;
};
static_assert(sizeof(GSceneBufferDesc) == 16, "buffer descriptors are 16 bytes");
