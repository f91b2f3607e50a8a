// The strategy guide: chapters and pages from the guide document, layouts by picture
// count, the page and contents flag kept in the record, and the pictures' limit.
#include <string>

#include "GameTestSupport.h"
#include "sources/cStrategyGuide.h"

namespace {

// Each source has a folder and an extension around the name. The guide has to cut both off:
// "shots/pic_1.png" becomes the picture "pic_1".
std::string Pictures(int count) {
  std::string pictures;
  for (int i = 1; i <= count; ++i) pictures += "<img src=\"shots/pic_" + std::to_string(i) + ".png\"/>";
  return pictures;
}

// Chapter "Shore" (pages 0, 1), an empty chapter, chapter "Light" (pages 2 to 8).
std::string GuideDocument() {
  // The step number equals the page index: pages 0 to 2 come earlier, so "Step 3" is on page 3 and
  // "Step 8" on page 8, the last.
  std::string light;
  for (int i = 3; i <= 8; ++i) light += "<page><ul><li>Step " + std::to_string(i) + "</li></ul></page>";
  // The odd parts are deliberate. Of two headings the later one, "Shore", is the title; an image
  // without a source or with just a folder gives no picture; the paragraph and the note are passed
  // over; items of separate lists join into one text.
  return "<guide><chapter><h2>Old</h2><h2>Shore</h2>"
         "<page>" + Pictures(1) + "<ul><li>Find the key.</li></ul></page>"
         "<page><img/><img src=\"folder/\"/>" + Pictures(3) +
         "<ul><li>Open the chest.</li><li>Take the oil.</li></ul><p>skipped</p><ul><li>Go up.</li></ul></page>"
         "</chapter><chapter><h2>Empty</h2></chapter><note/>"
         "<chapter><h2>Light</h2><page>" + Pictures(6) + "</page>" + light + "</chapter></guide>";
}

// Builds the smallest scene with the parts the guide looks up by path. The names are the contract:
// a changed name here has to match what the guide asks for.
std::string GuideScene() {
  std::string layouts;
  // Layout page_k gets k pictures, with pic_j at x = 10 * (j - 1): pic_1 at 0, pic_2 at 10, pic_3
  // at 20. The click test aims by these positions.
  for (int k = 1; k <= 4; ++k) {
    layouts += "<object name=\"page_" + std::to_string(k) + "\">";
    // Pictures side by side, ten units apart, each with the sample L-shaped collision.
    for (int j = 1; j <= k; ++j)
      layouts += "<object name=\"pic_" + std::to_string(j) + "\" collision=\"samples.l_shape\" local=\"1 0 0 0 1 0 0 0 1 " +
                 std::to_string(10 * (j - 1)) + " 0 0\"/>";
    layouts += "</object>";
  }
  // Four contents entries stand against three chapters, so that one is left over and must be
  // hidden.
  return "<object name=\"root\"><object name=\"chapter_list\"><object name=\"list_1\"/><object name=\"list_2\"/>"
         "<object name=\"list_3\"/><object name=\"list_4\"/></object>"
         "<object name=\"chapter\">" + layouts +
         "<object name=\"text\"/><object name=\"chapter_name\"/><object name=\"page_number\"/></object></object>"
         "<object name=\"to_list\" marker=\"*\"/><object name=\"prev\" marker=\"*\"/>"
         "<object name=\"next\" marker=\"*\"/><object name=\"ok\" marker=\"*\"/><object name=\"pic_anim\"/>"
         "<object name=\"zoom\" motion=\"guide.zoom\"/>";
}

// Holds the guide in a window holder of its own, so a test can close and reopen it while the game
// and its record live on. SetUp writes the scene, and Start adds the document and starts the game.
class StrategyGuide : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    AddScene("screen_guide", GuideScene());
    // Supplies the clip "zoom" that the scene's zoom object refers to as guide.zoom.
    WriteFileText(mWork.File("game_pack/models/guide.gscene"), ClipsGScene("zoom", {"zoom"}));
    AddLocation("room");
  }
  // An empty document writes no guide at all.
  void Start(const std::string& document = GuideDocument()) {
    if (!document.empty()) WriteFileText(mWork.File("game_pack/guide.xml"), document);
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    FinishLoads();
    // Made after the game has started, because Init takes the root of the running scene.
    holder = std::make_unique<cWindowHolder>();
    holder->Init("screen_guide", cGameScene::Instance()->GetRoot(), false);
  }
  void TearDown() override {
    // Deletes a guide still open while the scene exists; the base teardown comes after.
    holder.reset();
    GameFixture::TearDown();
  }
  // The guide is there as soon as ShowGuide returns; the frame then lets it take its place in the
  // scene.
  cStrategyGuide* Open() {
    holder->ShowGuide();
    Frame();
    return static_cast<cStrategyGuide*>(holder->GetWindow());
  }
  // Goes through the "ok" button as a player would, then gives the guide three frames to hide and
  // be deleted. The pointer passed in is dead afterwards, so a caller must take a new one from
  // Open.
  void Close(cStrategyGuide* guide) {
    guide->FindChild("ok")->FireEvent(cNameId("on_click"));
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(holder->GetWindow(), nullptr) << "deleted once hidden";
  }
  static std::string Text(cGameObject* object) { return object->GetProperties().Get("text").ToString(); }
  static cGameObject* Part(cStrategyGuide* guide, const char* path) { return guide->FindByPath(path); }
  // The contents count as shown when the list is visible while both the chapter view and the
  // button leading back to the list are hidden.
  static bool ContentsShown(cStrategyGuide* guide) {
    return Part(guide, "root\\chapter_list")->IsVisible() && !Part(guide, "root\\chapter")->IsVisible() &&
           !guide->FindChild("to_list")->IsVisible();
  }

  std::unique_ptr<cWindowHolder> holder;
};

