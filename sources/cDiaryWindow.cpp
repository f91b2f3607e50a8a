/*
 * Builds a book of spreads from the current record and turns it by playing "show" and "hide"
 * animations on pages and backgrounds. The constructor collects the scene's parts, Show pairs the
 * record's page names into mSpreads and moves the page objects under the two sides, and TurnPage
 * animates from one spread to another. The open spread's index lives in the record, not in the
 * window, so the diary reopens where it was left. Show has to run before TurnPage can do anything,
 * because turning needs a filled mSpreads.
 */
#include "sources/cDiaryWindow.h"

#include <algorithm>

#include "basic/source/win32/cLog.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/object/cButtonBase.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\sources\\cDiaryWindow.cpp";

namespace {

// Play and stop at once: the object rests at the animation's first frame.
void Pose(cGameObject* object, cNameId animation) {
  if (!object) return;
  object->GetAnimationController().Play(animation);
  object->GetAnimationController().Stop(animation);
}

void Play(cGameObject* object, cNameId animation) {
  if (object) object->GetAnimationController().Play(animation);
}

void SetShown(cGameObject* object, bool shown) {
  if (object && object->IsVisible() != shown) object->SetVisible(shown);
}

cGameObject* NamedChild(cGameObject* parent, const std::string& name) {
  return parent ? parent->FindChild(name) : nullptr;
}

// The first object with the name wins, and a name that is not in the list gives null, which
// callers treat as an empty side.
cGameObject* FindNamed(const std::vector<cGameObject*>& objects, const std::string& name) {
  const cNameId id(name);
  for (cGameObject* object : objects)
    if (object->GetName() == id) return object;
  return nullptr;
}

}  // namespace

cNameId cDiaryWindow::ShowId() {
  static const cNameId id("show");
  return id;
}
cNameId cDiaryWindow::HideId() {
  static const cNameId id("hide");
  return id;
}

cDiaryWindow::cDiaryWindow(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  ApplySceneResource(this, name);
  mPages = FindChild("pages");
  mLeft = FindChild("left");
  mRight = FindChild("right");
  mNavLeft = FindChild("nav_l");
  mNavRight = FindChild("nav_r");
  // Remembered once, because Show moves pages out of "pages" and under the sides; asking for the
  // children later could miss those already moved.
  if (mPages) mPagePool = mPages->GetChildren();
  if (mNavLeft) mNavLeft->Connect(cButtonBase::OnClickId(), MakeDelegate(this, &cDiaryWindow::OnPrevious));
  if (mNavRight) mNavRight->Connect(cButtonBase::OnClickId(), MakeDelegate(this, &cDiaryWindow::OnNext));
  ConnectChild(cNameId("back"), cButtonBase::OnClickId(), MakeDelegate(this, &cDiaryWindow::OnBack));
  GetOpenSound().SetByName("book_open");
  SetDeleteWhenHidden(true);
  SetSortKey(kSortKey, true);
}

