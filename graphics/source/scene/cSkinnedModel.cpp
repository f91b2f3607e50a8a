/*
 * Poses one skinned node and prepares its vertices for drawing. The constructor copies the bone
 * tree and ties each skin entry to its bone; playing a clip puts its track on the active list.
 * Each update advances those tracks, lets them add weighted keys into the bones' accumulators,
 * turns the result into world matrices and from these fills the palette. Drawing then reads only
 * the palette, either as device blend matrices or through CPU skinning, so an update must come
 * before the draw that should show it. Tracks and skin entries refer to the bone tree, which must
 * keep its shape after construction.
 */
#include "graphics/source/scene/cSkinnedModel.h"

#include <cstring>
#include <utility>

#include "graphics/source/directx/cDirectGraphics.h"

#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cVertexLayout.h"

using namespace platform;

// Sections: construction, the mixer, the skeleton update, drawing and CPU skinning.

namespace {

// Read at each BeforeDraw, so a change takes effect with the next draw of every instance.
bool gForceCpuSkinning = false;

// At or below this a weight counts as none: Update does not divide by such a total, and
// ComputeWorld uses the bind value for such a channel.
constexpr float kMinWeight = 0.0001f;

GfxMatrix Identity() {
  GfxMatrix m;
  MatrixIdentity(&m);
  return m;
}

}  // namespace

void cSkinnedModel::SetForceCpuSkinning(bool force) { gForceCpuSkinning = force; }

// --- Construction ---------------------------------------------------------------------------

cSkinnedModel::cSkinnedModel(cModelRef* model) : cModelInstance(model) {
  const cGScene& scene = *model->GetScene();
  const GSceneNode& node = *model->GetNode();
  mSkeleton = &scene.Records<GSceneSkeleton>(kGSceneSkeletons)[node.kindRecord];
  // The bones come first because the palette pointers and the tracks are both made from mRoots;
  // resizing any bone vector later would leave those pointers dangling.
  BuildBones(mRoots, mSkeleton->rootBones, nullptr);
  const std::uint32_t skinCount = mSkeleton->skinBones.Count();
  // Sized before BindPalette, which uses this size as its bound. An entry no bone claims stays
  // null, and its palette matrix remains the identity.
  mBoneWorlds.assign(skinCount, nullptr);
  mBoneDirty.assign(skinCount, nullptr);
  BindPalette(mRoots);
  for (std::uint32_t c = node.clips.first; c < node.clips.end; ++c) {
    const GSceneClip& clip = scene.Clips()[c];
    // Keyed by name, so of two clips with one name the later replaces the earlier.
    mTracks[scene.Name(clip.name)] = std::make_unique<cAnimationTrack>(scene, node, clip, mRoots);
  }
  // Until the first update that blends something, the identity palette leaves vertices where the
  // file has them.
  mPalette.assign(skinCount, Identity());
  mFirstSkin = scene.Records<GSceneSkinBone>(kGSceneSkinBones) + mSkeleton->skinBones.first;
  mEndSkin = mFirstSkin + skinCount;
  mActive.reserve(8);
  mFormat = FormatOf(scene.Vertices(node.vertexBuffer));
}

cSkinnedModel::~cSkinnedModel() {
  // The model may still hold a pointer to mCpuVertices, which is destroyed with this instance.
  if (mModel) mModel->SetReplacementVertices(nullptr);
}

// Recurses through index ranges into the scene's one bone array. Each vector gets its final size
// before its children are filled, so the bones' addresses are stable once the call returns.
void cSkinnedModel::BuildBones(std::vector<cModelBone>& out, const GSceneRange& range, const GfxMatrix*) {
  const GSceneBone* bones = mModel->GetScene()->Bones();
  out.resize(range.Count());
  for (std::uint32_t i = 0; i < range.Count(); ++i) {
    cModelBone& bone = out[i];
    bone.record = bones[range.first + i];
    bone.world = Identity();
    bone.scale = bone.translation = {0, 0, 0};
    bone.rotation = {0, 0, 0, 0};
    BuildBones(bone.children, bone.record.children, nullptr);  // the tree was checked at load
  }
}

