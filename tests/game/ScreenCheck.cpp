#include "ScreenCheck.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "basic/source/win32/Strings.h"
#include "game_scene/source/cGameScene.h"
#include "game_scene/source/cPopupWindow.h"
#include "game_scene/source/object/cCameraObject.h"
#include "game_scene/source/object/cCollisionShape.h"
#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cModelVisual.h"
#include "game_scene/source/object/cTextVisual.h"
#include "graphics/source/default/cFontResource.h"
#include "graphics/source/default/cTextLayout.h"
#include "graphics/source/directx/cCamera.h"
#include "graphics/source/directx/cDirectGraphics.h"
#include "platform/gfx/gfx_math.h"
#include "game_scene/source/object/cButtonBase.h"
#include "game_scene/source/object/cButtonCheck.h"
#include "game_scene/source/object/cClipRect.h"
#include "sources/cGame.h"
#include "sources/cGamePanel.h"
#include "sources/cGameLocation.h"
#include "sources/cInventory.h"
#include "sources/cItemsFoundWindow.h"

namespace {

constexpr float kScreenWidth = 1024.0f, kScreenHeight = 768.0f;
// Whatever is drawn from this sort key on is the pointer, which may stand on anything.
constexpr std::int32_t kPointerSortKey = 1000;

struct Rect {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;  // screen units, y up
  void Add(float x, float y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  bool Contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
  bool Contains(const Rect& r) const { return r.x0 >= x0 && r.x1 <= x1 && r.y0 >= y0 && r.y1 <= y1; }
  bool Intersects(const Rect& r) const { return r.x0 < x1 && r.x1 > x0 && r.y0 < y1 && r.y1 > y0; }
};

std::string PathOf(const cGameObject* object) {
  std::string path;
  for (const cGameObject* o = object; o && o->GetParent(); o = o->GetParent())
    path = o->GetName().GetString() + (path.empty() ? "" : "\\" + path);
  return path;
}

const cCamera& CameraOf(const cRenderItem& item) {
  if (item.context && item.context->camera) return *item.context->camera;
  return cGameScene::Instance()->GetDefaultCamera()->GetCamera();
}

// A point in screen units through the matrix to clip space.
void ToScreen(const cMatrix& toClip, const cVector3& point, float* x, float* y) {
  platform::GfxVector4 clip;
  platform::Vec3Transform(&clip, &point, &toClip);
  const float w = clip.w != 0.0f ? clip.w : 1.0f;
  *x = (clip.x / w + 1.0f) * 0.5f * kScreenWidth;
  *y = (clip.y / w + 1.0f) * 0.5f * kScreenHeight;
}

struct Quad {
  float x, top, width;
};

std::vector<Quad> QuadsOf(const cTextLayout& layout) {
  struct Vertex {
    float x, y, z, u, v;
  };
  auto& buffer = const_cast<cVertexBuffer&>(layout.GetVertexBuffer());
  std::vector<Quad> quads;
  const std::uint32_t count = buffer.GetCount();
  const std::uint8_t* bytes = count ? buffer.Lock(0, 0) : nullptr;
  if (!bytes) return quads;
  std::vector<Vertex> vertices(count);
  std::memcpy(vertices.data(), bytes, count * sizeof(Vertex));
  buffer.Unlock();
  for (std::uint32_t i = 0; i + 3 < count; i += 4) quads.push_back({vertices[i].x, vertices[i].y, vertices[i + 1].x - vertices[i].x});
  return quads;
}

// A word laid out over two lines although it is narrower than the box (a box without a
// width sets no limit): the word, else empty. The layout writes one quad for each glyph
// the font has and for each newline, in the text's order.
std::string BrokenWord(const cTextLayout& layout, const std::u16string& text, std::int64_t boxWidth) {
  cFontResource* font = layout.GetFont();
  if (!font) return std::string();
  const auto& glyphs = font->GetGlyphs();
  const std::vector<Quad> quads = QuadsOf(layout);
  std::size_t q = 0;
  std::u16string word;
  std::int64_t wordWidth = 0;
  std::vector<float> tops;
  auto endWord = [&]() -> bool {
    const bool broken = std::any_of(tops.begin(), tops.end(), [&](float top) { return top != tops.front(); });
    const bool fits = boxWidth <= 0 || wordWidth < boxWidth;
    return broken && fits;
  };
  for (char16_t c : text) {
    auto found = c == u'\n' ? glyphs.end() : glyphs.find(static_cast<std::uint16_t>(c));
    const bool glyph = found != glyphs.end();
    if (!glyph) {
      if (endWord()) return WideToUtf8String(word);
      word.clear(), wordWidth = 0, tops.clear();
      if (c == u'\n') ++q;
      continue;
    }
    if (q >= quads.size()) return std::string();  // a text cut to its longest length
    word += c;
    wordWidth += found->second.Advance();
    tops.push_back(quads[q++].top);
  }
  return endWord() ? WideToUtf8String(word) : std::string();
}

cTextVisual* TextOf(cGameObject* object) {
  auto* visual = dynamic_cast<cTextVisual*>(object->GetVisual());
  if (!visual || visual->GetLayout().GetTriangleCount() == 0) return nullptr;
  // A text faded out entirely shows nothing.
  if (std::min(visual->GetTextColor().a, object->GetEffectiveColor().a) <= 0.01f) return nullptr;
  return visual;
}

Rect TextRect(const cRenderItem& item, cTextVisual* visual) {
  const cBox& bounds = visual->GetLayout().GetBounds();
  const cMatrix toClip = visual->PlacedMatrix() * CameraOf(item).GetViewProjection();
  Rect rect;
  for (float x : {bounds.min.x, bounds.max.x}) {
    for (float y : {bounds.min.y, bounds.max.y}) {
      float sx = 0, sy = 0;
      ToScreen(toClip, cVector3(x, y, 0.0f), &sx, &sy);
      rect.Add(sx, sy);
    }
  }
  return rect;
}

// A box of the item's world (scene units) on the screen.
Rect ScreenRect(const cRenderItem& item, const cBox& box) {
  Rect rect;
  if (box.IsEmpty()) return rect;
  for (float x : {box.min.x, box.max.x}) {
    for (float y : {box.min.y, box.max.y}) {
      float sx = 0, sy = 0;
      ToScreen(CameraOf(item).GetViewProjection(), cVector3(x, y, box.min.z), &sx, &sy);
      rect.Add(sx, sy);
    }
  }
  return rect;
}

Rect BoundsRect(const cRenderItem& item) {
  const cBox& box = item.object->GetWorldBounds();
  if (box.max.x - box.min.x > 1e30f) return Rect();
  return ScreenRect(item, box);
}

// The part of the item's bounds its clip rectangles let show; empty when they hide it all.
Rect ShownRect(const cRenderItem& item) {
  Rect rect = BoundsRect(item);
  for (cGameObject* o = item.object->GetParent(); o; o = o->GetParent()) {
    if (!dynamic_cast<cClipRect*>(o)) continue;
    const Rect clip = ScreenRect(item, o->GetWorldBounds());
    rect.x0 = std::max(rect.x0, clip.x0), rect.y0 = std::max(rect.y0, clip.y0);
    rect.x1 = std::min(rect.x1, clip.x1), rect.y1 = std::min(rect.y1, clip.y1);
  }
  return rect;
}

bool IsWithin(const cGameObject* object, const cGameObject* ancestor) {
  for (const cGameObject* o = object; o; o = o->GetParent())
    if (o == ancestor) return true;
  return false;
}

// What a text outside the location stands on, looking down from it through what was drawn
// before it: a backing of its own (an opaque model outside the location that holds the
// whole text), the location's backdrop (the first model the location draws), or one of the
// location's things, which the text would run over; that thing, else null.
const cRenderItem* ThingUnder(const std::vector<cRenderItem>& list, std::size_t text, const Rect& rect) {
  cGameLocation* location = gGame ? gGame->GetCurrentLocation() : nullptr;
  if (!location || IsWithin(list[text].object, location)) return nullptr;
  auto drawn = [](const cRenderItem& item) {
    return dynamic_cast<cModelVisual*>(item.object->GetVisual()) && item.object->GetEffectiveColor().a > 0.01f;
  };
  auto backdrop = std::find_if(list.begin(), list.end(), [&](const cRenderItem& item) {
    return drawn(item) && IsWithin(item.object, location);
  });
  for (std::size_t j = text; j-- > 0;) {
    const cRenderItem& below = list[j];
    if (!drawn(below) || (backdrop != list.end() && &below == &*backdrop)) continue;
    const Rect under = BoundsRect(below);
    if (!under.Intersects(rect)) continue;
    if (IsWithin(below.object, location)) return &below;
    if (under.Contains(rect) && below.object->GetEffectiveColor().a >= 0.9f) return nullptr;
  }
  return nullptr;
}

// The window an object shows in: the nearest window above it, or itself.
const cGameObject* WindowOf(const cGameObject* object) {
  for (const cGameObject* o = object; o; o = o->GetParent())
    if (dynamic_cast<const cPopupWindow*>(o)) return o;
  return nullptr;
}

std::string Quoted(const cTextVisual* visual) { return "\"" + WideToUtf8String(visual->GetText()) + "\""; }

Rect Shrunk(Rect rect, float by) {
  rect.x0 += by, rect.y0 += by, rect.x1 -= by, rect.y1 -= by;
  return rect;
}

// A button's label keeps this far, in screen units, inside the button's left and right
// edges; closer, it reads as running off the button.
constexpr float kButtonMargin = 6.0f;

// A shown button drawn before the text that the text stands on, or runs onto, whose left or
// right edge comes closer to the text than kButtonMargin (or cuts it): that button, else
// null. Looking down from the text, a backing of its own (an opaque picture holding all of
// it, a panel over the board) hides what lies below. A text that is itself the button is
// its own box.
const cRenderItem* TightButton(const std::vector<cRenderItem>& list, std::size_t text, const Rect& rect) {
  for (std::size_t j = text; j-- > 0;) {
    const cRenderItem& item = list[j];
    if (item.object == list[text].object) continue;
    if (!dynamic_cast<cModelVisual*>(item.object->GetVisual()) || item.object->GetEffectiveColor().a <= 0.01f) continue;
    const Rect under = BoundsRect(item);
    if (!dynamic_cast<cButtonBase*>(item.object)) {
      if (under.Contains(rect) && item.object->GetEffectiveColor().a >= 0.9f) return nullptr;
      continue;
    }
    if (!under.Intersects(Shrunk(rect, 1.0f))) continue;
    if (rect.x0 - under.x0 < kButtonMargin || under.x1 - rect.x1 < kButtonMargin) return &item;
  }
  return nullptr;
}

// The inventory's item pictures shown in the frame, with the render item of their slot.
struct Picture {
  const cRenderItem* item;
  Rect rect;
};
std::vector<Picture> InventoryPictures(const std::vector<cRenderItem>& list) {
  std::vector<Picture> pictures;
  for (const cRenderItem& item : list) {
    auto* slot = dynamic_cast<cInventory*>(item.object);
    if (!slot || !slot->IsVisibleInTree() || slot->GetAlpha() * slot->GetEffectiveColor().a <= 0.01f) continue;
    const cBox box = slot->GetItemBounds(slot->GetHoverScale());
    if (box.IsEmpty()) continue;
    // The bar slid away shows none of its pictures.
    const Rect rect = ScreenRect(item, box);
    if (rect.Intersects(Rect{0.0f, 0.0f, kScreenWidth, kScreenHeight})) pictures.push_back({&item, rect});
  }
  return pictures;
}

}  // namespace

std::vector<std::u16string> LaidOutLines(cGameObject* object) {
  std::vector<std::u16string> lines;
  cTextVisual* visual = object ? TextOf(object) : nullptr;
  cFontResource* font = visual ? visual->GetLayout().GetFont() : nullptr;
  if (!font) return lines;
  const auto& glyphs = font->GetGlyphs();
  const std::vector<Quad> quads = QuadsOf(visual->GetLayout());
  std::size_t q = 0;
  bool fresh = true;  // the next glyph starts a line
  float top = 0.0f;
  for (char16_t c : visual->GetText()) {
    if (c == u'\n') {
      ++q;
      fresh = true;
      continue;
    }
    if (glyphs.find(static_cast<std::uint16_t>(c)) == glyphs.end()) {
      if (!fresh && !lines.empty()) lines.back() += u' ';
      continue;
    }
    if (q >= quads.size()) break;
    if (fresh || quads[q].top != top) lines.emplace_back();
    top = quads[q++].top;
    fresh = false;
    lines.back() += c;
  }
  for (std::u16string& line : lines)
    while (!line.empty() && line.back() == u' ') line.pop_back();
  return lines;
}

std::vector<std::string> VisibleTexts() {
  std::vector<std::string> texts;
  for (const cRenderItem& item : cGameScene::Instance()->GetRenderList())
    if (TextOf(item.object)) texts.push_back(PathOf(item.object));
  return texts;
}

std::vector<std::string> VisibleTextFaults(const std::vector<ScreenStandIn>& standIns) {
  std::vector<std::string> faults;
  const std::vector<cRenderItem>& list = cGameScene::Instance()->GetRenderList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const cRenderItem& item = list[i];
    cTextVisual* visual = TextOf(item.object);
    if (!visual) continue;
    const std::string path = PathOf(item.object);
    const std::string name = path + " " + Quoted(visual);
    const std::string broken = BrokenWord(visual->GetLayout(), visual->GetText(), visual->LayoutRect().Width());
    if (!broken.empty()) faults.push_back(name + ": the word \"" + broken + "\" is broken over two lines");

    const Rect rect = TextRect(item, visual);
    // A text wholly off the screen (a bar slid away) shows nothing; one cut by its edge does.
    const bool off = rect.x1 < 0.0f || rect.y1 < 0.0f || rect.x0 > kScreenWidth || rect.y0 > kScreenHeight;
    if (off) continue;
    if (rect.x0 < -1.0f || rect.y0 < -1.0f || rect.x1 > kScreenWidth + 1.0f || rect.y1 > kScreenHeight + 1.0f) {
      char where[128];
      std::snprintf(where, sizeof where, ": stands at (%.0f, %.0f)-(%.0f, %.0f), past the screen", rect.x0, rect.y0,
                    rect.x1, rect.y1);
      faults.push_back(name + where);
    }

    if (const cRenderItem* thing = ThingUnder(list, i, rect))
      faults.push_back(name + ": runs over " + PathOf(thing->object) + ", with nothing of its own between");
    if (const cRenderItem* button = TightButton(list, i, rect))
      faults.push_back(name + ": touches the edges of " + PathOf(button->object));

    // Whatever is drawn after the text over all of it, in its window or any other, modal
    // or not, hides it from the player; an edge drawn across it cuts it, whichever window
    // stands in for which.
    Rect inner = rect;  // a unit of rounding at the rectangle's sides cuts nothing
    inner.x0 += 1.0f, inner.y0 += 1.0f, inner.x1 -= 1.0f, inner.y1 -= 1.0f;
    std::string cover, cut, through;
    for (std::size_t j = i + 1; j < list.size() && cover.empty(); ++j) {
      cGameObject* later = list[j].object;
      // The text's own parts (a selection frame) belong to it.
      if (IsWithin(later, item.object)) continue;
      if (later->GetSortKey() >= kPointerSortKey) continue;
      if (!dynamic_cast<cModelVisual*>(later->GetVisual())) continue;
      const Rect over = ShownRect(list[j]);
      // A veil of the text's own window (the extras' lock cover) lets it show through; a
      // window that lets the one below show through it is not yet, or not wholly, there.
      if (later->GetEffectiveColor().a < 0.9f) {
        if (through.empty() && later->GetEffectiveColor().a > 0.01f && WindowOf(later) != WindowOf(item.object) &&
            over.Contains(inner))
          through = PathOf(later);
        continue;
      }
      if (over.Contains(inner)) cover = PathOf(later);
      else if (cut.empty() && over.Intersects(inner)) cut = PathOf(later);
    }
    const bool standsIn = !cover.empty() && std::any_of(standIns.begin(), standIns.end(), [&](const ScreenStandIn& s) {
      return path.rfind(s.below, 0) == 0 && path.rfind(s.over, 0) != 0 && cover.rfind(s.over, 0) == 0;
    });
    if (!cover.empty() && !standsIn) faults.push_back(name + ": covered by " + cover + ", drawn after it");
    else if (cover.empty() && !cut.empty()) faults.push_back(name + ": cut by the edge of " + cut + ", drawn after it");
    if (cover.empty() && !through.empty()) faults.push_back(name + ": shows through " + through + ", drawn after it");
  }
  // A label on an item's picture in the bar hides the item: the slot's count, another
  // text, or the item's name beside the pointer.
  const std::vector<Picture> pictures = InventoryPictures(list);
  for (const Picture& picture : pictures) {
    const Rect inner = Shrunk(picture.rect, 1.0f);
    for (const cRenderItem& item : list) {
      cTextVisual* visual = TextOf(item.object);
      const Rect text = visual ? TextRect(item, visual) : Rect();
      if (!visual || !text.Intersects(inner)) continue;
      char where[160];
      std::snprintf(where, sizeof where, " ((%.0f, %.0f)-(%.0f, %.0f) on (%.0f, %.0f)-(%.0f, %.0f))", text.x0, text.y0,
                    text.x1, text.y1, picture.rect.x0, picture.rect.y0, picture.rect.x1, picture.rect.y1);
      faults.push_back(PathOf(item.object) + " " + Quoted(visual) + ": stands on the picture of " +
                       PathOf(picture.item->object) + where);
    }
    cGamePanel* panel = gGame ? gGame->GetGamePanel() : nullptr;
    if (panel && panel->HasCursorLabel() && panel->IsVisibleInTree()) {
      if (ScreenRect(*picture.item, panel->GetCursorLabelBox()).Intersects(inner))
        faults.push_back("the item name at the pointer: stands on the picture of " + PathOf(picture.item->object));
    }
  }
  // The items-found window lays its labels out itself, without a width.
  if (cItemsFoundWindow* found = cItemsFoundWindow::Current()) {
    const auto& labels = found->GetLabels();
    const auto& names = found->GetItemNames();
    for (std::size_t k = 0; k < labels.size() && k < names.size(); ++k) {
      // The label's own text is not kept: its quads are one line exactly when their tops agree.
      const std::vector<Quad> quads = QuadsOf(*labels[k]);
      const bool oneLine = std::all_of(quads.begin(), quads.end(), [&](const Quad& q) { return q.top == quads.front().top; });
      if (!oneLine) faults.push_back("item_found label of " + names[k] + ": laid out over several lines");
    }
  }
  return faults;
}

