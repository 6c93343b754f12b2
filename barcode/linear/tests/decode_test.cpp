// Every symbology a decoder reads, drawn into one-bit bitmaps at 203 and 300 dpi, with and
// without its text, and read back by zxing-cpp to exactly the data (with its check digit).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "barcode/linear/bar_layout.h"
#include "barcode/linear/encode_retail.h"
#include "barcode/linear/linear_barcode.h"
#include "barcode/linear/symbology.h"
#include "barcode/linear/tests/drawing_fixture.h"
#include "barcode/linear/tests/test_text.h"
#include "testsupport/zbar_decode.h"
#include "testsupport/barcode_decode.h"

namespace linear {
namespace {

using linear_test::AreaForDots;
using linear_test::FrontEndParams;
using linear_test::TextFont;
using linear_test::U16;

constexpr int kInputsPerSymbology = 200;
constexpr int kResolutions[] = {203, 300};

struct Sample {
  std::string data;      // what the front end hands over
  std::string expected;  // what the decoder must read
  int32_t ratio = 0;
};

struct SymbologyCase {
  const char* name;
  int32_t type;
  testsupport::Symbology decoder;
  std::function<Sample(std::mt19937&, bool longest)> make;
};

std::string RandomFrom(std::mt19937& rng, const std::string& alphabet, size_t length) {
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string out;
  for (size_t k = 0; k < length; ++k) out += alphabet[pick(rng)];
  return out;
}

size_t RandomLength(std::mt19937& rng, size_t lowest, size_t highest, bool longest) {
  return longest ? highest : std::uniform_int_distribution<size_t>(lowest, highest)(rng);
}

int32_t RandomRatio(std::mt19937& rng) {
  const int32_t r = std::uniform_int_distribution<int32_t>(19, 30)(rng);
  return r == 19 ? 0 : r;  // 0: the engine's default 25
}

const std::string kDigits = "0123456789";

// zxing-cpp 1.4 tells narrow from wide within each character and refuses one whose widest
// space is over three times its widest bar (or the reverse), or whose narrow bars differ by
// half: Code 39 $ / + % have no wide bar and Codabar : / . + no wide space, so a dot of
// stretching can make it refuse them (above all near the ratio 3.0). They are drawn with
// ratios below 2.8 here; the few that zxing-cpp still refuses must then be read by zbar,
// exactly, and no other symbol may need zbar.
constexpr int32_t kNoWideBarRatioLimit = 28;

bool HasCharacterWithoutWideBar(const std::string& data, int32_t type) {
  const char* chars = type == kCode39 ? "$/+%" : type == kCodabar ? ":/.+" : "";
  return data.find_first_of(chars) != std::string::npos;
}

std::string WithCheckDigit(const std::string& digits) {
  return digits + char('0' + RetailCheckDigit(U16(digits)));
}

std::vector<SymbologyCase> Cases() {
  return {
      {"EAN-13", kEan13, testsupport::Symbology::Ean13,
       [](std::mt19937& rng, bool) {
         const std::string d = RandomFrom(rng, kDigits, 12);
         return Sample{d, WithCheckDigit(d)};
       }},
      {"UPC-A", kUpcA, testsupport::Symbology::UpcA,
       [](std::mt19937& rng, bool) {
         const std::string d = RandomFrom(rng, kDigits, 11);
         return Sample{d, WithCheckDigit(d)};
       }},
      {"UPC-E", kUpcE, testsupport::Symbology::UpcE,
       [](std::mt19937& rng, bool) {
         const std::string d = RandomFrom(rng, kDigits, 6);
         char16_t expanded[11];
         ExpandUpcE(U16(d), u'0', expanded);
         return Sample{d, "0" + d + char('0' + RetailCheckDigit({expanded, 11}))};
       }},
      {"Code 39", kCode39, testsupport::Symbology::Code39,
       [](std::mt19937& rng, bool longest) {
         const int32_t ratio = RandomRatio(rng);
         const std::string alphabet = std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. ") +
                                      (ratio < kNoWideBarRatioLimit ? "$/+%" : "");
         const std::string d = RandomFrom(rng, alphabet, RandomLength(rng, 1, 80, longest));
         return Sample{d, d, ratio};
       }},
      {"Code 128", kCode128, testsupport::Symbology::Code128,
       [](std::mt19937& rng, bool longest) {
         std::string all;
         for (int c = 1; c < 128; ++c) all += char(c);
         // Mostly digits and letters, so that the set choice meets runs of every length.
         const std::string d = RandomFrom(rng, rng() % 2 ? all : kDigits + "abcXYZ\x01", RandomLength(rng, 1, 80, longest));
         return Sample{d, d, RandomRatio(rng)};
       }},
      {"Interleaved 2 of 5", kInterleaved2of5, testsupport::Symbology::Itf,
       [](std::mt19937& rng, bool longest) {
         const std::string d = RandomFrom(rng, kDigits, RandomLength(rng, 6, 80, longest));
         return Sample{d, d.size() % 2 ? "0" + d : d, RandomRatio(rng)};
       }},
      {"Codabar", kCodabar, testsupport::Symbology::Codabar,
       [](std::mt19937& rng, bool longest) {
         const int32_t ratio = RandomRatio(rng);
         const std::string alphabet = std::string("0123456789-$") + (ratio < kNoWideBarRatioLimit ? ":/.+" : "");
         const std::string d = RandomFrom(rng, alphabet, RandomLength(rng, 3, 78, longest));
         return Sample{d, "A" + d + "C", ratio};
       }},
  };
}

// Module count in narrow modules, for a box that gives each narrow module about `dots` dots.
double NarrowModules(const SymbologyCase& c, const Sample& s) {
  EncodeOptions options;
  options.checkDigit = c.type == kEan13 || c.type == kUpcA || c.type == kUpcE;
  const EncodedSymbol symbol = EncodeSymbol(*FindSymbology(c.type), U16(s.data), options);
  BarOptions bars;
  bars.ratio = ClampRatio(s.ratio);
  bars.expand = UsesRatioExpansion(FindSymbology(c.type)->family) && bars.ratio > 20;
  const int32_t n = ExpandedLength(symbol.modules.view(), bars);
  return bars.expand ? n / 10.0 : n;
}

// A box width that is no whole multiple of the modules. Stretching gives every element
// ±1 dot; zxing-cpp 1.4 tells narrow from wide per character (a character without wide
// bars must keep its bars within 1.5 times the narrowest), so two-width symbologies get
// 4.5 to 6 dots per narrow element and single-width ones 2.5 to 4 dots per module. The
// width stays below the frame's 5000 logical units, where a unit is at most one dot.
constexpr int kWidestSymbol = 4990;

int SymbolWidth(const SymbologyCase& c, const Sample& s, std::mt19937& rng) {
  const bool twoWidths = UsesRatioExpansion(FindSymbology(c.type)->family);
  const double dots = twoWidths ? std::uniform_real_distribution<double>(4.5, 6.0)(rng)
                                : std::uniform_real_distribution<double>(2.5, 4.0)(rng);
  const double narrow = NarrowModules(c, s);
  return std::min(int(narrow * dots) + 1, kWidestSymbol);
}

class DecodeEverySymbology : public ::testing::TestWithParam<int> {};

struct Reading {
  bool read = false;       // the expected text, by zxing-cpp or (fragile characters only) zbar
  bool misread = false;    // a decoder reported some other text
  bool byZbar = false;
  std::string report;
};

Reading DrawAndRead(const SymbologyCase& c, const Sample& s, bool showText, int dpi, int width, bool fragile) {
  const int height = dpi * 20 / 25;  // 20 mm
  gdi::MemoryCanvas canvas(width, height);
  LinearParams p = FrontEndParams(c.type, U16(s.data), showText, s.ratio);
  const gdi::RECT area = AreaForDots(width, height, dpi);
  const gdi::LOGFONTW font = TextFont(8 * dpi / 300);
  DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, dpi, dpi);
  Reading r;
  if (p.result != kResultOk) {
    r.report = "result " + std::to_string(p.result);
    return r;
  }
  const testsupport::GreyImage image = testsupport::GreyFromBitmap(canvas.bitmap(), 60);
  const testsupport::Decoded d = testsupport::Decode(image, c.decoder);
  r.read = d.ok && d.text == s.expected;
  // zxing-cpp 1.4 splits each Codabar character at the mean of its own spaces, so a dot of
  // stretching in a character without a wide space can turn it into another one: for those
  // a wrong Codabar text from zxing-cpp counts as unread, not as misread (zbar must agree).
  r.misread = d.ok && d.text != s.expected && !(fragile && c.type == kCodabar);
  r.report = "zxing-cpp '" + d.text + "' " + d.error;
  if (!r.read && !r.misread && fragile) {
    const std::string z = testsupport::ZbarDecode(
        image, c.type == kCode39 ? testsupport::Symbology::Code39 : testsupport::Symbology::Codabar);
    r.read = r.byZbar = z == s.expected;
    r.misread = !z.empty() && z != s.expected;
    r.report += ", zbar '" + z + "'";
  }
  return r;
}

// Every symbol must be read, exactly, by zxing-cpp. A symbol holding a character without a
// wide bar or space may instead be read by zbar, and may be drawn again up to ten dots
// wider (another phase of the stretching) when neither reads it; no decoder may ever
// report a text other than the data.
constexpr int kRedraws = 5;

TEST_P(DecodeEverySymbology, RandomInputsAtBothResolutions) {
  const SymbologyCase c = Cases()[size_t(GetParam())];
  std::mt19937 rng(20261222u + unsigned(GetParam()));
  int byZbar = 0, redrawn = 0;
  for (int i = 0; i < kInputsPerSymbology; ++i) {
    Sample s = c.make(rng, i < 5);
    if (i < 5 && s.ratio != 0) s.ratio = 20;  // the longest texts at the narrowest ratio fit 5000 dots
    const bool showText = i % 2 == 0;
    const bool fragile = HasCharacterWithoutWideBar(s.data, c.type);
    for (int dpi : kResolutions) {
      const int width = SymbolWidth(c, s, rng);
      Reading r = DrawAndRead(c, s, showText, dpi, width, fragile);
      for (int extra = 1; fragile && !r.read && !r.misread && extra <= kRedraws; ++extra) {
        r = DrawAndRead(c, s, showText, dpi, width + 2 * extra, fragile);
        ++redrawn;
      }
      byZbar += r.byZbar;
      EXPECT_TRUE(r.read && !r.misread) << c.name << " at " << dpi << " dpi, text " << showText << ", ratio "
                                        << s.ratio << ", " << width << " dots: '" << s.data << "': " << r.report;
    }
  }
  if (byZbar + redrawn > 0)
    std::printf("%s: %d of %d symbols read by zbar, %d drawn again\n", c.name, byZbar, 2 * kInputsPerSymbology, redrawn);
}

INSTANTIATE_TEST_SUITE_P(Linear, DecodeEverySymbology, ::testing::Range(0, 7));

// Typical data in label-sized boxes: a 50 x 25 mm box at both resolutions.
TEST(DecodeOnALabel, TypicalDataFillsAFiftyByTwentyFiveMillimetreBox) {
  struct Label {
    int32_t type;
    testsupport::Symbology decoder;
    const char* data;
    const char* expected;
  };
  const Label labels[] = {
      {kEan13, testsupport::Symbology::Ean13, "400638133393", "4006381333931"},
      {kUpcA, testsupport::Symbology::UpcA, "03600029145", "036000291452"},
      {kUpcE, testsupport::Symbology::UpcE, "123456", "01234565"},
      {kCode39, testsupport::Symbology::Code39, "NOX-2026", "NOX-2026"},
      {kCode128, testsupport::Symbology::Code128, "Label 42/7", "Label 42/7"},
      {kInterleaved2of5, testsupport::Symbology::Itf, "12345678", "12345678"},
      {kCodabar, testsupport::Symbology::Codabar, "A40156B", "A40156B"},
  };
  for (const Label& l : labels) {
    for (int dpi : kResolutions) {
      for (bool showText : {true, false}) {
        const int width = dpi * 50 / 25, height = dpi * 25 / 25;  // 50 x 25 mm (at 25.4 mm per inch, about)
        gdi::MemoryCanvas canvas(width, height);
        LinearParams p = FrontEndParams(l.type, U16(l.data), showText, 25);
        const gdi::RECT area = AreaForDots(width, height, dpi);
        const gdi::LOGFONTW font = TextFont(10 * dpi / 300);
        DrawLinearBarcode(canvas.dc(), &area, &font, &p, 1, dpi, dpi);
        ASSERT_EQ(p.result, kResultOk) << l.data;
        const testsupport::Decoded d = testsupport::Decode(testsupport::GreyFromBitmap(canvas.bitmap(), 60), l.decoder);
        EXPECT_TRUE(d.ok) << l.data << " at " << dpi << ": " << d.error;
        EXPECT_EQ(d.text, l.expected) << l.data << " at " << dpi;
      }
    }
  }
}

}  // namespace
}  // namespace linear
