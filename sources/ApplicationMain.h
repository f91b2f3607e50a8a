// The game's application main: the services come up in a fixed order, the game object
// takes over, the main loop runs, and everything goes down again in reverse.
#pragma once

#include <string>

#include "basic/source/win32/cWin32Data.h"

class cAppInterface;
class cGame;

// Stands between the main loop and the game; the headless session tests drive the whole
// program through one.
class cGameLoopDriver {
 public:
  virtual ~cGameLoopDriver() = default;
  // What the loop drives instead of the game.
  virtual cAppInterface* Attach(cGame* game) = 0;
};

// The program's exit code: 0 for a normal end and for a second start.
int ApplicationMain(const cWin32StartInfo& startInfo, cGameLoopDriver* driver = nullptr);

// The player's folder under the application-data root: the settings, the profiles and
// the log. Ends with a backslash.
std::string GetPlayerFolder();
