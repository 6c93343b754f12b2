// DrawLinearBarcode: checks the record, encodes, and draws bars and text straight onto the
// target through an anisotropic mapping of the logical frame onto the area (the same
// scaling a recorded metafile played into that viewport would get, without the copy).
#include <cstdlib>
#include <string_view>

#include "barcode/linear/bar_layout.h"
#include "barcode/linear/frame.h"
#include "barcode/linear/linear_barcode.h"
#include "barcode/linear/symbology.h"
#include "barcode/linear/text_font.h"
#include "barcode/linear/text_layout.h"
#include "platform/gdi/owned.h"

namespace linear {

namespace {

constexpr int64_t kWidenedAreaWidth = 1000;  // an area without width becomes 10 mm wide
constexpr int32_t kFirstNumberWithoutEmptyCheck = 31;
constexpr int32_t kSizePercentMin = 11;
constexpr int32_t kSizePercentMax = 399;
constexpr int32_t kCharSpacingOn = 10;
constexpr uint32_t kKnownFlags = kFlagOutsideMarks | kFlagBearerVariant | kFlagTransparent | kFlagBearerFullWidth |
                                 kFlagVariant10 | kFlagVariant20 | kFlagPrintedTextGiven | kFlagKeepArea;

size_t BoundedLength(const char16_t* text, size_t capacity) {
  size_t n = 0;
  while (n < capacity && text[n] != 0) ++n;
  return n;
}

// Options this engine does not build (the label library never sets them): result 3.
// Orientations other than 0, default sizes (sizePercent), the measuring pass (xUnit), quiet
// zones, bearer bars, character spacing, unknown text alignments and flag bits, and the
// Code 128 set choice variant.
bool UsesUnbuiltOption(const LinearParams& p) {
  if (p.orientation != 0) return true;
  if (p.sizePercent >= kSizePercentMin && p.sizePercent <= kSizePercentMax) return true;
  if (p.xUnit != 0 || p.quietZone != 0 || p.bearerBar != 0) return true;
  if (p.charSpacing >= kCharSpacingOn) return true;
  if (p.textAlign < 0 || p.textAlign > 2) return true;
  if ((p.flags & ~kKnownFlags) != 0) return true;
  if (p.type == kCode128 && (p.flags & kFlagVariant20) != 0) return true;
  return false;
}

bool IsDeviceContext(gdi::HDC hdc) {
  const gdi::UINT type = gdi::GetObjectType(hdc);
  return type == gdi::OBJ_DC || type == gdi::OBJ_MEMDC || type == gdi::OBJ_METADC;
}

// printedText carries the printable characters (codes 32 to 126) of the text.
void CopyPrinted(LinearParams* p, std::u16string_view printed) {
  size_t n = 0;
  for (char16_t c : printed)
    if (c >= 32 && c <= 126 && n + 1 < size_t(kTextCapacity)) p->printedText[n++] = c;
  p->printedText[n] = 0;
}

PrintedText GivenPrintedText(const LinearParams& p) {
  PrintedText given;
  for (size_t i = 0; i + 1 < size_t(kTextCapacity) && p.printedText[i] != 0; ++i) given.Append(p.printedText[i]);
  return given;
}

gdi::UINT AlignmentOf(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::Left: return gdi::TA_LEFT | gdi::TA_TOP;
    case TextAnchor::Centre: return gdi::TA_CENTER | gdi::TA_TOP;
    case TextAnchor::Right: return gdi::TA_RIGHT | gdi::TA_TOP;
  }
  return gdi::TA_LEFT | gdi::TA_TOP;
}

// The GDI objects of one drawing: the target's state comes back first (deselecting the
// font), then the objects go.
struct DrawingTools {
  gdi::HDC dc = 0;
  int32_t savedLevel = 0;
  gdi::OwnedObject foreBrush, backBrush, font;

