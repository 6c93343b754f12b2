// Every symbology printed on file printers of both resolutions, in all four rotations,
// with random data: each label's PNG page is read back, the symbol cropped with a white
// margin and turned back upright, and decoded by zxing-cpp to exactly the data as the
// front end prepared it (padded, upper-cased). GS1 element strings read back with their
// separators and GS1 symbology identifiers, MaxiCode carrier messages with their mode
// and fields, text in any script as UTF-8. POSTNET and RM4SCC, which no decoder
// here reads, are read bar by bar against their published encodations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "barcode/linear/tests/postal_reference.h"
#include "barcode/linear/tests/retail_reference.h"
#include "labelapi/barcodes/barcode_style.h"
#include "testsupport/barcode_decode.h"
#include "testsupport/drawing_fixture.h"
#include "testsupport/printed_page.h"

namespace {

using testsupport::BlackCount;
using testsupport::Black;
using testsupport::CanvasFromPage;
using testsupport::CropWithMargin;
using testsupport::GreyImage;
using testsupport::Symbology;
using linear_test::RetailCheckDigit;
using linear_test::UpcEExpanded;

// Fewer labels under the sanitizers (a Debug build ten times slower): the full sweep
// runs in the normal build.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLabelsPerCase = 5;
#else
constexpr int kLabelsPerCase = 50;
#endif

// Label type 14: 42 x 181 mm, upright with portrait 1, crosswise with portrait 0.
constexpr int32_t kLabelType = 14;
// White around each cropped symbol: the quiet zone linear symbols need (ten modules).
constexpr int kMargin = 80;

enum class ReadBack { Decoder, PostnetBars, Rm4sccBars };

struct Sample {
  std::u16string data;   // what the caller passes
  std::string expected;  // what the decoder must read (bytes), or the expected bar letters
  int32_t ratio = 0, option1 = 0, option2 = 0;
  NOX_BOOL humanReadable = 0;
  // Checked when not empty: the decoder's symbology identifier, its EC level (MaxiCode:
  // the mode) and the carrier fields "postcode|country|class" of a MaxiCode mode 2 or 3.
  std::string identifier = {}, ecLevel = {}, carrierFields = {};
  bool compareText = false;  // expected is the decoder's UTF-8 text, not its bytes
};

struct SymbologyCase {
  const char* name;
  int32_t publicType;
  ReadBack readBack;
  Symbology decoder;
  const char* zbarName;  // zbar's name of a linear symbology, the second decoder
  std::function<Sample(std::mt19937&)> make;
  bool tall = false;  // the symbol needs the label's longer side for its height
  int labels = 0;     // per rotation and resolution; 0: kLabelsPerCase
};

std::string RandomFrom(std::mt19937& rng, std::string_view alphabet, size_t length) {
  std::string out;
  for (size_t k = 0; k < length; ++k) out += alphabet[rng() % alphabet.size()];
  return out;
}

size_t Between(std::mt19937& rng, size_t low, size_t high) { return low + rng() % (high - low + 1); }

std::u16string Wide(const std::string& bytes) {
  std::u16string out;
  for (char c : bytes) out.push_back(char16_t(uint8_t(c)));
  return out;
}

std::string Upper(std::string text) {
  for (char& c : text) c = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
  return text;
}

std::string Padded(const std::string& digits, size_t length) {
  return std::string(length - digits.size(), '0') + digits;
}

// Mixed cases, so that the capitals the front end makes are part of the check.
std::string MixedCase(std::mt19937& rng, std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z' && rng() % 2 == 0) c = char(c - 'A' + 'a');
  }
  return text;
}

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kCapitalsAndDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view kPrintable =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

int32_t RandomRatio(std::mt19937& rng) {
  const int32_t ratios[] = {0, 20, 22, 25, 28, 30};
  return ratios[rng() % 6];
}

// ---- GS1 element strings, MaxiCode carrier messages, text in any script ----

std::string WithCheckDigit(const std::string& digits) { return digits + RetailCheckDigit(digits); }