std::vector<std::string> EdgeCutFaults() {
  std::vector<std::string> faults;
  for (const cRenderItem& item : cGameScene::Instance()->GetRenderList()) {
    const cGameObject* object = item.object;
    if (object->GetSortKey() >= kPointerSortKey || !dynamic_cast<cModelVisual*>(object->GetVisual())) continue;
    if (object->GetEffectiveColor().a <= 0.01f) continue;
    const Rect rect = BoundsRect(item);
    if (rect.x1 < rect.x0 || rect.x1 <= 0.0f || rect.y1 <= 0.0f || rect.x0 >= kScreenWidth || rect.y0 >= kScreenHeight)
      continue;
    if (rect.x1 - rect.x0 > kScreenWidth / 2 || rect.y1 - rect.y0 > kScreenHeight / 2) continue;
    const float x = (rect.x0 + rect.x1) * 0.5f, y = (rect.y0 + rect.y1) * 0.5f;
    if (x > 0.0f && y > 0.0f && x < kScreenWidth && y < kScreenHeight) continue;
    char where[128];
    std::snprintf(where, sizeof where, ": stands at (%.0f, %.0f)-(%.0f, %.0f), cut by the screen's edge", rect.x0,
                  rect.y0, rect.x1, rect.y1);
    faults.push_back(PathOf(object) + where);
  }
  return faults;
}

