// The minigame registry's contents: each registration name with the factory of its
// class, and the four bonus aliases. Each minigame registers its own factory from its
// own file (REGISTER_MINIGAME below); the build lists those files' registrations, so
// no shared table is edited when a minigame joins. A name without a factory yet is
// registered all the same, so starting it is logged, never a crash.
#pragma once

#include <new>
#include <vector>

#include "minigames/cMinigame.h"
#include "sources/cGame.h"

// A factory of one class: null when the memory is not there or the layout lacks a part
// the class needs (logged); a throwing constructor frees it. The name is the one the
// factory was found under, an alias's own included.
template <typename Minigame>
cPopupWindow* MakeMinigame(const cNameId* name, cGameObject* parent) {
  return AcceptMinigame(new (std::nothrow) Minigame(*name, parent));
}

// One registration name: its id getter (interned once, on the first call) and factory.
struct cMinigameRow {
  cNameId (*getId)();
  cGame::cMinigameFactory factory;
};

// What a registration fills: the factory of the row with that getter.
class cMinigameFactories {
 public:
  explicit cMinigameFactories(std::vector<cMinigameRow>& rows) : mRows(rows) {}
  void Add(cNameId (*getId)(), cGame::cMinigameFactory factory);

 private:
  std::vector<cMinigameRow>& mRows;
};

// In the minigame's own .cpp, at file scope: REGISTER_MINIGAME(cMgLock, GetMgameL02LockId).
// The build finds the line and calls the function it defines (MinigameRegistrations.inc).
#define REGISTER_MINIGAME(Class, getter)                                 \
  void RegisterMinigame_##Class(cMinigameFactories& factories) {         \
    factories.Add(&getter, &MakeMinigame<Class>);                        \
  }

// The 28 names in registration order, with the factories registered.
const std::vector<cMinigameRow>& MinigameRows();
// Each row's id with its factory (the last one of a name wins), then "mg_bonus_1" to
// "mg_bonus_4" with the factories of the plain lock, skulls, dice and spider rows.
void FillMinigameRegistry(cGame::cMinigameRegistry& registry, const std::vector<cMinigameRow>& rows);

cNameId GetMgameL08RopesId();
cNameId GetMgameL02LockId();
cNameId GetMgameL02LockWqId();
cNameId GetMgameL09MapId();
cNameId GetMgameL10DoorId();
cNameId GetMgameL05DiceId();
cNameId GetMgameL05DiceWqId();
cNameId GetMgameL07SkullsId();
cNameId GetMgameL07SkullsWqId();
cNameId GetMgameL10CoffinId();
cNameId GetMgameL13ScalesId();
cNameId GetMgameL16CastleId();
cNameId GetMgameL18ZaborId();
cNameId GetMgameL22SundukId();
cNameId GetMgameL26PicsId();
cNameId GetMgameL27BooksId();
cNameId GetMgameL28VeerId();
cNameId GetMgameL35ChestId();
cNameId GetMgameL30BanketkaId();
cNameId GetMgameL17CrabId();
cNameId GetMgameL23SpiderId();
cNameId GetMgameL23SpiderWqId();
cNameId GetMgameL28ZavalId();
cNameId GetMgameL34MeduzaId();
cNameId GetMgameL40ShipId();
cNameId GetMgameL33GlinaId();
cNameId GetMgameL36RopesId();
cNameId GetMgameL36HandleId();
