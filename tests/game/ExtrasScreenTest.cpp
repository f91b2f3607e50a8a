// The extras screen on the sample data's "menu_extra": the locks by the completion marks,
// the carousels, the music tracks with their progress and end, the bonus chapter and the
// bonus minigames; and a scene that lacks parts.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/cMinigame.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "sources/cExtrasScreen.h"
#include "game_scene/source/object/cButtonText.h"
#include "game_scene/source/object/cClipRect.h"
#include "game_scene/source/object/cModelVisual.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cSlider.h"
#include "game_scene/source/object/cTextVisual.h"
#include "support/DemoContent.h"
#include "tools/SoundWriter.h"

namespace {

cNameId OnClick() { return cNameId("on_click"); }

std::string Wav(float seconds) {
  const int rate = 8000;
  std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>((i % 40) * 400 - 8000);
  std::vector<std::uint8_t> bytes = sound_writer::WriteWav(samples, 1, rate);
  return std::string(bytes.begin(), bytes.end());
}

class ExtrasScreen : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    WriteFileText(mWork.File("game_pack/models/demo.gscene"), DemoGSceneBytes());
    WriteFileText(mWork.File("game_pack/models/controls.gscene"),
                  ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/models/controls.gscene"));
    WriteFileText(mWork.File("game_pack/menu_extra.resource"),
                  ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/menu_extra.resource"));
    WriteFileText(mWork.File("game_pack/extras_texts.resource"),
                  "<texts><resource name=\"extras_texts\" type=\"texts\"><chapter name=\"default\">"
                  "<section name=\"default\"><phrase name=\"game_nc_title\" text=\"Game?\"/>"
                  "<phrase name=\"game_nc_message\" text=\"Finish the game.\"/>"
                  "<phrase name=\"extra_nc_title\" text=\"Extra?\"/>"
                  "<phrase name=\"extra_nc_message\" text=\"Finish the bonus chapter.\"/>"
                  "<phrase name=\"bonus_game_0\" text=\"Lock\"/><phrase name=\"bonus_game_1\" text=\"Dice\"/>"
                  "<phrase name=\"bonus_game_2\" text=\"Skulls\"/><phrase name=\"bonus_game_3\" text=\"Spider\"/>"
                  "</section></chapter></resource></texts>");
    WriteFileText(mWork.File("game_pack/track00menu.wav"), Wav(1.0f));
    WriteFileText(mWork.File("game_pack/track01ispy.wav"), Wav(6.0f));
    // Sound bytes no decoder takes: the music group makes no voice of them.
    WriteFileText(mWork.File("game_pack/track02ispy.wav"), "RIFF but nothing a decoder takes");
    AddScene("form", "<object name=\"part\"/>");
    AddScene("mgame_l05_dice_wq", "<object name=\"board\"/>");
    AddScript("main", "function onExtraGame() log(\"main: onExtraGame\\n\") end\n"
                      "function on_start_game() log(\"main: on_start_game\\n\") end\n");
    minigames.push_back({"mgame_l05_dice_wq", &MakeMinigame<cMinigame>});
  }

  // The screen over a profile whose marks read so; shown and working.
  cExtrasScreen* Open(const std::string& gameComplete, const std::string& bonusComplete) {
    CreateProfile(u"Tester");
    if (!gameComplete.empty()) Global()["game_complete"] = gameComplete;
    if (!bonusComplete.empty()) Global()["extra_game_complete"] = bonusComplete;
    StartGame({"-form", "form"});
    cResourcePtr<cTextsResource> texts;
    texts.SetByName("extras_texts");
    EXPECT_TRUE(texts);
    if (texts) cTextManager::Instance()->AddTexts(*texts);
    auto* screen = new cExtrasScreen(cNameId("menu_extra"), cGameScene::Instance()->GetRoot());
    screen->Show();
    Frame();
    return screen;
  }
  std::map<std::string, std::string>& Global() { return Record()->mVariables[cNameId("global")]; }
  cGameObject* Part(cExtrasScreen* screen, int page, const char* name) { return screen->GetPage(page)->FindChild(name); }
  // The title of the OK box now open, closed again; "" when none is open.
  std::string TakeBoxTitle() {
    if (!IsMessageBoxShown() || GetCurrentMessageBox() != GetMessageBoxOk()) return "";
    const std::string title = GetMessageBoxOk()->FindDescendantByMarker("title")->GetProperties().Get("text").ToString();
    CloseMessageBox();
    Frame();
    return title;
  }
  void WaitForStill(cGameObject* page) {
    for (int i = 0; i < 50 && page->GetAnimationController().IsAnyPlaying(); ++i) Frame();
  }
  std::string Cur(cExtrasScreen* screen, int track) {
    return screen->GetTrackBar(track)->GetProperties().Get("cur").ToString();
  }
  bool Pushed(cExtrasScreen* screen, int button) {
    return screen->GetPlayButton(button)->FindDescendantByMarker("pushed")->IsVisible();
  }
  cSoundVoice* NewestMusic() {
    const std::vector<cSoundVoice*>& voices = cSnd::Instance()->GetMusic().GetVoices();
    return voices.empty() ? nullptr : voices.back();
  }
};

TEST_F(ExtrasScreen, AFreshProfileLocksEveryPageAndEveryControlTellsWhatIsMissing) {
  cExtrasScreen* screen = Open("", "");
  EXPECT_EQ(LogText().find("menu_extra: no"), std::string::npos) << "the sample scene has every part";
  const char* controls[] = {"left", "right", "install", "button", "play"};
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) {
    SCOPED_TRACE(page);
    screen->SelectPage(screen->GetSectionButton(page));
    EXPECT_TRUE(screen->GetPage(page)->IsVisible());
    EXPECT_FALSE(screen->GetSectionButton(page)->IsEnabled());
    EXPECT_TRUE(screen->GetLockCover()->IsVisible());
    EXPECT_TRUE(screen->GetLockButton()->IsVisible()) << "a closed page says so";
    const std::string expected = page == cExtrasScreen::kBonusChapter ? "Game?" : "Extra?";
    screen->GetLockButton()->FireEvent(OnClick());
    EXPECT_EQ(TakeBoxTitle(), expected);
    for (const char* name : controls) {
      cGameObject* control = Part(screen, page, name);
      if (!control) continue;
      control->FireEvent(OnClick());
      EXPECT_EQ(TakeBoxTitle(), expected) << name;
    }
    if (page == cExtrasScreen::kMusic) {
      for (int button = 0; button < cExtrasScreen::kPlayButtonCount; ++button) {
        screen->GetPlayButton(button)->FireEvent(OnClick());
        EXPECT_EQ(TakeBoxTitle(), expected);
      }
    }
  }
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) EXPECT_EQ(screen->GetPosition(page), 0);
  EXPECT_EQ(screen->GetTrackVoice(), nullptr);
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
}

