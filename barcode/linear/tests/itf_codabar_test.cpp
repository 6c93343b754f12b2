#include <gtest/gtest.h>

#include <string>

#include "barcode/linear/encode_codabar.h"
#include "barcode/linear/encode_itf.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

using linear_test::Ascii;
using linear_test::U16;

// ISO/IEC 16390 digit patterns, 1 = wide.
constexpr const char* kItfPublished[10] = {"00110", "10001", "01001", "11000", "00101",
                                           "10100", "01100", "00011", "10010", "01010"};

// The module string a digit string (even count) must give.
std::string ItfModules(const std::string& digits) {
  std::string m = "0" "1010";
  for (size_t k = 0; k < digits.size(); k += 2) {
    const char* bars = kItfPublished[digits[k] - '0'];
    const char* spaces = kItfPublished[digits[k + 1] - '0'];
    for (int e = 0; e < 5; ++e) {
      m.append(bars[e] == '1' ? 2 : 1, '1');
      m.append(spaces[e] == '1' ? 2 : 1, '0');
    }
  }
  return m + "1101" "0";
}

TEST(Interleaved2of5, PadsToAnEvenCount) {
  struct Case {
    const char* text;
    bool checkDigit;
    const char* encoded;
    const char* printed;
  };
  // The text shows what a reader reads: the leading "0" and only the digits.
  const Case cases[] = {
      {"123", false, "0123", "0123"},
      {"1234", false, "1234", "1234"},
      // 3 digits with check: 123 -> weights 3,1,3 -> 3+2+9 = 14 -> 6.
      {"123", true, "1236", "1236"},
      // 4 digits with check: 01234 -> 0*3+1+2*3+3+4*3 = 22 -> 8.
      {"1234", true, "012348", "012348"},
      {"12-34", false, "1234", "1234"},  // only the digits are encoded
  };
  for (const Case& c : cases) {
    EncodeOptions options;
    options.checkDigit = c.checkDigit;
    options.checkInText = true;
    EncodedSymbol s = EncodeInterleaved2of5(U16(c.text), options);
    ASSERT_EQ(s.result, kResultOk) << c.text;
    EXPECT_EQ(s.modules.view(), ItfModules(c.encoded)) << c.text;
    EXPECT_EQ(Ascii(s.printed.view()), c.printed);
  }
  EXPECT_EQ(EncodeInterleaved2of5(u"AB", {}).result, kResultInvalidData);
}

TEST(Interleaved2of5, VariantWeightsFourAndNine) {
  EncodeOptions options;
  options.checkDigit = true;
  options.flags = kFlagVariant10;
  // 123: 1*4 + 2*9 + 3*4 = 34 -> 6.
  EXPECT_EQ(EncodeInterleaved2of5(u"123", options).modules.view(), ItfModules("1236"));
}

// Published Codabar bit patterns (seven elements, bar first, 1 = wide).
std::string CodabarModules(char c) {
  const std::string chars = "0123456789-$:/.+ABCD";
  const int bits[] = {0x003, 0x006, 0x009, 0x060, 0x012, 0x042, 0x021, 0x024, 0x030, 0x048,
                      0x00c, 0x018, 0x045, 0x051, 0x054, 0x015, 0x01A, 0x029, 0x00B, 0x00E};
  const int pattern = bits[chars.find(c)];
  std::string m;
  for (int k = 6; k >= 0; --k) m.append((pattern >> k) & 1 ? 2 : 1, (6 - k) % 2 == 0 ? '1' : '0');
  return m + "0";
}

std::string CodabarSymbol(const std::string& chars) {
  std::string m;
  for (char c : chars) m += CodabarModules(c);
  return m;
}

TEST(Codabar, StartAndStop) {
  struct Case {
    const char* text;
    const char* encoded;
    const char* printed;
  };
  const Case cases[] = {
      {"1234", "A1234C", "1234"},
      {"A123B", "A123B", "A123B"},  // given start and stop are used as such
      {"12 34", "A1234C", "12 34"},
      {"^db12", "D12B", "12"},
      {"$:/.+-", "A$:/.+-C", "$:/.+-"},
  };
  for (const Case& c : cases) {
    EncodedSymbol s = EncodeCodabar(U16(c.text), {});
    ASSERT_EQ(s.result, kResultOk) << c.text;
    EXPECT_EQ(s.modules.view(), CodabarSymbol(c.encoded)) << c.text;
    EXPECT_EQ(Ascii(s.printed.view()), c.printed);
  }
  EXPECT_EQ(EncodeCodabar(u"T1N", {}).modules.view(), CodabarSymbol("A1B"));  // alternative names
}

TEST(Codabar, ResultCodes) {
  struct Case {
    const char* text;
    int32_t result;
  };
  const Case cases[] = {
      {"12A34", kResultIllegalCharacter},  // a start/stop character would end the symbol there
      {"A12", kResultIllegalCharacter},
      {"E12", kResultIllegalCharacter},    // E (another name of D) inside the data
      {"12x", kResultIllegalCharacter},
      {"^A", kResultInvalidLength},
      {"^1234", kResultIllegalCharacter},  // digits are no start/stop characters
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeCodabar(U16(c.text), {}).result, c.result) << c.text;
  EncodeOptions check;
  check.checkDigit = true;
  EXPECT_EQ(EncodeCodabar(u"123", check).result, kResultInvalidParameters);
}

}  // namespace
}  // namespace linear
