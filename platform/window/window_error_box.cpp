// The system's error and information boxes, and their test switch.
#include <SDL.h>

#include <mutex>
#include <string>

#include "platform/window/window.h"

namespace platform {

namespace {
std::mutex gErrorBoxLock;
bool gRecordErrorBoxes = false;
std::string gLastErrorBox;
}  // namespace

namespace {
void ShowBox(Uint32 kind, const char* caption, const char* text) {
  {
    std::lock_guard<std::mutex> guard(gErrorBoxLock);
    gLastErrorBox = std::string(caption ? caption : "") + "|" + (text ? text : "");
    if (gRecordErrorBoxes) return;
  }
  SDL_ShowSimpleMessageBox(kind, caption, text, nullptr);
}
}  // namespace

void ShowErrorBox(const char* caption, const char* text) { ShowBox(SDL_MESSAGEBOX_ERROR, caption, text); }

void ShowInfoBox(const char* caption, const char* text) { ShowBox(SDL_MESSAGEBOX_INFORMATION, caption, text); }

void SetTestRecordErrorBoxes(bool record) {
  std::lock_guard<std::mutex> guard(gErrorBoxLock);
  gRecordErrorBoxes = record;
  gLastErrorBox.clear();
}

std::string LastErrorBoxForTests() {
  std::lock_guard<std::mutex> guard(gErrorBoxLock);
  return gLastErrorBox;
}

}  // namespace platform
