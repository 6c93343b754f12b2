/*
 * Tests the EAN-13, UPC-A and UPC-E encoders by reading their module strings back into digits with
 * pattern tables kept here, apart from the engine. ReadDigit turns seven modules into a value and
 * a set letter; ReadEan13 and the UPC-E tests collect those letters into a parity string, which
 * carries a digit that has no bars of its own. Check digits and the UPC-E expansion are tested
 * alone first, because the encoders' expected results follow from them. A last table pins the
 * result codes.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "barcode/linear/encode_retail.h"
#include "barcode/linear/symbology.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

using linear_test::Ascii;
using linear_test::U16;

// ISO/IEC 15420 character sets as module patterns, digit 0..9.
constexpr std::array<std::string_view, 10> kSetA = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
// Set B is set C read backwards. Its digits have an even number of dark modules, those of set A an
// odd number, which is how the two are told apart in the left half.
constexpr std::array<std::string_view, 10> kSetB = {"0100111", "0110011", "0011011", "0100001", "0011101",
                                                    "0111001", "0000101", "0010001", "0001001", "0010111"};
// Set C is set A with dark and light exchanged, so its digits start dark while those of A and B
// start light.
constexpr std::array<std::string_view, 10> kSetC = {"1110010", "1100110", "1101100", "1000010", "1011100",
                                                    "1001110", "1010000", "1000100", "1001000", "1110100"};
// Leading digit of EAN-13 by the sets of the six left digits; UPC-E check digit by its sets.
constexpr std::array<std::string_view, 10> kEanParity = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                                         "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
// Each pattern has three B and three A and starts with B. Inverted patterns therefore start with A
// and cannot be confused with these.
constexpr std::array<std::string_view, 10> kUpcEParity = {"BBBAAA", "BBABAA", "BBAABA", "BBAAAB", "BABBAA",
                                                          "BAABBA", "BAAABB", "BABABA", "BABAAB", "BAABAB"};

// Reads one 7-module digit: its value and set letter, or '?' when it matches none.
std::pair<char, char> ReadDigit(std::string_view m) {
  // The thirty patterns are all different, so the order of the comparisons does not affect the
  // result.
  for (int d = 0; d < 10; ++d) {
    if (m == kSetA[d]) return {char('0' + d), 'A'};
    if (m == kSetB[d]) return {char('0' + d), 'B'};
    if (m == kSetC[d]) return {char('0' + d), 'C'};
  }
  return {'?', '?'};
}

// Reads an EAN-13 or UPC-A module string back into its 13 digits (leading digit from the parity).
std::string ReadEan13(std::string_view m) {
  // 10 light modules, guard 3, six digits of 7, centre 5, six digits of 7, guard 3 and 10 light
  // modules make 115. The offsets 13, 55, 60 and 102 below follow from this. EXPECT is used
  // because ASSERT cannot be used in a function that returns a value.
  EXPECT_EQ(m.size(), 115u);
  EXPECT_EQ(m.substr(0, 10), "0000000000");
  EXPECT_EQ(m.substr(10, 3), "101");
  EXPECT_EQ(m.substr(55, 5), "01010");
  EXPECT_EQ(m.substr(102, 3), "101");
  EXPECT_EQ(m.substr(105), "0000000000");
  std::string digits, parity;
  for (int k = 0; k < 6; ++k) {
    auto [d, set] = ReadDigit(m.substr(13 + 7 * k, 7));
    digits += d;
    parity += set;
  }
  for (int k = 0; k < 6; ++k) {
    auto [d, set] = ReadDigit(m.substr(60 + 7 * k, 7));
    // The right half uses set C only, so it adds nothing to the parity.
    EXPECT_EQ(set, 'C');
    digits += d;
  }
  // The thirteenth digit exists only as the choice of sets on the left. A UPC-A symbol has AAAAAA
  // there and so reads as a number with a leading 0.
  for (int lead = 0; lead < 10; ++lead)
    if (parity == kEanParity[lead]) return char('0' + lead) + digits;
  // An unknown parity keeps the twelve digits that were read, so that a failure message still
  // shows them.
  return "?" + digits;
}

TEST(RetailCheckDigit, PublishedExamples) {
  // Worked through: from the left the weights are 1, 3, 1, 3 and so on, giving 20 + 3 * 23 = 89,
  // and 1 more makes 90. The all-zero number checks that a sum divisible by 10 gives 0 and not 10.
  EXPECT_EQ(RetailCheckDigit(u"400638133393"), 1);
  EXPECT_EQ(RetailCheckDigit(u"03600029145"), 2);
  EXPECT_EQ(RetailCheckDigit(u"01234500006"), 5);
  EXPECT_EQ(RetailCheckDigit(u"06510000432"), 7);
  EXPECT_EQ(RetailCheckDigit(u"000000000000"), 0);
}

TEST(UpcEExpansion, EveryRuleOfTheLastDigit) {
  struct Case {
    const char* body;
    const char* expanded;
  };
  // The last digit selects the rule: 0 to 2, 3, 4, or 5 to 9. With 123450 the manufacturer part
  // becomes 12 plus that 0, then four zeros and 345.
  const Case cases[] = {
      {"123450", "01200000345"}, {"654321", "06510000432"}, {"123452", "01220000345"},
      {"123453", "01230000045"}, {"123454", "01234000005"}, {"123456", "01234500006"},
      {"123459", "01234500009"},
  };
  for (const Case& c : cases) {
    char16_t out[11];
    // The expansion is always eleven characters and is read with an explicit length, not up to a
    // terminator.
    ExpandUpcE(U16(c.body), u'0', out);
    EXPECT_EQ(Ascii({out, 11}), c.expanded) << c.body;
  }
}

TEST(Ean13, ComputesCheckDigitAndEncodesEveryLeadingDigit) {
  EncodeOptions options;
  options.checkDigit = true;
  EncodedSymbol s = EncodeEan13(u"400638133393", options);
  ASSERT_EQ(s.result, kResultOk);
  EXPECT_EQ(Ascii(s.printed.view()), "4006381333931");
  EXPECT_EQ(ReadEan13(s.modules.view()), "4006381333931");

  // Each leading digit selects a different row of the parity table, so ten symbols cover the whole
  // table. The printed text supplies the expected check digit.
  for (int lead = 0; lead < 10; ++lead) {
    std::string data = std::string(1, char('0' + lead)) + "12345678901";
    EncodedSymbol e = EncodeEan13(U16(data), options);
    ASSERT_EQ(e.result, kResultOk);
    EXPECT_EQ(ReadEan13(e.modules.view()), Ascii(e.printed.view()));
  }
}

TEST(UpcA, IsAnEan13WithLeadingZero) {
  EncodeOptions options;
  options.checkDigit = true;
  EncodedSymbol s = EncodeUpcA(u"03600029145", options);
  ASSERT_EQ(s.result, kResultOk);
  EXPECT_EQ(Ascii(s.printed.view()), "036000291452");
  EXPECT_EQ(ReadEan13(s.modules.view()), "0036000291452");
}

TEST(UpcE, CheckDigitChoosesTheSets) {
  struct Case {
    const char* body;
    const char* printed;
  };
  for (const Case& c : {Case{"123456", "1234565"}, Case{"654321", "6543217"}}) {
    EncodeOptions options;
    options.checkDigit = true;
    EncodedSymbol s = EncodeUpcE(U16(c.body), options);
    ASSERT_EQ(s.result, kResultOk) << c.body;
    EXPECT_EQ(Ascii(s.printed.view()), c.printed);
    const std::string_view m = s.modules.view();
    // 10 light modules, guard 3, six digits of 7, end guard 6 and 10 light modules make 71; the
    // end guard starts at 13 + 42 = 55.
    ASSERT_EQ(m.size(), 71u);
    EXPECT_EQ(m.substr(0, 13), "0000000000101");
    EXPECT_EQ(m.substr(55), "0101010000000000");
    std::string digits, parity;
    for (int k = 0; k < 6; ++k) {
      auto [d, set] = ReadDigit(m.substr(13 + 7 * k, 7));
      digits += d;
      parity += set;
    }
    EXPECT_EQ(digits, c.body);
    // The check digit is printed seventh but has no bars; only the sets of the six digits show it.
    // 123456 expands to 01234500006, whose check digit is 5.
    EXPECT_EQ(parity, kUpcEParity[size_t(c.printed[6] - '0')]);
  }
}

TEST(UpcE, NumberSystemOneInvertsTheSets) {
  EncodeOptions options;
  options.checkDigit = true;
  // This flag selects number system 1. The leading 1 has weight 3, so the sum rises from 45 to 48
  // and the check digit changes from 5 to 2.
  options.flags = kFlagVariant10;
  EncodedSymbol s = EncodeUpcE(u"123456", options);
  ASSERT_EQ(s.result, kResultOk);
  // 11234500006 -> check 2; number system 1 uses the inverted pattern of check digit 2.
  EXPECT_EQ(Ascii(s.printed.view()), "1234562");
  std::string parity;
  for (int k = 0; k < 6; ++k) parity += ReadDigit(s.modules.view().substr(13 + 7 * k, 7)).second;
  EXPECT_EQ(parity, "AABBAB");
}

TEST(Retail, ResultCodes) {
  struct Case {
    int symbology;
    const char* text;
    bool checkDigit;
    int32_t result;
  };
  // With checkDigit set the text must come without its check digit, which is then computed;
  // without it the last digit given is verified. The illegal-character cases have the full twelve
  // characters, so length cannot be the reason they fail.
  const Case cases[] = {
      {kEan13, "40063813339", true, kResultInvalidLength},    // 11 digits
      {kEan13, "4006381333931", true, kResultInvalidLength},  // check digit given as well
      {kEan13, "4006381333932", false, kResultInvalidData},   // wrong check digit
      {kEan13, "4006381333931", false, kResultOk},
      {kEan13, "40063813339A", true, kResultIllegalCharacter},
      {kEan13, "40063813339\x01", true, kResultIllegalCharacter},  // no silent skip of controls
      {kUpcA, "0360002914", true, kResultInvalidLength},
      {kUpcA, "036000291453", false, kResultInvalidData},
      {kUpcA, "036000291452", false, kResultOk},
      {kUpcE, "12345", true, kResultInvalidLength},
      {kUpcE, "1234565", false, kResultOk},
      {kUpcE, "1234564", false, kResultInvalidData},
  };
  for (const Case& c : cases) {
    EncodeOptions options;
    options.checkDigit = c.checkDigit;
    EXPECT_EQ(EncodeSymbol(*FindSymbology(c.symbology), U16(c.text), options).result, c.result) << c.symbology << " " << c.text;
  }
}

}  // namespace
}  // namespace linear
