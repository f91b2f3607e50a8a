/*
 * Binds text properties on the owner object to a glyph layout and draws that layout. Writes reach
 * the private setters: those for font, key, text and "ignore_rect" end in SetText, which stores
 * the string and rebuilds the layout, while alignment does so only when its flags change. "model"
 * instead replaces the owner's local bounds, which give both the layout width and the place of the
 * text. Draw combines the finished layout with the owner's current matrix and colour. The
 * accessors hold raw pointers into this visual, so the destructor has to withdraw them.
 */
#include "game_scene/source/object/cTextVisual.h"

#include <algorithm>
#include <cmath>

#include "game_scene/source/object/cColorMemberProperty.h"
#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cNameIdPairProperty.h"
#include "game_scene/source/object/cTextProperties.h"
#include "graphics/source/default/cDirectGraphicsText.h"
#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "graphics/source/scene/cModelRef.h"
#include "resource_man/source/cTextManager.h"

namespace {

const cNameId* PropertyNames() {
  // The order here must match the enum below, whose values index this array, and the length must
  // equal kPropertyCount.
  static const cNameId names[cTextVisual::kPropertyCount] = {
      cNameId("text_color"), cNameId("font_id"), cNameId("text_id"), cNameId("text"),
      cNameId("alignment"),  cNameId("model"),   cNameId("filter"),  cNameId("ignore_rect")};
  return names;
}
enum { kTextColor, kFontId, kTextId, kText, kAlignment, kModel, kFilter, kIgnoreRect };

// A box extent in whole units; an empty box (no bounds yet) counts as 0.
std::int32_t Extent(float low, float high) {
  const float extent = high - low;
  // The negated test also turns a NaN extent into 0.
  if (!(extent > 0.0f)) return 0;
  // 2147483520 is the largest float below 2^31; converting anything larger to int32 would be
  // undefined.
  return extent >= 2147483520.0f ? 2147483520 : static_cast<std::int32_t>(extent);
}

}  // namespace

cTextVisual::cTextVisual(cGameObject* owner) : mOwner(owner) {
  const cNameId* names = PropertyNames();
  cPropertyMap& map = mOwner->GetProperties();
  map.Set(names[kTextColor], cPropertyRef(new cColorMemberProperty(&mColor)));
  map.AddIntProperty(names[kFontId], this, nullptr, &cTextVisual::SetFontProperty);
  map.Set(names[kTextId], cPropertyRef(new cTextKeyProperty<cTextVisual>(this, &cTextVisual::SetTextKeyProperty)));
  map.Set(names[kText], cPropertyRef(new cWideTextProperty<cTextVisual>(this, &cTextVisual::SetTextProperty)));
  map.AddStringProperty(names[kAlignment], this, nullptr, &cTextVisual::SetAlignmentProperty);
  map.Set(names[kModel], cPropertyRef(new cNameIdPairProperty<cTextVisual>(this, &cTextVisual::SetModelProperty)));
  map.AddStringProperty(names[kFilter], this, nullptr, &cTextVisual::SetFilterProperty);
  map.AddBoolProperty(names[kIgnoreRect], this, nullptr, &cTextVisual::SetIgnoreRectProperty);
  // Remembers the accessors by address once all are declared; the destructor uses these pointers
  // only for comparison.
  for (int i = 0; i < kPropertyCount; ++i) mDeclared[i] = map.Get(names[i]).Get();
}

cTextVisual::~cTextVisual() {
  // A replacement visual may already have declared its own properties.
  const cNameId* names = PropertyNames();
  cPropertyMap& map = mOwner->GetProperties();
  for (int i = 0; i < kPropertyCount; ++i) {
    // Withdraws a property only if it is still the accessor declared here, so one set later under
    // the same name survives. The owner's property map must still be alive at this point.
    if (map.Has(names[i]) && map.Get(names[i]).Get() == mDeclared[i]) map.Set(names[i], cPropertyRef());
  }
}

// Reads only the first two characters, in lower case. "rt" gives TextAlignRight with TextAlignTop;
// "l", "b", unknown letters and an empty text add no bits.
std::uint32_t cTextVisual::AlignmentFlags(const std::string& text) {
  std::uint32_t flags = 0;
  if (!text.empty()) {
    switch (text[0]) {
      case 'r': flags = cTextLayout::TextAlignRight; break;
      case 'c': flags = cTextLayout::TextAlignCentre; break;
      case 'a': flags = cTextLayout::TextJustify; break;
      default: break;
    }
  }
  if (text.size() > 1) {
    if (text[1] == 't') flags |= cTextLayout::TextAlignTop;
    else if (text[1] == 'c') flags |= cTextLayout::TextAlignMiddle;
  }
  return flags;
}

