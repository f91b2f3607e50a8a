/*
 * Keeps the player's settings as named properties and moves them between "config.xml" and the
 * services they belong to. The constructor registers the properties and then reads the file
 * through their setters; Save asks the getters for the current values and writes them in
 * registration order. Video values come from the graphics device once there is one and from the
 * members before that, while language, cursor, quality and volumes live in their own services.
 * Save depends on two results of Read: whether the file may be replaced, and which bytes this run
 * knows as its own.
 */
#include "game_scene/source/cConfig.h"

#include <cmath>

#include "basic/source/cFileStream.h"
#include "basic/source/cMemoryStream.h"
#include "basic/source/xml/cXmlDocument.h"
#include "basic/source/win32/Folders.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "game_scene/source/cCursor.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cEControl.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/sys/files.h"
#include "platform/sys/sys.h"
#include "sound/source/dsound/cSnd.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\cConfig.cpp";

namespace {

// Before the device exists (or when it could not be made) the settings report what they
// were given, so a failed start writes back the player's file rather than defaults.
const VideoMode* DeviceRequestedMode() {
  if (!GetD3DDevice()) return nullptr;
  return &cDirectGraphics::Instance()->GetRequestedMode();
}
const VideoMode* DeviceCurrentMode() {
  if (!GetD3DDevice()) return nullptr;
  return &cDirectGraphics::Instance()->GetCurrentMode();
}

// A size out of range is replaced, not clamped: 320 and 16384 are taken as they are, while 0, 319
// or 16385 give the fallback.
std::int32_t SaneSize(std::int32_t value, std::int32_t fallback) {
  return value >= cConfig::kMinSize && value <= cConfig::kMaxSize ? value : fallback;
}

// The volume properties belong to the sound groups.
void GetGroupVolume(cSoundGroup* group, float* value) { *value = group->GetVolume(); }
void SetGroupVolume(cSoundGroup* group, const float* value) {
  // fmax(0, NaN) returns 0, so without this test a NaN would silence the group instead of leaving
  // its volume alone. Other values are clamped: 1.5 becomes 1 and -0.2 becomes 0.
  if (std::isnan(*value)) return;
  group->SetVolume(std::fmin(1.0f, std::fmax(0.0f, *value)));
}

}  // namespace

cConfig* cConfig::sActive = nullptr;

// The windowed argument is just the starting value; a "video.window" entry in the file replaces it
// during Read.
cConfig::cConfig(const std::string& developer, const std::string& product, bool windowed)
    : mFullScreen(!windowed), mProduct(product), mDeveloper(developer) {
  CreateDirectoryRecursive(GetFolder());
  // A save killed half-way leaves its temporary file; the settings file itself is whole.
  RemoveLeftoverSaves(GetFolder(), &cConfig::IsOwnSaveTarget);
  // Must come before Read, which finds the settings by name: a name not yet registered would have
  // its value dropped.
  Register();
  Read();
  if (IsLogInDataFolder()) SetLogFolder(GetFolder());
  sActive = this;
}

cConfig::~cConfig() {
  // The getters run here, so the sound, cursor, graphics and window data services must still be
  // usable when this object is destroyed.
  Save();
  if (sActive == this) sActive = nullptr;
}

std::string cConfig::GetFolder() const { return GetAppDataPath() + mDeveloper + "\\" + mProduct + "\\"; }

// Built from the members and not from the getters, because this is the mode from which the device
// is yet to be created.
VideoMode cConfig::GetVideoMode() const {
  VideoMode mode;
  mode.width = mWidth;
  mode.height = mHeight;
  mode.bitsPerPixel = mBitsPerPixel;
  mode.fullScreen = mFullScreen;
  mode.wide = mWide;
  return mode;
}