// Stores the addresses of each bone's matrix and dirty flag under the bone's palette index. An
// index outside the skin range marks a bone that moves its children but no vertices directly.
void cSkinnedModel::BindPalette(std::vector<cModelBone>& bones) {
  for (cModelBone& bone : bones) {
    if (bone.record.palette < mBoneWorlds.size()) {
      mBoneWorlds[bone.record.palette] = &bone.world;
      mBoneDirty[bone.record.palette] = &bone.dirty;
    }
    BindPalette(bone.children);
  }
}

cAnimationTrack* cSkinnedModel::FindTrack(cNameId clip) const {
  auto found = mTracks.find(clip);
  return found == mTracks.end() ? nullptr : found->second.get();
}

// --- The mixer -------------------------------------------------------------------------------

void cSkinnedModel::Play(cNameId clip) { PlayOnLayer(0, clip, cAnimationTrack::Parameters()); }

void cSkinnedModel::PlayOnLayer(std::uint32_t layer, cNameId clip, const cAnimationTrack::Parameters& parameters) {
  cAnimationTrack* track = FindTrack(clip);
  if (!track) return;
  for (cAnimationTrack* active : mActive) {
    // Each clip has a single track, so listing it twice would advance and apply it twice per
    // update. A clip already active on any layer, even while fading out, is therefore left as it
    // is.
    if (active == track) return;
  }
  // The old track only begins to fade and stays in mActive until Update finds it finished, so both
  // clips contribute in between: a cross-fade.
  StopLayer(layer);
  TakeFlags(clip);
  track->Start(layer, parameters);
  track->SetLength(LengthOf(clip, 1.0f));
  mClipId = clip;
  for (std::uint32_t c = mModel->GetNode()->clips.first; c < mModel->GetNode()->clips.end; ++c) {
    const GSceneClip& record = mModel->GetScene()->Clips()[c];
    // No break: the last clip of that name wins, which matches the record the track in mTracks was
    // built from.
    if (mModel->GetScene()->Name(record.name) == clip) mClip = record;
  }
  mActive.push_back(track);
}

void cSkinnedModel::StopLayer(std::uint32_t layer) {
  for (cAnimationTrack* track : mActive) {
    if (track->GetLayer() != layer) continue;
    if (track->GetState() != cAnimationTrack::kFadingOut && track->GetState() != cAnimationTrack::kFinished) {
      track->StartFadeOut();
    }
    return;
  }
}

bool cSkinnedModel::IsLayerPlaying(std::uint32_t layer) const {
  for (const cAnimationTrack* track : mActive) {
    if (track->GetLayer() == layer) return track->GetState() != cAnimationTrack::kFinished;
  }
  return false;
}

// The longest track on the layer counts, those fading out included; 0 when the layer has none.
float cSkinnedModel::GetLayerLength(std::uint32_t layer) const {
  float length = 0.0f;
  for (const cAnimationTrack* track : mActive) {
    if (track->GetLayer() == layer && track->GetLength() > length) length = track->GetLength();
  }
  return length;
}

// Never null: an unknown name gives a shared identity. Otherwise the pointer goes into mPalette,
// which keeps its size for the life of the instance, so it stays valid while Update changes the
// matrix behind it.
const GfxMatrix* cSkinnedModel::GetBoneMatrix(cNameId bone) const {
  static const GfxMatrix identity = Identity();
  const cGScene* scene = mModel->GetScene();
  for (const GSceneSkinBone* skin = mFirstSkin; skin != mEndSkin; ++skin) {
    if (scene->Name(skin->name) == bone) return &mPalette[skin - mFirstSkin];
  }
  return &identity;
}

// --- The skeleton update ------------------------------------------------------------------------

void cSkinnedModel::ClearAccumulators(std::vector<cModelBone>& bones) {
  for (cModelBone& bone : bones) {
    bone.scale = bone.translation = {0, 0, 0};
    bone.rotation = {0, 0, 0, 0};
    bone.scaleWeight = bone.translationWeight = bone.rotationWeight = 0.0f;
    bone.dirty = false;
    ClearAccumulators(bone.children);
  }
}

