// The visual of a movie player: draws its model textured with the current movie frame,
// and, as an animatable of the player's animation controller, starts, advances and stops
// the movie, so the movie plays while an animation of the player plays. Declares "model"
// and "shader" on the player's properties. Owned by the player (its visual).
#pragma once

#include <string>

#include "basic/source/win32/cNameIdPair.h"
#include "game_scene/source/object/cAnimatable.h"
#include "game_scene/source/object/cMoviePlayback.h"
#include "game_scene/source/object/cVisual.h"
#include "graphics/source/directx/ShaderHandle.h"
#include "graphics/source/scene/cModelRefEx.h"

class cGameObject;
class cPropertyAccessor;

class cMovieRenderer : public cVisual, public cAnimatable {
 public:
  explicit cMovieRenderer(cGameObject* owner);
  ~cMovieRenderer() override;
  cMovieRenderer(const cMovieRenderer&) = delete;
  cMovieRenderer& operator=(const cMovieRenderer&) = delete;

  // cVisual
  cAnimatable* GetAnimatable() override { return this; }
  // None: the model shows the movie, not a texture of its own.
  cModelRef* GetModel() override { return nullptr; }
  void Draw() override;
  // Ignored for "default"; otherwise the "geffect" resource of that id.
  void SetShader(cNameId id);
  // Textures come from the movie only.
  void SetTexture(std::uint32_t, cDirectGraphicsTexture*) {}

  void SetModel(const cNameIdPair& sceneAndNode);
  // Selects the movie and puts its texture into the model's first texture slot.
  void SetVideo(const std::string& name);

  // cAnimatable
  cNameId GetCurrentId() const override { return mPlayback.GetCurrentId(); }
  bool TestFlags(std::uint32_t mask) const override;
  // The movie's display time in seconds.
  float GetTime() const override;
  float GetSpeed(cNameId id) const override;
  float GetDuration() const override { return 0.0f; }
  // Declares the id as one that starts the movie, whatever the speed.
  void SetSpeed(cNameId id, float value) override;
  void SetLoop(cNameId, bool) override {}
  void SetTime(float) override {}
  void SetPosition(float) override {}
  void SetReverse(bool) override {}
  void Play(cNameId id) override;
  void Resume() override;
  void Stop() override;
  void Update(float dt) override;

  cMoviePlayback& GetPlayback() { return mPlayback; }
  cModelRefEx& GetModelRef() { return mModel; }
  const ShaderHandle& GetShader() const { return mShader; }

 private:
  cGameObject* mOwner;
  cModelRefEx mModel;
  ShaderHandle mShader;
  // mutable: the animatable's questions are const, the cursor lookup is not.
  mutable cMoviePlayback mPlayback;
  const cPropertyAccessor* mDeclared[2] = {};
};
