/*
 * Checks when singleton services are constructed and initialised, in what order cService lists
 * them, and in what order DestroyServices takes them down. The small services push a line to
 * gEvents at chosen moments of their lives, so comparing one vector checks a whole sequence.
 * Instance() creates a service on first use and adds it to the list that Count, At and MoveBefore
 * work on. That list and gEvents outlast a single test, so the fixture clears up around each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/source/win32/cService.h"

namespace {

std::vector<std::string> gEvents;

class cInner : public cSingleton<cInner> {
 public:
  cInner() { gEvents.push_back("construct inner"); }
  ~cInner() override { gEvents.push_back("destroy inner"); }
  const char* GetTypeName() const override { return "cInner"; }
};

// Creates another service inside its constructor, as the cursor creates the resource manager.
class cOuter : public cSingleton<cOuter> {
 public:
  cOuter() {
    gEvents.push_back("construct outer");
    // Runs before cOuter's constructor has returned, so cOuter::Init comes after cInner is
    // complete, yet cOuter still stands ahead of cInner in the list.
    cInner::Instance();
  }
  ~cOuter() override { gEvents.push_back("destroy outer"); }
  const char* GetTypeName() const override { return "cOuter"; }
  void Init() override { gEvents.push_back("init outer"); }
};

class cLast : public cSingleton<cLast> {
 public:
  const char* GetTypeName() const override { return "cLast"; }
  ~cLast() override { gEvents.push_back("destroy last"); }
};

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int i = 0; i < cService::Count(); ++i) names.push_back(cService::At(i)->GetTypeName());
  return names;
}

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before the clear: destroying services left from earlier pushes events that would
    // otherwise land in this test's log.
    DestroyServices();
    gEvents.clear();
  }
  void TearDown() override { DestroyServices(); }
};

TEST_F(ServiceTest, InstanceConstructsAndInitialisesOnce) {
  cOuter* first = cOuter::Instance();
  cOuter* second = cOuter::Instance();
  EXPECT_EQ(first, second);
  EXPECT_TRUE(cOuter::IsCreated());
  EXPECT_EQ(gEvents, (std::vector<std::string>{"construct outer", "construct inner", "init outer"}));
}

TEST_F(ServiceTest, NestedServiceStandsAfterItsCreatorAndGoesFirst) {
  cOuter::Instance();
  cLast::Instance();
  EXPECT_EQ(Names(), (std::vector<std::string>{"cOuter", "cInner", "cLast"}));
  gEvents.clear();
  DestroyServices();
  // The exact reverse of the list order checked above, so a service created by another is gone
  // before its creator.
  EXPECT_EQ(gEvents, (std::vector<std::string>{"destroy last", "destroy inner", "destroy outer"}));
  EXPECT_FALSE(cOuter::IsCreated());
  EXPECT_FALSE(cInner::IsCreated());
  EXPECT_EQ(cService::Count(), 0);
}

TEST_F(ServiceTest, MoveBeforeReordersTheExit) {
  cOuter::Instance();
  cLast::Instance();
  // As the profile manager moves the scene to just before itself.
  cService::MoveBefore(cLast::Instance(), cOuter::Instance());
  // The anchor is the first argument: cOuter leaves the front and lands directly ahead of cLast.
  EXPECT_EQ(Names(), (std::vector<std::string>{"cInner", "cOuter", "cLast"}));
}

TEST_F(ServiceTest, MoveBeforeAbsentAnchorMovesToTheEnd) {
  cOuter::Instance();
  cLast::Instance();
  cService::MoveBefore(nullptr, cOuter::Instance());
  EXPECT_EQ(Names(), (std::vector<std::string>{"cInner", "cLast", "cOuter"}));
}

TEST_F(ServiceTest, DestroyingWithNoServicesDoesNothing) {
  DestroyServices();
  EXPECT_EQ(cService::Count(), 0);
  EXPECT_TRUE(gEvents.empty());
}

}  // namespace