// The shown parts of the subtree, with a picture or a text, whose place overlaps the box.
void ShownPartsOver(cGameObject* from, const cBox& box, std::vector<std::string>& found) {
  for (cGameObject* part : from->GetChildren()) {
    if (!part->IsVisibleInTree()) continue;
    const cBox& place = part->GetWorldBounds();
    if (part->GetVisual() && !place.IsEmpty() && place.max.x - place.min.x < 1e30f && place.min.x < box.max.x &&
        place.max.x > box.min.x && place.min.y < box.max.y && place.max.y > box.min.y)
      found.push_back(part->GetName().GetString());
    ShownPartsOver(part, box, found);
  }
}

// The one lock label serves every closed page: it stands where no page has a control or a
// text, so that it is read as the page's and takes no click meant for the page.
TEST_F(ExtrasScreen, TheLockLabelStandsClearOfEveryPagesControls) {
  cExtrasScreen* screen = Open("true", "");
  int labelled = 0;
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) {
    SCOPED_TRACE(page);
    screen->SelectPage(screen->GetSectionButton(page));
    Frame();
    if (!screen->GetLockButton()->IsVisibleInTree()) continue;
    ++labelled;
    std::vector<std::string> under;
    ShownPartsOver(screen->GetPage(page), screen->GetLockButton()->GetWorldBounds(), under);
    EXPECT_EQ(under, std::vector<std::string>());
  }
  EXPECT_EQ(labelled, 5) << "every closed page";
}

