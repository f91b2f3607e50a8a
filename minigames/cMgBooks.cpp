/*
 * Runs a puzzle in which clicking one book flips a fixed group of books between out and put away.
 * The state of the board is read from the books' animations, not from a separate array. OnInput
 * flips the group and marks the puzzle solved as soon as no book has "show" as its pose, while the
 * clips may still be running; UpdateBoard then calls Win once all of them are idle.
 */
#include "minigames/cMgBooks.h"

#include <string>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "minigames/MinigameRegistry.h"
#include "minigames/MinigameSupport.h"

REGISTER_MINIGAME(cMgBooks, GetMgameL27BooksId)

namespace {

// The books each one moves, in order (0 is "click_1").
const std::vector<std::size_t> kGroups[cMgBooks::kBooks] = {
    {0, 2}, {0, 1, 2}, {2}, {3, 4, 6}, {3, 4, 5}, {5}, {6, 2, 4, 7}, {7},
};

}  // namespace

cMgBooks::cMgBooks(cNameId name, cGameObject* parent) : cMinigame(name, parent) {
  for (std::size_t i = 0; i < kBooks; ++i) {
    const std::string book = "click_" + IntToString(static_cast<std::int32_t>(i + 1));
    mBooks.push_back(Need(FindChild(book), book.c_str()));
  }
  if (!IsComplete()) return;
  mClickSound.SetByName("powder_1");
}

void cMgBooks::SetBook(std::size_t index, bool out) {
  if (index >= mBooks.size()) return;
  const cNameId clip = out ? ShowPoseId() : HidePoseId();
  // Skipping a clip that is already the book's pose keeps it from starting over.
  if (!IsPose(mBooks[index], clip)) mBooks[index]->GetAnimationController().Play(clip);
}

bool cMgBooks::IsOut(std::size_t index) { return mBooks[index]->GetAnimationController().Has(ShowPoseId()); }

void cMgBooks::Show() {
  cMinigame::Show();
  for (cGameObject* book : mBooks) PoseAtEnd(book, "show");
}

void cMgBooks::UpdateBoard(float dt) {
  cMinigame::UpdateBoard(dt);
  // "Solved!" over books still sliding in would hide what solved it.
  if (!IsMarkedSolved() || IsWon() || GetState() != kWorking) return;
  for (cGameObject* book : mBooks)
    if (!IsIdle(book)) return;
  Win();
}

bool cMgBooks::OnInput() {
  if (!IsMarkedSolved() && PuzzleClick(*this)) {
    for (std::size_t i = 0; i < mBooks.size(); ++i) {
      // Only the clicked book has to be idle; others in its group may still be moving when they
      // are flipped. The first book hit takes the click, and the break below keeps an overlapping
      // one from reacting as well.
      if (!HitTestObject(mBooks[i]) || !IsIdle(mBooks[i])) continue;
      PlayEffectSound(mClickSound);
      // From the opening board, clicks on click_2, click_4, click_6 and click_8 flip indices {0,
      // 1, 2}, {3, 4, 6}, {5} and {7}: each book once, so all end put away.
      for (std::size_t book : kGroups[i]) ToggleBook(book);
      bool anyOut = false;
      for (cGameObject* book : mBooks) anyOut = anyOut || IsPose(book, ShowPoseId());
      if (!anyOut) MarkSolved();
      break;
    }
  }
  return cMinigame::OnInput();
}
