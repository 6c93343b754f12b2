// The dispatcher: prepares the bytes and the module width, runs the symbology into the
// recording and restores the caller's inputs.
#pragma once

#include "barcode/matrix/matrix_barcode.h"
#include "barcode/matrix/symbol_request.h"

namespace matrix {

// Sets params->result (and on sizing outWidth/outHeight) and fills *outcome. area is the
// working copy of the caller's area; type, xUnit, rowHeight and byteCount are restored.
// With plainModules, a plain symbol of square modules is handed over there instead of
// being recorded (SymbolRequest::plainModules, SymbolOutcome::modulesHandedOver).
void DispatchSymbol(gdi::HDC recording, gdi::RECT* area, MatrixParams* params, SymbolOutcome* outcome,
                    ModuleMatrix* plainModules = nullptr);

}  // namespace matrix
