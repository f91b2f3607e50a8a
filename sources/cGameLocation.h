// One place of the game: a window built from the scene resource of the location's name
// and driven by the script resource of the same name. Built in two halves: the
// constructor makes the object tree (any thread, touching nothing shared); Bind, on the
// main thread, gives it its handle, enters it in the game's location map and as the
// current location, and runs its script's top level and "onLoadLocation". Every script
// call of a location runs on the main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game_scene/source/cPopupWindow.h"
#include "resource_man/source/cResourcePtr.h"
#include "script/source/cScriptResource.h"
#include "sound/source/dsound/cSoundResource.h"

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

class cGameLocation : public cPopupWindow {
 public:
  // Without a parent: a top-level location, bound later by its loader.
  cGameLocation(cNameId name, cGameObject* parent);
  ~cGameLocation() override;

  // Main thread.
  void Bind();
  // Runs the location: "onRunLocation"; while the loading screen is up it only asks it
  // to close, and the game runs the location once it has gone.
  void Show() override;
  // Hides it: "onStopLocation".
  void Hide() override;

  // Calls a function of the location's script with the handle as its one argument.
  void CallFunction(const std::string& name);
  std::uint32_t GetHandle() const { return mHandle; }
  cScriptState* GetScript() const { return mScript ? mScript->GetState() : nullptr; }
  bool IsBound() const { return mHandle != 0; }
  // Set while the destructor runs its last script call: the location opens nothing more.
  bool IsDying() const { return mDying; }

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
  std::uint32_t mHandle = 0;
  cResourcePtr<cScriptResource> mScript;
  std::vector<cGameObject*> mObjectRoots;
  cGameObject* mContentRoot = nullptr;
  bool mDying = false;
};
