// Stand-in of the progress record with the members the game frame uses so far; the full
// record replaces it.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "basic/source/win32/cNameId.h"
#include "basic/source/cStream.h"
#include "game_scene/source/cProfile.h"

struct cLocationRecord {
  std::string runningMinigame;
  std::vector<std::string> loopedSounds;
};

class cGameProfile : public cProfile {
 public:
  cGameProfile() { Reset(); }
  ~cGameProfile() override {
    if (Current == this) Current = nullptr;
  }
  void OnAfterLoad() override { MakeCurrent(); }
  void OnAfterSave() override { MakeCurrent(); }
  void MakeCurrent() { Current = this; }
  void Write(cStream& stream) override { WriteValue(stream, hintCharge); }
  bool Read(cStream& stream) override {
    ReadValue(stream, hintCharge);
    return true;
  }
  std::uint32_t GetBufferSize() const override { return 0x80000; }
  void Reset() override {
    eventMap.clear();
    comicsQueue.clear();
    locationRecords.clear();
    variables.clear();
    pendingMovie.clear();
    restartRequest = false;
    difficulty = -1;
    extrasShownOnce = false;
    locationToRun.clear();
    hintCharge = 0.0f;
  }

  static cGameProfile* Current;

  std::map<std::string, std::string> eventMap;
  std::list<std::string> comicsQueue;
  std::map<cNameId, cLocationRecord> locationRecords;
  std::map<cNameId, std::map<std::string, std::string>> variables;
  std::string pendingMovie;
  bool restartRequest = false;
  std::int32_t difficulty = -1;
  bool extrasShownOnce = false;
  std::string messageBoxTitle;
  std::string messageBoxText;
  bool messageBoxYesNo = false;
  std::string locationToRun;
  std::string previousLocation;
  float hintCharge = 0.0f;
};

cProfile* CreateGameProfile();
