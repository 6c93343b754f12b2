// The caller's bar code data checked and prepared for the engines: POSTNET dashes
// dropped, capitals where the symbology has no small letters, every character checked
// against the type's character class, retail numbers padded with leading zeros, the
// QR Code data mode chosen from the characters, and GS1 element strings checked and
// written with their separators (FNC1 in GS1-128, GS in GS1 DataMatrix and QR Code).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "labelapi/barcodes/barcode_types.h"

namespace nox {

// Job error codes, recorded through the library's error code before the bar code
// export replaces them with -2.
constexpr int32_t kJobDataTooLong = 1;
constexpr int32_t kJobInvalidCharacter = 2;
constexpr int32_t kJobInvalidType = 3;
constexpr int32_t kJobInvalidOption = 9;
// GS1 element strings (gs1::Gs1Error in the same order): each names its AI in the report.
constexpr int32_t kJobGs1Syntax = 10;
constexpr int32_t kJobGs1UnknownAi = 11;
constexpr int32_t kJobGs1Length = 12;
constexpr int32_t kJobGs1Character = 13;
constexpr int32_t kJobGs1CheckDigit = 14;
constexpr int32_t kJobGs1Date = 15;

// QR Code data modes (MatrixParams::option1).
constexpr int32_t kQrModeNumeric = 0;
constexpr int32_t kQrModeAlphanumeric = 1;
constexpr int32_t kQrModeByte = 2;

struct PreparedData {
  int32_t jobError = 0;             // 0, kJobDataTooLong, kJobInvalidCharacter or a kJobGs1* code
  std::u16string text;              // what the engine is given
  int32_t qrMode = kQrModeNumeric;  // QR Code only
  std::u16string humanReadable;     // GS1: the element string with its AIs in brackets
  std::u16string errorReport;       // GS1: what was wrong, naming the AI
};

// The longest input a type takes before preparation: 80 for the linear types, 84 for
// MaxiCode, 4000 for the other two-dimensional types.
size_t MaxInputLength(const BarCodeTypeRow& row);

PreparedData PrepareBarCodeData(const BarCodeTypeRow& row, std::u16string_view input);

// True when the engines' conversion to the system ANSI code page would put its default
// character ("?") for a character of text: such data is refused (invalid character)
// instead of printing a symbol that holds something else.
bool LostInAnsiConversion(std::u16string_view text);

}  // namespace nox
