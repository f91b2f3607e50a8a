// The cat beside the panel's hint button: it shows whether the progress record's hint
// charge is full, refills it while the game is interactive, and turns a click with a full
// charge into a hint (a remaining hidden object, else a marker on what the hint actions
// point at) or, while a minigame runs, into skipping it. Owned by the game panel.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>

#include "game_scene/source/cPopupWindow.h"
#include "sources/cGamePanel.h"
#include "sound/source/dsound/cSoundResource.h"

class cHintAnimal : public cPanelHintAnimal {
 public:
  enum State : int { kNotStarted = 0, kWaiting = 1, kAppearing = 2, kReady = 3, kDisappearing = 4 };
  static constexpr int kCatCount = 7;
  static constexpr float kMarkerDepth = -1500.0f;

  explicit cHintAnimal(cGamePanel* panel);
  ~cHintAnimal() override;
  cHintAnimal(const cHintAnimal&) = delete;
  cHintAnimal& operator=(const cHintAnimal&) = delete;

  void Start() override;
  void ApplyDifficulty() override;
  void ShowHints(bool show) override;
  // The state machine, then the refill.
  void Tick(float dt) override;
  void Update(float dt);
  cGameObject* ShowOnly(int index);
  void OnClick(cGameObject* sender);
  // The panel's hint request: true when a hint was given.
  bool RequestHint() override;

  int GetState() const { return mState; }
  float GetRechargeTime() const { return mRechargeTime; }
  bool IsNoHint() const { return mNoHint; }
  cGameObject* GetCurrent() const { return mCurrent; }
  cGameObject* GetCat(int index) const { return mCats[index]; }
  cGameObject* GetButton() const { return mButton; }

 private:
  static void OnClickThunk(void* user, cGameObject* sender);
  static float NewIdleTime();
  float Charge() const;
  void SetCharge(float charge);
  void QueueNoHints();
  void RestartFill();

  cGamePanel* mPanel;
  cGameObject* mCurrent = nullptr;
  cGameObject* mCats[kCatCount] = {};
  cGameObject* mButton = nullptr;
  int mState = kNotStarted;
  cSoundPtr mHintSound;
  cSoundPtr mReadySound;
  float mRechargeTime = 60.0f;  // seconds from an empty charge to a full one
  float mLastCharge = 0.0f;
  bool mHintsShown = true;
  bool mFillRestart = false;
  bool mNoHint = false;
  float mIdleTimer = 0.0f;  // seconds to the next special idle
};
