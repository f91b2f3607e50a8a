// Shell services the game offers the player: opening an address or document, installing a
// screensaver, setting the desktop wallpaper, and the user's language.
#pragma once

#include <string>

class cStream;

// Opens the address or file with the desktop's handler; the text reaches it as one
// argument, never through a command interpreter. Logs the outcome.
void OpenUrl(const std::string& address);
// The user's pictures folder with a trailing separator; empty when there is none.
std::string GetPicturesFolder();
// The user's own folder, as the system writes it, without a trailing separator; empty when
// there is none.
std::string GetHomeFolder();
// Writes the screensaver to <pictures>\<base>.scr and the data to <pictures>\<base>_data.dat
// (both replaced whole) and, once both are, offers them to the desktop: installing is not
// available here, which is logged and, when asked, reported through `installed`. Returns
// the pictures folder with a trailing separator (empty when there is none).
std::string InstallScreensaver(const std::string& baseName, cStream& saver, cStream& data,
                               bool* installed = nullptr);
// Writes the image to <pictures>\<base><extension> (replacing the old file whole) and, once
// the file holds all of it, makes it the wallpaper where the desktop allows it; failures
// are silent and keep the old file. Returns the pictures folder.
std::string SetWallpaper(const std::string& baseName, cStream& image, const std::string& extension = ".bmp");
// Two lower-case letters, such as "en".
std::string GetUserLanguage();
