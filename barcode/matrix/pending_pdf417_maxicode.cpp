// Placeholders until the PDF417 and MaxiCode encoders land: both answer "unsupported type".
#include "barcode/matrix/symbol_encoders.h"

namespace matrix {

int32_t RecordPdf417Symbol(gdi::HDC, const SymbolRequest&, SymbolOutcome*) { return kMatrixUnsupportedType; }
int32_t RecordMaxiCodeSymbol(gdi::HDC, const SymbolRequest&, SymbolOutcome*) { return kMatrixUnsupportedType; }

}  // namespace matrix
