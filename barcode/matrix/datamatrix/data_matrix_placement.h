// Data Matrix ECC 200 module placement (ISO/IEC 16022 annex F) and the finder and
// timing patterns around each data region.
#pragma once

#include <cstdint>
#include <span>

#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/datamatrix/data_matrix_tables.h"

namespace matrix::datamatrix {

// Places the interleaved codewords (data and check, the size's full count) of the size
// into a symbol with its finder and timing patterns.
void PlaceSymbol(const SymbolSize& size, std::span<const uint8_t> codewords, ModuleMatrix* symbol);

}  // namespace matrix::datamatrix