bool Holds(const cBox& outer, const cBox& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.max.x >= inner.max.x &&
         outer.max.y >= inner.max.y;
}

// The shown pictures of the subtree, but for what a clip rectangle cuts to its own place.
void ShownPictures(cGameObject* from, std::vector<cGameObject*>& found) {
  for (cGameObject* part : from->GetChildren()) {
    if (!part->IsVisibleInTree()) continue;
    const cBox& place = part->GetWorldBounds();
    // A slider's own visual has no place of its own; its bar and thumb do.
    if (dynamic_cast<cModelVisual*>(part->GetVisual()) && place.max.x - place.min.x < 1e30f) found.push_back(part);
    if (!dynamic_cast<cClipRect*>(part)) ShownPictures(part, found);
  }
}

// A closed page lies wholly under the lock cover: nothing of it stands out bright beside
// the darkened rest.
TEST_F(ExtrasScreen, EveryClosedPageStandsWhollyUnderTheLockCover) {
  cExtrasScreen* screen = Open("", "");
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) {
    SCOPED_TRACE(page);
    screen->SelectPage(screen->GetSectionButton(page));
    Frame();
    std::vector<cGameObject*> pictures;
    ShownPictures(screen->GetPage(page), pictures);
    EXPECT_FALSE(pictures.empty());
    for (cGameObject* picture : pictures) {
      const cBox& place = picture->GetWorldBounds();
      EXPECT_TRUE(Holds(screen->GetLockCover()->GetWorldBounds(), place))
          << picture->GetName().GetString() << " from x " << place.min.x << " to " << place.max.x;
    }
  }
}

// Every bar of the music page is a named track's: it stands in the row of its play button,
// which says which track it is; the page's "button" is the backdrop the rows stand on, not
// a box of its own beside them.
TEST_F(ExtrasScreen, EveryMusicBarHasItsNamedButtonOnThePagesBackdrop) {
  cExtrasScreen* screen = Open("true", "true");
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kMusic));
  Frame();
  cGameObject* backdrop = Part(screen, cExtrasScreen::kMusic, "button");
  ASSERT_NE(backdrop, nullptr);
  ASSERT_EQ(cExtrasScreen::kPlayButtonCount, cExtrasScreen::kTrackCount);
  for (int track = 0; track < cExtrasScreen::kTrackCount; ++track) {
    SCOPED_TRACE(track);
    auto* button = dynamic_cast<cButtonText*>(screen->GetPlayButton(track));
    ASSERT_NE(button, nullptr) << "a labelled button";
    EXPECT_EQ(screen->GetTrackBar(track)->GetParent(), button);
    EXPECT_NE(button->GetTextVisual()->GetText(), u"");
    EXPECT_TRUE(Holds(backdrop->GetWorldBounds(), button->GetWorldBounds()));
    cGameObject* bar = screen->GetTrackBar(track);
    cGameObject* groove = bar->FindChild("bar") ? bar->FindChild("bar") : bar;
    EXPECT_TRUE(Holds(backdrop->GetWorldBounds(), groove->GetWorldBounds()));
  }
}

