// QR Code in the engine: options from the record, the pure encoder, sizing and drawing.
#include "barcode/matrix/qr_code_encoder.h"
#include "barcode/matrix/symbol_encoders.h"
#include "barcode/matrix/symbol_recording.h"

namespace matrix {

// Turns one request into a recorded QR Code symbol. The encoder runs first, so a refusal returns
// its code before the recording or the outcome is touched. The sizes must be in the outcome before
// SetUpSymbolRecording, which reads them for the window; the drawing comes last.
int32_t RecordQrCodeSymbol(gdi::HDC recording, const SymbolRequest& request, SymbolOutcome* outcome) {
  const MatrixParams& p = *request.params;
  qr::QrOptions options;
  options.mode = p.option1;
  options.level = p.option2;
  // The record counts masks from 1, the encoder from 0: 3 becomes 2, while 0 or 9 becomes -1, the
  // automatic choice.
  options.forcedMask = (p.qrMask >= 1 && p.qrMask <= 8) ? p.qrMask - 1 : -1;
  qr::QrSymbol symbol;
  const int32_t result = qr::EncodeQrCode(request.bytes, options, &symbol);
  if (result != kMatrixOk) return result;

  const int32_t size = symbol.modules.width;
  const int32_t x = ModuleWidthFor(request, size);
  outcome->width = outcome->height = x * size + 2 * p.quietZone;
  outcome->modulesAcross = outcome->modulesDown = size;
  outcome->moduleWidthDerived = !request.sizeGiven;
  SetUpSymbolRecording(recording, p.orientation, outcome);

  ModuleDrawing drawing;
  drawing.moduleWidth = drawing.moduleHeight = x;
  drawing.quietZone = p.quietZone;
  drawing.reduction = ModuleReduction(p.barReduction, x);
  drawing.color = p.foreColor;
  drawing.quarterTurn = false;  // QR Code turns only through the set-up
  return RecordModuleMatrix(recording, symbol.modules, drawing) ? kMatrixOk : kMatrixCreateFailed;
}

}  // namespace matrix
