// One place of the game: a window built from the scene resource of the location's name
// and driven by the script resource of the same name. Built in two halves: the
// constructor makes the object tree (any thread, touching nothing shared); Bind, on the
// main thread, gives it its handle, enters it in the game's location map and as the
// current location, and runs its script's top level and "onLoadLocation". Every script
// call of a location runs on the main thread. A location may open one sub-location (a
// close-up) above itself, which may open its own: the innermost one is where the player
// acts. The input side lives in cGameLocationInput.cpp.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cZoomer.h"
#include "graphics/source/directx/cTextureResource.h"
#include "resource_man/source/cResourcePtr.h"
#include "script/source/cScriptResource.h"
#include "sound/source/dsound/cSoundResource.h"

class cGamePanel;
class cScriptState;
struct cLocationRecord;

// An object of the location's scene that may serve as a hidden item.
struct cIspyCandidate {
  std::string path;  // names from the location down, joined by backslashes
  cGameObject* object = nullptr;
  int order = 0;  // the "ispy" property's leading digits
};
// By display text; a group's first entry carries the largest order of its members.
using cIspyGroups = std::map<std::u16string, std::vector<cIspyCandidate>>;

// low + Rand() mod (high - low); low when both are equal. The main thread's generator.
int RandomIntRange(int low, int high);
// The number of generic wrong-click comments is counted once per run; a new dialogue
// table (a test's) counts again.
void ForgetWrongClickCount();

class cGameLocation : public cPopupWindow, public cZoomerGate {
 public:
  // Fade time of every location but the top-level reference, which fades in no time.
  static constexpr float kFadeSeconds = 0.5f;
  // Where the cursor object hangs relative to the pointer (scene units).
  static constexpr float kCursorOffsetX = 70.0f;
  static constexpr float kCursorOffsetY = -70.0f;
  static constexpr float kCursorDepth = -1700.0f;

  // Builds the object tree. Without a parent: a top-level location, bound later by its
  // loader; with one it is attached at once and Bind follows on the same thread.
  cGameLocation(cNameId name, cGameObject* parent);
  ~cGameLocation() override;

  // Main thread.
  void Bind();
  // Whether a location of that name is being bound now (its "onLoadLocation" may be
  // running): such a location is never built again until its binding ends.
  static bool IsBinding(cNameId name);
  // The loader and the game show and hide a location through these.
  void Show() override { Run(); }
  void Hide() override { Stop(); }
  // Shows the location and calls "onRunLocation"; while the loading screen is up it only
  // asks it to close, and the game runs the location once it has gone.
  void Run();
  // Hides it (only while it is open): "onStopLocation", then the exit function.
  void Stop();

  // Scene object and window slots.
  bool OnInput() override;
  void CollectVisible(std::vector<cRenderItem>& list, cRenderContext*& context) override;
  void Update(float dt) override;
  void Render() override;
  bool IsAppeared(float dt) override;
  bool IsDisappeared(float dt) override;
  void SetState(std::int32_t state) override;
  cPopupWindow* GetNestedWindow() const override;
  // The sub-location went away (the argument is ignored).
  virtual void OnSubLocationClosed(cGameObject* = nullptr);
  // The zoomer's gate.
  bool AllowInput() override { return AllowZoomerInput(); }
  bool AllowZoomerInput();

  // Leaving for another top-level location: step sound, closing, the save.
  void Leave();
  // Opens the sub-location named in the record; null when its scene is missing.
  cGameLocation* CreateSubLocation();
  // Closes the chain of open sub-locations below this one.
  void CloseAll();
  void SetExitLock(bool locked);
  // Adds an object whose direct children are interactive; their children are disabled.
  void AddParentObject(cGameObject* object);
  void OnBackClick(cGameObject* = nullptr);
  // Starts the music track of the innermost open location that has one.
  bool PlayMusic();
  // The snapshot of this location and of every open sub-location below it.
  void TakeSnapshots();
  // Hangs an object of the location on the cursor; an empty path releases it.
  void AttachCursor(const std::string& path);
  // The next input pass clicks the last clicked object again.
  void SetForcedClick(bool on) { mForcedClick = on; }

  // Calls a function of the location's script with the handle as its one argument.
  void CallFunction(const std::string& name);
  std::uint32_t GetHandle() const { return mHandle; }
  cScriptState* GetScript() const { return mScript ? mScript->GetState() : nullptr; }
  bool IsBound() const { return mHandle != 0; }
  // Bound in a game that has gone back to the main menu since.
  bool OutlivedItsGame() const;
  // Set while the destructor runs its last script call: the location opens nothing more.
  bool IsDying() const { return mDying; }
  bool IsClosing() const { return mClosing; }
  cGameLocation* GetParentLocation() const { return mParentLocation; }
  cGameLocation* GetOpenSubLocation() const { return mOpenSubLocation; }
  // The innermost open location of the chain that starts here.
  cGameLocation* GetInnermost();
  cGameObject* GetContentRoot() const { return mContentRoot; }
  cZoomer* GetZoomer() const { return mZoomer; }
  cGameObject* GetBackground() const { return mBackground; }
  cGameObject* GetBack() const { return mBack; }
  cGameObject* GetCursorObject() const { return mCursorObject; }
  cGameObject* GetHoveredObject() const { return mHoveredObject; }
  cGameObject* GetPointedObject() const { return mPointedObject; }
  cGameObject* GetLastClicked() const { return mLastClicked; }
  const cColor& GetFadeColor() const { return mFadeColor; }
  float GetFadeTimer() const { return mFadeTimer; }
  bool IsFirstFrame() const { return mFirstFrame; }
  static cGameLocation* GetTopLevel() { return sTopLevel; }