// A check box or a radio button is named by the text on its row that starts this close
// beside it, in screen units, as option lists are read.
constexpr float kBesideGap = 24.0f;

std::vector<std::string> UnlabelledControlFaults(const cGameObject* window) {
  std::vector<std::string> faults;
  const std::vector<cRenderItem>& list = cGameScene::Instance()->GetRenderList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const cGameObject* control = list[i].object;
    if (!dynamic_cast<const cButtonBase*>(control) || !IsWithin(control, window)) continue;
    if (control->GetEffectiveColor().a <= 0.01f || dynamic_cast<cTextVisual*>(control->GetVisual())) continue;
    const Rect rect = BoundsRect(list[i]);
    if (rect.x1 < rect.x0) continue;
    const float x = (rect.x0 + rect.x1) * 0.5f, y = (rect.y0 + rect.y1) * 0.5f;
    bool labelled = false;
    if (dynamic_cast<const cButtonCheck*>(control)) {
      for (const cRenderItem& item : list) {
        if (!IsWithin(item.object, window) || item.object->GetEffectiveColor().a <= 0.01f) continue;
        cTextVisual* text = TextOf(item.object);
        if (!text || text->GetText().empty()) continue;
        const Rect label = TextRect(item, text);
        labelled = label.y0 <= y && label.y1 >= y && label.x0 >= rect.x1 - 1.0f && label.x0 <= rect.x1 + kBesideGap;
        if (labelled) break;
      }
    }
    // A backdrop holding controls of its own (a page's rows) is named by them.
    for (std::size_t j = 0; j < list.size() && !labelled; ++j) {
      const cGameObject* part = list[j].object;
      if (j == i || !dynamic_cast<const cButtonBase*>(part) || part->GetEffectiveColor().a <= 0.01f) continue;
      const Rect inside = BoundsRect(list[j]);
      labelled = inside.x1 >= inside.x0 && rect.Contains(inside) && inside.x1 - inside.x0 < rect.x1 - rect.x0;
    }
    for (std::size_t j = i + 1; j < list.size() && !labelled; ++j) {
      const cGameObject* over = list[j].object;
      if (over->GetSortKey() >= kPointerSortKey || over->GetEffectiveColor().a <= 0.01f) continue;
      if (!dynamic_cast<cTextVisual*>(over->GetVisual()) && !dynamic_cast<cModelVisual*>(over->GetVisual())) continue;
      const cTextVisual* text = dynamic_cast<cTextVisual*>(over->GetVisual());
      if (text && text->GetText().empty()) continue;
      labelled = (text ? TextRect(list[j], const_cast<cTextVisual*>(text)) : BoundsRect(list[j])).Contains(x, y);
    }
    if (!labelled) faults.push_back(PathOf(control) + ": no text or picture says what it does");
  }
  return faults;
}

