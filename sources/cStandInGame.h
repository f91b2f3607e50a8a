// The game object until the game core exists: a player profile of its own, the scene's
// frame, and the main menu. Its Start prepares the profiles as the game does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "basic/source/cStream.h"
#include "game_scene/source/cApplication.h"
#include "game_scene/source/cProfile.h"

// The stand-in's saved record: its own format number and the seconds played.
class cStandInProfile : public cProfile {
 public:
  static constexpr std::uint32_t kFormat = 1;

  void OnAfterLoad() override {}
  void OnAfterSave() override {}
  void Write(cStream& stream) override;
  bool Read(cStream& stream) override;
  std::uint32_t GetBufferSize() const override { return 8; }
  void Reset() override { secondsPlayed = 0; }

  float secondsPlayed = 0;
};

class cStandInGame : public cApplication {
 public:
  bool Start(const std::vector<std::string>& tokens) override;
  bool Update(float frameTime) override;
  void UpdateIdle(float frameTime) override;
  void Render() override;
};

// The profile the game plays, or none.
cProfile* CurrentGameProfile();
