#include "sources/cGame.h"

#include <algorithm>
#include <cstring>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Shell.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cThread.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMenuContainer.h"
#include "game_scene/source/cMessageBox.h"
#include "game_scene/source/cProfileManager.h"
#include "game_scene/source/cProfileWindow.h"
#include "game_scene/source/cSceneLoaderBase.h"
#include "game_scene/source/object/cFrame.h"
#include "game_scene/source/object/cSceneResource.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/directx/cTextureResource.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cTextManager.h"
#include "script/source/cScriptServer.h"
#include "script/source/cScriptState.h"
#include "sound/source/dsound/cSnd.h"
#include "sources/ProductInfo.h"
#include "sources/cComicsWindow.h"
#include "sources/cDifficultyWindow.h"
#include "sources/GameScriptTable.h"
#include "sources/IspyScriptFunctions.h"
#include "sources/PanelScriptFunctions.h"
#include "sources/StoryScriptFunctions.h"
#include "sources/LocationScriptFunctions.h"
#include "sources/cGameLoader.h"
#include "sources/cDialogManager.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cLoadingScreen.h"
#include "sources/cItemsFoundWindow.h"

static const char kLogSource[] = "..\\..\\sources\\cGame.cpp";

// Sections: construction, start-up, games, the frame, events and movies, locations,
// script functions, free functions. The save points and the bonus games' records are in
// cGameSaves.cpp.

cGame* gGame = nullptr;

namespace {

constexpr int kF4 = 0x3E;
constexpr int kF5 = 0x3F;
constexpr int kH = 0x23;
constexpr int kS = 0x1F;

cNameId MovieId() {
  static const cNameId id("movie");
  return id;
}

cGameObject* SceneRoot() { return cGameScene::Instance()->GetRoot(); }

template <class Resource>
bool ResourceExists(const char* name) {
  cResourcePtr<Resource> resource;
  resource.SetByName(name);
  return static_cast<bool>(resource);
}

void SetShown(cGameObject* object, bool shown) {
  if (object && object->IsVisible() != shown) object->SetVisible(shown);
}

void ResetFrameClock() { cWin32Data::Instance()->ResetFrameClock(); }

// A window under the scene root on its way out: the panel, a minigame won or left.
bool AnyWindowFadingOut() {
  for (const cGameObject* child : SceneRoot()->GetChildren()) {
    const auto* window = dynamic_cast<const cPopupWindow*>(child);
    if (window && window->GetState() == cPopupWindow::kDisappearing) return true;
  }
  return false;
}

// The sample scene of the interface controls, for "controls" on the command line.
void ShowControlsScene() {
  auto* controls = new cGameObject(cNameId("controls_scene"), SceneRoot());
  ApplySceneResource(controls, controls->GetName());
  // A frame takes its text once it is loaded, as a window's code gives it one.
  if (auto* frame = dynamic_cast<cFrame*>(controls->FindByPath("controls\\note")))
    frame->SetTextId("menu\\options\\window");
}

// Opens one address with the desktop and ends; the desktop may take a while.
class cUrlOpener : public cThread {
 public:
  explicit cUrlOpener(const std::string& address) : mAddress(address) {}
  ~cUrlOpener() override { Stop(); }
  bool Step() override {
    OpenUrl(mAddress);
    return false;
  }

 private:
  std::string mAddress;
};

}  // namespace

// --- Construction -----------------------------------------------------------------------

cGame::cGame() {
  RegisterMinigames();
  mLoadingScreen = new cLoadingScreen(cNameId("loading_screen"), SceneRoot());
  cProfileManager::Instance()->Init("Nimbrel", GetProductFolderName(), &CreateGameProfile, nullptr, 1);
  mComicsHolder.Init("comics", SceneRoot(), false);
  mPanelHolder.Init("games_panel", SceneRoot(), false);
  mDiaryHolder.Init("diary", SceneRoot(), false);
  mDifficultyHolder.Init("window_difficulty", SceneRoot(), true);
  mMainMenuHolder.Init("main_menu", SceneRoot(), true);
  mPanelHolder.GetCreatedHandler() = MakeDelegate(this, &cGame::OnPanelCreated);
  mDialogs = std::make_unique<cDialogManager>();
  RegisterScriptFunctions();
  mMovieWindow = new cPopupWindow(cNameId("movie_player"), SceneRoot());
  ApplySceneResource(mMovieWindow, mMovieWindow->GetName());
  mMovieWindow->SetSortKey(100, true);
  mCurrentLocation = nullptr;
  mInGame = false;
  gGame = this;
  cGameProfile::SetLocationDirectory(this);
  mCurrentMinigame = nullptr;
  mMainScript.SetByName("main");
  cProfileManager::Instance()->SetCheatMode(false);
  std::string guide = GetLanguagePack("game_pack_guide");
  if (DirectoryExists(guide) || HasFiles(guide)) {
    mGuidePack = true;
    cResourceManager::Instance()->OpenContainer(guide);
  }
}