std::vector<std::string> CoveredThingFaults() {
  // A unit of rounding, and the blank rim a picture may have, cover nothing.
  constexpr float kRim = 8.0f;
  std::vector<std::string> faults;
  cGameLocation* location = gGame ? gGame->GetCurrentLocation() : nullptr;
  cGamePanel* panel = gGame ? gGame->GetGamePanel() : nullptr;
  if (!location || !panel) return faults;
  auto drawn = [](const cRenderItem& item, float least) {
    return dynamic_cast<cModelVisual*>(item.object->GetVisual()) && item.object->GetEffectiveColor().a > least;
  };
  const std::vector<cRenderItem>& list = cGameScene::Instance()->GetRenderList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const cRenderItem& thing = list[i];
    if (!IsWithin(thing.object, location) || !drawn(thing, 0.01f)) continue;
    if (thing.object->GetCollisionShape().localBounds.IsEmpty()) continue;
    // A backdrop or a close-up's shade lies under everything; the player aims at things.
    const Rect bounds = BoundsRect(thing);
    if ((bounds.x1 - bounds.x0) * (bounds.y1 - bounds.y0) >= 0.5f * kScreenWidth * kScreenHeight) continue;
    const Rect inner = Shrunk(bounds, kRim);
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      const cRenderItem& over = list[j];
      if (!IsWithin(over.object, panel) || !drawn(over, 0.9f) || over.object->GetSortKey() >= kPointerSortKey) continue;
      if (!BoundsRect(over).Intersects(inner)) continue;
      faults.push_back(PathOf(thing.object) + ": covered by " + PathOf(over.object) + ", drawn after it");
      break;
    }
  }
  return faults;
}

