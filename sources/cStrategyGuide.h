// The strategy guide "screen_guide": an in-game book of walkthrough pages read from the
// XML resource "guide" (chapters with a title, pages of text lines and up to four
// pictures), a contents list of the chapters, page turning and a zoom on a clicked
// picture. The record keeps whether the contents or a page was shown last, and which
// page. Made by the panel's guide holder on each opening; deletes itself once hidden.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game_scene/source/cModalWindow.h"
#include "graphics/source/directx/cTextureResource.h"
#include "resource_man/source/cResourcePtr.h"

class cXmlNode;

class cStrategyGuide : public cModalWindow {
 public:
  // Pictures beyond these on one page are left out (logged): there are four slots.
  static constexpr int kMaxPictures = 4;

  struct cChapter {
    std::string title;
    int firstPage = 0;  // index in the page list
  };
  struct cPage {
    int chapter = 0;
    std::deque<std::string> pictures;  // texture resource names
    std::string text;                  // the "li" lines, joined by line breaks
  };

  cStrategyGuide(cNameId name, cGameObject* parent);
  ~cStrategyGuide() override;

  bool OnInput() override;
  void Show() override;

  // Reads one "page" element into the record.
  void LoadPage(const cXmlNode* element, cPage& page);
  // The chapter view; an index outside the pages shows it without content.
  void ShowPage(int page);
  void ShowContents(cGameObject* = nullptr);
  void OnChapterClick(cGameObject* button);
  void OnPrev(cGameObject* = nullptr);
  void OnNext(cGameObject* = nullptr);

  const std::vector<cChapter>& GetChapters() const { return mChapters; }
  const std::vector<cPage>& GetPages() const { return mPages; }
  bool IsZoomed() const { return mZoomed; }

  static cNameId ZoomId();

 private:
  void LoadGuide();
  bool IsPage(int index) const { return index >= 0 && index < static_cast<int>(mPages.size()); }
  void OnOk(cGameObject*) { Hide(); }

  std::vector<cGameObject*> mChapterButtons;
  cGameObject* mLayouts[kMaxPictures] = {};
  // Row k - 1 holds the k picture slots of layout k.
  cGameObject* mPictureSlots[kMaxPictures][kMaxPictures] = {};
  cGameObject* mContentsView = nullptr;
  cGameObject* mChapterView = nullptr;
  cGameObject* mText = nullptr;
  cGameObject* mToList = nullptr;
  cGameObject* mChapterName = nullptr;
  cGameObject* mPageNumber = nullptr;
  cGameObject* mZoomPicture = nullptr;
  std::vector<cChapter> mChapters;
  std::vector<cPage> mPages;
  cResourcePtr<cTextureResource> mPictureTextures[kMaxPictures];
  cResourcePtr<cTextureResource> mZoomTexture;
  bool mZoomed = false;
};
