// Data Matrix in the engine: options from the record, the pure encoder, sizing and drawing.
#include "barcode/matrix/data_matrix_encoder.h"
#include "barcode/matrix/symbol_encoders.h"
#include "barcode/matrix/symbol_recording.h"

namespace matrix {

int32_t RecordDataMatrixSymbol(gdi::HDC recording, const SymbolRequest& request, SymbolOutcome* outcome) {
  const MatrixParams& p = *request.params;
  datamatrix::DataMatrixOptions options;
  options.option1 = p.option1;
  options.option2 = p.option2;
  options.columns = p.columns;
  datamatrix::DataMatrixSymbol symbol;
  const int32_t result = datamatrix::EncodeDataMatrix(request.bytes, options, &symbol);
  // Returning here comes before this function writes to outcome or the recording, so a failed
  // encode changes neither.
  if (result != kMatrixOk) return result;

  const int32_t columns = symbol.modules.width;
  const int32_t rows = symbol.modules.height;
  const int32_t x = ModuleWidthFor(request, columns);
  // The quiet zone is added as it stands, not multiplied by the module width: 20 columns of width
  // 3 with a quiet zone of 10 give 60 + 20 = 80.
  outcome->width = x * columns + 2 * p.quietZone;
  outcome->height = x * rows + 2 * p.quietZone;
  outcome->modulesAcross = columns;
  outcome->modulesDown = rows;
  outcome->moduleWidthDerived = !request.sizeGiven;
  // Receives outcome with its sizes filled in, so it stays after those assignments and before the
  // drawing.
  SetUpSymbolRecording(recording, p.orientation, outcome);

  ModuleDrawing drawing;
  drawing.moduleWidth = drawing.moduleHeight = x;
  drawing.quietZone = p.quietZone;
  drawing.reduction = ModuleReduction(p.barReduction, x);
  drawing.color = p.foreColor;
  drawing.quarterTurn = p.orientation == 1 || p.orientation == 2;
  return RecordModuleMatrix(recording, symbol.modules, drawing) ? kMatrixOk : kMatrixCreateFailed;
}

}  // namespace matrix