void cConfig::Register() {
  // Notes the key in mKeys while passing its id on, so a property added without this helper would
  // be read from the file but left out by Save.
  auto add = [this](const char* key) {
    cNameId id(key);
    mKeys.push_back(id);
    return id;
  };
  mProperties.AddIntProperty(add("video.width"), this, &cConfig::GetWidth, &cConfig::SetWidth);
  mProperties.AddIntProperty(add("video.height"), this, &cConfig::GetHeight, &cConfig::SetHeight);
  mProperties.AddIntProperty(add("video.bpp"), this, &cConfig::GetBitsPerPixel, &cConfig::SetBitsPerPixel);
  mProperties.AddBoolProperty(add("video.window"), this, &cConfig::GetWindowed, &cConfig::SetWindowed);
  mProperties.AddBoolProperty(add("video.widescreen"), this, &cConfig::GetWide, &cConfig::SetWide);
  mProperties.AddStringProperty(add("lang"), this, &cConfig::GetLanguage, &cConfig::SetLanguage);
  mProperties.AddBoolProperty(add("system_cursor"), this, &cConfig::GetSystemCursor, &cConfig::SetSystemCursor);
  mProperties.AddBoolProperty(add("low_quality"), this, &cConfig::GetLowQuality, &cConfig::SetLowQuality);
  // The first use of the sound service in the game creates it.
  cSnd* sound = cSnd::Instance();
  // The volumes have no member here: the free functions above work on the sound group itself, so
  // reading the file changes the volume at once.
  mProperties.AddFloatProperty(add("sound.volume"), &sound->GetEffects(), &GetGroupVolume, &SetGroupVolume);
  mProperties.AddFloatProperty(add("music.volume"), &sound->GetMusic(), &GetGroupVolume, &SetGroupVolume);
}

// A missing file leaves the defaults and lets Save create one. An unreadable file, or a damaged
// one that could not be moved aside, sets mFileProtected, which blocks Save for the rest of the
// run. A damaged file that was moved aside leaves its name free for a new one.
void cConfig::Read() {
  const std::string path = GetFilePath();
  cMemoryStream content;
  const cFileLoad load = LoadFileChecked(path, nullptr, content);
  if (load == cFileLoad::kMissing) return;
  if (load == cFileLoad::kUnreadable) {
    mFileProtected = true;
    // Taken before the log call, which could change the last error itself; Save repeats this
    // reason later.
    mProtectedError = platform::GetLastError();
    LOG(kLogError, "The settings file '%s' cannot be read; it is left as it is and not saved over%s\n",
        PathForEntry(path).c_str(), ErrorReason(mProtectedError).c_str());
    return;
  }
  cXmlDocument document("config");
  if (!document.Parse(content, PathForEntry(path))) {
    // The parser has logged what it found; the player's file stays beside the new one.
    if (MoveFileAside(path, ".bad")) {
      LOG(kLogError, "The settings file '%s' is damaged; kept as \".bad\", the settings start anew\n",
          PathForEntry(path).c_str());
    } else {
      mFileProtected = true;
      mProtectedError = platform::GetLastError();
      LOG(kLogError, "The settings file '%s' is damaged and could not be moved aside; it is not saved over%s\n",
          PathForEntry(path).c_str(), ErrorReason(mProtectedError).c_str());
    }
    return;
  }
  // The raw bytes are kept, not the parsed values, since KeepForeignFile later checks the file on
  // disk against them. They are stored after a successful parse, so a damaged file does not count
  // as known.
  mFileBytes = std::string(reinterpret_cast<const char*>(content.GetBuffer()), content.Size());
  const cNameId value("value");
  // Values are applied in file order, so when a setting appears twice the later one stays.
  for (const cXmlNode* node = document.GetRoot()->GetFirstChild(); node; node = node->GetNext()) {
    // A name that is no setting writes into a value of its own, which is dropped.
    cPropertyRef property = mProperties.Get(node->GetName());
    property.SetString(GetAttributeString(node, value, ""));
  }
}

bool cConfig::Save() {
  if (mFileProtected) {
    LOG(kLogError, "The settings are not saved: '%s' could not be read%s\n", PathForEntry(GetFilePath()).c_str(),
        ErrorReason(mProtectedError).c_str());
    return false;
  }
  cXmlDocument document("config");
  const cNameId value("value");
  // Registration order, whatever order the names happen to have in the name table.
  for (cNameId key : mKeys) {
    std::string text = mProperties.Get(key).ToString();
    // A setting with no text gets no element, so the next Read does not touch it and its default
    // stands.
    if (text.empty()) continue;
    document.GetRoot()->AddChild(key)->AddAttribute(value)->SetText(text);
  }
  const std::string bytes = document.ToText();
  // Comes after the text is made, because it compares the file on disk with the bytes about to be
  // written.
  if (!KeepForeignFile(bytes)) return false;
  if (CreateDirectoryRecursive(GetFolder()) && document.SaveFile(GetFilePath())) {
    // Updated on success alone: the next Save then recognises this file as its own and makes no
    // ".bak" of it.
    mFileBytes = bytes;
    return true;
  }
  LOG(kLogError, "Unable to save the settings to '%s': %s\n", PathForEntry(GetFilePath()).c_str(),
      LastErrorText().c_str());
  return false;
}

