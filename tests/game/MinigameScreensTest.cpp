// Every minigame's screens as the player meets them, headless on the sample data: the
// start, the help that "?" opens (and the next click closes) and the win show. At each a
// frame is drawn and its texts are checked as the demo's screens are (ScreenCheck.h); the
// help and the win must say something readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "GameSession.h"
#include "MinigameSolutions.h"
#include "ScreenCheck.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cTextVisual.h"
#include "minigames/cMinigame.h"
#include "sources/cGame.h"

namespace {

struct Seen {
  std::vector<std::string> texts, faults;
  int pixels = 0;  // of the text that screen is about
};

bool Has(const std::vector<std::string>& texts, const std::string& path) {
  return std::find(texts.begin(), texts.end(), path) != texts.end();
}

// The parts standing on the board's top bar (the board picture's top sixteenth), by name.
std::vector<std::string> PartsOnTheTopBar(cMinigame* minigame) {
  std::vector<std::string> parts;
  cGameObject* board = minigame->FindChildById(cNameId("board"));
  if (!board) return parts;
  const cBox& frame = board->GetWorldBounds();
  const float barBottom = frame.max.y - (frame.max.y - frame.min.y) / 16.0f;
  struct Walk {
    static void Visit(cGameObject* object, cGameObject* board, float barBottom, std::vector<std::string>& out) {
      const cBox& frame = board->GetWorldBounds();
      for (cGameObject* child : object->GetChildren()) {
        if (!child->IsVisible() || child == board) continue;
        const cBox& box = child->GetWorldBounds();
        const bool shape = !child->GetCollisionShape().localBounds.IsEmpty() && !box.IsEmpty();
        const float middle = (box.min.y + box.max.y) * 0.5f;
        // A part of the board (not a panel above it) whose top reaches into the bar.
        if (shape && middle < frame.max.y && middle > frame.min.y && box.max.y > barBottom + 0.5f)
          out.push_back(child->GetName().GetString());
        Visit(child, board, barBottom, out);
      }
    }
  };
  Walk::Visit(minigame, board, barBottom, parts);
  return parts;
}

// The names the text quotes ("Again"), each the label of a button the player should find.
std::vector<std::string> QuotedNames(const std::u16string& text) {
  std::vector<std::string> names;
  for (std::size_t open = text.find(u'"'); open != std::u16string::npos;) {
    const std::size_t close = text.find(u'"', open + 1);
    if (close == std::u16string::npos) break;
    names.push_back(WideToUtf8String(text.substr(open + 1, close - open - 1)));
    open = text.find(u'"', close + 1);
  }
  return names;
}

// The quoted names no shown text of the minigame reads, alone or as the label before a
// value ("Numbers left: 6").
std::vector<std::string> NamesNotShown(cGameObject* minigame, const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  for (const std::string& name : names) {
    struct Walk {
      static bool Shows(cGameObject* object, const std::u16string& text) {
        auto* visual = dynamic_cast<cTextVisual*>(object->GetVisual());
        const std::u16string& shown = visual ? visual->GetText() : text;
        if (visual && object->IsVisibleInTree() && (shown == text || shown.rfind(text + u":", 0) == 0)) return true;
        for (cGameObject* child : object->GetChildren())
          if (Shows(child, text)) return true;
        return false;
      }
    };
    if (!Walk::Shows(minigame, Utf8ToWideString(name))) missing.push_back(name);
  }
  return missing;
}

int Brightness(std::uint32_t rgb) { return std::max({(rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF}); }

// A button as drawn: the colour at its top edge and the colour beside its label, a little
// in from the left edge, halfway up. Under the pointer a look that is one framed cell
// keeps its frame at the edges; a picture shifted by half its height draws the frame
// across the middle instead.
struct ButtonLook {
  std::uint32_t edge = 0, beside = 0;
};
ButtonLook LookOf(cGameObject* button) {
  gGame->Render();
  const cBox& box = button->GetWorldBounds();
  const float x = box.min.x + 0.15f * (box.max.x - box.min.x), middle = (box.min.y + box.max.y) * 0.5f;
  return {ScreenPixel(x, box.max.y - 1.0f), ScreenPixel(x, middle)};
}

class MinigameScreens : public ::testing::TestWithParam<MinigameSolution> {};

TEST_P(MinigameScreens, StartHelpAndWinShowTheirTextsWholeAndUncovered) {
  const std::string name = GetParam().name;
  const std::string helpPath = name + "\\help\\text", winPath = name + "\\solved\\text";
  // The help and the win line stand in front of the board while they show.
  const std::string helpOver = name + "\\help\\", winOver = name + "\\solved\\";
  const std::vector<ScreenStandIn> overHelp = {{"", helpOver.c_str()}}, overWin = {{"", winOver.c_str()}};
  Seen start, help, afterHelp, win;
  std::vector<std::string> onTheBar;
  bool helpShown = false, helpHidden = false;

  GameSession session;
  session.WaitUntil("the minigame at work", [&name]() {
    cMinigame* running = cMinigame::GetRunning();
    return running && running->GetName() == cNameId(name) && running->GetState() == cPopupWindow::kWorking;
  }, 120);
  auto look = [&session](Seen& seen, const std::vector<ScreenStandIn>& over, const std::string& text) {
    session.Do([&seen, over, text]() {
      gGame->Render();
      seen.texts = VisibleTexts();
      seen.faults = VisibleTextFaults(over);
      for (const std::string& fault : EdgeCutFaults()) seen.faults.push_back(fault);
      seen.pixels = text.empty() ? 0 : TextPixelCount(GameSession::Find(text));
    });
  };
  look(start, {}, "");
  std::vector<std::string> acrossTheEdge;
  session.Do([&onTheBar, &acrossTheEdge]() {
    onTheBar = PartsOnTheTopBar(cMinigame::GetRunning());
    acrossTheEdge = BoardEdgeFaults(cMinigame::GetRunning());
  });

  ButtonLook resting, hovered;
  session.Do([&resting, &name]() { resting = LookOf(GameSession::Find(name + "\\b_info")); });
  session.HoverObject(name + "\\b_info");
  session.Frames(2);
  session.Do([&hovered, &name]() { hovered = LookOf(GameSession::Find(name + "\\b_info")); });
  session.ClickObject(name + "\\b_info");
  session.Frames(12);
  session.Do([&helpShown]() { helpShown = cMinigame::GetRunning()->IsHelpShown(); });
  look(help, overHelp, helpPath);
  std::vector<std::string> namedNotShown;
  session.Do([&namedNotShown, &helpPath]() {
    auto* text = dynamic_cast<cTextVisual*>(GameSession::Find(helpPath)->GetVisual());
    if (text) namedNotShown = NamesNotShown(cMinigame::GetRunning(), QuotedNames(text->GetText()));
  });
  // The next click anywhere closes it: the board's empty top left corner.
  session.ClickAt(60.0f, 660.0f);
  session.Frames(12);
  session.Do([&helpHidden]() { helpHidden = !cMinigame::GetRunning()->IsHelpShown(); });
  look(afterHelp, {}, "");

  session.Do([]() { cMinigame::GetRunning()->Win(); });
  // While it grows in, what lies under the win line (a laid rope, a board's parts) must
  // not show through it.
  float leastShownAlpha = 1.0f;
  const std::string bannerPath = name + "\\solved\\banner";
  int frames = 0;
  session.WaitUntil("20 frames of the win", [&]() {
    const cGameObject* banner = GameSession::Find(bannerPath);
    const float alpha = banner ? banner->GetEffectiveColor().a : 0.0f;
    if (alpha > 0.01f) leastShownAlpha = std::min(leastShownAlpha, alpha);
    return ++frames >= 20;
  }, 40);
  look(win, overWin, winPath);
  session.Run("-minigame " + name, 900);
  ASSERT_EQ(session.Failure(), "") << session.FramesRun() << " frames\n" << session.LogText();

  EXPECT_EQ(start.faults, std::vector<std::string>());
  EXPECT_FALSE(Has(start.texts, helpPath)) << "the help shows before \"?\"";
  EXPECT_FALSE(Has(start.texts, winPath)) << "the win line shows before the win";
  EXPECT_EQ(onTheBar, std::vector<std::string>());
  EXPECT_EQ(acrossTheEdge, std::vector<std::string>()) << "a picture covers the board's edge";

  EXPECT_LE(ColourDistance(hovered.edge, resting.edge), 24) << std::hex << "\"?\" under the pointer loses its frame";
  EXPECT_GT(ColourDistance(hovered.beside, resting.edge), 40) << "\"?\" under the pointer shows a bar across its label";

  EXPECT_TRUE(helpShown);
  EXPECT_TRUE(Has(help.texts, helpPath)) << "\"?\" shows no help";
  EXPECT_GT(help.pixels, 0) << "the help's text is not drawn in its colour";
  EXPECT_EQ(help.faults, std::vector<std::string>());
  EXPECT_EQ(namedNotShown, std::vector<std::string>()) << "the help names a button the board does not show";
  EXPECT_TRUE(helpHidden);
  EXPECT_FALSE(Has(afterHelp.texts, helpPath)) << "the help stays after the next click";
  EXPECT_EQ(afterHelp.faults, std::vector<std::string>());

  EXPECT_GE(leastShownAlpha, 0.99f) << "the board shows through the win line as it grows in";
  EXPECT_TRUE(Has(win.texts, winPath)) << "the win says nothing";
  EXPECT_GT(win.pixels, 0) << "the win line is not drawn in its colour";
  EXPECT_EQ(win.faults, std::vector<std::string>());
}

// On a busy machine, started on its own: frames steadily slower than the loop's clamp, or
// an uneven run of slow and quick ones. From the win on, "Solved!" stands whole (grown to
// its size, opaque) and uncovered in at least two drawn frames and for the win's second
// at least before the board fades, and the main menu comes only after the board is gone.
TEST_P(MinigameScreens, TheWinShowsSolvedWholeOnTopForItsTimeWhenFramesAreSlow) {
  const std::string name = GetParam().name;
  const std::string winPath = name + "\\solved\\text", winOver = name + "\\solved\\";
  const std::vector<ScreenStandIn> overWin = {{"", winOver.c_str()}};
  const std::vector<std::vector<double>> runs = {{0.7}, {0.02, 0.7, 0.3, 0.7, 0.02, 0.02}};
  for (const std::vector<double>& lengths : runs) {
    SCOPED_TRACE(lengths.size() == 1 ? "steady" : "uneven");
    GameSession session;
    int shownFrames = 0, menuOverBoard = 0, framesGone = 0;
    double shownSeconds = 0.0;
    bool looked = false, faded = false;
    Seen win;
    session.WaitUntil("the minigame at work", [&name]() {
      cMinigame* running = cMinigame::GetRunning();
      return running && running->GetName() == cNameId(name) && running->GetState() == cPopupWindow::kWorking;
    }, 120);
    session.FrameLengths(lengths);
    session.Frames(2);
    session.Do([]() { cMinigame::GetRunning()->Win(); });
    session.WaitUntil("the main menu", [&]() {
      cMinigame* running = cMinigame::GetRunning();
      cGameObject* menu = GameSession::Find("main_menu");
      cGameObject* board = GameSession::Find(name);
      if (menu && menu->IsVisibleInTree() && board && board->IsVisibleInTree()) ++menuOverBoard;
      if (running && running->GetState() == cPopupWindow::kWorking && !faded) {
        cGameObject* solved = GameSession::Find(name + "\\solved");
        cGameObject* text = GameSession::Find(winPath);
        const bool whole = solved && text && text->IsVisibleInTree() && solved->GetEffectiveColor().a >= 0.99f &&
                           solved->GetWorldMatrix().m[0][0] >= 0.99f;
        if (whole) {
          ++shownFrames;
          shownSeconds += std::min(session.FrameLength(), 0.5);
          if (!looked) {
            looked = true;
            gGame->Render();
            win.texts = VisibleTexts();
            win.faults = VisibleTextFaults(overWin);
          }
        }
      } else {
        faded = true;
      }
      // A levelled game's win goes on to its own boxes: the board gone is its end here.
      if (faded && !cMinigame::GetRunning()) ++framesGone;
      return GameSession::IsOpenWindow("main_menu") || framesGone > 30;
    }, 400);
    session.Run("-minigame " + name, 900);
    ASSERT_EQ(session.Failure(), "") << session.FramesRun() << " frames\n" << session.LogText();
    EXPECT_GE(shownFrames, 2) << "drawn frames with \"Solved!\" whole";
    EXPECT_GE(shownSeconds, cMinigame::kWinDelay - 1e-3) << "seconds of \"Solved!\" whole";
    EXPECT_TRUE(Has(win.texts, winPath)) << "the win says nothing";
    EXPECT_EQ(win.faults, std::vector<std::string>());
    EXPECT_EQ(menuOverBoard, 0) << "frames with the menu over the solved board";
  }
}

// Every minigame that has its session row, the aliases of the bonus page among them.
INSTANTIATE_TEST_SUITE_P(Registered, MinigameScreens, ::testing::ValuesIn(MinigameSolutions()),
                         [](const ::testing::TestParamInfo<MinigameSolution>& info) { return info.param.name; });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MinigameScreens);

// The lock's hooters and lamps: dim while they rest, bright only while lit; and its
// "Again" keeps its label clear under the pointer.
TEST(LockScreen, OnlyALitLightLooksLitAndAgainKeepsItsLabelClear) {
  const char* const lights[] = {"purple", "red", "green", "yellow", "left_red", "left_green", "right_red", "right_green"};
  const cNameId light("light");
  std::vector<int> resting, during;
  int lit = -1;
  ButtonLook againResting, again;
  GameSession session;
  auto brightness = [&lights](std::vector<int>& out) {
    gGame->Render();
    out.clear();
    for (const char* name : lights) {
      const cMatrix& world = cMinigame::GetRunning()->FindChildById(cNameId(name))->GetWorldMatrix();
      out.push_back(Brightness(ScreenPixel(world.m[3][0], world.m[3][1])));
    }
  };
  auto lock = []() { return cMinigame::GetRunning(); };
  session.WaitUntil("the lock at work", [&lock]() { return lock() && lock()->GetState() == cPopupWindow::kWorking; }, 120);
  session.Do([&]() { brightness(resting); });
  session.WaitUntil("the first light", [&]() { return lock()->GetAnimationController().IsPlaying(light); }, 120);
  session.Frames(4);
  session.Do([&]() {
    brightness(during);
    for (int k = 0; k < 4; ++k)
      if (lock()->FindChildById(cNameId(lights[k]))->GetAnimationController().IsPlaying(light)) lit = k;
  });
  session.WaitUntil("the player's turn", [&]() {
    cGameObject* reuse = lock()->FindDescendantByMarker("reuse");
    return reuse->IsVisibleInTree() && !lock()->GetAnimationController().IsPlaying(light);
  }, 120);
  session.Do([&]() { againResting = LookOf(lock()->FindDescendantByMarker("reuse")); });
  session.HoverObject("mgame_l02_lock\\reuse");
  session.Frames(2);
  session.Do([&]() { again = LookOf(lock()->FindDescendantByMarker("reuse")); });
  session.Run("-minigame mgame_l02_lock", 400);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  ASSERT_EQ(resting.size(), 8u);
  ASSERT_EQ(during.size(), 8u);
  ASSERT_GE(lit, 0);
  for (int k = 0; k < 8; ++k) {
    EXPECT_LT(resting[k], 0x70) << lights[k] << " looks lit at rest";
    if (k != lit) {
      EXPECT_LT(during[k], 0x70) << lights[k] << " looks lit while " << lights[lit] << " is";
    }
  }
  EXPECT_GT(during[lit], 0xB0) << lights[lit] << " does not look lit";
  EXPECT_LE(ColourDistance(again.edge, againResting.edge), 24) << "\"Again\" under the pointer loses its frame";
  EXPECT_GT(ColourDistance(again.beside, againResting.edge), 40) << "\"Again\" under the pointer shows a bar across its label";
}

// The dice's help speaks of as many numbers as the board draws, in words.
TEST(DiceScreen, TheHelpCountsTheNumbersTheBoardShows) {
  const char* const words[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
  for (const char* name : {"mgame_l05_dice", "mg_bonus_3", "mgame_l05_dice_wq"}) {
    int drawn = 0;
    std::u16string help;
    GameSession session;
    session.WaitUntil("the dice at work", []() {
      return cMinigame::GetRunning() && cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking;
    }, 120);
    session.Do([&drawn, &help]() {
      gGame->Render();
      cMinigame* dice = cMinigame::GetRunning();
      for (int k = 1; k <= 9; ++k) drawn += TextPixelCount(dice->FindChild(std::to_string(k))) > 0;
      if (auto* text = dynamic_cast<cTextVisual*>(dice->FindByPath("help\\text")->GetVisual())) help = text->GetText();
    });
    session.Run(std::string("-minigame ") + name, 200);
    ASSERT_EQ(session.Failure(), "") << name << "\n" << session.LogText();
    ASSERT_EQ(drawn, 9) << name;
    EXPECT_NE(help.find(Utf8ToWideString(std::string(words[drawn]) + " numbers")), std::u16string::npos)
        << name << ": the help does not speak of the " << words[drawn] << " numbers drawn: " << WideToUtf8String(help);
  }
}

// The skulls' two grids look alike under their covers: from the start a text above the
// pattern names it, and no text above the playing grid says the same.
TEST(SkullsScreen, AnyGridShowsWhichIsThePatternFromTheStart) {
  for (const char* name : {"mgame_l07_skulls", "mg_bonus_2", "mgame_l07_skulls_wq"}) {
    std::vector<std::u16string> overPattern, overGrid;
    GameSession session;
    session.WaitUntil("the skulls at work", []() {
      return cMinigame::GetRunning() && cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking;
    }, 120);
    session.Do([&]() {
      gGame->Render();
      cMinigame* skulls = cMinigame::GetRunning();
      const std::string below = std::string(name) + "\\";
      for (const std::string& path : VisibleTexts()) {
        cGameObject* object = GameSession::Find(path);
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        if (path.rfind(below, 0) != 0 || !TextSceneRect(object, &x0, &y0, &x1, &y1) || TextPixelCount(object) == 0)
          continue;
        const std::u16string text = dynamic_cast<cTextVisual*>(object->GetVisual())->GetText();
        // Standing over an area's width, above its cover and not far.
        auto above = [&](const char* area) {
          const cBox& box = skulls->FindChild(area)->GetWorldBounds();
          const float middle = (x0 + x1) * 0.5f;
          return middle > box.min.x && middle < box.max.x && y0 >= box.max.y && y0 < box.max.y + 80.0f;
        };
        if (above("top")) overPattern.push_back(text);
        if (above("click")) overGrid.push_back(text);
      }
    });
    session.Run(std::string("-minigame ") + name, 200);
    ASSERT_EQ(session.Failure(), "") << name << "\n" << session.LogText();
    ASSERT_EQ(overPattern.size(), 1u) << name << ": no name over the pattern";
    for (const std::u16string& text : overGrid)
      EXPECT_NE(text, overPattern.front()) << name << ": both grids named alike";
  }
}

// The pictures' fourth dial never turns, so it must not look like the others: it shows
// nothing of the mark the turning dials share (their pointer), whichever way they stand,
// and its middle shows a colour that no turning dial's middle shows.
TEST(PicsScreen, TheDialThatNeverTurnsLooksUnlikeTheOthers) {
  const char* const dials[] = {"1", "2", "3", "4"};
  std::vector<std::vector<std::uint32_t>> seen(4);
  bool fourthEnabled = true;
  GameSession session;
  session.WaitUntil("the dials at work", []() {
    return cMinigame::GetRunning() && cMinigame::GetRunning()->GetState() == cPopupWindow::kWorking;
  }, 120);
  session.Do([&]() {
    gGame->Render();
    cMinigame* pics = cMinigame::GetRunning();
    for (int d = 0; d < 4; ++d) {
      const cMatrix& world = pics->FindChildById(cNameId(dials[d]))->GetWorldMatrix();
      // The disc a dial covers whichever way it stands.
      std::vector<std::pair<float, float>> points;
      for (int i = -10; i <= 10; ++i)
        for (int j = -10; j <= 10; ++j)
          if (i * i + j * j <= 100) points.emplace_back(world.m[3][0] + 6.0f * i, world.m[3][1] + 6.0f * j);
      seen[d] = ScreenPixels(points);
    }
    fourthEnabled = pics->FindChildById(cNameId("4"))->IsEnabled();
  });
  session.Run("-minigame mgame_l26_pics", 200);
  ASSERT_EQ(session.Failure(), "") << session.LogText();
  EXPECT_FALSE(fourthEnabled);
  auto shows = [](const std::vector<std::uint32_t>& colours, std::uint32_t colour) {
    return std::any_of(colours.begin(), colours.end(), [colour](std::uint32_t c) { return ColourDistance(c, colour) <= 8; });
  };
  std::vector<std::uint32_t> shared;
  for (std::uint32_t colour : seen[0])
    if (shows(seen[1], colour) && shows(seen[2], colour) && !shows(shared, colour)) shared.push_back(colour);
  ASSERT_FALSE(shared.empty()) << "the turning dials share no mark";
  for (std::uint32_t colour : shared)
    EXPECT_FALSE(shows(seen[3], colour)) << std::hex << "the fixed dial shows the turning dials' " << colour;
  const std::uint32_t middle = seen[3][seen[3].size() / 2];
  for (int d = 0; d < 3; ++d)
    EXPECT_FALSE(shows(seen[d], middle)) << std::hex << "dial " << dials[d] << " shows the fixed dial's middle " << middle;
}

}  // namespace
