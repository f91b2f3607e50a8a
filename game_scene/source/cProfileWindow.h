// The window "window_profile" that the main menu owns: one button per profile in name
// order, and "create", "delete", "edit" (rename) and "ok". It drives the profile manager
// through the global message boxes, and serves the main menu with the prompt for a first
// profile and the report of a damaged one. Main thread only.
#pragma once

#include <vector>

#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cModalWindow.h"

class cProfileWindow : public cModalWindow {
 public:
  cProfileWindow(cNameId name, cGameObject* parent);
  ~cProfileWindow() override = default;

  void Show() override;
  void RefreshList();
  void OpenCreatePrompt();
  // A damaged profile or index, or one that could not be read, that the player has not
  // been told of.
  static bool HasDamageToReport();
  // Tells it. A damaged current profile is deleted (its bytes were kept aside, or stay in
  // its slot); an unreadable one is kept as it is.
  void ReportCorrupted();

  // Button handlers; a box calls OnDelete and OnRename with no sender when its answer
  // is yes or OK, a button with itself.
  void OnItemClick(cGameObject* item);
  void OnDelete(cGameObject* sender);
  void OnRename(cGameObject* sender);

  const std::vector<cGameObject*>& GetItems() const { return mItems; }

 private:
  void OnCreateAccept(cGameObject*);
  void OnCreateClose(cGameObject*);
  void OnCreateClick(cGameObject*) { OpenCreatePrompt(); }
  void OnOkClick(cGameObject*) { Hide(); }
  void OnAskAgain(cGameObject*) { OpenCreatePrompt(); }
  void Fire(cObjectDelegatePtr& handler);

  std::vector<cGameObject*> mItems;
  cGameObject* mCreate = nullptr;
  cObjectDelegatePtr& mOnCreateNew;
  cObjectDelegatePtr& mOnSelect;
};