std::string RandomDate(std::mt19937& rng) {
  char date[7];
  std::snprintf(date, sizeof date, "%02u%02u%02u", unsigned(rng() % 100), unsigned(1 + rng() % 12),
                unsigned(rng() % 32));
  return date;
}

// Character set 82 without the brackets, which delimit AIs in the bracketed form.
constexpr std::string_view kGs1Characters =
    "!\"%&'*+,-./0123456789:;<=>?ABCDEFGHIJKLMNOPQRSTUVWXYZ_abcdefghijklmnopqrstuvwxyz";

struct Gs1Element {
  std::string ai, value;
  bool predefinedLength;  // the GS1 table of AIs that never take a separator after them
};

Gs1Element RandomGs1Element(std::mt19937& rng) {
  switch (rng() % 11) {
    case 0: return {"00", WithCheckDigit(RandomFrom(rng, kDigits, 17)), true};
    case 1: return {"01", WithCheckDigit(RandomFrom(rng, kDigits, 13)), true};
    case 2: return {"17", RandomDate(rng), true};
    case 3: return {"11", RandomDate(rng), true};
    case 4: return {"3103", RandomFrom(rng, kDigits, 6), true};
    case 5: return {"414", WithCheckDigit(RandomFrom(rng, kDigits, 12)), true};
    case 6: return {"10", RandomFrom(rng, kGs1Characters, Between(rng, 1, 12)), false};
    case 7: return {"21", RandomFrom(rng, kGs1Characters, Between(rng, 1, 12)), false};
    case 8: return {"400", RandomFrom(rng, kGs1Characters, Between(rng, 1, 10)), false};
    case 9: return {"7003", RandomFrom(rng, kDigits, 10), false};  // fixed length, yet separated
    default: return {"8010", RandomFrom(rng, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#-/", Between(rng, 1, 10)), false};
  }
}

// A bracketed element string of up to `elements` elements and what a decoder reads:
// AIs and values, GS after each value that needs a separator except the last.
Sample RandomGs1Sample(std::mt19937& rng, size_t elements, size_t longestData, const char* identifier) {
  std::string bracketed, read;
  bool separatorDue = false;
  for (size_t k = Between(rng, 1, elements); k > 0; --k) {
    const Gs1Element e = RandomGs1Element(rng);
    if (read.size() + e.ai.size() + e.value.size() + 1 > longestData) break;
    if (separatorDue) read += '\x1D';
    bracketed += "(" + e.ai + ")" + e.value;
    read += e.ai + e.value;
    separatorDue = !e.predefinedLength;
  }
  if (bracketed.empty()) return RandomGs1Sample(rng, elements, longestData, identifier);
  Sample sample{Wide(bracketed), read};
  sample.identifier = identifier;
  return sample;
}

// Mode 2: up to nine digits; mode 3: up to six capitals and digits. Half of them in the
// "[)>" RS "01" GS "96" envelope, half in the plain form; zxing-cpp reads both back as
// written.
Sample RandomCarrierSample(std::mt19937& rng) {
  const int32_t mode = int32_t(2 + rng() % 2);
  const std::string postcode =
      mode == 2 ? RandomFrom(rng, kDigits, Between(rng, 1, 9)) : RandomFrom(rng, kCapitalsAndDigits, Between(rng, 1, 6));
  const std::string country = RandomFrom(rng, kDigits, 3), service = RandomFrom(rng, kDigits, 3);
  // The symbol holds a mode 3 postcode as six characters, shorter ones padded with blanks.
  const std::string held = mode == 3 ? postcode + std::string(6 - postcode.size(), ' ') : postcode;
  const std::string rest = "1Z" + RandomFrom(rng, kCapitalsAndDigits, Between(rng, 8, 16)) + "\x1D" + "UPSN\x1D" +
                           RandomFrom(rng, kPrintable, Between(rng, 0, 30));
  const bool enveloped = rng() % 2 == 0;
  auto message = [&](const std::string& code) {
    const std::string fields = code + "\x1D" + country + "\x1D" + service + "\x1D";
    return enveloped ? "[)>\x1E" "01\x1D" "96" + fields + rest + "\x1E\x04" : fields + rest;
  };
  Sample sample{Wide(message(postcode)), message(held), 0, mode, 0};
  sample.ecLevel = std::to_string(mode);
  sample.carrierFields = held + "|" + country + "|" + service;
  return sample;
}

// The fields zxing-cpp puts back in front of the secondary message (after the "[)>"
// header and year when there is one): postcode GS country GS class GS.
std::string CarrierFieldsOf(const std::string& text) {
  const size_t start = text.rfind("[)>\x1E" "01\x1D", 0) == 0 ? 9 : 0;
  const size_t a = text.find('\x1D', start), b = text.find('\x1D', a + 1), c = text.find('\x1D', b + 1);
  if (c == std::string::npos) return {};
  return text.substr(start, a - start) + "|" + text.substr(a + 1, b - a - 1) + "|" + text.substr(b + 1, c - b - 1);
}

// Words of Greek, Cyrillic, CJK and Arabic with Latin between them (UTF-8).
std::string RandomUnicodeText(std::mt19937& rng) {
  const char* words[] = {"\u0391\u03b8\u03ae\u03bd\u03b1", "\u03bf\u03b4\u03cc\u03c2",
                         "\u041c\u043e\u0441\u043a\u0432\u0430", "\u0443\u043b\u0438\u0446\u0430",
                         "\u5317\u4eac\u5e02", "\u9053\u8def", "\u0627\u0644\u0642\u0627\u0647\u0631\u0629",
                         "\u0634\u0627\u0631\u0639", "12", "Nr.", "\u20ac", "Stra\u00dfe"};
  std::string text;
  for (size_t k = Between(rng, 1, 8); k > 0; --k) text += std::string(words[rng() % std::size(words)]) + " ";
  text += words[rng() % 8];  // at least one character Windows-1252 cannot hold
  return text;
}

// Japanese that Shift JIS holds in double-byte characters, with ASCII between them:
// QR Code's Kanji mode and byte mode segments.
std::string RandomJapaneseText(std::mt19937& rng) {
  const char* words[] = {"\u6771\u4eac\u90fd", "\u5343\u4ee3\u7530\u533a", "\u3072\u3089\u304c\u306a",
                         "\u30ab\u30bf\u30ab\u30ca", "\u682a\u5f0f\u4f1a\u793e", "\u4e01\u76ee",
                         "\uff11\uff12\uff13", " 1-2-3 "};
  std::string text;
  for (size_t k = Between(rng, 1, 10); k > 0; --k) text += words[rng() % std::size(words)];
  return text;
}

std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t b = uint8_t(utf8[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    uint32_t c = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (size_t k = 1; k < n; ++k) c = (c << 6) | (uint8_t(utf8[i + k]) & 0x3F);
    if (c >= 0x10000) {
      out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(char16_t(c));
    }
    i += n;
  }
  return out;
}

Sample TextSample(const std::string& utf8, int32_t option1 = 0) {
  Sample sample{Utf16(utf8), utf8, 0, option1, 0};
  sample.compareText = true;
  return sample;
}

constexpr int kNewCaseLabels = kLabelsPerCase / 4;

std::vector<SymbologyCase> Gs1CarrierAndUnicodeCases() {
  std::vector<SymbologyCase> cases;
  cases.push_back({"GS1-128", 10, ReadBack::Decoder, Symbology::Code128, nullptr,
                   [](std::mt19937& rng) {
                     Sample sample = RandomGs1Sample(rng, 3, 48, "]C1");
                     sample.humanReadable = NOX_BOOL(rng() % 2);
                     return sample;
                   },
                   false, kNewCaseLabels});
  cases.push_back({"GS1 DataMatrix", 11, ReadBack::Decoder, Symbology::DataMatrix, nullptr,
                   [](std::mt19937& rng) { return RandomGs1Sample(rng, 5, 120, "]d2"); }, false, kNewCaseLabels});
  cases.push_back({"GS1 QR Code", 12, ReadBack::Decoder, Symbology::QrCode, nullptr,
                   [](std::mt19937& rng) { return RandomGs1Sample(rng, 5, 120, "]Q3"); }, false, kNewCaseLabels});
  cases.push_back({"MaxiCode carrier message", 20, ReadBack::Decoder, Symbology::MaxiCode, nullptr,
                   RandomCarrierSample, false, kNewCaseLabels});
  cases.push_back({"QR Code in any script", 23, ReadBack::Decoder, Symbology::QrCode, nullptr,
                   [](std::mt19937& rng) { return TextSample(RandomUnicodeText(rng)); }, false, kNewCaseLabels});
  cases.push_back({"Data Matrix in any script", 22, ReadBack::Decoder, Symbology::DataMatrix, nullptr,
                   [](std::mt19937& rng) { return TextSample(RandomUnicodeText(rng)); }, false, kNewCaseLabels});
  cases.push_back({"QR Code Kanji", 23, ReadBack::Decoder, Symbology::QrCode, nullptr,
                   [](std::mt19937& rng) { return TextSample(RandomJapaneseText(rng)); }, false, kNewCaseLabels});
  return cases;
}

std::vector<SymbologyCase> Cases() {
  std::vector<SymbologyCase> cases;
  cases.push_back({"Code 39", 1, ReadBack::Decoder, Symbology::Code39, "code39", [](std::mt19937& rng) {
                     const std::string text = MixedCase(
                         rng, RandomFrom(rng, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%", Between(rng, 1, 20)));
                     return Sample{Wide(text), Upper(text), RandomRatio(rng), 0, 0, NOX_BOOL(rng() % 2)};
                   }});
  cases.push_back({"Interleaved 2 of 5", 2, ReadBack::Decoder, Symbology::Itf, "i25", [](std::mt19937& rng) {
                     const std::string digits = RandomFrom(rng, kDigits, Between(rng, 5, 30));
                     const std::string read = digits.size() % 2 == 1 ? "0" + digits : digits;  // the engine evens it
                     return Sample{Wide(digits), read, RandomRatio(rng), 0, 0, NOX_BOOL(rng() % 2)};
                   }});
  cases.push_back({"Codabar", 3, ReadBack::Decoder, Symbology::Codabar, "codabar", [](std::mt19937& rng) {
                     // zxing-cpp reads Codabar from two data characters on.
                     const std::string text = RandomFrom(rng, "0123456789-$:/.+", Between(rng, 2, 20));
                     return Sample{Wide(text), "A" + text + "C", RandomRatio(rng), 0, 0, NOX_BOOL(rng() % 2)};
                   }});
  cases.push_back({"Code 128", 4, ReadBack::Decoder, Symbology::Code128, "code128", [](std::mt19937& rng) {
                     std::string text = RandomFrom(rng, kPrintable, Between(rng, 1, 30));
                     if (rng() % 4 == 0) text[rng() % text.size()] = char(1 + rng() % 31);  // a control character
                     if (rng() % 4 == 0) text = RandomFrom(rng, kDigits, Between(rng, 4, 40));
                     return Sample{Wide(text), text, RandomRatio(rng), 0, 0, NOX_BOOL(rng() % 2)};
                   }});
  cases.push_back({"UPC-A", 5, ReadBack::Decoder, Symbology::UpcA, "upca", [](std::mt19937& rng) {
                     const std::string digits = RandomFrom(rng, kDigits, Between(rng, 1, 11));
                     const std::string full = Padded(digits, 11);
                     return Sample{Wide(digits), full + RetailCheckDigit(full), 0, 0, 0, NOX_BOOL(rng() % 2)};
                   }});
  cases.push_back({"UPC-E", 6, ReadBack::Decoder, Symbology::UpcE, "upce", [](std::mt19937& rng) {
                     const std::string digits = RandomFrom(rng, kDigits, Between(rng, 1, 6));
                     const std::string full = Padded(digits, 6);
                     return Sample{Wide(digits),       "0" + full + RetailCheckDigit(UpcEExpanded(full)), 0, 0, 0,
                                   NOX_BOOL(rng() % 2)};
                   }});
  cases.push_back({"EAN-13", 7, ReadBack::Decoder, Symbology::Ean13, "ean13", [](std::mt19937& rng) {
                     const std::string digits = RandomFrom(rng, kDigits, Between(rng, 1, 12));
                     const std::string full = Padded(digits, 12);
                     return Sample{Wide(digits), full + RetailCheckDigit(full), 0, 0, 0, NOX_BOOL(rng() % 2)};
                   }});
  cases.push_back({"POSTNET", 8, ReadBack::PostnetBars, Symbology::Code39, nullptr, [](std::mt19937& rng) {
                     const std::string digits = RandomFrom(rng, kDigits, 11);
                     std::string written = digits;
                     // One character at an iterator: GCC 12 at -O3 takes inserting a literal for an overlapping copy.
                     for (size_t dashes = rng() % 3; dashes > 0; --dashes) {
                       written.insert(written.begin() + std::ptrdiff_t(1 + rng() % 10), '-');
                     }
                     return Sample{Wide(written), linear_test::PostnetSymbol(digits)};
                   }});
  cases.push_back({"RM4SCC", 9, ReadBack::Rm4sccBars, Symbology::Code39, nullptr, [](std::mt19937& rng) {
                     const std::string text = RandomFrom(rng, kCapitalsAndDigits, Between(rng, 3, 20));
                     return Sample{Wide(MixedCase(rng, text)), linear_test::Rm4sccSymbol(text)};
                   }});
  cases.push_back({"MaxiCode", 20, ReadBack::Decoder, Symbology::MaxiCode, nullptr, [](std::mt19937& rng) {
                     const std::string text = RandomFrom(rng, kPrintable, Between(rng, 1, 50));
                     const int32_t modes[] = {0, 4, 5};
                     return Sample{Wide(text), text, 0, modes[rng() % 3], 0};
                   }});
  cases.push_back({"PDF417", 21, ReadBack::Decoder, Symbology::Pdf417, nullptr,
                   [](std::mt19937& rng) {
                     const std::string text = rng() % 3 == 0 ? RandomFrom(rng, kDigits, Between(rng, 1, 90))
                                                             : RandomFrom(rng, kPrintable, Between(rng, 1, 60));
                     return Sample{Wide(text), text, 0, int32_t(rng() % 5), int32_t(rng() % 4)};
                   },
                   true});
  cases.push_back({"Data Matrix", 22, ReadBack::Decoder, Symbology::DataMatrix, nullptr, [](std::mt19937& rng) {
                     const int32_t shape = int32_t(rng() % 2);  // rectangles hold at most 49 characters
                     const std::string text = RandomFrom(rng, kPrintable, Between(rng, 1, shape == 1 ? 40 : 150));
                     return Sample{Wide(text), text, 0, shape, 0};
                   }});
  cases.push_back({"QR Code", 23, ReadBack::Decoder, Symbology::QrCode, nullptr, [](std::mt19937& rng) {
                     std::string text;
                     switch (rng() % 3) {
                       case 0:
                         text = RandomFrom(rng, kDigits, Between(rng, 1, 200));
                         break;
                       case 1:
                         text = RandomFrom(rng, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ$%*+-./:", Between(rng, 1, 150));
                         break;
                       default: {
                         std::string latin1 = std::string(kPrintable);
                         for (int c = 0xA0; c <= 0xFF; ++c) latin1.push_back(char(c));
                         text = RandomFrom(rng, latin1, Between(rng, 1, 120));
                       }
                     }
                     return Sample{Wide(text), text};
                   }});
  for (SymbologyCase& c : Gs1CarrierAndUnicodeCases()) cases.push_back(std::move(c));
  return cases;
}

// zbar's reading of the image (through zbarimg, on a file of our own making), empty
// when it finds nothing.
std::string DecodeWithZbar(const GreyImage& image, const char* zbarName, const std::string& file) {
  if (!testsupport::WritePgm(image, file)) return {};
  const std::string command =
      std::string("zbarimg -q --raw -Sdisable -S") + zbarName + ".enable '" + file + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  std::string text;
  char buffer[256];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  pclose(pipe);
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

class BarCodePrintTest : public DrawingFixture, public testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    nox::ClearBarCodeStyle();
    DrawingFixture::TearDown();
  }

  // Narrow modules of a linear symbol of `length` characters, wide elements counted
  // three times.
  static int32_t EstimatedModules(int32_t publicType, size_t length) {
    const int32_t n = int32_t(length);
    switch (publicType) {
      case 1:
        return (n + 2) * 16;
      case 2:
        return n * 9 + 20;
      case 3:
        return (n + 2) * 12;
      case 4:
      case 10:
        return n * 11 + 40;
      default:
        return 115;  // UPC and EAN
    }
  }

  // The box of the symbol upright (width along its bars' row), before the rotation.
  static gdi::SIZE SymbolBox(const SymbologyCase& c, const Sample& sample, int32_t dpi, int32_t along, int32_t across,
                             int i) {
    // along: the room for the symbol's width, across: for its height.
    switch (c.publicType) {
      case 8:
        return {dpi * 285 / 100, dpi * 125 / 1000};
      case 9:
        return {int32_t(sample.expected.size()) * dpi / 22 + 3, dpi * 2 / 10};  // 22 bars an inch
      case 20:
        return {dpi * 11 / 10, dpi * 11 / 10};
      case 12:
      case 23: {
        const int32_t side = std::min(across, dpi * 13 / 10) - 3 * (i % 5);
        return {side, side + 7 * (i % 3)};
      }
      case 11:
      case 21:
      case 22:
        return {along, across};  // narrowed to the measured width below
      default: {
        // Between four and seven dots a narrow module, as real labels have them.
        const int32_t dots = int32_t(4 + i % 4);
        const int32_t length = std::clamp(EstimatedModules(c.publicType, sample.data.size()) * dots, 150, along);
        return {length, dpi * 2 / 5 + 5 * (i % 4)};
      }
    }
  }

  void PrintAndReadBack(const char16_t* printer, int32_t rotation) {
    NoxSetRotation(rotation);
    const std::string printerName(printer, printer + std::char_traits<char16_t>::length(printer));

    for (const SymbologyCase& c : Cases()) {
      // The symbol's width lies along the canvas's longer side in every rotation (its
      // height for a tall symbol).
      ASSERT_EQ(NoxOpenPrinterW(printer, kLabelType, (rotation % 2 == 1) != c.tall ? 1 : 0), 1);
      const int32_t dpi = NoxGetPrinterDPI();
      const int32_t longSide = std::max(NoxGetLabelWidth(), NoxGetLabelHeight()) - 60;
      const int32_t shortSide = std::min(NoxGetLabelWidth(), NoxGetLabelHeight()) - 60;
      const int32_t along = c.tall ? shortSide : longSide;
      const int32_t across = c.tall ? longSide : shortSide;
      int readByZbar = 0;
      std::mt19937 rng(uint32_t(c.publicType * 1000 + dpi * 10 + rotation));
      const int labels = c.labels > 0 ? c.labels : kLabelsPerCase;
      for (int i = 0; i < labels; ++i) {
        const Sample sample = c.make(rng);
        const std::string where = std::string(c.name) + " at " + std::to_string(dpi) + " dpi, rotation " +
                                  std::to_string(rotation) + ", label " + std::to_string(i) + ", data '" +
                                  std::string(sample.data.begin(), sample.data.end()) + "'";
        ASSERT_EQ(NoxSetBarCodeStyleW(c.publicType, sample.ratio, sample.option1, sample.option2, sample.humanReadable,
                                      8, 0, u"Arial"),
                  1)
            << where;
        gdi::SIZE symbol = SymbolBox(c, sample, dpi, along, across, i);
        ASSERT_EQ(NoxStartLabel(), 1) << where;
        if (c.publicType == 11 || c.publicType == 21 || c.publicType == 22) {
          const int32_t width = NoxGetBarCodeWidthW(0, 0, symbol.cx, symbol.cy, sample.data.c_str());
          ASSERT_GT(width, 0) << where << ": " << NoxGetErrorCode();
          symbol.cx = int32_t(double(width) * dpi / 2540 + 0.5) + 2 + i % 4;
          ASSERT_LE(symbol.cx, along) << where;
        }
        const bool crosswise = rotation % 2 == 1;
        const int32_t left = 20 + 3 * (i % 5), top = 15 + 2 * (i % 3);
        const gdi::RECT box{left, top, left + (crosswise ? symbol.cy : symbol.cx),
                            top + (crosswise ? symbol.cx : symbol.cy)};
        ASSERT_EQ(NoxDrawBarCodeW(box.left, box.top, box.right, box.bottom, sample.data.c_str()), 1)
            << where << ": " << NoxGetErrorCode();
        const Dots drawn = Canvas();
        ASSERT_EQ(NoxEndLabel(), 1) << where;

        const Picture page = LoadPicture(Pages(printerName).back());
        ASSERT_TRUE(page.ok) << where;
        const GreyImage canvas = CanvasFromPage(page, ThePrinter().Label());
        ASSERT_EQ(BlackCount(canvas), drawn.Count()) << where << ": the page does not hold the canvas";
        const GreyImage cropped = CropWithMargin(canvas, box, kMargin);
        ASSERT_EQ(BlackCount(cropped), drawn.Count()) << where << ": marks outside the box";
        const GreyImage upright = testsupport::RotateClockwise(cropped, rotation);

        switch (c.readBack) {
          case ReadBack::PostnetBars:
            EXPECT_EQ(testsupport::ReadPostnet(upright, kMargin, symbol.cy), sample.expected) << where;
            break;
          case ReadBack::Rm4sccBars:
            EXPECT_EQ(testsupport::ReadRm4scc(upright, kMargin, symbol.cy), sample.expected) << where;
            break;
          case ReadBack::Decoder: {
            // The crop holds the symbol alone: Data Matrix is found only when told so.
            const testsupport::Decoded decoded =
                testsupport::Decode(upright, c.decoder, c.decoder == Symbology::DataMatrix);
            const std::string file = "unread-" + std::to_string(c.publicType) + "-" + std::to_string(dpi) + "-" +
                                     std::to_string(rotation) + "-" + std::to_string(i) + ".pgm";
            if (decoded.ok) {
              const std::string read =
                  sample.compareText ? decoded.text : std::string(decoded.bytes.begin(), decoded.bytes.end());
              EXPECT_EQ(read, sample.expected) << where;
              if (!sample.identifier.empty()) {
                EXPECT_EQ(decoded.identifier, sample.identifier) << where;
                EXPECT_EQ(decoded.contentType, "GS1") << where;
              }
              if (!sample.ecLevel.empty()) {
                EXPECT_EQ(decoded.ecLevel, sample.ecLevel) << where;
                EXPECT_EQ(CarrierFieldsOf(read), sample.carrierFields) << where;
              }
            } else if (c.zbarName != nullptr) {
              // zxing-cpp 1.4 misses a few clean linear symbols whose modules the
              // stretching made one dot uneven (ratio 3 mostly): zbar reads those.
              EXPECT_EQ(DecodeWithZbar(upright, c.zbarName, file), sample.expected) << where;
              ++readByZbar;
            } else {
              testsupport::WritePgm(upright, file);
              ADD_FAILURE() << where << ": not decoded, see " << file;
            }
          }
        }
      }
      // Most symbols read with zxing-cpp; the second decoder stays the exception.
      EXPECT_LE(readByZbar, std::max(1, labels / 10)) << c.name;
      if (readByZbar > 0)
        std::printf("%s at %d dpi, rotation %d: %d of %d read by zbar\n", c.name, dpi, rotation, readByZbar, labels);
    }
  }
};

TEST_P(BarCodePrintTest, EverySymbologyReadsBackFromThePrintedPage300Dpi) {
  PrintAndReadBack(u"NOX Label Preview", GetParam());
}

TEST_P(BarCodePrintTest, EverySymbologyReadsBackFromThePrintedPage203Dpi) {
  PrintAndReadBack(u"NOX Desk 203", GetParam());
}

INSTANTIATE_TEST_SUITE_P(Rotations, BarCodePrintTest, testing::Values(0, 1, 2, 3));

}  // namespace
