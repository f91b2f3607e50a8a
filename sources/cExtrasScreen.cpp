/*
 * Runs a screen of six pages with section buttons, four carousels, a music player and a way into
 * the bonus chapter and minigames. The constructor looks up the scene's parts, reads two
 * completion marks and connects each control either to its action or to the message about what is
 * locked, so the handlers themselves do not check the marks. The vectors of pages, buttons and
 * positions share the Page enum's index, and click handlers find their page or track by looking
 * the sender up in them. Update follows the playing track, whose voice belongs to the sound
 * system's music group and may vanish from it.
 */
#include "sources/cExtrasScreen.h"

#include <algorithm>
#include <string>

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cMessageBox.h"
#include "script/source/cScriptState.h"
#include "sound/source/dsound/cSnd.h"
#include "sound/source/dsound/cSoundGroup.h"
#include "sound/source/dsound/cSoundVoice.h"
#include "sources/DesktopInstall.h"
#include "sources/cGame.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\sources\\cExtrasScreen.cpp";

namespace {

// The order must match the Page enum. Each string serves as the page's child name, the marker of
// its section button and the name whose click is connected to SelectPage.
const char* const kPageNames[cExtrasScreen::kPageCount] = {"screensavers", "wallpapers", "concept_art",
                                                            "game_music",   "extra_game", "bonus"};
// Indexed by play button: "play_0" starts the first entry, "play_3" the last.
const char* const kTrackNames[cExtrasScreen::kTrackCount] = {"track00menu", "track01ispy", "track02ispy",
                                                              "track03game"};
// Indexed by the bonus carousel's position. LastPosition(kBonusGames) is the bounds check for this
// table, so the two have to change together.
const char* const kBonusMinigames[] = {"mgame_l02_lock_wq", "mgame_l05_dice_wq", "mgame_l07_skulls_wq",
                                       "mgame_l23_spider_wq"};
const char kMenuTrack[] = "track00menu";

cNameId OnClickId() {
  static const cNameId id("on_click");
  return id;
}

// A missing record, section or value counts as false. The lookups use find, so asking about a mark
// adds no empty entry to the record.
bool GlobalSet(const char* name) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return false;
  auto section = record->mVariables.find(cNameId("global"));
  if (section == record->mVariables.end()) return false;
  auto value = section->second.find(name);
  return value != section->second.end() && IsTrueString(value->second);
}

// A missing part is logged and its pointer stays null; Bind, SetShown and the loops over pages and
// buttons step over it.
void LogMissing(const std::string& what) { LOG(kLogPlain, "menu_extra: no '%s'; skipped\n", what.c_str()); }

void PlayMenuMusic() {
  cSoundPtr music;
  music.SetByName(kMenuTrack);
  if (music) cSnd::Instance()->GetMusic().Play(music, true);
}

void SetShown(cGameObject* object, bool shown) {
  if (object && object->IsVisible() != shown) object->SetVisible(shown);
}

// Heard: fading in, playing or fading out (a paused voice is neither heard nor over).
bool IsAudible(const cSoundVoice* voice) {
  const int state = voice->GetState();
  return state == cSoundVoice::kFadingIn || state == cSoundVoice::kPlaying || state == cSoundVoice::kFadingOut;
}

}  // namespace

// The last index, not the count: wallpapers run from 0 to 7, which makes eight positions and seven
// moves between them.
int cExtrasScreen::LastPosition(int page) {
  switch (page) {
    case kScreensavers: return 2;
    case kWallpapers: return 7;
    case kConceptArt: return 25;
    case kBonusGames: return 3;
    default: return 0;
  }
}

const char* cExtrasScreen::TrackName(int track) {
  return track >= 0 && track < kTrackCount ? kTrackNames[track] : "";
}

const char* cExtrasScreen::BonusMinigameName(int position) {
  return position >= 0 && position <= LastPosition(kBonusGames) ? kBonusMinigames[position] : "";
}

std::string cExtrasScreen::BonusMinigameTitleKey(int position) {
  // Position 2 gives "bonus_game_2"; a position outside 0 to 3 gives an empty key.
  return position >= 0 && position <= LastPosition(kBonusGames) ? "bonus_game_" + std::to_string(position) : "";
}

// --- Construction -----------------------------------------------------------------------

