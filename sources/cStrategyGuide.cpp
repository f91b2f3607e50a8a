/*
 * Turns the "guide" XML into one flat list of pages plus a list of chapters that index into it,
 * and shows them in a window with a contents view and a page view. The constructor loads the
 * document first, then looks up the scene objects and connects the buttons. Paging, chapter clicks
 * and reopening all go through ShowPage, which fills the view and stores the position in the
 * current game profile. That profile is the only place the open page is kept, so without one no
 * page content is shown. OnInput adds the picture zoom, using the textures ShowPage has set.
 */
#include "sources/cStrategyGuide.h"

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cPath.h"
#include "basic/source/win32/cWin32Input.h"
#include "basic/source/xml/cXmlNode.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/object/cButtonBase.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "game_scene/source/object/cModelVisual.h"
#include "resource_man/source/cXmlResource.h"
#include "sources/cGameProfile.h"

static const char kLogSource[] = "..\\..\\sources\\cStrategyGuide.cpp";

// Sections: construction, the document, pages and contents, zoom.

namespace {

constexpr int kLeftButton = 512;
constexpr std::int32_t kGuideSortKey = 12;

void SetShown(cGameObject* object, bool shown) {
  // A null object is accepted, so callers can pass scene children that were not found.
  if (object && object->IsVisible() != shown) object->SetVisible(shown);
}

void SetPicture(cGameObject* object, cResourcePtr<cTextureResource>& texture) {
  if (!object) return;
  // Only a model visual can take the picture; an object with another visual is left as it is. An
  // empty resource clears the texture.
  if (auto* visual = dynamic_cast<cModelVisual*>(object->GetVisual()))
    visual->SetTexture(0, texture ? texture->GetTexture() : nullptr);
}

}  // namespace

cNameId cStrategyGuide::ZoomId() {
  static const cNameId id("zoom");
  return id;
}

// --- Construction -----------------------------------------------------------------------

cStrategyGuide::cStrategyGuide(cNameId name, cGameObject* parent) : cModalWindow(name, parent) {
  // The document comes before the button loop below, which needs the chapter count and titles. The
  // scene resource must be applied before its objects can be looked up.
  LoadGuide();
  ApplySceneResource(this, name);
  mContentsView = FindByPath("root\\chapter_list");
  mChapterView = FindByPath("root\\chapter");
  // Layout k has k picture slots. For k = 3, "page_3" goes to mLayouts[2] and its "pic_1" to
  // "pic_3" to mPictureSlots[2][0] to [2][2]. What isn't found stays null, and the users of these
  // arrays check for that.
  for (int k = 1; k <= kMaxPictures; ++k) {
    cGameObject* layout = mChapterView ? mChapterView->FindChild("page_" + std::to_string(k)) : nullptr;
    mLayouts[k - 1] = layout;
    for (int j = 1; j <= k && layout; ++j) mPictureSlots[k - 1][j - 1] = layout->FindChild("pic_" + std::to_string(j));
  }
  if (mContentsView) mContentsView->FindNumberedChildren(mChapterButtons, "list_", 1);
  if (mChapterView) {
    mText = mChapterView->FindChild("text");
    mChapterName = mChapterView->FindChild("chapter_name");
    mPageNumber = mChapterView->FindChild("page_number");
  }
  mToList = FindDescendantByMarker("to_list");
  // Button i stands for chapter i. With five buttons and three chapters, the last two are hidden.
  for (std::size_t i = 0; i < mChapterButtons.size(); ++i) {
    cGameObject* button = mChapterButtons[i];
    if (i < mChapters.size()) SetObjectString(button, "text", mChapters[i].title);
    else SetShown(button, false);
    button->Connect(cButtonBase::OnClickId(), MakeDelegate(this, &cStrategyGuide::OnChapterClick));
  }
  const cNameId onClick = cButtonBase::OnClickId();
  ConnectChild(cNameId("prev"), onClick, MakeDelegate(this, &cStrategyGuide::OnPrev));
  ConnectChild(cNameId("next"), onClick, MakeDelegate(this, &cStrategyGuide::OnNext));
  if (mToList) mToList->Connect(onClick, MakeDelegate(this, &cStrategyGuide::ShowContents));
  ConnectChild(cNameId("ok"), onClick, MakeDelegate(this, &cStrategyGuide::OnOk));
  SetDeleteWhenHidden(true);
  mZoomed = false;
  mZoomPicture = FindChild("pic_anim");
  SetSortKey(kGuideSortKey, true);
}

