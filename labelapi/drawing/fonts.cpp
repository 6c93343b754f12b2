#include "labelapi/drawing/fonts.h"

#include "labelapi/diagnostics/checked_gdi.h"
#include "labelapi/diagnostics/checked_selection.h"
#include "labelapi/diagnostics/log.h"
#include "labelapi/drawing/drawing_target.h"
#include "labelapi/printing/printer.h"
#include "labelapi/state/error_code.h"
#include "labelapi/state/library_app.h"
#include "platform/text/codepage.h"

namespace nox {
namespace {

constexpr int32_t kPointsPerInch = 72;
constexpr size_t kFaceNameRoom = 31;  // characters; the 32nd is the terminator

}  // namespace

gdi::LOGFONTW LabelLogFont(const char16_t* faceName, int32_t size, int32_t attributes, int32_t dotsPerInch) {
  gdi::LOGFONTW font;
  // In 64 bits: an absurd size must not overflow; the graphics layer refuses the font.
  font.lfHeight = SaturateToInt32(int64_t(size) * dotsPerInch / kPointsPerInch);
  font.lfWeight = (attributes & kFontBold) != 0 ? gdi::FW_BOLD : gdi::FW_NORMAL;
  font.lfItalic = (attributes & kFontItalic) != 0 ? 1 : 0;
  font.lfUnderline = (attributes & kFontUnderline) != 0 ? 1 : 0;
  font.lfCharSet = gdi::ANSI_CHARSET;
  for (size_t i = 0; faceName != nullptr && i < kFaceNameRoom && faceName[i] != 0; ++i) {
    font.lfFaceName[i] = faceName[i];
  }
  return font;
}

NOX_HFONT CreateLabelFont(const char16_t* faceName, int32_t size, int32_t attributes) {
  const int32_t dotsPerInch = ThePrinter().GetDotsPerInch();  // sets -1 without a printer
  if (dotsPerInch == 0) return 0;
  const gdi::LOGFONTW logFont = LabelLogFont(faceName, size, attributes, dotsPerInch);
  const gdi::HFONT font = gdi::CreateFontIndirectW(&logFont);
  if (font != 0) App().m_fonts.Add(font);
  return font;
}

int32_t DeleteLabelFont(NOX_HFONT font) {
  if (!App().m_fonts.Remove(font)) {
    SetSourceLocation(kDrawingModule);
    DebugLog(u"NoxDeleteFont: hFont 0x%p is invalid.", font);
  }
  SetError(NOX_ERR_NONE, kDrawingModule);
  // Handles are small numbers from one table shared with the canvas, its device
  // context and the printer's: only a font object may be deleted here.
  if (gdi::GetObjectType(font) != gdi::OBJ_FONT) return 0;
  return gdi::DeleteObject(font);
}

NOX_HFONT CheckFontHandle(NOX_HFONT font, const char16_t* callName) {
  if (App().m_fonts.Contains(font)) return font;
  SetSourceLocation(kDrawingModule);
  DebugLog(u"%s: hFont 0x%p is invalid.", callName, font);
  return 0;
}

int32_t MeasureTextOnPrinter(NOX_HFONT font, const char16_t* text, TextExtent extent) {
  const gdi::HDC printerDC = ThePrinter().GetPrinterDC();  // sets -1 without a printer
  if (printerDC == 0) return 0;
  if (font == 0) {
    SetError(NOX_ERR_BAD_FONT_HANDLE, kDrawingModule);
    return 0;
  }
  if (text == nullptr) text = u"";
  const CheckedSelection fontSelection(kDrawingModule, CheckedSelectFont, printerDC, font);
  gdi::SIZE size;
  CheckedGetTextExtentPoint32(kDrawingModule, printerDC, text, int32_t(text::Utf16Length(text)), &size);
  return extent == TextExtent::Width ? size.cx : size.cy;
}

}  // namespace nox
