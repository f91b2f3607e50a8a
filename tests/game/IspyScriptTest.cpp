// The script functions of the rounds and the hints, called from a location's script.
#include <cmath>
#include <deque>
#include <list>
#include <string>

#include "IspyTestSupport.h"

namespace {

// Calls the round and hint functions from a real location script and checks what they leave in the
// profile. SetUp writes a cove script whose small functions each wrap one or more of these calls;
// after Start has loaded it, Call runs one by name and the test reads the records through Record.
// mIspyRefresh is shared by all these calls, so tests clear it by hand to see what the next one
// does to it.
class IspyScript : public IspyFixture {
 protected:
  void SetUp() override {
    IspyFixture::SetUp();
    AddScript("cove", "function add(h) game_add_items(\"cove\", \"crab\", \"gull\", \"crab\") end\n"
                      "function add_again(h) game_add_items(\"cove\", \"gull\") end\n"
                      "function far(h) game_add_items(\"reef\", \"eel\") game_set_ispy_field(\"reef\", \"field_2\") end\n"
                      "function inter(h) game_set_interactives(\"cove\", \"crab\", \"gull\", \"crab\") end\n"
                      "function inter_same(h) game_set_interactives(\"cove\", \"crab\", \"gull\") end\n"
                      "function uninter(h) game_remove_interactives(\"cove\", \"crab\", \"whale\") end\n"
                      "function uninter_none(h) game_remove_interactives(\"cove\", \"whale\") end\n"
                      "function hints(h) game_add_hint(\"cove\", 1, \"use\", \"chest\", \"key\", 2)\n"
                      "  game_add_hint(\"cove\", 1, \"pick\", \"crab\") game_add_hint(\"cove\", 2, \"open\", \"door\", \"den\")\n"
                      "  game_remove_hint(\"cove\", 7) end\n"
                      "function unhint(h) game_remove_hint(\"cove\", 1) end\n"
                      "function charge(h) game_set_hint(2.5) end\n"
                      "function nan(h) game_set_hint(0/0) game_set_hint(math.huge) end\n"
                      "function hide(h) game_hints_show(false) end\n");
  }
  // Start has to come first, as there is no current location before it.
  void Call(const char* function) { game->GetCurrentLocation()->CallFunction(function); }
  cIspyRecord& Cove() { return Record()->mIspyRecords["cove"]; }
};

TEST_F(IspyScript, AddedItemsAreKeptOnceAndOnlyANewOneAsksForARebuild) {
  Start();
  Frame();
  EXPECT_FALSE(Record()->mIspyRefresh);
  Call("add");
  // The script passes the crab twice. It is stored once, and the items keep the order of the call.
  EXPECT_EQ(Cove().addedItems, (std::list<std::string>{"crab", "gull"}));
  EXPECT_TRUE(Record()->mIspyRefresh);
  Record()->mIspyRefresh = false;
  Call("add_again");
  EXPECT_FALSE(Record()->mIspyRefresh);
  // The reef is not the current location. Its record is made under its name alone, with both the
  // item and the list field.
  Call("far");
  EXPECT_EQ(Record()->mIspyRecords["reef"].addedItems, std::list<std::string>{"eel"});
  EXPECT_EQ(Record()->mIspyRecords["reef"].listField, "field_2");
}

TEST_F(IspyScript, InteractiveObjectsAreReplacedAlwaysAndRemovedWhenPresent) {
  Start();
  Call("inter");
  EXPECT_EQ(Cove().interactiveObjects, (std::deque<std::string>{"crab", "gull"}));
  Record()->mIspyRefresh = false;
  // The list is the same as before, yet a refresh is asked for: setting replaces without
  // comparing, while removing below compares first.
  Call("inter_same");
  EXPECT_TRUE(Record()->mIspyRefresh) << "always";
  Record()->mIspyRefresh = false;
  Call("uninter_none");
  EXPECT_FALSE(Record()->mIspyRefresh);
  // The whale is not in the list and is passed over. The crab's removal is enough to ask for the
  // refresh.
  Call("uninter");
  EXPECT_EQ(Cove().interactiveObjects, std::deque<std::string>{"gull"});
  EXPECT_TRUE(Record()->mIspyRefresh);
}

TEST_F(IspyScript, HintActionsAreAddedOncePerIdAndRemovedById) {
  Start();
  // The second hint repeats id 1 and is dropped, so the first one, "use" with target key and count
  // 2, stays. Removing the unknown id 7 changes nothing.
  Call("hints");
  const std::vector<cHintAction>& hints = Record()->mHintActions["cove"];
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(hints[0].action, cHintAction::kUse);
  EXPECT_EQ(hints[0].hintTarget, "key");
  EXPECT_EQ(hints[0].hintCount, 2);
  EXPECT_EQ(hints[1].action, cHintAction::kOpen);
  EXPECT_EQ(hints[1].hintTarget, "den");
  // The script gives no count for this hint, which is stored as 0.
  EXPECT_EQ(hints[1].hintCount, 0);
  Call("unhint");
  ASSERT_EQ(Record()->mHintActions["cove"].size(), 1u);
  EXPECT_EQ(Record()->mHintActions["cove"][0].hintId, 2);
}

TEST_F(IspyScript, TheChargeIsStoredUnclampedButOnlyWhenFinite) {
  Start();
  Call("charge");
  EXPECT_EQ(Record()->mHintCharge, 2.5f);
  // The script passes 0/0 and then math.huge. Each is refused with its own log line, hence the
  // two, and the stored 2.5 stays.
  Call("nan");
  EXPECT_EQ(Record()->mHintCharge, 2.5f);
  EXPECT_EQ(CountOf(LogText(), "is not a charge, ignored"), 2);
}

TEST_F(IspyScript, HidingTheHintsIsStoredAndReachesTheShownPanel) {
  Start();
  for (int i = 0; i < 3; ++i) Frame();
  // The cat must be visible beforehand, or the checks after the call would pass without proving
  // anything.
  ASSERT_TRUE(animal->GetCat(3)->IsVisible());
  Call("hide");
  EXPECT_FALSE(Record()->mHintsShown);
  // No frame runs after the call, so the panel has to hide the cats at once and not at its next
  // update.
  for (int i = 0; i < cHintAnimal::kCatCount; ++i) EXPECT_FALSE(animal->GetCat(i)->IsVisible()) << i;
}

}  // namespace
