// The base of the game object: its construction opens the content packs and applies the
// resource "config" (fonts, cursors, text tables, window caption); Run reads the command
// line and either writes the packed archives ("-pack") or hands over to the game's Start.
// Lives on the application main's stack; the main loop drives it through cAppInterface.
#pragma once

#include <string>
#include <vector>

#include "basic/source/win32/cAppInterface.h"

class cXmlNode;

class cApplication : public cAppInterface {
 public:
  cApplication();
  ~cApplication() override = default;

  bool IsDeviceReady() override;
  // The game's start with the command line's tokens; false ends the program at once.
  virtual bool Start(const std::vector<std::string>& tokens);

  // "lang_pack.<code>" when a folder or file of that name is in the current folder, else
  // the base name. The code is the "lang" setting when it is two lower-case letters, else
  // the user's language.
  static std::string GetLanguagePack(const std::string& base = "lang_pack");
  // False when the main loop must not run: after "-pack", or when Start refused.
  bool Run();
  // True when "-pack" failed to write an archive; the program then ends with an error.
  bool IsPackFailed() const { return mPackFailed; }
  // False when the content packs hold no resource "config": the program was started
  // without its data, and can show nothing.
  bool HasContent() const { return mHasContent; }
  // True when the language pack is missing or gives no resource, or a text table that
  // "config" names cannot be read: texts would show empty, so the game cannot be played.
  bool AreTextsMissing() const { return mTextsMissing; }
  // The name of the language pack that was opened.
  const std::string& GetOpenedLanguagePack() const { return mLanguagePack; }
  // Applies the open packs' resource "config" (fonts, cursors, text tables, the title); the
  // constructor runs it once the packs are open. False when there is no "config" to apply.
  // A text table it names that cannot be read sets *tableMissing.
  static bool ApplyConfig(bool* tableMissing = nullptr);

 private:
  static void ApplyFonts(const cXmlNode* element);
  static void ApplyCursors(const cXmlNode* element);
  // False when a table it names cannot be read.
  static bool ApplyTexts(const cXmlNode* element);
  // Writes each folder game_pack*, audio_pack*, lang_pack* as an archive into "packed".
  void Pack();

  bool mPackFailed = false;
  bool mHasContent = false;
  bool mTextsMissing = false;
  std::string mLanguagePack;
};
