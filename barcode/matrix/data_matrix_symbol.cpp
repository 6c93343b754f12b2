#include "barcode/matrix/symbol_encoders.h"

namespace matrix {

int32_t RecordDataMatrixSymbol(gdi::HDC, const SymbolRequest&, SymbolOutcome*) { return kMatrixUnsupportedType; }

}  // namespace matrix
