#include "game_scene/source/object/cEditBox.h"

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/object/cTextVisual.h"
#include "game_scene/source/object/cWideTextMemberProperty.h"

namespace {

const cNameId* PropertyNames() {
  static const cNameId names[6] = {cNameId("numeric"), cNameId("caps"), cNameId("max_length"),
                                   cNameId("text"),    cNameId("data"), cNameId("cursor")};
  return names;
}

// Case changes of ASCII letters only: other UTF-16 units stay as they are.
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

cNameId cEditBox::OnChangeId() {
  static const cNameId id("on_change");
  return id;
}

cNameId cEditBox::OnEnterId() {
  static const cNameId id("on_enter");
  return id;
}

cEditBox::cEditBox(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  Connect(OnChangeId(), cObjectDelegatePtr());
  SetVisual(new cTextVisual(this));
  const cNameId* names = PropertyNames();
  cPropertyMap& map = GetProperties();
  map.AddBoolProperty(names[0], this, &cEditBox::GetNumeric, &cEditBox::SetNumeric);
  map.AddBoolProperty(names[1], this, &cEditBox::GetCaps, &cEditBox::SetCaps);
  map.AddIntProperty(names[2], this, &cEditBox::GetMaxLength, &cEditBox::SetMaxLength);
  // Takes the place of the text visual's "text".
  map.AddStringProperty(names[3], this, &cEditBox::GetTextProperty, &cEditBox::SetTextProperty);
  map.Set(names[4], cPropertyRef(new cWideTextMemberProperty<cEditBox>(this, &cEditBox::GetText, &cEditBox::SetData)));
  map.Set(names[5], cPropertyRef(new cWideTextMemberProperty<cEditBox>(this, nullptr, &cEditBox::SetCaretProperty)));
}

cEditBox::~cEditBox() {
  // The properties point at this object's members, which go before the base.
  for (int i = 0; i < 6; ++i) GetProperties().Set(PropertyNames()[i], cPropertyRef());
}

cNameId cEditBox::GetTypeId() const {
  static const cNameId id("editbox");
  return id;
}

cTextVisual* cEditBox::GetTextVisual() const { return static_cast<cTextVisual*>(GetVisual()); }

void cEditBox::GetTextProperty(std::string* text) const { *text = WideToUtf8String(mText); }

void cEditBox::SetTextProperty(const std::string* text) {
  mText = Utf8ToWideString(*text);
  GetTextVisual()->SetText(mText);
  FireEvent(OnChangeId());
}

void cEditBox::SetData(const std::u16string& text) {
  mText = text;
  GetTextVisual()->SetText(mText);
}

void cEditBox::SetCaretProperty(const std::u16string& text) {
  if (!text.empty()) mCaret = text[0];
}

void cEditBox::ShowText() { GetTextVisual()->SetText(mCaretShown ? mText + mCaret : mText); }

bool cEditBox::Append(char16_t character) {
  if (static_cast<std::int64_t>(mText.size()) + 1 >= static_cast<std::int64_t>(mMaxLength)) return false;
  mText += mCaps ? UpperAscii(character) : character;
  DropUndrawable();
  return true;
}

void cEditBox::DropUndrawable() {
  const cFontResource* font = GetTextVisual()->GetLayout().GetFont();
  if (!font) return;
  const auto& glyphs = font->GetGlyphs();
  std::u16string kept;
  for (char16_t c : mText) {
    // The blank has no glyph of its own: the layout advances by the font's space width.
    if (glyphs.count(c) || (c == u' ' && font->GetSpaceWidth() > 0)) kept += c;
  }
  mText = kept;
}

void cEditBox::Update(float dt) {
  cGameObject::Update(dt);
  mRepeatTimer -= dt;
  mBlinkTimer -= dt;
}

bool cEditBox::OnInput() {
  bool refresh = false;
  bool changed = false;
  if (mBlinkTimer < 0.0f) {
    mBlinkTimer = kBlinkTime;
    mCaretShown = !mCaretShown;
    refresh = true;
  }
  cWin32Input* input = cWin32Input::Instance();
  // Every press is one character, in the order pressed, however many came since the last
  // frame and however soon their keys went up again; the first box to work also types
  // those made while nothing could take them.
  for (const platform::KeyPress& press : input->TakeTypedKeys()) {
    if (press.scanCode == kEnterScanCode || press.scanCode == kPadEnterScanCode) {
      // An Enter pressed after a name, however early, is an Enter on that name: its
      // owner hears of the name first.
      if (changed) {
        ShowText();
        FireEvent(OnChangeId());
        changed = false;
      }
      FireEvent(OnEnterId());
      continue;
    }
    if (press.scanCode == kBackspaceScanCode) {
      if (!mText.empty()) mText.pop_back();
      mHeldKey = press.scanCode;
      mRepeatTimer = kBackspaceTime;
      changed = true;
      continue;
    }
    char16_t typed = 0;
    for (char16_t c : press.text)
      if (!typed && c != u'\n') typed = c;
    // A key that types nothing (Shift) leaves the held key repeating.
    if (!typed) continue;
    mHeldKey = press.scanCode;
    mHeldCharacter = typed;
    mRepeatTimer = kRepeatDelay;
    changed = Append(typed) || changed;
  }
  // The key pressed last types again while it stays down: after a pause, then steadily.
  if (mHeldKey && !input->IsKeyDown(mHeldKey)) mHeldKey = 0;
  if (mHeldKey && mRepeatTimer < 0.0f) {
    if (mHeldKey == kBackspaceScanCode) {
      mRepeatTimer = kBackspaceTime;
      if (!mText.empty()) mText.pop_back();
      changed = true;
    } else {
      mRepeatTimer = kRepeatTime;
      changed = Append(mHeldCharacter) || changed;
    }
  }
  if (changed || refresh) ShowText();
  if (changed) FireEvent(OnChangeId());
  return false;
}

void cEditBox::Render() {
  cTextVisual* visual = GetTextVisual();
  const cFontResource* font = visual->GetLayout().GetFont();
  if (!mCaretShown || !font) {
    cGameObject::Render();
    return;
  }
  auto glyph = font->GetGlyphs().find(mCaret);
  if (glyph == font->GetGlyphs().end()) {
    cGameObject::Render();
    return;
  }
  // Room for the shown caret beyond the box, so centred or right-aligned text stands
  // where it stands without it while the caret blinks.
  cBox& bounds = GetCollisionShape().localBounds;
  const float right = bounds.max.x;
  if (!bounds.IsEmpty()) bounds.max.x += static_cast<float>(glyph->second.Advance());
  cGameObject::Render();
  bounds.max.x = right;
}
