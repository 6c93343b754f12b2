// The tool's bar code data rules against the library: for every symbology, data the
// tool lets through must draw, and data it refuses for a character or a length must be
// refused by the library with its data error, so that a run is stopped before the
// first label rather than halfway or for no reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "NoxApi62.h"
#include "tools/noxlabel/barcode_symbologies.h"
#include "tools/noxlabel/description_parser.h"
#include "tools/noxlabel/label_checks.h"
#include "tools/noxlabel/label_printer.h"
#include "tools/noxlabel/tests/library_printers.h"
#include "tools/noxlabel/text_encoding.h"

namespace noxlabel {
namespace {

// A box of the shipping label's portrait canvas (566 x 1098 dots at 300 dpi).
constexpr int32_t kBoxWidth = 560;
constexpr int32_t kBoxHeight = 560;

// The tool checks what the library checks before drawing: the characters and lengths
// each symbology's data may have. A symbology's own rules (which of the characters go
// where, how many digits a symbol holds) are left to the library; such data passes the
// tool's check and is refused when the label is first drawn, which the tool does for
// every label before printing any.
enum class Verdict {
  Accepted,      // the tool lets it through and the library draws it
  BadCharacter,  // both refuse it
  TooLong,       // both refuse it
  NotDrawn,      // the tool lets it through; the library refuses to draw it
  DoesNotFit,    // the tool lets it through; the symbol is larger than the box (-6)
  BadElementString,  // both refuse it (GS1)
};

std::ostream& operator<<(std::ostream& out, Verdict verdict) {
  const char* names[] = {"Accepted", "BadCharacter", "TooLong", "NotDrawn", "DoesNotFit", "BadElementString"};
  return out << names[static_cast<int>(verdict)];
}

struct Sample {
  std::u16string data;
  Verdict verdict;
};

struct SymbologySamples {
  const char* keyword;
  std::vector<Sample> samples;
};

void PrintTo(const SymbologySamples& symbology, std::ostream* out) { *out << symbology.keyword; }

std::u16string Repeat(std::u16string_view unit, size_t characters) {
  std::u16string text;
  while (text.size() < characters) text += unit;
  text.resize(characters);
  return text;
}

constexpr Verdict kOk = Verdict::Accepted;
constexpr Verdict kBad = Verdict::BadCharacter;
constexpr Verdict kLong = Verdict::TooLong;
constexpr Verdict kNotDrawn = Verdict::NotDrawn;
constexpr Verdict kDoesNotFit = Verdict::DoesNotFit;
constexpr Verdict kBadGs1 = Verdict::BadElementString;

// Every character class at the edges of its set, lower case where the tool upper-cases,
// the longest data and one more.
const std::vector<SymbologySamples>& AllSamples() {
  // PDF417 and Data Matrix take the same data; 1000 digits make a PDF417 taller than the box.
  static const std::vector<Sample> asciiMatrix = {
      {u"\x01", kOk}, {u"\x7f", kOk}, {u" ~az", kOk}, {u"\x80", kBad}, {u"\u00e9", kBad},
      {Repeat(u"1", 4000), kNotDrawn}, {Repeat(u"1", 4001), kLong}};
  std::vector<Sample> pdf417 = asciiMatrix;
  pdf417.insert(pdf417.end(), {{Repeat(u"1", 100), kOk}, {Repeat(u"1", 1000), kDoesNotFit}});
  // Data Matrix and QR Code take any text, C1 controls and all (an unpaired surrogate,
  // which UTF-8 cannot carry to the tool, is checked in label_checks_test).
  static const std::vector<Sample> anyText = {
      {u"\x01", kOk}, {u"\u00ff", kOk}, {u" ~az", kOk}, {u"\u0100", kOk}, {u"\u20ac", kOk}, {u"\u0080", kOk},
      {u"\u009f", kOk}, {u"\u0081", kOk}, {u"\u00a0", kOk}, {u"\u6771\u4eac \u0391\u03b8\u03ae\u03bd\u03b1", kOk},
      {u"\xD83D\xDE00", kOk}, {Repeat(u"1", 1000), kOk}, {Repeat(u"1", 4000), kNotDrawn}, {Repeat(u"1", 4001), kLong}};
  // GS1 element strings are checked AI by AI, by the tool as by the library.
  static const std::vector<Sample> gs1Matrix = {
      {u"(01)09521234543213(17)261231(10)AB12", kOk}, {u"(00)095212345678901235", kOk},
      {u"(01)09521234543214", kBadGs1}, {u"(19)1", kBadGs1}, {u"(17)261331", kBadGs1}, {u"12", kBadGs1},
      {Repeat(u"(10)ABCDEFGHIJKLMNOPQRST", 4000), kNotDrawn}, {Repeat(u"(10)A", 4001), kLong}};
  static const std::vector<SymbologySamples> table = {
      // Codes 32 to 90 pass; Code 39 itself has 43 of them.
      {"code39",
       // "*" is the start and stop character: refused in the data.
       {{u" ", kOk}, {u"Z", kOk}, {u"$%+-./", kOk}, {u"az", kOk}, {u"!", kNotDrawn}, {u"@", kNotDrawn},
        {u"*", kBad}, {u"A*B", kBad},
        {u"\x1f", kBad}, {u"[", kBad}, {u"{", kBad}, {u"\x7f", kBad}, {u"\u00e9", kBad},
        {Repeat(u"A", 80), kOk}, {Repeat(u"A", 81), kLong}}},
      {"itf",
       {{u"0", kOk}, {u"9", kOk}, {u"123", kOk}, {u"/", kBad}, {u":", kBad}, {u"a", kBad},
        {Repeat(u"1", 80), kOk}, {Repeat(u"1", 81), kLong}}},
      // A to D are start and stop characters: both ends or neither.
      {"codabar",
       {{u"0123456789", kOk}, {u"-$:/.+", kOk}, {u"A1B", kOk}, {u"c12d", kOk}, {u"ABCD", kNotDrawn},
        {u"A1", kNotDrawn}, {u"E", kBad}, {u"e", kBad}, {u",", kBad}, {u"*", kBad}, {u" ", kBad},
        {Repeat(u"1", 80), kOk}, {Repeat(u"1", 81), kLong}}},
      {"code128",
       {{u"\x01", kOk}, {u"\x7f", kOk}, {u" ~az", kOk}, {u"\x80", kBad}, {u"\u00e9", kBad},
        {u"\u20ac", kBad}, {Repeat(u"a", 80), kOk}, {Repeat(u"a", 81), kLong}}},
      {"upca",
       {{u"0", kOk}, {u"9", kOk}, {u"/", kBad}, {u":", kBad}, {u"a", kBad},
        {Repeat(u"1", 11), kOk}, {Repeat(u"1", 12), kLong}}},
      {"upce",
       {{u"0", kOk}, {u"9", kOk}, {u"/", kBad}, {u":", kBad}, {u"a", kBad},
        {Repeat(u"1", 6), kOk}, {Repeat(u"1", 7), kLong}}},
      {"ean13",
       {{u"0", kOk}, {u"9", kOk}, {u"/", kBad}, {u":", kBad}, {u"a", kBad},
        {Repeat(u"1", 12), kOk}, {Repeat(u"1", 13), kLong}}},
      // Up to 13 digits pass, hyphens not counted; the symbol is drawn for 11 only.
      {"postnet",
       {{u"12345678901", kOk}, {u"12345-678901", kOk}, {Repeat(u"1", 11) + Repeat(u"-", 69), kOk},
        {u"12345", kNotDrawn}, {u"12345-6789", kNotDrawn}, {Repeat(u"1", 13), kNotDrawn}, {u"-", kNotDrawn},
        {u"/", kBad}, {u":", kBad}, {u"a", kBad}, {Repeat(u"1", 14), kLong},
        {Repeat(u"1", 11) + Repeat(u"-", 70), kLong}}},
      // At least three characters are drawn.
      {"rm4scc",
       {{u"09AZ", kOk}, {u"azb", kOk}, {u"AZ", kNotDrawn}, {u"/", kBad}, {u":", kBad}, {u"@", kBad},
        {u"[", kBad}, {u"`", kBad}, {u"{", kBad}, {u" ", kBad}, {Repeat(u"A", 80), kOk},
        {Repeat(u"A", 81), kLong}}},
      // 84 digits fit the symbol, 84 capitals do not.
      {"maxicode",
       {{u"\x01", kOk}, {u"\x7f", kOk}, {u" ~az", kOk}, {u"\x80", kBad}, {u"\u00e9", kBad},
        {Repeat(u"1", 84), kOk}, {Repeat(u"A", 84), kNotDrawn}, {Repeat(u"A", 85), kLong}}},
      // The two-dimensional types pass 4000 characters; no symbol holds that many.
      {"pdf417", pdf417},
      {"datamatrix", anyText},
      {"qrcode", anyText},
      {"gs1-128",
       {{u"(01)09521234543213(17)261231(10)AB12", kOk}, {u"(01)09521234543214", kBadGs1},
        {u"(10)ABCDEFGHIJKLMNOPQRST(21)ABCDEFGHIJKLMNOPQRST(240)12345", kLong}, {Repeat(u"(10)A", 81), kLong}}},
      {"gs1-datamatrix", gs1Matrix},
      {"gs1-qr", gs1Matrix},
  };
  return table;
}

// Built by appending: GCC 12 at -O3 takes a literal plus a temporary for an overlapping copy.
std::string Shown(const std::u16string& data) {
  std::string shown;
  if (data.size() > 12) shown += std::to_string(data.size()) + " characters starting ";
  shown += '"';
  shown += Utf16ToUtf8(data.size() > 12 ? data.substr(0, 3) : data);
  shown += '"';
  return shown;
}

class BarcodeAgreement : public ::testing::TestWithParam<SymbologySamples> {
 protected:
  static void SetUpTestSuite() { testing::UseLibraryPrinters(); }

