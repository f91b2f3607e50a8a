// Sections: the boxes, the global boxes and their requests.
#include "game_scene/source/cMessageBox.h"

#include <algorithm>
#include <vector>

#include "basic/source/win32/Shell.h"
#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cLog.h"
#include "basic/source/win32/cWin32Data.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/WindowSupport.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cEditBox.h"
#include "game_scene/source/object/cSceneResource.h"
#include "game_scene/source/object/cTextVisual.h"
#include "graphics/source/directx/Geometry.h"
#include "resource_man/source/cResourcePtr.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\cMessageBox.cpp";

namespace {

constexpr int kEscape = 1;   // scan code
constexpr int kEnter = 256;  // key code

cMessageBoxOk* gOk = nullptr;
cMessageBoxYesNo* gYesNo = nullptr;
cMessageBoxInput* gInput = nullptr;
cModalWindow* gCurrent = nullptr;

cNameId TextId() {
  static const cNameId id("text");
  return id;
}

// Stored as UTF-8 in the object's "text" property.
void SetObjectText(cGameObject* object, const std::u16string& text) {
  SetObjectString(object, "text", WideToUtf8String(text));
}

// The part's transform into the box's own space.
cMatrix InBox(const cGameObject* part, const cGameObject* box) {
  cMatrix transform = part->GetLocalMatrix();
  for (const cGameObject* above = part->GetParent(); above && above != box; above = above->GetParent())
    transform = transform * above->GetLocalMatrix();
  return transform;
}

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

// Whether the names up to and with `last` spell the user's own folder.
bool EndsTheHome(const std::vector<std::u16string>& names, std::size_t last, const std::u16string& home) {
  std::u16string prefix;
  for (std::size_t k = 0; k <= last; ++k) prefix += names[k];
  if (prefix.size() > 1 && IsSeparator(prefix.back())) prefix.pop_back();
  return !home.empty() && prefix == home;
}

// A path without at least `count` characters of whole names, "..." standing for each run of
// them; empty when that cannot be had. The names nearest the root go first. The root and
// the last name stay and, unless even then the path is too long, the user's own folder: it
// is what says whose files these are.
std::u16string PathWithoutNames(const std::u16string& path, std::size_t count) {
  std::vector<std::u16string> names;  // each with the separator after it
  for (std::size_t i = 0; i < path.size();) {
    std::size_t end = i;
    while (end < path.size() && !IsSeparator(path[end])) ++end;
    if (end < path.size()) ++end;
    names.push_back(path.substr(i, end - i));
    i = end;
  }
  if (names.size() < 3) return std::u16string();
  const std::u16string home = Utf8ToWideString(GetHomeFolder());
  constexpr std::size_t kShortName = 8;
  for (const bool keepHome : {true, false}) {
    std::vector<bool> dropped(names.size(), false);
    std::size_t removed = 0, runs = 0;
    // "..." and its separator stand for each run: it needs room of its own.
    const auto enough = [&]() { return removed >= count + 4 * runs; };
    for (std::size_t k = 1; k + 1 < names.size() && !enough(); ++k) {
      if (keepHome && EndsTheHome(names, k, home)) continue;
      // A short name ("home/") begins no run: "..." would take nearly its room.
      if (!dropped[k - 1] && names[k].size() <= kShortName) continue;
      dropped[k] = true;
      removed += names[k].size();
      if (!dropped[k - 1]) ++runs;
    }
    if (!enough()) continue;
    std::u16string out;
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (!dropped[k]) out += names[k];
      else if (!dropped[k - 1]) out += u"..." + names[k].substr(names[k].size() - 1);
    }
    return out;
  }
  return std::u16string();
}

// The text without `count` characters of its longest word (a path, as a rule: whole names of
// it where they suffice), else at the middle of the word or of the whole text, with "..." in
// their place.
std::u16string WithoutMiddle(const std::u16string& text, std::size_t count) {
  std::size_t start = 0, length = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\n') ++end;
    if (end - i > length) {
      start = i;
      length = end - i;
    }
    i = end + 1;
  }
  const std::u16string path = PathWithoutNames(text.substr(start, length), count);
  if (!path.empty()) return text.substr(0, start) + path + text.substr(start + length);
  // Some of the word's head and tail stay, so it can still be known.
  constexpr std::size_t kKept = 6;
  if (length < count + kKept) {
    start = 0;
    length = text.size();
  }
  if (count >= length) return u"...";
  const std::size_t cut = start + (length - count) / 2;
  return text.substr(0, cut) + u"..." + text.substr(cut + count);
}

void InvokeWithoutSender(const cObjectDelegatePtr& handler) {
  if (!handler) return;
  cObjectDelegatePtr keep = handler;
  keep->Invoke(nullptr);
}

}  // namespace

// --- The boxes --------------------------------------------------------------------------