// The thumb shows the progress: it travels along its bar and is drawn in a colour of its
// own, not in the bar's grey.
TEST_F(ExtrasScreen, ThePlayingTracksThumbTravelsInAColourOfItsOwn) {
  cExtrasScreen* screen = Open("true", "true");
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kMusic));
  auto* bar = dynamic_cast<cSlider*>(screen->GetTrackBar(1));
  ASSERT_NE(bar, nullptr);
  cGameObject* thumb = bar->GetThumb();
  ASSERT_NE(thumb, nullptr);
  Frame();
  const float start = thumb->GetWorldMatrix().m[3][0];
  screen->GetPlayButton(1)->FireEvent(OnClick());
  for (int i = 0; i < 20; ++i) Frame(0.1f);
  EXPECT_GT(thumb->GetWorldMatrix().m[3][0], start + 40.0f) << "a third of the track played";
  // The bar is drawn by its child "bar", or by the slider itself.
  cGameObject* groove = bar->FindChild("bar") ? bar->FindChild("bar") : bar;
  const cColor& own = thumb->GetEffectiveColor();
  const cColor& grey = groove->GetEffectiveColor();
  const float apart = std::max({std::abs(own.r - grey.r), std::abs(own.g - grey.g), std::abs(own.b - grey.b)});
  EXPECT_GT(apart, 0.3f);
  EXPECT_TRUE(Holds(groove->GetWorldBounds(), thumb->GetWorldBounds())) << "the thumb stays on its bar";
  EXPECT_LT(thumb->GetWorldMatrix().m[3][2], groove->GetWorldMatrix().m[3][2]) << "in front of it";
}

struct MarksCase {
  std::string gameComplete, bonusComplete;
  bool chapterOpen, allOpen;
};

class ExtrasMarks : public ExtrasScreen, public ::testing::WithParamInterface<MarksCase> {};

TEST_P(ExtrasMarks, OnlyOneAndTrueCount) {
  const MarksCase& marks = GetParam();
  cExtrasScreen* screen = Open(marks.gameComplete, marks.bonusComplete);
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) {
    SCOPED_TRACE(page);
    screen->ShowPage(page);
    const bool open = page == cExtrasScreen::kBonusChapter ? marks.chapterOpen : marks.allOpen;
    EXPECT_EQ(screen->GetLockCover()->IsVisible(), !open);
    EXPECT_EQ(screen->GetLockButton()->IsVisible(), !open);
  }
  // An open page's control does its own work, a closed one's shows the box.
  screen->ShowPage(cExtrasScreen::kWallpapers);
  Part(screen, cExtrasScreen::kWallpapers, "right")->FireEvent(OnClick());
  EXPECT_EQ(screen->GetPosition(cExtrasScreen::kWallpapers), marks.allOpen ? 1 : 0);
  EXPECT_EQ(TakeBoxTitle(), marks.allOpen ? "" : "Extra?");
}

INSTANTIATE_TEST_SUITE_P(Extras, ExtrasMarks,
                         ::testing::Values(MarksCase{"", "", false, false}, MarksCase{"TRUE", "True", false, false},
                                           MarksCase{"yes", "yes", false, false}, MarksCase{"1", "", true, false},
                                           MarksCase{"true", "false", true, false},
                                           MarksCase{"true", "1", true, true}),
                         [](const ::testing::TestParamInfo<MarksCase>& info) {
                           auto word = [](const std::string& value) { return value.empty() ? std::string("unset") : value; };
                           return "game_" + word(info.param.gameComplete) + "_bonus_" + word(info.param.bonusComplete);
                         });

TEST_F(ExtrasScreen, TheWallpaperCarouselTakesSevenStepsAndNoEighth) {
  cExtrasScreen* screen = Open("true", "true");
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kWallpapers));
  cGameObject* page = screen->GetPage(cExtrasScreen::kWallpapers);
  cGameObject* right = Part(screen, cExtrasScreen::kWallpapers, "right");
  for (int step = 1; step <= 7; ++step) {
    right->FireEvent(OnClick());
    EXPECT_TRUE(page->GetAnimationController().IsPlaying(cNameId("move" + std::to_string(step)))) << step;
    right->FireEvent(OnClick());  // while it moves: ignored
    EXPECT_EQ(screen->GetPosition(cExtrasScreen::kWallpapers), step);
    WaitForStill(page);
  }
  right->FireEvent(OnClick());
  EXPECT_EQ(screen->GetPosition(cExtrasScreen::kWallpapers), 7);
  EXPECT_FALSE(page->GetAnimationController().IsAnyPlaying());
  // Back one: the last move, backwards.
  Part(screen, cExtrasScreen::kWallpapers, "left")->FireEvent(OnClick());
  EXPECT_EQ(screen->GetPosition(cExtrasScreen::kWallpapers), 6);
  EXPECT_TRUE(page->GetAnimationController().IsPlaying(cNameId("move7")));
  EXPECT_EQ(screen->GetPosition(cExtrasScreen::kScreensavers), 0) << "each page keeps its own";
}

