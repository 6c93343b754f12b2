#include "barcode/matrix/symbol_encoders.h"

namespace matrix {

int32_t RecordQrCodeSymbol(gdi::HDC, const SymbolRequest&, SymbolOutcome*) { return kMatrixUnsupportedType; }

}  // namespace matrix
