// Codabar: 0-9 - $ : / . + and the start/stop characters A B C D (also named T N * E).
#pragma once

#include <string_view>

#include "barcode/linear/encoded_symbol.h"

namespace linear {

// Seven elements, bar first: "11"/"00" wide, "1"/"0" narrow; empty when not in the table.
std::string_view CodabarPattern(char16_t c);
bool IsCodabarStartStop(char16_t c);

// Start and stop: "^" followed by them (the rest is the data, all upper-cased); else the
// first and last characters when both are start/stop characters; else A and C. A start/stop
// character inside the data is result 4 (it would end the symbol there). Blanks are
// printed but not encoded. Printed text: the text without a "^" prefix and its two
// characters. Check characters are not built (checkDigit is result 3).
EncodedSymbol EncodeCodabar(std::u16string_view text, const EncodeOptions& options);

}  // namespace linear
