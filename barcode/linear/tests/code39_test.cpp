/*
 * Checks the Code 39 encoder against a separately written table of element widths. ModulesOf turns
 * one row of that table into the module string the encoder should give: first the value, character
 * and pattern lookups are compared row by row, then a whole symbol is assembled from such strings.
 * The later tests work from offsets, lengths, result codes and printed text instead of full
 * patterns.
 */
#include <gtest/gtest.h>

#include <string>

#include "barcode/linear/encode_code39.h"
#include "barcode/linear/tests/test_text.h"

namespace linear {
namespace {

using linear_test::Ascii;
using linear_test::U16;

// ISO/IEC 16388: nine elements (bar first), 1 = wide, for the characters in value order.
struct Published {
  char c;
  const char* wide;
};
constexpr Published kPublished[] = {
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"}, {'4', "000110001"},
    {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"}, {'8', "100100100"}, {'9', "001100100"},
    {'A', "100001001"}, {'B', "001001001"}, {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"},
    {'F', "001011000"}, {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"}, {'O', "100010010"},
    {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"}, {'S', "001000110"}, {'T', "000010110"},
    {'U', "110000001"}, {'V', "011000001"}, {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"},
    {'Z', "011010000"}, {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
};

// Even elements are bars and odd ones spaces; a wide element gives two modules, a narrow one gives
// one. "000110100" for '0' becomes "101001101101": 12 modules, since each row has three wide
// elements.
std::string ModulesOf(const char* wide) {
  std::string m;
  for (int k = 0; k < 9; ++k) m.append(wide[k] == '1' ? 2 : 1, k % 2 == 0 ? '1' : '0');
  return m;
}

TEST(Code39Table, EqualsThePublishedTableInValueOrder) {
  // Values 0 to 42 can come out of the modulo 43 sum. Row 43 is '*', which no check sum yields but
  // which needs a pattern as start and stop.
  for (int value = 0; value < 44; ++value) {
    const Published& p = kPublished[value];
    EXPECT_EQ(Code39Value(char16_t(p.c)), value) << p.c;
    EXPECT_EQ(Code39Character(value), char16_t(p.c));
    EXPECT_EQ(Code39Pattern(value), ModulesOf(p.wide)) << p.c;
  }
  EXPECT_EQ(Code39Value(u'a'), -1);
  EXPECT_EQ(Code39Value(char16_t(0x141)), -1);  // never its low byte 'A'
}

TEST(Code39, AbcIsStartCharactersStopWithSingleGaps) {
  EncodedSymbol s = EncodeCode39(u"ABC", {});
  ASSERT_EQ(s.result, kResultOk);
  const std::string star = ModulesOf("010010100");
  // One light module leads and one trails, with a single gap module between characters: 1 + 5 * 12
  // + 4 + 1 = 66 modules.
  const std::string expected = "0" + star + "0" + ModulesOf("100001001") + "0" + ModulesOf("001001001") + "0" +
                               ModulesOf("101001000") + "0" + star + "0";
  EXPECT_EQ(s.modules.view(), expected);
  EXPECT_EQ(Ascii(s.printed.view()), "ABC");
}

TEST(Code39, CheckCharacterIsSumModulo43) {
  EncodeOptions options;
  options.checkDigit = true;
  options.checkInText = true;
  // C12 + O24 + D13 + E14 + 3 + 9 = 75 -> 32 = "W".
  EncodedSymbol s = EncodeCode39(u"CODE39", options);
  ASSERT_EQ(s.result, kResultOk);
  EXPECT_EQ(Ascii(s.printed.view()), "CODE39W");
  const std::string_view m = s.modules.view();
  // Counted back from the end: 1 trailing module, 12 of the stop character, 1 gap and 12 of the
  // check character make 26.
  EXPECT_EQ(m.substr(m.size() - 26, 12), Code39Pattern(32));
  options.checkInText = false;
  EXPECT_EQ(Ascii(EncodeCode39(u"CODE39", options).printed.view()), "CODE39");
}

// "*" is the start and stop character only: inside the data a reader would end the symbol
// there, so it is refused like a character outside the table.
TEST(Code39, StarInTheDataAndCharactersOutsideTheTableFail) {
  for (const char16_t* text : {u"A*B", u"*", u"AB*", u"ABc", u"A\x01", u"A!"}) {
    const EncodedSymbol s = EncodeCode39(text, {});
    EXPECT_EQ(s.result, kResultIllegalCharacter) << Ascii(text);
  }
  EXPECT_EQ(EncodeCode39(u"A-B. $/+%", {}).result, kResultOk);
}

TEST(Code39, Variants) {
  EncodeOptions options;
  // Set together, the flags put the stars into the printed text and double the gaps, giving 42
  // modules where single gaps would give 40.
  options.flags = kFlagVariant10 | kFlagVariant20;
  EncodedSymbol s = EncodeCode39(u"A", options);
  EXPECT_EQ(Ascii(s.printed.view()), "*A*");
  EXPECT_EQ(s.modules.length(), 1 + 3 * 12 + 2 * 2 + 1);  // two gap modules after start and A
}

TEST(Code39, EightyCharactersWithCheckFit) {
  EncodeOptions options;
  options.checkDigit = true;
  // Start, 80 data characters, check and stop are 83 characters of 12 modules plus a gap each:
  // 1080 modules with the leading one, which the module buffer must hold.
  EncodedSymbol s = EncodeCode39(std::u16string(80, u'%'), options);
  ASSERT_EQ(s.result, kResultOk);
  EXPECT_FALSE(s.modules.overflow());
  EXPECT_EQ(s.modules.length(), 1 + 83 * 13);
}

}  // namespace
}  // namespace linear
