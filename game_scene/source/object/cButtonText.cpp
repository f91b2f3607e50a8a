/*
 * Keeps one font and one colour per button state and applies the matching pair whenever the state
 * is shown. Index 0 to 3 means normal, over, pushed and disabled in the font, colour, default and
 * name tables alike, so their order must change together. The colour properties point straight at
 * array members, which ties them to this object's lifetime.
 */
#include "game_scene/source/object/cButtonText.h"

#include "basic/source/cColorValue.h"
#include "game_scene/source/object/cColorMemberProperty.h"
#include "game_scene/source/object/cTextVisual.h"

namespace {

const cNameId* ColorNames() {
  static const cNameId names[4] = {cNameId("normal_c"), cNameId("selected_c"), cNameId("pushed_c"),
                                   cNameId("disabled_c")};
  return names;
}

}  // namespace

cButtonText::cButtonText(cNameId name, cGameObject* parent) : cButtonBase(name, parent) {
  cPropertyMap& map = GetProperties();
  map.AddIntProperty(cNameId("normal_font"), this, &cButtonText::GetNormalFont, &cButtonText::SetNormalFont);
  map.AddIntProperty(cNameId("selected_font"), this, &cButtonText::GetSelectedFont, &cButtonText::SetSelectedFont);
  map.AddIntProperty(cNameId("pushed_font"), this, &cButtonText::GetPushedFont, &cButtonText::SetPushedFont);
  map.AddIntProperty(cNameId("disabled_font"), this, &cButtonText::GetDisabledFont, &cButtonText::SetDisabledFont);
  SetVisual(new cTextVisual(this));
  static const std::uint32_t defaults[4] = {0xFFFFFDD7u, 0xA7C50509u, 0xA7FFFF03u, 0xFF808080u};
  for (int i = 0; i < 4; ++i) {
    mColors[i] = cColorValue::FromArgb(defaults[i]);
    map.Set(ColorNames()[i], cPropertyRef(new cColorMemberProperty(&mColors[i])));
  }
}

cButtonText::~cButtonText() {
  // The property map is reached through the base class, which is destroyed after mColors, so the
  // accessors pointing into the array are swapped for empty references first.
  for (int i = 0; i < 4; ++i) GetProperties().Set(ColorNames()[i], cPropertyRef());
}

cNameId cButtonText::GetClassTypeId() const {
  static const cNameId id("button_text");
  return id;
}

cTextVisual* cButtonText::GetTextVisual() const { return static_cast<cTextVisual*>(GetVisual()); }

void cButtonText::SetFont(std::int32_t font) {
  static const cNameId fontId("font_id");
  cPropertyRef slot = GetProperties().Get(fontId);
  if (slot) slot->SetInt32(&font);
}

void cButtonText::OnStateChanged() {
  int index = 0;
  if (GetState() == kStateOver) index = 1;
  if (GetState() == kStatePushed) index = 2;
  if (GetState() == kStateDisabled) index = 3;
  std::int32_t font = mFonts[index];
  // With "pushed_font" at -1 and "normal_font" at 5, the pushed state uses 5; with both at -1,
  // SetFont is skipped below.
  if (font < 0) font = mFonts[0];
  // As a description's "color" is applied, so the state colour replaces it.
  SetColor(mColors[index]);
  if (font >= 0) SetFont(font);
}
