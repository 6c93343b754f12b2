/*
 * Feeds single lines to SplitStatement and checks both outcomes: a keyword with its name=value
 * fields in written order, or false with an exact message. Each line gets a fresh Statement and
 * error string, so nothing carries over from one case to the next.
 */
#include "tools/noxlabel/statement_line.h"

#include <gtest/gtest.h>

namespace noxlabel {
namespace {

TEST(StatementLine, KeywordFieldsQuotesAndEscapes) {
  Statement statement;
  std::string error;
  // The value's \n becomes a line feed and \" a plain quote, while {{name}} comes through
  // unexpanded; the # after the closing quote and a blank starts a comment, so three fields
  // remain.
  ASSERT_TRUE(SplitStatement("  text x=center y=2mm value=\"Ship \\\"to\\\"\\n{{name}}\" # note", &statement, &error))
      << error;
  EXPECT_EQ(statement.keyword, "text");
  ASSERT_EQ(statement.fields.size(), 3u);
  EXPECT_EQ(statement.fields[0].name, "x");
  EXPECT_EQ(statement.fields[0].value, "center");
  EXPECT_EQ(statement.fields[2].value, "Ship \"to\"\n{{name}}");
}

TEST(StatementLine, BlankAndCommentLinesHaveNoKeyword) {
  for (const char* line : {"", "   \t", "# a comment", "   # indented comment\r"}) {
    Statement statement;
    std::string error;
    ASSERT_TRUE(SplitStatement(line, &statement, &error)) << line;
    EXPECT_TRUE(statement.keyword.empty()) << line;
  }
}

TEST(StatementLine, EmptyQuotedValueAndHashInsideQuotes) {
  Statement statement;
  std::string error;
  ASSERT_TRUE(SplitStatement("text value=\"\" file=\"a#b c\"", &statement, &error)) << error;
  EXPECT_EQ(statement.fields[0].value, "");
  EXPECT_EQ(statement.fields[1].value, "a#b c");
}

TEST(StatementLine, MalformedLinesSayWhy) {
  struct Case {
    const char* line;
    const char* message;
  };
  // A line that ends in a backslash inside quotes is reported as unclosed, not as an unknown
  // escape.
  const Case cases[] = {
      {"text value=\"open", "field value: the quoted value has no closing quote"},
      {"text value=\"a\\", "field value: the quoted value has no closing quote"},
      {"text value=\"a\\q\"", "field value: unknown escape \\q"},
      {"text value=\"a\"b", "field value: a blank must follow the closing quote"},
      {"text value=a\"b", "field value: a quote inside a bare value (quote the whole value)"},
      {"text x=1 x=2", "field x is given twice"},
      {"text center", "expected name=value, found \"center\""},
      {"text =5", "expected name=value, found \"=5\""},
      {"-text x=1", "a line starts with a keyword (letters and digits)"},
  };
  for (const Case& c : cases) {
    Statement statement;
    std::string error;
    EXPECT_FALSE(SplitStatement(c.line, &statement, &error)) << c.line;
    EXPECT_EQ(error, c.message) << c.line;
  }
}

TEST(StatementLine, ManyFieldsAreRefusedNotScannedForever) {
  std::string line = "text";
  // The names all differ, f0 to f4999, so the refusal comes from the limit of 32 and not from a
  // repeated name.
  for (int i = 0; i < 5000; ++i) line += " f" + std::to_string(i) + "=1";
  Statement statement;
  std::string error;
  EXPECT_FALSE(SplitStatement(line, &statement, &error));
  EXPECT_EQ(error, "a line has at most 32 fields");
}

}  // namespace
}  // namespace noxlabel
