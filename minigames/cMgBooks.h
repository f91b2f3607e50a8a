// The books: eight books stand out on a shelf, and a click on one pushes in or pulls out
// a fixed group of them. The shelf is solved when every book is put away, and won once
// the last of them has stopped moving. A book's state is its last animation ("show" out,
// "hide" put away). Owned by its parent.
#pragma once

#include <cstddef>
#include <vector>

#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgBooks : public cMinigame {
 public:
  static constexpr std::size_t kBooks = 8;

  cMgBooks(cNameId name, cGameObject* parent);

  bool OnInput() override;
  // The win, once the shelf is solved and no book moves any more.
  void UpdateBoard(float dt) override;
  // Every book out at once.
  void Show() override;

  // Out plays "show", put away "hide", unless that one is the book's animation already;
  // an index past the shelf does nothing.
  void SetBook(std::size_t index, bool out);
  // Out while "show" is the book's last animation; a book whose "hide" has just started
  // is put away.
  bool IsOut(std::size_t index);
  void ToggleBook(std::size_t index) { SetBook(index, !IsOut(index)); }

  // "click_1" to "click_8".
  const std::vector<cGameObject*>& GetBooks() const { return mBooks; }
  // Every book put away: the shelf takes no more clicks.
  bool IsSolved() const { return IsMarkedSolved(); }

 private:
  std::vector<cGameObject*> mBooks;
  cSoundPtr mClickSound;
};
