// The nails: fifteen nails on a board with 23 threads stretched between them, many
// crossing. The player drags nails, kept inside the "border", until no two threads
// cross; the check runs when a nail is let go. Owned by its parent; the threads are the
// cMgNailBoard it makes under "nails".
#pragma once

#include <vector>

#include "graphics/source/directx/cVector3.h"
#include "minigames/cMgNailBoard.h"
#include "minigames/cMinigame.h"
#include "sound/source/dsound/cSoundResource.h"

class cMgNails : public cMinigame {
 public:
  cMgNails(cNameId name, cGameObject* parent);

  bool OnInput() override;
  void Show() override;
  // A nail still in hand is put down: once won, no input lets it go.
  void OnWin() override;

  // Won when no thread crosses another; the motions then start from where the nails lie.
  void CheckSolved();

  const std::vector<cGameObject*>& GetNails() const { return mNails; }
  cMgNailBoard* GetBoard() const { return mBoard; }
  cGameObject* GetDragged() const { return mDragged; }

 private:
  // Above the layout's parts: the nails one step up, the one in hand two.
  std::int32_t NailKey() const { return GetSortKey() + 1; }
  void PutDown();

  std::vector<cGameObject*> mNails;
  cMgNailBoard* mBoard = nullptr;
  cGameObject* mDragged = nullptr;
  cGameObject* mBorder = nullptr;
  cVector3 mLastPointer;
  cSoundPtr mReleaseSound;
};
