// The lock: four hooters light up and sound in a random sequence, and the player
// repeats it by clicking them; each correct stage adds one colour. Won after six stages;
// a wrong click replays the same sequence. Owned by its parent (a location, or the
// scene root for a bonus game); the levelled bonus variant is cMgLockWq.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgLock : public cMinigame {
 public:
  static constexpr int kColours = 4;
  static constexpr std::int32_t kStagesToWin = 6;
  // Seconds from the start (or from the help's close) to the first light.
  static constexpr float kStartDelay = 1.0f;

  cMgLock(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void UpdateBoard(float dt) override;
  void Show() override;
  void OnWin() override;
  void OnHelpClosed() override;

  // Appends random colours up to the stage length and shows the sequence.
  void StartDemonstration();
  // "reuse": the sequence once more from its start.
  void OnReplay(cGameObject* = nullptr);

  const std::vector<std::int32_t>& GetSequence() const { return mSequence; }
  std::int32_t GetPosition() const { return mPosition; }
  std::int32_t GetStageLength() const { return mStageLength; }
  float GetStartDelay() const { return mStartDelay; }
  bool IsDemonstrating() const { return mDemonstrating; }

 protected:
  // A wrong entry, once the red lamps are lit: the same sequence again.
  virtual void OnWrongEntry();
  // The green lamps of a correct stage have gone out: the stage grows, or the game is won.
  virtual void OnStageDone();
  // The length of the stage whose correct entry wins.
  virtual std::int32_t WinningStage() const { return kStagesToWin; }
  bool LightPlays();
  void Play(cGameObject* object);

  enum Lamp { kLeftRed, kLeftGreen, kRightRed, kRightGreen };
  std::array<cGameObject*, 4> mLamps{};
  cGameObject* mReuse = nullptr;
  std::array<cGameObject*, kColours> mLights{};
  std::array<cGameObject*, kColours> mClicks{};
  float mStartDelay = 0.0f;
  bool mDemonstrating = false;
  std::vector<std::int32_t> mSequence;
  // Next colour to show or expected; -1 while the green lamps of a correct stage glow.
  std::int32_t mPosition = 0;
  std::int32_t mStageLength = 1;
  bool mWrongClick = false;
  std::array<cSoundPtr, kColours> mSounds;
};
