// Raster graphics layer: a small GDI-like API over one-bit and colour bitmaps.
//
// Every object is a 32-bit handle value from one handle table; a stale or foreign
// handle is recognised and never dereferenced. Names and semantics follow the desktop
// graphics interface the drawing code was written for, so that the drawing code reads
// the same; only what the label library and the bar code engines use is here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace gdi {

using BOOL = int32_t;
using UINT = uint32_t;
using DWORD = uint32_t;
using COLORREF = uint32_t;  // 0x00BBGGRR

using HGDIOBJ = uint32_t;  // 0 is "no object"
using HDC = uint32_t;
using HBITMAP = uint32_t;
using HPEN = uint32_t;
using HBRUSH = uint32_t;
using HFONT = uint32_t;
using HMETAFILE = uint32_t;

constexpr COLORREF RGB(uint8_t r, uint8_t g, uint8_t b) {
  return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr uint8_t GetRValue(COLORREF c) { return uint8_t(c); }
constexpr uint8_t GetGValue(COLORREF c) { return uint8_t(c >> 8); }
constexpr uint8_t GetBValue(COLORREF c) { return uint8_t(c >> 16); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

struct POINT {
  int32_t x = 0, y = 0;
};
struct SIZE {
  int32_t cx = 0, cy = 0;
};
// Right and bottom edges are excluded.
struct RECT {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// ---- Bitmaps -------------------------------------------------------------------------

// GetObject description of a bitmap. Rows are padded to 32 bits (bmWidthBytes).
struct BITMAP {
  int32_t bmType = 0;
  int32_t bmWidth = 0;
  int32_t bmHeight = 0;
  int32_t bmWidthBytes = 0;
  uint16_t bmPlanes = 1;
  uint16_t bmBitsPixel = 1;
  void* bmBits = nullptr;
};

#pragma pack(push, 1)
struct BITMAPINFOHEADER {  // 40 bytes, as stored in a packed device-independent bitmap
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // positive: bottom-up rows; negative: top-down
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;  // BI_RGB only
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
struct RGBQUAD {
  uint8_t rgbBlue = 0, rgbGreen = 0, rgbRed = 0, rgbReserved = 0;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[256];  // room for the largest colour table we use
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

constexpr UINT BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

// Monochrome bitmaps: 1 bit per pixel, bit 1 = white, bit 0 = black, most significant
// bit leftmost. bits (may be null: then white for 1-bit, black for colour, like the
// original) are rows of ((width * bpp + 15) / 16) * 2 bytes, top row first.
// Supported bpp: 1, 24, 32.
HBITMAP CreateBitmap(int32_t width, int32_t height, UINT planes, UINT bitsPerPixel, const void* bits);

// Reads the bitmap's rows into a device-independent layout (rows padded to 32 bits,
// bottom-up unless biHeight < 0). With bits == nullptr only fills in the header
// (and the colour table for 1 bit). Returns the number of lines copied, 0 on failure.
int32_t GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
                  UINT usage);
int32_t SetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, const void* bits,
                  const BITMAPINFO* info, UINT usage);
// Paints a device-independent bitmap scaled into a destination rectangle (nearest sample).
int32_t StretchDIBits(HDC hdc, int32_t xDest, int32_t yDest, int32_t destWidth, int32_t destHeight, int32_t xSrc,
                      int32_t ySrc, int32_t srcWidth, int32_t srcHeight, const void* bits, const BITMAPINFO* info,
                      UINT usage, DWORD rop);

// Direct access to a bitmap's pixels for fast paths (our own, not a desktop call).
// Rows are top-down with stride bytes each, padded to 32 bits.
struct BitmapData {
  int32_t width = 0;
  int32_t height = 0;
  int32_t bitsPerPixel = 0;
  int32_t stride = 0;
  uint8_t* bits = nullptr;
};
bool GetBitmapData(HBITMAP bitmap, BitmapData* out);

// Quarter turns counter-clockwise (1, 2 or 3) into a new bitmap of the same format.
HBITMAP RotateBitmapQuarterTurns(HBITMAP bitmap, int32_t quarterTurns);

// Packed device-independent bitmap: header, colour table, rows padded to 32 bits, bottom-up.
std::unique_ptr<uint8_t[]> BitmapToPackedDib(HBITMAP bitmap, size_t* size);
HBITMAP PackedDibToBitmap(const uint8_t* dib, size_t size);

// One-bit (or 24-bit) PNG with the resolution in pHYs, into path (truncated, never
// through a link). Returns false on failure, with errno naming it. A writer of many
// pages keeps a PngWriter (png_writer.h) instead.
bool WriteBitmapPng(HBITMAP bitmap, const std::string& path, int32_t dpiX, int32_t dpiY);

// ---- Device contexts -----------------------------------------------------------------

// A memory DC; compatible with hdc (0 = the screen at 96 dpi): it inherits the
// resolution of hdc, so a memory DC of a printer DC reports the printer's LOGPIXELS.
// It starts with a 1 x 1 monochrome bitmap selected.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);

// Pages of a printer DC go to a sink, which the spooler layer provides.
struct PrinterPageSink {
  virtual ~PrinterPageSink() = default;
  virtual int32_t StartDoc(const std::u16string& documentName) = 0;  // > 0 job id, <= 0 failure
  virtual int32_t StartPage() = 0;                                   // > 0 success
  virtual int32_t EndPage(HBITMAP page, int32_t dpiX, int32_t dpiY) = 0;
  virtual int32_t EndDoc() = 0;
  virtual int32_t AbortDoc() = 0;
};
struct PrinterDeviceDesc {
  int32_t dpiX = 300, dpiY = 300;
  int32_t pageWidth = 0, pageHeight = 0;  // physical page in dots
  int32_t offsetX = 0, offsetY = 0;       // printable area's offset on the page in dots
  int32_t printableWidth = 0, printableHeight = 0;
};
HDC CreatePrinterDC(const PrinterDeviceDesc& desc, std::shared_ptr<PrinterPageSink> sink);
// Changes the page set-up of a printer DC between pages. Returns hdc, 0 on failure.
HDC ResetPrinterDC(HDC hdc, const PrinterDeviceDesc& desc);

struct DOCINFOW {
  int32_t cbSize = sizeof(DOCINFOW);
  const char16_t* lpszDocName = nullptr;
  const char16_t* lpszOutput = nullptr;
  const char16_t* lpszDatatype = nullptr;
  DWORD fwType = 0;
};
int32_t StartDocW(HDC hdc, const DOCINFOW* info);  // > 0 success
int32_t StartPage(HDC hdc);
int32_t EndPage(HDC hdc);
int32_t EndDoc(HDC hdc);
int32_t AbortDoc(HDC hdc);

// GetDeviceCaps indices.
constexpr int32_t TECHNOLOGY = 2;
constexpr int32_t HORZSIZE = 4;  // mm
constexpr int32_t VERTSIZE = 6;
constexpr int32_t HORZRES = 8;  // printable pixels
constexpr int32_t VERTRES = 10;
constexpr int32_t BITSPIXEL = 12;
constexpr int32_t PLANES = 14;
constexpr int32_t LOGPIXELSX = 88;
constexpr int32_t LOGPIXELSY = 90;
constexpr int32_t PHYSICALWIDTH = 110;
constexpr int32_t PHYSICALHEIGHT = 111;
constexpr int32_t PHYSICALOFFSETX = 112;
constexpr int32_t PHYSICALOFFSETY = 113;
constexpr int32_t DT_RASDISPLAY = 1;
constexpr int32_t DT_RASPRINTER = 2;
constexpr int32_t DT_METAFILE = 5;
int32_t GetDeviceCaps(HDC hdc, int32_t index);

int32_t SaveDC(HDC hdc);                      // returns the saved level (> 0), 0 on failure
BOOL RestoreDC(HDC hdc, int32_t savedLevel);  // negative: relative (-1 = the last saved)

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);  // returns the previous object of that kind, 0 on failure
BOOL DeleteObject(HGDIOBJ object);              // 0 for stale, foreign or stock handles
HGDIOBJ GetCurrentObject(HDC hdc, UINT objectType);
// Copies the object's description (BITMAP, LOGPEN, LOGBRUSH, LOGFONTW); returns bytes written, 0 on failure.
int32_t GetObjectW(HGDIOBJ object, int32_t size, void* out);

constexpr UINT OBJ_PEN = 1;
constexpr UINT OBJ_BRUSH = 2;
constexpr UINT OBJ_DC = 3;
constexpr UINT OBJ_FONT = 6;
constexpr UINT OBJ_BITMAP = 7;
constexpr UINT OBJ_MEMDC = 10;
constexpr UINT OBJ_METADC = 4;
constexpr UINT OBJ_METAFILE = 9;
UINT GetObjectType(HGDIOBJ object);  // 0 when not a live object

// ---- Mapping -------------------------------------------------------------------------

constexpr int32_t MM_TEXT = 1;
constexpr int32_t MM_ANISOTROPIC = 8;
int32_t SetMapMode(HDC hdc, int32_t mode);  // previous mode, 0 on failure
int32_t GetMapMode(HDC hdc);
BOOL SetWindowOrgEx(HDC hdc, int32_t x, int32_t y, POINT* previous);
BOOL SetWindowExtEx(HDC hdc, int32_t x, int32_t y, SIZE* previous);  // ignored under MM_TEXT
BOOL SetViewportOrgEx(HDC hdc, int32_t x, int32_t y, POINT* previous);
BOOL SetViewportExtEx(HDC hdc, int32_t x, int32_t y, SIZE* previous);
BOOL LPtoDP(HDC hdc, POINT* points, int32_t count);

// Narrows the DC's clip to the rectangle (logical units, through the current mapping):
// fills, blits, StretchDIBits, SetPixel and text paint nothing outside it from then on
// (lines and shapes do not take it). SaveDC and RestoreDC keep and bring back the clip.
// Returns NULLREGION when nothing is left, SIMPLEREGION otherwise, 0 for a bad or a
// metafile DC.
constexpr int32_t NULLREGION = 1;
constexpr int32_t SIMPLEREGION = 2;
int32_t IntersectClipRect(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL DPtoLP(HDC hdc, POINT* points, int32_t count);

// ---- Colours and modes ---------------------------------------------------------------

constexpr int32_t TRANSPARENT = 1;
constexpr int32_t OPAQUE = 2;
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int32_t SetBkMode(HDC hdc, int32_t mode);
COLORREF GetTextColor(HDC hdc);
int32_t GetBkMode(HDC hdc);

// ---- Pens, brushes, stock objects ----------------------------------------------------

constexpr int32_t PS_SOLID = 0;
constexpr int32_t PS_NULL = 5;
constexpr int32_t PS_INSIDEFRAME = 6;
struct LOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth;
  COLORREF lopnColor = 0;
};
HPEN CreatePen(int32_t style, int32_t width, COLORREF color);

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;
struct LOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  uintptr_t lbHatch = 0;
};
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

constexpr int32_t WHITE_BRUSH = 0;
constexpr int32_t LTGRAY_BRUSH = 1;
constexpr int32_t GRAY_BRUSH = 2;
constexpr int32_t DKGRAY_BRUSH = 3;
constexpr int32_t BLACK_BRUSH = 4;
constexpr int32_t NULL_BRUSH = 5;
constexpr int32_t HOLLOW_BRUSH = NULL_BRUSH;
constexpr int32_t WHITE_PEN = 6;
constexpr int32_t BLACK_PEN = 7;
constexpr int32_t NULL_PEN = 8;
constexpr int32_t SYSTEM_FONT = 13;
constexpr int32_t DEFAULT_GUI_FONT = 17;
HGDIOBJ GetStockObject(int32_t index);

// ---- Drawing -------------------------------------------------------------------------

// Raster operations.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Rectangles in logical units, through the DC's mapping; both ends clipped to the bitmaps.
BOOL PatBlt(HDC hdc, int32_t x, int32_t y, int32_t width, int32_t height, DWORD rop);
// PatBlt(left, top, right - left, bottom - top, rop) for each rectangle in turn, in one call
// (and one metafile record); 0 on a bad DC or list.
BOOL PatBltRects(HDC hdc, const RECT* rects, int32_t count, DWORD rop);
BOOL BitBlt(HDC dest, int32_t x, int32_t y, int32_t width, int32_t height, HDC src, int32_t xSrc, int32_t ySrc,
            DWORD rop);
int32_t FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL Rectangle(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL Ellipse(HDC hdc, int32_t left, int32_t top, int32_t right, int32_t bottom);
BOOL Polygon(HDC hdc, const POINT* points, int32_t count);
// The polygon shape (points relative to an origin) filled and outlined at each origin, as
// Polygon would, in one call and one metafile record. The shape goes through the mapping's
// scale only and each origin through the whole mapping, so every copy lands on whole dots
// and all copies cover the same pixels; under a mapping by whole dots a copy equals Polygon
// of its points. 0 on a bad DC, null lists, fewer than 2 or over 2^20 shape points, or a
// negative or over 2^20 origin count.
BOOL PolygonCopies(HDC hdc, const POINT* shape, int32_t shapeCount, const POINT* origins, int32_t originCount);
BOOL MoveToEx(HDC hdc, int32_t x, int32_t y, POINT* previous);
BOOL LineTo(HDC hdc, int32_t x, int32_t y);  // the end point itself is not painted (one-dot pens)
COLORREF SetPixel(HDC hdc, int32_t x, int32_t y, COLORREF color);
COLORREF GetPixel(HDC hdc, int32_t x, int32_t y);

BOOL SetRect(RECT* rect, int32_t left, int32_t top, int32_t right, int32_t bottom);

// ---- Metafiles -----------------------------------------------------------------------

// A recording DC (file must be null: memory only). Records the drawing calls in logical
// units, including the mapping calls made on it; playback runs them through the target
// DC's current mapping, so the caller's viewport places and scales the recording.
HDC CreateMetaFileW(const char16_t* file);
HMETAFILE CloseMetaFile(HDC metafileDC);
BOOL PlayMetaFile(HDC hdc, HMETAFILE metafile);
BOOL DeleteMetaFile(HMETAFILE metafile);

// ---- Fonts and text ------------------------------------------------------------------

struct LOGFONTW {
  int32_t lfHeight = 0;  // > 0: character cell height; < 0: character height (em); logical units
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;  // tenths of a degree, counter-clockwise
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;  // 400 normal, 700 bold
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char16_t lfFaceName[32] = {};
};
constexpr int32_t FW_NORMAL = 400;
constexpr int32_t FW_BOLD = 700;
constexpr uint8_t ANSI_CHARSET = 0;
constexpr uint8_t DEFAULT_CHARSET = 1;
constexpr uint8_t CLIP_LH_ANGLES = 0x10;
constexpr uint8_t CLIP_STROKE_PRECIS = 0x02;

// Face names resolve through fontconfig (aliases such as Arial -> Liberation Sans);
// glyphs render monochrome through FreeType; bold and italic are synthesised when the
// face has none. Returns 0 when no font can be had.
HFONT CreateFontIndirectW(const LOGFONTW* font);

struct TEXTMETRICW {
  int32_t tmHeight = 0, tmAscent = 0, tmDescent = 0, tmInternalLeading = 0, tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0, tmMaxCharWidth = 0, tmWeight = 0;
  uint8_t tmItalic = 0, tmUnderlined = 0, tmStruckOut = 0;
};
BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* metrics);

// One line; line-break characters are measured as ordinary characters.
BOOL GetTextExtentPoint32W(HDC hdc, const char16_t* text, int32_t length, SIZE* size);

constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
UINT SetTextAlign(HDC hdc, UINT align);  // previous alignment, GDI_ERROR on failure

constexpr UINT ETO_OPAQUE = 0x0002;
constexpr UINT ETO_CLIPPED = 0x0004;
BOOL TextOutW(HDC hdc, int32_t x, int32_t y, const char16_t* text, int32_t length);
BOOL ExtTextOutW(HDC hdc, int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text, UINT length,
                 const int32_t* dx);

constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// Multi-line layout (CR LF, LF or CR breaks). Returns the text height, 0 on failure;
// DT_CALCRECT sets rect's right and bottom to the bounding rectangle and draws nothing.
int32_t DrawTextW(HDC hdc, const char16_t* text, int32_t length, RECT* rect, UINT format);

}  // namespace gdi
