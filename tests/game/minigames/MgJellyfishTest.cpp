// The jellyfish: won in the program by the seven slides of the shortest solution; and the
// paths, the half-second slide, clicks during a slide and after the win in a game fixture.
#include <memory>
#include <string>

#include "../MinigameSolutions.h"
#include "SampleMinigameFixture.h"
#include "minigames/cMgJellyfish.h"

namespace {

// The places clicked, each once the slide before it has ended.
const int kSolution[] = {2, 5, 4, 3, 2, 6, 1};

cMgJellyfish* Running() { return dynamic_cast<cMgJellyfish*>(cMinigame::GetRunning()); }

cGameObject* Place(cMgJellyfish* jellyfish, int number) { return jellyfish->FindChild("place_" + IntToString(number)); }

void SolveJellyfish(GameSession& session, const std::string&) {
  auto next = std::make_shared<std::size_t>(0);
  DriveMinigame(session, "the seven slides", [next](cClickQueue& clicks) {
    cMgJellyfish* jellyfish = Running();
    if (!jellyfish || jellyfish->GetMovingPiece()) return false;
    if (*next == std::size(kSolution)) return true;
    clicks.push_back(Place(jellyfish, kSolution[(*next)++]));
    return false;
  }, 400);
}

const bool kRow = AddMinigameSolution({"mgame_l34_meduza", &SolveJellyfish, 400});

class Jellyfish : public SampleMinigame {
 protected:
  cMgJellyfish* StartJellyfish() { return dynamic_cast<cMgJellyfish*>(StartWorking("mgame_l34_meduza", {"stay_1"})); }
  // On the place's centre, in frames of 0.1 s.
  void ClickPlace(cMgJellyfish* jellyfish, int number) {
    PointAt(Place(jellyfish, number));
    Click(0.1f);
  }
  // The name of the piece the record has on the place, "" for none.
  static std::string On(cMgJellyfish* jellyfish, int number) {
    cGameObject* piece = jellyfish->GetPlaces()[static_cast<std::size_t>(number - 1)].piece;
    return piece ? piece->GetName().GetString() : "";
  }
  static cVector3 Where(cMgJellyfish* jellyfish, const char* piece) { return WorldPosition(jellyfish->FindChild(piece)); }
  // The frames of 0.1 s from the click until the piece stands.
  int SlideFrames(cMgJellyfish* jellyfish, int number) {
    ClickPlace(jellyfish, number);
    int frames = 2;
    while (jellyfish->GetMovingPiece() && frames < 50) {
      Frame(0.1f);
      ++frames;
    }
    return frames;
  }
};

TEST_F(Jellyfish, PiecesStartOnTheirPlacesAndSlideOnlyAlongAPathToTheEmptyOne) {
  cMgJellyfish* jellyfish = StartJellyfish();
  ASSERT_NE(jellyfish, nullptr);
  const char* const start[] = {"", "red", "yellow", "purple", "green", "blue"};
  for (int n = 1; n <= 6; ++n) {
    EXPECT_EQ(On(jellyfish, n), start[n - 1]) << n;
    if (n > 1) {
      EXPECT_EQ(Where(jellyfish, start[n - 1]), WorldPosition(Place(jellyfish, n))) << start[n - 1];
    }
  }
  EXPECT_FALSE(jellyfish->IsSolved());

  ClickPlace(jellyfish, 4);
  EXPECT_EQ(jellyfish->GetMovingPiece(), nullptr) << "4 is not next to 1";
  EXPECT_EQ(On(jellyfish, 4), "purple");

  ClickPlace(jellyfish, 6);
  EXPECT_EQ(jellyfish->GetMovingPiece(), jellyfish->FindChild("blue"));
  EXPECT_EQ(On(jellyfish, 1), "blue");
  EXPECT_EQ(On(jellyfish, 6), "");
  EXPECT_TRUE(Playing("stay_1"));
}

TEST_F(Jellyfish, ASlideTakesHalfASecondWhateverTheLengthAndClicksMeanwhileAreIgnored) {
  cMgJellyfish* jellyfish = StartJellyfish();
  ASSERT_NE(jellyfish, nullptr);
  const cVector3 from = WorldPosition(Place(jellyfish, 2)), to = WorldPosition(Place(jellyfish, 1));
  ClickPlace(jellyfish, 2);
  ASSERT_EQ(jellyfish->GetMovingPiece(), jellyfish->FindChild("red"));
  const cVector3 between = Where(jellyfish, "red");
  EXPECT_GT(between.x, to.x);
  EXPECT_LT(between.x, from.x);
  EXPECT_GT(between.y, from.y);
  EXPECT_LT(between.y, to.y);
  // Place 3 is next to the place red left, but red still slides.
  ClickPlace(jellyfish, 3);
  EXPECT_EQ(On(jellyfish, 3), "yellow");
  EXPECT_EQ(Where(jellyfish, "yellow"), WorldPosition(Place(jellyfish, 3)));
  Frames(0.3f, 0.1f);
  EXPECT_EQ(jellyfish->GetMovingPiece(), nullptr);
  EXPECT_EQ(Where(jellyfish, "red"), to) << "exactly at its end";

  // The long diagonal 5-2 (there and back) takes as long as the short path 1-2.
  const int longSlide = SlideFrames(jellyfish, 5);
  EXPECT_EQ(On(jellyfish, 2), "green");
  SlideFrames(jellyfish, 2);
  const int shortSlide = SlideFrames(jellyfish, 1);
  EXPECT_EQ(On(jellyfish, 2), "red");
  EXPECT_EQ(longSlide, shortSlide);
  EXPECT_EQ(longSlide, 5) << "the click's two frames and three more: 0.5 s";
}

TEST_F(Jellyfish, TheWinComesAtTheEndOfTheLastSlideAndLaterClicksMoveNothing) {
  cMgJellyfish* jellyfish = StartJellyfish();
  ASSERT_NE(jellyfish, nullptr);
  for (int n : {2, 5, 4, 3, 2, 6}) SlideFrames(jellyfish, n);
  EXPECT_FALSE(jellyfish->IsSolved());
  ClickPlace(jellyfish, 1);
  EXPECT_TRUE(jellyfish->IsSolved()) << "the records have it";
  EXPECT_FALSE(jellyfish->IsWon()) << "the slide has not ended";
  Frames(0.4f, 0.1f);
  EXPECT_TRUE(jellyfish->IsWon());
  ClickPlace(jellyfish, 2);
  EXPECT_EQ(jellyfish->GetMovingPiece(), nullptr);
  EXPECT_EQ(On(jellyfish, 2), "blue");
  EXPECT_EQ(On(jellyfish, 1), "");
}

}  // namespace