std::vector<std::string> BoardEdgeFaults(cGameObject* minigame) {
  // A unit of rounding at an edge covers nothing.
  constexpr float kRounding = 0.5f;
  std::vector<std::string> faults;
  cGameObject* board = minigame ? minigame->FindChildById(cNameId("board")) : nullptr;
  if (!board) return faults;
  const std::vector<cRenderItem>& list = cGameScene::Instance()->GetRenderList();
  auto at = std::find_if(list.begin(), list.end(), [&](const cRenderItem& item) { return item.object == board; });
  if (at == list.end()) return faults;
  const Rect frame = BoundsRect(*at);
  for (auto it = at + 1; it != list.end(); ++it) {
    const cGameObject* object = it->object;
    if (!IsWithin(object, minigame) || !dynamic_cast<cModelVisual*>(object->GetVisual())) continue;
    if (object->GetEffectiveColor().a <= 0.01f) continue;
    const Rect rect = Shrunk(BoundsRect(*it), kRounding);
    if (rect.x1 < rect.x0 || !rect.Intersects(frame) || frame.Contains(rect)) continue;
    char where[160];
    std::snprintf(where, sizeof where, ": (%.0f, %.0f)-(%.0f, %.0f) lies across the edge of the board (%.0f, %.0f)-(%.0f, %.0f)",
                  rect.x0, rect.y0, rect.x1, rect.y1, frame.x0, frame.y0, frame.x1, frame.y1);
    faults.push_back(PathOf(object) + where);
  }
  return faults;
}

