/*
 * Plays clips on skinned models and compares the resulting bone matrices and skinned positions
 * with values worked out by hand. A scene is opened from bytes, a model reference yields the
 * skinned instance, clips are started on it, and Update then advances the tracks and rebuilds the
 * pose that the checks read. Play and PlayOnLayer change track states at once, but weights and
 * matrices follow with the next Update, so the order of these calls matters. One scene is a sample
 * with a bending quad; the other is a two-bone skeleton built here.
 */
#include <cmath>

#include "ModelSceneFixture.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cSkinnedModel.h"

namespace {

using platform::GfxVector3;

// Two bones ("root" with child "tip" at y 1) and two clips over key times 0-3: "rest"
// keeps the tip where it is, "moved" holds it 4 to the right. Offsets are identity.
std::string TwoClipSkeleton() {
  GSceneWriter w;
  // Three position floats, three weights and four index bytes make the 28-byte stride. The first
  // weight is 1, and the zero bits of the last float read as four indices of 0.
  const float vertex[7] = {0, 0, 0, 1, 0, 0, 0};
  GSceneNode node{};
  node.name = w.Name("rig");
  node.kind = kNodeSkinned;
  node.vertexBuffer = w.AddVertexBuffer(platform::D3DFVF_XYZB4 | platform::D3DFVF_LASTBETA_UBYTE4, vertex, 28, 1);
  node.vertices = {0, 1};
  node.keyTimes = w.AddKeyTimes({0, 1, 2, 3});
  // The range is half-open: its first index is taken before the clips are added and its end after
  // them.
  node.clips.first = w.Count(kGSceneClips);
  w.Add(kGSceneClips, GSceneClip{w.Name("rest"), 0, 1, 1.0f, 0});
  w.Add(kGSceneClips, GSceneClip{w.Name("moved"), 2, 3, 1.0f, 0});
  node.clips.end = w.Count(kGSceneClips);
  w.Add(kGSceneBones, GSceneBone{w.Name("root"), 0, {1, 1, 1}, {0, 0, 0, 1}, {0, 0, 0}, {1, 2}});
  w.Add(kGSceneBones, GSceneBone{w.Name("tip"), 1, {1, 1, 1}, {0, 0, 0, 1}, {0, 1, 0}, {2, 2}});
  const GSceneSkinBone identity{0, {0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
  GSceneSkinBone root = identity, tip = identity;
  root.name = w.Name("root");
  tip.name = w.Name("tip");
  w.Add(kGSceneSkinBones, root);
  w.Add(kGSceneSkinBones, tip);
  // One position per key time: keys 0-1 serve "rest" and keys 2-3 serve "moved", so a blend of the
  // clips shows in the tip's x alone.
  const GSceneRange moves = w.AddVec3s({{0, 1, 0}, {0, 1, 0}, {4, 1, 0}, {4, 1, 0}});
  w.Add(kGSceneBoneChannels, GSceneBoneChannel{w.Name("tip"), {0, 0}, {0, 0}, moves});
  // This channel names a bone the skeleton lacks; the scene must still load and animate.
  w.Add(kGSceneBoneChannels, GSceneBoneChannel{w.Name("nobody"), {0, 0}, {0, 0}, moves});
  // The ranges are written out as indices from 0, so they hold only while the writer has no
  // earlier records of these kinds.
  node.kindRecord = w.Add(kGSceneSkeletons, GSceneSkeleton{{0, 2}, {0, 1}, {0, 2}});
  w.Add(kGSceneNodes, node);
  return w.Bytes();
}

class SkinningTest : public ModelSceneTest {
 protected:
  // Gives null when the instance is not a skinned model. The tests keep the model reference in
  // scope for as long as they use the pointer.
  cSkinnedModel* Load(cModelRef& model, const char* scene, const char* node) {
    model.SetModel(cNameIdPair(cNameId(scene), cNameId(node)));
    return dynamic_cast<cSkinnedModel*>(model.GetInstance());
  }
};

void ExpectNear(const GfxVector3& expected, const GfxVector3& actual, const char* what) {
  EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
  EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
  EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

TEST_F(SkinningTest, TwoBoneQuadBendsItsUpperHalfWithTheTipBone) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef model;
  cSkinnedModel* skin = Load(model, "samples", "skin");
  ASSERT_NE(nullptr, skin);
  std::vector<GfxVector3> bind;
  skin->SkinPositions(&bind);
  ASSERT_EQ(6u, bind.size());
  ExpectNear({0.5f, 1.0f, 0}, bind[5], "bind pose");

  skin->Play(cNameId("bend"));  // the tip turns 0 -> 90 degrees about z over one second
  skin->Update(0.5f);
  std::vector<GfxVector3> bent;
  skin->SkinPositions(&bent);
  // Half a second of a one-second quarter turn is 45 degrees.
  const float c = std::cos(0.25f * 3.14159265f), s = std::sin(0.25f * 3.14159265f);
  // Relative to the joint at (0, 0.5) the upper corners (+-0.5, 0.5) turn by 45 degrees.
  ExpectNear({-0.5f, 0.0f, 0}, bent[0], "lower left follows the root");
  // Vertices run in rows from the bottom, left before right: 0-1 follow the root, 2-3 are shared
  // and 4-5 follow the tip.
  ExpectNear({0.5f, 0.0f, 0}, bent[1], "lower right follows the root");
  ExpectNear({0.5f * c - 0.5f * s, 0.5f + 0.5f * s + 0.5f * c, 0}, bent[5], "upper right");
  ExpectNear({-0.5f * c - 0.5f * s, 0.5f - 0.5f * s + 0.5f * c, 0}, bent[4], "upper left");
  // The middle row takes half of each bone.
  ExpectNear({0.5f * (0.5f + 0.5f * c), 0.5f * (0.5f + 0.5f + 0.5f * s), 0}, bent[3], "middle right");
  EXPECT_TRUE(skin->GetFlags() & cModelInstance::kPlaying);
  EXPECT_TRUE(skin->IsLayerPlaying(0));
  EXPECT_FLOAT_EQ(1.0f, skin->GetLayerLength(0));
}

TEST_F(SkinningTest, ClipOfNoLengthShowsItsStartKey) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef model;
  cSkinnedModel* skin = Load(model, "samples", "skin");
  ASSERT_NE(nullptr, skin);
  // A length of 0 leaves no span to divide the elapsed time by, so the pose must come from the
  // start key.
  skin->LengthOverrides()[cNameId("bend")] = 0.0f;
  skin->Play(cNameId("bend"));
  skin->Update(0.25f);
  std::vector<GfxVector3> pose;
  skin->SkinPositions(&pose);
  ASSERT_EQ(6u, pose.size());
  ExpectNear({0.5f, 1.0f, 0}, pose[5], "the start key leaves the tip unturned");
}

TEST_F(SkinningTest, TracksBlendByWeight) {
  OpenScenes({{"rig", TwoClipSkeleton()}});
  cModelRef model;
  cSkinnedModel* skin = Load(model, "rig", "rig");
  ASSERT_NE(nullptr, skin);
  cAnimationTrack::Parameters light, heavy;
  // The other track keeps the default weight of 1, so the shares are 1/4 and 3/4 and the tip's x
  // is 0.75 * 4 = 3.
  heavy.maxWeight = 3.0f;
  skin->PlayOnLayer(0, cNameId("rest"), light);
  skin->PlayOnLayer(1, cNameId("moved"), heavy);
  skin->Update(0.1f);
  EXPECT_NEAR(3.0f, skin->GetBoneMatrix(cNameId("tip"))->m[3][0], 1e-5f);  // 25 % of 0, 75 % of 4
  EXPECT_NEAR(1.0f, skin->GetBoneMatrix(cNameId("tip"))->m[3][1], 1e-5f);
  // The root has no keys: it keeps its bind pose.
  EXPECT_FLOAT_EQ(0.0f, skin->GetBoneMatrix(cNameId("root"))->m[3][0]);
  // An unknown bone name yields an identity matrix, not null, so the result can be read directly.
  EXPECT_FLOAT_EQ(1.0f, skin->GetBoneMatrix(cNameId("no_such_bone"))->m[0][0]);
  EXPECT_FLOAT_EQ(0.0f, skin->GetBoneMatrix(cNameId("no_such_bone"))->m[3][1]);
}

TEST_F(SkinningTest, ZeroTotalWeightKeepsThePreviousMatrices) {
  OpenScenes({{"rig", TwoClipSkeleton()}});
  cModelRef model;
  cSkinnedModel* skin = Load(model, "rig", "rig");
  skin->Play(cNameId("moved"));
  skin->Update(0.1f);
  ASSERT_NEAR(4.0f, skin->GetBoneMatrix(cNameId("tip"))->m[3][0], 1e-5f);
  cAnimationTrack::Parameters fading;
  fading.fadeTime = 1.0f;
  skin->PlayOnLayer(0, cNameId("rest"), fading);  // "moved" fades out and is finished at once
  // No time passes, so "rest" still has weight 0 and no other track is left. Dividing by that
  // total would spoil the matrices; the tip stays at the 4 of the Update before.
  skin->Update(0.0f);
  EXPECT_EQ(1u, skin->GetActiveTracks().size());
  EXPECT_NEAR(4.0f, skin->GetBoneMatrix(cNameId("tip"))->m[3][0], 1e-5f);
  EXPECT_TRUE(skin->GetFlags() & cModelInstance::kPlaying);
}

TEST_F(SkinningTest, PlayingASecondClipFadesTheFirstOutAndFinishesIt) {
  OpenScenes({{"rig", TwoClipSkeleton()}});
  cModelRef model;
  cSkinnedModel* skin = Load(model, "rig", "rig");
  skin->Play(cNameId("rest"));
  skin->Update(0.1f);
  cAnimationTrack* rest = skin->FindTrack(cNameId("rest"));
  EXPECT_EQ(cAnimationTrack::kPlaying, rest->GetState());
  skin->Play(cNameId("moved"));
  // The old track stays in the active list while it fades; the next Update finishes and removes
  // it.
  EXPECT_EQ(cAnimationTrack::kFadingOut, rest->GetState());
  EXPECT_EQ(2u, skin->GetActiveTracks().size());
  skin->Update(0.1f);
  EXPECT_EQ(cAnimationTrack::kFinished, rest->GetState());
  ASSERT_EQ(1u, skin->GetActiveTracks().size());
  EXPECT_EQ(skin->FindTrack(cNameId("moved")), skin->GetActiveTracks()[0]);
  // Playing an active track again, or a clip the node lacks, changes nothing.
  skin->Play(cNameId("moved"));
  skin->Play(cNameId("no_such_clip"));
  EXPECT_EQ(1u, skin->GetActiveTracks().size());
  skin->Pause();
  // The tracks end in this Update, after which the playing flag and the layer state are clear too.
  skin->Update(0.1f);
  EXPECT_TRUE(skin->GetActiveTracks().empty());
  EXPECT_FALSE(skin->GetFlags() & cModelInstance::kPlaying);
  EXPECT_FALSE(skin->IsLayerPlaying(0));
}

TEST_F(SkinningTest, TrackOfLengthOneMapsItsKeyRangeOntoOneSecondAndWraps) {
  OpenScenes({{"samples", SampleGSceneBytes()}});
  cModelRef model;
  cSkinnedModel* skin = Load(model, "samples", "skin");
  skin->Play(cNameId("bend"));
  skin->Update(0.75f);
  std::vector<GfxVector3> at75;
  skin->SkinPositions(&at75);
  skin->Update(1.0f);  // 1.75 s: wraps to 0.75 s
  std::vector<GfxVector3> wrapped;
  skin->SkinPositions(&wrapped);
  ExpectNear(at75[5], wrapped[5], "wrapped");
  // The track's own time is wrapped as well, so it doesn't grow with each loop.
  EXPECT_NEAR(0.75f, skin->FindTrack(cNameId("bend"))->GetTime(), 1e-5f);
}

}  // namespace
