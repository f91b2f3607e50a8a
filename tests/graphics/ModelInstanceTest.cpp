/*
 * Plays clips on sprite-sheet and morph models and checks what the clips do to the model's
 * drawable data. A test writes scene bytes with OpenScenes, builds a cModelRef from a scene name
 * and a node name, then drives its instance with Play, Update or SetTime. The outcome is read back
 * through OffsetsOf for sheets, which move a subset's texture offsets, and through VertexX for
 * morphs, which rewrite vertices. OpenScenes has to run before the model is built, since the model
 * finds its scene by name.
 */
#include <cstring>

#include "ModelSceneFixture.h"
#include "graphics/source/scene/cModelInstance.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cModelRefEx.h"
#include "graphics/source/scene/cMorphModel.h"
#include "graphics/source/scene/cSpriteSheetModel.h"

namespace {

// A sheet of 4 frames (or the count given) in 2 columns (or the columns given) whose clip
// "long" runs over frames 0-5.
std::string OverlongSheet(std::uint32_t frames = 4, std::uint32_t columns = 2) {
  GSceneWriter w;
  // A row is x, y, z, u, v: five floats, which is the stride of 20 bytes passed with the buffer
  // below. The u and v stay 0 because the cell shown comes from the subset's offsets.
  const float vertices[4][5] = {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {1, 1, 0, 0, 0}, {1, 0, 0, 0, 0}};
  GSceneNode node{};
  node.name = w.Name("cells");
  node.kind = kNodeSpriteSheet;
  node.vertexBuffer = w.AddVertexBuffer(platform::D3DFVF_XYZ | platform::D3DFVF_TEX1, vertices, 20, 4);
  // The pairs here and below are a first element and a count, so they must grow with the arrays
  // they point into: 4 vertices, 6 indices, 1 subset, 1 clip.
  node.vertices = {0, 4};
  node.indexBuffer = w.AddIndexBuffer({0, 1, 2, 0, 2, 3});
  node.indices = {0, 6};
  node.subsets = {0, 1};
  w.Add(kGSceneSubsets, GSceneSubset{0, 2, {0, 0}});
  // A cell is 0.25 wide and 0.5 high, so with 2 columns frame 5 lies at u = 1 x 0.25 and v = 2 x
  // 0.5.
  node.kindRecord = w.Add(kGSceneSpriteSheets, GSceneSpriteSheet{0.25f, 0.5f, frames, columns});
  node.clips = {0, 1};
  w.Add(kGSceneClips, GSceneClip{w.Name("long"), 0, 5, 1.0f, 0});
  w.Add(kGSceneNodes, node);
  return w.Bytes();
}

struct Offsets {
  float u, v;
};
// Reads subset 0 without a check, so the model must have found its node.
Offsets OffsetsOf(const cModelRef& model) {
  return {model.GetSubsets()[0]->uOffset, model.GetSubsets()[0]->vOffset};
}

TEST_F(ModelSceneTest, SpriteSheetShowsTheCellOfEachMomentOfItsClip) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef model(cNameId("samples"), cNameId("sheet"));
  ASSERT_NE(nullptr, model.GetNode());
  auto* sheet = dynamic_cast<cSpriteSheetModel*>(model.GetInstance());
  ASSERT_NE(nullptr, sheet);
  sheet->Play(cNameId("run"));  // frames 0-3 over 2 seconds, cells 0.5 x 0.5, 2 columns
  // The frame is round(time / 2 x 3): 0.5 s gives 0.75 and frame 1, 1.0 s gives 1.5 and frame 2,
  // 1.5 s gives 2.25 and still frame 2, 1.9 s gives 2.85 and frame 3. The dt values are
  // increments, not times.
  const struct {
    float dt;
    int frame;
    Offsets offsets;
    bool playing;
  } steps[] = {{0.0f, 0, {0, 0}, true},        {0.5f, 1, {0.5f, 0}, true}, {0.5f, 2, {0, 0.5f}, true},
               {0.5f, 2, {0, 0.5f}, true},     {0.4f, 3, {0.5f, 0.5f}, true},
               {0.5f, 3, {0.5f, 0.5f}, false}, {1.0f, 3, {0.5f, 0.5f}, false}};
  float time = 0.0f;
  for (const auto& step : steps) {
    sheet->Update(step.dt);
    time += step.dt;
    EXPECT_EQ(step.frame, sheet->GetFrame()) << "t=" << time;
    EXPECT_FLOAT_EQ(step.offsets.u, OffsetsOf(model).u) << "t=" << time;
    EXPECT_FLOAT_EQ(step.offsets.v, OffsetsOf(model).v) << "t=" << time;
    EXPECT_EQ(step.playing, (sheet->GetFlags() & cModelInstance::kPlaying) != 0) << "t=" << time;
  }
  EXPECT_FLOAT_EQ(2.0f, sheet->GetTime());  // a non-looping clip ends at its length
}

