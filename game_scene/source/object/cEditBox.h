// The "editbox" object type: a one-line text entry. Every visible, enabled edit box the
// input walk reaches takes the typed characters (there is no focus) and never consumes
// them: one character a key press, in the order pressed, a held key repeating after a
// pause, Backspace with its own repeat, a length limit, optional capitals, only
// characters its font can draw, a blinking caret character, "on_change" for every change
// the player makes, and "on_enter" for an Enter, in its place among the presses (what was
// typed before it has had its "on_change" then). Main thread.
#pragma once

#include <cstdint>
#include <string>

#include "game_scene/source/object/cGameObject.h"

class cTextVisual;

class cEditBox : public cGameObject {
 public:
  static constexpr int kBackspaceScanCode = 14;
  static constexpr int kEnterScanCode = 0x1C;
  static constexpr int kPadEnterScanCode = 0x9C;
  static constexpr float kRepeatDelay = 0.5f;     // a held key's first repeat
  static constexpr float kRepeatTime = 0.25f;     // between its later repeats
  static constexpr float kBackspaceTime = 0.2f;   // between held Backspace deletions
  static constexpr float kBlinkTime = 0.5f;

  cEditBox(cNameId name, cGameObject* parent);
  ~cEditBox() override;
  cNameId GetTypeId() const override;
  bool OnInput() override;
  void Update(float dt) override;
  void Render() override;

  const std::u16string& GetText() const { return mText; }
  // "data": the text without an event.
  void SetData(const std::u16string& text);
  bool IsCaretShown() const { return mCaretShown; }
  cTextVisual* GetTextVisual() const;

  static cNameId OnChangeId();
  static cNameId OnEnterId();

 private:
  void ShowText();
  // Appends the character when there is room; false when there is none.
  bool Append(char16_t character);
  // Drops every character the visual's font has no glyph for (none without a font).
  void DropUndrawable();
  void GetTextProperty(std::string* text) const;
  void SetTextProperty(const std::string* text);
  void SetCaretProperty(const std::u16string& text);
  void GetNumeric(bool* v) const { *v = mNumeric; }
  void SetNumeric(const bool* v) { mNumeric = *v; }
  void GetCaps(bool* v) const { *v = mCaps; }
  void SetCaps(const bool* v) { mCaps = *v; }
  void GetMaxLength(std::int32_t* v) const { *v = mMaxLength; }
  void SetMaxLength(const std::int32_t* v) { mMaxLength = *v; }

  std::u16string mText;
  char16_t mCaret = u'_';
  bool mNumeric = false;  // kept for the property; input does not consult it
  bool mCaps = false;
  std::int32_t mMaxLength = 20;
  float mBlinkTimer = 0.0f;
  float mRepeatTimer = 0.0f;
  bool mCaretShown = false;
  // The key pressed last, while it stays down (0 once it went up), and what it types.
  int mHeldKey = 0;
  char16_t mHeldCharacter = 0;
};
