#include "sources/ApplicationMain.h"

#include <memory>
#include <string>

#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/cConfig.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cMoviePlayer.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/sys/sys.h"
#include "platform/window/window.h"
#include "resource_man/source/cTextManager.h"
#include "script/source/cScriptServer.h"
#include "sources/ProductInfo.h"
#include "sources/cDiaryButton.h"
#include "sources/cGame.h"
#include "sources/cInventory.h"

static const char kLogSource[] = "..\\..\\sources\\ApplicationMain.cpp";

namespace {

// "Apr 23 2012 10:45:16".
std::string GetBuildTime() { return std::string(__DATE__) + " " + __TIME__; }

// Exit codes: 0 for a normal end and for a second start; a fatal log entry ends with 3.
constexpr int kExitPackFailed = 1;
// Also for a display that went before the game ran: no window could be shown on it.
constexpr int kExitNoWindow = 2;
constexpr int kExitNoDevice = 4;
constexpr int kExitNoContent = 5;

const char kDeveloper[] = "Nimbrel";

// A start that ends before the settings exist still leaves its log where the settings'
// would have put it, in the player's folder.
void LogIntoTheSettingsFolder() {
  const std::string folder = GetPlayerFolder();
  CreateDirectoryRecursive(folder);
  SetLogFolder(folder);
}

void LogDisplayLoss(const char* line) {
  // Lost before the settings named their folder: the entry still goes where they would,
  // first, as its copy on standard error may wait on a reader that stalls.
  if (IsLogWaitingForFolder()) LogIntoTheSettingsFolder();
  SetLogLocation(kLogPlain, kLogSource, __LINE__);
  LogMessage("%s", line);
}

// What the platform layer says of the display, the window manager or the sound server
// (why the game closed, say) belongs in the log, not on standard error alone.
void LogNotice(const char* line) {
  SetLogLocation(kLogPlain, kLogSource, __LINE__);
  LogMessage("%s", line);
}

}  // namespace

std::string GetPlayerFolder() { return GetAppDataPath() + kDeveloper + "\\" + GetProductFolderName() + "\\"; }

int ApplicationMain(const cWin32StartInfo& startInfo, cGameLoopDriver* driver) {
  // Until the settings name their folder the entries wait, so a second copy, which ends
  // here at once, writes no log at all, and no start writes one in its working folder.
  ResetLog();
  platform::EndStartOnDisplayLoss(kExitNoWindow, &LogDisplayLoss);
  platform::SetNoticeReport(&LogNotice);
  // The guard is the login's; the player's folder is named where it cannot be had.
  if (!cWin32Data::Instance()->Create(startInfo, "Velmora", true,
                                      std::string(kDeveloper) + "\\" + GetProductFolderName())) {
    if (cWin32Data::Instance()->IsOtherInstanceRunning()) return 0;
    LogIntoTheSettingsFolder();
    return kExitNoWindow;
  }

  // Before the content opens, so that cursor files become data resources.
  cCursor::Instance()->SetSystemCursor(false);

  int result = 0;
  {
    cConfig config(kDeveloper, GetProductFolderName(), false);
    SetLogLocation(kLogPlain, kLogSource, __LINE__);
    LogMessage("Build time: %s\n", GetBuildTime().c_str());

    const cRect screen(0, 0, 1024, 768);
    cDirectGraphics* graphics = cDirectGraphics::Instance();
    if (graphics->CreateDevice(config.GetVideoMode(), screen, RequestedShaderVersions())) {
      // Pixel for pixel when the back buffer is the virtual screen's size.
      platform::SurfaceDesc back;
      if (graphics->GetBackBuffer()) graphics->GetBackBuffer()->GetDesc(&back);
      if (back.width == static_cast<std::uint32_t>(screen.Width()) &&
          back.height == static_cast<std::uint32_t>(screen.Height())) {
        graphics->SetConfiguredFilter(platform::D3DTEXF_POINT);
        graphics->SetTextureFilter(platform::D3DTEXF_POINT);
      }
      graphics->SetDepthTest(false);

      cWin32Input::Instance();
      cTextManager::Instance();
      cGameScene::Instance();
      cScriptServer::Instance();
      cCursor::Instance()->Show(true);
      RegisterMoviePlayer();
      RegisterInventoryType();
      RegisterDiaryButtonType();

      auto game = std::make_unique<cGame>();
      if (!game->HasContent()) {
        // Nothing could be shown: say why instead of leaving a black screen.
        platform::ShowAppWindow(cWin32Data::Instance()->GetWindow(), false);
        platform::ShowErrorBox("Error",
                               "The game's data is missing. Start the game in the folder that holds "
                               "its data (\"game_pack\").");
        result = kExitNoContent;
      } else if (game->AreTextsMissing()) {
        // Every button and page would be blank: the box says it in words of its own.
        platform::ShowAppWindow(cWin32Data::Instance()->GetWindow(), false);
        const std::string text = "The game's texts are missing or damaged (\"" + game->GetOpenedLanguagePack() +
                                 "\").\nIts buttons and pages would show no words.\n\nStart the game in the "
                                 "folder that holds all of its data, or install it again.";
        platform::ShowErrorBox("Error", text.c_str());
        result = kExitNoContent;
      } else {
        cCursor::Instance()->SetCursor(cNameId("cursor"));
        if (game->Run()) cWin32Data::Instance()->Run(driver ? driver->Attach(game.get()) : game.get());
        if (game->IsPackFailed()) result = kExitPackFailed;
      }

      game->CloseAll();
      SaveGameProfileAtExit();
      game.reset();
    } else {
      result = kExitNoDevice;
    }
  }  // the settings are written here, also when the device could not be made
  return result;
}