TEST_F(ModelSceneTest, SpriteSheetLoopsAndUsesTheLengthOverride) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef model(cNameId("samples"), cNameId("sheet"));
  cModelInstance* sheet = model.GetInstance();
  // The overrides are keyed by clip name and set before Play, so the clip starts with them.
  sheet->LengthOverrides()[cNameId("run")] = 4.0f;
  sheet->FlagOverrides()[cNameId("run")] = cModelInstance::kLoop;
  sheet->Play(cNameId("run"));
  sheet->Update(5.0f);  // wraps to 1 s of 4: frame round(0.75) = 1
  EXPECT_FLOAT_EQ(1.0f, sheet->GetTime());
  // The time alone can't show that the length override worked, as 5 s also wraps to 1 s in the
  // clip's own 2 s. The frame can: that length would give round(1.5) = 2.
  EXPECT_EQ(1, static_cast<cSpriteSheetModel*>(sheet)->GetFrame());
  EXPECT_TRUE(sheet->GetFlags() & cModelInstance::kPlaying);
}

TEST_F(ModelSceneTest, SpriteSheetUpdateStopsAtTheLastFrameButSetTimeDoesNot) {
  OpenScenes({{"cells", OverlongSheet()}});
  cModelRef model(cNameId("cells"), cNameId("cells"));
  auto* sheet = static_cast<cSpriteSheetModel*>(model.GetInstance());
  sheet->Play(cNameId("long"));
  sheet->Update(0.95f);  // frame round(4.75) = 5, limited to 3
  EXPECT_EQ(3, sheet->GetFrame());
  // SetTime takes the same moment as the Update above but applies no limit, so the cell may lie
  // outside the sheet.
  sheet->SetTime(0.95f);
  EXPECT_EQ(5, sheet->GetFrame());
  EXPECT_FLOAT_EQ(0.25f, OffsetsOf(model).u);  // column 1
  EXPECT_FLOAT_EQ(1.0f, OffsetsOf(model).v);   // row 2
}

// Read as signed ints, these counts would be negative: the last frame would fall below 0, and
// dividing by -1 columns would give column 0 of row -5. The frame limit and the cell arithmetic
// must stay unsigned.
TEST_F(ModelSceneTest, SpriteSheetCountsBeyondTheIntRangeShowTheirCells) {
  // Frame and column counts are the file's 32-bit values.
  OpenScenes({{"huge", OverlongSheet(0x80000000u, 0xFFFFFFFFu)}});
  cModelRef model(cNameId("huge"), cNameId("cells"));
  auto* sheet = static_cast<cSpriteSheetModel*>(model.GetInstance());
  sheet->Play(cNameId("long"));
  sheet->Update(0.95f);  // frame round(4.75) = 5, well below the last
  EXPECT_EQ(5, sheet->GetFrame());
  EXPECT_FLOAT_EQ(1.25f, OffsetsOf(model).u);  // column 5 of the first row
  EXPECT_FLOAT_EQ(0.0f, OffsetsOf(model).v);
}

TEST_F(ModelSceneTest, UnknownClipChangesNothing) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef model(cNameId("samples"), cNameId("sheet"));
  model.GetInstance()->Play(cNameId("run"));
  model.GetInstance()->Update(0.5f);
  // A failed lookup must return before it touches the playing state, so both the clip and its 0.5
  // s survive.
  model.GetInstance()->Play(cNameId("no_such_clip"));
  EXPECT_EQ(cNameId("run"), model.GetInstance()->GetClipId());
  EXPECT_FLOAT_EQ(0.5f, model.GetInstance()->GetTime());
}

// Reads the first float of a vertex through the model's own stride. LockVertices isn't const,
// hence the cast, and it returns null for a model without a node, so call this on loaded models.
float VertexX(const cModelRef& model, int vertex) {
  float x;
  std::memcpy(&x, const_cast<cModelRef&>(model).LockVertices() + vertex * model.GetStride(), 4);
  return x;
}

TEST_F(ModelSceneTest, MorphWritesInterpolatedPositionsIntoItsOwnCopy) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef model(cNameId("samples"), cNameId("morph"));
  ASSERT_TRUE(model.HasOwnVertices());
  cModelInstance* morph = model.GetInstance();
  morph->Play(cNameId("wave"));  // x of vertex 2 goes 0.5 -> 1.0 over one second
  // Play itself writes the pose of time 0, before any Update.
  EXPECT_FLOAT_EQ(0.5f, VertexX(model, 2));
  morph->Update(0.25f);
  // A quarter of the way: 0.5 + 0.25 x 0.5 = 0.625. The next step reaches 0.75 s and 0.875.
  EXPECT_FLOAT_EQ(0.625f, VertexX(model, 2));
  morph->Update(0.5f);
  EXPECT_FLOAT_EQ(0.875f, VertexX(model, 2));
  morph->Update(1.0f);  // past the end: stops on the last key
  EXPECT_FLOAT_EQ(1.0f, VertexX(model, 2));
  EXPECT_FLOAT_EQ(-1.0f, VertexX(model, 0));
  EXPECT_FALSE(morph->GetFlags() & cModelInstance::kPlaying);
  EXPECT_FLOAT_EQ(1.0f, morph->GetTime());
  // The scene's own vertices stay as the file had them.
  const cGScene* scene = model.GetScene();
  float original;
  // This buffer has 12 bytes a vertex, so x of vertex 2 is at byte 24. If the morph wrote into the
  // shared buffer, other models of the node would move with it.
  std::memcpy(&original, scene->Vertices(model.GetNode()->vertexBuffer).bytes.data() + 2 * 12, 4);
  EXPECT_FLOAT_EQ(0.5f, original);
}

