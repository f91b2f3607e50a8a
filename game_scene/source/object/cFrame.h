// The "frame" object type: a box behind a text that sizes itself to that text. Its
// "cc" child (a model spanning 1 x 1 around its origin) is stretched to the size, and
// placed so that the frame's origin sits at the corner or edge named by "alignment";
// "text_id" gives the text to the "text" child and resizes to what it measures. The
// frame draws nothing itself.
#pragma once

#include <string>

#include "game_scene/source/object/cGameObject.h"

class cText;

class cFrame : public cGameObject {
 public:
  cFrame(cNameId name, cGameObject* parent);
  void OnLoaded() override;
  // "frame"; GetTypeId keeps answering "object".
  virtual cNameId GetClassTypeId() const;

  // Rounds each side to an even whole number (an odd one grows by one, a fraction is
  // cut first) and, once loaded, re-places the centre piece.
  void SetSize(float width, float height);
  void SetTextId(const std::string& key);

  float GetWidth() const { return mWidth; }
  float GetHeight() const { return mHeight; }

 private:
  void SetSizeProperty(const std::string* text);
  void SetAlignmentProperty(const std::string* text);
  void SetTextIdProperty(const std::string* text) { SetTextId(*text); }

  cGameObject* mCentre = nullptr;
  cText* mText = nullptr;
  float mWidth = 0.0f;
  float mHeight = 0.0f;
  std::string mAlignment;
  bool mLoaded = false;
  bool mReportedEarlyText = false;
};