cStrategyGuide::~cStrategyGuide() = default;

// --- The document -----------------------------------------------------------------------

void cStrategyGuide::LoadGuide() {
  cResourcePtr<cXmlResource> resource;
  resource.SetByName("guide");
  const cXmlNode* root = resource ? resource->GetRoot() : nullptr;
  const cNameId guideId("guide"), chapterId("chapter"), titleId("h2"), pageId("page");
  // Siblings of the root are walked too, so several "guide" elements add to the same lists.
  for (const cXmlNode* guide = root; guide; guide = guide->GetNext()) {
    if (guide->GetName() != guideId) continue;
    for (const cXmlNode* chapter = guide->GetFirstChild(); chapter; chapter = chapter->GetNext()) {
      if (chapter->GetName() != chapterId) continue;
      cChapter record;
      // The number of pages read so far is the index the next page will get: after a first chapter
      // of three pages, the second starts at 3.
      record.firstPage = static_cast<int>(mPages.size());
      // Taken before the record is pushed, so it equals the position the chapter gets at the end
      // of this round.
      const int index = static_cast<int>(mChapters.size());
      for (const cXmlNode* part = chapter->GetFirstChild(); part; part = part->GetNext()) {
        if (part->GetName() == titleId) {
          record.title = part->GetText();
        } else if (part->GetName() == pageId) {
          cPage page;
          page.chapter = index;
          LoadPage(part, page);
          // Added only after LoadPage, whose log message counts on this: the list size plus one is
          // the number of the page being read.
          mPages.push_back(page);
        }
      }
      mChapters.push_back(record);
    }
  }
}

void cStrategyGuide::LoadPage(const cXmlNode* element, cPage& page) {
  const cNameId pictureId("img"), sourceId("src"), listId("ul"), lineId("li");
  // A flag rather than a test for empty text at each line, so an empty first line still gets its
  // break: "" and "A" give "\nA". It also carries over from one list to the next.
  bool firstLine = page.text.empty();
  for (const cXmlNode* part = element->GetFirstChild(); part; part = part->GetNext()) {
    if (part->GetName() == pictureId) {
      const std::string picture = cPath(GetAttributeString(part, sourceId, "")).GetName();
      if (picture.empty()) continue;
      // This limit keeps ShowPage and OnInput within their arrays, since both use the picture
      // count as an index.
      if (static_cast<int>(page.pictures.size()) >= kMaxPictures) {
        LOG(kLogPlain, "Guide page %d: picture '%s' left out, a page shows at most %d\n",
            static_cast<int>(mPages.size()) + 1, picture.c_str(), kMaxPictures);
        continue;
      }
      page.pictures.push_back(picture);
    } else if (part->GetName() == listId) {
      for (const cXmlNode* line = part->GetFirstChild(); line; line = line->GetNext()) {
        if (line->GetName() != lineId) continue;
        if (!firstLine) page.text += '\n';
        page.text += line->GetText();
        firstLine = false;
      }
    }
  }
}

// --- Pages and contents -----------------------------------------------------------------

void cStrategyGuide::Show() {
  cModalWindow::Show();
  // With no chapters there is nothing to open, and hiding also lets the window be deleted.
  if (mChapters.empty()) {
    Hide();
    return;
  }
  cGameProfile* record = cGameProfile::Current();
  if (!record) return;
  const int stored = record->mGuidePage;
  // Read before the page is prepared, which clears it.
  const bool contents = record->mGuideContents;
  ShowPage(stored);
  // A stored page the document no longer has would open on an empty page: the contents
  // lead on instead, and the index stays.
  if (contents || !IsPage(stored)) ShowContents();
  if (mPageNumber) SetObjectInt(mPageNumber, "text", stored + 1);
}