cExtrasScreen::cExtrasScreen(cNameId name, cGameObject* parent)
    : cModalWindow(name, parent),
      mExitHandler(GetEventEntry(cNameId("on_exit"))),
      mPages(kPageCount, nullptr),
      mSectionButtons(kPageCount, nullptr),
      mTrackBars(kTrackCount, nullptr),
      mPlayButtons(kPlayButtonCount, nullptr),
      mPositions(kPageCount, 0) {
  ApplySceneResource(this, name);
  cGameObject* back = FindChild("menu_back");
  if (!back) LogMissing("menu_back");
  if (back) {
    mLockCover = back->FindChild("locked");
    if (!mLockCover) LogMissing("menu_back\\locked");
    for (int i = 0; i < kPageCount; ++i) {
      mPages[static_cast<std::size_t>(i)] = back->FindChild(kPageNames[i]);
      if (!mPages[static_cast<std::size_t>(i)]) LogMissing(std::string("menu_back\\") + kPageNames[i]);
      mSectionButtons[static_cast<std::size_t>(i)] = back->FindDescendantByMarker(kPageNames[i]);
      if (!mSectionButtons[static_cast<std::size_t>(i)]) LogMissing(std::string("marker ") + kPageNames[i]);
    }
  }
  if (cGameObject* music = mPages[kMusic]) {
    for (int i = 0; i < kTrackCount; ++i) {
      // The progress bar sits inside its play button, so track 1 has the path "play_1\track" below
      // the music page.
      const std::string path = "play_" + std::to_string(i) + "\\track";
      mTrackBars[static_cast<std::size_t>(i)] = music->FindByPath(path);
      if (!mTrackBars[static_cast<std::size_t>(i)]) LogMissing("game_music\\" + path);
    }
    for (int i = 0; i < kPlayButtonCount; ++i) {
      const std::string path = "play_" + std::to_string(i);
      mPlayButtons[static_cast<std::size_t>(i)] = music->FindByPath(path);
      if (!mPlayButtons[static_cast<std::size_t>(i)]) LogMissing("game_music\\" + path);
    }
  }
  mLockButton = FindDescendantByMarker("bonus_lock");
  if (!mLockButton) LogMissing("marker bonus_lock");
  Bind(mLockButton, &cExtrasScreen::OnLockedItem);

  // The marks of this moment; a later change shows when the screen is built again.
  mGameComplete = GlobalSet("game_complete");
  mBonusChapterComplete = GlobalSet("extra_game_complete");
  if (mGameComplete) {
    Bind(PagePart(kBonusChapter, "play"), &cExtrasScreen::StartBonusChapter);
  } else {
    Bind(PagePart(kBonusChapter, "button"), &cExtrasScreen::OnLockedItem);
    Bind(PagePart(kBonusChapter, "play"), &cExtrasScreen::OnLockedItem);
  }
  const bool open = mBonusChapterComplete;
  // Picks the handler once, at connection time: the real action when the bonus chapter is
  // complete, otherwise the locked message.
  auto action = [open](void (cExtrasScreen::*handler)(cGameObject*)) {
    return open ? handler : &cExtrasScreen::OnLockedItem;
  };
  // The music page is left out because it has no carousel; its play buttons are connected further
  // down.
  for (int page : {kScreensavers, kWallpapers, kConceptArt, kBonusGames}) {
    Bind(PagePart(page, "left"), action(&cExtrasScreen::StepLeft));
    Bind(PagePart(page, "right"), action(&cExtrasScreen::StepRight));
  }
  Bind(PagePart(kScreensavers, "install"), action(&cExtrasScreen::InstallScreensaver));
  Bind(PagePart(kWallpapers, "install"), action(&cExtrasScreen::InstallWallpaper));
  Bind(PagePart(kBonusGames, "play"), action(&cExtrasScreen::PlayBonusMinigame));
  // The pages' "button"s have no action of their own: closed, they tell what is missing.
  if (!open) {
    for (int page : {kScreensavers, kWallpapers, kConceptArt, kBonusGames, kMusic})
      Bind(PagePart(page, "button"), &cExtrasScreen::OnLockedItem);
  }
  for (cGameObject* button : mPlayButtons) Bind(button, action(&cExtrasScreen::PlayTrack));

  // Section buttons are connected whatever the marks say, so a closed page can still be opened and
  // looked at under its lock cover.
  for (int i = 0; i < kPageCount; ++i)
    ConnectChild(cNameId(kPageNames[i]), OnClickId(), MakeDelegate(this, &cExtrasScreen::SelectPage));
  mBackButton = FindDescendantByMarker("back_to_menu");
  if (!mBackButton) LogMissing("marker back_to_menu");
  Bind(mBackButton, &cExtrasScreen::BackToMenu);
  mBonusName = PagePart(kBonusGames, "name");
  // The positions are all 0 here, so this shows the first minigame's title before any step is
  // made.
  ShowBonusName();
  ShowPushed(nullptr);
  ShowPage(kScreensavers);
}

