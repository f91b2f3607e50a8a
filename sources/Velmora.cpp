// The game program's entry and application main.
// The services come up one by one as the engine grows; for now the window service
// alone drives a small application object.
#include <ctime>
#include <string>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cApplication.h"
#include "platform/sys/sys.h"


namespace {

// Stands in for the game object until the engine's application base exists.
class cStartupApplication : public cApplication {
 public:
  bool Update(float) override { return true; }
  void UpdateIdle(float) override {}
  // Nothing is presented yet; do not spin the processor.
  void Render() override { platform::SleepMs(1); }
};

int ApplicationMain(const cWin32StartInfo& startInfo) {
  ResetLog();
  if (!cWin32Data::Instance()->Create(startInfo, "Velmora", true)) return 0;

  // Until the graphics device applies the video mode, place the window as it would.
  cWin32Data::Instance()->SetVideoMode(0, 0, 1024, 768, false);

  cStartupApplication application;
  cWin32Data::Instance()->Run(&application);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root = platform::AppDataFolder();
  if (root.empty()) root = GetCurrentFolder();
  SetAppDataPath(root);
  InitLog();
  if (root.empty() || root.back() != '\\') root += '\\';
  SetAppDataPath(root);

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
  return result;
}
