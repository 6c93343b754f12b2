// Linear bar code engine: one text in, one linear symbol (EAN-13, UPC-A, UPC-E, Code 39,
// Code 128, Interleaved 2 of 5, Codabar, POSTNET, RM4SCC) painted so that it fills the
// given area exactly. The bar code front end of the label library is its only caller:
// InitLinearParams, fill the record, DrawLinearBarcode, read `result`.
#pragma once

#include <cstddef>
#include <cstdint>

#include "barcode/linear/linear_result.h"
#include "barcode/linear/record_values.h"
#include "platform/gdi/gdi.h"

namespace linear {

// Parameter and result record. Lengths are in 0.01 mm unless a field says otherwise.
struct LinearParams {
  int32_t type;                      // engine symbology number
  char16_t name[16];                 // symbology name (not written by this engine)
  int32_t showText;                  // non-zero: print the human-readable text
  int32_t checkDigit;                // non-zero: the engine computes the check character
  int32_t orientation;               // 0 only (others refused with result 3)
  int32_t checkInText;               // non-zero: an optional check character is also printed
  int32_t sizePercent;               // 11..399 refused with result 3; other values keep the area
  int32_t barReduction;              // > 0: percent of each bar; <= 0: magnitude, percent of a narrow module
  int32_t margin;                    // inset on all sides in 0.2 mm
  gdi::COLORREF foreColor;           // bars and text
  gdi::COLORREF backColor;           // background and text background
  int32_t result;                    // output: result code
  char16_t text[kTextCapacity];      // the data, zero-terminated, at most 80 characters
  int32_t requiredLength;            // output: the fixed data length the symbology expects
  int32_t checkIncluded;             // not written by this engine
  int32_t moduleCount;               // output: length of the module string after success
  int32_t outWidth;                  // output: printed width
  int32_t outHeight;                 // output: printed height
  int32_t addOnDigits;               // not written by this engine
  uint32_t flags;                    // kFlag* bits
  int32_t textRaise;                 // raises the text by this percentage of its height
  char16_t printedText[kTextCapacity];  // output: the human-readable text as printed
  int32_t bearerBar;                 // must be 0 (bearer bars are refused with result 3)
  int32_t xUnit;                     // must be 0 (refused with result 3)
  int32_t quietZone;                 // must be 0 (refused with result 3)
  int32_t ratio;                     // wide-to-narrow ratio in tenths; 0 = 25; clamped to 20..30
  int32_t charSpacing;               // below 10: off; spreading (10 and above) is refused with result 3
  int32_t textAlign;                 // generic text: 0 centre, 1 left, 2 right
};

// Sets the option fields, `result` and both texts to their defaults (Code 39, "12345",
// black on white, text shown); leaves `name` and the output fields alone. Returns 0.
int InitLinearParams(LinearParams* params);

// Whether drawing params paints nothing but black bars: no background fill (kFlagKeepArea
// with a white background, or a transparent symbol) and no text (none asked, or a postal
// symbol). Such a drawing onto a surface changes the dots a drawing onto white combined
// with AND would.
bool PaintsOnlyBlack(const LinearParams& params);

// Draws the symbol of `params` so that it fills `area` (0.01 mm on the target) on `target`,
// the human-readable text in `font` (its height: one unit stands for 0.4 mm of cell
// height). givenResolution 1: dpiX/dpiY are the target's; 0: the viewport is rescaled to
// the target's own resolution. The area is measured from the device pixel where the
// target's logical origin lies when it is called. Always returns 0; the outcome is in
// params->result, outWidth, outHeight, moduleCount and printedText.
int DrawLinearBarcode(gdi::HDC target, const gdi::RECT* area, const gdi::LOGFONTW* font, LinearParams* params,
                      int givenResolution, int dpiX, int dpiY);

// The fixed English text of a result code ("Error creating barcode" for unknown codes).
const char* LinearResultMessage(int result);

// Copies the text of `result` into `buffer` (UTF-16, bufferChars units including the
// terminator; truncated to fit, always terminated). Returns 0.
int LinearErrorText(int result, char16_t* buffer, size_t bufferChars);

}  // namespace linear