void cStrategyGuide::ShowPage(int index) {
  SetShown(mContentsView, false);
  SetShown(mChapterView, true);
  SetShown(mToList, true);
  cGameProfile* record = cGameProfile::Current();
  // Paging past either end stops here: from page 0, OnPrev passes -1, and the shown page and the
  // stored index stay as they were.
  if (!IsPage(index) || !record) return;
  record->mGuidePage = index;
  record->mGuideContents = false;
  const cPage& page = mPages[static_cast<std::size_t>(index)];
  if (mChapterName) SetObjectString(mChapterName, "text", mChapters[static_cast<std::size_t>(page.chapter)].title);
  if (mText) SetObjectString(mText, "text", page.text);
  if (mPageNumber) SetObjectInt(mPageNumber, "text", index + 1);
  const int count = static_cast<int>(page.pictures.size());
  // Two pictures show only mLayouts[1]; a page without pictures hides all layouts, and the loop
  // below then never forms the row index count - 1.
  for (int k = 1; k <= kMaxPictures; ++k) SetShown(mLayouts[k - 1], k == count);
  for (int j = 0; j < count; ++j) {
    mPictureTextures[j].SetByName(page.pictures[static_cast<std::size_t>(j)]);
    SetPicture(mPictureSlots[count - 1][j], mPictureTextures[j]);
  }
}

// Leaves the stored page index alone; only the flag changes, so the next Show opens the contents
// again.
void cStrategyGuide::ShowContents(cGameObject*) {
  SetShown(mContentsView, true);
  SetShown(mChapterView, false);
  SetShown(mToList, false);
  if (cGameProfile* record = cGameProfile::Current()) record->mGuideContents = true;
}

// Finds the chapter by the button's position, bounded by both lists.
void cStrategyGuide::OnChapterClick(cGameObject* button) {
  for (std::size_t i = 0; i < mChapterButtons.size() && i < mChapters.size(); ++i) {
    if (mChapterButtons[i] == button) {
      ShowPage(mChapters[i].firstPage);
      return;
    }
  }
}

void cStrategyGuide::OnPrev(cGameObject*) {
  if (cGameProfile* record = cGameProfile::Current()) ShowPage(record->mGuidePage - 1);
}

// Pages of all chapters share one list, so the page after a chapter's last is the first of the
// next.
void cStrategyGuide::OnNext(cGameObject*) {
  if (cGameProfile* record = cGameProfile::Current()) ShowPage(record->mGuidePage + 1);
}

// --- Zoom -------------------------------------------------------------------------------

bool cStrategyGuide::OnInput() {
  const bool click = cWin32Input::Instance()->IsKeyPressed(kLeftButton);
  cAnimationController& animation = GetAnimationController();
  if (mZoomed) {
    // While zoomed, a click anywhere closes the picture by running the same animation backwards
    // from time 1.
    if (!click) return true;
    animation.Play(ZoomId());
    animation.SetReverse(ZoomId(), true);
    animation.SetTime(ZoomId(), 1.0f);
    mZoomed = false;
    return true;
  }
  cGameProfile* record = cGameProfile::Current();
  // mZoomed is already false while the picture shrinks, so the playing check holds off a new zoom
  // until that has ended.
  if (click && !animation.IsPlaying(ZoomId()) && record && mChapterView && mChapterView->IsVisible()) {
    const int index = record->mGuidePage;
    if (IsPage(index)) {
      const int count = static_cast<int>(mPages[static_cast<std::size_t>(index)].pictures.size());
      for (int j = 0; j < count; ++j) {
        cGameObject* slot = mPictureSlots[count - 1][j];
        if (!slot || !HitTestObject(slot)) continue;
        // The zoom has its own pointer, because ShowPage sets mPictureTextures anew for each page.
        mZoomTexture = mPictureTextures[j];
        SetPicture(mZoomPicture, mZoomTexture);
        animation.Play(ZoomId());
        mZoomed = true;
        break;
      }
    }
  }
  return GetState() != kWorking;
}
