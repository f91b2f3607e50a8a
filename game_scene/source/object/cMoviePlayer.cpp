/*
 * Builds the player around a renderer that is both its visual and an entry in its animation
 * controller, so the movie starts and stops through that controller. Choosing a video hands the
 * name to the renderer and reads the matching subtitle table. Each update advances the skip delay
 * and picks the subtitle for the renderer's movie time. The subtitle object has to be bound before
 * a video is chosen, because the table is not read without one.
 */
#include "game_scene/source/object/cMoviePlayer.h"

#include <algorithm>

#include "basic/source/PropertyText.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cTextKey.h"
#include "basic/source/xml/cXmlNode.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cMovieRenderer.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cXmlResource.h"
#include "video/source/cVideoResource.h"

namespace {

const cNameId& ShowId() {
  static const cNameId id("show");
  return id;
}

cGameObject* CreateMoviePlayer(const cSceneDescription* description, cGameObject* parent) {
  return description ? new cMoviePlayer(description->name, parent) : nullptr;
}

}  // namespace

cNameId GetMoviePlayerTypeId() {
  static const cNameId id("movie_player");
  return id;
}

void RegisterMoviePlayer() {
  RegisterVideoResource();
  cGameScene::Instance()->GetCreators()[GetMoviePlayerTypeId()] = &CreateMoviePlayer;
}

cMoviePlayer::cMoviePlayer(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  mRenderer = new cMovieRenderer(this);
  SetVisual(mRenderer);
  GetProperties().AddStringProperty(cNameId("video"), this, nullptr, &cMoviePlayer::SetVideoProperty);
  // The renderer fires this event from Play when its model has an instance, so each such start
  // begins the wait for the skip hint again.
  Connect(cNameId("onStartPlay"), MakeDelegate(this, &cMoviePlayer::OnStartPlay));
  ResetSkipHint();
}

cMoviePlayer::~cMoviePlayer() = default;

cNameId cMoviePlayer::GetTypeId() const { return GetMoviePlayerTypeId(); }

void cMoviePlayer::BindChildren() {
  static const cNameId kText("text");
  cGameObject* subtitle = FindDescendantByMarker("subtitle");
  // Another object type leaves the pointer null, since SetVideo and ShowSubtitle write the "text"
  // property through it.
  mSubtitleText = subtitle && subtitle->GetTypeId() == kText ? subtitle : nullptr;
  if (cGameObject* skip = FindDescendantByMarker("skip"))
    skip->Connect(cNameId("on_click"), MakeDelegate(this, &cMoviePlayer::OnSkipClick));
}

void cMoviePlayer::ResetSkipHint() {
  mElapsed = 0.0f;
  mHintShown = false;
  // The hint's animation starts over, stopped.
  GetAnimationController().Play(ShowId());
  GetAnimationController().Stop(ShowId());
}

// Clicks before the delay has passed are ignored. Afterwards StopAll reaches the renderer through
// the controller, which stops the movie too.
void cMoviePlayer::OnSkipClick(cGameObject*) {
  if (mHintShown) GetAnimationController().StopAll();
}

// An empty name still drops the old lines and restarts the hint.
void cMoviePlayer::SetVideo(const std::string& name) {
  mSubtitles.clear();
  ResetSkipHint();
  if (name.empty()) return;
  mRenderer->SetVideo(name);
  if (!mSubtitleText) return;
  static const cNameId kTextProperty("text");
  mSubtitleText->GetProperties().Get(kTextProperty).SetString("");

  cResourcePtr<cXmlResource> table;
  table.SetByName(name + "_subtitle");
  const cXmlNode* root = table ? table->GetRoot() : nullptr;
  if (!root) return;
  static const cNameId kStart("start"), kEnd("end"), kTitle("title");
  // Entries keep the table's order, which decides between overlapping lines. A missing start or
  // end reads as 0, and a missing title leaves the text empty.
  for (const cXmlNode* entry = root->GetFirstChild(); entry; entry = entry->GetNext()) {
    const cXmlNode* start = entry->FindAttribute(kStart);
    const cXmlNode* end = entry->FindAttribute(kEnd);
    const cXmlNode* title = entry->FindAttribute(kTitle);
    cSubtitle subtitle;
    // Times read in the "C" locale whatever the environment.
    subtitle.start = start ? static_cast<float>(ParsePropertyDouble(start->GetText())) : 0.0f;
    subtitle.end = end ? static_cast<float>(ParsePropertyDouble(end->GetText())) : 0.0f;
    if (title) subtitle.title = cTextManager::Instance()->GetText(cTextKey(title->GetText()));
    mSubtitles.push_back(std::move(subtitle));
  }
}

void cMoviePlayer::Update(float dt) {
  cGameObject::Update(dt);
  if (!mHintShown) {
    mElapsed += dt;
    if (mElapsed >= kSkipHintDelay) {
      mHintShown = true;
      GetAnimationController().Play(ShowId());
      // The game hides the cursor for a movie; the hint is to be clicked.
      cCursor::Instance()->Show(true);
    }
  }
  if (mSubtitleText) ShowSubtitle(mRenderer->GetTime());
}

void cMoviePlayer::ShowSubtitle(float t) {
  for (const cSubtitle& subtitle : mSubtitles) {
    if (t < subtitle.start || t > subtitle.end) continue;
    // Half a second to fade in and out.
    float alpha = 1.0f;
    if (t - subtitle.start <= 0.5f)
      alpha = std::clamp((t - subtitle.start) * 2.0f, 0.0f, 1.0f);
    else if (subtitle.end - t <= 0.5f)
      alpha = std::clamp((subtitle.end - t) * 2.0f, 0.0f, 1.0f);
    mAlpha = alpha;
    static const cNameId kTextProperty("text");
    mSubtitleText->GetProperties().Get(kTextProperty).SetString(WideToUtf8String(subtitle.title));
    mSubtitleText->SetColor(cColor(1.0f, 1.0f, 1.0f, alpha));
    return;
  }
}