void cDiaryWindow::Show() {
  // Re-attaching under a missing parent would take the pages out of the tree: such a
  // diary goes without being shown, and the next request builds it anew.
  if (!IsComplete()) {
    LOG(kLogError, "Diary '%s' lacks \"pages\", \"left\" or \"right\": it is not shown\n",
        GetName().GetString().c_str());
    SetFlags(kDeleteLater, true);
    return;
  }
  cModalWindow::Show();
  // Emptied before the record is looked up, so that without a record TurnPage finds no spreads and
  // returns.
  mSpreads.clear();
  cGameScene* scene = cGameScene::Instance();
  for (cGameObject* page : mPagePool) {
    scene->QueueReparent(page, mPages, cObjectDelegatePtr());
    Pose(page, ShowId());
  }
  // Every child of both sides starts at the first frame of "show", backgrounds included; the
  // spread that opens is posed differently at the end.
  for (cGameObject* side : {mLeft, mRight}) {
    for (cGameObject* child : side->GetChildren()) Pose(child, ShowId());
  }
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  const std::vector<std::string>& pages = record->mDiaryPages;
  cMatrix behind;
  behind.SetTranslation(cVector3(0.0f, 0.0f, -1000.0f));
  // Names are taken in twos: five pages give k = 0, 2 and 4, and the last spread has only a left
  // page.
  for (std::size_t k = 0; k < pages.size(); k += 2) {
    cSpread spread;
    // The background index counts the spreads kept so far, not k / 2. If neither page 2 nor page 3
    // is found, pages 4 and 5 become spread 1 and take background pair 1. Spreads beyond the list
    // of pairs have no background.
    if (mSpreads.size() < record->mDiaryBackgrounds.size()) {
      const cGameProfile::cStringPair& backs = record->mDiaryBackgrounds[mSpreads.size()];
      spread.leftBack = NamedChild(mLeft, backs.first);
      spread.rightBack = NamedChild(mRight, backs.second);
    }
    // From the pool: a page a show before put on a side is only queued back to "pages".
    spread.leftPage = FindNamed(mPagePool, pages[k]);
    if (k + 1 < pages.size()) spread.rightPage = FindNamed(mPagePool, pages[k + 1]);
    // A spread with one page found is kept with the other side empty; with none found it is
    // dropped, and later spreads move up an index.
    if (!spread.leftPage && !spread.rightPage) continue;
    if (spread.leftPage) {
      spread.leftPage->SetLocalMatrix(behind);
      scene->QueueReparent(spread.leftPage, mLeft, cObjectDelegatePtr());
    }
    if (spread.rightPage) {
      spread.rightPage->SetLocalMatrix(behind);
      scene->QueueReparent(spread.rightPage, mRight, cObjectDelegatePtr());
    }
    mSpreads.push_back(spread);
  }
  ResetMotionOrigin(true);
  if (mSpreads.empty()) return;
  const int last = static_cast<int>(mSpreads.size()) - 1;
  // The stored index may come from a longer book: 7 with three spreads becomes 2. The limited
  // value is written back to the record.
  record->mDiaryPage = std::clamp(record->mDiaryPage, 0, last);
  UpdateNavigation(record->mDiaryPage);
  const cSpread& current = mSpreads[static_cast<std::size_t>(record->mDiaryPage)];
  // The open spread rests at the first frame of "hide", the point from which TurnPage later plays
  // it away.
  Pose(current.leftPage, HideId());
  Pose(current.leftBack, HideId());
  Pose(current.rightBack, HideId());
  Pose(current.rightPage, HideId());
}

void cDiaryWindow::TurnPage(int spread) {
  cGameProfile* record = cGameProfile::Current();
  if (mSpreads.empty() || !record) return;
  spread = std::clamp(spread, 0, static_cast<int>(mSpreads.size()) - 1);
  // Turning past either end stops here: on spread 2 of three, "next" asks for 3, which is limited
  // to 2 and equals the stored page.
  if (spread == record->mDiaryPage) return;
  // A stored page the last show has not limited yet names no spread.
  const int before = std::clamp(record->mDiaryPage, 0, static_cast<int>(mSpreads.size()) - 1);
  const cSpread& previous = mSpreads[static_cast<std::size_t>(before)];
  const cSpread& next = mSpreads[static_cast<std::size_t>(spread)];
  record->mDiaryPage = spread;
  UpdateNavigation(spread);
  Play(previous.leftPage, HideId());
  Play(previous.rightPage, HideId());
  Play(next.leftPage, ShowId());
  Play(next.rightPage, ShowId());
  // Backgrounds are compared by object, so one shared by both spreads stays still while the pages
  // change over it. A null background is passed over by Play.
  if (previous.leftBack != next.leftBack) {
    Play(previous.leftBack, HideId());
    Play(next.leftBack, ShowId());
  }
  if (previous.rightBack != next.rightBack) {
    Play(previous.rightBack, HideId());
    Play(next.rightBack, ShowId());
  }
}

void cDiaryWindow::UpdateNavigation(int spread) {
  // With three spreads, 0 shows only the right button, 1 shows both and 2 only the left; a single
  // spread shows neither.
  SetShown(mNavLeft, spread >= 1);
  SetShown(mNavRight, spread + 1 < static_cast<int>(mSpreads.size()));
}

void cDiaryWindow::OnPrevious(cGameObject*) {
  if (cGameProfile* record = cGameProfile::Current()) TurnPage(record->mDiaryPage - 1);
}

void cDiaryWindow::OnNext(cGameObject*) {
  if (cGameProfile* record = cGameProfile::Current()) TurnPage(record->mDiaryPage + 1);
}
