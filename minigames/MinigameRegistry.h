// The minigame registry's contents: each registration name with the factory of its
// class, joined as each minigame is built, and the four bonus aliases. A name without a
// factory yet is registered all the same, so starting it is logged, never a crash.
#pragma once

#include <new>
#include <vector>

#include "sources/cGame.h"

// A factory of one class: null when the memory is not there; a throwing constructor
// frees it. The name is the one the factory was found under, an alias's own included.
template <typename Minigame>
cPopupWindow* MakeMinigame(const cNameId* name, cGameObject* parent) {
  return new (std::nothrow) Minigame(*name, parent);
}

// One registration name: its id getter (interned once, on the first call) and factory.
struct cMinigameRow {
  cNameId (*getId)();
  cGame::cMinigameFactory factory;
};

// The 28 names in registration order, with the factories built so far.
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