cExtrasScreen::~cExtrasScreen() {
  // The group owns the voice, so it is not deleted here, only marked for release, and only if the
  // group still lists it.
  if (IsTrackVoiceAlive()) mTrackVoice->SetRelease(true);
  mTrackVoice = nullptr;
}

cGameObject* cExtrasScreen::PagePart(int page, const char* name) {
  cGameObject* owner = mPages[static_cast<std::size_t>(page)];
  if (!owner) return nullptr;  // the page itself was logged
  cGameObject* part = owner->FindChild(name);
  if (!part) LogMissing(std::string(kPageNames[page]) + "\\" + name);
  return part;
}

void cExtrasScreen::Bind(cGameObject* object, void (cExtrasScreen::*handler)(cGameObject*)) {
  if (object) object->Connect(OnClickId(), MakeDelegate(this, handler));
}

// --- Window -----------------------------------------------------------------------------

void cExtrasScreen::Hide() {
  cModalWindow::Hide();
  // mExitHandler refers to the window's own "on_exit" entry, so a handler set after construction
  // is seen here. The call goes through a copy, not through the entry itself.
  if (mExitHandler) {
    cObjectDelegatePtr handler = mExitHandler;
    handler->Invoke(this);
  }
}

void cExtrasScreen::ShowPage(int page) {
  if (page < 0 || page >= kPageCount) return;
  for (int i = 0; i < kPageCount; ++i) {
    SetShown(mPages[static_cast<std::size_t>(i)], i == page);
    if (cGameObject* button = mSectionButtons[static_cast<std::size_t>(i)]) button->SetEnabled(i != page);
  }
  // The bonus chapter needs only the main story; the other pages need the bonus chapter as well.
  // With just the story complete, page 4 is uncovered and the other five stay covered.
  const bool cover = (mBonusChapterComplete || page == kBonusChapter) ? !mGameComplete : true;
  SetShown(mLockCover, cover);
  // Every closed page says so, the concept art's too.
  SetShown(mLockButton, cover);
}

void cExtrasScreen::SelectPage(cGameObject* sender) {
  auto found = std::find(mSectionButtons.begin(), mSectionButtons.end(), sender);
  if (found == mSectionButtons.end()) return;
  const int page = static_cast<int>(found - mSectionButtons.begin());
  // The music page opens in silence so that a chosen track is not heard over the menu music; every
  // other page starts the menu music again.
  if (page == kMusic) cSnd::Instance()->GetMusic().StopAll();
  else PlayMenuMusic();
  ShowPage(page);
}

void cExtrasScreen::BackToMenu(cGameObject*) {
  // The opener's "on_exit" handler runs inside Hide, before the menu music starts.
  Hide();
  PlayMenuMusic();
}

void cExtrasScreen::OnLockedItem(cGameObject*) {
  // One handler serves all closed controls, so the visible page decides the text: the main story
  // is what is missing on the bonus chapter's page, the bonus chapter elsewhere.
  cGameObject* chapter = mPages[kBonusChapter];
  const bool onChapter = chapter && chapter->IsVisible();
  ShowMessageOk(WindowText(onChapter ? "game_nc_title" : "extra_nc_title"),
                WindowText(onChapter ? "game_nc_message" : "extra_nc_message"), cObjectDelegatePtr());
}

// --- Carousels --------------------------------------------------------------------------

void cExtrasScreen::StepLeft(cGameObject* sender) { Step(sender, -1); }
void cExtrasScreen::StepRight(cGameObject* sender) { Step(sender, 1); }