TEST_F(StrategyGuide, TheDocumentGivesChaptersAndPagesNumberedAcrossThem) {
  Start();
  cStrategyGuide* guide = Open();
  ASSERT_NE(guide, nullptr);
  ASSERT_EQ(guide->GetChapters().size(), 3u);
  EXPECT_EQ(guide->GetChapters()[0].title, "Shore");
  EXPECT_EQ(guide->GetChapters()[0].firstPage, 0);
  EXPECT_EQ(guide->GetChapters()[1].firstPage, 2) << "an empty chapter points at the next one's first page";
  EXPECT_EQ(guide->GetChapters()[2].firstPage, 2);
  // Two pages of "Shore", none of the empty chapter and seven of "Light" make nine, with indices 0
  // to 8 running on across chapters.
  ASSERT_EQ(guide->GetPages().size(), 9u);
  const cStrategyGuide::cPage& chest = guide->GetPages()[1];
  EXPECT_EQ(chest.chapter, 0);
  EXPECT_EQ(chest.pictures, (std::deque<std::string>{"pic_1", "pic_2", "pic_3"}));
  // Items are joined by line breaks across both lists, and "skipped" from the paragraph between
  // them is absent.
  EXPECT_EQ(chest.text, "Open the chest.\nTake the oil.\nGo up.");
  EXPECT_EQ(guide->GetPages()[8].chapter, 2);
  EXPECT_EQ(Text(Part(guide, "root\\chapter_list\\list_3")), "Light");
  EXPECT_FALSE(Part(guide, "root\\chapter_list\\list_4")->IsVisible());
  EXPECT_EQ(guide->GetSortKey(), 12);
}

TEST_F(StrategyGuide, APageShowsTheLayoutOfItsPictureCountAndAtMostFourPictures) {
  Start();
  cStrategyGuide* guide = Open();
  ASSERT_NE(guide, nullptr);
  // Six pictures on page 2: the last two are left out and logged.
  EXPECT_EQ(guide->GetPages()[2].pictures.size(), 4u);
  // The log counts pages from 1, so index 2 is reported as page 3.
  EXPECT_EQ(CountOf(LogText(), "Guide page 3: picture 'pic_5' left out, a page shows at most 4"), 1);
  EXPECT_EQ(CountOf(LogText(), "picture 'pic_6' left out"), 1);
  // Page 2 has six pictures but is cut to four and takes page_4. Page 3 has text alone and takes
  // no layout. Going through the pages in one guide also checks that the layout of the page before
  // is hidden again.
  const struct {
    int page;
    const char* layout;  // the one layout shown; none for an empty string
  } cases[] = {{0, "page_1"}, {1, "page_3"}, {2, "page_4"}, {3, ""}};
  for (const auto& c : cases) {
    guide->ShowPage(c.page);
    for (const char* layout : {"page_1", "page_2", "page_3", "page_4"})
      EXPECT_EQ(Part(guide, (std::string("root\\chapter\\") + layout).c_str())->IsVisible(),
                std::string(layout) == c.layout)
          << "page " << c.page << ", " << layout;
    EXPECT_EQ(Text(Part(guide, "root\\chapter\\page_number")), std::to_string(c.page + 1));
  }
}

