// Bar edges as printed: random data in all 13 symbologies, at 300 and 203 dpi, in all four
// rotations, ratios 2.0 to 3.0 and random boxes, drawn through the exports and read back
// from the page. Every bar edge of a linear symbol lies within half a dot of its exact
// place (box length x units before the edge / all units), so every element is exact
// where the box gives whole-dot modules; the symbols read with zxing-cpp or zbar at least
// as often as an exact drawing of the same modules (grey where an edge falls inside a
// dot), whole-dot ones with both readers. POSTNET and RM4SCC are read bar by bar, the
// two-dimensional symbols by zxing-cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "barcode/linear/symbology.h"
#include "barcode/linear/tests/postal_reference.h"
#include "barcode/linear/tests/retail_reference.h"
#include "labelapi/barcodes/barcode_data.h"
#include "labelapi/barcodes/barcode_style.h"
#include "labelapi/barcodes/barcode_types.h"
#include "testsupport/barcode_decode.h"
#include "testsupport/drawing_fixture.h"
#include "testsupport/printed_page.h"
#include "testsupport/zbar_decode.h"

namespace {

using testsupport::GreyImage;
using testsupport::Symbology;

#if defined(__SANITIZE_ADDRESS__)
constexpr int kLabelsPerCase = 1;
#else
constexpr int kLabelsPerCase = 2;
#endif

// Label type 14: 42 x 181 mm; its long side lies along the symbol in every rotation.
constexpr int32_t kLabelType = 14;
constexpr int kMargin = 60;  // white around the crop: more than any quiet zone here

enum class Kind { Bars, Postnet, Rm4scc, Matrix };

struct SymbologyCase {
  const char* name;
  int32_t publicType;
  Kind kind;
  Symbology decoder;
  bool twoWidths;  // the ratio applies
  const char* alphabet;
  size_t shortest, longest;
};

const SymbologyCase kCases[] = {
    {"Code 39", 1, Kind::Bars, Symbology::Code39, true, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", 1, 20},
    {"Interleaved 2 of 5", 2, Kind::Bars, Symbology::Itf, true, "0123456789", 6, 30},
    {"Codabar", 3, Kind::Bars, Symbology::Codabar, true, "0123456789-$:/.+", 2, 30},
    {"Code 128", 4, Kind::Bars, Symbology::Code128, false, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz!#&()", 1, 30},
    {"UPC-A", 5, Kind::Bars, Symbology::UpcA, false, "0123456789", 1, 11},
    {"UPC-E", 6, Kind::Bars, Symbology::UpcE, false, "0123456789", 1, 6},
    {"EAN-13", 7, Kind::Bars, Symbology::Ean13, false, "0123456789", 1, 12},
    {"POSTNET", 8, Kind::Postnet, Symbology::Code39, false, "0123456789", 11, 11},
    {"RM4SCC", 9, Kind::Rm4scc, Symbology::Code39, false, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 3, 15},
    {"MaxiCode", 20, Kind::Matrix, Symbology::MaxiCode, false, "0123456789ABCDEFGHIJ abcdef.,-", 1, 40},
    {"PDF417", 21, Kind::Matrix, Symbology::Pdf417, false, "0123456789ABCDEFGHIJ abcdef.,-", 1, 30},
    {"Data Matrix", 22, Kind::Matrix, Symbology::DataMatrix, false, "0123456789ABCDEFGHIJ abcdef.,-", 1, 80},
    {"QR Code", 23, Kind::Matrix, Symbology::QrCode, false, "0123456789ABCDEFGHIJ abcdef.,-", 1, 80},
};

std::u16string RandomText(std::mt19937& rng, const SymbologyCase& c) {
  const std::string alphabet = c.alphabet;
  const size_t length = c.shortest + rng() % (c.longest - c.shortest + 1);
  std::u16string text;
  for (size_t k = 0; k < length; ++k) text.push_back(char16_t(alphabet[rng() % alphabet.size()]));
  return text;
}

// The symbol's elements in the renderer's units: a wide pair gets the ratio (tenths) and
// a single module ten tenths when the ratio expands, one unit a module otherwise.
struct Element {
  int32_t units;
  bool dark;
};

std::vector<Element> ElementsOf(std::string_view modules, bool expand, int32_t ratio) {
  std::vector<Element> elements;
  for (size_t i = 0; i < modules.size();) {
    const bool pair = expand && i + 1 < modules.size() && modules[i] == modules[i + 1];
    elements.push_back({expand ? (pair ? ratio : 10) : 1, modules[i] != '0'});
    i += pair ? 2 : 1;
  }
  return elements;
}

// The linear symbol the engine makes of the data, as its elements.
std::vector<Element> SymbolElements(int32_t publicType, const std::u16string& data, int32_t ratio) {
  const nox::BarCodeTypeRow* row = nox::FindBarCodeType(nox::LibraryTypeOfPublicNumber(publicType));
  const nox::PreparedData prepared = nox::PrepareBarCodeData(*row, data);
  const linear::SymbologyDescriptor* symbology = linear::FindSymbology(row->engineSymbology);
  linear::EncodeOptions options;
  options.checkDigit = options.checkInText = (row->flags & nox::kBarTypeEngineCheckDigit) != 0;
  const linear::EncodedSymbol symbol = linear::EncodeSymbol(*symbology, prepared.text, options);
  const int32_t clamped = ratio == 0 ? 25 : ratio;
  const bool expand = linear::UsesRatioExpansion(symbology->family) && clamped > 20;
  return ElementsOf(symbol.modules.view(), expand, clamped);
}

int32_t TotalUnits(const std::vector<Element>& elements) {
  int32_t n = 0;
  for (const Element& e : elements) n += e.units;
  return n;
}

// Every unit count a symbol's element can have divides by this.
int32_t CommonUnit(const std::vector<Element>& elements) {
  int32_t g = 0;
  for (const Element& e : elements) g = std::gcd(g, e.units);
  return std::max(g, 1);
}

// Edges (dots from the row's start) where dark begins and ends along a row.
std::vector<int32_t> EdgesAlongRow(const GreyImage& image, int row, int from, int to) {
  std::vector<int32_t> edges;
  bool dark = false;
  for (int x = from; x < to; ++x) {
    const bool black = testsupport::Black(image, x, row);
    if (black != dark) edges.push_back(x - from);
    dark = black;
  }
  if (dark) edges.push_back(to - from);
  return edges;
}

// The exact edges of the elements stretched over `length` dots.
std::vector<double> ExactEdges(const std::vector<Element>& elements, int32_t length) {
  const int32_t n = TotalUnits(elements);
  std::vector<double> edges;
  int32_t position = 0;
  bool dark = false;
  for (const Element& e : elements) {
    if (e.dark != dark) edges.push_back(double(length) * position / n);
    dark = e.dark;
    position += e.units;
  }
  if (dark) edges.push_back(double(length));
  return edges;
}

// The exact drawing: each dot of a row as grey as the share of it the bars cover.
GreyImage ExactDrawing(const std::vector<Element>& elements, int32_t length, int32_t height) {
  const std::vector<double> edges = ExactEdges(elements, length);
  std::vector<double> cover(size_t(length), 0.0);
  for (size_t k = 0; k + 1 < edges.size(); k += 2) {
    for (int32_t x = int32_t(edges[k]); x < length && x < edges[k + 1]; ++x) {
      cover[size_t(x)] += std::min(edges[k + 1], double(x + 1)) - std::max(edges[k], double(x));
    }
  }
  GreyImage image;
  image.width = length + 2 * kMargin;
  image.height = height + 2 * kMargin;
  image.pixels.assign(size_t(image.width) * size_t(image.height), 255);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < length; ++x) {
      image.pixels[size_t(y + kMargin) * size_t(image.width) + size_t(x + kMargin)] =
          uint8_t(std::lround(255.0 * (1.0 - std::min(cover[size_t(x)], 1.0))));
    }
  }
  return image;
}

// What the two readers make of the image: 1 for each that reads exactly `expected`.
struct Readings {
  bool zxing = false, zbar = false;
  bool Either() const { return zxing || zbar; }
};

// The decoders' texts for a symbol of the data: retail numbers with their check digit,
// Codabar with its start and stop, ITF with its leading zero.
Readings Read(const GreyImage& image, const SymbologyCase& c, const std::string& zxingText,
              const std::string& zbarText) {
  Readings r;
  const testsupport::Decoded d = testsupport::Decode(image, c.decoder);
  r.zxing = d.ok && d.text == zxingText;
  r.zbar = testsupport::ZbarDecode(image, c.decoder) == zbarText;
  return r;
}

// What a reader returns for the data: the engine's module string read back is the prepared
// text (check digits computed by the symbology) as the decoders spell it.
struct ExpectedTexts {
  std::string zxing, zbar;
};

ExpectedTexts Expected(const SymbologyCase& c, const std::u16string& data) {
  std::string text(data.begin(), data.end());
  auto pad = [&](size_t length) { return std::string(length - text.size(), '0') + text; };
  switch (c.publicType) {
    case 2: {
      const std::string even = text.size() % 2 == 1 ? "0" + text : text;
      return {even, even};
    }
    case 3: return {"A" + text + "C", "A" + text + "C"};
    case 5: {
      const std::string full = pad(11) + linear_test::RetailCheckDigit(pad(11));
      return {full, full};
    }
    case 6: {
      const std::string six = pad(6);
      const std::string full = "0" + six + linear_test::RetailCheckDigit(linear_test::UpcEExpanded(six));
      return {full, full};
    }
    case 7: {
      const std::string full = pad(12) + linear_test::RetailCheckDigit(pad(12));
      return {full, full};
    }
    default: return {text, text};
  }
}

struct Tally {
  int symbols = 0, edges = 0;
  int oursRead = 0, exactRead = 0;  // narrow module of 2 dots or more
  int wholeDot = 0;
};

class BarCodeGeometrySweep : public DrawingFixture {
 protected:
  void TearDown() override {
    nox::ClearBarCodeStyle();
    DrawingFixture::TearDown();
  }

