// A whole game session, headless: the program's own application main and main loop over
// the sample data, with a fixed frame clock (1/30 s), audio drained by pulling, a seeded
// generator, input through the platform's test switches, and a scripted player whose
// steps run one per frame before the game's update. Loader threads are real: waits may
// sleep a little between frames while a load runs.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "basic/source/win32/cAppInterface.h"
#include "platform/gfx/gfx.h"
#include "sources/ApplicationMain.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

class cGame;
class cGameLocation;
class cGameObject;
class cGamePanel;
class cIspyManager;
class cPopupWindow;

class GameSession : public cGameLoopDriver, public cAppInterface {
 public:
  static constexpr float kFrameSeconds = 1.0f / 30.0f;

  GameSession();
  ~GameSession() override;

  // Player steps, in order.
  void Frames(int count);
  // From this step on, each frame's clock advances by the next of these lengths in turn
  // (seconds, round again; the loop clamps a step to 0.5 s), as on a busy machine; empty
  // gives the fixed 1/30 s back.
  void FrameLengths(std::vector<double> seconds);
  // How long the next frame lasts, as the loop will measure it (before its clamp).
  double FrameLength() const { return mFrameLength; }
  // Waits, frame after frame, until the test holds; fails after that many frames, not
  // counting those in which a load runs (those are bounded by the hang bound).
  void WaitUntil(const std::string& what, std::function<bool()> done, int maxFrames);
  void WaitForLog(const std::string& text, int maxFrames);
  // Pointer to the point (scene units: 1024 x 768, y up), button down, button up.
  void ClickAt(float x, float y);
  // Clicks the centre of an object found by its path from the scene root (names joined
  // by backslashes); fails when it is missing, hidden or disabled.
  void ClickObject(const std::string& path);
  // The same for an object only known when the step runs (e.g. the slot an item landed in).
  void ClickFound(const std::string& what, std::function<cGameObject*()> find);
  // The pointer to the object's centre, no button.
  void HoverObject(const std::string& path);
  // The same for an object only known when the step runs.
  void HoverFound(const std::string& what, std::function<cGameObject*()> find);

  // Pointer and buttons one at a time (minigames: drags, held buttons, right clicks). A
  // drag is HoverObject(from), PressLeft(), PointTo(...) once per frame, ReleaseLeft().
  // The pointer to the point (scene units, y up), one frame.
  void PointTo(float x, float y);
  // The left button down (held until ReleaseLeft), one frame; then up, one frame.
  void PressLeft();
  void ReleaseLeft();
  // The right button down for one frame, up the next.
  void RightClick();
  // For steps that decide frame by frame (a minigame's driver inside WaitUntil): the
  // pointer to the centre of the object's world bounds, shown or not (false without
  // bounds), and the left button, both taking effect at this frame's poll.
  static bool AimAt(cGameObject* object);
  // The pointer to the point (scene units, y up), taking effect at this frame's poll.
  static void PlacePointer(float x, float y);
  static void SetLeftButton(bool down);
  // Clicks the centre of an object shown or not (a part a minigame hit-tests where it
  // stands, hidden or not); fails only when it is missing or has no bounds.
  void ClickHidden(const std::string& path);
  void Key(std::uint8_t scanCode);
  void TypeText(const std::u16string& text);
  void Do(std::function<void()> action);
  // The first start: waits for the name box, types the name, Enter, waits for the menu.
  void NameFirstProfile(const std::u16string& name);
  // Waits for the difficulty window, lets it settle, and takes the difficulty it offers.
  void ChooseTheDifficulty();
  // Clicks each of the round's hidden things in the location, in order, each once no
  // penalty window is open, and waits for each to be found.
  void FindInTheRound(const std::string& location, const std::vector<std::string>& things);
  // The panel's "Menu", then its "Main menu"; waits for the main menu at work.
  void MainMenuFromTheGame();
  // "exit" on the main menu and Enter on its question: the program ends in that frame,
  // so the steps after it are left.
  void QuitFromTheMainMenu();

  // Runs the application main with the command line until the steps are done (or one
  // failed, or the frame budget is spent: frames in which a load runs are not counted);
  // the program's exit code.
  int Run(const std::string& commandLine, int frameBudget);

  // Called after each frame's update from now on (a test that watches the disk as a kill
  // would find it); empty stops it.
  void WatchFrames(std::function<void()> watch) { mFrameWatch = std::move(watch); }

  // Empty when every step passed.
  const std::string& Failure() const { return mFailure; }
  std::string LogText() const;
  cGame* Game() const { return mGame; }
  int FramesRun() const { return mFrames; }
  // The game's time at the fixed clock: frames run x 1/30 s.
  double GameSeconds() const { return mFrames * static_cast<double>(kFrameSeconds); }
  // Object lookup for steps and checks; null when missing.
  static cGameObject* Find(const std::string& path);
  // Whether the window at that path is open and done appearing.
  static bool IsOpenWindow(const std::string& path);
  // What the story's steps ask of the game, null or false while there is none.
  static bool IsWorking(cPopupWindow* window);
  // The comics' page done appearing, so that a click turns it; null before (the page comes
  // from a loader of its own after the comics window) and between pages.
  static cPopupWindow* ComicPage();
  static cGameLocation* Current();
  static cGamePanel* Panel();
  static cIspyManager* Ispy();
  // The location works with no loading screen over it and no other location beside it.
  static bool IsCurrent(const char* name);
  // The bar's slot holding the item.
  static cGameObject* SlotOf(const char* item);
  const std::string& DataRoot() const { return mDataRoot; }
  // The folder the program starts in, with the content packs; the sample data by default.
  void SetContentFolder(const std::string& folder) { mContentFolder = folder; }

  // The loop's side.
  cAppInterface* Attach(cGame* game) override;
  bool IsDeviceReady() override;
  bool Update(float frameTime) override;
  void UpdateIdle(float frameTime) override;
  void Render() override;

 private:
  void PressAndReleaseLeftButton();
  void PointAt(const std::string& what, std::function<cGameObject*()> find, bool shownOnly = true);
  // One step: called once per frame until it answers true.
  using Step = std::function<bool()>;
  void Fail(const std::string& why) {
    if (mFailure.empty()) mFailure = why;
  }

  TempFolder mFolder;
  ScopedEnvironment mEnvironment;
  std::string mDataRoot;
  std::string mContentFolder = std::string(VELMORA_SOURCE_DIR) + "/data";
  std::string mPreviousAppData;
  // The device's last viewport outlives the program; a fixture after the session must not
  // find the pick ray aimed through it.
  platform::Viewport mPreviousViewport{};
  std::deque<Step> mSteps;
  cGame* mGame = nullptr;
  int mFrames = 0;
  int mLoadingFrames = 0;
  int mBudget = 0;
  std::vector<double> mFrameLengths;
  std::size_t mNextFrameLength = 0;
  double mFrameLength = kFrameSeconds;
  std::string mFailure;
  std::function<void()> mFrameWatch;
};
