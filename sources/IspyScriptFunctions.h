// The script functions of the hidden-object rounds and the hints: game_add_items,
// game_set_interactives, game_remove_interactives, game_set_ispy_field, game_add_hint,
// game_remove_hint, game_hints_show and game_set_hint. They write the progress record.
#pragma once

class cGame;
class cGameScriptTable;

void AddIspyScriptFunctions(cGameScriptTable& table, cGame& game);