cGame::~cGame() {
  if (auto* difficulty = static_cast<cDifficultyWindow*>(mDifficultyHolder.GetWindow()))
    difficulty->GetChosenDelegate().Reset(nullptr);
  // Loads still running deliver into the scene alone; none outlives the game.
  cGameLoader::EndAll();
  delete mCurrentLocation;
  mCurrentLocation = nullptr;
  // A bonus game that outlives the game object must not call back into it.
  EndBonusRecord();
  gGame = nullptr;
  if (cGameProfile::GetLocationDirectory() == this) cGameProfile::SetLocationDirectory(nullptr);
  if (mUrlOpener) mUrlOpener->Stop();
}

// A window of another kind in the holder (tests put one there) is no game panel.
void cGame::OnPanelCreated(cGameObject* panel) { SetGamePanel(dynamic_cast<cGamePanel*>(panel)); }

void cGame::SetGamePanel(cGamePanel* panel) {
  mGamePanel = panel;
  mDialogs->SetGamePanel(panel);
}

void cGame::CloseAll() {
  if (mGamePanel) mGamePanel->GetIspyManager()->Reset();
  if (mGamePanel) mGamePanel->Hide();
  delete mCurrentMinigame;
  mCurrentMinigame = nullptr;
  // The save at exit is the player's: a bonus game still fading out gives its record up.
  EndBonusRecord();
  delete mCurrentLocation;
  mCurrentLocation = nullptr;
  delete mGamePanel;
  mGamePanel = nullptr;
  mDialogs->SetGamePanel(nullptr);
}

// --- Start-up ---------------------------------------------------------------------------

bool cGame::Start(const std::vector<std::string>& tokens) {
  if (!cApplication::Start(tokens)) return false;
  if (FindStringIndex(tokens, "controls") >= 0) {
    ShowControlsScene();
    return true;
  }
  // An option counts only with a value after it.
  auto option = [&tokens](const char* name, std::string* value) {
    int index = FindStringIndex(tokens, name);
    if (index < 0 || static_cast<std::size_t>(index) + 1 >= tokens.size()) return false;
    *value = tokens[static_cast<std::size_t>(index) + 1];
    return true;
  };
  std::string name;
  if (option("-minigame", &name)) {
    if (!mMinigames.count(cNameId(name))) {
      LOG(kLogPlain, "Minigame '%s' is not registered\n", name.c_str());
      return true;
    }
    FreshProgress();
    mPanelHolder.ShowGamePanel();
    ShowMinigame(name, SceneRoot());
    mLoneMinigame = mCurrentMinigame != nullptr;
    return true;
  }
  if (option("-form", &name)) {
    auto* form = new cPopupWindow(cNameId(name), SceneRoot());
    if (!ResourceExists<cSceneResource>(name.c_str())) LOG(kLogPlain, "Form '%s' has no scene resource\n", name.c_str());
    ApplySceneResource(form, form->GetName());
    form->Show();
    std::string animation;
    if (option("-play", &animation)) form->GetAnimationController().Play(cNameId(animation));
    return true;
  }
  if (option("-location", &name)) {
    FreshProgress();
    mInGame = true;
    if (cGameProfile* record = cGameProfile::Current()) {
      record->Reset();
      record->mLocationToRun = name;
    }
    return true;
  }
  if (option("-script", &name)) {
    mInGame = true;
    FreshProgress();
    if (cScriptState* main = GetMainScript()) main->Call("on_start_game");
    cResourcePtr<cScriptResource> debug;
    debug.SetByName("debug");
    if (debug && debug->GetState()) debug->GetState()->Call(name.c_str());
    else LOG(kLogPlain, "Script 'debug' is missing: '%s' not called\n", name.c_str());
    return true;
  }
  if (FindStringIndex(tokens, "-load") >= 0) {
    // The game flow resumes a place or the comics; a record with neither (a player never
    // saved, a slot gone) would leave a black screen: the intro plays as without the option.
    const cGameProfile* record = cGameProfile::Current();
    if (record && (!record->mLocationToRun.empty() || !record->mComicsQueue.empty())) {
      mInGame = true;
      return true;
    }
    if (record)
      LOG(kLogPlain, "-load: '%s' has no game to continue\n", WideToUtf8String(record->GetName()).c_str());
    else
      LOG(kLogPlain, "-load: there is no profile to continue\n");
  }
  if (option("-movie", &name)) {
    PlayMovie(name);
    return true;
  }
  auto* intro = new cMenuContainer(cNameId("logo_manager"), SceneRoot());
  if (ResourceExists<cTextureResource>("splash_1024x768")) intro->AddItem(cNameId("intro_zdw"));
  if (ResourceExists<cTextureResource>("splash_1024x768_additional")) intro->AddItem(cNameId("intro_additional"));
  intro->AddItem(cNameId("intro_1"));
  intro->AddItem(cNameId("intro_2"));
  intro->AddItem(cNameId("intro_3"));
  intro->Connect(cMenuContainer::OnMainMenuId(), MakeDelegate(this, &cGame::ToMainMenu));
  intro->Show();
  return true;
}