TEST_F(ExtrasScreen, ATrackShowsItsProgressFadesBeforeItsEndAndResets) {
  cExtrasScreen* screen = Open("true", "true");
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kMusic));
  screen->GetPlayButton(1)->FireEvent(OnClick());
  cSoundVoice* voice = screen->GetTrackVoice();
  ASSERT_NE(voice, nullptr);
  EXPECT_EQ(screen->GetTrackIndex(), 1);
  EXPECT_TRUE(Pushed(screen, 1));
  EXPECT_FALSE(Pushed(screen, 0));
  EXPECT_FALSE(voice->GetCursor().loop) << "a track plays once";
  // The screen reads the time before the sound service steps it: one frame behind.
  for (int i = 0; i < 11; ++i) Frame(0.1f);
  EXPECT_EQ(Cur(screen, 1), "16") << "one second of six";
  // The current track's button while its voice is held: nothing.
  screen->GetPlayButton(1)->FireEvent(OnClick());
  EXPECT_EQ(screen->GetTrackVoice(), voice);
  for (int i = 0; i < 12 && !screen->IsTrackFading(); ++i) Frame(0.1f);
  EXPECT_TRUE(screen->IsTrackFading());
  EXPECT_NEAR(voice->GetPlayedTime(), 2.0f, 0.15f) << "four seconds before the end";
  for (int i = 0; i < 30 && screen->GetTrackVoice(); ++i) Frame(0.1f);
  EXPECT_EQ(screen->GetTrackVoice(), nullptr);
  EXPECT_EQ(Cur(screen, 1), "0");
  EXPECT_FALSE(Pushed(screen, 1));
  EXPECT_EQ(screen->GetTrackIndex(), 1);
  // Over, the same button plays it again.
  screen->GetPlayButton(1)->FireEvent(OnClick());
  EXPECT_NE(screen->GetTrackVoice(), nullptr);
  EXPECT_TRUE(Pushed(screen, 1));
}

TEST_F(ExtrasScreen, ATrackWithoutAVoiceIsLoggedAndLeavesThePageAsItWas) {
  cExtrasScreen* screen = Open("true", "true");
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kMusic));
  screen->GetPlayButton(1)->FireEvent(OnClick());
  cSoundVoice* voice = screen->GetTrackVoice();
  ASSERT_NE(voice, nullptr);
  screen->GetPlayButton(2)->FireEvent(OnClick());
  EXPECT_EQ(CountOf(LogText(), "menu_extra: track 'track02ispy' cannot be played"), 1);
  EXPECT_EQ(screen->GetTrackIndex(), 1);
  EXPECT_EQ(screen->GetTrackVoice(), voice);
  EXPECT_TRUE(Pushed(screen, 1));
  EXPECT_FALSE(Pushed(screen, 2));
  Frame();
}

TEST_F(ExtrasScreen, TheMusicPageSilencesTheMenuMusicAndAnotherPageBringsItBack) {
  cExtrasScreen* screen = Open("true", "true");
  cSoundPtr menuMusic;
  menuMusic.SetByName("track00menu");
  cSnd::Instance()->GetMusic().Play(menuMusic, true);  // as the menu plays it
  ASSERT_NE(NewestMusic(), nullptr);
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kMusic));
  EXPECT_EQ(NewestMusic()->GetState(), cSoundVoice::kFadingOut);
  // A track faded out by the menu music is over too.
  screen->GetPlayButton(1)->FireEvent(OnClick());
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kWallpapers));
  cSoundVoice* menu = NewestMusic();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetResource()->GetName(), cNameId("track00menu"));
  EXPECT_EQ(menu->GetState(), cSoundVoice::kFadingIn);
  for (int i = 0; i < 25; ++i) Frame(0.1f);
  EXPECT_EQ(screen->GetTrackVoice(), nullptr);
  EXPECT_FALSE(Pushed(screen, 1));
  EXPECT_EQ(Cur(screen, 1), "0");
}

