// Pens, brushes and the object calls common to every kind.
#include <cstring>

#include "platform/gdi/font_cache.h"
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/objects.h"

namespace gdi {

using namespace detail;

HPEN CreatePen(int32_t style, int32_t width, COLORREF color) {
  // Other styles yield 0 rather than a substitute pen; a negative width, by contrast, is accepted
  // as 0.
  if (style != PS_SOLID && style != PS_NULL && style != PS_INSIDEFRAME) return 0;
  if (width < 0) width = 0;
  auto pen = std::make_unique<PenObject>();
  pen->pen.lopnStyle = UINT(style);
  pen->pen.lopnWidth = POINT{width, 0};
  // Just the low 24 bits are kept, so 0xFF112233 is stored, and later reported by GetObjectW, as
  // 0x112233.
  pen->pen.lopnColor = color & 0xFFFFFF;
  return HandleTable::Instance().Add(ObjectKind::Pen, std::move(pen));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) return 0;
  auto object = std::make_unique<BrushObject>();
  // The caller's struct is copied, then normalised: the top colour byte and the hatch value are
  // dropped, so whatever the caller left there never reaches the table.
  object->brush = *brush;
  object->brush.lbColor &= 0xFFFFFF;
  object->brush.lbHatch = 0;
  return HandleTable::Instance().Add(ObjectKind::Brush, std::move(object));
}

// lbHatch can stay unset here because CreateBrushIndirect overwrites it in its copy.
HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH brush;
  brush.lbStyle = BS_SOLID;
  brush.lbColor = color;
  return CreateBrushIndirect(&brush);
}

BOOL DeleteObject(HGDIOBJ handle) {
  HandleTable& table = HandleTable::Instance();
  ObjectKind kind = table.KindOf(handle);
  // DCs and metafiles are refused here and have their own release calls. A stale handle has kind
  // None and ends here too, so the Find below cannot return null.
  if (kind != ObjectKind::Bitmap && kind != ObjectKind::Pen && kind != ObjectKind::Brush && kind != ObjectKind::Font) {
    return 0;
  }
  Object* object = table.Find(handle, kind);
  if (object->stock) return 0;
  // A bitmap in use as a DC's surface stays until it is selected out.
  if (kind == ObjectKind::Bitmap && static_cast<BitmapObject*>(object)->selectedInto != 0) return 0;
  const bool font = kind == ObjectKind::Font;
  // Copied by value because Remove destroys the font object, while the description is still needed
  // afterwards to release the font. Pens, brushes and fonts still selected into a DC are not held
  // back; the Effective functions fall back to stock defaults for them.
  const LOGFONTW description = font ? static_cast<FontObject*>(object)->font : LOGFONTW{};
  if (!table.Remove(handle)) return 0;
  if (font) detail::ReleaseLogicalFont(description);
  return 1;
}

UINT GetObjectType(HGDIOBJ handle) {
  switch (HandleTable::Instance().KindOf(handle)) {
    case ObjectKind::Bitmap: return OBJ_BITMAP;
    case ObjectKind::Pen: return OBJ_PEN;
    case ObjectKind::Brush: return OBJ_BRUSH;
    case ObjectKind::Font: return OBJ_FONT;
    case ObjectKind::Metafile: return OBJ_METAFILE;
    // KindOf has just found the handle live, so the DC is dereferenced without a null check.
    // Printer DCs are the ones left for OBJ_DC.
    case ObjectKind::Dc: {
      DcObject* dc = FindDc(handle);
      if (dc->kind == DcKind::Memory) return OBJ_MEMDC;
      if (dc->kind == DcKind::Metafile) return OBJ_METADC;
      return OBJ_DC;
    }
    case ObjectKind::None: return 0;
  }
  return 0;
}

namespace {

// Copies the whole struct or nothing: a short buffer gets 0 and stays untouched. A null out is
// tested first, so a size query works with any size that reaches here, even 0.
template <class T>
int32_t CopyOut(const T& value, int32_t size, void* out) {
  if (!out) return int32_t(sizeof(T));  // asks for the size
  if (size < int32_t(sizeof(T))) return 0;
  std::memcpy(out, &value, sizeof(T));
  return int32_t(sizeof(T));
}

}  // namespace

// Find gives null for a handle of another kind, so at most one branch applies; DCs, metafiles and
// stale handles fall through to 0. A negative size fails even when out is null.
int32_t GetObjectW(HGDIOBJ handle, int32_t size, void* out) {
  if (size < 0) return 0;
  if (BitmapObject* b = Find<BitmapObject>(handle)) {
    BITMAP bm;
    bm.bmType = 0;
    bm.bmWidth = b->width;
    bm.bmHeight = b->height;
    bm.bmWidthBytes = b->stride;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = uint16_t(b->bitsPerPixel);
    bm.bmBits = nullptr;  // device-dependent bitmaps do not expose their bits this way
    return CopyOut(bm, size, out);
  }
  if (PenObject* p = Find<PenObject>(handle)) return CopyOut(p->pen, size, out);
  if (BrushObject* b = Find<BrushObject>(handle)) return CopyOut(b->brush, size, out);
  if (FontObject* f = Find<FontObject>(handle)) return CopyOut(f->font, size, out);
  return 0;
}

// Corners are stored as given, without ordering them.
BOOL SetRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  if (!rect) return 0;
  *rect = RECT{left, top, right, bottom};
  return 1;
}

}  // namespace gdi
