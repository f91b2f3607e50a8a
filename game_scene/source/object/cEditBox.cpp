#include "game_scene/source/object/cEditBox.h"

#include "basic/source/win32/Strings.h"
#include "basic/source/win32/cWin32Input.h"
#include "game_scene/source/object/ControlInput.h"
#include "game_scene/source/object/cTextVisual.h"
#include "game_scene/source/object/cWideTextMemberProperty.h"

namespace {

const cNameId* PropertyNames() {
  static const cNameId names[6] = {cNameId("numeric"), cNameId("caps"), cNameId("max_length"),
                                   cNameId("text"),    cNameId("data"), cNameId("cursor")};
  return names;
}

// Case changes of ASCII letters only: other UTF-16 units stay as they are.
char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

}  // namespace

cNameId cEditBox::OnChangeId() {
  static const cNameId id("on_change");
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
  if (mRepeatTimer < 0.0f) {
    mRepeatTimer = kRepeatTime;
    mBackspaceHeld = false;
    mLastCharacter.clear();
  }
  if (mBlinkTimer < 0.0f) {
    mBlinkTimer = kBlinkTime;
    mCaretShown = !mCaretShown;
    refresh = true;
  }
  std::u16string typed;
  cWin32Input::Instance()->GetTypedText(typed);
  // The typed text lists every key that is down, so the refusal below holds a key that
  // stays down; a frame without the last character means its key went up, and pressing
  // it again is a new letter ("Anna").
  if (!mLastCharacter.empty()) {
    bool stillTyped = false;
    for (char16_t c : typed)
      if (LowerAscii(c) == mLastCharacter[0]) stillTyped = true;
    if (!stillTyped) mLastCharacter.clear();
  }
  if (IsInputDown(kBackspaceScanCode)) {
    if (!mBackspaceHeld || mRepeatTimer < 0.0f) {
      mRepeatTimer = kBackspaceTime;
      if (!mText.empty()) mText.pop_back();
      mBackspaceHeld = true;
      changed = true;
    }
  } else if (!typed.empty()) {
    std::u16string characters;
    for (char16_t c : typed)
      if (c != u'\n') characters += c;
    if (!characters.empty()) {
      const char16_t first = characters[0];
      const std::u16string lowered(1, LowerAscii(first));
      const bool room = static_cast<std::int64_t>(mText.size()) + static_cast<std::int64_t>(characters.size()) <
                        static_cast<std::int64_t>(mMaxLength);
      if (lowered != mLastCharacter && room) {
        mRepeatTimer = kRepeatTime;
        mText += mCaps ? UpperAscii(first) : first;
        DropUndrawable();
        mLastCharacter = lowered;
        changed = true;
      }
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
