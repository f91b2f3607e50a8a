/*
 * Brings the game's content up and decides whether the main loop gets to run. The constructor
 * opens the packs and then applies "config", since that resource and the tables and cursors it
 * names are looked up in the open packs; what was missing is kept in flags for the caller. Run
 * comes afterwards and either packs the content folders or creates the message boxes and calls
 * Start. The language pack's name depends on the language held by cWin32Data, which cConfig fills
 * from the player's file, so the settings must be read before construction for that choice to
 * count.
 */
#include "game_scene/source/cApplication.h"

#include "basic/source/PropertyText.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/cFileStream.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/Shell.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/xml/cXmlNode.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cMessageBox.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "resource_man/source/cResourceManager.h"
#include "resource_man/source/cResourcePtr.h"
#include "resource_man/source/cResourcesContainer.h"
#include "resource_man/source/cTextManager.h"
#include "resource_man/source/cTextsResource.h"
#include "resource_man/source/cXmlResource.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\cApplication.cpp";

// Sections: construction and "config", the language pack, Run and the pack mode.

namespace {

// A language code goes into a file name: only two lower-case letters are one.
bool IsLanguageCode(const std::string& code) {
  return code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
}

// A missing attribute and an empty one both give a default-built name, which is what lets
// ApplyTexts skip such an entry with IsValid.
cNameId NameAttribute(const cXmlNode* element, const char* attribute) {
  std::string text = GetAttributeString(element, cNameId(attribute), "");
  return text.empty() ? cNameId() : cNameId(text);
}

}  // namespace

// --- Construction and "config" ------------------------------------------------------------

cApplication::cApplication() {
  cResourceManager* resources = cResourceManager::Instance();
  resources->OpenContainer("game_pack");
  // Kept in a member so that the lookup below asks for the same pack that was opened, even if the
  // language setting changes later.
  mLanguagePack = GetLanguagePack();
  resources->OpenContainer(mLanguagePack);
  resources->OpenContainer("audio_pack");
  // The splash pack is optional: without it the intro has no splash pictures.
  if (HasFiles("splash")) resources->OpenContainer("splash");
  // The packs name themselves in the log when they are missing or damaged.
  cResourcesContainer* language = resources->FindContainer(mLanguagePack);
  bool tableMissing = false;
  mHasContent = ApplyConfig(&tableMissing);
  // A pack that is there but whose tables cannot be read shows as empty as no pack.
  mTextsMissing = !language || language->GetResources().empty() || tableMissing;
  if (!mHasContent)
    LOG(kLogError, "No game data: the content packs hold no resource \"config\" (looked in \"%s\")\n",
        GetCurrentFolder().c_str());
}

// Elements are applied in the order they stand in the resource, and names other than these four
// are passed over. True means that "config" was found and walked, even when a text table was
// missing; that is reported through tableMissing alone.
bool cApplication::ApplyConfig(bool* tableMissing) {
  cResourcePtr<cXmlResource> config;
  config.SetByName("config");
  if (!config || !config->GetRoot()) return false;
  const cNameId fonts("fonts"), cursors("cursors"), texts("texts"), title("title");
  for (const cXmlNode* element = config->GetRoot()->GetFirstChild(); element; element = element->GetNext()) {
    if (element->GetName() == fonts) {
      ApplyFonts(element);
    } else if (element->GetName() == cursors) {
      ApplyCursors(element);
    } else if (element->GetName() == texts) {
      // ApplyTexts stands first in the condition so that the tables are loaded even when the
      // caller passes no tableMissing.
      if (!ApplyTexts(element) && tableMissing) *tableMissing = true;
    } else if (element->GetName() == title) {
      cWin32Data::Instance()->SetCaption(GetAttributeString(element, cNameId("name"), "game"));
    }
  }
  return true;
}

void cApplication::ApplyFonts(const cXmlNode* element) {
  for (const cXmlNode* entry = element->GetFirstChild(); entry; entry = entry->GetNext()) {
    int id = ParsePropertyInt(GetAttributeString(entry, cNameId("id"), ""));
    std::string name = ToLower(GetAttributeString(entry, cNameId("name"), ""));
    // The name was put in lower case above, so "Arial" and "arial" register the same font name. An
    // entry without a name registers nothing.
    if (!name.empty()) cDirectGraphicsText::Instance()->AddFont(id, cNameId(name));
  }
}

