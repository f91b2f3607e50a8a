/*
 * Drives plain, check and radio buttons frame by frame with a simulated cursor and left mouse
 * button, then compares their states, the events they fired and whether they consumed the input. A
 * test makes a button, calls OnLoaded to bring it out of its initial state, connects watchers and
 * feeds it frames; the watchers add labels to one shared list, which is compared as a single
 * string, so the order of events is tested too. That list keeps growing until a test clears it.
 * The sound tests build on the same fixture and add a sound service and a small pack, which have
 * to outlive the buttons.
 */
#include <gtest/gtest.h>

#include "game_scene/ControlTestSupport.h"
#include "game_scene/source/object/cButton.h"
#include "game_scene/source/object/cButtonAnim.h"
#include "game_scene/source/object/cButtonCheck.h"
#include "game_scene/source/object/cButtonRadio.h"
#include "game_scene/source/object/cSceneDescription.h"
#include "platform/audio/audio.h"
#include "resource_man/source/cResourceManager.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "support/TempFolder.h"

namespace {

class Buttons : public ControlTest {
 protected:
  cButton* LoadedButton(const char* name, float x) {
    cButton* button = Make<cButton>(name, x, 100, 100, 50);
    button->OnLoaded();
    // e + 3 skips "on_", so "on_mouse_down" is noted as "mouse_down". The watchers are connected
    // after OnLoaded, so nothing fired while loading gets into the list.
    for (const char* e : {"on_click", "on_select", "on_mouse_down", "on_mouse_up"}) Watch(button, e, e + 3);
    return button;
  }
  // Serves both check and radio buttons. The labels carry the button's name, as in "a2:check",
  // because several buttons write to the same list. Without a parent given, null is passed on to
  // Make.
  template <typename T>
  T* LoadedCheck(const char* name, float x, cGameObject* parent = nullptr) {
    T* button = Make<T>(name, x, 100, 50, 50, parent);
    button->OnLoaded();
    Watch(button, "on_check", std::string(name) + ":check");
    Watch(button, "on_click", std::string(name) + ":click");
    return button;
  }
};

// Cursor over (x 100) or off (x 400) the button, left button down or up, frame by frame.
struct Step {
  bool over;
  bool down;
};
struct PressCase {
  const char* name;
  std::vector<Step> steps;
  const char* events;
  // The state as a number: the cases that end with a release or with the cursor off the button
  // expect 1, and the one that ends with the cursor resting over it expects 2.
  int finalState;
  // Counted from 0, so 2 means the third step.
  int clickFrame;  // the frame whose input is consumed; -1 for none
};

// A release clicks when the button was still pushed at the end of the frame before, wherever the
// cursor is by then. That is why leaving and releasing in one frame clicks, while one held frame
// outside cancels the press for good: coming back only selects again. "mouse_up" follows any
// release, even one that began and ended elsewhere.
TEST_F(Buttons, PressMoveAndReleaseSequences) {
  const PressCase cases[] = {
      {"moving off while held gives no click",
       {{true, false}, {true, true}, {false, true}, {false, false}}, "select mouse_down mouse_up", 1, -1},
      {"leaving and releasing in one frame still clicks",
       {{true, false}, {true, true}, {false, false}}, "select mouse_down click mouse_up", 1, 2},
      {"coming back before the release gives no click",
       {{true, false}, {true, true}, {false, true}, {true, true}, {true, false}},
       "select mouse_down select mouse_up", 1, -1},
      {"after a click the next frame enters again",
       {{true, false}, {true, true}, {true, false}, {true, false}}, "select mouse_down click mouse_up select", 2, 2},
      {"a press elsewhere then released over it is no click",
       {{false, true}, {true, true}, {true, false}}, "select mouse_up", 1, -1},
      {"releases elsewhere still fire mouse_up",
       {{false, true}, {false, false}}, "mouse_up", 1, -1},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    cButton* button = LoadedButton("button", 100);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      // The button spans x 50 to 150, so 100 is over it and 400 well off. Frame returns one flag
      // for each control handed to it, and [0] is this button's.
      const bool consumed = Frame(c.steps[i].down, c.steps[i].over ? 100.0f : 400.0f, 100.0f, {button})[0];
      // The cast keeps the comparison signed; -1 then matches no frame, and every frame must go
      // unconsumed.
      EXPECT_EQ(consumed, static_cast<int>(i) == c.clickFrame) << "frame " << i;
    }
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(button->GetState(), c.finalState);
    // An empty frame with the cursor away and the button up separates the cases, so the next one
    // does not start from this one's last input.
    Frame(false, 400, 100, {});
    delete button;
  }
}

