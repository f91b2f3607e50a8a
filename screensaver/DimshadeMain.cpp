// Dimshade's entry: the framework runs the program as its command line asks; the engine's
// services go at the end. The log goes to the debugger output only.
#include <string>

#include "basic/source/win32/cService.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"
#include "screensaver/ScreenSaverFramework.h"

int main(int argc, char** argv) {
  platform::IgnoreClosedPipes();
  platform::CatchTerminationRequests();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  int result = ScreenSaverMain(commandLine);
  DestroyServices();
  platform::EndByCaughtTerminationSignal();
  return result;
}