  // The box of a linear symbol upright: a narrow module of 1.5 to 5 dots, or one whose
  // units all come out whole dots.
  static int32_t BarBoxLength(std::mt19937& rng, const std::vector<Element>& elements, bool wholeDots,
                              int32_t room) {
    const int32_t n = TotalUnits(elements);
    const int32_t narrow = elements.size() > 0 && n > int32_t(elements.size()) ? 10 : 1;  // units of a narrow module
    if (wholeDots) {
      // k dots for each common unit; a narrow module of 2 dots or more.
      const int32_t g = CommonUnit(elements);
      const int32_t smallest = (2 * g + narrow - 1) / narrow;
      for (int32_t k = smallest + int32_t(rng() % 3); k >= smallest; --k) {
        if (int64_t(k) * n / g <= room) return k * n / g;
      }
    }
    const double module = 1.5 + double(rng() % 1000) / 1000.0 * 3.5;
    return std::clamp(int32_t(module * n / narrow), 60, room);
  }

  void Sweep(const char16_t* printer, int32_t rotation, Tally* tallies) {
    NoxSetRotation(rotation);
    ASSERT_EQ(NoxOpenPrinterW(printer, kLabelType, rotation % 2 == 1 ? 1 : 0), 1);
    const std::string printerName(printer, printer + std::char_traits<char16_t>::length(printer));
    const int32_t dpi = NoxGetPrinterDPI();
    const int32_t along = std::max(NoxGetLabelWidth(), NoxGetLabelHeight()) - 40;
    const int32_t across = std::min(NoxGetLabelWidth(), NoxGetLabelHeight()) - 40;
    std::mt19937 rng(uint32_t(dpi * 10 + rotation));
    for (const SymbologyCase& c : kCases) {
      Tally& tally = tallies[&c - kCases];
      for (int i = 0; i < kLabelsPerCase; ++i) {
        const std::u16string data = RandomText(rng, c);
        const int32_t ratio = c.twoWidths ? 20 + int32_t(rng() % 11) : 0;
        const NOX_BOOL text = c.kind == Kind::Bars ? NOX_BOOL(rng() % 2) : 0;
        const std::string where = std::string(c.name) + " at " + std::to_string(dpi) + " dpi, rotation " +
                                  std::to_string(rotation) + ", ratio " + std::to_string(ratio) + ", data '" +
                                  std::string(data.begin(), data.end()) + "'";
        ASSERT_EQ(NoxSetBarCodeStyleW(c.publicType, ratio, 0, 0, text, 8, 0, u"Arial"), 1) << where;

        std::vector<Element> elements;
        bool wholeDots = false;
        int32_t length = 0, height = 0;
        switch (c.kind) {
          case Kind::Bars:
            elements = SymbolElements(c.publicType, data, ratio);
            wholeDots = i % 2 == 0;
            length = BarBoxLength(rng, elements, wholeDots, along);
            height = 120 + int32_t(rng() % 100);
            break;
          case Kind::Postnet:
            length = dpi * 285 / 100 + int32_t(rng() % 40);
            height = dpi / 8 + int32_t(rng() % 10);
            break;
          case Kind::Rm4scc:
            length = int32_t(data.size() * 4 + 2) * dpi / 22 + int32_t(rng() % 40);
            height = dpi / 5 + int32_t(rng() % 10);
            break;
          case Kind::Matrix:  // room enough for the largest of them
            length = std::min(along, dpi * 3) - int32_t(rng() % 20);
            height = across - int32_t(rng() % 5);
            break;
        }
        const bool crosswise = rotation % 2 == 1;
        const int32_t left = 15 + int32_t(rng() % 5), top = 15 + int32_t(rng() % 5);
        const gdi::RECT box{left, top, left + (crosswise ? height : length), top + (crosswise ? length : height)};
        ASSERT_EQ(NoxStartLabel(), 1) << where;
        ASSERT_EQ(NoxDrawBarCodeW(box.left, box.top, box.right, box.bottom, data.c_str()), 1)
            << where << ": " << NoxGetErrorCode();
        ASSERT_EQ(NoxEndLabel(), 1) << where;
        const Picture page = LoadPicture(Pages(printerName).back());
        ASSERT_TRUE(page.ok) << where;
        const GreyImage canvas = testsupport::CanvasFromPage(page, ThePrinter().Label());
        const GreyImage upright =
            testsupport::RotateClockwise(testsupport::CropWithMargin(canvas, box, kMargin), rotation);
        ++tally.symbols;

        switch (c.kind) {
          case Kind::Bars:
            CheckBars(c, upright, elements, data, length, height, wholeDots, where, &tally);
            break;
          case Kind::Postnet:
            EXPECT_EQ(testsupport::ReadPostnet(upright, kMargin, height), linear_test::PostnetSymbol(Digits(data))) << where;
            break;
          case Kind::Rm4scc:
            EXPECT_EQ(testsupport::ReadRm4scc(upright, kMargin, height), linear_test::Rm4sccSymbol(Upper(data))) << where;
            break;
          case Kind::Matrix: {
            const testsupport::Decoded d = testsupport::Decode(upright, c.decoder, c.decoder == Symbology::DataMatrix);
            EXPECT_TRUE(d.ok && d.text == std::string(data.begin(), data.end())) << where << ": " << d.error;
            break;
          }
        }
      }
    }
  }

