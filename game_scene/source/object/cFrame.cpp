/*
 * Fits a box to a text: a size, given as a property or measured from the text child, is rounded to
 * even sides and becomes the scale and offset of the centre child's local matrix. Size, alignment
 * and text changes all end in SetSize, which only stores the numbers until OnLoaded has found both
 * children; OnLoaded then calls it again to place the centre. A text id is not kept that way:
 * SetTextId ignores one that comes too early.
 */
#include "game_scene/source/object/cFrame.h"

#include <cmath>

#include "basic/source/PropertyText.h"
#include "basic/source/win32/cLog.h"
#include "game_scene/source/object/cText.h"

static const char kLogSource[] = "..\\..\\game_scene\\source\\object\\cFrame.cpp";

namespace {

// 2 x ((integer part of (v + 1)) / 2), the quotient truncated toward zero; NaN gives 0
// and huge values stop at the largest even 32-bit size.
float EvenSize(float value) {
  // Adding 1 first makes odd sides grow: 5 becomes 6, halves to 3 and gives 6, while 4.7 becomes
  // 5.7, is cut to 5, halves to 2 and gives 4.
  double v = static_cast<double>(value) + 1.0;
  if (std::isnan(v)) return 0.0f;
  if (v > 2147483647.0) v = 2147483647.0;
  if (v < -2147483648.0) v = -2147483648.0;
  const std::int64_t whole = static_cast<std::int64_t>(v);
  return static_cast<float>(2 * (whole / 2));
}

}  // namespace

cFrame::cFrame(cNameId name, cGameObject* parent) : cGameObject(name, parent) {
  cPropertyMap& map = GetProperties();
  map.AddStringProperty(cNameId("size"), this, nullptr, &cFrame::SetSizeProperty);
  map.AddStringProperty(cNameId("alignment"), this, nullptr, &cFrame::SetAlignmentProperty);
  map.AddStringProperty(cNameId("text_id"), this, nullptr, &cFrame::SetTextIdProperty);
}

cNameId cFrame::GetClassTypeId() const {
  static const cNameId id("frame");
  return id;
}

void cFrame::SetSizeProperty(const std::string* text) {
  // Two numbers, "%f %f"; a missing one counts as 0.
  std::size_t position = 0;
  double values[2] = {0.0, 0.0};
  for (double& v : values)
    if (!ParsePropertyDoubleAt(*text, &position, &v)) break;
  SetSize(PropertyCast<float>(values[0]), PropertyCast<float>(values[1]));
}

void cFrame::SetAlignmentProperty(const std::string* text) {
  mAlignment = *text;
  SetSize(mWidth, mHeight);
}

void cFrame::SetSize(float width, float height) {
  mWidth = EvenSize(width);
  mHeight = EvenSize(height);
  if (!mText || !mCentre) return;
  cMatrix m;
  m.m[0][0] = mWidth;
  m.m[1][1] = mHeight;
  const char horizontal = mAlignment.size() > 0 ? mAlignment[0] : '\0';
  const char vertical = mAlignment.size() > 1 ? mAlignment[1] : '\0';
  // The piece reaches half a side each way from its origin, so a shift by that half puts an edge
  // on the frame's origin: 'l' with width 100 moves it +50, and it covers 0 to 100.
  if (horizontal == 'l') m.m[3][0] += mWidth / 2;
  if (horizontal == 'r') m.m[3][0] -= mWidth / 2;
  if (vertical == 'b') m.m[3][1] += mHeight / 2;
  if (vertical == 't') m.m[3][1] -= mHeight / 2;
  mCentre->SetLocalMatrix(m);
  UpdateHierarchy(false, false);
}

void cFrame::SetTextId(const std::string& key) {
  if (!mText) {
    if (!mReportedEarlyText) {
      mReportedEarlyText = true;
      LOG(kLogLocated, "frame %s: text_id \"%s\" %s; ignored\n", GetName().GetString().c_str(), key.c_str(),
          mLoaded ? "without its \"text\" child" : "set before the frame is loaded");
    }
    return;
  }
  static const cNameId textId("text_id");
  cPropertyMap& map = mText->GetProperties();
  cPropertyRef slot = map.Get(textId);
  slot.SetString(key);
  // A text without this property gets the slot just written stored under the id.
  if (!map.Has(textId)) map.Set(textId, slot);
  const cVector3 size = mText->GetTextSize();
  if (size.x != mWidth || size.y != mHeight) SetSize(size.x, size.y);
}

void cFrame::OnLoaded() {
  static const cNameId centreId("cc");
  static const cNameId textId("text");
  // Set even when a child turns out to be missing, so SetTextId can log which of the two cases it
  // met.
  mLoaded = true;
  mCentre = FindChildById(centreId);
  cGameObject* text = FindChildById(textId);
  mText = dynamic_cast<cText*>(text);
  if (!mCentre || !mText) {
    LOG(kLogLocated, "frame %s has no \"cc\" child or no \"text\" text child; it keeps its shape\n",
        GetName().GetString().c_str());
    mCentre = nullptr;
    mText = nullptr;
    return;
  }
  static const cNameId ignoreRectId("ignore_rect");
  const bool ignore = true;
  cPropertyRef slot = mText->GetProperties().Get(ignoreRectId);
  if (slot) slot->SetBool(&ignore);
  // Applies a size and alignment set before loading; rounding again does no harm, as 102 gives
  // 102.
  SetSize(mWidth, mHeight);
}
