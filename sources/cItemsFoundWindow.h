// The window "item_found": shows the items a script handed over, each as its inventory
// model over its name, and on closing flies them to the panel's inventory bar as item
// trails and fires "on_items_acquired". Modal while shown; deletes itself once hidden.
// Items still listed when it goes (its location closed under it) are delivered then.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game_scene/source/cModalWindow.h"
#include "graphics/source/default/cTextLayout.h"
#include "graphics/source/scene/cModelRefEx.h"

class cGameScriptTable;
class cGame;

class cItemsFoundWindow : public cModalWindow {
 public:
  cItemsFoundWindow(cNameId name, cGameObject* parent);
  ~cItemsFoundWindow() override;

  // The newest window while one exists (the location holds its input meanwhile).
  static cItemsFoundWindow* Current() { return sWindows.empty() ? nullptr : sWindows.back(); }
  // Some window, the newest or an older one, still lists items not yet sent off.
  static bool AnyHoldsItems();

  void AddItem(const std::string& name);
  bool OnInput() override;
  void Render() override;
  // The base's show, then any message box goes; the in-game menu stays above it.
  void Show() override;
  // Holds the window back unshown (the game shows it once no minigame is on screen).
  void WaitToShow() { mWaitingToShow = true; }
  bool IsWaitingToShow() const { return mWaitingToShow; }
  // Hides the window and sends the items off; the second call does nothing.
  void Close(cGameObject* = nullptr);

  const std::vector<std::string>& GetItemNames() const { return mItemNames; }
  const std::vector<cModelRefEx>& GetItemModels() const { return mItemModels; }
  const std::vector<std::unique_ptr<cTextLayout>>& GetLabels() const { return mLabels; }
  cGameObject* GetBackObject() const { return mBack; }
  cGameObject* GetMessageObject() const { return mMessage; }
  int GetFontId() const { return mFontId; }
  bool IsClosed() const { return mClosed; }

 private:
  cGameObject* mBack = nullptr;
  std::vector<cModelRefEx> mItemModels;
  std::vector<std::string> mItemNames;
  std::vector<std::unique_ptr<cTextLayout>> mLabels;
  int mFontId = 0;
  cGameObject* mMessage = nullptr;
  bool mClosed = false;
  bool mWaitingToShow = false;

  static std::vector<cItemsFoundWindow*> sWindows;  // in the order they were made
};

// game_items_found(name, ...): shows the window with those items under the current
// location; without one the window goes at once and the items with it into the record.
void AddItemsFoundScriptFunctions(cGameScriptTable& table, cGame& game);