  static void CheckBars(const SymbologyCase& c, const GreyImage& upright, const std::vector<Element>& elements,
                        const std::u16string& data, int32_t length, int32_t height, bool wholeDots,
                        const std::string& where, Tally* tally) {
    // The top row: every bar, guards and data alike, starts there.
    const std::vector<int32_t> edges = EdgesAlongRow(upright, kMargin + 1, kMargin, kMargin + length);
    const std::vector<double> exact = ExactEdges(elements, length);
    ASSERT_EQ(edges.size(), exact.size()) << where << " in " << length << " dots";
    for (size_t k = 0; k < edges.size(); ++k) {
      EXPECT_LE(std::abs(edges[k] - exact[k]), 0.5 + 1e-9) << where << ": edge " << k << " of " << edges.size()
                                                           << " at " << edges[k] << ", exact " << exact[k];
    }
    tally->edges += int(edges.size());

    const ExpectedTexts expected = Expected(c, data);
    const Readings ours = Read(upright, c, expected.zxing, expected.zbar);
    const Readings exactReading = Read(ExactDrawing(elements, length, height), c, expected.zxing, expected.zbar);
    const int32_t n = TotalUnits(elements);
    const int32_t narrowUnits = n > int32_t(elements.size()) ? 10 : 1;
    const bool scannable = double(length) * narrowUnits / n >= 2.0;  // a narrow module of 2 dots or more
    if (scannable) {
      tally->oursRead += ours.Either() ? 1 : 0;
      tally->exactRead += exactReading.Either() ? 1 : 0;
    }
    if (scannable && wholeDots && length % (n / CommonUnit(elements)) == 0) {
      ++tally->wholeDot;
      EXPECT_TRUE(ours.zxing && ours.zbar) << where << " in " << length << " dots: zxing-cpp " << ours.zxing
                                           << ", zbar " << ours.zbar << " '"
                                           << testsupport::ZbarDecode(upright, c.decoder) << "' for '"
                                           << expected.zbar << "'";
    }
  }

