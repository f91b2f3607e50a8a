// The loc_ family of script functions and the game functions that drive the current
// location's dialogues, mouse lock, snapshots and music.
#pragma once

class cGame;
class cGameScriptTable;

void AddLocationScriptFunctions(cGameScriptTable& table, cGame& game);
