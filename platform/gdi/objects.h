// The objects behind the handles, and the device context state they are drawn with.
#pragma once

#include <memory>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/gdi/handle_table.h"

namespace gdi::detail {

struct BitmapObject : Object {
  static constexpr ObjectKind kKind = ObjectKind::Bitmap;
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 1;  // 1, 24 or 32; colour pixels are stored blue, green, red (, unused)
  int32_t stride = 0;        // bytes per row, a multiple of 4
  std::vector<uint8_t> bits;  // top row first
  HDC selectedInto = 0;       // a bitmap is selected into one device context at a time

  uint8_t* Row(int32_t y) { return bits.data() + size_t(y) * size_t(stride); }
  const uint8_t* Row(int32_t y) const { return bits.data() + size_t(y) * size_t(stride); }
};

struct PenObject : Object {
  static constexpr ObjectKind kKind = ObjectKind::Pen;
  LOGPEN pen;
};

struct BrushObject : Object {
  static constexpr ObjectKind kKind = ObjectKind::Brush;
  LOGBRUSH brush;
};

struct FontObject : Object {
  static constexpr ObjectKind kKind = ObjectKind::Font;
  LOGFONTW font;
};

struct MetafileData;

struct MetafileObject : Object {
  static constexpr ObjectKind kKind = ObjectKind::Metafile;
  std::shared_ptr<const MetafileData> data;
};

// Everything SaveDC keeps.
struct DcState {
  int32_t mapMode = MM_TEXT;
  POINT windowOrg;
  SIZE windowExt{1, 1};
  POINT viewportOrg;
  SIZE viewportExt{1, 1};
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int32_t bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  POINT currentPosition;
  HPEN pen = 0;
  HBRUSH brush = 0;
  HFONT font = 0;
  // Device pixels outside it are never painted by fills, blits, pixels and text.
  RECT clip{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
};

enum class DcKind { Memory, Printer, Metafile };

struct PrinterJob;

struct DcObject : Object {
  static constexpr ObjectKind kKind = ObjectKind::Dc;
  ~DcObject() override;

  DcKind kind = DcKind::Memory;
  int32_t dpiX = 96;
  int32_t dpiY = 96;
  int32_t technology = DT_RASDISPLAY;
  HBITMAP bitmap = 0;  // the drawing surface (memory DC: selected; printer DC: the page)
  DcState state;
  std::vector<DcState> saved;
  PrinterDeviceDesc device;                    // printer DCs: the page set-up
  std::unique_ptr<PrinterJob> printer;         // printer DCs only
  std::shared_ptr<MetafileData> recording;     // metafile DCs only
};

// Stock objects and defaults (stock.cpp).
HGDIOBJ StockObject(int32_t index);
HBITMAP StockBitmap();  // the 1 x 1 monochrome bitmap a new memory DC starts with

// Objects in effect on a DC, with the stock defaults standing in for deleted ones.
LOGPEN EffectivePen(const DcState& state);
LOGBRUSH EffectiveBrush(const DcState& state);
LOGFONTW EffectiveFont(const DcState& state);

// The DC's surface bitmap, or nullptr (no page, metafile DC).
BitmapObject* Surface(DcObject* dc);
// The DC when the handle is live.
inline DcObject* FindDc(HDC hdc) { return Find<DcObject>(hdc); }

HDC NewDc(DcKind kind, int32_t dpiX, int32_t dpiY, int32_t technology);

// Creates a bitmap object (bits white for 1 bit, black for colour); 0 on bad arguments.
HBITMAP NewBitmap(int32_t width, int32_t height, int32_t bitsPerPixel);
inline int32_t StrideFor(int32_t width, int32_t bitsPerPixel) {
  return int32_t(((int64_t(width) * bitsPerPixel + 31) / 32) * 4);
}

}  // namespace gdi::detail
