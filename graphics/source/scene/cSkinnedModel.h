// The instance of a skinned node: a copy of the bone tree, one track per clip, the
// active tracks blended by weight, and the palette of bone matrices that drives indexed
// vertex blending (three weights) on the device, or CPU skinning where the device cannot.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "graphics/source/scene/cAnimationMixer.h"
#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelBone.h"
#include "graphics/source/scene/cModelInstance.h"
#include "platform/gfx/gfx_math.h"

class cSkinnedModel : public cModelInstance, public cAnimationMixer {
 public:
  explicit cSkinnedModel(cModelRef* model);
  ~cSkinnedModel() override;

  void Update(float dt) override;
  void Play(cNameId clip) override;
  void Stop() override { OnStopHook(); }
  void Resume() override { OnResumeHook(); }
  void Pause() override { StopLayer(0); }
  void SetTime(float) override {}
  void BeforeDraw(const void* techniqueTable) override;
  void AfterDraw() override;

  bool IsLayerPlaying(std::uint32_t layer) const override;
  float GetLayerLength(std::uint32_t layer) const override;
  const platform::GfxMatrix* GetBoneMatrix(cNameId bone) const override;
  void PlayOnLayer(std::uint32_t layer, cNameId clip, const cAnimationTrack::Parameters& parameters) override;
  void StopLayer(std::uint32_t layer) override;

  const std::vector<platform::GfxMatrix>& GetPalette() const { return mPalette; }
  cAnimationTrack* FindTrack(cNameId clip) const;
  const std::vector<cAnimationTrack*>& GetActiveTracks() const { return mActive; }
  // The node's vertex positions skinned by the palette (model space), one per vertex.
  void SkinPositions(std::vector<platform::GfxVector3>* out) const;

  // Process-wide: skin on the CPU even where the device blends (tests compare both).
  static void SetForceCpuSkinning(bool force);

  // Where a skinned vertex keeps its position, weights (floats), bone indices (bytes, or
  // a colour's bytes) and normal; not usable when the format lacks a 12-byte position or
  // holds weights or indices of other types.
  struct SkinFormat {
    bool usable = false;
    std::uint32_t position = 0;
    std::uint32_t weights = 0, weightCount = 0;
    std::uint32_t indices = 0;
    bool hasIndices = false, colorIndices = false;
    std::uint32_t normal = 0;
    bool hasNormal = false;
  };
  static SkinFormat FormatOf(const cGScene::VertexData& data);

 private:
  void SkinVertex(const unsigned char* vertex, platform::GfxVector3* position, platform::GfxVector3* normal) const;
  void BuildBones(std::vector<cModelBone>& out, const GSceneRange& range, const platform::GfxMatrix* parent);
  void ComputeWorld(std::vector<cModelBone>& bones, const platform::GfxMatrix& parent);
  void BindPalette(std::vector<cModelBone>& bones);
  void ClearAccumulators(std::vector<cModelBone>& bones);
  // Writes the CPU-skinned vertices that the model draws instead of its own.
  void SkinOnCpu();

  const GSceneSkeleton* mSkeleton = nullptr;
  const GSceneSkinBone* mFirstSkin = nullptr;
  const GSceneSkinBone* mEndSkin = nullptr;
  std::vector<cModelBone> mRoots;
  std::vector<platform::GfxMatrix> mPalette;
  std::vector<const platform::GfxMatrix*> mBoneWorlds;  // per skin bone, null where no bone
  std::vector<const bool*> mBoneDirty;
  std::map<cNameId, std::unique_ptr<cAnimationTrack>> mTracks;
  std::vector<cAnimationTrack*> mActive;
  std::vector<unsigned char> mCpuVertices;
  std::vector<platform::GfxMatrix> mSkinnedPalette;  // the palette mCpuVertices were skinned with
  bool mCpuSkinned = false;
  platform::GfxMatrix mSavedWorld;
  SkinFormat mFormat;
  bool mBlending = false;
};
