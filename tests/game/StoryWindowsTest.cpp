// The comics window playing the record's queue, and the bonus items popup.
#include <string>

#include "GameTestSupport.h"
#include "sources/cBonusPopup.h"
#include "sources/cComicsWindow.h"

namespace {

// Drives the comics through the location's script, as the game does. The script puts pages in the
// record's queue, the comics window opens them in its own page holder, and each click closes one
// page and lets the next load. Two holders are therefore in play: the game's for the window, the
// window's for the page.
class Comics : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The first argument of game_comics_run names what is called at the end, the rest are pages.
    // "room.ended" leads to the function ended of this location, whose log line the tests count.
    AddLocation("room",
                "function run(h) game_comics_run(\"room.ended\", \"page_1\", \"page_2\", \"page_3\") end\n"
                "function unbound(h) game_comics_run(\"\", \"page_1\") end\n"
                "function ended(h) log(\"room: comics ended\\n\") end\n");
    AddScene("comics", "<object name=\"frame\"/>");
    for (const char* page : {"page_1", "page_2", "page_3", "page_4"})
      AddScene(page, std::string("<object name=\"picture_") + page + "\"/>");
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    FinishLoads();
    Frame();
  }
  // Null before the window has loaded and again after it was deleted, so callers test it first or
  // assert it.
  cComicsWindow* Window() { return static_cast<cComicsWindow*>(game->GetComicsHolder().GetWindow()); }
  // The page open now, once its load has landed.
  std::string OpenPage() {
    // Two loads in a row at most: the comics window, then its page.
    auto page = [this]() {
      cComicsWindow* window = Window();
      return window ? window->GetPageHolder().GetWindow() : nullptr;
    };
    return StepUntil(page, [this]() { Frame(); }) ? page()->GetName().GetString() : "<none>";
  }
  // Press and release each get a frame, so that the input sees both changes. One more frame runs
  // before the caller looks at the result.
  void ClickAway() {
    platform::InjectMouseButton(0, true);
    Frame();
    platform::InjectMouseButton(0, false);
    Frame();
    Frame();
  }
};

TEST_F(Comics, QueuedPagesOpenOneAfterAnotherAndTheEndFiresOnce) {
  game->GetCurrentLocation()->CallFunction("run");
  // The binding is kept in the record beside the queue, not in the window.
  EXPECT_EQ(Record()->mEvents["on_end_comics"], "room.ended");
  EXPECT_EQ(OpenPage(), "page_1");
  ASSERT_NE(Window(), nullptr);
  EXPECT_FALSE(game->IsInteractive());
  ClickAway();
  EXPECT_EQ(OpenPage(), "page_2");
  // The open page keeps its entry, so a save now shows it again.
  EXPECT_EQ(Record()->mComicsQueue, (std::list<std::string>{"page_2", "page_3"}));
  // Added while page_2 is open, page_4 must still play after page_3: the window goes by the
  // record's queue as it stands, not by a copy taken at the start.
  Record()->mComicsQueue.push_back("page_4");
  ClickAway();
  EXPECT_EQ(OpenPage(), "page_3");
  ClickAway();
  EXPECT_EQ(OpenPage(), "page_4");
  // The last page is still open here, so the end has not come.
  EXPECT_EQ(CountOf(LogText(), "room: comics ended"), 0);
  ClickAway();
  // The spare frames let the window close and be deleted, and would also show a second call of the
  // end function.
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_EQ(CountOf(LogText(), "room: comics ended"), 1);
  EXPECT_TRUE(Record()->mComicsQueue.empty());
  EXPECT_EQ(Window(), nullptr) << "closed and deleted";
  EXPECT_TRUE(game->IsInteractive());
}

// The comics window's own parts (its "frame") are no page: between pages the game is
// interactive again.
TEST_F(Comics, OnlyAnOpenPageHoldsTheGame) {
  game->GetCurrentLocation()->CallFunction("run");
  EXPECT_EQ(OpenPage(), "page_1");
  EXPECT_FALSE(game->IsInteractive());
  // ClickAway is not used because its extra frames could step past the short gap between two
  // pages. The loop below stops at the first frame without a page.
  platform::InjectMouseButton(0, true);
  Frame();
  platform::InjectMouseButton(0, false);
  // Until the page clicked away has gone; the next one lands a frame later at the soonest.
  for (int i = 0; i < 10 && Window()->GetPageHolder().GetWindow(); ++i) Frame();
  ASSERT_EQ(Window()->GetPageHolder().GetWindow(), nullptr);
  // The window still has its "frame" child, so a rule that went by the window's children would
  // keep the game held here.
  ASSERT_FALSE(Window()->GetChildren().empty());
  EXPECT_TRUE(game->IsInteractive());
  EXPECT_EQ(OpenPage(), "page_2");
  EXPECT_FALSE(game->IsInteractive());
}