  static std::string Digits(const std::u16string& data) {
    std::string digits;
    for (char16_t ch : data)
      if (ch >= u'0' && ch <= u'9') digits.push_back(char(ch));
    return digits;
  }
  static std::string Upper(const std::u16string& data) {
    std::string text;
    for (char16_t ch : data) text.push_back(ch >= u'a' && ch <= u'z' ? char(ch - 32) : char(ch));
    return text;
  }
};

TEST_F(BarCodeGeometrySweep, EveryEdgeWithinHalfADotAndReadAsOftenAsAnExactDrawing) {
  Tally tallies[std::size(kCases)];
  for (const char16_t* printer : {u"NOX Label Preview", u"NOX Desk 203"}) {
    for (int32_t rotation = 0; rotation < 4; ++rotation) Sweep(printer, rotation, tallies);
  }
  for (const SymbologyCase& c : kCases) {
    const Tally& t = tallies[&c - kCases];
    EXPECT_GT(t.symbols, 0) << c.name;
    if (c.kind != Kind::Bars) continue;
    EXPECT_GE(t.oursRead, t.exactRead) << c.name;
    EXPECT_GT(t.wholeDot, 0) << c.name;
    std::printf("%s: %d symbols, %d edges; read %d, exact drawings read %d; %d whole-dot\n", c.name, t.symbols,
                t.edges, t.oursRead, t.exactRead, t.wholeDot);
  }
}

// A Codabar with ratio 3.0 whose modules come out exactly 3 dots in a 2046-dot box reads
// with both readers, and in the box one dot longer with at least one.
TEST_F(BarCodeGeometrySweep, CodabarOfThreeDotModulesReadsWithBothReaders) {
  const std::u16string data = u"+37$1$62$91+48680-2++67$6$.689+1+.74-80$4388858$-.9$4";
  const std::string expected = "A" + std::string(data.begin(), data.end()) + "C";
  ASSERT_EQ(NoxOpenPrinterW(u"NOX Label Preview", kLabelType, 0), 1);
  for (const int32_t length : {2046, 2047}) {
    ASSERT_EQ(NoxSetBarCodeStyleW(3, 30, 0, 0, 0, 8, 0, u"Arial"), 1);
    ASSERT_EQ(NoxStartLabel(), 1);
    const gdi::RECT box{10, 10, 10 + length, 10 + 347};
    ASSERT_EQ(NoxDrawBarCodeW(box.left, box.top, box.right, box.bottom, data.c_str()), 1) << NoxGetErrorCode();
    ASSERT_EQ(NoxEndLabel(), 1);
    const Picture page = LoadPicture(Pages("NOX Label Preview").back());
    ASSERT_TRUE(page.ok);
    const GreyImage symbol = testsupport::CropWithMargin(
        testsupport::CanvasFromPage(page, ThePrinter().Label()), box, kMargin);
    const testsupport::Decoded d = testsupport::Decode(symbol, Symbology::Codabar);
    const bool byZxing = d.ok && d.text == expected;
    const bool byZbar = testsupport::ZbarDecode(symbol, Symbology::Codabar) == expected;
    if (length == 2046) {
      EXPECT_TRUE(byZxing) << "zxing-cpp '" << d.text << "' " << d.error;
      EXPECT_TRUE(byZbar);
    } else {
      // 3.0015 dots a module: one element in 682 is a dot wider, which zxing-cpp 1.4's
      // Codabar reader (thresholds from each character's own spaces) may refuse.
      EXPECT_TRUE(byZxing || byZbar);
    }
  }
}

}  // namespace
