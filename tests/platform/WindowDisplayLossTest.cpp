// A window once its display has gone, driven on SDL's offscreen driver.
#include <gtest/gtest.h>

#include "platform/window/window.h"

using namespace platform;

namespace {

std::intptr_t Procedure(WindowHandle, const Message&) { return 0; }

// Every change asked of a window would be a request on the dead connection, and SDL waits
// for the answer to some of them (a hide waits to see the window unmapped): the window is
// left as it was, to go with the process.
TEST(WindowDisplayLoss, ChangesAskedOfTheWindowReachNothing) {
  struct Case {
    const char* name;
    void (*change)(WindowHandle);
  };
  const Case cases[] = {
      {"hide", [](WindowHandle window) { ShowAppWindow(window, false); }},
      {"place", [](WindowHandle window) { PlaceWindow(window, 0, 0, 32, 16, false); }},
      {"full screen", [](WindowHandle window) { PlaceWindow(window, 0, 0, 0, 0, true); }},
  };
  ASSERT_TRUE(RegisterWindowClass("loss-test", &Procedure));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowHandle window = CreateAppWindow("loss-test", "loss", WindowStyle::Windowed, 0, 0, 64, 48, nullptr);
    ASSERT_NE(window, nullptr);
    ShowAppWindow(window, true);
    SetTestDisplayLost(true);
    c.change(window);
    SetTestDisplayLost(false);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsWindowFullScreen(window));
    int width = 0, height = 0;
    GetClientSize(window, &width, &height);
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    DestroyAppWindow(window);
  }
  UnregisterWindowClass("loss-test");
}

}  // namespace
