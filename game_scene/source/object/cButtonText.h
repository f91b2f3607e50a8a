// The "button_text" object type: a text visual whose object colour and font follow the
// state ("normal_c"/"normal_font", "selected_..." for over, "pushed_...", "disabled_...").
// A state font below 0 falls back to "normal_font"; below 0 too, the font stays.
#pragma once

#include <cstdint>

#include "basic/source/cColor.h"
#include "game_scene/source/object/cButtonBase.h"

class cTextVisual;

class cButtonText : public cButtonBase {
 public:
  cButtonText(cNameId name, cGameObject* parent);
  ~cButtonText() override;
  void OnStateChanged() override;
  cNameId GetClassTypeId() const override;

  cTextVisual* GetTextVisual() const;
  // Sets the text visual's font through the "font_id" property (lays the text out again).
  void SetFont(std::int32_t font);

 private:
  void GetNormalFont(std::int32_t* v) const { *v = mFonts[0]; }
  void SetNormalFont(const std::int32_t* v) { mFonts[0] = *v; }
  void GetSelectedFont(std::int32_t* v) const { *v = mFonts[1]; }
  void SetSelectedFont(const std::int32_t* v) { mFonts[1] = *v; }
  void GetPushedFont(std::int32_t* v) const { *v = mFonts[2]; }
  void SetPushedFont(const std::int32_t* v) { mFonts[2] = *v; }
  void GetDisabledFont(std::int32_t* v) const { *v = mFonts[3]; }
  void SetDisabledFont(const std::int32_t* v) { mFonts[3] = *v; }

  // Normal, selected (over), pushed, disabled.
  std::int32_t mFonts[4] = {-1, -1, -1, -1};
  cColor mColors[4];
};
