// What the dispatcher hands to a symbology's drawing and what the drawing reports back.
#pragma once

#include <cstdint>
#include <span>

#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/text_conversion.h"

namespace matrix {

// What the dispatcher hands to a symbology.
struct SymbolRequest {
  std::span<const uint8_t> bytes;  // the converted text, at least 1 byte
  const MatrixParams* params;      // options: option1, option2, columns, quietZone, barReduction, colours ...
  int32_t moduleWidth;             // X in 0.01 mm; meaningful when sizeGiven
  int32_t rowHeight;               // PDF417 row height: 0.01 mm when sizeGiven, else a multiple of X
  bool sizeGiven;                  // false: derive X from the area (ModuleWidthFor)
  gdi::RECT area;                  // working area in 0.01 mm
  TextEncoding encoding;           // how the bytes are to be read (ECI, QR Code Kanji)
  // When set, a symbol of square modules drawn plainly (upright, without quiet zone or
  // reduction) is handed over here instead of being recorded, for its caller to paint.
  ModuleMatrix* plainModules = nullptr;
};

// What a symbology reports back once it has sized its symbol.
struct SymbolOutcome {
  int32_t width = 0;          // nominal width in 0.01 mm, quiet zones included (outWidth before rounding)
  int32_t height = 0;         // nominal height in 0.01 mm, quiet zones included
  int32_t modulesAcross = 0;  // N
  int32_t modulesDown = 0;    // M (PDF417: total height / module width)
  bool moduleWidthDerived = false;  // the symbology derived X from the area itself
  bool modulesHandedOver = false;   // the modules went to SymbolRequest::plainModules
};

}  // namespace matrix