TEST_F(Buttons, StatesFollowTheCursorAndTheButton) {
  cButton* button = Make<cButton>("button", 100, 100, 100, 50);
  EXPECT_EQ(button->GetState(), cButtonBase::kStateNone);
  button->OnLoaded();
  EXPECT_EQ(button->GetState(), cButtonBase::kStateNormal);
  Frame(false, 100, 100, {button});
  EXPECT_EQ(button->GetState(), cButtonBase::kStateOver);
  Frame(true, 100, 100, {button});
  EXPECT_EQ(button->GetState(), cButtonBase::kStatePushed);
  // The bounds are 100 x 50 around (100, 100).
  Frame(true, 149, 124, {button});
  EXPECT_EQ(button->GetState(), cButtonBase::kStatePushed);
  // A height of 50 around y 100 ends at 125, so 126 is just outside while 124 was still inside.
  // The mouse button is held all along: leaving alone takes the pushed state away.
  Frame(true, 100, 126, {button});
  EXPECT_EQ(button->GetState(), cButtonBase::kStateNormal);
}

TEST_F(Buttons, ClickWithoutHandlerIsNotConsumed) {
  // Made without LoadedButton, whose watchers would count as handlers. The release still ends the
  // pushed state, but with nobody connected to the click the input stays free for others.
  cButton* button = Make<cButton>("button", 100, 100, 100, 50);
  button->OnLoaded();
  Frame(true, 100, 100, {button});
  EXPECT_FALSE(Frame(false, 100, 100, {button})[0]);
  EXPECT_EQ(button->GetState(), cButtonBase::kStateNormal);
  EXPECT_EQ(button->GetTypeId(), cNameId("object"));
  EXPECT_EQ(button->GetClassTypeId(), cNameId("button"));
}

TEST_F(Buttons, DisabledButtonGetsNoInputUntilEnabled) {
  cButton* button = LoadedButton("button", 100);
  button->SetEnabled(false);
  EXPECT_EQ(button->GetState(), cButtonBase::kStateDisabled);
  // The scene's walk skips it, wherever the cursor is.
  for (bool down : {false, true, false}) {
    // The injected button reaches the controls only through the input's Update, so this order has
    // to stay: inject, update, point, then let the scene hand out the input.
    platform::InjectMouseButton(0, down);
    input->Update(0.016f);
    PointAt(100, 100);
    scene->ProcessInput();
  }
  EXPECT_EQ(Events(), "");
  EXPECT_EQ(button->GetState(), cButtonBase::kStateDisabled);
  button->SetEnabled(true);
  EXPECT_EQ(button->GetState(), cButtonBase::kStateNormal);

  // A description's cleared "enabled" flag loads it disabled.
  cSceneDescription description;
  description.name = cNameId("off");
  description.type = cNameId("button");
  // Only the visible flag is set, which leaves "enabled" cleared.
  description.flags = cSceneDescription::kVisible;
  cSceneDescription parent;
  parent.children.push_back(description);
  auto* holder = new cGameObject(cNameId("holder"), scene->GetRoot());
  holder->ApplyDescription(&parent);
  // The cast is valid because the description's type "button" makes the child a cButton.
  auto* loaded = static_cast<cButton*>(holder->FindChild("off"));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->GetState(), cButtonBase::kStateDisabled);
}

TEST_F(Buttons, HandlerThatDeletesItsButtonLeavesTheRestOfTheFrameSafe) {
  cButton* button = LoadedButton("button", 100);
  struct Deleter {
    // DeleteLater only notes the object; it goes in the scene's next Update. Deleting it right
    // here would pull the button away while its own input code is still running.
    void OnClick(cGameObject* object) { cGameScene::Instance()->DeleteLater(object); }
  } deleter;
  // This takes the place of the watcher on "on_click", which is why "click" is absent from the
  // events expected below.
  button->Connect(cNameId("on_click"), MakeDelegate(&deleter, &Deleter::OnClick));
  Frame(true, 100, 100, {button});
  EXPECT_TRUE(Frame(false, 100, 100, {button})[0]);
  // Still alive for the rest of the frame: the state change and "on_mouse_up" ran on it.
  EXPECT_EQ(button->GetState(), cButtonBase::kStateNormal);
  EXPECT_EQ(Events(), "select mouse_down mouse_up");
  scene->Update(0.016f);
  // The pointer is no longer valid after the Update, so the button is looked up by name.
  EXPECT_EQ(scene->GetRoot()->FindChild("button"), nullptr);
}

TEST_F(Buttons, CheckTogglesAndFiresCheckThenClick) {
  auto* check = LoadedCheck<cButtonCheck>("box", 100);
  Frame(true, 100, 100, {check});
  Frame(false, 100, 100, {check});
  EXPECT_TRUE(check->GetChecked());
  // The new value is set and announced before the click, so a click handler already reads the
  // toggled state.
  EXPECT_EQ(Events(), "box:check box:click");
  EXPECT_EQ(check->GetProperties().Get("check").ToString(), "true");

  events.clear();
  // Setting the value it has still fires.
  check->GetProperties().Get("check").SetString("1");
  // Only "check" is fired: setting the property is no click. "1" is accepted as true.
  EXPECT_EQ(Events(), "box:check");
  EXPECT_EQ(check->GetClassTypeId(), cNameId("button_check"));
}