  ~DrawingTools() {
    if (savedLevel > 0) gdi::RestoreDC(dc, savedLevel);
  }
};

// The bars in the brush, as one batch of rectangles, so that the graphics layer paints the
// bars on the same rows together.
void PaintBars(gdi::HDC dc, const BarList& bars, gdi::HBRUSH brush) {
  static thread_local gdi::RECT rects[BarList::kCapacity];  // set up once: RECTs are zeroed when made
  for (int k = 0; k < bars.count; ++k) {
    const Bar& b = bars.bars[k];
    rects[k] = gdi::RECT{b.left, b.top, b.right, b.bottom};
  }
  const gdi::ObjectSelection selection(dc, brush);
  gdi::PatBltRects(dc, rects, bars.count, gdi::PATCOPY);
}

// Bars laid out in device dots from the viewport's origin: painted with the scaling off,
// so the dots are the layout's and no second rounding moves an edge.
void PaintDeviceBars(gdi::HDC dc, const BarList& bars, gdi::HBRUSH brush) {
  const int32_t saved = gdi::SaveDC(dc);
  gdi::SetMapMode(dc, gdi::MM_TEXT);
  gdi::SetWindowOrgEx(dc, 0, 0, nullptr);
  PaintBars(dc, bars, brush);
  gdi::RestoreDC(dc, saved);
}

void DrawText(gdi::HDC dc, const TextLayout& layout) {
  for (int k = 0; k < layout.count; ++k) {
    const TextPiece& piece = layout.pieces[k];
    if (piece.length == 0) continue;
    gdi::SetTextAlign(dc, AlignmentOf(piece.anchor));
    const std::u16string_view text = layout.TextOf(piece);
    gdi::ExtTextOutW(dc, piece.x, piece.y, piece.clipped ? gdi::ETO_CLIPPED : 0, &piece.box, text.data(),
                     gdi::UINT(text.size()), nullptr);
  }
}

struct SymbolDrawing {
  const SymbologyDescriptor& symbology;
  const LinearParams& params;
  gdi::RECT rect;       // symbol rectangle in logical units
  int32_t textHeight;   // t, 0 without text
  DeviceScale scale;    // logical units to dots of the viewport
  const gdi::LOGFONTW* font;  // the caller's text font, null without text
};

// The EAN/UPC digits, in a smaller font where the chosen one would run into the guard bars.
void DrawRetailText(gdi::HDC dc, const TextLayout& layout, const gdi::LOGFONTW& font, int32_t height) {
  const int32_t fitted = FittedCentredTextHeight(dc, layout, font, height);
  gdi::OwnedObject smaller(fitted < height ? CreateTextFont(font, fitted) : 0);
  const gdi::ObjectSelection selection(dc, smaller.get());
  DrawText(dc, layout);
}

int32_t DrawSymbol(gdi::HDC dc, const SymbolDrawing& d, const EncodedSymbol& symbol, gdi::HBRUSH foreBrush) {
  BarList bars;
  const std::string_view modules = symbol.modules.view();
  const Family family = d.symbology.family;
  int32_t result = kResultOk;
  if (family == Family::Postnet || family == Family::Rm4scc) {
    result = family == Family::Postnet ? LayoutPostnet(modules, d.rect, d.params.barReduction, &bars)
                                       : LayoutRm4scc(modules, d.rect, d.params.barReduction, &bars);
    // In dots already, the bars skip the mapping of every rectangle by the target.
    if (result == kResultOk && MapBarsToDevice(&bars, d.scale)) {
      PaintDeviceBars(dc, bars, foreBrush);
    } else if (result == kResultOk) {
      PaintBars(dc, bars, foreBrush);
    }
  } else {
    BarOptions options;
    options.ratio = ClampRatio(d.params.ratio);
    options.expand = UsesRatioExpansion(family) && options.ratio > 20;
    options.barReduction = d.params.barReduction;
    const bool retail = family == Family::Retail;
    const int32_t reserve = retail ? d.textHeight / 2 : d.textHeight;
    const GuardOffsets guards = retail ? RetailGuardOffsets(d.symbology.number) : GuardOffsets{};
    result = LayoutBars(modules, d.rect, reserve, options, guards, &bars, d.scale);
    if (result == kResultOk) PaintDeviceBars(dc, bars, foreBrush);
  }
  if (result != kResultOk) return result;

  if (d.textHeight < 1 || family == Family::Postnet || family == Family::Rm4scc) return kResultOk;
  const TextLine line{d.rect, d.textHeight, d.params.textRaise};
  const bool outsideMarks = (d.params.flags & kFlagOutsideMarks) != 0;
  if (family == Family::Retail) {
    const TextLayout layout = LayoutRetailText(d.symbology.number, symbol.printed.view(), line,
                                               symbol.modules.length(), outsideMarks,
                                               (d.params.flags & kFlagVariant10) != 0);
    DrawRetailText(dc, layout, *d.font, d.textHeight);  // a text height of 1 or more comes with a font
  } else {
    DrawText(dc, LayoutGenericText(symbol.printed.view(), line, d.params.textAlign, outsideMarks,
                                   (d.params.flags & kFlagTransparent) != 0));
  }
  return kResultOk;
}

// The checks that answer before anything is drawn: text length, empty text, symbology
// number, options not built. Writes the descriptor on success.
int32_t CheckRecord(const LinearParams& p, size_t length, const SymbologyDescriptor** symbology) {
  if (length > size_t(kMaxTextLength)) return kResultInvalidLength;
  if (p.type < kFirstNumberWithoutEmptyCheck && length == 0) return kResultInvalidData;
  *symbology = FindSymbology(p.type);
  if (!*symbology) {
    const bool engineNumber = p.type >= kLowestSymbologyNumber && p.type <= kHighestSymbologyNumber;
    return engineNumber ? kResultInvalidParameters : kResultInvalidType;
  }
  if (UsesUnbuiltOption(p)) return kResultInvalidParameters;
  return kResultOk;
}

// The frame's window on the target's viewport, so that logical units land in the area,
// which sits where the target's logical origin was (placed, in device pixels).
void MapFrameOntoArea(gdi::HDC target, const Frame& frame, const Viewport& viewport, const gdi::POINT& placed) {
  gdi::SetMapMode(target, gdi::MM_ANISOTROPIC);
  gdi::SetWindowOrgEx(target, 0, 0, nullptr);
  gdi::SetWindowExtEx(target, frame.x, frame.y, nullptr);
  gdi::SetViewportOrgEx(target, viewport.originX + placed.x, viewport.originY + placed.y, nullptr);
  gdi::SetViewportExtEx(target, viewport.extentX, viewport.extentY, nullptr);
}

// The caller keeps the area's dots under a white background (no fill).
bool KeepsAreaUnderWhite(const LinearParams& p) {
  return (p.flags & kFlagKeepArea) != 0 && p.backColor == gdi::RGB(255, 255, 255);
}

int32_t Saturate(int64_t value) { return value > INT32_MAX ? INT32_MAX : int32_t(value); }

}  // namespace