void cGame::FreshProgress() {
  cProfileManager* profiles = cProfileManager::Instance();
  if (!profiles->GetCurrent()) {
    profiles->Create(u"Player");
    profiles->Select(u"Player");
    // A new player's slot holds a new game from the start, as after the name box, so
    // that the player the start made has a game to continue.
    if (cProfile* player = profiles->GetCurrent()) player->Save();
  }
  // The player's record stays as it was loaded: a saved game is never played over.
  mLoneRecord = std::make_unique<cGameProfile>();
  mLoneRecord->SetName(kNoSaveProfileName);
  mLoneRecord->MakeCurrent();
}

bool cGame::IsLoneStart() const { return mLoneRecord && cGameProfile::Current() == mLoneRecord.get(); }

void cGame::UpdateLoneEnd() {
  if (!mLoneEnding) return;
  // One screen at a time: the menu never shows over a fading "Solved!".
  if (!mLocations.empty() || mLocationLoadPending || mCurrentMinigame || AnyWindowFadingOut()) return;
  mLoneEnding = false;
  if (auto* own = dynamic_cast<cGameProfile*>(cProfileManager::Instance()->GetCurrent())) own->MakeCurrent();
  mMainMenuHolder.ShowMainMenu();
}

void cGame::ShowMinigame(const std::string& name, cGameObject* parent) {
  const cNameId id(name);
  if (cPopupWindow* minigame = CreateMinigame(&id, parent)) minigame->Show();
}

cPopupWindow* cGame::CreateMinigame(const cNameId* name, cGameObject* parent) {
  auto found = mMinigames.find(*name);
  if (found == mMinigames.end()) return nullptr;
  if (!found->second) {
    LOG(kLogPlain, "Minigame '%s' is not available\n", name->GetString().c_str());
    return nullptr;
  }
  if (!ResourceExists<cSceneResource>(name->GetString().c_str())) {
    LOG(kLogPlain, "Minigame '%s' has no layout\n", name->GetString().c_str());
    return nullptr;
  }
  return found->second(name, parent);
}

// --- Games ------------------------------------------------------------------------------

void cGame::StartNewGame(cGameObject*) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  const bool restart = record->mRestartRequest;
  if (restart) record->ResetKeepingCompletion();
  if (record->mDifficulty < 0) {
    mDifficultyHolder.ShowDifficulty();
    if (auto* window = static_cast<cDifficultyWindow*>(mDifficultyHolder.GetWindow()))
      window->GetChosenDelegate() = MakeDelegate(this, &cGame::OnDifficultyChosen);
  } else {
    EnterGame();
  }
  if (record->mLocationToRun.empty() || restart) {
    // The bar of the previous game shows the new record's items from the start.
    if (mGamePanel) mGamePanel->GetInventory().SyncFromProfile();
    if (cScriptState* main = GetMainScript()) main->Call("on_start_game");
  }
}

void cGame::EnterGame(cGameObject*) {
  if (cPopupWindow* menu = mMainMenuHolder.GetWindow()) {
    if (menu->IsOpen()) menu->Hide();
  }
  mCurrentMinigame = nullptr;
  mInGame = true;
  mLoadingScreen->Show();
}

