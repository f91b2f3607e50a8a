// The game program's entry: the crash handler, the data folder and the log, then the
// application main.
#include <ctime>
#include <string>

#include "basic/source/win32/CrashHandler.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cService.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"
#include "sources/ApplicationMain.h"

// Installed before the program entry, so a fault anywhere is reported.
bool gCrashHandlerInstalled = CrashHandlerInstall();

int main(int argc, char** argv) {
  platform::KeepStandardStreamsOpen();
  platform::IgnoreClosedPipes();
  platform::CatchTerminationRequests();
  platform::EndStartOnTerminationRequest();
  std::string root = platform::AppDataFolder();
  if (root.empty()) root = GetCurrentFolder();
  if (root.empty() || root.back() != '\\') root += '\\';
  SetAppDataPath(root);
  // The log waits for the player's folder: nothing is written in the working folder or
  // the data root, whose files are not the game's.
  InitLog(GetPlayerFolder());

  // The command line as one text, as the system hands it to a Windows program.
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  cWin32StartInfo startInfo;
  startInfo.commandLine = commandLine.c_str();

  SRand(static_cast<std::uint32_t>(std::time(nullptr)));
  int result = ApplicationMain(startInfo);
  DestroyServices();
  // Closed by a signal: everything is saved; now end as that signal asks.
  platform::EndByCaughtTerminationSignal();
  platform::EndNowIfLeftToExit(result);
  return result;
}