void cApplication::ApplyCursors(const cXmlNode* element) {
  cCursor* cursor = cCursor::Instance();
  // The scene's shapes come first: they make entries under their own names, and the Define calls
  // below fill in the animation, speed and hardware cursor of the entries with matching names.
  cursor->LoadSoftwareCursors(NameAttribute(element, "scene"));
  for (const cXmlNode* entry = element->GetFirstChild(); entry; entry = entry->GetNext()) {
    float speed = static_cast<float>(ParsePropertyDouble(GetAttributeString(entry, cNameId("speed"), "")));
    cursor->Define(NameAttribute(entry, "name"), NameAttribute(entry, "animation"), NameAttribute(entry, "res_id"),
                   speed);
  }
}

// A missing table does not stop the loop: the later ones are still added and each missing one gets
// its own log line. An entry without a name is skipped and does not count as a failure.
bool cApplication::ApplyTexts(const cXmlNode* element) {
  bool all = true;
  for (const cXmlNode* entry = element->GetFirstChild(); entry; entry = entry->GetNext()) {
    cNameId name = NameAttribute(entry, "name");
    if (!name.IsValid()) continue;
    cResourcePtr<cTextsResource> table;
    table.SetById(name);
    if (table) {
      cTextManager::Instance()->AddTexts(*table);
      continue;
    }
    LOG(kLogError, "Text table '%s' that \"config\" names is in no pack; its texts show empty.\n",
        name.GetString().c_str());
    all = false;
  }
  return all;
}

bool cApplication::IsDeviceReady() {
  cDirectGraphics::Instance();
  platform::Device* device = GetD3DDevice();
  // No device counts as not ready, and so does a device whose test returns something other than
  // kGfxOk, such as one that is lost.
  return device && device->TestCooperativeLevel() == platform::kGfxOk;
}

bool cApplication::Start(const std::vector<std::string>&) { return true; }

// --- The language pack ---------------------------------------------------------------------

std::string cApplication::GetLanguagePack(const std::string& base) {
  std::string code = cWin32Data::Instance()->GetLanguage();
  // With the setting "de" the name tried is "lang_pack.de". A setting such as "DE" or "deu" fails
  // the check and the user's language is tried instead; when that fails too, the plain base name
  // is returned.
  if (!IsLanguageCode(code)) code = GetUserLanguage();
  if (!IsLanguageCode(code)) return base;
  const std::string name = base + "." + code;
  std::vector<std::string> folders;
  std::vector<cPath> files;
  EnumerateFiles(&folders, &files, name, false);
  return folders.empty() && files.empty() ? base : name;
}

// --- Run and the pack mode -----------------------------------------------------------------

bool cApplication::Run() {
  std::vector<std::string> tokens;
  SplitCommandLine(tokens, cWin32Data::Instance()->GetCommandLine());
  // The token must match "-pack" exactly but may stand anywhere on the command line. Run returns
  // false both here and when Start refuses; IsPackFailed tells a failed pack run apart.
  for (const std::string& token : tokens) {
    if (token == "-pack") {
      Pack();
      return false;
    }
  }
  CreateMessageBoxes();
  return Start(tokens);
}

// Packs the matching folders one by one through memory. A folder that fails is logged and sets
// mPackFailed, and the loop goes on with the next, so one bad folder does not hold back the
// others.
void cApplication::Pack() {
  // The windows built so far let go of their resources, so every container can close.
  cGameScene::Instance()->DeleteCameraChildren();
  cResourceManager* resources = cResourceManager::Instance();
  resources->CloseContainer(GetLanguagePack());
  MakeDirectory("packed");
  for (const char* base : {"game_pack", "audio_pack", "lang_pack"}) {
    std::vector<std::string> folders;
    std::vector<cPath> files;
    // The star also takes in names with a suffix: "lang_pack*" matches "lang_pack" and
    // "lang_pack.de". Files that match are collected but not used, so just folders are packed.
    EnumerateFiles(&folders, &files, std::string(base) + "*", false);
    for (const std::string& folder : folders) {
      if (!resources->FindContainer(folder)) resources->OpenContainer(folder);
      // Written whole, then put in place: an interrupted pack leaves the old archive.
      cMemoryStream archive;
      bool packed = resources->PackContainer(folder, archive);
      // Closed whether packing worked or not, before the result is looked at, so a failure does
      // not leave the container open.
      resources->CloseContainer(folder);
      const std::string path = "packed\\" + folder;
      if (packed && SaveFileLocked(path, nullptr, archive)) continue;
      LOG(kLogError, "Unable to pack the folder '%s' into '%s'\n", folder.c_str(), path.c_str());
      mPackFailed = true;
    }
  }
}