std::vector<std::string> CoveredDialogueFaults() {
  // A unit of rounding, and the blank rim a picture may have, cover nothing.
  constexpr float kRim = 8.0f;
  std::vector<std::string> faults;
  // Half faded in (the cat's idles fade in) still stands on what it overlaps.
  auto drawn = [](const cRenderItem& item) {
    return dynamic_cast<cModelVisual*>(item.object->GetVisual()) && item.object->GetEffectiveColor().a > 0.01f &&
           item.object->GetSortKey() < kPointerSortKey;
  };
  const std::vector<cRenderItem>& list = cGameScene::Instance()->GetRenderList();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const cRenderItem& part = list[i];
    const cGameObject* window = WindowOf(part.object);
    if (!window || window->GetName().GetString().rfind("dialog_window_", 0) != 0) continue;
    Rect inner;
    if (cTextVisual* text = TextOf(part.object)) inner = Shrunk(TextRect(part, text), 1.0f);
    else if (dynamic_cast<cModelVisual*>(part.object->GetVisual()) && part.object->GetEffectiveColor().a > 0.01f)
      inner = Shrunk(BoundsRect(part), kRim);
    else
      continue;
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      const cRenderItem& over = list[j];
      if (IsWithin(over.object, window) || !drawn(over) || !BoundsRect(over).Intersects(inner)) continue;
      faults.push_back(PathOf(part.object) + ": covered by " + PathOf(over.object) + ", drawn after it");
      break;
    }
  }
  return faults;
}

