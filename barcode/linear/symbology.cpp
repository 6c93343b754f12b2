/*
 * Ties each symbology number to its family, length rule and encoder through one constant table. A
 * caller gets a descriptor from FindSymbology, must rule out nullptr, and then passes it to
 * RequiredLength and EncodeSymbol. The descriptor points into the table, so it stays valid and is
 * not the caller's to free.
 */
#include "barcode/linear/symbology.h"

#include <array>

#include "barcode/linear/encode_code128.h"
#include "barcode/linear/encode_code39.h"
#include "barcode/linear/encode_codabar.h"
#include "barcode/linear/encode_itf.h"
#include "barcode/linear/encode_postal.h"
#include "barcode/linear/encode_retail.h"

namespace linear {

namespace {

constexpr std::array<SymbologyDescriptor, 9> kSymbologies = {{
    {kEan13, u"EAN-13", Family::Retail, 13, true, 0, EncodeEan13},
    {kUpcA, u"UPC-A", Family::Retail, 12, true, 0, EncodeUpcA},
    {kUpcE, u"UPC-E", Family::Retail, 7, true, 0, EncodeUpcE},
    {kCode39, u"Code 39", Family::Code39, 0, true, 0, EncodeCode39},
    {kCode128, u"Code 128", Family::Code128, 0, false, 0, EncodeCode128},
    {kInterleaved2of5, u"I-2/5", Family::Interleaved2of5, 0, true, 0, EncodeInterleaved2of5},
    {kCodabar, u"Codabar", Family::Codabar, 0, true, 0, EncodeCodabar},
    {kPostnet, u"PostNet-Cp", Family::Postnet, 11, false, 0, EncodePostnet},
    {kRm4scc, u"RM4SCC", Family::Rm4scc, 0, true, 0, EncodeRm4scc},
}};

constexpr int32_t kDefaultRatio = 25;
constexpr int32_t kMinimumRatio = 20;
constexpr int32_t kMaximumRatio = 30;

}  // namespace

const SymbologyDescriptor* FindSymbology(int32_t number) {
  for (const SymbologyDescriptor& s : kSymbologies)
    if (s.number == number) return &s;
  return nullptr;
}

// With checkDigit set, EAN-13 needs 13 - 1 = 12 characters, otherwise 13; Postnet stays at 11
// either way because its length excludes the check digit.
int32_t RequiredLength(const SymbologyDescriptor& symbology, bool checkDigit) {
  if (symbology.fixedLength == 0) return 0;
  const int32_t length = symbology.fixedLength + symbology.addOnDigits;
  return symbology.lengthIncludesCheck && checkDigit ? length - 1 : length;
}

bool UsesRatioExpansion(Family family) {
  return family == Family::Code39 || family == Family::Interleaved2of5 || family == Family::Codabar;
}

// Zero has to be tested before the lower bound, or it would come out as 20 instead of 25.
// Otherwise 19 gives 20 and 31 gives 30.
int32_t ClampRatio(int32_t ratio) {
  if (ratio == 0) return kDefaultRatio;
  if (ratio < kMinimumRatio) return kMinimumRatio;
  if (ratio > kMaximumRatio) return kMaximumRatio;
  return ratio;
}

EncodedSymbol EncodeSymbol(const SymbologyDescriptor& symbology, std::u16string_view text,
                           const EncodeOptions& options) {
  // Failure comes back in the symbol's result, which DrawLinearBarcode tests before it uses the
  // modules.
  return symbology.encode(text, options);
}

}  // namespace linear
