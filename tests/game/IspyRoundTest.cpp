// The hidden-object round of the demo shore, played headless by the scripted player: the
// list as the panel shows it, each find by a click, the end of the round.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSession.h"
#include "basic/source/win32/Strings.h"
#include "game_scene/source/object/cText.h"
#include "game_scene/source/object/cTextVisual.h"
#include "sources/cGame.h"
#include "sources/cGameLocation.h"
#include "sources/cGamePanel.h"
#include "sources/cGameProfile.h"
#include "sources/cIspyManager.h"

namespace {

cIspyManager* Ispy() {
  cGamePanel* panel = gGame ? gGame->GetGamePanel() : nullptr;
  return panel ? static_cast<cIspyManager*>(panel->GetIspyManager()) : nullptr;
}

std::vector<std::string> EntryTexts() {
  std::vector<std::string> texts;
  if (cIspyManager* ispy = Ispy()) {
    for (cGameObject* entry : ispy->GetEntries()) {
      auto* text = dynamic_cast<cText*>(entry);
      texts.push_back(text ? WideToUtf8String(text->GetTextVisual()->GetText()) : "?");
    }
  }
  return texts;
}

TEST(IspyRound, TheShoreRoundIsFoundClickByClickAndEndsWithTheKey) {
  GameSession session;
  session.WaitForLog("shore: run", 600);
  session.WaitUntil("the list", []() { return Ispy() && Ispy()->IsListActive(); }, 60);
  std::vector<std::string> shown;
  session.Do([&]() { shown = EntryTexts(); });
  for (const char* item : {"shell_a", "starfish", "shell_b", "bottle", "feather"}) {
    const std::string path = std::string("demo_shore\\") + item;
    session.WaitUntil(std::string("no penalty before ") + item, []() {
      return !Ispy()->GetWrongWindow() || !Ispy()->GetWrongWindow()->IsOpen();
    }, 120);
    session.ClickObject(path);
    session.WaitUntil(std::string("the find of ") + item, [item]() {
      for (cGameObject* left : Ispy()->GetClickables())
        if (left->GetName() == cNameId(item)) return false;
      return true;
    }, 10);
  }
  std::vector<std::string> completed;
  session.Do([&]() { completed = EntryTexts(); });
  session.WaitUntil("the end of the round", []() { return !Ispy()->IsShown(); }, 300);
  bool recordGone = false;
  session.Do([&]() { recordGone = cGameProfile::Current()->mIspyRecords.count("demo_shore") == 0; });
  session.Frames(2);
  EXPECT_EQ(session.Run("-location demo_shore", 3000), 0);
  EXPECT_EQ(session.Failure(), "") << session.LogText();
  ASSERT_GE(shown.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(shown.begin(), shown.begin() + 4),
            (std::vector<std::string>{"Bottle", "Feather", "Shell x 2", "Starfish"}));
  ASSERT_GE(completed.size(), 4u);
  EXPECT_EQ(completed[2], "Shell");
  EXPECT_TRUE(recordGone);
}

}  // namespace
