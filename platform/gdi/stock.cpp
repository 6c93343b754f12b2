// Stock objects: created on first use, never deleted.
#include <array>

#include "platform/gdi/objects.h"

namespace gdi {
namespace detail {
namespace {

// Builds predefined pens, brushes, fonts and a 1 x 1 bitmap on demand and hands out the same
// handle on later requests. StockObject looks in its per-index cache, and on a miss has MakeStock
// build the object and registers it in the handle table. The Effective functions turn a DcState's
// handles into drawing attributes, falling back to stock objects when a handle doesn't resolve.
constexpr int32_t kStockCount = 18;

LOGFONTW StockFontDescription(int32_t index) {
  LOGFONTW f;
  const char16_t* face = u"DejaVu Sans";
  if (index == SYSTEM_FONT) {
    f.lfHeight = 16;
    f.lfWeight = FW_BOLD;
  } else {
    // A negative height asks for the character height, a positive one, as for SYSTEM_FONT, for the
    // cell height.
    f.lfHeight = -11;
    f.lfWeight = FW_NORMAL;
    face = u"Liberation Sans";
  }
  for (int i = 0; face[i] && i < 31; ++i) f.lfFaceName[i] = face[i];
  return f;
}

std::unique_ptr<Object> MakeStock(int32_t index) {
  auto brush = [](UINT style, COLORREF color) {
    auto b = std::make_unique<BrushObject>();
    b->brush.lbStyle = style;
    b->brush.lbColor = color;
    return b;
  };
  auto pen = [](UINT style, COLORREF color) {
    auto p = std::make_unique<PenObject>();
    p->pen.lopnStyle = style;
    p->pen.lopnWidth = POINT{0, 0};
    p->pen.lopnColor = color;
    return p;
  };
  switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      auto f = std::make_unique<FontObject>();
      f->font = StockFontDescription(index);
      return f;
    }
    default: return nullptr;
  }
}

// Called after MakeStock has succeeded, so the final return sees just the two font indices;
// unsupported indices never get this far.
ObjectKind KindOfStock(int32_t index) {
  if (index >= WHITE_BRUSH && index <= NULL_BRUSH) return ObjectKind::Brush;
  if (index >= WHITE_PEN && index <= NULL_PEN) return ObjectKind::Pen;
  return ObjectKind::Font;
}

}  // namespace

HGDIOBJ StockObject(int32_t index) {
  static std::array<HGDIOBJ, kStockCount> handles{};
  if (index < 0 || index >= kStockCount) return 0;
  if (handles[size_t(index)] == 0) {
    std::unique_ptr<Object> object = MakeStock(index);
    // An index in range but without a case in MakeStock leaves its slot at 0, so each later
    // request tries again and also gets 0.
    if (!object) return 0;
    // Marked before the move, which leaves this pointer empty.
    object->stock = true;
    handles[size_t(index)] = HandleTable::Instance().Add(KindOfStock(index), std::move(object));
  }
  return handles[size_t(index)];
}

HBITMAP StockBitmap() {
  static HBITMAP handle = 0;
  if (handle == 0) {
    handle = NewBitmap(1, 1, 1);
    if (BitmapObject* b = Find<BitmapObject>(handle)) b->stock = true;
  }
  return handle;
}

// Returns a copy of the pen. The fallback can be dereferenced unchecked because BLACK_PEN has a
// case in MakeStock.
LOGPEN EffectivePen(const DcState& state) {
  if (PenObject* p = Find<PenObject>(state.pen)) return p->pen;
  return Find<PenObject>(StockObject(BLACK_PEN))->pen;
}

LOGBRUSH EffectiveBrush(const DcState& state) {
  if (BrushObject* b = Find<BrushObject>(state.brush)) return b->brush;
  return Find<BrushObject>(StockObject(WHITE_BRUSH))->brush;
}

LOGFONTW EffectiveFont(const DcState& state) {
  if (FontObject* f = Find<FontObject>(state.font)) return f->font;
  return Find<FontObject>(StockObject(SYSTEM_FONT))->font;
}

}  // namespace detail

HGDIOBJ GetStockObject(int32_t index) { return detail::StockObject(index); }

}  // namespace gdi