TEST_F(StrategyGuide, ReopeningShowsThePageOrTheContentsShownLast) {
  Start();
  cStrategyGuide* guide = Open();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(ContentsShown(guide)) << "a new record starts on the contents";
  // The third entry is "Light", whose first page is 2. Five steps forward from there give 7.
  guide->FindByPath("root\\chapter_list\\list_3")->FireEvent(cNameId("on_click"));
  EXPECT_EQ(Record()->mGuidePage, 2);
  for (int i = 0; i < 5; ++i) guide->FindChild("next")->FireEvent(cNameId("on_click"));
  EXPECT_EQ(Record()->mGuidePage, 7);
  Close(guide);

  guide = Open();
  ASSERT_NE(guide, nullptr);
  EXPECT_FALSE(ContentsShown(guide));
  // The number shown is the index plus one, so page 7 reads "8" while its text is "Step 7".
  EXPECT_EQ(Text(Part(guide, "root\\chapter\\page_number")), "8");
  EXPECT_EQ(Text(Part(guide, "root\\chapter\\text")), "Step 7");
  EXPECT_EQ(Text(Part(guide, "root\\chapter\\chapter_name")), "Light");
  // Going to the contents sets the flag in the record and leaves the page index at 7.
  guide->FindChild("to_list")->FireEvent(cNameId("on_click"));
  EXPECT_TRUE(Record()->mGuideContents);
  Close(guide);

  guide = Open();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(ContentsShown(guide));
  EXPECT_EQ(Record()->mGuidePage, 7) << "the page stays prepared behind the contents";
}

TEST_F(StrategyGuide, NextOnTheLastPageAndPrevOnTheFirstKeepTheIndex) {
  Start();
  cStrategyGuide* guide = Open();
  ASSERT_NE(guide, nullptr);
  // Index 8 is the last of nine pages. OnNext neither wraps round to 0 nor leaves the range.
  guide->ShowPage(8);
  guide->OnNext();
  EXPECT_EQ(Record()->mGuidePage, 8);
  EXPECT_EQ(Text(Part(guide, "root\\chapter\\text")), "Step 8");
  guide->ShowPage(0);
  guide->OnPrev();
  EXPECT_EQ(Record()->mGuidePage, 0);
  // Stepping back from the first page does not lead to the contents either.
  EXPECT_FALSE(ContentsShown(guide));
}

TEST_F(StrategyGuide, AStoredPageTheDocumentLacksOpensTheContents) {
  Start();
  // Valid indices are 0 to 8. The flag asks for a page, but page 40 cannot be shown, so the guide
  // falls back to the contents without changing the stored index.
  Record()->mGuidePage = 40;
  Record()->mGuideContents = false;
  cStrategyGuide* guide = Open();
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(ContentsShown(guide));
  EXPECT_EQ(Record()->mGuidePage, 40) << "the index stays";
}

TEST_F(StrategyGuide, WithoutADocumentTheGuideClosesAsItOpens) {
  // The file exists and is well formed, but its root is not "guide", which counts as no document.
  Start("<manual><chapter><h2>Nope</h2></chapter></manual>");
  // Open is not used because it steps a frame, and these checks must see the guide between its
  // creation and its deletion. It is already closed when ShowGuide returns and gone two frames
  // later.
  holder->ShowGuide();
  auto* guide = static_cast<cStrategyGuide*>(holder->GetWindow());
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->GetChapters().empty());
  EXPECT_FALSE(guide->IsOpen());
  Frame();
  Frame();
  EXPECT_EQ(holder->GetWindow(), nullptr);
}

TEST_F(StrategyGuide, AClickOnAPictureZoomsItAndTheNextClickAnywhereZoomsOut) {
  Start();
  cStrategyGuide* guide = Open();
  ASSERT_NE(guide, nullptr);
  guide->ShowPage(1);
  Frame();
  ASSERT_EQ(guide->GetState(), cPopupWindow::kWorking);
  // Calls OnInput directly, with no scene frame in between, and sets the pick ray by hand so that
  // x decides what is hit. The ray starts at z = -10 and runs 20 along z, through the pictures at
  // z = 0. The release at the end makes the next call a new press.
  auto click = [&](float x) {
    platform::InjectMouseButton(0, true);
    cWin32Input::Instance()->Update(0.0f);
    cGameScene::Instance()->GetPickRay() = cRay{cVector3(x, 0.5f, -10.0f), cVector3(0, 0, 20)};
    const bool consumed = guide->OnInput();
    platform::InjectMouseButton(0, false);
    cWin32Input::Instance()->Update(0.0f);
    return consumed;
  };
  const cNameId zoom("zoom");
  // At x = 5 the ray passes between pic_1 at 0 and pic_2 at 10.
  EXPECT_FALSE(click(5.0f)) << "between the pictures: a working guide passes the click on";
  EXPECT_FALSE(guide->IsZoomed());
  // x = 10.5 lies half a unit into pic_2.
  click(10.5f);
  EXPECT_TRUE(guide->IsZoomed());
  EXPECT_TRUE(guide->GetAnimationController().IsPlaying(zoom));
  // The button is up by now, so nothing ends the zoom, yet the input is kept from whatever lies
  // behind the guide.
  EXPECT_TRUE(guide->OnInput()) << "zoomed: input without a click is taken";
  EXPECT_TRUE(guide->IsZoomed());
  // x = 300 is far from all the pictures: while zoomed, the place of the click does not matter.
  EXPECT_TRUE(click(300.0f));
  EXPECT_FALSE(guide->IsZoomed());
}

}  // namespace
