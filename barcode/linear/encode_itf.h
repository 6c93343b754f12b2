// Interleaved 2 of 5 (ISO/IEC 16390).
#pragma once

#include <string_view>

#include "barcode/linear/encoded_symbol.h"

namespace linear {

// The five elements (bar or space) of a digit: "n" narrow, "w" wide.
std::string_view ItfDigitElements(int digit);

// The digits of the text, made even with a leading "0" (counting the check digit when
// checkDigit), then "0", start, interleaved pairs, stop, "0". Printed text: the input
// text, with the check digit when checkDigit and checkInText. A text without digits is
// result 9.
EncodedSymbol EncodeInterleaved2of5(std::u16string_view text, const EncodeOptions& options);

}  // namespace linear