void cSkinnedModel::Update(float dt) {
  // With no tracks nothing is recomputed, and the palette keeps the last pose.
  if (mActive.empty()) return;
  // Tracks add to the accumulators, so last frame's sums must go before any Apply.
  ClearAccumulators(mRoots);
  float total = 0.0f;
  for (std::size_t i = 0; i < mActive.size();) {
    mActive[i]->Advance(dt);
    if (mActive[i]->GetState() == cAnimationTrack::kFinished) {
      // The next track moves into slot i, so i must not advance here.
      mActive.erase(mActive.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    total += mActive[i]->GetWeight();
    ++i;
  }
  if (mActive.empty()) {
    mFlags &= ~kPlaying;
    return;
  }
  mFlags |= kPlaying;
  if (total <= kMinWeight) return;  // the bones keep last frame's matrices
  for (cAnimationTrack* track : mActive) {
    // Shares are normalized to sum to 1: weights 0.5 and 0.25 total 0.75 and give 2/3 and 1/3.
    // This needs the complete total, hence a second loop after all tracks have advanced.
    track->SetBlendFactor(track->GetWeight() / total);
    track->Apply();
  }
  // The identity as root parent keeps bone matrices in model space; the node's world transform
  // joins only at drawing.
  ComputeWorld(mRoots, Identity());
  for (std::size_t i = 0; i < mPalette.size(); ++i) {
    if (!mBoneWorlds[i] || !*mBoneDirty[i]) continue;
    GfxMatrix offset;
    std::memcpy(offset.m, mFirstSkin[i].offset, sizeof offset.m);
    // Vectors are rows, so the left matrix acts first: the skin offset takes a vertex into the
    // bone's space, then the bone's world matrix places it in the model.
    MatrixMultiply(&mPalette[i], &offset, mBoneWorlds[i]);
  }
}

// Builds scale, then rotation, then translation for each bone, and multiplies by the parent.
// Parents are finished before their children, which need the parent's world matrix. Where the
// tracks cover a channel only in part, the bind pose fills the remainder.
void cSkinnedModel::ComputeWorld(std::vector<cModelBone>& bones, const GfxMatrix& parent) {
  for (cModelBone& bone : bones) {
    const GSceneBone& bind = bone.record;
    GfxQuaternion rotation{bind.rotation.x, bind.rotation.y, bind.rotation.z, bind.rotation.w};
    if (bone.rotationWeight > kMinWeight) {
      const GfxQuaternion sum{bone.rotation.x, bone.rotation.y, bone.rotation.z, bone.rotation.w};
      const GfxQuaternion bindRotation = rotation;
      // The factor is the bind pose's share: a rotation weight of 0.75 gives 0.25, a quarter of
      // the way from the animated rotation to the bind rotation, and a weight of 1 ignores the
      // bind rotation.
      QuaternionSlerp(&rotation, &sum, &bindRotation, 1.0f - bone.rotationWeight);
    }
    GfxMatrix local;
    MatrixRotationQuaternion(&local, &rotation);
    GSceneVec3 scale = bind.scale;
    if (bone.scaleWeight > kMinWeight) {
      const float rest = 1.0f - bone.scaleWeight;
      // The sum is already weighted, so only the bind part is multiplied. With weight 0.75, a sum
      // of 1.5 and a bind scale of 1, the result is 1.5 + 0.25 = 1.75.
      scale = {bone.scale.x + rest * bind.scale.x, bone.scale.y + rest * bind.scale.y, bone.scale.z + rest * bind.scale.z};
    }
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
      // Scaling the rows puts the scale before the rotation, along the bone's own axes. The
      // translation row is written afterwards and stays unscaled.
      for (int col = 0; col < 4; ++col) local.m[row][col] *= factors[row];
    }
    GSceneVec3 translation = bind.translation;
    if (bone.translationWeight > kMinWeight) {
      const float rest = 1.0f - bone.translationWeight;
      translation = {bone.translation.x + rest * bind.translation.x, bone.translation.y + rest * bind.translation.y,
                     bone.translation.z + rest * bind.translation.z};
    }
    local.m[3][0] = translation.x;
    local.m[3][1] = translation.y;
    local.m[3][2] = translation.z;
    MatrixMultiply(&bone.world, &local, &parent);
    bone.dirty = true;
    ComputeWorld(bone.children, bone.world);
  }
}

// --- Drawing and CPU skinning --------------------------------------------------------------------

cSkinnedModel::SkinFormat cSkinnedModel::FormatOf(const cGScene::VertexData& data) {
  SkinFormat f;
  const cVertexLayout layout(data.format, data.elements);
  const cVertexLayout::Element* position = layout.Find(D3DDECLUSAGE_POSITION, 0);
  const cVertexLayout::Element* weights = layout.Find(D3DDECLUSAGE_BLENDWEIGHT, 0);
  const cVertexLayout::Element* indices = layout.Find(D3DDECLUSAGE_BLENDINDICES, 0);
  const cVertexLayout::Element* normal = layout.Find(D3DDECLUSAGE_NORMAL, 0);
  if (!position || position->size < 12 || layout.Stride() == 0) return f;
  f.position = position->offset;
  if (weights) {
    if (weights->type > D3DDECLTYPE_FLOAT4) return f;  // weights are floats
    f.weights = weights->offset;
    f.weightCount = weights->size / 4;
  }
  if (indices) {
    if (indices->type != D3DDECLTYPE_UBYTE4 && indices->type != D3DDECLTYPE_D3DCOLOR) return f;
    f.indices = indices->offset;
    f.hasIndices = true;
    f.colorIndices = indices->type == D3DDECLTYPE_D3DCOLOR;
  }
  if (normal && normal->type == D3DDECLTYPE_FLOAT3) {
    f.normal = normal->offset;
    f.hasNormal = true;
  }
  f.usable = true;
  return f;
}

void cSkinnedModel::SkinVertex(const unsigned char* vertex, GfxVector3* position, GfxVector3* normal) const {
  const SkinFormat& f = mFormat;
  GfxVector3 p, n{0, 0, 0};
  std::memcpy(&p, vertex + f.position, sizeof p);
  if (f.hasNormal) std::memcpy(&n, vertex + f.normal, sizeof n);
  // Up to three weights are read; the next influence takes what they leave of 1.
  const std::uint32_t weights = f.weightCount < 3 ? f.weightCount : 3;
  float w[4] = {0, 0, 0, 0};
  float rest = 1.0f;
  for (std::uint32_t k = 0; k < weights; ++k) {
    std::memcpy(&w[k], vertex + f.weights + 4 * k, 4);
    rest -= w[k];
  }
  w[weights] = rest;
  unsigned char index[4] = {0, 1, 2, 3};
  if (f.hasIndices) {
    std::memcpy(index, vertex + f.indices, 4);
    if (f.colorIndices) std::swap(index[0], index[2]);  // a colour's bytes are B, G, R, A
  }
  const GfxMatrix identity = Identity();
  GfxVector3 sumP{0, 0, 0}, sumN{0, 0, 0};
  for (std::uint32_t k = 0; k <= weights; ++k) {
    if (w[k] == 0.0f) continue;
    // Indices come from the vertex data, so one beyond the palette falls back to the identity
    // instead of reading past the end.
    const GfxMatrix& m = index[k] < mPalette.size() ? mPalette[index[k]] : identity;
    GfxVector4 q;
    Vec3Transform(&q, &p, &m);
    sumP.x += w[k] * q.x;
    sumP.y += w[k] * q.y;
    sumP.z += w[k] * q.z;
    // Normals use only the upper 3x3 part, since translation must not affect a direction. The sum
    // is not normalized, so bone scale shows in its length.
    sumN.x += w[k] * (n.x * m.m[0][0] + n.y * m.m[1][0] + n.z * m.m[2][0]);
    sumN.y += w[k] * (n.x * m.m[0][1] + n.y * m.m[1][1] + n.z * m.m[2][1]);
    sumN.z += w[k] * (n.x * m.m[0][2] + n.y * m.m[1][2] + n.z * m.m[2][2]);
  }
  *position = sumP;
  if (normal) *normal = sumN;
}

void cSkinnedModel::SkinPositions(std::vector<GfxVector3>* out) const {
  out->clear();
  if (!mFormat.usable) return;
  const GSceneNode* node = mModel->GetNode();
  const cGScene::VertexData& data = mModel->GetScene()->Vertices(node->vertexBuffer);
  for (std::uint32_t v = node->vertices.first; v < node->vertices.end; ++v) {
    GfxVector3 position;
    SkinVertex(data.bytes.data() + static_cast<std::size_t>(v) * data.stride, &position, nullptr);
    out->push_back(position);
  }
}

void cSkinnedModel::SkinOnCpu() {
  // The skinned vertices follow from the palette alone: while it stays as it was, so do they.
  const std::size_t paletteBytes = mPalette.size() * sizeof(GfxMatrix);
  // The flag matters for an empty palette, whose size and bytes would match before any vertices
  // had been built.
  if (mCpuSkinned && mSkinnedPalette.size() == mPalette.size() &&
      std::memcmp(mSkinnedPalette.data(), mPalette.data(), paletteBytes) == 0) {
    // Set again even when nothing changed, because a draw with device blending in between clears
    // the replacement.
    mModel->SetReplacementVertices(&mCpuVertices);
    return;
  }
  mSkinnedPalette = mPalette;
  mCpuSkinned = true;
  const GSceneNode* node = mModel->GetNode();
  const cGScene::VertexData& data = mModel->GetScene()->Vertices(node->vertexBuffer);
  // The node's vertices in their own format with skinned positions and normals; drawn
  // without vertex blending, the weights and indices in them are not read.
  const unsigned char* first = data.bytes.data() + static_cast<std::size_t>(node->vertices.first) * data.stride;
  // Copied afresh from the scene each time, so skinning starts from the unskinned vertices and
  // does not pile up from frame to frame.
  mCpuVertices.assign(first, first + static_cast<std::size_t>(node->vertices.Count()) * data.stride);
  for (std::size_t at = 0; at < mCpuVertices.size(); at += data.stride) {
    GfxVector3 position, normal;
    SkinVertex(&mCpuVertices[at], &position, &normal);
    std::memcpy(&mCpuVertices[at + mFormat.position], &position, sizeof position);
    if (mFormat.hasNormal) std::memcpy(&mCpuVertices[at + mFormat.normal], &normal, sizeof normal);
  }
  mModel->SetReplacementVertices(&mCpuVertices);
  // The vector's address is the same as before, so the model has to be told that its contents
  // differ.
  mModel->MarkReplacementChanged();
}

// Chooses the path for this draw and records it in mBlending, by which AfterDraw knows whether
// there is device state to undo.
void cSkinnedModel::BeforeDraw(const void*) {
  Device* device = GetD3DDevice();
  if (!device || !mFormat.usable) return;
  DeviceCaps caps;
  device->GetDeviceCaps(&caps);
  // The device blends indexed vertices with byte indices and at least one weight.
  const bool deviceFormat = mFormat.hasIndices && !mFormat.colorIndices && mFormat.weightCount > 0;
  // The cap is the highest usable index, not a count: a palette of 60 matrices needs at least 59.
  mBlending = !gForceCpuSkinning && deviceFormat && caps.maxVertexBlendMatrixIndex + 1 >= mPalette.size();
  if (!mBlending) {
    SkinOnCpu();
    return;
  }
  mModel->SetReplacementVertices(nullptr);
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  // Saved before the loop, because setting blend matrix 0 overwrites the world matrix.
  device->GetTransform(D3DTS_WORLD, &mSavedWorld);
  graphics->SetVertexBlend(true);
  for (std::uint32_t i = 0; i < mPalette.size(); ++i) {
    cMatrix blend;
    // With blending on, these matrices stand in for the world transform, so each must carry it as
    // well.
    MatrixMultiply(&blend, &mPalette[i], &mSavedWorld);
    graphics->SetBlendMatrix(i, blend);
  }
}

// Must follow the draw that BeforeDraw prepared. After CPU skinning there is nothing to restore,
// as that path leaves the world matrix alone.
void cSkinnedModel::AfterDraw() {
  if (!mBlending) return;
  mBlending = false;
  if (!GetD3DDevice()) return;
  cDirectGraphics::Instance()->SetVertexBlend(false);
  // Blend matrix 0 is the world matrix.
  GetD3DDevice()->SetTransform(D3DTS_WORLD, &mSavedWorld);
}