void cExtrasScreen::Step(cGameObject* sender, int direction) {
  // The clicked "left" or "right" is a direct child of its page.
  auto found = std::find(mPages.begin(), mPages.end(), sender ? sender->GetParent() : nullptr);
  // A null sender is refused separately, because the null searched for in its place could match
  // the empty slot of a missing page.
  if (!sender || found == mPages.end()) return;
  const int page = static_cast<int>(found - mPages.begin());
  cGameObject* owner = *found;
  cAnimationController& animation = owner->GetAnimationController();
  // Positions and animations stay in step: no click while the strip moves.
  if (animation.IsAnyPlaying()) return;
  // Animation "moveN" leads from position N - 1 to N. From 3, a step right plays "move4" forward
  // and ends at 4, while a step left plays "move3" in reverse from time 1 and ends at 2. At either
  // end neither branch runs.
  int& position = mPositions[static_cast<std::size_t>(page)];
  if (direction < 0 && position > 0) {
    const cNameId move("move" + std::to_string(position));
    --position;
    animation.Play(move);
    animation.SetReverse(move, true);
    animation.SetTime(move, 1.0f);
  } else if (direction > 0 && position < LastPosition(page)) {
    const cNameId move("move" + std::to_string(position + 1));
    animation.Play(move);
    animation.SetReverse(move, false);
    ++position;
  }
  if (page == kBonusGames) ShowBonusName();
}

void cExtrasScreen::ShowBonusName() {
  if (!mBonusName) return;
  const std::string key = BonusMinigameTitleKey(mPositions[kBonusGames]);
  SetObjectString(mBonusName, "text", WideToUtf8String(WindowText(key.c_str())));
}

// --- Music ------------------------------------------------------------------------------

void cExtrasScreen::ShowPushed(cGameObject* button) {
  // Passing null matches no button, since empty slots are skipped first, and so clears every
  // "pushed" mark.
  for (cGameObject* play : mPlayButtons) {
    if (!play) continue;
    if (cGameObject* pushed = play->FindDescendantByMarker("pushed")) SetShown(pushed, play == button);
  }
}

bool cExtrasScreen::IsTrackVoiceAlive() const {
  // The destructor calls this too, so the sound system's existence is checked before it is used.
  // The voice pointer is only compared with the group's list, never followed, because it may
  // already be gone.
  if (!mTrackVoice || !cSnd::IsCreated()) return false;
  const std::vector<cSoundVoice*>& voices = cSnd::Peek()->GetMusic().GetVoices();
  return std::find(voices.begin(), voices.end(), mTrackVoice) != voices.end();
}

void cExtrasScreen::DropTrack() {
  if (IsTrackVoiceAlive()) mTrackVoice->SetRelease(true);
  mTrackVoice = nullptr;
}

void cExtrasScreen::PlayTrack(cGameObject* sender) {
  auto found = std::find(mPlayButtons.begin(), mPlayButtons.end(), sender);
  // As with the carousels, a null sender could match the slot of a missing button.
  if (!sender || found == mPlayButtons.end()) return;
  const int track = static_cast<int>(found - mPlayButtons.begin());
  // A second click on the playing track changes nothing. Once the track has ended mTrackVoice is
  // null, so the same button starts it again although mTrackIndex still names it.
  if (track == mTrackIndex && IsTrackVoiceAlive()) return;
  cSoundPtr sound;
  sound.SetByName(kTrackNames[track]);
  cSoundGroup& music = cSnd::Instance()->GetMusic();
  // The new voice is created and started before the old one is dropped, so a failure leaves the
  // old track's state untouched.
  cSoundVoice* voice = sound ? music.CreateVoice(sound) : nullptr;
  if (voice) {
    // Update needs to see the voice in its stopped state to reset the bar and the button, and
    // without looping it gets there. A voice kept this way must be given back with SetRelease, as
    // DropTrack, the destructor and the failure branch do.
    voice->SetKeep(true);
    voice->GetCursor().loop = false;
    voice->Play();
  }
  if (!voice || !voice->IsStarted()) {
    // The page stays as it was: the same button, the same track index.
    LOG(kLogPlain, "menu_extra: track '%s' cannot be played\n", kTrackNames[track]);
    if (voice) voice->SetRelease(true);
    return;
  }
  ShowPushed(sender);
  if (mTrackVoice) {
    DropTrack();
    // mTrackIndex still names the previous track here; its bar has to be cleared before the index
    // is overwritten below.
    if (mTrackIndex >= 0) SetObjectInt(mTrackBars[static_cast<std::size_t>(mTrackIndex)], "cur", 0);
  }
  mTrackVoice = voice;
  mTrackFading = false;
  mTrackIndex = track;
}

