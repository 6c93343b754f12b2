// The engine's symbology descriptors and the one dispatch from a symbology to its encoder.
// Every encoder has one shape: text and options in, the module string and printed text or
// a result code out.
#pragma once

#include <string_view>

#include "barcode/linear/encoded_symbol.h"

namespace linear {

// Which encodation table (and encoder, and renderer) a symbology uses.
enum class Family { Retail, Code39, Code128, Interleaved2of5, Codabar, Postnet, Rm4scc };

using Encoder = EncodedSymbol (*)(std::u16string_view text, const EncodeOptions& options);

struct SymbologyDescriptor {
  int32_t number;
  std::u16string_view name;
  Family family;
  int32_t fixedLength;           // 0 = variable
  bool lengthIncludesCheck;      // matters only with a fixed length
  int32_t addOnDigits;
  Encoder encode;
};

// Engine numbers run from 0 to 68; only the nine the label library uses are built here.
constexpr int32_t kLowestSymbologyNumber = 0;
constexpr int32_t kHighestSymbologyNumber = 68;

// The descriptor of one of the nine symbologies, nullptr for any other number.
const SymbologyDescriptor* FindSymbology(int32_t number);

// The data length the caller must hand over: the fixed length and add-on digits, less
// the check digit when the engine computes it; 0 for variable-length symbologies.
int32_t RequiredLength(const SymbologyDescriptor& symbology, bool checkDigit);

// Code 39, Interleaved 2 of 5 and Codabar give wide elements the wide-to-narrow ratio.
bool UsesRatioExpansion(Family family);

// Wide-to-narrow ratio in tenths: 0 means 25, others are clamped to 20..30.
int32_t ClampRatio(int32_t ratio);

// Runs the symbology's encoder.
EncodedSymbol EncodeSymbol(const SymbologyDescriptor& symbology, std::u16string_view text,
                           const EncodeOptions& options);

}  // namespace linear
