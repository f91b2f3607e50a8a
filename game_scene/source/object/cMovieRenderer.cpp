/*
 * Ties one model and one movie playback to the owner's properties and animation controller. The
 * model and the video may be set in either order: each setter puts the playback's texture into
 * slot 0 of the first subset when that slot exists. Play, Stop and Update drive the playback and,
 * where there is one, the model's own instance. The owner has to outlive this object, whose
 * destructor takes back the pointers given out.
 */
#include "game_scene/source/object/cMovieRenderer.h"

#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cNameIdPairProperty.h"
#include "game_scene/source/object/cNameIdProperty.h"
#include "graphics/source/scene/cModelInstance.h"
#include "video/source/cVideoSource.h"

namespace {
const cNameId* PropertyNames() {
  static const cNameId names[2] = {cNameId("model"), cNameId("shader")};
  return names;
}
}  // namespace

cMovieRenderer::cMovieRenderer(cGameObject* owner) : mOwner(owner) {
  const cNameId* names = PropertyNames();
  cPropertyMap& map = mOwner->GetProperties();
  map.Set(names[0], cPropertyRef(new cNameIdPairProperty<cMovieRenderer>(this, &cMovieRenderer::SetModel)));
  map.Set(names[1], cPropertyRef(new cNameIdProperty<cMovieRenderer>(this, &cMovieRenderer::SetShader)));
  // Kept so the destructor can tell its own accessors from ones declared later under the same
  // names.
  for (int i = 0; i < 2; ++i) mDeclared[i] = map.Get(names[i]).Get();
  mOwner->GetAnimationController().Add(this);
}

// The accessors, the controller entry and the collision shape can all point into this object. A
// slot is cleared only while it still holds the accessor made here, so a later declaration
// survives.
cMovieRenderer::~cMovieRenderer() {
  mOwner->GetAnimationController().Remove(this);
  const cNameId* names = PropertyNames();
  cPropertyMap& map = mOwner->GetProperties();
  for (int i = 0; i < 2; ++i)
    if (map.Has(names[i]) && map.Get(names[i]).Get() == mDeclared[i]) map.Set(names[i], cPropertyRef());
  cCollisionShape& shape = mOwner->GetCollisionShape();
  if (shape.model == &mModel) shape.model = nullptr;
}

void cMovieRenderer::SetModel(const cNameIdPair& sceneAndNode) {
  mModel.SetModel(sceneAndNode);
  const GSceneNode* node = mModel.GetNode();
  cCollisionShape& shape = mOwner->GetCollisionShape();
  // A collision mesh takes precedence. Otherwise the node's box, stored as minimum x, y, z and
  // then maximum x, y, z, becomes the local bounds, and the stale flag marks the bounds derived
  // from the old one.
  if (node && !shape.mesh) {
    shape.localBounds =
        cBox(cVector3(node->box[0], node->box[1], node->box[2]), cVector3(node->box[3], node->box[4], node->box[5]));
    shape.model = &mModel;
    mOwner->GetTransform().stale |= cTransform::kBoundsStale;
  }
  // A model set after the movie shows the movie too.
  const auto& subsets = mModel.GetSubsets();
  if (mPlayback.GetTexture() && !subsets.empty() && !subsets.front()->textures.empty())
    subsets.front()->textures[0] = mPlayback.GetTexture();
}

void cMovieRenderer::SetShader(cNameId id) {
  static const cNameId kDefault("default");
  if (id == kDefault) return;
  mShader.Set(id);
}

void cMovieRenderer::SetVideo(const std::string& name) {
  mPlayback.SelectStream(cNameId(name));
  // Always the new texture, none included: the old one is gone.
  const auto& subsets = mModel.GetSubsets();
  if (!subsets.empty() && !subsets.front()->textures.empty()) subsets.front()->textures[0] = mPlayback.GetTexture();
}

void cMovieRenderer::Draw() {
  if (mModel.GetNode()) mPlayback.Draw(mModel, mOwner->GetEffectiveColor());
}

// Only the playing bit can be set in the state, so a mask of kPlaying | kLooping gives false even
// while the movie has more.
bool cMovieRenderer::TestFlags(std::uint32_t mask) const {
  cVideoSource* video = mPlayback.GetVideo();
  if (!video || !mPlayback.HasDemuxer()) return false;
  std::uint32_t state = video->HasMore(mPlayback.GetCursor()) ? kPlaying : 0;
  return (state & mask) == mask;
}

float cMovieRenderer::GetTime() const {
  cVideoSource* video = mPlayback.GetVideo();
  return video ? video->GetTime(mPlayback.GetCursor()) : 0.0f;
}

float cMovieRenderer::GetSpeed(cNameId id) const {
  auto found = mPlayback.GetAnimations().find(id);
  return found == mPlayback.GetAnimations().end() ? 0.0f : found->second;
}

// Indexing adds a missing id, and the stored 1 is what GetSpeed then returns for it.
void cMovieRenderer::SetSpeed(cNameId id, float) { mPlayback.GetAnimations()[id] = 1.0f; }

void cMovieRenderer::Play(cNameId id) {
  mPlayback.Play(id);
  if (cModelInstance* instance = mModel.GetInstance()) {
    instance->Play(id);
    static const cNameId kOnStartPlay("onStartPlay");
    mOwner->FireEvent(kOnStartPlay);
  }
}

void cMovieRenderer::Resume() {
  if (cModelInstance* instance = mModel.GetInstance()) instance->Resume();
}

void cMovieRenderer::Stop() {
  mPlayback.Stop();
  if (cModelInstance* instance = mModel.GetInstance()) instance->Pause();
}

// The model's instance advances only while it is playing; the playback gets dt regardless.
void cMovieRenderer::Update(float dt) {
  cModelInstance* instance = mModel.GetInstance();
  if (instance && (instance->GetFlags() & cModelInstance::kPlaying)) instance->Update(dt);
  mPlayback.Update(dt);
}