cNameId cGame::MinigameLeftEventId() {
  static const cNameId id("on_game_left");
  return id;
}

void cGame::ToMainMenu(cGameObject*) {
  ++mGameNumber;
  // A puzzle shown solved is won however the player leaves it, as it is when the game
  // closes, and its win hides it. One left unsolved is hidden, and its location keeps it
  // as running, so that it opens again when the game continues.
  if (mCurrentMinigame) mCurrentMinigame->FireEvent(MinigameLeftEventId());
  if (mCurrentMinigame) {
    cGameProfile* record = cGameProfile::Current();
    cGameObject* parent = mCurrentMinigame->GetParent();
    std::string running;
    if (record && parent) {
      auto found = record->mLocationRecords.find(parent->GetName());
      if (found != record->mLocationRecords.end()) running = found->second.runningMinigame;
    }
    mCurrentMinigame->Hide();
    if (record && parent) record->mLocationRecords[parent->GetName()].runningMinigame = std::move(running);
  }
  FireEvent("on_main_menu");
  StopGameSounds();
  cSnd::Instance()->GetMusic().StopAll();
  mInGame = false;
  if (mGamePanel) mGamePanel->GetIspyManager()->Reset();
  if (mCurrentLocation) {
    mCurrentLocation->TakeSnapshots();
    mCurrentLocation->Hide();
    mCurrentLocation = nullptr;
  }
  // A location the player left waits for the next one to exist, which may still be
  // loading: it ends with this game, not in the next one.
  std::vector<cGameLocation*> left;
  for (const auto& entry : mLocations) {
    if (entry.second->IsClosing()) left.push_back(entry.second);
  }
  for (cGameLocation* location : left) {
    location->TakeSnapshots();
    location->Hide();
  }
  if (mGamePanel && mGamePanel->GetState() == cPopupWindow::kWorking) mGamePanel->Hide();
  // Nothing of a place's dialogue shows outside it; the queue keeps it for the return.
  mDialogs->Clear();
  // Modal above everything, it would hide the menu and keep its input.
  mLoadingScreen->Close();
  if (IsLoneStart()) {
    mLoneEnding = true;
    return;
  }
  mMainMenuHolder.ShowMainMenu();
}

void cGame::OnLocationLoaded(cGameObject* object) {
  // A load dropped on its way (the game ended meanwhile) brings nothing.
  if (!object) return;
  if (mLoadingScreen->IsOpen()) {
    SetShown(object, false);
    return;
  }
  mPanelHolder.ShowGamePanel();
  if (mGamePanel) mGamePanel->GetAnimationController().Play(cNameId("show_panel"));
  FireEvent("on_location_loaded");
}

void cGame::OnLocationLoadDone(cGameObject* location) {
  mLocationLoadPending = false;
  OnLocationLoaded(location);
}

bool cGame::IsInteractive() const {
  if (mDialogs->IsBlocking()) return false;
  if (const cPopupWindow* window = mComicsHolder.GetWindow()) {
    const auto* comics = dynamic_cast<const cComicsWindow*>(window);
    if (comics && comics->IsShowingPage()) return false;
  } else if (mMovieWindow->IsVisible()) {
    return false;
  }
  return true;
}

bool cGame::IsMinigameLeaving() const {
  auto leaving = [this](const cGameObject* parent) {
    for (const cGameObject* child : parent->GetChildren()) {
      const auto* window = dynamic_cast<const cPopupWindow*>(child);
      if (window && window->GetState() == cPopupWindow::kDisappearing && mMinigames.count(window->GetName()))
        return true;
    }
    return false;
  };
  if (leaving(SceneRoot())) return true;
  for (const cGameLocation* location = mCurrentLocation; location; location = location->GetOpenSubLocation())
    if (leaving(location)) return true;
  return false;
}

// --- The frame --------------------------------------------------------------------------

bool cGame::Update(float frameTime) {
  UpdateMovieEnd();
  cWin32Input::Instance()->Update(frameTime);
  cGameScene* scene = cGameScene::Instance();
  scene->ProcessInput();
  scene->Update(frameTime);
  UpdateDialogs(frameTime);
  // Found items shown after the minigame that gave them has gone, never over its fade.
  cItemsFoundWindow* found = cItemsFoundWindow::Current();
  if (found && found->IsWaitingToShow() && !mCurrentMinigame && !IsMinigameLeaving()) found->Show();
  // Started on its own, a minigame that closes (won or left) leaves nothing to go on
  // with but the main menu.
  if (mLoneMinigame && !mCurrentMinigame) {
    mLoneMinigame = false;
    ToMainMenu();
  }
  UpdateLoneEnd();
  cSnd::Instance()->Update(frameTime);
  UpdateCheatKeys();
  if (!IsSceneLoading() && mInGame) {
    cPopupWindow* menu = mMainMenuHolder.GetWindow();
    if (!menu || !menu->IsVisible()) UpdateGameFlow();
  }
  UpdateAmbientSounds();
  SaveIfRequested();
  return true;
}

