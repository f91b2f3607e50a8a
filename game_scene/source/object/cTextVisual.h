// The visual that shows a localized or literal text with a bitmap font for its owner
// object. It declares "text_color", "font_id", "text_id", "text", "alignment", "model",
// "filter" and "ignore_rect" on the owner's property map and lays the text out in the
// owner's local bounds (or the whole virtual screen with "ignore_rect"). Owned by the
// object; built wherever the owner is built, drawn on the main thread.
#pragma once

#include <cstdint>
#include <string>

#include "basic/source/cColor.h"
#include "basic/source/win32/cNameIdPair.h"
#include "basic/source/win32/cTextKey.h"
#include "game_scene/source/object/cVisual.h"
#include "graphics/source/default/cTextLayout.h"

class cGameObject;
class cPropertyAccessor;

class cTextVisual : public cVisual {
 public:
  static constexpr int kPropertyCount = 8;

  explicit cTextVisual(cGameObject* owner);
  ~cTextVisual() override;
  cTextVisual(const cTextVisual&) = delete;
  cTextVisual& operator=(const cTextVisual&) = delete;

  void Draw() override;
  // Stores the text and lays it out again (clears the layout while there is no font).
  void SetText(const std::u16string& text);

  const std::u16string& GetText() const { return mText; }
  cTextLayout& GetLayout() { return mLayout; }
  const cTextLayout& GetLayout() const { return mLayout; }
  const cColor& GetTextColor() const { return mColor; }
  bool GetIgnoreRect() const { return mIgnoreRect; }
  // The rectangle the text is laid out in, {0, 0, width, height} (only the width counts),
  // and the world transform its Draw places the layout with.
  cRect LayoutRect() const;
  cMatrix PlacedMatrix() const;
  // The same with the owner's transform given: where the text stands in another space.
  cMatrix PlacedMatrix(const cMatrix& ownerTransform) const;

  // The layout flags of an "alignment" text: first letter l, r, c or a (justified),
  // second letter t, c or b.
  static std::uint32_t AlignmentFlags(const std::string& text);

 private:
  cRect BoundsRect() const;

  // Property setters.
  void SetFontProperty(const std::int32_t* id);
  void SetTextKeyProperty(const cTextKey& key);
  void SetTextProperty(const std::u16string& text) { SetText(text); }
  void SetAlignmentProperty(const std::string* text);
  void SetModelProperty(const cNameIdPair& sceneAndNode);
  void SetFilterProperty(const std::string* text);
  void SetIgnoreRectProperty(const bool* value);

  cGameObject* mOwner;
  cTextLayout mLayout;
  cColor mColor{1.0f, 1.0f, 1.0f, 1.0f};
  std::u16string mText;
  std::uint32_t mFlags = 0;  // alignment bits and the point-filter bit
  bool mIgnoreRect = false;
  // What the constructor declared on the owner, to withdraw exactly that.
  const cPropertyAccessor* mDeclared[kPropertyCount] = {};
};