void cExtrasScreen::Update(float dt) {
  cModalWindow::Update(dt);
  // A bonus minigame stands over the screen and takes the input: its "Back" would show
  // beside the board and do nothing.
  SetShown(mBackButton, !(gGame && gGame->GetCurrentMinigame()));
  // After a track ends the index stays set but the voice is null, which is enough to stop the work
  // here.
  if (mTrackIndex < 0 || !mTrackVoice) return;
  cGameObject* bar = mTrackBars[static_cast<std::size_t>(mTrackIndex)];
  if (!IsTrackVoiceAlive()) {
    // Gone from the group by other hands: nothing to show any more.
    mTrackVoice = nullptr;
    SetObjectInt(bar, "cur", 0);
    ShowPushed(nullptr);
    return;
  }
  // A paused voice matches neither this branch nor the one for a finished track, so its bar stays
  // where it is.
  if (IsAudible(mTrackVoice)) {
    const float length = mTrackVoice->GetDuration();
    const float played = mTrackVoice->GetPlayedTime();
    // The bar runs from 0 to 100: 30 seconds into a 120-second track gives 25. An unknown length
    // of 0 shows 0 and avoids the division.
    const float progress = length > 0.0f ? std::min(played / length, 1.0f) : 0.0f;
    SetObjectInt(bar, "cur", static_cast<std::int32_t>(progress * 100.0f));
    // For a 120-second track the fade begins once more than 116 seconds have played; a track
    // shorter than four seconds fades from its first audible update. The flag makes FadeOut run
    // once per track, and PlayTrack clears it.
    if (!mTrackFading && length - played < kTrackFadeSeconds) {
      mTrackFading = true;
      mTrackVoice->FadeOut();
    }
  } else if (mTrackVoice->IsStarted() && mTrackVoice->GetState() == cSoundVoice::kStopped) {
    // Over: its own fade has ended, or another track faded it out.
    SetObjectInt(bar, "cur", 0);
    DropTrack();
    ShowPushed(nullptr);
  }
}

// --- Bonus chapter and minigames --------------------------------------------------------

void cExtrasScreen::StartBonusChapter(cGameObject*) {
  // Leaving for the game, not for the menu.
  mExitHandler.Reset(nullptr);
  // The exit handler is already empty, so this hides the window without calling the opener back.
  Hide();
  cGameProfile* record = cGameProfile::Current();
  if (record) {
    // Both marks are read before the record is reset. A chapter already started, with no restart
    // asked for, skips the reset and goes on with the record as it is.
    const bool started = GlobalSet("extra_game");
    const bool restart = GlobalSet("restart_extra_game");
    if (!started || restart) {
      // The diary pages are copied out and put back around the reset, so they carry over into the
      // bonus chapter.
      const std::vector<std::string> diary = record->mDiaryPages;
      record->ResetKeepingCompletion();
      record->mDiaryPages = diary;
      // Set after the reset, so that the next start finds the chapter begun and does not reset it
      // again.
      record->Variable(cNameId("global"), "extra_game") = "true";
      if (gGame && gGame->GetMainScript()) gGame->GetMainScript()->Call("onExtraGame");
    }
  }
  if (gGame) gGame->StartNewGame(this);
}

void cExtrasScreen::PlayBonusMinigame(cGameObject*) {
  // The carousel's position selects the minigame: position 2 starts "mgame_l07_skulls_wq".
  if (gGame) gGame->StartBonusMinigame(BonusMinigameName(mPositions[kBonusGames]));
}

// --- Desktop ----------------------------------------------------------------------------

void cExtrasScreen::InstallWallpaper(cGameObject*) { ShowInstallOutcome(InstallWallpaperAt(mPositions[kWallpapers])); }

void cExtrasScreen::InstallScreensaver(cGameObject*) {
  // The carousel's position, 0 to 2, says which screensaver is meant, and the result goes straight
  // to the outcome display.
  ShowInstallOutcome(InstallScreensaverAt(mPositions[kScreensavers]));
}