// Dialogues stand still in the main menu and while a location loads.
void cGame::UpdateDialogs(float frameTime) {
  if (!mCurrentLocation || !mCurrentLocation->GetParent()) return;
  const std::int32_t loading = mLoadingScreen->GetState();
  if (loading == cPopupWindow::kAppearing || loading == cPopupWindow::kWorking) return;
  mDialogs->CheckClick();
  mDialogs->Update(frameTime);
}

void cGame::UpdateIdle(float) {
  cWin32Input::Instance()->Update(0.0f);
  cSnd::Instance()->Update(0.0f);
  cGameScene::Instance()->Update(0.0f);
}

void cGame::Render() {
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  graphics->BeginFrame();
  cGameScene::Instance()->Render();
  graphics->EndFrame();
}

void cGame::UpdateMovieEnd() {
  if (mMovieWindow->GetState() != cPopupWindow::kWorking) return;
  if (mCurrentLocation && mCurrentLocation->IsVisible()) mCurrentLocation->SetVisible(false);
  cLockGuard guard(&mMovieLock);
  if (mMovieWindow->GetAnimationController().IsPlaying(MovieId())) return;
  if (cGameProfile* record = cGameProfile::Current()) record->mPendingMovie.clear();
  mMovieWindow->GetAnimationController().StopAll();
  mMovieWindow->Hide();
  cCursor::Instance()->Show(true);
  // The movie faded the music out: the location's track comes back.
  if (mCurrentLocation) mCurrentLocation->PlayMusic();
  SetShown(mCurrentLocation, true);
  FireEvent("on_movie_played");
}

void cGame::UpdateCheatKeys() {
  cGameProfile* record = cGameProfile::Current();
  if (!record || !cProfileManager::Instance()->IsCheat()) return;
  cWin32Input* input = cWin32Input::Instance();
  if (input->IsKeyPressed(kF5)) {
    record->Save();
    return;
  }
  if (input->IsKeyPressed(kF4) || input->IsKeyPressed(kH) || input->IsKeyPressed(kS)) record->mHintCharge = 1.0f;
}

void cGame::UpdateGameFlow() {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  if (!record->mComicsQueue.empty() && !mComicsHolder.GetWindow()) mComicsHolder.ShowComics();
  if (!record->mLocationToRun.empty() && !mCurrentLocation) {
    if (!mLocationLoadPending) StartLocationLoad();
    return;
  }
  if (record->mMessageBoxText.empty() || IsMessageBoxShown() || !IsInteractive()) return;
  if (!mCurrentLocation || mCurrentLocation->GetState() != cPopupWindow::kWorking) return;
  cTextManager* texts = cTextManager::Instance();
  const std::u16string title = texts->GetTextByName(record->mMessageBoxTitle);
  const std::u16string text = texts->GetTextByName(record->mMessageBoxText);
  if (record->mMessageBoxYesNo)
    ShowMessageYesNo(title, text, MakeDelegate(this, &cGame::OnMessageBoxYes), MakeDelegate(this, &cGame::OnMessageBoxNo));
  else
    ShowMessageOk(title, text, MakeDelegate(this, &cGame::OnMessageBoxYes));
}

void cGame::StartLocationLoad() {
  cGameProfile* record = cGameProfile::Current();
  // Checked here, so that no loader thread ever meets a missing location: the game goes
  // back to where it came from, or to the main menu.
  if (!ResourceExists<cSceneResource>(record->mLocationToRun.c_str())) {
    LOG(kLogError, "Location: %s not found\n", record->mLocationToRun.c_str());
    const std::string previous = record->mPreviousLocation;
    if (!previous.empty() && previous != record->mLocationToRun && ResourceExists<cSceneResource>(previous.c_str())) {
      record->mLocationToRun = previous;
    } else {
      record->mLocationToRun.clear();
      ToMainMenu();
    }
    return;
  }
  mLocationLoadPending = true;
  new cLocationLoader(cNameId(record->mLocationToRun), SceneRoot(), MakeDelegate(this, &cGame::OnLocationLoadDone),
                      true);
}