namespace {

// The frame just drawn, and where a text stands in it.
struct TextPixels {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the text rectangle in pixels, rows from the top, ends excluded
  float pixelsPerUnit = 1.0f;
  std::array<int, 3> colour{};  // the text's own

  std::array<int, 3> At(int x, int y) const {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
  }
  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(a[c] - b[c]) > 24) return false;
  return true;
}

bool ReadTextPixels(cGameObject* object, TextPixels* out) {
  if (!object) return false;
  const std::vector<cRenderItem>& list = cGameScene::Instance()->GetRenderList();
  auto found = std::find_if(list.begin(), list.end(), [&](const cRenderItem& item) { return item.object == object; });
  cTextVisual* visual = found != list.end() ? TextOf(object) : nullptr;
  if (!visual) return false;
  std::uint32_t width = 0, height = 0;
  platform::Device* device = GetD3DDevice();
  if (!device || device->ReadRenderTarget(&out->pixels, &width, &height) != platform::kGfxOk) return false;
  out->width = static_cast<int>(width), out->height = static_cast<int>(height);
  const Rect rect = TextRect(*found, visual);
  const platform::Viewport& viewport = StoredViewport();
  out->pixelsPerUnit = static_cast<float>(viewport.width) / kScreenWidth;
  auto column = [&](float x) { return static_cast<int>(viewport.x + x / kScreenWidth * viewport.width); };
  auto row = [&](float y) { return static_cast<int>(viewport.y + (1.0f - y / kScreenHeight) * viewport.height); };
  out->x0 = std::max(column(rect.x0), 0), out->x1 = std::min(column(rect.x1), out->width);
  out->y0 = std::max(row(rect.y1), 0), out->y1 = std::min(row(rect.y0), out->height);
  const cColor colour = ColorMin(visual->GetTextColor(), object->GetEffectiveColor());
  out->colour = {static_cast<int>(colour.r * 255), static_cast<int>(colour.g * 255), static_cast<int>(colour.b * 255)};
  return true;
}

