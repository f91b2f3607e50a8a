// Taps in the options window of the whole program, as a touch screen gives them: the
// pointer jumps to the place with the press and stays there after the release. Each tap
// acts on what it lands on, whatever the tap before (on a slider) left under the pointer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "game_scene/source/object/cSlider.h"
#include "sound/source/dsound/cSnd.h"
#include "support/TempFolder.h"

namespace {

const char kOptions[] = "main_menu\\window_options";

cGameObject* Part(const std::string& name) { return GameSession::Find(std::string(kOptions) + "\\" + name); }

bool Checked(const std::string& box) {
  cGameObject* object = Part(box);
  bool checked = false;
  if (object) object->GetProperties().Get("check")->GetBool(&checked);
  return checked;
}

float MusicVolume() { return cSnd::Instance()->GetMusic().GetVolume(); }
float EffectsVolume() { return cSnd::Instance()->GetEffects().GetVolume(); }

// Where on its track a tap gives the slider that share of its range (scene units).
bool SliderPoint(cSlider* slider, float share, float* x, float* y) {
  cGameObject* thumb = slider ? slider->GetThumb() : nullptr;
  if (!thumb) return false;
  const cBox& track = slider->GetCollisionShape().localBounds;
  const cBox& knob = thumb->GetCollisionShape().localBounds;
  const cMatrix& world = slider->GetWorldMatrix();
  const float travel = (track.max.x - track.min.x) - (knob.max.x - knob.min.x);
  *x = world.m[3][0] + track.min.x + knob.max.x + share * travel;
  *y = world.m[3][1];
  return true;
}

// The pointer there with the press in one frame, the release the next; the pointer stays.
void Tap(GameSession& session, const std::string& what, std::function<bool(float*, float*)> place) {
  session.Do([what, place]() {
    float x = 0, y = 0;
    ASSERT_TRUE(place(&x, &y)) << what;
    GameSession::PlacePointer(x, y);
    GameSession::SetLeftButton(true);
  });
  session.Do([]() { GameSession::SetLeftButton(false); });
  session.Frames(6);
}

void TapSlider(GameSession& session, const std::string& name, float share) {
  Tap(session, name, [name, share](float* x, float* y) {
    return SliderPoint(dynamic_cast<cSlider*>(Part(name)), share, x, y);
  });
}

void TapPart(GameSession& session, const std::string& name) {
  Tap(session, name, [name](float* x, float* y) {
    cGameObject* part = Part(name);
    if (!part) return false;
    const cBox& bounds = part->GetWorldBounds();
    *x = (bounds.min.x + bounds.max.x) * 0.5f;
    *y = (bounds.min.y + bounds.max.y) * 0.5f;
    return !bounds.IsEmpty();
  });
}

void OpenOptions(GameSession& session) {
  session.ClickObject("main_menu\\option");
  session.WaitUntil("the options", []() { return GameSession::IsOpenWindow(kOptions); }, 120);
}

// After each tap on the music slider, a tap on another control: each check box twice
// (so that OK changes no mode), the other slider, OK; then again with Cancel.
TEST(OptionsTapSession, EachTapAfterASliderTapActsOnWhatItLandsOn) {
  GameSession session;
  session.NameFirstProfile(u"Tester");
  OpenOptions(session);
  std::vector<std::string> faults;
  auto expect = [&faults, &session](const std::string& what, std::function<bool()> holds) {
    session.Do([&faults, what, holds]() {
      if (!holds()) faults.push_back(what);
    });
  };
  float share = 0.655f;
  for (const char* box : {"cursor", "low_quality", "widescreen", "fullscreen", "cursor", "low_quality", "widescreen",
                          "fullscreen"}) {
    share = share > 0.5f ? 0.355f : 0.655f;
    TapSlider(session, "music", share);
    const int music = static_cast<int>(share * 100.0f);
    expect(std::string("the music at the tap before ") + box,
           [music]() { return static_cast<int>(MusicVolume() * 100.0f + 0.5f) == music; });
    auto before = std::make_shared<bool>(false);
    session.Do([before, box]() { *before = Checked(box); });
    TapPart(session, box);
    expect(std::string("the tap on ") + box + " checks it",
           [before, box]() { return Checked(box) != *before; });
    expect(std::string("the music after the tap on ") + box,
           [music]() { return static_cast<int>(MusicVolume() * 100.0f + 0.5f) == music; });
  }
  TapSlider(session, "music", 0.655f);
  TapSlider(session, "sound", 0.305f);
  expect("the sound slider's tap sets the effects", []() { return static_cast<int>(EffectsVolume() * 100.0f + 0.5f) == 30; });
  expect("the music after the sound slider's tap", []() { return static_cast<int>(MusicVolume() * 100.0f + 0.5f) == 65; });
  TapSlider(session, "music", 0.655f);
  TapPart(session, "ok");
  session.WaitUntil("the options closed by OK", []() { return !GameSession::IsOpenWindow(kOptions); }, 60);
  expect("the music after OK", []() { return static_cast<int>(MusicVolume() * 100.0f + 0.5f) == 65; });
  std::string saved;
  session.Do([&saved, &session]() {
    saved = ReadFileText(session.DataRoot() + "Nimbrel/Kelvarin_OskamereWQ/config.xml");
  });

  OpenOptions(session);
  TapSlider(session, "music", 0.205f);
  TapPart(session, "cancel");
  session.WaitUntil("the options closed by Cancel", []() { return !GameSession::IsOpenWindow(kOptions); }, 60);
  expect("the music back after Cancel", []() { return static_cast<int>(MusicVolume() * 100.0f + 0.5f) == 65; });
  session.QuitFromTheMainMenu();
  session.Run("", 6000);
  EXPECT_EQ(session.Failure(), "steps left when the program ended") << session.LogText();
  std::string all;
  for (const std::string& fault : faults) all += fault + "\n";
  EXPECT_EQ(all, "");
  EXPECT_NE(saved.find("<music.volume value=\"0.650000\"/>"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<sound.volume value=\"0.300000\"/>"), std::string::npos) << saved;
}

}  // namespace