// True means that Save may go on, not that a copy was made. For example, if another copy of the
// game saved a different volume since this run's Read, its file goes to ".bak" first; if it wrote
// exactly the same bytes, nothing is kept.
bool cConfig::KeepForeignFile(const std::string& bytes) {
  const std::string path = GetFilePath();
  std::optional<std::string> found;
  if (CheckSaveTarget(path, mFileBytes ? &*mFileBytes : nullptr, &found) != cSaveTarget::kForeign) return true;
  // No save replaces a folder: its own failure says so.
  if (platform::FolderExists(path)) return true;
  // Settings the same as these lose nothing when written over.
  if (found == bytes) return true;
  // An empty found compares unequal to the bytes above, so a file whose content was not handed
  // back still gets here and is kept, with null passed for its content.
  const std::string kept = KeepFileBeside(path, ".bak", found ? &*found : nullptr);
  if (kept.empty()) {
    const std::uint32_t error = platform::GetLastError();
    LOG(kLogError, "The settings file '%s' holds settings this game did not write and they could not be kept "
                   "aside; the settings are not saved%s\n", PathForEntry(path).c_str(), ErrorReason(error).c_str());
    return false;
  }
  LOG(kLogPlain, "The settings file '%s' holds settings this game did not write; they are kept as '%s'\n",
      PathForEntry(path).c_str(), PathForEntry(kept).c_str());
  return true;
}

// --- The settings' getters and setters ------------------------------------------------------

void cConfig::GetWidth(std::int32_t* value) const {
  // Size and colour depth are reported from the requested mode, but the window and widescreen
  // flags from the current one. Once a device exists the members are no longer reported, so a
  // value set then is not what the getter returns.
  const VideoMode* mode = DeviceRequestedMode();
  *value = mode ? mode->width : mWidth;
}
// A refused width becomes the default of a fresh VideoMode, not the nearest limit and not the
// previous width.
void cConfig::SetWidth(const std::int32_t* value) { mWidth = SaneSize(*value, VideoMode().width); }
void cConfig::GetHeight(std::int32_t* value) const {
  const VideoMode* mode = DeviceRequestedMode();
  *value = mode ? mode->height : mHeight;
}
void cConfig::SetHeight(const std::int32_t* value) { mHeight = SaneSize(*value, VideoMode().height); }
void cConfig::GetBitsPerPixel(std::int32_t* value) const {
  const VideoMode* mode = DeviceRequestedMode();
  *value = mode ? mode->bitsPerPixel : mBitsPerPixel;
}
void cConfig::SetBitsPerPixel(const std::int32_t* value) { mBitsPerPixel = *value; }
void cConfig::GetWindowed(bool* value) const {
  const VideoMode* mode = DeviceCurrentMode();
  *value = !(mode ? mode->fullScreen : mFullScreen);
}
// The file speaks of a window and the member of full screen, so the value is turned round here and
// back again in GetWindowed.
void cConfig::SetWindowed(const bool* value) { mFullScreen = !*value; }
void cConfig::GetWide(bool* value) const {
  const VideoMode* mode = DeviceCurrentMode();
  *value = mode ? mode->wide : mWide;
}
void cConfig::SetWide(const bool* value) { mWide = *value; }
void cConfig::GetLanguage(std::string* value) const { *value = cWin32Data::Instance()->GetLanguage(); }
// Stored as given, without a check; cApplication::GetLanguagePack tests the code before it becomes
// part of a file name.
void cConfig::SetLanguage(const std::string* value) { cWin32Data::Instance()->SetLanguage(*value); }
void cConfig::GetSystemCursor(bool* value) const { *value = cCursor::Instance()->IsSystem(); }
void cConfig::SetSystemCursor(const bool* value) { cCursor::Instance()->SetSystemCursor(*value); }
void cConfig::GetLowQuality(bool* value) const { *value = IsLowQuality(); }
// The leading :: reaches the free function; the plain name would find this member instead.
void cConfig::SetLowQuality(const bool* value) { ::SetLowQuality(*value); }