// The colour most pixels inside the text's rectangle have that are not the text's own.
std::array<int, 3> Backdrop(const TextPixels& frame) {
  std::map<std::array<int, 3>, int> counts;
  for (int y = frame.y0; y < frame.y1; ++y)
    for (int x = frame.x0; x < frame.x1; ++x)
      if (!Near(frame.At(x, y), frame.colour)) ++counts[frame.At(x, y)];
  auto most = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  return most != counts.end() ? most->first : frame.colour;
}

// Relative luminance of an sRGB colour, as the web's text guidelines weigh it.
double Luminance(const std::array<int, 3>& rgb) {
  double channel[3];
  for (int c = 0; c < 3; ++c) {
    const double v = rgb[c] / 255.0;
    channel[c] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  return 0.2126 * channel[0] + 0.7152 * channel[1] + 0.0722 * channel[2];
}

}  // namespace

bool TextSceneRect(cGameObject* object, float* x0, float* y0, float* x1, float* y1) {
  if (!object) return false;
  const std::vector<cRenderItem>& list = cGameScene::Instance()->GetRenderList();
  auto found = std::find_if(list.begin(), list.end(), [&](const cRenderItem& item) { return item.object == object; });
  cTextVisual* visual = found != list.end() ? TextOf(object) : nullptr;
  if (!visual) return false;
  const Rect rect = TextRect(*found, visual);
  *x0 = rect.x0, *y0 = rect.y0, *x1 = rect.x1, *y1 = rect.y1;
  return true;
}

int TextPixelCount(cGameObject* object) {
  TextPixels frame;
  if (!ReadTextPixels(object, &frame)) return 0;
  int count = 0;
  for (int y = frame.y0; y < frame.y1; ++y)
    for (int x = frame.x0; x < frame.x1; ++x) count += Near(frame.At(x, y), frame.colour);
  return count;
}

std::uint32_t ScreenPixel(float x, float y) { return ScreenPixels({{x, y}}).front(); }

int ColourDistance(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift : {16, 8, 0})
    most = std::max(most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return most;
}

std::vector<std::uint32_t> ScreenPixels(const std::vector<std::pair<float, float>>& points) {
  std::vector<std::uint32_t> colours(points.size(), 0);
  std::vector<std::uint32_t> pixels;
  std::uint32_t width = 0, height = 0;
  platform::Device* device = GetD3DDevice();
  if (!device || device->ReadRenderTarget(&pixels, &width, &height) != platform::kGfxOk) return colours;
  const platform::Viewport& viewport = StoredViewport();
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int column = static_cast<int>(viewport.x + points[i].first / kScreenWidth * viewport.width);
    const int row = static_cast<int>(viewport.y + (1.0f - points[i].second / kScreenHeight) * viewport.height);
    if (column < 0 || row < 0 || column >= static_cast<int>(width) || row >= static_cast<int>(height)) continue;
    colours[i] = pixels[static_cast<std::size_t>(row) * width + static_cast<std::size_t>(column)] & 0xFFFFFFu;
  }
  return colours;
}

double TextContrast(cGameObject* object) {
  TextPixels frame;
  if (!ReadTextPixels(object, &frame)) return 0.0;
  const double a = Luminance(frame.colour), b = Luminance(Backdrop(frame));
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

double TextClearance(cGameObject* object, float margin) {
  TextPixels frame;
  if (!ReadTextPixels(object, &frame)) return 0.0;
  const std::array<int, 3> backdrop = Backdrop(frame);
  const int band = static_cast<int>(margin * frame.pixelsPerUnit + 0.5f);
  int all = 0, clear = 0;
  for (int y = frame.y0 - band; y < frame.y1 + band; ++y) {
    for (int x = frame.x0 - band; x < frame.x1 + band; ++x) {
      const bool inside = x >= frame.x0 && x < frame.x1 && y >= frame.y0 && y < frame.y1;
      if (inside) continue;
      ++all;
      clear += frame.Inside(x, y) && Near(frame.At(x, y), backdrop);
    }
  }
  return all ? static_cast<double>(clear) / all : 0.0;
}
