// Dimshade's entry: the framework runs the program as its command line asks; the engine's
// services go at the end. The log goes to the debugger output only.
#include <string>

#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"
#include "screensaver/ScreenSaverFramework.h"

static const char kLogSource[] = "..\\..\\screensaver\\DimshadeMain.cpp";

namespace {

// Its status when no saver window can be shown, also for a display that went at the start.
constexpr int kExitNoWindow = 1;

void LogDisplayLoss(const char* line) {
  SetLogLocation(kLogPlain, kLogSource, __LINE__);
  LogMessage("%s", line);
}

}  // namespace

int main(int argc, char** argv) {
  platform::KeepStandardStreamsOpen();
  platform::IgnoreClosedPipes();
  platform::CatchTerminationRequests();
  platform::EndStartOnTerminationRequest();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  platform::EndStartOnDisplayLoss(kExitNoWindow, &LogDisplayLoss);
  int result = ScreenSaverMain(commandLine);
  DestroyServices();
  platform::EndByCaughtTerminationSignal();
  platform::EndNowIfLeftToExit(result);
  return result;
}
