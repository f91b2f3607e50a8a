// A modal window that shows its child windows one after another, each until it has
// closed, then hides itself and reports "on_main_menu" (the intro and credits
// sequences). It enters the tree through the scene's deferred queue and deletes itself
// after closing, as do its items.
#pragma once

#include <deque>

#include "game_scene/source/cModalWindow.h"

class cMenuContainer : public cModalWindow {
 public:
  cMenuContainer(cNameId name, cGameObject* parent);
  ~cMenuContainer() override;

  // A window built from the scene resource of that name, with the sound of that name;
  // nothing when there is no such scene resource.
  void AddItem(cNameId name);

  bool OnInput() override;
  void Update(float dt) override;
  void Show() override;
  void Hide() override;

  const std::deque<cPopupWindow*>& GetItems() const { return mItems; }
  static cNameId OnMainMenuId();

 private:
  std::deque<cPopupWindow*> mItems;  // owned by the tree as children
  cObjectDelegatePtr& mOnMainMenu;
  // The first item closed and was deleted while the sequence was held.
  bool mFirstGone = false;
};
