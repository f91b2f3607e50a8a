// The comics: plays the progress record's comics queue one page after another, each a
// full-screen page the player clicks away, then fires "on_end_comics" and closes. A page's
// entry leaves the queue only after the page has closed, so a page open at a save is
// shown again after loading. Built by the comics loader; deletes itself once hidden.
#pragma once

#include <string>

#include "game_scene/source/cModalWindow.h"
#include "sources/cWindowHolder.h"

class cComicsWindow : public cModalWindow {
 public:
  cComicsWindow(cNameId name, cGameObject* parent);

  void Update(float dt) override;

  cWindowHolder& GetPageHolder() { return mPageHolder; }
  // A page is open: its own parts are no pages.
  bool IsShowingPage() const { return mPageHolder.GetWindow() != nullptr; }
  const std::string& GetCurrentPage() const { return mCurrentPage; }

 private:
  cWindowHolder mPageHolder;
  std::string mCurrentPage;
};

// One comic page: a click of the left button hides it.
class cComicPage : public cModalWindow {
 public:
  cComicPage(cNameId name, cGameObject* parent);

  bool OnInput() override;
};
