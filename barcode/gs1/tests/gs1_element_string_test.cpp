/*
 * Tests the AI table and the element string code through their public functions. Two table-driven
 * tests feed accepted and refused inputs to ReadElementString; accepted ones are also written back
 * in both forms, refused ones must name the AI and leave no elements. The remaining tests cover
 * check digits, error text and the separator rule.
 */
#include "barcode/gs1/gs1_element_string.h"

#include <gtest/gtest.h>

#include "barcode/gs1/gs1_ai_table.h"

namespace gs1 {
namespace {

// The argument leaves out the check digit. Lengths of 13, 17 and 12 digits show that the weights
// count from the right: the leftmost digit has weight 3 in the first two and 1 in the last.
TEST(Gs1CheckDigit, PublishedExamples) {
  EXPECT_EQ(CheckDigitOf("0952123454321"), '3');       // GTIN-14 09521234543213
  EXPECT_EQ(CheckDigitOf("09521234567890123"), '5');   // SSCC 095212345678901235
  EXPECT_EQ(CheckDigitOf("629104150021"), '3');        // GTIN-13 6291041500213
}

struct GoodCase {
  const char16_t* input;
  const char16_t* encoded;  // separators shown as '|'
  const char16_t* humanReadable;
};

TEST(Gs1ElementString, ReadsAndWritesValidStrings) {
  // Some literals are split in two. After \x1D this is necessary, because the digits that follow
  // would otherwise be read as part of the hexadecimal escape.
  const GoodCase cases[] = {
      {u"(01)09521234543213(17)261231(10)AB12", u"010952123454321317261231" u"10AB12",
       u"(01)09521234543213(17)261231(10)AB12"},
      {u"(01)09521234543213(10)AB12(17)261231", u"010952123454321310AB12|17261231",
       u"(01)09521234543213(10)AB12(17)261231"},
      {u"(00)095212345678901235", u"00095212345678901235", u"(00)095212345678901235"},
      {u"(7003)2612311230(10)X", u"70032612311230|10X", u"(7003)2612311230(10)X"},
      {u"(3103)000750(21)A-1/b", u"3103000750" u"21A-1/b", u"(3103)000750(21)A-1/b"},
      {u"(414)9521234500001(8010)AB#1", u"4149521234500001" u"8010AB#1", u"(414)9521234500001(8010)AB#1"},
      // The raw form: a variable-length value ends at GS.
      {u"010952123454321310AB12\x1D" u"17261231", u"010952123454321310AB12|17261231",
       u"(01)09521234543213(10)AB12(17)261231"},
      {u"(17)261200", u"17261200", u"(17)261200"},  // day 00: the end of the month
  };
  for (const GoodCase& c : cases) {
    // The two temporary views cover the same literal, so their iterators form one range.
    SCOPED_TRACE(std::string(std::u16string_view(c.input).begin(), std::u16string_view(c.input).end()));
    const Gs1ElementString read = ReadElementString(c.input);
    // ASSERT ends the whole test at the first failing case; the trace shows which input it was.
    ASSERT_EQ(read.error, Gs1Error::None) << std::string(read.failedAi);
    EXPECT_EQ(EncodedData(read.elements, u'|'), c.encoded);
    EXPECT_EQ(HumanReadable(read.elements), c.humanReadable);
  }
}

struct BadCase {
  const char16_t* input;
  Gs1Error error;
  const char* ai;
};

TEST(Gs1ElementString, RefusesBadStringsNamingTheAi) {
  // Twenty-one letters exceed the 20 that AI 10 allows. In the raw case with the missing
  // separator, 16 letters and the 8 digits of the next element make 24; with AB12 the total would
  // be 12 and pass.
  const BadCase cases[] = {
      {u"(01)09521234543214", Gs1Error::CheckDigit, "01"},
      {u"(00)095212345678901230", Gs1Error::CheckDigit, "00"},
      {u"(414)9521234500007", Gs1Error::CheckDigit, "414"},
      {u"(01)0952123454321", Gs1Error::Length, "01"},
      {u"(01)095212345432130", Gs1Error::Length, "01"},
      {u"(10)ABCDEFGHIJKLMNOPQRSTU", Gs1Error::Length, "10"},
      {u"(01)0952123454321A", Gs1Error::Character, "01"},
      {u"(10)AB\u00E912", Gs1Error::Character, "10"},
      {u"(10)AB 12", Gs1Error::Character, "10"},
      {u"(8010)ab", Gs1Error::Character, "8010"},
      {u"(17)261331", Gs1Error::Date, "17"},
      {u"(17)260032", Gs1Error::Date, "17"},
      {u"(19)123456", Gs1Error::UnknownAi, "19"},
      {u"(3107)000750", Gs1Error::UnknownAi, "3107"},
      {u"(0)1", Gs1Error::UnknownAi, "0"},
      {u"(01)", Gs1Error::Syntax, "01"},
      {u"(01", Gs1Error::Syntax, ""},
      {u"(A1)12", Gs1Error::Syntax, ""},
      {u"x(01)09521234543213", Gs1Error::UnknownAi, ""},
      {u"()12", Gs1Error::UnknownAi, ""},
      // Raw form: the separator after (10) is missing, so (10) swallows the expiry date.
      {u"010952123454321310ABCDEFGHIJKLMNOP17261231", Gs1Error::Length, "10"},
      {u"0109521234543213\x1D\x1D", Gs1Error::UnknownAi, ""},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(std::string(std::u16string_view(c.input).begin(), std::u16string_view(c.input).end()));
    const Gs1ElementString read = ReadElementString(c.input);
    EXPECT_EQ(read.error, c.error);
    EXPECT_EQ(read.failedAi, c.ai);
    // Holds even where a valid 01 was read before the failure, as in the last two cases.
    EXPECT_TRUE(read.elements.empty());
  }
}

TEST(Gs1ElementString, DescribesTheErrorWithItsAi) {
  EXPECT_EQ(DescribeError(ReadElementString(u"(01)09521234543214")), u"GS1 AI (01): wrong check digit");
  EXPECT_EQ(DescribeError(ReadElementString(u"(01")),
            u"GS1 element string: not an element string (AIs in brackets, each with a value)");
}

// The first two digits decide, so 414 and 400 differ although both begin with 4.
TEST(Gs1AiTable, SeparatorsFollowThePredefinedLengthTable) {
  EXPECT_TRUE(HasPredefinedLength("01"));
  EXPECT_TRUE(HasPredefinedLength("3103"));
  EXPECT_TRUE(HasPredefinedLength("414"));
  EXPECT_FALSE(HasPredefinedLength("10"));
  EXPECT_FALSE(HasPredefinedLength("7003"));  // fixed length, yet not in the table
  EXPECT_FALSE(HasPredefinedLength("400"));
}

}  // namespace
}  // namespace gs1