void cGame::UpdateAmbientSounds() {
  if (!mAmbientRefresh || !mCurrentLocation || IsSceneLoading()) return;
  mAmbientRefresh = false;
  // The looped sounds of every open location down the chain, the close-ups included.
  std::vector<std::string> wanted;
  cGameProfile* record = cGameProfile::Current();
  for (cGameLocation* location = mCurrentLocation; record && location && location->IsOpen();
       location = location->GetOpenSubLocation()) {
    auto found = record->mLocationRecords.find(location->GetName());
    if (found == record->mLocationRecords.end()) continue;
    for (const std::string& name : found->second.loopedSounds)
      if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) wanted.push_back(name);
  }
  std::vector<std::string> old;
  old.swap(mAmbientSounds);
  mAmbientSounds = wanted;
  cSoundGroup& effects = cSnd::Instance()->GetEffects();
  for (const std::string& name : wanted) {
    cSoundPtr sound;
    sound.SetByName(name);
    if (sound && !effects.IsPlaying(sound.Get())) effects.Play(sound, true);
    old.erase(std::remove(old.begin(), old.end(), name), old.end());
  }
  for (const std::string& name : old) {
    cSoundPtr sound;
    sound.SetByName(name);
    if (sound) effects.StopSound(sound.Get());
  }
}

void cGame::StopGameSounds() {
  cSoundGroup& effects = cSnd::Instance()->GetEffects();
  for (const std::string& name : mAmbientSounds) {
    cSoundPtr sound;
    sound.SetByName(name);
    if (sound) effects.StopSound(sound.Get());
  }
  mAmbientSounds.clear();
}

// --- Events, movies, minigames, message boxes -------------------------------------------

void cGame::FireEvent(const std::string& name) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  auto found = record->mEvents.find(name);
  if (found == record->mEvents.end()) return;
  // Spent before the call: the function may set the same event again.
  std::string target;
  target.swap(found->second);
  if (target.empty()) return;
  std::string location = target, function = target;
  std::size_t dot = target.find('.');
  if (dot != std::string::npos) {
    location = target.substr(0, dot);
    function = target.substr(dot + 1);
  }
  const cNameId id(location);
  for (const auto& entry : mLocations) {
    if (entry.second->GetName() == id) {
      entry.second->CallFunction(function);
      return;
    }
  }
  cResourcePtr<cScriptResource> script;
  script.SetById(id);
  if (script && script->GetState()) script->GetState()->Call(function.c_str());
}

void cGame::PlayMovie(const std::string& name) {
  if (mMovieWindow->IsVisible()) return;
  cSnd::Instance()->GetMusic().StopAll();
  cLockGuard guard(&mMovieLock);
  cCursor::Instance()->Show(false);
  if (cGameObject* player = mMovieWindow->FindDescendantByMarker("movie")) SetObjectString(player, "video", name);
  mMovieWindow->GetAnimationController().Play(MovieId());
  mMovieWindow->Show();
}

cPopupWindow* cGame::StartMinigame(cGameLocation* location, const std::string& name) {
  const cNameId id(name);
  if (!mMinigames.count(id)) {
    LOG(kLogPlain, "Minigame '%s' is not registered\n", name.c_str());
    return nullptr;
  }
  if (!mMinigames[id]) {
    LOG(kLogPlain, "Minigame '%s' is not available\n", name.c_str());
    return nullptr;
  }
  cPopupWindow* minigame = nullptr;
  if (location) {
    minigame = CreateMinigame(&id, location);
    // Only a minigame that was built is one the location runs again.
    cGameProfile* record = cGameProfile::Current();
    if (minigame && record) record->mLocationRecords[location->GetName()].runningMinigame = name;
  } else {
    mPanelHolder.ShowGamePanel();
    minigame = CreateMinigame(&id, SceneRoot());
  }
  if (minigame) minigame->Show();
  ResetFrameClock();
  return minigame;
}

void cGame::ShowDiary(cGameObject*) {
  cGameProfile* record = cGameProfile::Current();
  if (record && !record->mDiaryPages.empty()) mDiaryHolder.ShowDiary();
}

