// Data Matrix in the engine: options from the record, sizing and drawing of the module matrix.
#include "barcode/matrix/drawing/symbol_recorders.h"
#include "barcode/matrix/drawing/symbol_recording.h"

namespace matrix {

datamatrix::DataMatrixOptions DataMatrixOptionsFor(const SymbolRequest& request) {
  const MatrixParams& p = *request.params;
  datamatrix::DataMatrixOptions options;
  options.option1 = p.option1;
  options.option2 = p.option2;
  options.columns = p.columns;
  options.fnc1First = (p.flags & kMatrixFlagGs1) != 0;
  options.eci = request.encoding.eci;
  return options;
}

MatrixResult RecordDataMatrixSymbol(gdi::HDC recording, const datamatrix::DataMatrixSymbol& symbol,
                                    const SymbolRequest& request, SymbolOutcome* outcome) {
  const int32_t orientation = request.params->orientation;
  return RecordSquareModules(recording, symbol.modules, request, orientation == 1 || orientation == 2, outcome);
}

}  // namespace matrix