void CountExit(void* count, cGameObject*) { ++*static_cast<int*>(count); }

TEST_F(ExtrasScreen, BackToTheMenuRunsTheOpenersHandler) {
  cExtrasScreen* screen = Open("", "");
  int exits = 0;
  screen->Connect(cNameId("on_exit"), MakeFunctionDelegate(&CountExit, &exits));
  screen->FindDescendantByMarker("back_to_menu")->FireEvent(OnClick());
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(screen->GetState(), cPopupWindow::kDisappearing);
}

TEST_F(ExtrasScreen, TheBonusChapterResetsTheRecordOnceKeepingTheMarksAndTheDiary) {
  cExtrasScreen* screen = Open("true", "");
  Record()->mDiaryPages = {"page_chest", "page_lamp"};
  Global()["seen_gull"] = "1";
  int exits = 0;
  screen->Connect(cNameId("on_exit"), MakeFunctionDelegate(&CountExit, &exits));
  Part(screen, cExtrasScreen::kBonusChapter, "play")->FireEvent(OnClick());
  EXPECT_EQ(exits, 0) << "leaving for the game, not for the menu";
  EXPECT_EQ(screen->GetState(), cPopupWindow::kDisappearing);
  EXPECT_EQ(Global()["game_complete"], "true");
  EXPECT_EQ(Global().count("extra_game_complete"), 0u) << "a mark the record lacked stays missing";
  EXPECT_EQ(Global()["extra_game"], "true");
  EXPECT_EQ(Global().count("seen_gull"), 0u);
  EXPECT_EQ(Record()->mDiaryPages, (std::vector<std::string>{"page_chest", "page_lamp"}));
  EXPECT_EQ(CountOf(LogText(), "main: onExtraGame"), 1);
  EXPECT_EQ(CountOf(LogText(), "main: on_start_game"), 1) << "the game starts as from the menu";

  // Again, without the restart mark: the progress stays.
  Global()["seen_gull"] = "1";
  auto* again = new cExtrasScreen(cNameId("menu_extra"), cGameScene::Instance()->GetRoot());
  Part(again, cExtrasScreen::kBonusChapter, "play")->FireEvent(OnClick());
  EXPECT_EQ(Global()["seen_gull"], "1");
  EXPECT_EQ(CountOf(LogText(), "main: onExtraGame"), 1);
  // With it: reset again, and the mark goes with the reset.
  Global()["restart_extra_game"] = "true";
  auto* third = new cExtrasScreen(cNameId("menu_extra"), cGameScene::Instance()->GetRoot());
  Part(third, cExtrasScreen::kBonusChapter, "play")->FireEvent(OnClick());
  EXPECT_EQ(Global().count("seen_gull"), 0u);
  EXPECT_EQ(Global().count("restart_extra_game"), 0u);
  EXPECT_EQ(CountOf(LogText(), "main: onExtraGame"), 2);
}

// The bonus page names the game it stands on, at every position, as it steps: a picture
// and "Play" alone do not tell the player which game that is.
TEST_F(ExtrasScreen, TheBonusPageNamesTheGameAtEachPosition) {
  cExtrasScreen* screen = Open("true", "true");
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kBonusGames));
  Frame();
  cGameObject* page = screen->GetPage(cExtrasScreen::kBonusGames);
  auto* name = dynamic_cast<cText*>(screen->GetBonusName());
  ASSERT_NE(name, nullptr);
  auto shown = [&]() { return WideToUtf8String(name->GetTextVisual()->GetText()); };
  const char* const kNames[] = {"Lock", "Dice", "Skulls", "Spider"};
  for (int position = 0; position <= cExtrasScreen::LastPosition(cExtrasScreen::kBonusGames); ++position) {
    SCOPED_TRACE(position);
    if (position > 0) {
      Part(screen, cExtrasScreen::kBonusGames, "right")->FireEvent(OnClick());
      WaitForStill(page);
    }
    ASSERT_EQ(screen->GetPosition(cExtrasScreen::kBonusGames), position);
    EXPECT_EQ(shown(), kNames[position]);
    EXPECT_TRUE(name->IsVisibleInTree());
  }
  // And back: the name follows the other way too.
  Part(screen, cExtrasScreen::kBonusGames, "left")->FireEvent(OnClick());
  WaitForStill(page);
  EXPECT_EQ(shown(), "Skulls");
}

