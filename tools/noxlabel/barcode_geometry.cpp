#include "tools/noxlabel/barcode_geometry.h"

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "barcode/gs1/gs1_element_string.h"
#include "barcode/linear/bar_layout.h"
#include "barcode/linear/symbology.h"
#include "barcode/matrix/datamatrix/data_matrix_encoder.h"
#include "barcode/matrix/pdf417/pdf417_encoder.h"
#include "barcode/matrix/qr/qr_code_encoder.h"
#include "tools/noxlabel/text_encoding.h"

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

struct MatrixSymbology {
  int32_t publicNumber;
  int32_t quiet;  // modules on every side
};

constexpr int32_t kGs1DataMatrix = 11, kGs1Qr = 12, kMaxiCode = 20, kPdf417 = 21, kDataMatrix = 22, kQrCode = 23;
constexpr MatrixSymbology kMatrix[] = {{kGs1DataMatrix, 1}, {kGs1Qr, 4},   {kMaxiCode, 1},
                                       {kPdf417, 2},        {kDataMatrix, 1}, {kQrCode, 4}};

const MatrixSymbology* FindMatrix(const Symbology& symbology) {
  for (const MatrixSymbology& s : kMatrix) {
    if (s.publicNumber == symbology.publicNumber) return &s;
  }
  return nullptr;
}

// The bytes the library hands the encoders: the code page byte of text that is its own
// byte there (ASCII and Latin-1 letters), else UTF-8 after an ECI 26 designator.
struct EncoderInput {
  std::vector<uint8_t> bytes;
  int32_t eci = 0;
};

constexpr int32_t kEciUtf8 = 26;

EncoderInput EncoderInputOf(std::u16string_view data) {
  EncoderInput input;
  for (char16_t c : data) {
    if (c > 0xFF || (c >= 0x80 && c <= 0x9F)) {
      const std::string utf8 = Utf16ToUtf8(data);
      return EncoderInput{std::vector<uint8_t>(utf8.begin(), utf8.end()), kEciUtf8};
    }
    input.bytes.push_back(uint8_t(c));
  }
  return input;
}

// The QR Code mode the library picks: numeric for digits only, alphanumeric for digits,
// capitals and the nine signs, else byte.
int32_t QrModeOf(std::u16string_view data) {
  int32_t mode = matrix::qr::kModeNumeric;
  for (char16_t c : data) {
    if (c >= u'0' && c <= u'9') continue;
    if (!(c >= u'A' && c <= u'Z') && std::u16string_view(u" $%*+-./:").find(c) == std::u16string_view::npos) {
      return matrix::qr::kModeByte;
    }
    mode = matrix::qr::kModeAlphanumeric;
  }
  return mode;
}

// A GS1 element string as the library hands it to the 2-D encoders: AIs and values with
// GS between them, the encoders told FNC1 in first position. Nothing when it is refused.
constexpr char16_t kGroupSeparator = 29;

std::optional<std::u16string> Gs1EncoderData(std::u16string_view data) {
  const gs1::Gs1ElementString read = gs1::ReadElementString(data);
  if (read.error != gs1::Gs1Error::None) return std::nullopt;
  return gs1::EncodedData(read.elements, kGroupSeparator);
}

// In GS1 mode QR Code's alphanumeric "%" stands for FNC1: the library takes bytes then.
int32_t Gs1QrModeOf(std::u16string_view data) {
  if (data.find(u'%') != std::u16string_view::npos) return matrix::qr::kModeByte;
  return QrModeOf(data);
}

// MaxiCode's drawing: 30 staggered modules over 25.50 mm and a 0.50 mm margin on every
// side, the whole scaled into one inch. The hexagons reach nearly to the edge of that
// margin, so it is not counted as quiet zone.
constexpr double kMaxiCodeDrawnWidth = 2650.0;  // 0.01 mm
constexpr double kMaxiCodeModuleWidth = 2550.0 / 30.5;

}  // namespace

std::optional<int32_t> MatrixModulesAcross(const Symbology& symbology, std::u16string_view text, int32_t option1,
                                           int32_t option2) {
  const bool gs1 = symbology.characters == BarcodeCharacters::Gs1;
  const std::optional<std::u16string> gs1Data = gs1 ? Gs1EncoderData(text) : std::nullopt;
  if (gs1 && !gs1Data) return std::nullopt;
  const std::u16string_view data = gs1 ? std::u16string_view(*gs1Data) : text;
  const EncoderInput input = EncoderInputOf(data);
  if (input.bytes.empty()) return std::nullopt;
  const std::span<const uint8_t> bytes(input.bytes);
  switch (symbology.publicNumber) {
    case kQrCode:
    case kGs1Qr: {
      matrix::qr::QrOptions options;
      options.mode = input.eci != 0 ? matrix::qr::kModeByte : gs1 ? Gs1QrModeOf(data) : QrModeOf(data);
      options.eci = input.eci;
      options.fnc1First = gs1;
      const int32_t version = matrix::qr::SmallestVersion(bytes, options);
      if (version < 1) return std::nullopt;
      return matrix::qr::SymbolSize(version);
    }
    case kDataMatrix:
    case kGs1DataMatrix: {
      matrix::datamatrix::DataMatrixOptions options;
      options.option1 = option1;
      options.option2 = option2;
      options.eci = input.eci;
      options.fnc1First = gs1;
      matrix::datamatrix::DataMatrixSymbol symbol;
      if (matrix::datamatrix::Encode(bytes, options, &symbol) != matrix::kMatrixOk) return std::nullopt;
      return symbol.modules.width;
    }
    case kPdf417: {
      matrix::pdf417::Pdf417Options options;
      options.compaction = option1;
      options.ecLevel = option2;
      matrix::pdf417::Pdf417Symbol symbol;
      if (matrix::pdf417::Encode(bytes, options, &symbol) != matrix::kMatrixOk) return std::nullopt;
      return symbol.ModulesAcross();
    }
    default:
      return std::nullopt;
  }
}

double MaxiCodeModuleDots(int32_t dotsPerInch) { return dotsPerInch * kMaxiCodeModuleWidth / kMaxiCodeDrawnWidth; }

int32_t MatrixInset(int32_t modules, double moduleDots) {
  return modules > 0 ? int32_t(std::ceil(modules * moduleDots)) + 1 : 0;
}

bool IsStretchedBarcode(const Symbology& symbology) { return Find(symbology) != nullptr; }

QuietZone StandardQuietZone(const Symbology& symbology) {
  if (const StretchedSymbology* s = Find(symbology)) return s->quiet;
  if (const MatrixSymbology* s = FindMatrix(symbology)) return QuietZone{s->quiet, s->quiet};
  return QuietZone{};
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
