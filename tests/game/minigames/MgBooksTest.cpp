// The books: won in the program by clicking the four books no other book's group moves;
// and the edges of a click in a game fixture on the sample shelf.
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/MinigameSupport.h"
#include "minigames/cMgBooks.h"

namespace {

void SolveBooks(GameSession& session, const std::string& name) {
  for (const char* book : {"click_2", "click_4", "click_6", "click_8"}) session.ClickObject(name + "\\" + book);
}

const bool kRow = AddMinigameSolution({"mgame_l27_books", &SolveBooks, 100});

class Books : public SampleMinigame {
 protected:
  cMgBooks* StartBooks() { return dynamic_cast<cMgBooks*>(StartWorking("mgame_l27_books", {"powder_1"})); }
  void SettleBook(cGameObject* book) {
    for (int i = 0; i < 10 && !IsIdle(book); ++i) Frame();
  }
  // Which books are out, "click_1" first, as a row of 1 and 0.
  static std::string Shelf(cMgBooks* books) {
    std::string out;
    for (std::size_t i = 0; i < cMgBooks::kBooks; ++i) out += books->IsOut(i) ? '1' : '0';
    return out;
  }
};

TEST_F(Books, ShowPutsEveryBookOutAtOnce) {
  cMgBooks* books = StartBooks();
  ASSERT_NE(books, nullptr);
  EXPECT_EQ(Shelf(books), "11111111");
  for (cGameObject* book : books->GetBooks()) {
    EXPECT_TRUE(IsIdle(book)) << "no visible movement";
    EXPECT_FLOAT_EQ(book->GetLocalMatrix().m[3][1], 400.0f) << "standing at the end of \"show\"";
  }
}

TEST_F(Books, AClickMovesTheBooksGroupAndTheSeventhTwiceRestoresThem) {
  cMgBooks* books = StartBooks();
  ASSERT_NE(books, nullptr);
  ClickOn(books->GetBooks()[6]);
  EXPECT_EQ(Shelf(books), "11010100") << "click_7 moves 7, 3, 5 and 8";
  EXPECT_EQ(EffectPlays("powder_1"), 1);
  SettleBook(books->GetBooks()[6]);
  ClickOn(books->GetBooks()[6]);
  EXPECT_EQ(Shelf(books), "11111111");
  EXPECT_EQ(EffectPlays("powder_1"), 2);
}

TEST_F(Books, ABookStillMovingIsPassedOverAndAClickBesideThemDoesNothing) {
  cMgBooks* books = StartBooks();
  ASSERT_NE(books, nullptr);
  ClickOn(books->GetBooks()[0]);
  ASSERT_EQ(Shelf(books), "01011111");
  ASSERT_FALSE(IsIdle(books->GetBooks()[0]));
  ClickOn(books->GetBooks()[0]);
  EXPECT_EQ(Shelf(books), "01011111") << "no toggle";
  EXPECT_EQ(EffectPlays("powder_1"), 1) << "and no sound";
  PointAt(512, 650);
  Click();
  EXPECT_EQ(EffectPlays("powder_1"), 1);
  EXPECT_FALSE(books->IsWon());
}

// The click that starts the last "hide" solves the shelf, which then takes no more
// clicks; the win, and with it "Solved!", waits until every book has stopped moving.
TEST_F(Books, TheWinWaitsUntilEveryBookHasStoppedMoving) {
  cMgBooks* books = StartBooks();
  ASSERT_NE(books, nullptr);
  for (std::size_t book : {1u, 3u, 5u}) {
    ClickOn(books->GetBooks()[book]);
    EXPECT_FALSE(books->IsSolved());
  }
  PointAt(books->GetBooks()[7]);
  Press();
  EXPECT_TRUE(books->IsSolved());
  EXPECT_EQ(Shelf(books), "00000000");
  int moving = 0;
  for (int i = 0; i < 40 && !books->IsWon(); ++i) {
    for (cGameObject* book : books->GetBooks()) moving += IsIdle(book) ? 0 : 1;
    Frame();
  }
  ASSERT_TRUE(books->IsWon());
  EXPECT_GT(moving, 0) << "the last books were still moving after the click";
  for (cGameObject* book : books->GetBooks()) EXPECT_TRUE(IsIdle(book)) << "a book still moves at the win";
  Release();
  ClickOn(books->GetBooks()[7]);
  EXPECT_EQ(Shelf(books), "00000000") << "won: the shelf takes no more clicks";
}

// Once solved, a click on a book that has come to rest while others still slide in moves
// nothing.
TEST_F(Books, ASolvedShelfTakesNoClickWhileTheLastBooksSlideIn) {
  cMgBooks* books = StartBooks();
  ASSERT_NE(books, nullptr);
  for (std::size_t book : {1u, 3u, 5u}) {
    ClickOn(books->GetBooks()[book]);
    SettleBook(books->GetBooks()[book]);
  }
  ClickOn(books->GetBooks()[7]);
  ASSERT_TRUE(books->IsSolved());
  ASSERT_FALSE(books->IsWon());
  ClickOn(books->GetBooks()[5]);
  EXPECT_EQ(Shelf(books), "00000000");
  EXPECT_EQ(EffectPlays("powder_1"), 4);
}

}  // namespace
