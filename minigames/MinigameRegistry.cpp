/*
 * Builds one table that ties each minigame's name id to the factory of its class, then copies it
 * into the game's registry. MinigameRows lists the getters with null factories and runs the
 * registration functions gathered in MinigameRegistrations.inc, which reach Add to fill in the row
 * of their getter. FillMinigameRegistry writes the rows first and the bonus aliases after them,
 * because an alias takes its factory from a name already registered. The table is built once, on
 * the first call to MinigameRows.
 */
#include "minigames/MinigameRegistry.h"

#include <utility>

// Each getter interns its name on the first call and keeps the id.
#define MINIGAME_NAME(getter, text)   \
  cNameId getter() {                  \
    static const cNameId id(text);    \
    return id;                        \
  }

// The getter doubles as the key of its row, so a new name needs a getter here, its declaration in
// the header and an entry in the list inside MinigameRows.
MINIGAME_NAME(GetMgameL08RopesId, "mgame_l08_ropes")
MINIGAME_NAME(GetMgameL02LockId, "mgame_l02_lock")
MINIGAME_NAME(GetMgameL02LockWqId, "mgame_l02_lock_wq")
MINIGAME_NAME(GetMgameL09MapId, "mgame_l09_map")
MINIGAME_NAME(GetMgameL10DoorId, "mgame_l10_door")
MINIGAME_NAME(GetMgameL05DiceId, "mgame_l05_dice")
MINIGAME_NAME(GetMgameL05DiceWqId, "mgame_l05_dice_wq")
MINIGAME_NAME(GetMgameL07SkullsId, "mgame_l07_skulls")
MINIGAME_NAME(GetMgameL07SkullsWqId, "mgame_l07_skulls_wq")
MINIGAME_NAME(GetMgameL10CoffinId, "mgame_l10_coffin")
MINIGAME_NAME(GetMgameL13ScalesId, "mgame_l13_scales")
MINIGAME_NAME(GetMgameL16CastleId, "mgame_l16_castle")
MINIGAME_NAME(GetMgameL18ZaborId, "mgame_l18_zabor")
MINIGAME_NAME(GetMgameL22SundukId, "mgame_l22_sunduk")
MINIGAME_NAME(GetMgameL26PicsId, "mgame_l26_pics")
MINIGAME_NAME(GetMgameL27BooksId, "mgame_l27_books")
MINIGAME_NAME(GetMgameL28VeerId, "mgame_l28_veer")
MINIGAME_NAME(GetMgameL35ChestId, "mgame_l35_chest")
MINIGAME_NAME(GetMgameL30BanketkaId, "mgame_l30_banketka")
MINIGAME_NAME(GetMgameL17CrabId, "mgame_l17_crab")
MINIGAME_NAME(GetMgameL23SpiderId, "mgame_l23_spider")
MINIGAME_NAME(GetMgameL23SpiderWqId, "mgame_l23_spider_wq")
MINIGAME_NAME(GetMgameL28ZavalId, "mgame_l28_zaval")
MINIGAME_NAME(GetMgameL34MeduzaId, "mgame_l34_meduza")
MINIGAME_NAME(GetMgameL40ShipId, "mgame_l40_ship")
MINIGAME_NAME(GetMgameL33GlinaId, "mgame_l33_glina")
MINIGAME_NAME(GetMgameL36RopesId, "mgame_l36_ropes")
MINIGAME_NAME(GetMgameL36HandleId, "mgame_l36_handle")

#undef MINIGAME_NAME

// Every minigame file's registration function, as the build found them.
#define MINIGAME_REGISTRATION(Class) void RegisterMinigame_##Class(cMinigameFactories& factories);
#include "MinigameRegistrations.inc"
#undef MINIGAME_REGISTRATION

void cMinigameFactories::Add(cNameId (*getId)(), cGame::cMinigameFactory factory) {
  // Rows are matched by the address of the getter, so no name is interned here. A getter without a
  // row is passed over silently, and a second registration for the same getter replaces the first.
  for (cMinigameRow& row : mRows) {
    if (row.getId == getId) row.factory = factory;
  }
}

const std::vector<cMinigameRow>& MinigameRows() {
  static const std::vector<cMinigameRow> rows = [] {
    std::vector<cMinigameRow> out;
    for (cNameId (*getId)() :
         {&GetMgameL08RopesId,    &GetMgameL02LockId,     &GetMgameL02LockWqId, &GetMgameL09MapId,
          &GetMgameL10DoorId,     &GetMgameL05DiceId,     &GetMgameL05DiceWqId, &GetMgameL07SkullsId,
          &GetMgameL07SkullsWqId, &GetMgameL10CoffinId,   &GetMgameL13ScalesId, &GetMgameL16CastleId,
          &GetMgameL18ZaborId,    &GetMgameL22SundukId,   &GetMgameL26PicsId,   &GetMgameL27BooksId,
          &GetMgameL28VeerId,     &GetMgameL35ChestId,    &GetMgameL30BanketkaId, &GetMgameL17CrabId,
          &GetMgameL23SpiderId,   &GetMgameL23SpiderWqId, &GetMgameL28ZavalId,  &GetMgameL34MeduzaId,
          &GetMgameL40ShipId,     &GetMgameL33GlinaId,    &GetMgameL36RopesId,  &GetMgameL36HandleId})
      out.push_back({getId, nullptr});
    // The helper refers to out instead of copying it, so the calls below write into the very rows
    // that are returned.
    cMinigameFactories factories(out);
// The list that declared the functions above expands here to calls of them, so a function in the
// list is both declared and run.
#define MINIGAME_REGISTRATION(Class) RegisterMinigame_##Class(factories);
#include "MinigameRegistrations.inc"
#undef MINIGAME_REGISTRATION
    return out;
  }();
  return rows;
}

void FillMinigameRegistry(cGame::cMinigameRegistry& registry, const std::vector<cMinigameRow>& rows) {
  for (const cMinigameRow& row : rows) registry[row.getId()] = row.factory;
  // The bonus aliases build the plain classes, not the levelled ones.
  const std::pair<const char*, cNameId (*)()> aliases[] = {
      {"mg_bonus_1", &GetMgameL02LockId},
      {"mg_bonus_2", &GetMgameL07SkullsId},
      {"mg_bonus_3", &GetMgameL05DiceId},
      {"mg_bonus_4", &GetMgameL23SpiderId},
  };
  for (const auto& alias : aliases) {
    // Looked up with find, so a plain name missing from the rows is not added by the lookup; its
    // alias then gets a null factory. With the full table, "mg_bonus_1" ends up with the factory
    // of the "mgame_l02_lock" row.
    auto plain = registry.find(alias.second());
    registry[cNameId(alias.first)] = plain == registry.end() ? nullptr : plain->second;
  }
}

void cGame::RegisterMinigames() { FillMinigameRegistry(mMinigames, MinigameRows()); }