void cGame::OnMessageBoxYes(cGameObject*) {
  // Cleared first: the handler may ask the next question.
  if (cGameProfile* record = cGameProfile::Current()) ClearMessageBoxRequest(record);
  FireEvent("on_mb_yes");
}

void cGame::OnMessageBoxNo(cGameObject*) {
  if (cGameProfile* record = cGameProfile::Current()) ClearMessageBoxRequest(record);
  FireEvent("on_mb_no");
}

void cGame::ClearMessageBoxRequest(cGameProfile* record) {
  record->mMessageBoxTitle.clear();
  record->mMessageBoxText.clear();
  record->mMessageBoxYesNo = false;
}

// --- Locations --------------------------------------------------------------------------

std::uint32_t cGame::AddLocation(cGameLocation* location) {
  // After a wrap the counter skips 0 (no location) and every handle still in the map.
  while (mNextHandle == 0 || mLocations.count(mNextHandle) != 0) ++mNextHandle;
  const std::uint32_t handle = mNextHandle++;
  mLocations[handle] = location;
  return handle;
}

void cGame::RemoveLocation(std::uint32_t handle) { mLocations.erase(handle); }

bool cGame::IsOpenLocation(const cGameObject* object) const {
  for (const auto& entry : mLocations) {
    if (entry.second == object) return true;
  }
  return false;
}

std::vector<cGameObject*> cGame::GetOpenLocationChain() const {
  std::vector<cGameObject*> chain;
  for (cGameLocation* location = mCurrentLocation; location; location = location->GetOpenSubLocation())
    chain.push_back(location);
  return chain;
}

cGameLocation* cGame::FindLocation(std::uint32_t handle) const {
  auto found = mLocations.find(handle);
  return found == mLocations.end() ? nullptr : found->second;
}

// --- Script functions -------------------------------------------------------------------

void cGame::RegisterScriptFunctions() {
  cGameScriptTable table;
  table.Add("open_special_url", MakeDelegate(this, &cGame::OpenSpecialUrlFunction));
  table.Add("game_location_run", MakeDelegate(this, &cGame::LocationRunFunction));
  table.Add("game_get_location", MakeDelegate(this, &cGame::GetLocationFunction));
  table.Add("game_restart_loc", MakeDelegate(this, &cGame::RestartLocFunction));
  table.Add("game_set_event", MakeDelegate(this, &cGame::SetEventFunction));
  table.Add("game_get_var", MakeDelegate(this, &cGame::GetVarFunction));
  table.Add("game_set_var", MakeDelegate(this, &cGame::SetVarFunction));
  table.Add("game_movie", MakeDelegate(this, &cGame::MovieFunction));
  table.Add("game_restart", MakeDelegate(this, &cGame::RestartFunction));
  table.Add("game_to_main_menu", MakeDelegate(this, &cGame::ToMainMenuFunction));
  table.Add("game_message_box", MakeDelegate(this, &cGame::MessageBoxFunction));
  AddIspyScriptFunctions(table, *this);
  AddStoryScriptFunctions(table, *this);
  AddItemsFoundScriptFunctions(table, *this);
  AddLocationScriptFunctions(table, *this);
  AddPanelScriptFunctions(table, *this);
  mScriptFunctions = table.RegisterAll(cScriptServer::Instance());
}

void cGame::OpenSpecialUrlFunction(cScriptCall*) {
  std::string address = FindSpecialUrl();
  if (address.empty()) return;
  // Opening waits for the desktop: never on the frame's thread.
  if (mUrlOpener && mUrlOpener->IsRunning()) {
    LOG(kLogPlain, "open_special_url: an address is still being opened\n");
    return;
  }
  mUrlOpener = std::make_unique<cUrlOpener>(address);
  mUrlOpener->Start();
}

void cGame::LocationRunFunction(cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  const std::string name = call->state->GetString(1);
  // A name without a scene is never stored (the save in Leave would keep it for ever).
  if (!ResourceExists<cSceneResource>(name.c_str())) {
    LOG(kLogError, "Location: %s not found\n", name.c_str());
    return;
  }
  record->mPreviousLocation = record->mLocationToRun;
  record->mLocationToRun = name;
  // The switch happens in the frame, after the script call has returned.
  if (mCurrentLocation && mCurrentLocation->GetName() != cNameId(name)) {
    mCurrentLocation->SetDeleteWhenHidden(true);
    mCurrentLocation->Leave();
    mCurrentLocation = nullptr;
  }
  mDialogs->CheckClick();
}