  // Hidden-object choice, main thread: draws up to count groups of candidates (objects
  // with the same display text go together) into the location's hidden-object record.
  void GenerateIspy(std::int32_t count);
  // Makes every candidate visible again; the record stays as it is.
  void RestartIspy();
  void CollectIspyCandidates(cGameObject* object, const std::string& prefix, cIspyGroups& groups);
  static std::u16string GetIspyText(const cGameObject* object);

  // A backslash path from the content root, then from each object root; null when none
  // of them has it.
  cGameObject* FindObject(const std::string& path) const;
  const std::vector<cGameObject*>& GetObjectRoots() const { return mObjectRoots; }

  // --- Timers, ambient sounds, sparkles and item operations (cGameLocationTimers.cpp) ---
  // The location's update calls this once a frame: the ambient sound, the delay or awaited
  // animation, the animation sequence; then, while the player acts in this location (no
  // sub-location open, no minigame, the window open), the mouse-up function and, on the
  // easiest level, the sparkle.
  void UpdateTimers(float dt, bool acting);
  // The record's mouse-up function, taken from the record and called once.
  void RunMouseUpFunction();
  // Run restarts the sparkle countdown.
  void ResetSparkleTimer() { mSparkleTimer = 1.0f; }
  // The destructor lets the ambient sound now playing fade out.
  void FadeOutAmbientVoice();
  // The object the next sparkle lands on: one of the visible, enabled children of the
  // object roots without "skip", drawn with the main generator; null when there is none.
  cGameObject* PickSparkleObject();
  // Item operations by path: a missing object is logged and nothing happens.
  void EnableItem(const std::string& path, bool on);
  void ShowItem(const std::string& path, bool on);
  // As ShowItem; above the easiest level showing also hides the object's visible children.
  void ShowItemSpecial(const std::string& path, bool on);
  void FadeItem(const std::string& path, bool out);
  // The object's own bit; false, unlogged, for a missing object.
  bool IsItemVisible(const std::string& path) const;
  bool IsItemEnabled(const std::string& path) const;
  // The record's delay; a value that is not finite is refused with a log line.
  bool SetDelay(float seconds);
  // Appends to the record's animation sequence (a running one grows) and plays its head.
  void PlaySequence(const std::string& function, const std::vector<std::string>& animations);
  // The last animation shown at its end, the sequence emptied, its function told "".
  void AbortSequence();
  // The record of this location in the current progress record (null without one).
  cLocationRecord* GetRecord() const;
  // Built only to give the progress record its snapshot: never the current location, and
  // its mouse-up function is left in the record for the real visit.
  void SetSnapshotOnly(bool on) { mSnapshotOnly = on; }
  bool IsSnapshotOnly() const { return mSnapshotOnly; }

 private:
  void UpdateAmbient(float dt, cLocationRecord& record);
  void UpdateDelay(float dt, cLocationRecord& record);
  void UpdateSequence(cLocationRecord& record);
  void UpdateSparkle(float dt);
  cGameObject* FindItem(const std::string& path) const;
  void CallWithText(const std::string& name, const std::string& text);

  cSoundPtr mAmbientVoice;
  float mSparkleTimer = 1.0f;
  bool mSnapshotOnly = false;
  // --- end of the timers block ---

 private:
  // Input steps (cGameLocationInput.cpp).
  cGameObject* FindTarget();
  bool ClickBeside();
  void DeliverClick(cGameObject* target);
  void QueueWrongClick(const std::string& held, const std::string& target);
  void StepFade(float dt, bool appearing);
  float FadeTime() const;
  cGamePanel* Panel() const;
  void SetPanelCursor(const std::string& name);

  std::uint32_t mHandle = 0;
  std::uint32_t mGameNumber = 0;  // the game it was bound in
  std::vector<cGameObject*> mObjectRoots;
  cGameLocation* mOpenSubLocation = nullptr;
  cResourcePtr<cScriptResource> mScript;
  cGameLocation* mParentLocation = nullptr;
  cGameObject* mContentRoot = nullptr;
  cZoomer* mZoomer = nullptr;
  bool mFirstFrame = true;
  cSoundPtr mStepSound;
  cResourcePtr<cTextureResource> mCreditsTexture;
  std::vector<cRenderItem> mFadeList;
  float mFadeTimer = 0.0f;
  cColor mFadeColor{1.0f, 1.0f, 1.0f, 1.0f};
  bool mClosing = false;
  bool mForcedClick = false;
  bool mInputMissed = false;
  cGameObject* mLastClicked = nullptr;
  cGameObject* mBackground = nullptr;
  cGameObject* mBack = nullptr;
  cGameObject* mHoveredObject = nullptr;
  cGameObject* mPointedObject = nullptr;
  cGameObject* mCursorObject = nullptr;
  cMatrix mCursorMatrix;
  bool mOverExit = false;
  bool mDying = false;

  static cGameLocation* sTopLevel;
};
