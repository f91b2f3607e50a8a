// Game content onto the player's desktop, for the extras screen's two "install" buttons:
// a wallpaper chosen for the screen's shape, and the screensaver program with a scene pack,
// both written into the user's pictures folder from the game's resources. Main thread only.
#pragma once

#include <string>

// The wallpaper resource tried first for the carousel position: "wallpaper_N_16x9" when
// the screen's ratio is above 1.5, else "wallpaper_N_4x3" (1.5 itself is narrow).
std::string WallpaperFirstChoice(int position, int screenWidth, int screenHeight);
// The plain "wallpaper_N": the fallback, and the name of the file written.
std::string WallpaperPlainName(int position);
// The scene pack of the screensavers carousel position: "screen_svr_1", "screen_svr_3",
// "screen_svr_2" for 0, 1, 2; empty for any other position.
std::string ScreensaverPackName(int position);
// The program tried first: "wq_screensaver_" and position + 1; the fallback is
// kScreensaverProgramFallback.
std::string ScreensaverProgramName(int position);
extern const char kScreensaverProgramFallback[];

// What an install did, and the box that tells the player.
struct cInstallOutcome {
  bool written = false;    // the file (or both files) are in the pictures folder
  bool installed = false;  // the desktop installed the screensaver (a wallpaper's answer is not known)
  std::string folder;      // the pictures folder with its separator; empty when there is none
  std::string fileName;    // the file written (for the screensaver: the program)
  std::string source;      // the resource whose bytes the file holds
  bool box = false;        // a box to show, with these texts
  std::u16string title;
  std::u16string message;
};

// Writes the chosen wallpaper as "wallpaper_N" with the extension of its image format and
// makes it the desktop wallpaper. Refused, with a box saying so, without a pictures folder,
// without image bytes, or for bytes of no image format a desktop shows; a file of that
// name that the game did not write is kept, and the wallpaper goes to "wallpaper_N (2)" ...
cInstallOutcome InstallWallpaperAt(int position);
// Writes the screensaver program and the position's pack as "<product>_scrnSvr.scr" and
// "<product>_scrnSvr_data.dat"; nothing is ever run. The box says where the files are and
// whether the desktop installed the screensaver. Refused like the wallpaper; foreign files
// are kept and the pair goes to "<product>_scrnSvr (2)" ...
cInstallOutcome InstallScreensaverAt(int position);
// The outcome's box, when it has one.
void ShowInstallOutcome(const cInstallOutcome& outcome);
