#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "barcode/linear/encode_code128.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

using linear_test::U16;

std::vector<int> ValuesOf(std::u16string_view text) {
  const Code128Sequence sequence = ChooseCode128Sets(text);
  const Code128Values values = Code128SymbolValues(sequence.view());
  EXPECT_EQ(values.result, kResultOk);
  return {values.values, values.values + values.length};
}

TEST(Code128Table, PatternsAreWellFormedAndDistinct) {
  std::set<std::string_view> seen;
  for (int v = 0; v < kCode128ValueCount; ++v) {
    const std::string_view p = Code128Pattern(v);
    ASSERT_EQ(p.size(), 11u);
    EXPECT_EQ(p.front(), '1');
    EXPECT_EQ(p.back(), '0');
    int bars = 0, spaces = 0, darkModules = 0;
    for (size_t k = 0; k < p.size(); ++k) {
      if (k == 0 || p[k] != p[k - 1]) (p[k] == '1' ? bars : spaces)++;
      darkModules += p[k] == '1';
    }
    EXPECT_EQ(bars, 3) << v;
    EXPECT_EQ(spaces, 3) << v;
    EXPECT_EQ(darkModules % 2, 0) << v;  // even bar-module parity of ISO/IEC 15417
    EXPECT_TRUE(seen.insert(p).second) << v;
  }
  // Published patterns of some values.
  EXPECT_EQ(Code128Pattern(0), "11011001100");
  EXPECT_EQ(Code128Pattern(102), "11110101110");  // FNC1
  EXPECT_EQ(Code128Pattern(103), "11010000100");  // START A
  EXPECT_EQ(Code128Pattern(104), "11010010000");  // START B
  EXPECT_EQ(Code128Pattern(105), "11010011100");  // START C
  EXPECT_EQ(Code128StopPattern(), "1100011101011");
}

TEST(Code128, CodeSetChoiceValueByValue) {
  struct Case {
    std::u16string text;
    std::vector<int> values;
  };
  const Case cases[] = {
      {u"123456", {105, 12, 34, 56}},
      {u"12345", {105, 12, 34, 101, 21}},
      {u"ABC123", {103, 33, 34, 35, 17, 18, 19}},
      {u"abc", {104, 65, 66, 67}},
      {u"AB1234CD", {103, 33, 34, 99, 12, 34, 101, 35, 36}},
      {u"X12345Y", {103, 56, 99, 12, 34, 101, 21, 57}},
      {u"Ab\x01" u"c", {104, 33, 66, 98, 65, 67}},
      {u"1234ab", {105, 12, 34, 100, 65, 66}},
      {u"1234\x01", {105, 12, 34, 101, 65}},
      {u"a\x01\x02", {104, 65, 101, 65, 66}},
      {u"\x01" u"ab", {103, 65, 100, 65, 66}},
      {u"12", {103, 17, 18}},
      {u"a1234567b", {104, 65, 99, 12, 34, 56, 100, 23, 66}},
      {u"\xCF" u"123", {105, 12, 101, 19}},       // explicit START C
      {u"\xCC" u"12ab", {104, 102, 17, 18, 65, 66}},  // starts with FNC1: left in set B
  };
  for (const Case& c : cases) EXPECT_EQ(ValuesOf(c.text), c.values) << linear_test::Ascii(c.text);
}

TEST(Code128, ModuleStringHasCheckStopAndQuietModules) {
  EncodedSymbol s = EncodeCode128(u"123456", {});
  ASSERT_EQ(s.result, kResultOk);
  // 105 + 1*12 + 2*34 + 3*56 = 353 -> 353 mod 103 = 44.
  // Appended piece by piece: GCC 12 at -O3 takes a literal plus a temporary for an overlapping copy.
  std::string expected = "0";
  for (int value : {105, 12, 34, 56, 44}) expected += Code128Pattern(value);
  expected += "1100011101011";
  expected += "0";
  EXPECT_EQ(s.modules.view(), expected);
  EXPECT_EQ(linear_test::Ascii(s.printed.view()), "123456");
}

TEST(Code128, ResultCodes) {
  struct Case {
    std::u16string text;
    int32_t result;
  };
  const Case cases[] = {
      {u"", kResultInvalidData},
      {u"A\xD0", kResultIllegalCharacter},             // 208: no symbol value
      {u"A\xC9" u"B", kResultInvalidEmbeddedCode},      // explicit CODE C, then a letter
      {u"A\xC9\xE0", kResultIllegalCharacter},          // explicit CODE C, then beyond every value
      {u"\xCA\x01", kResultInvalidEmbeddedCode},        // control in set B (no set choice)
      {u"\xCC\x01", kResultOk},                         // leading FNC1 (GS1): the sets are chosen
      {u"AB\xCD", kResultInvalidEmbeddedCode},          // start character inside the data
      {u"1234\xCD", kResultInvalidEmbeddedCode},        // ... also in set C
      {u"\xCF" u"12\xCC" u"34", kResultOk},              // FNC1 in set C
      {u"A\x0141", kResultIllegalCharacter},            // beyond 8 bits
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeCode128(c.text, {}).result, c.result) << linear_test::Ascii(c.text);
}

TEST(Code128, EveryAsciiTextOfEightyCharactersFits) {
  std::u16string worst;
  for (int k = 0; k < 80; ++k) worst.push_back(k % 2 ? char16_t(1) : u'a');  // a shift before every other
  EncodedSymbol s = EncodeCode128(worst, {});
  ASSERT_EQ(s.result, kResultOk);
  EXPECT_FALSE(s.modules.overflow());
}

}  // namespace
}  // namespace linear
