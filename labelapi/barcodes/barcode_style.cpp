/*
 * Keeps the one process-wide bar code style and builds the font of its printed text.
 * SetBarCodeStyle turns the public type number into a library type, scales the text size to the
 * printer's resolution and stores the result, which drawings then read through
 * CurrentBarCodeStyle. The font height is fixed at that call, so a printer opened later does not
 * change it.
 */
#include "labelapi/barcodes/barcode_style.h"

#include "labelapi/barcodes/barcode_types.h"
#include "labelapi/drawing/drawing_target.h"
#include "labelapi/drawing/fonts.h"
#include "labelapi/printing/printer.h"
#include "labelapi/state/error_code.h"

namespace nox {
namespace {

constexpr const char* kModule = "BarClass";
constexpr int32_t kTextSizeDotsPerInch = 300;  // text sizes are given for a 300-dpi printer
constexpr size_t kFaceNameLength = 30;

BarCodeStyle g_style;

bool RatioAllowed(int32_t ratio) { return ratio == 0 || (ratio >= 20 && ratio <= 30); }

}  // namespace

const BarCodeStyle& CurrentBarCodeStyle() { return g_style; }

void ClearBarCodeStyle() { g_style = BarCodeStyle{}; }

gdi::LOGFONTW BarCodeTextFont(int32_t textSize, int32_t textAttributes, const char16_t* faceName, int32_t dotsPerInch) {
  gdi::LOGFONTW font{};
  // Multiplied in 64 bits so the product cannot overflow; size 30 at 203 dpi gives 6090 / 300 =
  // 20.
  font.lfHeight = SaturateToInt32(int64_t(textSize) * dotsPerInch / kTextSizeDotsPerInch);
  font.lfWeight = (textAttributes & kFontBold) != 0 ? gdi::FW_BOLD : gdi::FW_NORMAL;
  font.lfItalic = (textAttributes & kFontItalic) != 0 ? 1 : 0;
  font.lfUnderline = (textAttributes & kFontUnderline) != 0 ? 1 : 0;
  // The font starts zeroed, so the character after the last one copied ends the name.
  for (size_t i = 0; faceName != nullptr && i < kFaceNameLength && faceName[i] != 0; ++i) {
    font.lfFaceName[i] = faceName[i];
  }
  return font;
}

bool SetBarCodeStyle(int32_t publicType, int32_t ratio, int32_t option1, int32_t option2, bool humanReadable,
                     int32_t textSize, int32_t textAttributes, const char16_t* faceName) {
  // Cleared first, so a refused call does not leave the earlier style in force.
  g_style.set = false;
  if (publicType < 1 || publicType > 24 || !RatioAllowed(ratio)) {
    SetError(NOX_ERR_BAD_BAR_CODE_STYLE, kModule);
    return false;
  }
  g_style = BarCodeStyle{};
  g_style.type = LibraryTypeOfPublicNumber(publicType);
  // Numbers 13 to 19 pass the range check but select no type.
  if (g_style.type == 0) {
    SetError(NOX_ERR_BAD_BAR_CODE_STYLE, kModule);
    return false;
  }
  g_style.ratio = ratio;
  g_style.flags = humanReadable ? kStyleHumanReadable : 0;
  // Stored unchecked; BarCodeJob::SetUpMatrix checks the ranges, which depend on the type.
  g_style.option1 = option1;
  g_style.option2 = option2;
  const int32_t dotsPerInch = ThePrinter().GetDotsPerInch();  // 0 and -1 without a printer
  g_style.font = BarCodeTextFont(textSize, textAttributes, faceName, dotsPerInch);
  g_style.set = true;
  return GetError() == NOX_ERR_NONE;
}

}  // namespace nox