// With no function to call at the end, the queue must still run empty and the window must still be
// deleted.
TEST_F(Comics, WithTheEndUnboundTheWindowStillCloses) {
  game->GetCurrentLocation()->CallFunction("unbound");
  EXPECT_EQ(OpenPage(), "page_1");
  ClickAway();
  for (int i = 0; i < 5; ++i) Frame();
  EXPECT_TRUE(Record()->mComicsQueue.empty());
  EXPECT_EQ(Window(), nullptr);
}

// Finds come from the script of the location, which also becomes the popup's parent. The main
// script logs onCollectAll, so the tests can count its calls.
class BonusPopup : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The line is put together from three phrases around the numbers: "Shells: ", 2, " of ", 3, "
    // found". Without a total, the second phrase and the second number drop out.
    WriteFileText(mWork.File("game_pack/config.xml"), "<config><texts><text name=\"bonus_texts\"/></texts></config>");
    WriteFileText(mWork.File("game_pack/bonus_texts.resource"),
                  "<texts><resource name=\"bonus_texts\" type=\"texts\"><chapter name=\"default\"><section "
                  "name=\"default\"><phrase name=\"bonus_item_1\" text=\"Shells: \"/><phrase name=\"bonus_item_2\" "
                  "text=\" of \"/><phrase name=\"bonus_item_3\" text=\" found\"/></section></chapter></resource></texts>");
    AddScript("main", "function onCollectAll() log(\"main: all collected\\n\") end\n");
    AddLocation("room", "function max(h) game_bonus_max(3) end\nfunction found(h) game_bonus_found() end\n");
    AddScene("bonus_items", "<object name=\"text\"/>");
    CreateProfile(u"Tester");
    StartGame({"-location", "room"});
    FinishLoads();
    Frame();
    // Sets the total to 3 for each test before its first find.
    Call("max");
  }
  void Call(const char* function) { game->GetCurrentLocation()->CallFunction(function); }
  // Hidden popups are listed too, as long as they are children of the location. The tests step a
  // frame after a find before they ask, and a newer popup comes later in the list.
  std::vector<cBonusPopup*> Popups() {
    std::vector<cBonusPopup*> popups;
    for (cGameObject* child : game->GetCurrentLocation()->GetChildren())
      if (auto* popup = dynamic_cast<cBonusPopup*>(child)) popups.push_back(popup);
    return popups;
  }
  static std::string Line(cBonusPopup* popup) {
    return popup->FindChild("text")->GetProperties().Get("text").ToString();
  }
};

TEST_F(BonusPopup, FindsWhileOpenUpdateTheOnePopupInPlace) {
  Call("found");
  EXPECT_EQ(Record()->mBonusTotal, 3);
  // Appearing: the find counts, no second popup.
  Call("found");
  Frame();
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Record()->mBonusFound, 2);
  EXPECT_EQ(Line(Popups()[0]), "Shells: 2 of 3 found");
  Frame();
  // The third find comes after the popup has run for some frames, and it still changes the text of
  // the same object.
  Call("found");
  Frame();
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Line(Popups()[0]), "Shells: 3 of 3 found");
}

TEST_F(BonusPopup, AFindAfterCloseOpensANewOneAndEachGoingPopupCallsOnCollectAll) {
  Call("found");
  Frame();
  ASSERT_EQ(Popups().size(), 1u);
  // Hiding does not delete this kind of popup. It stays a child of the location, which is why two
  // are counted further down.
  Popups()[0]->Hide();
  Frame();
  Frame();
  EXPECT_FALSE(Popups()[0]->IsVisible()) << "kept hidden";
  // The first of these finds opens a second popup and the next one updates it: the count goes from
  // 1 to 3 with two popups in all, not three.
  Call("found");
  Call("found");
  Frame();
  ASSERT_EQ(Popups().size(), 2u);
  EXPECT_EQ(Line(Popups()[1]), "Shells: 3 of 3 found");
  EXPECT_EQ(cBonusPopup::GetCurrent(), Popups()[1]);
  // Reaching 3 of 3 calls nothing yet; the call is made when a popup goes.
  EXPECT_EQ(CountOf(LogText(), "main: all collected"), 0);
  // Both popups go, the hidden one included, and each finds the count complete at that moment,
  // hence two calls.
  game->CloseAll();
  EXPECT_EQ(CountOf(LogText(), "main: all collected"), 2);
  EXPECT_EQ(cBonusPopup::GetCurrent(), nullptr);
}

// A location started on its own, before the story gave the total: the count stands
// alone, never "1 of 0".
TEST_F(BonusPopup, WithoutATotalTheCountStandsAlone) {
  Record()->mBonusTotal = 0;
  Call("found");
  Frame();
  ASSERT_EQ(Popups().size(), 1u);
  EXPECT_EQ(Line(Popups()[0]), "Shells: 1 found");
}

// The popup goes at 1 of 3, so the count is short of the total and onCollectAll stays uncalled.
TEST_F(BonusPopup, NotAllFoundCallsNothingAsThePopupGoes) {
  Call("found");
  Frame();
  game->CloseAll();
  EXPECT_EQ(CountOf(LogText(), "main: all collected"), 0);
}

}  // namespace
