// Code 39 (ISO/IEC 16388): 43 data characters and the start/stop character "*".
#pragma once

#include <string_view>

#include "barcode/linear/encoded_symbol.h"

namespace linear {

// Table value (0..43, "*" = 43) of a character, or -1 when Code 39 has none for it.
int Code39Value(char16_t c);
// The character of a table value 0..43.
char16_t Code39Character(int value);
// The 12-module pattern of a table value (three wide elements of two modules).
std::string_view Code39Pattern(int value);

// "0", "*", "0", each character and "0", [modulo-43 check and "0"], "*", "0".
// Printed text: the input text, with the check character when checkDigit and checkInText.
EncodedSymbol EncodeCode39(std::u16string_view text, const EncodeOptions& options);

}  // namespace linear
