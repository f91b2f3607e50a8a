// The script functions of the game panel and its inventory: game_update_inventory,
// game_in_inventory, game_release_inventory, game_set_item_count, game_panel,
// game_panel_special, game_inv_panel, game_special_handlers and game_minigame_panel.
#pragma once

class cGame;
class cGameScriptTable;

void AddPanelScriptFunctions(cGameScriptTable& table, cGame& game);
