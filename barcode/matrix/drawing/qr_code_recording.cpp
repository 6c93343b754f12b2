// QR Code in the engine: options from the record, sizing and drawing of the module matrix.
#include "barcode/matrix/drawing/symbol_recorders.h"
#include "barcode/matrix/drawing/symbol_recording.h"

namespace matrix {

qr::QrOptions QrOptionsFor(const SymbolRequest& request) {
  const MatrixParams& p = *request.params;
  qr::QrOptions options;
  options.mode = p.option1;
  options.level = p.option2;
  options.forcedMask = (p.qrMask >= 1 && p.qrMask <= 8) ? p.qrMask - 1 : -1;
  options.fnc1First = (p.flags & kMatrixFlagGs1) != 0;
  // Text beyond the ANSI code page was converted for Kanji mode or for UTF-8 bytes.
  if (request.encoding.kanji) {
    options.mode = qr::kModeKanji;
    options.asciiBetweenKanji = true;
  }
  if (request.encoding.eci != 0) {
    options.mode = qr::kModeByte;
    options.eci = request.encoding.eci;
  }
  return options;
}

MatrixResult RecordQrCodeSymbol(gdi::HDC recording, const qr::QrSymbol& symbol, const SymbolRequest& request,
                                SymbolOutcome* outcome) {
  return RecordSquareModules(recording, symbol.modules, request, false, outcome);  // turned by the set-up only
}

}  // namespace matrix
