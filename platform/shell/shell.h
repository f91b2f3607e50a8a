// Shell services the game offers the player: what ShellExecute and the active desktop gave it.
// Offers: the user's home folder; opening an address or file with the desktop's handler
// (xdg-open, started with an argument vector, no shell in between, no signal blocked or
// ignored); setting the desktop wallpaper where the desktop has a command for it.
// Not here: installing a screensaver (no such thing on this system; always reported as not done).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// $HOME, else the password entry's home; empty when there is none.
std::string HomeFolder();
// Starts the desktop's handler for the target, which it receives as its only argument.
// False, with the last error set, when the handler could not be started or reported failure.
bool OpenWithDesktop(const std::string& target);
// Sets the desktop wallpaper to the image file, stretched; false when the desktop has no
// way to do it here.
bool SetDesktopWallpaper(const std::string& imagePath);
// Always false: screensavers cannot be installed here.
bool InstallScreensaverFile(const std::string& saverPath);

// Test switches: the program run in place of "xdg-open" / the wallpaper command (an
// absolute path; empty restores the default).
void SetOpenProgramForTesting(const std::string& program);
void SetWallpaperProgramForTesting(const std::string& program);

}  // namespace platform
