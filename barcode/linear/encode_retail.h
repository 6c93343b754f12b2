// EAN-13, UPC-A and UPC-E (ISO/IEC 15420): check digit, UPC-E zero suppression, module strings.
#pragma once

#include <string_view>

#include "barcode/linear/encoded_symbol.h"

namespace linear {

// Digits without check digit: 12 (EAN-13), 11 (UPC-A), 6 (UPC-E); 0 for other numbers.
int RetailDataLength(int symbology);

// Modulo-10 check digit of a digit string, weights 3, 1, 3, ... from the rightmost digit.
// The caller guarantees digits only.
int RetailCheckDigit(std::u16string_view digits);

// The 11-digit UPC-A number a 6-digit UPC-E body stands for: the number system digit
// followed by the zero-expanded body. The caller guarantees six digits.
void ExpandUpcE(std::u16string_view body, char16_t numberSystem, char16_t out[11]);

// Check digit step and encoder of EAN-13, UPC-A and UPC-E. With checkDigit the text is the
// data without check digit, else with it (a wrong one is result 9). The printed text is
// the data with its check digit. Module strings: 115 (EAN-13, UPC-A) or 71 (UPC-E).
EncodedSymbol EncodeEan13(std::u16string_view text, const EncodeOptions& options);
EncodedSymbol EncodeUpcA(std::u16string_view text, const EncodeOptions& options);
EncodedSymbol EncodeUpcE(std::u16string_view text, const EncodeOptions& options);

}  // namespace linear