TEST_F(ExtrasScreen, TheBonusPageStartsTheMinigameOfItsPositionAndStaysOpen) {
  cExtrasScreen* screen = Open("true", "true");
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kBonusGames));
  Part(screen, cExtrasScreen::kBonusGames, "right")->FireEvent(OnClick());
  WaitForStill(screen->GetPage(cExtrasScreen::kBonusGames));
  Part(screen, cExtrasScreen::kBonusGames, "play")->FireEvent(OnClick());
  ASSERT_NE(cMinigame::GetRunning(), nullptr);
  EXPECT_EQ(cMinigame::GetRunning()->GetName(), cNameId("mgame_l05_dice_wq"));
  EXPECT_EQ(cMinigame::GetRunning()->GetParent(), cGameScene::Instance()->GetRoot());
  EXPECT_TRUE(screen->IsOpen());
  // The board stands over the screen: its "Back" would show beside it and take no click.
  Frame();
  EXPECT_FALSE(screen->GetBackButton()->IsVisible());
  // A position whose minigame cannot start (its layout is not in this pack): logged,
  // nothing starts.
  delete cMinigame::GetRunning();
  Part(screen, cExtrasScreen::kBonusGames, "right")->FireEvent(OnClick());
  Part(screen, cExtrasScreen::kBonusGames, "play")->FireEvent(OnClick());
  EXPECT_EQ(cMinigame::GetRunning(), nullptr);
  EXPECT_NE(LogText().find("Minigame 'mgame_l07_skulls_wq' has no layout"), std::string::npos);
  Frame();
  EXPECT_TRUE(screen->GetBackButton()->IsVisible()) << "back once the minigame is gone";
}

TEST_F(ExtrasScreen, AMissingPartIsLoggedOnceAndSkipped) {
  // No fourth bar, no lock button, no bonus page.
  std::string scene = ReadFileText(VELMORA_SOURCE_DIR "/data/game_pack/scenes/menu_extra.resource");
  for (const char* cut : {"marker=\"bonus_lock\"", "name=\"play_3\""}) {
    const std::size_t at = scene.find(cut);
    ASSERT_NE(at, std::string::npos);
    // Only the value changes: a second "name" would be an attribute given twice.
    const std::string name(cut, std::string(cut).find('='));
    scene.replace(at, std::string(cut).size(), name + "=\"cut\"");
  }
  scene.replace(scene.find("<object name=\"bonus\">"), 21, "<object name=\"gone\">");
  WriteFileText(mWork.File("game_pack/menu_extra.resource"), scene);
  cExtrasScreen* screen = Open("true", "true");
  EXPECT_EQ(CountOf(LogText(), "menu_extra: no 'game_music\\play_3\\track'; skipped"), 1);
  EXPECT_EQ(CountOf(LogText(), "menu_extra: no 'marker bonus_lock'; skipped"), 1);
  EXPECT_EQ(CountOf(LogText(), "menu_extra: no 'menu_back\\bonus'; skipped"), 1);
  for (int page = 0; page < cExtrasScreen::kPageCount; ++page) screen->ShowPage(page);
  screen->SelectPage(screen->GetSectionButton(cExtrasScreen::kBonusGames));
  screen->GetPlayButton(0)->FireEvent(OnClick());
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(CountOf(LogText(), "menu_extra: no 'game_music\\play_3\\track'; skipped"), 1);
}

}  // namespace
