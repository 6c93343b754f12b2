// Device contexts: creation, selected objects, saved states, colours and modes, capabilities.
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer_job.h"

namespace gdi {
namespace detail {

// A printer DC owns its page bitmap and the spare, so both go with it. Other kinds only release
// their bitmap, which lives on and can be selected into another DC.
DcObject::~DcObject() {
  if (kind == DcKind::Printer) {
    HandleTable::Instance().Remove(bitmap);  // the page belongs to the DC
    if (printer) HandleTable::Instance().Remove(printer->spare);
  } else if (BitmapObject* b = Find<BitmapObject>(bitmap)) {
    if (!b->stock) b->selectedInto = 0;
  }
}

namespace {

DcState DefaultState() {
  DcState s;
  s.pen = StockObject(BLACK_PEN);
  s.brush = StockObject(WHITE_BRUSH);
  s.font = StockObject(SYSTEM_FONT);
  return s;
}

// Swaps the bitmap of a memory DC and keeps selectedInto in step, so that a bitmap other than a
// stock one is held by one live DC at a time. Returns the previous handle, or 0 with nothing
// changed.
HGDIOBJ SelectBitmap(HDC hdc, DcObject* dc, HBITMAP handle) {
  if (dc->kind != DcKind::Memory) return 0;
  BitmapObject* bitmap = Find<BitmapObject>(handle);
  if (!bitmap) return 0;
  // Must come before the next test, which would refuse the bitmap because its selectedInto names
  // this very DC.
  if (handle == dc->bitmap) return handle;
  // A selectedInto that no longer resolves to a DC does not block the selection.
  if (!bitmap->stock && bitmap->selectedInto != 0 && FindDc(bitmap->selectedInto)) return 0;
  HBITMAP previous = dc->bitmap;
  if (BitmapObject* old = Find<BitmapObject>(previous)) {
    if (!old->stock) old->selectedInto = 0;
  }
  // Stock bitmaps are left unmarked because many DCs can hold the same one at once.
  if (!bitmap->stock) bitmap->selectedInto = hdc;
  dc->bitmap = handle;
  return previous;
}

}  // namespace

HDC NewDc(DcKind kind, int32_t dpiX, int32_t dpiY, int32_t technology) {
  auto dc = std::make_unique<DcObject>();
  dc->kind = kind;
  dc->dpiX = dpiX;
  dc->dpiY = dpiY;
  dc->technology = technology;
  dc->state = DefaultState();
  // Gives a new memory DC a bitmap from the start, so the first SelectObject of a bitmap has a
  // previous handle to return.
  if (kind == DcKind::Memory) dc->bitmap = StockBitmap();
  return HandleTable::Instance().Add(ObjectKind::Dc, std::move(dc));
}

}  // namespace detail

using namespace detail;

// Takes only resolution and technology from the given DC; colours, objects and modes start at
// their defaults. Without a DC the result is a 96 dpi raster display.
HDC CreateCompatibleDC(HDC hdc) {
  int32_t dpiX = 96, dpiY = 96, technology = DT_RASDISPLAY;
  if (hdc != 0) {
    DcObject* other = FindDc(hdc);
    if (!other) return 0;
    dpiX = other->dpiX;
    dpiY = other->dpiY;
    // The new DC draws on a bitmap even when its model records a metafile, so it must not report
    // itself as one.
    technology = other->technology == DT_METAFILE ? DT_RASDISPLAY : other->technology;
  }
  return NewDc(DcKind::Memory, dpiX, dpiY, technology);
}

BOOL DeleteDC(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  // AbortDoc is given the handle, so it has to run while the handle still resolves, before Remove.
  if (dc->printer && dc->printer->inDocument) AbortDoc(hdc);
  return HandleTable::Instance().Remove(hdc) ? 1 : 0;
}

// The handle's kind is found by trying each object type in turn; one that matches none returns 0.
// Pens, brushes and fonts change the state even while recording, so later queries on the DC see
// them.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  DcState& s = dc->state;
  HGDIOBJ previous = 0;
  if (PenObject* pen = Find<PenObject>(object)) {
    if (IsRecording(dc)) {
      // The recording keeps the pen's description rather than its handle and refers to it by
      // index: the first pen selected is 0, the next 1. Fonts work the same way.
      dc->recording->pens.push_back(pen->pen);
      Record(dc, MetaOp::SelectPen, {}, uint32_t(dc->recording->pens.size() - 1));
    }
    previous = s.pen;
    s.pen = object;
  } else if (BrushObject* brush = Find<BrushObject>(object)) {
    if (IsRecording(dc)) {
      Record(dc, MetaOp::SelectBrush, {}, RecordedBrush(dc, brush->brush));
    }
    previous = s.brush;
    s.brush = object;
  } else if (FontObject* font = Find<FontObject>(object)) {
    if (IsRecording(dc)) {
      dc->recording->fonts.push_back(font->font);
      Record(dc, MetaOp::SelectFont, {}, uint32_t(dc->recording->fonts.size() - 1));
    }
    previous = s.font;
    s.font = object;
  } else if (Find<BitmapObject>(object)) {
    // Bitmaps are not part of DcState and are not recorded here.
    return SelectBitmap(hdc, dc, object);
  }
  return previous;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT objectType) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  switch (objectType) {
    case OBJ_PEN: return dc->state.pen;
    case OBJ_BRUSH: return dc->state.brush;
    case OBJ_FONT: return dc->state.font;
    case OBJ_BITMAP: return dc->bitmap;
    default: return 0;
  }
}