cMessageBoxBase::cMessageBoxBase(cNameId name, const cSceneDescription* description) : cModalWindow(name, nullptr) {
  ApplyDescription(description);
  mTitle = FindDescendantByMarkerId(cNameId("title"));
  mMessage = FindDescendantByMarkerId(cNameId("message"));
}

cMessageBoxBase::~cMessageBoxBase() {
  // The scene deletes the boxes at its teardown: nothing may keep pointing at them.
  if (gOk == this) gOk = nullptr;
  if (gYesNo == this) gYesNo = nullptr;
  if (gInput == this) gInput = nullptr;
  if (gCurrent == this) gCurrent = nullptr;
}

void cMessageBoxBase::SetTexts(const std::u16string& title, const std::u16string& message) {
  if (mTitle) SetObjectText(mTitle, title);
  if (!mMessage) return;
  SetObjectText(mMessage, message);
  // Broken where the words allow, so that every line stands inside the box: a folder's
  // path breaks after a separator, never inside a name.
  auto* visual = dynamic_cast<cTextVisual*>(mMessage->GetVisual());
  cFontResource* font = visual ? visual->GetLayout().GetFont() : nullptr;
  if (!font) return;
  const cRect box = visual->LayoutRect();
  const std::int64_t width = static_cast<std::int64_t>(box.right) - box.left;
  visual->SetText(cTextLayout::BreakLines(*font, message, width));
  // The lines stand clear of the buttons and the field below them: of those, the top
  // nearest under the message's first line is as low as a line may reach.
  const cMatrix placed = visual->PlacedMatrix(InBox(mMessage, this));
  const float top = TransformPoint(cVector3(0.0f, 0.0f, 0.0f), placed).y;
  bool limited = false;
  float floor = 0.0f;
  for (const char* marker : {"ok", "yes", "no", "cancel", "edit_field"}) {
    cGameObject* part = FindDescendantByMarkerId(cNameId(marker));
    if (!part || part == mMessage || part->GetCollisionShape().localBounds.IsEmpty()) continue;
    const cBox& bounds = part->GetCollisionShape().localBounds;
    const float partTop = TransformPoint(cVector3(bounds.min.x, bounds.max.y, 0.0f), InBox(part, this)).y;
    if (partTop >= top) continue;
    floor = limited ? std::max(floor, partTop) : partTop;
    limited = true;
  }
  if (!limited) return;
  const auto bottom = [&]() {
    return TransformPoint(cVector3(0.0f, visual->GetLayout().GetBounds().min.y, 0.0f), placed).y;
  };
  // A message too long for that room loses its middle, as a long path in a log entry does.
  for (std::size_t cut = 1; bottom() < floor && cut <= message.size(); ++cut)
    visual->SetText(cTextLayout::BreakLines(*font, WithoutMiddle(message, cut), width));
}

void cMessageBoxBase::Answer(cObjectDelegatePtr& handler) {
  Hide();
  InvokeWithoutSender(handler);
}

bool cMessageBoxBase::KeyPressed(int code) { return cWin32Input::Instance()->IsKeyPressed(code); }

cMessageBoxOk::cMessageBoxOk(cNameId name, const cSceneDescription* description)
    : cMessageBoxBase(name, description), mOnOk(GetEventEntry(cNameId("on_ok"))) {
  Bind("ok", "on_click", this, &cMessageBoxOk::OnOk);
}

bool cMessageBoxOk::OnInput() {
  if (!KeyPressed(kEscape) && !KeyPressed(kEnter)) return false;
  OnOk(nullptr);
  return true;
}

cMessageBoxYesNo::cMessageBoxYesNo(cNameId name, const cSceneDescription* description)
    : cMessageBoxBase(name, description),
      mOnYes(GetEventEntry(cNameId("on_yes"))),
      mOnNo(GetEventEntry(cNameId("on_no"))) {
  Bind("yes", "on_click", this, &cMessageBoxYesNo::OnYes);
  Bind("no", "on_click", this, &cMessageBoxYesNo::OnNo);
}

bool cMessageBoxYesNo::OnInput() {
  if (KeyPressed(kEscape)) OnNo(nullptr);
  else if (KeyPressed(kEnter)) OnYes(nullptr);
  else return false;
  return true;
}

cMessageBoxInput::cMessageBoxInput(cNameId name, const cSceneDescription* description)
    : cMessageBoxBase(name, description),
      mOnAccept(GetEventEntry(cNameId("on_accept"))),
      mOnClose(GetEventEntry(cNameId("on_close"))) {
  mOk = FindDescendantByMarkerId(cNameId("ok"));
  mEdit = FindDescendantByMarkerId(cNameId("edit_field"));
  Bind("ok", "on_click", this, &cMessageBoxInput::OnAccept);
  Bind("cancel", "on_click", this, &cMessageBoxInput::OnClose);
  Bind("edit_field", "on_change", this, &cMessageBoxInput::OnChange);
  Bind("edit_field", "on_enter", this, &cMessageBoxInput::OnEnter);
  mEditTypes = dynamic_cast<cEditBox*>(mEdit) != nullptr;
}