// --- Layout ----------------------------------------------------------------------------------

cRect cTextVisual::BoundsRect() const {
  const cBox& bounds = mOwner->GetCollisionShape().localBounds;
  // Only the size is kept, with fractions dropped: x from 10 to 110.7 gives a width of 100.
  // PlacedMatrix adds the corner back.
  return cRect(0, 0, Extent(bounds.min.x, bounds.max.x), Extent(bounds.min.y, bounds.max.y));
}

cRect cTextVisual::LayoutRect() const {
  if (!mIgnoreRect) return BoundsRect();
  const cRect& screen = cDirectGraphics::Instance()->GetVirtualScreen();
  return cRect(0, 0, screen.Width(), screen.Height());
}

void cTextVisual::SetText(const std::u16string& text) {
  mText = text;
  // Without a font nothing can be built, but the text is kept, so SetFontProperty can lay it out
  // later.
  if (!mLayout.GetFont()) {
    mLayout.Clear();
    return;
  }
  mLayout.Build(LayoutRect(), mText);
}

void cTextVisual::SetFontProperty(const std::int32_t* id) {
  mLayout.SetFont(*id);
  SetText(mText);
}

void cTextVisual::SetTextKeyProperty(const cTextKey& key) { SetText(cTextManager::Instance()->GetText(key)); }

void cTextVisual::SetAlignmentProperty(const std::string* text) {
  // Alignment and filter share mFlags; the point-filter bit is carried over so that a later
  // "alignment" does not undo "filter".
  const std::uint32_t flags = AlignmentFlags(*text) | (mFlags & cTextLayout::TextPointFilter);
  const bool changed = flags != mFlags;
  mFlags = flags;
  mLayout.SetFlags(mFlags);
  // Lines are aligned when they are built, so a text set before its alignment is
  // built again.
  if (changed && !mText.empty()) SetText(mText);
}

void cTextVisual::SetModelProperty(const cNameIdPair& sceneAndNode) {
  cModelRef model;
  model.SetModel(sceneAndNode);
  const GSceneNode* node = model.GetNode();
  // An unknown model or node leaves the current bounds as they are.
  if (!node) return;
  mOwner->GetCollisionShape().localBounds =
      cBox(cVector3(node->box[0], node->box[1], node->box[2]), cVector3(node->box[3], node->box[4], node->box[5]));
  // The world bounds derive from the local ones, so they must be recomputed at the next refresh.
  mOwner->GetTransform().stale |= cTransform::kBoundsStale;
}

void cTextVisual::SetFilterProperty(const std::string* text) {
  const bool smooth = *text == "true" || *text == "linear" || *text == "anisotropic";
  // No rebuild is needed: the filter bit is read when the text is drawn, not when its lines are
  // built.
  mFlags = smooth ? (mFlags & ~cTextLayout::TextPointFilter) : (mFlags | cTextLayout::TextPointFilter);
  mLayout.SetFlags(mFlags);
}

void cTextVisual::SetIgnoreRectProperty(const bool* value) {
  mIgnoreRect = *value;
  // The layout width switches between the bounds and the virtual screen, so the lines must be
  // built again.
  SetText(mText);
}

// --- Drawing ---------------------------------------------------------------------------------

cMatrix cTextVisual::PlacedMatrix() const { return PlacedMatrix(mOwner->GetWorldMatrix()); }

cMatrix cTextVisual::PlacedMatrix(const cMatrix& ownerTransform) const {
  const cBox& bounds = mOwner->GetCollisionShape().localBounds;
  cMatrix world;
  // Row vectors apply the left matrix first: the text moves to the minimum corner of the bounds,
  // then through the owner's transform. An empty box has no real corner, so it adds no offset.
  if (!bounds.IsEmpty()) world.SetTranslation(bounds.min);
  world = world * ownerTransform;
  const cRect box = BoundsRect();
  // The box is 4 units larger each way than the bounds: 100 x 30 is passed as 104 x 34.
  return mLayout.PlacedMatrix(cRect(0, 0, box.right + 4, box.bottom + 4), world);
}

void cTextVisual::Draw() {
  if (mLayout.GetTriangleCount() == 0) return;
  // The stored text refills the glyph buffer when its contents were lost; this has to happen
  // before the layout is drawn.
  if (mLayout.IsContentsLost()) SetText(mText);
  const cColor color = ColorMin(mColor, mOwner->GetEffectiveColor());
  // The text service draws under the current world transform, so it must be set first.
  cDirectGraphics::Instance()->SetWorldTransform(PlacedMatrix());
  cDirectGraphicsText::Instance()->Draw(mLayout, color);
}