int32_t SaveDC(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  // The depth limit is tested before recording, so a refused save leaves no record without a
  // matching saved state.
  if (!dc || dc->saved.size() >= 4096) return 0;
  RecordIfMetafile(dc, MetaOp::SaveDC, {});
  dc->saved.push_back(dc->state);
  // The depth after the push is the level to hand to RestoreDC; the first save returns 1.
  return int32_t(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int32_t savedLevel) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  const int64_t depth = int64_t(dc->saved.size());
  // Negative levels count back from the newest save: with three saved, -1 means level 3 and -3
  // means level 1. Positive ones are absolute.
  const int64_t level = savedLevel < 0 ? depth + 1 + savedLevel : savedLevel;
  if (savedLevel == 0 || level < 1 || level > depth) return 0;
  // Recorded relative, so that playback restores the level the recording saved.
  RecordIfMetafile(dc, MetaOp::RestoreDC, {int32_t(level - depth - 1)});
  // Copied before the resize destroys it. Restoring level 2 of 3 takes saved[1] and leaves one
  // entry, so levels 2 and 3 are both gone. The selected bitmap is outside the state and stays.
  dc->state = dc->saved[size_t(level - 1)];
  dc->saved.resize(size_t(level - 1));
  return 1;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  // The top byte is dropped from the recorded and the stored colour alike, so playback sets the
  // value used here.
  RecordIfMetafile(dc, MetaOp::SetTextColor, {int32_t(color & 0xFFFFFF)});
  COLORREF previous = dc->state.textColor;
  dc->state.textColor = color & 0xFFFFFF;
  return previous;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return CLR_INVALID;
  RecordIfMetafile(dc, MetaOp::SetBkColor, {int32_t(color & 0xFFFFFF)});
  COLORREF previous = dc->state.bkColor;
  dc->state.bkColor = color & 0xFFFFFF;
  return previous;
}

int32_t SetBkMode(HDC hdc, int32_t mode) {
  DcObject* dc = FindDc(hdc);
  // An unknown mode is refused before it can reach the recording.
  if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  RecordIfMetafile(dc, MetaOp::SetBkMode, {mode});
  int32_t previous = dc->state.bkMode;
  dc->state.bkMode = mode;
  return previous;
}

COLORREF GetTextColor(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.textColor : CLR_INVALID;
}
int32_t GetBkMode(HDC hdc) {
  DcObject* dc = FindDc(hdc);
  return dc ? dc->state.bkMode : 0;
}

UINT SetTextAlign(HDC hdc, UINT align) {
  DcObject* dc = FindDc(hdc);
  // Failure is GDI_ERROR rather than 0, since 0 is a valid alignment (left and top).
  if (!dc) return GDI_ERROR;
  RecordIfMetafile(dc, MetaOp::SetTextAlign, {int32_t(align)});
  UINT previous = dc->state.textAlign;
  dc->state.textAlign = align;
  return previous;
}

int32_t GetDeviceCaps(HDC hdc, int32_t index) {
  DcObject* dc = FindDc(hdc);
  if (!dc) return 0;
  // These defaults stand for a DC without a surface: no size, one bit. A printer replaces the size
  // but keeps the single bit.
  int32_t width = 0, height = 0, bits = 1;
  if (dc->kind == DcKind::Printer) {
    width = dc->device.printableWidth;
    height = dc->device.printableHeight;
  } else if (BitmapObject* b = Surface(dc)) {
    width = b->width;
    height = b->height;
    bits = b->bitsPerPixel;
  }
  if (dc->kind == DcKind::Metafile) bits = 32;
  switch (index) {
    case TECHNOLOGY: return dc->technology;
    // Millimetres, from 25.4 to the inch in whole numbers and rounded down: 832 pixels at 203 dpi
    // give 211328 / 2030 = 104. The 64-bit product cannot overflow, and an unset resolution gives
    // 0 instead of a division by zero.
    case HORZSIZE: return dc->dpiX > 0 ? int32_t(int64_t(width) * 254 / (int64_t(dc->dpiX) * 10)) : 0;
    case VERTSIZE: return dc->dpiY > 0 ? int32_t(int64_t(height) * 254 / (int64_t(dc->dpiY) * 10)) : 0;
    case HORZRES: return width;
    case VERTRES: return height;
    case BITSPIXEL: return bits;
    case PLANES: return 1;
    case LOGPIXELSX: return dc->dpiX;
    case LOGPIXELSY: return dc->dpiY;
    case PHYSICALWIDTH: return dc->kind == DcKind::Printer ? dc->device.pageWidth : 0;
    case PHYSICALHEIGHT: return dc->kind == DcKind::Printer ? dc->device.pageHeight : 0;
    case PHYSICALOFFSETX: return dc->kind == DcKind::Printer ? dc->device.offsetX : 0;
    case PHYSICALOFFSETY: return dc->kind == DcKind::Printer ? dc->device.offsetY : 0;
    default: return 0;
  }
}

}  // namespace gdi
