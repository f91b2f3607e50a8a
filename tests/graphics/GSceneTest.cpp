/*
 * Feeds whole scene files, built in memory, to cGScene's reader and checks both what it takes and
 * what it refuses. The bytes come from the shared sample or from a GSceneWriter filled in the
 * test, and ReadScene passes them through a memory stream. Damage cases start from a fresh copy of
 * the sample: LayoutOf walks the length-prefixed header to find the record table, and Patch uses
 * that to overwrite one word of one record. Both rely on the header's lengths being intact. The
 * tests hold no common state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "basic/source/cMemoryStream.h"
#include "graphics/source/scene/cGScene.h"
#include "support/LogCapture.h"
#include "support/GSceneWriter.h"
#include "support/TempFolder.h"
#include "support/CaseName.h"

namespace {

// The stream dies on return, so whatever a test looks up afterwards has to be held by the scene.
// Without an error argument the reader's message goes to a local string and is dropped.
bool ReadScene(cGScene& scene, const std::string& bytes, std::string* error = nullptr) {
  cMemoryStream stream;
  stream.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // The scene has to be read from the first byte just written, so the stream is rewound before
  // Read.
  stream.Seek(0, cStream::kBegin);
  std::string ignored;
  return scene.Read(stream, error ? error : &ignored);
}

// Copies rather than casts, because the name data ahead of a field may have any length and leave
// it unaligned. There is no bounds check: four bytes must exist at the position.
std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  std::uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Where the record table and the record block start in a file.
struct Layout {
  // Both are positions in the whole file. The offsets stored in the table count from blockAt, not
  // from the start of the file.
  std::size_t tableAt, blockAt;
};
// Works only while the header's lengths are true, so take the layout before damaging any of them.
Layout LayoutOf(const std::string& bytes) {
  std::size_t at = 4;
  // A length word and that many bytes of names. Two lists follow, each a count and then 32-bit
  // entries; widening the count first keeps four times it from wrapping in 32 bits.
  at += 4 + Get32(bytes, at);
  at += 4 + 4 * std::size_t(Get32(bytes, at));
  at += 4 + 4 * std::size_t(Get32(bytes, at));
  // The table is 152 bytes, 19 entries of 8. Another 24 bytes and then 8 more separate it from the
  // record block, which therefore starts 184 bytes after the table.
  return {at, at + 152 + 24 + 8};
}

// Overwrites a 32-bit field of record i of table k.
void Patch(std::string& bytes, GSceneTable k, std::uint32_t i, std::uint32_t field, std::uint32_t value) {
  // Found anew on each call, so several patches can be applied to the same bytes: a patch changes
  // record contents and moves nothing.
  const Layout layout = LayoutOf(bytes);
  // The first word of a table's 8-byte entry is its offset. For record 1 and field 76 the write
  // lands at blockAt + offset + one record size + 76. Neither the record number nor the field is
  // checked against the table.
  const std::uint32_t offset = Get32(bytes, layout.tableAt + 8 * k);
  std::memcpy(&bytes[layout.blockAt + offset + i * kGSceneRecordSizes[k] + field], &value, 4);
}

TEST(GScene, ReadsTheSampleScene) {
  LogCapture log;
  cGScene scene;
  std::string error;
  ASSERT_TRUE(ReadScene(scene, SampleGSceneBytes(), &error)) << error;

  const GSceneNode* quad = scene.FindNode(cNameId("quad"));
  const GSceneNode* sheet = scene.FindNode(cNameId("sheet"));
  const GSceneNode* skin = scene.FindNode(cNameId("skin"));
  // Stops the test here if a lookup failed, since the lines below follow these pointers.
  ASSERT_TRUE(quad && sheet && skin && scene.FindNode(cNameId("morph")));
  // "window" names a motion in this scene, so looking it up among the nodes must find nothing.
  EXPECT_EQ(nullptr, scene.FindNode(cNameId("window")));
  EXPECT_EQ(kNodeSkinned, skin->kind);
  // A node carries a slot that leads back to its scene; reading must have filled it in.
  EXPECT_EQ(&scene, cGScene::FromSlot(quad->scene));
  EXPECT_EQ(cNameId("quad"), scene.Name(quad->name));
  // kindRecord is an index into the table that belongs to the node's kind, here the sprite sheets.
  const GSceneSpriteSheet& cells = scene.Records<GSceneSpriteSheet>(kGSceneSpriteSheets)[sheet->kindRecord];
  EXPECT_EQ(2u, cells.columns);
  EXPECT_EQ(4u, cells.frameCount);

  const GSceneMotion* motion = scene.FindMotion(cNameId("window"));
  ASSERT_NE(nullptr, motion);
  EXPECT_EQ(&scene, cGScene::FromSlot(motion->scene));
  EXPECT_EQ(3u, motion->clips.Count());
  // Clips and keys lie in tables of the whole scene, so a motion's second clip is at its range's
  // first plus 1.
  EXPECT_EQ(cNameId("disappear"), scene.Name(scene.Clips()[motion->clips.first + 1].name));
  EXPECT_FLOAT_EQ(100.0f, scene.Vec3s()[motion->translationKeys.first + 2].x);

  const GSceneCollision* shape = scene.FindCollision(cNameId("l_shape"));
  ASSERT_NE(nullptr, shape);
  EXPECT_EQ(12u, shape->indices.Count());

  ASSERT_EQ(3u, scene.VertexBufferCount());
  EXPECT_EQ(20u, scene.Vertices(0).stride);
  EXPECT_EQ(28u, scene.Vertices(2).stride);
  EXPECT_EQ(6u * 28u, scene.Vertices(2).bytes.size());
  ASSERT_EQ(2u, scene.IndexBufferCount());
  EXPECT_EQ(12u, scene.Indices(1).indices.size());
  EXPECT_EQ(4, scene.Indices(1).indices[7]);
}

// Keeps the sample file in the data folder equal to what the writer makes now. After a change to
// the writer or the sample this fails until the file is generated again with the command in the
// message.
TEST(GScene, SampleDataIsTheWritersOutput) {
  const std::string path = std::string(VELMORA_SOURCE_DIR) + "/data/game_pack/models/samples.gscene";
  EXPECT_EQ(SampleGSceneBytes(), ReadFileText(path)) << "run make_gscene_samples data/game_pack/models";
  EXPECT_TRUE(FileExists(std::string(VELMORA_SOURCE_DIR) + "/data/game_pack/models/sheet_texture.png"));
}

TEST(GScene, ReadsAFileWithNothingInIt) {
  cGScene scene;
  ASSERT_TRUE(ReadScene(scene, GSceneWriter().Bytes()));
  EXPECT_EQ(0u, scene.NameCount());
  EXPECT_EQ(0u, scene.VertexBufferCount());
  EXPECT_EQ(nullptr, scene.FindNode(cNameId("quad")));
}

TEST(GScene, ReadsBuffersDeclaredByElementsBeforeTheirVertices) {
  using namespace platform;
  GSceneWriter w;
  const float plain[2][3] = {{1, 2, 3}, {4, 5, 6}};
  const float declared[2][5] = {{7, 8, 9, 0.25f, 0.5f}, {10, 11, 12, 0.75f, 1.0f}};
  w.AddVertexBuffer(D3DFVF_XYZ, plain, 12, 2);
  // The texture coordinates start at byte 12, after three 4-byte floats, and take 8 more, which
  // gives the stride of 20.
  w.AddDeclaredVertexBuffer({{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                             {0, 12, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0}},
                            declared, 20, 2);
  cGScene scene;
  std::string error;
  ASSERT_TRUE(ReadScene(scene, w.Bytes(), &error)) << error;
  ASSERT_EQ(2u, scene.VertexBufferCount());
  EXPECT_EQ(0, std::memcmp(plain, scene.Vertices(0).bytes.data(), sizeof plain));
  const cGScene::VertexData& v = scene.Vertices(1);
  // A format of -1 marks a buffer described by its elements instead of a vertex format code.
  EXPECT_EQ(-1, v.format);
  ASSERT_EQ(2u, v.elements.size());
  EXPECT_EQ(D3DDECLUSAGE_TEXCOORD, v.elements[1].usage);
  EXPECT_EQ(20u, v.stride);
  ASSERT_EQ(sizeof declared, v.bytes.size());
  EXPECT_EQ(0, std::memcmp(declared, v.bytes.data(), sizeof declared));
}

TEST(GScene, LaterNodeOfTheSameNameWins) {
  GSceneWriter w;
  GSceneNode first{};
  first.name = w.Name("twin");
  first.kind = 7;
  // The copy keeps the name index, so the two nodes differ only in kind, which tells the test
  // which one was found.
  GSceneNode second = first;
  second.kind = 9;
  w.Add(kGSceneNodes, first);
  w.Add(kGSceneNodes, second);
  cGScene scene;
  ASSERT_TRUE(ReadScene(scene, w.Bytes()));
  EXPECT_EQ(9u, scene.FindNode(cNameId("twin"))->kind);
}

TEST(GScene, MissingTextureIsLoggedOncePerLoadAndLeavesItsSlotEmpty) {
  LogCapture log;
  GSceneWriter w;
  w.Texture("no_such_texture_here");
  w.Texture("no_such_texture_either");
  cGScene scene;
  // A missing texture does not fail the load. Its slot stays in the count as null, so the
  // positions of the textures do not shift.
  ASSERT_TRUE(ReadScene(scene, w.Bytes()));
  ASSERT_EQ(2u, scene.TextureCount());
  EXPECT_EQ(nullptr, scene.Texture(0));
  const std::string text = log.Text();
  EXPECT_EQ(1, CountOf(text, "Texture 'no_such_texture_here' not found\n"));
  EXPECT_EQ(1, CountOf(text, "Texture 'no_such_texture_either' not found\n"));
}

TEST(GScene, RefusesEveryTruncationOfTheSample) {
  const std::string bytes = SampleGSceneBytes();
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    cGScene scene;
    // Cuts inside the trailing index data still leave a readable header; none may load.
    EXPECT_FALSE(ReadScene(scene, bytes.substr(0, length))) << "length " << length;
    // A refusal must leave nothing behind, not even nodes that were whole before the cut.
    EXPECT_EQ(nullptr, scene.FindNode(cNameId("quad")));
  }
}

struct Corruption {
  const char* what;
  // Table, record, field and value are handed to Patch as they stand; field is a byte offset
  // inside the record. The case "collision indices not triangles" writes 4 at byte 52 of collision
  // 0, and 4 indices make no whole number of triangles.
  GSceneTable table;
  std::uint32_t record, field, value;
};

class GSceneCorruption : public testing::TestWithParam<Corruption> {};

// One word differs from a sample that loads, so a refusal can only come from that word. The reader
// must also give a reason.
TEST_P(GSceneCorruption, IsRefusedAndLeavesTheSceneEmpty) {
  std::string bytes = SampleGSceneBytes();
  const Corruption& c = GetParam();
  Patch(bytes, c.table, c.record, c.field, c.value);
  cGScene scene;
  std::string error;
  EXPECT_FALSE(ReadScene(scene, bytes, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(nullptr, scene.FindNode(cNameId("quad")));
  EXPECT_EQ(nullptr, scene.FindMotion(cNameId("window")));
}

// Records of the sample: nodes 0 quad, 1 sheet, 2 morph, 3 skin; bones 0 root, 1 tip.
INSTANTIATE_TEST_SUITE_P(
    Sample, GSceneCorruption,
    testing::Values(Corruption{"node name", kGSceneNodes, 0, 8, 999},
                    Corruption{"node vertex buffer", kGSceneNodes, 0, 68, 7},
                    Corruption{"node vertex range", kGSceneNodes, 1, 76, 9},
                    Corruption{"node index buffer", kGSceneNodes, 0, 80, 5},
                    Corruption{"node subset range", kGSceneNodes, 0, 40, 40},
                    Corruption{"node key range", kGSceneNodes, 2, 64, 50},
                    Corruption{"node clip range", kGSceneNodes, 1, 56, 60},
                    Corruption{"subset triangles", kGSceneSubsets, 0, 4, 5},
                    Corruption{"subset texture range", kGSceneSubsets, 0, 12, 2},
                    Corruption{"sprite sheet index", kGSceneNodes, 1, 48, 4},
                    Corruption{"sprite sheet columns", kGSceneSpriteSheets, 0, 12, 0},
                    Corruption{"morph channel usage", kGSceneMorphChannels, 0, 0, 0x0302},
                    Corruption{"morph channel kind", kGSceneMorphChannels, 0, 0, 7},
                    Corruption{"morph keys past the table", kGSceneMorphChannels, 0, 4, 1},
                    Corruption{"morph key shorter than the vertices", kGSceneMorphKeys, 1, 4, 6},
                    Corruption{"skeleton index", kGSceneNodes, 3, 48, 3},
                    Corruption{"bone cycle", kGSceneBones, 1, 48, 0},
                    Corruption{"bone child range", kGSceneBones, 0, 52, 5},
                    Corruption{"bone channel keys shorter than key times", kGSceneBoneChannels, 0, 16, 1},
                    Corruption{"bone channel name", kGSceneBoneChannels, 0, 0, 1000},
                    Corruption{"skin bone range", kGSceneSkeletons, 0, 4, 3},
                    Corruption{"motion colour keys", kGSceneMotions, 0, 48, 40},
                    Corruption{"clip name", kGSceneClips, 2, 0, 77},
                    Corruption{"collision index past positions", kGSceneCollisionIndices, 0, 0, 9},
                    Corruption{"collision indices not triangles", kGSceneCollisions, 0, 52, 4}),
    [](const testing::TestParamInfo<Corruption>& info) { return CaseName(info.param.what); });

TEST(GScene, RefusesBadTablesAndBufferHeaders) {
  const std::string sample = SampleGSceneBytes();
  // Measured once on the undamaged sample; the positions hold for every copy made from it below.
  const Layout layout = LayoutOf(sample);
  struct Case {
    const char* what;
    // A position in the whole file, since these words lie outside the records that Patch reaches.
    // In a table entry, +4 is the word after the offset. Values such as 0xFFFFFFF0 would wrap to a
    // small sum if a size were added to them in 32 bits.
    std::size_t at;
    std::uint32_t value;
  } cases[] = {
      {"table past the block", layout.tableAt + 8 * kGSceneBones + 4, 1000},
      {"descriptor count", layout.tableAt + 152 + 4, 5000},
      {"index sizes offset", layout.tableAt + 152 + 8, 0xFFFFFFF0u},
      {"vertex data offset", layout.tableAt + 152 + 16, 100000},
      {"block size", layout.tableAt + 176, 0x7FFFFFFF},
      {"name blob size", 4, 0xFFFFFFFFu},
      {"name offset", 8 + Get32(sample, 4) + 4, 5000},
  };
  for (const Case& c : cases) {
    std::string bytes = sample;
    std::memcpy(&bytes[c.at], &c.value, 4);
    cGScene scene;
    EXPECT_FALSE(ReadScene(scene, bytes)) << c.what;
  }
}

TEST(GScene, ReadsTablesTheFileLeftUnaligned) {
  // Nodes, subsets, key times and vec3 values off the 4-byte grid of the record block.
  GSceneWriter w;
  for (GSceneTable k : {kGSceneNodes, kGSceneSubsets, kGSceneKeyTimes, kGSceneVec3}) w.MisalignTable(k);
  GSceneNode node{};
  node.name = w.Name("quad");
  // Ranges are a first and an end that is not included: one subset, four vertices, six indices.
  // The subset's two triangles use exactly those six.
  node.subsets = {0, 1};
  node.vertices = {0, 4};
  node.indices = {0, 6};
  w.Add(kGSceneNodes, node);
  w.Add(kGSceneSubsets, GSceneSubset{0, 2, {0, 0}});
  w.AddKeyTimes({0.0f, 0.5f, 2.0f});
  w.AddVec3s({{1, 2, 3}, {4, 5, 6}});
  const float vertices[4][5] = {};
  w.AddVertexBuffer(platform::D3DFVF_XYZ | platform::D3DFVF_TEX1, vertices, 20, 4);
  w.AddIndexBuffer({0, 1, 2, 0, 2, 3});
  cGScene scene;
  std::string error;
  ASSERT_TRUE(ReadScene(scene, w.Bytes(), &error)) << error;
  const GSceneNode* quad = scene.FindNode(cNameId("quad"));
  ASSERT_NE(nullptr, quad);
  // The file's copy is off the grid, so an aligned pointer shows that the records are handed out
  // from aligned storage.
  EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(quad) % 4);
  EXPECT_EQ(&scene, cGScene::FromSlot(quad->scene));
  EXPECT_EQ(6u, quad->indices.end);
  EXPECT_EQ(2u, scene.Records<GSceneSubset>(kGSceneSubsets)[0].triangleCount);
  EXPECT_EQ(0.5f, scene.KeyTimes()[1]);
  EXPECT_EQ(6.0f, scene.Vec3s()[1].z);
}

TEST(GScene, RefusesTablesThatShareBytes) {
  const std::string sample = SampleGSceneBytes();
  const Layout layout = LayoutOf(sample);
  // Each case lays table a over table b; values of the first would pass the checks of
  // the second, and the scene address written into nodes would change checked fields.
  const struct {
    GSceneTable a, b;
    // Bytes into table b at which a begins. Vec4 over vec3 with 12 starts at the second vec3, so a
    // partial overlap is tried as well as equal starts.
    std::uint32_t shift;
  } cases[] = {
      {kGSceneKeyTimes, kGSceneVec3, 0},
      {kGSceneClips, kGSceneNodes, 0},
      {kGSceneBones, kGSceneSkinBones, 4},
      {kGSceneVec4, kGSceneVec3, 12},
  };
  for (const auto& c : cases) {
    std::string bytes = sample;
    const std::uint32_t offset = Get32(bytes, layout.tableAt + 8 * c.b) + c.shift;
    // Only a's offset changes; the rest of its entry stays.
    std::memcpy(&bytes[layout.tableAt + 8 * c.a], &offset, 4);
    cGScene scene;
    std::string error;
    EXPECT_FALSE(ReadScene(scene, bytes, &error)) << c.a << " over " << c.b;
    // The moved table could also be refused for the values it now covers, so the message must name
    // the overlap itself.
    EXPECT_NE(std::string::npos, error.find("overlaps")) << error;
  }
}

TEST(GScene, ChecksTheBufferRangesOfNodesWithoutSubsets) {
  // Node 0 (the quad) without its subset: its ranges must still lie in its buffers.
  const struct {
    const char* what;
    std::uint32_t field, value;
    // The one case that loads is the control: it shows that taking the subset away is not what
    // gets the others refused.
    bool loads;
  } cases[] = {
      {"ranges inside", 76, 4, true},
      {"vertex range past its buffer", 76, 9, false},
      {"index range past its buffer", 88, 40, false},
      {"index buffer missing", 80, 9, false},
      {"vertex buffer missing", 68, 9, false},
  };
  for (const auto& c : cases) {
    std::string bytes = SampleGSceneBytes();
    // Byte 40 is the end of the node's subset range.
    Patch(bytes, kGSceneNodes, 0, 40, 0);  // subsets {0, 0}
    Patch(bytes, kGSceneNodes, 0, c.field, c.value);
    cGScene scene;
    std::string error;
    EXPECT_EQ(c.loads, ReadScene(scene, bytes, &error)) << c.what << ": " << error;
  }
}

TEST(GScene, RefusesAVertexFormatWithoutRoomForItsPosition) {
  // FVF 0x4044: a 4-byte vertex whose position code still claims 12 bytes at offset 0.
  GSceneWriter w;
  // Three vertices of 4 bytes make 12 in all. A 12-byte position read at the last one would cover
  // bytes 8 to 19, past the end.
  const std::uint32_t colours[3] = {1, 2, 3};
  w.AddVertexBuffer(0x4044, colours, 4, 3);
  cGScene scene;
  std::string error;
  EXPECT_FALSE(ReadScene(scene, w.Bytes(), &error));
  EXPECT_NE(std::string::npos, error.find("vertex buffer 0")) << error;
}

TEST(GScene, SurvivesScatteredByteDamage) {
  const std::string sample = SampleGSceneBytes();
  // A fixed seed repeats the same damage on every run, so a failing round can be reproduced. The
  // state carries on between rounds, while the bytes start afresh from the sample.
  std::uint32_t state = 12345;
  for (int round = 0; round < 400; ++round) {
    std::string bytes = sample;
    for (int i = 0; i < 4; ++i) {
      state = state * 214013 + 2531011;
      // Place and value come from different bits of the state. The first step gives 2644521496, so
      // byte 157 goes to position 10330162 modulo the size.
      bytes[(state >> 8) % bytes.size()] = static_cast<char>(state >> 24);
    }
    cGScene scene;
    std::string error;
    // Either outcome is accepted, as damage may hit bytes that are not checked, such as vertex
    // values.
    if (ReadScene(scene, bytes, &error)) {
      // Whatever loaded can be walked by its records.
      for (std::uint32_t n = 0; n < scene.RecordCount(kGSceneNodes); ++n) EXPECT_EQ(&scene, cGScene::FromSlot(scene.Node(n)->scene));
    }
  }
}

}  // namespace
