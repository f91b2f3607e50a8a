// The scripted solutions of the minigames, one row per registration name, each added
// from the minigame's own test file:
//   static const bool kLockRow = AddMinigameSolution({"mgame_l02_lock", &SolveLock, 900});
// The session test starts the program with "-minigame <name>", waits until the minigame
// works, runs the row's steps and asserts the win, the record's name cleared and the
// object gone (MinigameSolutionTest.cpp).
#pragma once

#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "GameSession.h"

struct MinigameSolution {
  std::string name;
  // Queues the player's steps; the minigame lies under the scene root, so its parts are
  // "<name>\\<child>". Runs before the program starts: decisions made while the steps
  // run read the scene in ClickFound or Do.
  void (*steps)(GameSession& session, const std::string& name);
  int frameBudget;
};

// gtest prints a row by its name.
inline void PrintTo(const MinigameSolution& row, std::ostream* out) { *out << row.name; }

// True, so that a row can be added by a file-scope constant.
bool AddMinigameSolution(const MinigameSolution& row);
const std::vector<MinigameSolution>& MinigameSolutions();
// The row of that name (a story that crosses a minigame plays it the same way); none
// when there is no such row.
const MinigameSolution* FindMinigameSolution(const std::string& name);

// Steps that decide as they go: each frame a pending click goes on (the pointer to the
// object, then the button down, then up, one frame each); with no click pending,
// decide() may queue more and answers whether the drive is over. Fails after maxFrames.
using cClickQueue = std::deque<cGameObject*>;
void DriveMinigame(GameSession& session, const std::string& what, std::function<bool(cClickQueue& clicks)> decide,
                   int maxFrames);

// The running minigame's part at that path below it (none when it is not running).
cGameObject* MinigamePart(const std::string& path);
// The text shown by the running minigame's object of that marker ("(none)" without one).
std::u16string MinigameText(const char* marker);
// The "yes" or "no" button of the yes/no box while it works, else none.
cGameObject* YesNoAnswer(const char* marker);