bool PaintsOnlyBlack(const LinearParams& p) {
  const bool noFill = (p.flags & kFlagTransparent) != 0 || KeepsAreaUnderWhite(p);
  const bool noText = p.showText == 0 || p.type == kPostnet || p.type == kRm4scc;
  return noFill && noText && p.foreColor == gdi::RGB(0, 0, 0);
}

int DrawLinearBarcode(gdi::HDC target, const gdi::RECT* area, const gdi::LOGFONTW* font, LinearParams* params,
                      int givenResolution, int dpiX, int dpiY) {
  if (!params) return 0;
  LinearParams& p = *params;
  auto finish = [&p](int32_t result) {
    p.result = result;
    return 0;
  };
  if (!area || dpiX <= 0 || dpiY <= 0) return finish(kResultInvalidParameters);
  int64_t width = int64_t(area->right) - area->left;
  if (width < 1) width = kWidenedAreaWidth;
  const int64_t height = std::llabs(int64_t(area->bottom) - area->top);

  const size_t length = BoundedLength(p.text, size_t(kTextCapacity));
  const SymbologyDescriptor* symbology = nullptr;
  const int32_t checked = CheckRecord(p, length, &symbology);
  if (checked != kResultOk) return finish(checked);
  p.result = kResultOk;
  p.requiredLength = RequiredLength(*symbology, p.checkDigit != 0);
  if (height < 2 || width < 1) return finish(kResultLineWidthTooSmall);
  if (!IsDeviceContext(target)) return finish(kResultImageError);

  // From here on the outcome always carries the printed size.
  p.outWidth = Saturate(width);
  p.outHeight = Saturate(height);
  const Frame frame = FrameForArea(width, height);
  const bool postal = symbology->family == Family::Postnet || symbology->family == Family::Rm4scc;
  const Viewport viewport = ViewportForArea(
      *area, p.outWidth, p.outHeight, givenResolution != 0, dpiX, dpiY, gdi::GetDeviceCaps(target, gdi::LOGPIXELSX),
      gdi::GetDeviceCaps(target, gdi::LOGPIXELSY), postal ? ExtentRounding::Truncate : ExtentRounding::Nearest);
  // A frame or viewport without extent would draw nothing at all.
  if (frame.x < 1 || frame.y < 1 || viewport.extentX < 1 || viewport.extentY < 1)
    return finish(kResultLineWidthTooSmall);

  // A caller drawing into a box of a larger surface moves the target's origin there.
  gdi::POINT placed{0, 0};
  gdi::LPtoDP(target, &placed, 1);
  DrawingTools tools;
  tools.dc = target;
  tools.savedLevel = gdi::SaveDC(target);
  if (tools.savedLevel <= 0) return finish(kResultImageError);
  MapFrameOntoArea(target, frame, viewport, placed);

  const gdi::RECT symbolRect = SymbolRectangle(frame, p.margin, height);
  const int32_t textHeight = p.showText && font ? TextHeight(frame, font->lfHeight, height) : 0;
  if (p.showText) {
    if (!font) return finish(kResultFontError);
    if (textHeight >= 1) {
      tools.font.reset(CreateTextFont(*font, textHeight));
      if (!tools.font) return finish(kResultFontError);
      gdi::SelectObject(target, tools.font.get());
    }
  }

  tools.foreBrush.reset(gdi::CreateSolidBrush(p.foreColor));
  tools.backBrush.reset(gdi::CreateSolidBrush(p.backColor));
  if (!tools.foreBrush || !tools.backBrush) return finish(kResultImageError);
  const bool transparent = (p.flags & kFlagTransparent) != 0;
  gdi::SetBkMode(target, transparent ? gdi::TRANSPARENT : gdi::OPAQUE);
  if (!transparent && !KeepsAreaUnderWhite(p)) {
    BarList whole;
    whole.bars[0] = Bar{0, 0, frame.x, frame.y};
    whole.count = 1;
    PaintBars(target, whole, tools.backBrush.get());
  }
  gdi::SetTextColor(target, p.foreColor);
  gdi::SetBkColor(target, p.backColor);

  EncodeOptions options;
  options.checkDigit = p.checkDigit != 0;
  options.checkInText = p.checkInText != 0;
  options.flags = p.flags;
  EncodedSymbol symbol = EncodeSymbol(*symbology, std::u16string_view(p.text, length), options);
  if (symbol.result != kResultOk) return finish(symbol.result);
  if ((p.flags & kFlagPrintedTextGiven) != 0) symbol.printed = GivenPrintedText(p);
  if (symbol.modules.overflow()) return finish(kResultInvalidLength);
  CopyPrinted(&p, symbol.printed.view());

  const DeviceScale scale{frame.x, viewport.extentX, frame.y, viewport.extentY};
  const SymbolDrawing drawing{*symbology, p, symbolRect, textHeight, scale, font};
  const int32_t result = DrawSymbol(target, drawing, symbol, tools.foreBrush.get());
  if (result == kResultOk) p.moduleCount = symbol.modules.length();
  return finish(result);
}

}  // namespace linear