  // A description with one bar code of the symbology, its data from the column d.
  void SetUp() override {
    const std::string text = std::string("label type=2\nbarcode type=") + GetParam().keyword +
                             " x=0 y=0 width=" + std::to_string(kBoxWidth) + " height=" +
                             std::to_string(kBoxHeight) + " data={{d}}\n";
    std::string error;
    ASSERT_TRUE(ParseDescription(text, "probe.nox", &description_, &error)) << error;
    data_.header = {"d"};
    ASSERT_TRUE(BindDataColumns(&description_, &data_, "rows.csv", &error)) << error;
    ASSERT_TRUE(printer_.Open(Utf16ToUtf8(testing::LibraryPrinter(300)), description_, &error)) << error;
  }

  Verdict ToolVerdict(const CsvRow& row) const {
    std::string error;
    if (CheckLabelValues(description_, &row, &error)) return Verdict::Accepted;
    if (error.find("cannot hold the character") != std::string::npos) return Verdict::BadCharacter;
    if (error.find("is longer than") != std::string::npos) return Verdict::TooLong;
    if (error.find("data: GS1 ") != std::string::npos) return Verdict::BadElementString;
    ADD_FAILURE() << "refused for another reason: " << error;
    return Verdict::Accepted;
  }

  LabelDescription description_;
  CsvTable data_;
  LabelPrinter printer_;
};

TEST_P(BarcodeAgreement, TheLibraryDrawsWhatTheToolLetsThroughAndRefusesTheRest) {
  for (const Sample& sample : GetParam().samples) {
    SCOPED_TRACE(std::string(GetParam().keyword) + " data " + Shown(sample.data));
    const CsvRow row = {Utf16ToUtf8(sample.data)};
    const Verdict tool = ToolVerdict(row);
    const bool toolPasses = sample.verdict == Verdict::NotDrawn || sample.verdict == Verdict::DoesNotFit;
    EXPECT_EQ(tool, toolPasses ? Verdict::Accepted : sample.verdict);

    std::string failure;
    const bool drawn = printer_.Compose(description_, &row, &failure);
    const int32_t drawError = NoxGetErrorCode();
    const int32_t width = NoxGetBarCodeWidthW(0, 0, kBoxWidth, kBoxHeight, sample.data.c_str());
    const int32_t measureError = NoxGetErrorCode();
    if (sample.verdict == Verdict::Accepted) {
      EXPECT_TRUE(drawn) << failure;
      EXPECT_EQ(measureError, NOX_ERR_NONE);
      EXPECT_GT(width, 0);
    } else if (sample.verdict == Verdict::DoesNotFit) {
      // Drawing is refused like a box too small; measuring still tells the symbol's width.
      EXPECT_FALSE(drawn);
      EXPECT_EQ(drawError, NOX_ERR_BAD_BAR_CODE_STYLE);
      EXPECT_GT(width, 0);
      EXPECT_EQ(measureError, NOX_ERR_NONE);
    } else {
      EXPECT_FALSE(drawn);
      EXPECT_EQ(drawError, NOX_ERR_GENERIC);  // data errors, as the exports report them
      EXPECT_EQ(width, NOX_ERR_GENERIC);
      EXPECT_EQ(measureError, NOX_ERR_GENERIC);
    }
  }
}

TEST(BarcodeAgreementTable, CoversEverySymbologyOfTheTool) {
  std::string keywords;
  for (const SymbologySamples& symbology : AllSamples()) {
    if (!keywords.empty()) keywords += ", ";
    keywords += symbology.keyword;
  }
  EXPECT_EQ(keywords, SymbologyKeywords());
}

INSTANTIATE_TEST_SUITE_P(Symbologies, BarcodeAgreement, ::testing::ValuesIn(AllSamples()),
                         [](const ::testing::TestParamInfo<SymbologySamples>& info) {
                           std::string name = info.param.keyword;
                           std::replace(name.begin(), name.end(), '-', '_');  // test names take no '-'
                           return name;
                         });

}  // namespace
}  // namespace noxlabel
