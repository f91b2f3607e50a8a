// The script functions of the diary, the comics and the bonus items: game_comics_run,
// game_diary, game_bonus_max, game_bonus_found, diary_add_page, diary_set_back and
// diary_show.
#pragma once

class cGame;
class cGameScriptTable;

void AddStoryScriptFunctions(cGameScriptTable& table, cGame& game);