TEST_F(Buttons, RadioGroupsAreTheChildrenOfOneParent) {
  auto* groupA = new cGameObject(cNameId("a"), scene->GetRoot());
  auto* groupB = new cGameObject(cNameId("b"), scene->GetRoot());
  // The buttons are 50 wide and 100 apart, so x 200 lies within a2 (175 to 225) and touches no
  // other.
  auto* a1 = LoadedCheck<cButtonRadio>("a1", 100, groupA);
  auto* a2 = LoadedCheck<cButtonRadio>("a2", 200, groupA);
  auto* b1 = LoadedCheck<cButtonRadio>("b1", 300, groupB);
  new cGameObject(cNameId("plain"), groupA);  // no "radio": untouched
  a1->SetChecked(true);
  b1->SetChecked(true);
  // Drops the events of the two SetChecked calls that set the groups up.
  events.clear();

  // Clicking a2 clears a1 (its own "on_check"), leaves the other group alone.
  Frame(true, 200, 100, {a1, a2, b1});
  Frame(false, 200, 100, {a1, a2, b1});
  EXPECT_FALSE(a1->GetChecked());
  EXPECT_TRUE(a2->GetChecked());
  EXPECT_TRUE(b1->GetChecked());
  // The clicked button announces itself first, then the one it clears, and the click comes last.
  // During a2's "on_check" a handler must therefore not count on a1 having announced its change
  // yet.
  EXPECT_EQ(Events(), "a2:check a1:check a2:click");

  // A click on the checked one, and "radio" set to the value it has, fire nothing.
  events.clear();
  Frame(true, 200, 100, {a2});
  Frame(false, 200, 100, {a2});
  a2->GetProperties().Get("radio").SetString("true");
  EXPECT_EQ(Events(), "");
  EXPECT_TRUE(a2->GetChecked());
  EXPECT_EQ(a2->GetClassTypeId(), cNameId("button_radio"));
}

// The sound service on an output nobody drains, and a pack of two sounds of the test's own.
class ButtonSounds : public Buttons {
 protected:
  void SetUp() override {
    Buttons::SetUp();
    // The mode is chosen before the first Instance call creates the sound service, so no real
    // audio device is needed.
    platform::SetAudioMode(platform::AudioMode::PullOnly);
    cSnd::Instance();
    for (const char* name : {"tick", "chime"})
      WriteFileText(mPack.File(std::string(name) + ".wav"), ReadFileText(VELMORA_SOURCE_DIR "/data/audio_pack/hint.wav"));
    // The pack must be open before a test sets a sound property, since the names are looked up
    // among loaded sounds.
    ASSERT_TRUE(cResourceManager::Instance()->OpenContainer(mPack.Path()));
  }
  void TearDown() override {
    // The scene's buttons let go of their sounds before the voices and the pack go.
    Buttons::TearDown();
    delete cSnd::Peek();
    cResourceManager::Instance()->CloseContainer(mPack.Path());
    platform::SetAudioMode(platform::AudioMode::Device);
  }
  // The names of the effect voices started since the last call.
  static std::string Played() {
    std::string names;
    for (cSoundVoice* voice : cSnd::Instance()->GetEffects().GetVoices())
      names += (names.empty() ? "" : " ") + voice->GetResource()->GetName().GetString();
    // Emptying the list is what limits the next call to newer voices. Nothing drains the output,
    // so voices would not finish and leave by themselves.
    cSnd::Instance()->GetEffects().DeleteAll();
    return names;
  }

  TempFolder mPack;
};

TEST_F(ButtonSounds, SoundPropertiesTakeNamesAndNumbersEmptyThem) {
  cButton* button = Make<cButton>("button", 100, 100, 100, 50);
  // Both sounds are set before OnLoaded and have to survive it.
  button->GetProperties().Get("click_snd").SetString("tick");
  button->GetProperties().Get("select_snd").SetString("chime");
  // Write-only: reading gives nothing.
  EXPECT_EQ(button->GetProperties().Get("click_snd").ToString(), "");
  button->OnLoaded();
  Frame(false, 100, 100, {button});
  EXPECT_EQ(Played(), "chime") << "the cursor came over it";
  Frame(true, 100, 100, {button});
  EXPECT_EQ(Played(), "tick") << "pressed";
  // Moves off and releases, so that the next frame over the button enters it anew and would play
  // the select sound again.
  Frame(false, 400, 100, {button});

  // Any number empties them; a name of no loaded sound leaves nothing either.
  button->GetProperties().Get("click_snd").SetInt(0);
  button->GetProperties().Get("select_snd").SetString("nothing");
  Frame(false, 100, 100, {button});
  Frame(true, 100, 100, {button});
  // Shows that the press did arrive, so the silence checked next comes from the emptied sounds and
  // not from missed input.
  EXPECT_EQ(button->GetState(), cButtonBase::kStatePushed);
  EXPECT_EQ(Played(), "");
}

}  // namespace