TEST_F(ModelSceneTest, MorphLoopingClipIsNotRestartedByPlayAndReverseStartsAtTheEnd) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef model(cNameId("samples"), cNameId("morph"));
  cModelInstance* morph = model.GetInstance();
  morph->FlagOverrides()[cNameId("wave")] = cModelInstance::kLoop;
  morph->Play(cNameId("wave"));
  morph->Update(1.5f);
  EXPECT_FLOAT_EQ(0.5f, morph->GetTime());
  // The clip is looping and already playing, so this call must leave its time at 0.5 s instead of
  // going back to 0.
  morph->Play(cNameId("wave"));
  EXPECT_FLOAT_EQ(0.5f, morph->GetTime());
  EXPECT_FLOAT_EQ(0.75f, VertexX(model, 2));

  // The assignment replaces kLoop, so the clip now runs once, backwards. Stop comes first because
  // Play was just seen to leave a running loop alone.
  morph->FlagOverrides()[cNameId("wave")] = cModelInstance::kReverse;
  morph->Stop();
  morph->Play(cNameId("wave"));
  EXPECT_FLOAT_EQ(1.0f, morph->GetTime());
  EXPECT_FLOAT_EQ(1.0f, VertexX(model, 2));
  // Time runs down from 1.0 to 0.75 s, giving 0.5 + 0.75 x 0.5 = 0.875. The next step would pass
  // the start, so it stops on the first key.
  morph->Update(0.25f);
  EXPECT_FLOAT_EQ(0.875f, VertexX(model, 2));
  morph->Update(1.0f);
  EXPECT_FLOAT_EQ(0.5f, VertexX(model, 2));
  EXPECT_FALSE(morph->GetFlags() & cModelInstance::kPlaying);
}

TEST_F(ModelSceneTest, MissingSceneOrNodeLeavesTheModelEmpty) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef noScene(cNameId("no_such_scene"), cNameId("quad"));
  EXPECT_EQ(nullptr, noScene.GetNode());
  cModelRef noNode(cNameId("samples"), cNameId("no_such_node"));
  EXPECT_EQ(nullptr, noNode.GetNode());
  EXPECT_EQ(nullptr, noNode.LockVertices());
  noNode.Draw(cColor(1, 1, 1, 1));  // draws nothing, and does not fail
}

TEST_F(ModelSceneTest, DamagedSceneFileLoadsAsASceneWithoutNodes) {
  std::string bytes = SampleGSceneBytes();
  // Losing the last three bytes is enough to refuse the whole file; no node that could still be
  // read is kept.
  bytes.resize(bytes.size() - 3);
  OpenScenes({{"broken", bytes}});
  cModelRef model(cNameId("broken"), cNameId("quad"));
  EXPECT_EQ(nullptr, model.GetNode());
  EXPECT_NE(std::string::npos, LogText().find("Scene 'broken' refused: "));
}

TEST_F(ModelSceneTest, AssignSharesTheNodeWithItsOwnInstance) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef a(cNameId("samples"), cNameId("sheet"));
  cModelRef b;
  b.Assign(a);
  ASSERT_EQ(a.GetNode(), b.GetNode());
  ASSERT_NE(a.GetInstance(), b.GetInstance());
  b.GetInstance()->Play(cNameId("run"));
  b.GetInstance()->Update(1.0f);
  // At 1.0 s the clip shows frame 2, whose cell is u 0, v 0.5. Its u equals that of frame 0, so v
  // is what tells the two models apart.
  EXPECT_FLOAT_EQ(0.0f, OffsetsOf(a).v);
  EXPECT_FLOAT_EQ(0.5f, OffsetsOf(b).v);
}

TEST_F(ModelSceneTest, ModelsHeldInAVectorCopyWithInstancesOfTheirOwn) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  // The vector's fill, push_back and resize go through the copying and default construction of
  // cModelRefEx. A copy that shared the instance or the vertices would move models[0] together
  // with models[1] below.
  std::vector<cModelRefEx> models(1, cModelRefEx(cNameId("samples"), cNameId("morph")));
  models.push_back(models[0]);
  models.resize(3);
  ASSERT_EQ(models[0].GetNode(), models[1].GetNode());
  EXPECT_EQ(nullptr, models[2].GetNode());
  models[1].GetInstance()->Play(cNameId("wave"));
  models[1].GetInstance()->Update(1.0f);
  EXPECT_FLOAT_EQ(1.0f, VertexX(models[1], 2));
  EXPECT_FLOAT_EQ(0.5f, VertexX(models[0], 2));
}

}  // namespace
