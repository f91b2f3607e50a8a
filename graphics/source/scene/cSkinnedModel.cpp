#include "graphics/source/scene/cSkinnedModel.h"

#include <cstring>

#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelRef.h"
#include "graphics/source/scene/cVertexLayout.h"

using namespace platform;

// Sections: construction, the mixer, the skeleton update, drawing and CPU skinning.

namespace {

bool gForceCpuSkinning = false;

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
  BuildBones(mRoots, mSkeleton->rootBones, nullptr);
  const std::uint32_t skinCount = mSkeleton->skinBones.Count();
  mBoneWorlds.assign(skinCount, nullptr);
  mBoneDirty.assign(skinCount, nullptr);
  BindPalette(mRoots);
  for (std::uint32_t c = node.clips.first; c < node.clips.end; ++c) {
    const GSceneClip& clip = scene.Clips()[c];
    mTracks[scene.Name(clip.name)] = std::make_unique<cAnimationTrack>(scene, node, clip, mRoots);
  }
  mPalette.assign(skinCount, Identity());
  mFirstSkin = scene.Records<GSceneSkinBone>(kGSceneSkinBones) + mSkeleton->skinBones.first;
  mEndSkin = mFirstSkin + skinCount;
  mActive.reserve(8);
}

cSkinnedModel::~cSkinnedModel() {
  if (mModel) mModel->SetReplacementVertices(nullptr, 0, 0);
}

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
    if (active == track) return;
  }
  StopLayer(layer);
  TakeFlags(clip);
  track->Start(layer, parameters);
  track->SetLength(LengthOf(clip, 1.0f));
  mClipId = clip;
  for (std::uint32_t c = mModel->GetNode()->clips.first; c < mModel->GetNode()->clips.end; ++c) {
    const GSceneClip& record = mModel->GetScene()->Clips()[c];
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

float cSkinnedModel::GetLayerLength(std::uint32_t layer) const {
  float length = 0.0f;
  for (const cAnimationTrack* track : mActive) {
    if (track->GetLayer() == layer && track->GetLength() > length) length = track->GetLength();
  }
  return length;
}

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
  if (mActive.empty()) return;
  ClearAccumulators(mRoots);
  float total = 0.0f;
  for (std::size_t i = 0; i < mActive.size();) {
    mActive[i]->Advance(dt);
    if (mActive[i]->GetState() == cAnimationTrack::kFinished) {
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
    track->SetBlendFactor(track->GetWeight() / total);
    track->Apply();
  }
  ComputeWorld(mRoots, Identity());
  for (std::size_t i = 0; i < mPalette.size(); ++i) {
    if (!mBoneWorlds[i] || !*mBoneDirty[i]) continue;
    GfxMatrix offset;
    std::memcpy(offset.m, mFirstSkin[i].offset, sizeof offset.m);
    MatrixMultiply(&mPalette[i], &offset, mBoneWorlds[i]);
  }
}

void cSkinnedModel::ComputeWorld(std::vector<cModelBone>& bones, const GfxMatrix& parent) {
  for (cModelBone& bone : bones) {
    const GSceneBone& bind = bone.record;
    GfxQuaternion rotation{bind.rotation.x, bind.rotation.y, bind.rotation.z, bind.rotation.w};
    if (bone.rotationWeight > kMinWeight) {
      const GfxQuaternion sum{bone.rotation.x, bone.rotation.y, bone.rotation.z, bone.rotation.w};
      const GfxQuaternion bindRotation = rotation;
      QuaternionSlerp(&rotation, &sum, &bindRotation, 1.0f - bone.rotationWeight);
    }
    GfxMatrix local;
    MatrixRotationQuaternion(&local, &rotation);
    GSceneVec3 scale = bind.scale;
    if (bone.scaleWeight > kMinWeight) {
      const float rest = 1.0f - bone.scaleWeight;
      scale = {bone.scale.x + rest * bind.scale.x, bone.scale.y + rest * bind.scale.y, bone.scale.z + rest * bind.scale.z};
    }
    const float factors[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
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

void cSkinnedModel::SkinPositions(std::vector<GfxVector3>* out) const {
  out->clear();
  const cGScene* scene = mModel->GetScene();
  const GSceneNode* node = mModel->GetNode();
  const cGScene::VertexData& data = scene->Vertices(node->vertexBuffer);
  const cVertexLayout layout(data.format, data.elements);
  std::uint32_t positionAt = 0, positionSize = 0;
  if (!layout.FindElement(D3DDECLUSAGE_POSITION, 0, &positionAt, &positionSize) || positionSize < 12) return;
  std::uint32_t weightAt = 0, weightSize = 0, indexAt = 0;
  const bool hasWeights = layout.FindElement(D3DDECLUSAGE_BLENDWEIGHT, 0, &weightAt, &weightSize);
  const bool hasIndices = layout.FindElement(D3DDECLUSAGE_BLENDINDICES, 0, &indexAt, nullptr);
  const std::uint32_t weights = hasWeights ? weightSize / 4 : 0;
  for (std::uint32_t v = node->vertices.first; v < node->vertices.end; ++v) {
    const unsigned char* vertex = data.bytes.data() + static_cast<std::size_t>(v) * data.stride;
    GfxVector3 position;
    std::memcpy(&position, vertex + positionAt, sizeof position);
    float w[4] = {1, 0, 0, 0};
    float last = 1.0f;
    for (std::uint32_t k = 0; k < weights && k < 3; ++k) {
      std::memcpy(&w[k], vertex + weightAt + 4 * k, 4);
      last -= w[k];
    }
    if (weights > 0) w[weights < 3 ? weights : 3] = last;
    unsigned char index[4] = {0, 1, 2, 3};
    if (hasIndices) std::memcpy(index, vertex + indexAt, 4);
    GfxVector3 sum{0, 0, 0};
    const std::uint32_t influences = weights > 0 ? (weights < 3 ? weights : 3) + 1 : 1;
    for (std::uint32_t k = 0; k < influences; ++k) {
      if (w[k] == 0.0f) continue;
      const GfxMatrix identity = Identity();
      const GfxMatrix& m = index[k] < mPalette.size() ? mPalette[index[k]] : identity;
      GfxVector4 p;
      Vec3Transform(&p, &position, &m);
      sum.x += w[k] * p.x;
      sum.y += w[k] * p.y;
      sum.z += w[k] * p.z;
    }
    out->push_back(sum);
  }
}

void cSkinnedModel::SkinOnCpu() {
  const cGScene* scene = mModel->GetScene();
  const GSceneNode* node = mModel->GetNode();
  const cGScene::VertexData& data = scene->Vertices(node->vertexBuffer);
  if (data.format < 0) return;  // declared formats draw unskinned here
  const std::uint32_t fvf = static_cast<std::uint32_t>(data.format);
  const std::uint32_t positionPart = FvfVertexSize(fvf & (D3DFVF_POSITION_MASK | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR));
  const std::uint32_t plainFvf = (fvf & ~(D3DFVF_POSITION_MASK | D3DFVF_LASTBETA_UBYTE4 | D3DFVF_LASTBETA_D3DCOLOR)) | D3DFVF_XYZ;
  const std::uint32_t rest = data.stride - positionPart;
  const std::uint32_t stride = 12 + rest;
  std::vector<GfxVector3> positions;
  SkinPositions(&positions);
  mCpuVertices.resize(positions.size() * stride);
  for (std::size_t j = 0; j < positions.size(); ++j) {
    const unsigned char* source = data.bytes.data() + (node->vertices.first + j) * data.stride;
    std::memcpy(&mCpuVertices[j * stride], &positions[j], 12);
    std::memcpy(&mCpuVertices[j * stride + 12], source + positionPart, rest);
  }
  mModel->SetReplacementVertices(&mCpuVertices, plainFvf, stride);
}

void cSkinnedModel::BeforeDraw(const void*) {
  Device* device = CurrentDevice();
  if (!device) return;
  const cGScene::VertexData& data = mModel->GetScene()->Vertices(mModel->GetNode()->vertexBuffer);
  DeviceCaps caps;
  device->GetDeviceCaps(&caps);
  const std::uint32_t position = data.format >= 0 ? (static_cast<std::uint32_t>(data.format) & D3DFVF_POSITION_MASK) : 0;
  const bool blendFormat = position >= D3DFVF_XYZB1 && position <= D3DFVF_XYZB5 &&
                           (static_cast<std::uint32_t>(data.format) & D3DFVF_LASTBETA_UBYTE4);
  mBlending = !gForceCpuSkinning && blendFormat && caps.maxVertexBlendMatrixIndex + 1 >= mPalette.size();
  if (!mBlending) {
    SkinOnCpu();
    return;
  }
  mModel->SetReplacementVertices(nullptr, 0, 0);
  device->GetTransform(D3DTS_WORLD, &mSavedWorld);
  const std::uint32_t weights = (position - D3DFVF_XYZB1) / 2;  // the last beta holds the indices
  device->SetRenderState(D3DRS_VERTEXBLEND, weights);
  device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 1);
  for (std::uint32_t i = 0; i < mPalette.size(); ++i) {
    GfxMatrix blend;
    MatrixMultiply(&blend, &mPalette[i], &mSavedWorld);
    device->SetTransform(WorldMatrixState(i), &blend);
  }
}

void cSkinnedModel::AfterDraw() {
  if (!mBlending) return;
  Device* device = CurrentDevice();
  if (!device) return;
  device->SetRenderState(D3DRS_VERTEXBLEND, D3DVBF_DISABLE);
  device->SetRenderState(D3DRS_INDEXEDVERTEXBLENDENABLE, 0);
  device->SetTransform(D3DTS_WORLD, &mSavedWorld);
  mBlending = false;
}
