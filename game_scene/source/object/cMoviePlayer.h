// The "movie_player" object type: a model showing a movie (its visual, cMovieRenderer),
// the movie's sound on a voice, a timed subtitle line on the descendant marked "subtitle"
// (a "text" object) and a "skip" control that shows itself after three seconds.
// The movie plays while one of the animations its description declares plays.
#pragma once

#include <string>
#include <vector>

#include "game_scene/source/object/cGameObject.h"

class cMovieRenderer;

class cMoviePlayer : public cGameObject {
 public:
  struct cSubtitle {
    float start;  // seconds
    float end;
    std::u16string title;
  };
  // Seconds before the skip control shows and takes clicks.
  static constexpr float kSkipHintDelay = 3.0f;

  cMoviePlayer(cNameId name, cGameObject* parent);
  ~cMoviePlayer() override;

  // Finds the "subtitle" and "skip" descendants.
  void OnLoaded() override { BindChildren(); }
  cNameId GetTypeId() const override;
  void Update(float dt) override;

  void BindChildren();
  // The "video" property: the movie's resource name; empty keeps the movie.
  void SetVideo(const std::string& name);
  void ResetSkipHint();

  cMovieRenderer* GetRenderer() const { return mRenderer; }
  const std::vector<cSubtitle>& GetSubtitles() const { return mSubtitles; }
  cGameObject* GetSubtitleText() const { return mSubtitleText; }
  bool IsHintShown() const { return mHintShown; }
  float GetSubtitleAlpha() const { return mAlpha; }

 private:
  void SetVideoProperty(const std::string* name) { SetVideo(*name); }
  void OnStartPlay(cGameObject*) { ResetSkipHint(); }
  void OnSkipClick(cGameObject*);
  void ShowSubtitle(float t);

  cMovieRenderer* mRenderer;  // owned as the visual
  cGameObject* mSubtitleText = nullptr;
  std::vector<cSubtitle> mSubtitles;
  float mElapsed = 0.0f;
  bool mHintShown = false;
  float mAlpha = 0.0f;
};

// The ids of "movie_player" and "ogv", interned once.
cNameId GetMoviePlayerTypeId();
// Builds the YUV tables, registers the "ogv" resource type and extension and the
// "movie_player" object type.
void RegisterMoviePlayer();
