// Characters' dialogues: the table of every dialogue read once from the XML resource
// "dialogues", played one after another from the progress record's queue, each line in
// the speech cloud of a speaker window with its voice. Lines advance only on clicks;
// windows come and go with their animations. Main thread only; owned by the game.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "basic/source/win32/cNameIdPair.h"
#include "sound/source/dsound/cSoundResource.h"

class cGameProfile;
class cPopupWindow;

struct cDialogLine {
  cNameIdPair window;  // the speaker window's scene, the pose played for the line
  std::string text;
  std::string sound;
};

class cDialogManager {
 public:
  // group -> dialogue -> lines
  using cDialogTable = std::map<std::string, std::map<std::string, std::vector<cDialogLine>>>;

  cDialogManager();
  ~cDialogManager();

  // A left click that went down this frame asks for the next step while windows are open
  // and no modal window takes it.
  void CheckClick();
  void Update(float dt);
  // Removes the windows at once; the queue in the record stays, so the dialogue plays
  // again from its first line. A dialogue already leaving ends at the next update.
  void Clear();

  bool HasDialog(const std::string& group, const std::string& name) const;
  // Windows open and either the lock marker or more than one line still to show.
  bool IsBlocking() const;
  bool HasWindows() const { return !mWindows.empty(); }
  const cDialogTable& GetTable() const { return mTable; }
  // The game panel the dialogue may hide; none by default.
  void SetGamePanel(cPopupWindow* panel) { mPanel = panel; }

 private:
  void StepDialog();
  void StartNextDialog();
  void UpdatePanel();
  void OnDialogEnd();
  void StopVoice();

  cDialogTable mTable;
  cSoundPtr mVoice;
  std::vector<cDialogLine> mLines;
  std::map<cNameId, cPopupWindow*> mWindows;
  cPopupWindow* mPanel = nullptr;
  // The game whose dialogue a clear cut on its way out, by its number (0: none owed); the
  // end fires in that game alone, whatever the player is called by then.
  std::uint64_t mEndOwedTo = 0;
  bool mAdvance = false;
  bool mLastLineShown = false;
  bool mLocked = false;
  bool mPanelWanted = true;
  bool mPanelChangePending = false;
};