bool cMessageBoxInput::OnInput() {
  // The Enter of a name typed in this frame, or held since before the box worked, comes
  // from the edit box after the name; here it would come before it, and be lost.
  if (!mEditTypes && KeyPressed(kEnter) && mOk && mOk->HasFlags(kEnabledInTree)) {
    OnAccept(nullptr);
    return true;
  }
  return GetState() != kWorking;
}

void cMessageBoxInput::OnEnter(cGameObject*) {
  // The "ok" of a name typed in this very frame is enabled, but not yet in the tree.
  if (GetState() == kWorking && mOk && mOk->IsEnabled() && IsEnabledInTree()) OnAccept(nullptr);
}

void cMessageBoxInput::SetInputText(const std::u16string& text) {
  if (!mEdit) return;
  SetObjectText(mEdit, text);
  mEdit->FireEvent(cNameId("on_change"));
}

void cMessageBoxInput::OnChange(cGameObject*) {
  if (!mEdit) return;
  mTyped = TrimmedWideString(Utf8ToWideString(mEdit->GetProperties().Get(TextId()).ToString()));
  if (mOk) mOk->SetEnabled(!mTyped.empty());
}

// --- The global boxes and their requests ------------------------------------------------

namespace {

template <typename Box>
Box* MakeBox(const char* name) {
  cResourcePtr<cSceneResource> scene;
  scene.SetByName(name);
  if (!scene) return nullptr;
  auto* box = new Box(cNameId(name), scene->GetRoot());
  box->SetSortKey(100, true);
  cGameScene* gameScene = cGameScene::Instance();
  gameScene->QueueReparent(box, gameScene->GetDefaultCamera(), cObjectDelegatePtr());
  return box;
}

void ResetFrameClock() { cWin32Data::Instance()->ResetFrameClock(); }

}  // namespace

void CreateMessageBoxes() {
  gOk = nullptr;
  gYesNo = nullptr;
  gInput = nullptr;
  gOk = MakeBox<cMessageBoxOk>("window_ok");
  gYesNo = MakeBox<cMessageBoxYesNo>("window_yn");
  gInput = MakeBox<cMessageBoxInput>("window_create");
}

bool IsMessageBoxShown() { return gCurrent && gCurrent->IsOpen(); }

void ShowMessageOk(const std::u16string& title, const std::u16string& message, const cObjectDelegatePtr& onOk) {
  if (!IsMessageBoxShown() && gOk) {
    gCurrent = gOk;
    gOk->SetTexts(title, message);
    gOk->Connect(cNameId("on_ok"), onOk);
    gOk->Show();
  }
  ResetFrameClock();
}

void ShowMessageYesNo(const std::u16string& title, const std::u16string& message, const cObjectDelegatePtr& onYes,
                      const cObjectDelegatePtr& onNo) {
  if (!gYesNo) {
    // A question nobody could see is not answered yes: its answer may delete something.
    LOG(kLogError, "Message box 'window_yn' missing: '%s' answered no\n", WideToUtf8String(message).c_str());
    InvokeWithoutSender(onNo);
  } else if (!IsMessageBoxShown()) {
    gCurrent = gYesNo;
    gYesNo->SetTexts(title, message);
    gYesNo->Connect(cNameId("on_yes"), onYes);
    gYesNo->Connect(cNameId("on_no"), onNo);
    gYesNo->Show();
  }
  ResetFrameClock();
}

void ShowMessageInput(const std::u16string& title, const std::u16string& message, const std::u16string& text,
                      const cObjectDelegatePtr& onAccept, const cObjectDelegatePtr& onClose) {
  if (!IsMessageBoxShown() && gInput) {
    gCurrent = gInput;
    gInput->SetTexts(title, message);
    gInput->SetInputText(text);
    gInput->Connect(cNameId("on_accept"), onAccept);
    gInput->Connect(cNameId("on_close"), onClose);
    gInput->Show();
  }
  ResetFrameClock();
}

void CloseMessageBox() {
  if (!IsMessageBoxShown()) return;
  gCurrent->Hide();
  gCurrent = nullptr;
}

const std::u16string& GetMessageInputText() {
  static const std::u16string kNone;
  return gInput ? gInput->GetTypedText() : kNone;
}

cMessageBoxOk* GetMessageBoxOk() { return gOk; }
cMessageBoxYesNo* GetMessageBoxYesNo() { return gYesNo; }
cMessageBoxInput* GetMessageBoxInput() { return gInput; }
cModalWindow* GetCurrentMessageBox() { return gCurrent; }