void cGame::GetLocationFunction(cScriptCall* call) {
  std::uint32_t handle = mCurrentLocation ? mCurrentLocation->GetHandle() : 0;
  if (call->state->GetArgCount() >= 1) {
    const cNameId name(call->state->GetString(1));
    handle = 0;
    for (const auto& entry : mLocations) {
      if (entry.second->GetName() == name) {
        handle = entry.first;
        break;
      }
    }
  }
  call->state->PushInt(static_cast<int>(handle));
  ++call->result_count;
}

void cGame::RestartLocFunction(cScriptCall* call) {
  if (cGameProfile* record = cGameProfile::Current()) record->ForgetLocation(call->state->GetString(1));
}

void cGame::SetEventFunction(cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  record->mEvents[call->state->GetString(1)] = call->state->GetString(2);
}

void cGame::GetVarFunction(cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  call->state->PushString(record->GetVariable(cNameId(call->state->GetString(1)), call->state->GetString(2)));
  ++call->result_count;
}

void cGame::SetVarFunction(cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  const std::string section = call->state->GetString(1);
  const std::string key = call->state->GetString(2);
  const std::string value = call->state->GetString(3);
  record->mVariables[cNameId(section)][key] = value;
  if (section == "global" && (key == "game_complete" || key == "extra_game_complete") &&
      cGameProfile::IsSetValue(value))
    OnChapterEnd(record, key);
}

void cGame::MessageBoxFunction(cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  record->mMessageBoxTitle = call->state->GetString(1);
  record->mMessageBoxText = call->state->GetString(2);
  record->mMessageBoxYesNo = call->state->GetBool(3);
}

void cGame::MovieFunction(cScriptCall* call) {
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  record->mPendingMovie = call->state->GetString(1);
  if (mCurrentLocation && mCurrentLocation->IsVisible()) PlayMovie(record->mPendingMovie);
}

void cGame::RestartFunction(cScriptCall*) {
  if (cGameProfile* record = cGameProfile::Current()) record->mRestartRequest = true;
}

void cGame::ToMainMenuFunction(cScriptCall*) { ToMainMenu(); }

// --- Free functions ---------------------------------------------------------------------

namespace {

constexpr std::size_t kMaxUrlLength = 2048;

// The whole file, or nothing when it is missing or empty.
std::string ReadWholeFile(const char* path) {
  cFileStream file(path, cFile::kOpenExisting, cFile::kRead, cFile::kRead);
  if (!file.IsOpen() || file.GetSize() == 0) return std::string();
  cMemoryStream memory;
  memory.LoadFile(file);
  const char* data = reinterpret_cast<const char*>(memory.GetBuffer());
  return std::string(data, data + memory.Size());
}

std::string Trim(const std::string& text) {
  const char* blanks = " \t\r\n\f\v";
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// One absolute http or https address: a host after the scheme, no blanks or control
// characters, bounded in length.
bool IsWebAddress(const std::string& text) {
  if (text.empty() || text.size() > kMaxUrlLength) return false;
  std::string lower = ToLower(text.substr(0, 8));
  std::size_t start = 0;
  if (lower.compare(0, 7, "http://") == 0) start = 7;
  else if (lower.compare(0, 8, "https://") == 0) start = 8;
  else return false;
  if (start >= text.size() || text[start] == '/' || text[start] == '?' || text[start] == '#') return false;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F) return false;
  }
  return true;
}

// The address of a shortcut file: its "URL=" line.
std::string ShortcutAddress(const std::string& text) {
  std::size_t position = 0;
  while (position < text.size()) {
    std::size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(position, end - position));
    if (line.size() > 4 && ToLower(line.substr(0, 4)) == "url=") return Trim(line.substr(4));
    position = end + 1;
  }
  return std::string();
}

}  // namespace

std::string FindSpecialUrl() {
  std::string address;
  const char* source = "url.url";
  std::string shortcut = ReadWholeFile("url.url");
  if (!shortcut.empty()) {
    address = ShortcutAddress(shortcut);
  } else {
    source = "url.txt";
    std::string text = ReadWholeFile("url.txt");
    address = Trim(text.substr(0, text.find('\0')));
  }
  if (IsWebAddress(address)) return address;
  LOG(kLogPlain, "open_special_url: '%s' holds no web address to open\n", source);
  return std::string();
}

void OpenSpecialUrl() {
  if (gGame) gGame->OpenSpecialUrlFunction(nullptr);
}
