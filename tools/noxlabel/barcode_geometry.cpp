#include "tools/noxlabel/barcode_geometry.h"

#include <cmath>
#include <string>

#include "barcode/linear/bar_layout.h"
#include "barcode/linear/symbology.h"

namespace noxlabel {
namespace {

struct StretchedSymbology {
  int32_t publicNumber;
  int32_t engineNumber;
  bool engineCheckDigit;  // the library lets the engine add the retail check digit
  QuietZone quiet;
};

constexpr StretchedSymbology kStretched[] = {
    {1, linear::kCode39, false, {10, 10}},  {2, linear::kInterleaved2of5, false, {10, 10}},
    {3, linear::kCodabar, false, {10, 10}}, {4, linear::kCode128, false, {10, 10}},
    {5, linear::kUpcA, true, {9, 9}},       {6, linear::kUpcE, true, {9, 7}},
    {7, linear::kEan13, true, {11, 7}},
};

const StretchedSymbology* Find(const Symbology& symbology) {
  for (const StretchedSymbology& s : kStretched) {
    if (s.publicNumber == symbology.publicNumber) return &s;
  }
  return nullptr;
}

// The data as the library hands it to the engine: capitals where the symbology has no
// small letters, retail numbers padded with leading zeros.
std::u16string Prepared(const Symbology& symbology, const StretchedSymbology& s, std::u16string_view data) {
  std::u16string text(data);
  if (symbology.characters != BarcodeCharacters::Ascii) {
    for (char16_t& c : text) {
      if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
    }
  }
  if (s.engineCheckDigit && text.size() < size_t(symbology.maxData)) {
    text.insert(0, size_t(symbology.maxData) - text.size(), u'0');
  }
  return text;
}

}  // namespace

bool IsStretchedBarcode(const Symbology& symbology) { return Find(symbology) != nullptr; }

QuietZone StandardQuietZone(const Symbology& symbology) {
  const StretchedSymbology* s = Find(symbology);
  return s ? s->quiet : QuietZone{};
}

std::optional<LinearSymbolSize> LinearSymbolOf(const Symbology& symbology, std::u16string_view data, int32_t ratio) {
  const StretchedSymbology* s = Find(symbology);
  if (s == nullptr) return std::nullopt;
  const linear::SymbologyDescriptor* descriptor = linear::FindSymbology(s->engineNumber);
  if (descriptor == nullptr) return std::nullopt;
  linear::EncodeOptions options;
  options.checkDigit = options.checkInText = s->engineCheckDigit;
  const linear::EncodedSymbol symbol = linear::EncodeSymbol(*descriptor, Prepared(symbology, *s, data), options);
  if (symbol.result != linear::kResultOk || symbol.modules.length() == 0) return std::nullopt;

  linear::BarOptions bars;
  bars.ratio = linear::ClampRatio(ratio);
  bars.expand = linear::UsesRatioExpansion(descriptor->family) && bars.ratio > 20;
  const std::string_view modules = symbol.modules.view();
  LinearSymbolSize size;
  size.units = linear::ExpandedLength(modules, bars);
  size.unitsPerModule = bars.expand ? 10 : 1;
  // The light modules at the ends are single ones (the encoders write no wide space there).
  const size_t firstDark = modules.find_first_not_of('0');
  const size_t lastDark = modules.find_last_not_of('0');
  if (firstDark == std::string_view::npos) return std::nullopt;
  size.lightLeft = int32_t(firstDark) * size.unitsPerModule;
  size.lightRight = int32_t(modules.size() - 1 - lastDark) * size.unitsPerModule;
  return size;
}

std::optional<SymbolSpan> PlaceSymbol(const LinearSymbolSize& size, const QuietZone& quiet,
                                      std::optional<int32_t> moduleDots, int32_t room) {
  if (size.units <= 0 || room <= 0) return std::nullopt;
  // The zone beyond the symbol's own light ends, in units.
  const int64_t left = std::max<int64_t>(0, int64_t(quiet.left) * size.unitsPerModule - size.lightLeft);
  const int64_t right = std::max<int64_t>(0, int64_t(quiet.right) * size.unitsPerModule - size.lightRight);
  SymbolSpan span;
  if (moduleDots) {
    // Whole narrow modules: the symbol is as long as its modules make it.
    const int64_t dots = *moduleDots;
    span.offset = int32_t(left * dots / size.unitsPerModule);
    span.length = int32_t((int64_t(size.units) * dots + size.unitsPerModule - 1) / size.unitsPerModule);
    if (span.offset + span.length + right * dots / size.unitsPerModule > room) return std::nullopt;
    return span;
  }
  const double unitDots = double(room) / double(left + size.units + right);
  span.offset = int32_t(std::lround(double(left) * unitDots));
  span.length = int32_t(std::lround(double(left + size.units) * unitDots)) - span.offset;
  return span;
}

}  // namespace noxlabel
