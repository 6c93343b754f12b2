/*
 * Checks CSV parsing from text in memory and from a file on disk. ParseCsv fills a table with a
 * header and rows, or fails with a line and a message; ReadCsvFile joins both behind the path in
 * one string. Lines count from 1 and include empty ones and breaks inside quotes, while the rows
 * named in messages count from 1 after the header.
 */
#include "tools/noxlabel/csv_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace noxlabel {
namespace {

// Uses EXPECT because gtest's ASSERT macros cannot return from a function that yields a value. A
// failed parse therefore still hands back its table, and callers assert the row count before
// indexing.
CsvTable Parse(const std::string& text) {
  CsvTable table;
  CsvError error;
  EXPECT_TRUE(ParseCsv(text, CsvLimits{}, &table, &error)) << error.line << ": " << error.message;
  return table;
}

TEST(CsvReader, QuotedFieldsHoldCommasQuotesAndLineBreaks) {
  const CsvTable table = Parse(
      "name,street,zip\r\n"
      "\"Doe, Jane\",\"1 \"\"Main\"\" St\",12345\r\n"
      "Bob,\"Line one\r\nLine two\",\r\n"
      "Cy,x,\"\"\r\n");
  ASSERT_EQ(table.header, (std::vector<std::string>{"name", "street", "zip"}));
  ASSERT_EQ(table.rows.size(), 3u);
  EXPECT_EQ(table.rows[0].fields, (std::vector<std::string>{"Doe, Jane", "1 \"Main\" St", "12345"}));
  // The quoted break stays as CR LF, and the comma at the record's end makes an empty third field.
  EXPECT_EQ(table.rows[1].fields, (std::vector<std::string>{"Bob", "Line one\r\nLine two", ""}));
  EXPECT_EQ(table.rows[2].fields, (std::vector<std::string>{"Cy", "x", ""}));
  // Records are numbered by the line they start on.
  EXPECT_EQ(table.rows[0].line, 2);
  EXPECT_EQ(table.rows[1].line, 3);
  EXPECT_EQ(table.rows[2].line, 5);
}

TEST(CsvReader, LineFeedsByteOrderMarkEmptyLinesAndNoFinalBreak) {
  // The literal is split after the mark because a hex escape takes in every hex digit that
  // follows, and the "a" of the header is one.
  const CsvTable table = Parse("\xEF\xBB\xBF" "a,b\n\n1,2\n\r\n3,4");
  EXPECT_EQ(table.header, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].fields, (std::vector<std::string>{"3", "4"}));
  EXPECT_EQ(table.rows[1].line, 5);
}

TEST(CsvReader, BrokenFilesNameTheLineAndRow) {
  struct Case {
    // A std::string, since one case holds a NUL: its length of 10 is given because a plain literal
    // would end at "x".
    std::string text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"", 1, "the file is empty (the first record names the columns)"},
      {"a,b\n1,2\n3\n", 3, "row 2: 1 fields where the header has 2"},
      {"a,b\n1,2,3\n", 2, "row 1: 3 fields where the header has 2"},
      {"a,b\n1,\"open\n\n", 2, "row 1: the quoted field opened on line 2 has no closing quote"},
      {"a,b\n1,\"x\"y\n", 2, "row 1: a closing quote must be followed by a comma or the end of the record"},
      {"a,b\n1,x\"y\n", 2, "row 1: a quote inside an unquoted field (quote the whole field and double the quote)"},
      {"a,,b\n", 1, "column 2 has no name"},
      {"a,b,a\n", 1, "the column name \"a\" is given twice"},
      {"a\n\xC3\x28\n", 2, "row 1: field 1 is not valid UTF-8"},
      {std::string("a,b\n1,x\0y\n", 10), 2, "row 1: field 2 holds a NUL character"},
  };
  for (const Case& c : cases) {
    CsvTable table;
    CsvError error;
    EXPECT_FALSE(ParseCsv(c.text, CsvLimits{}, &table, &error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

TEST(CsvReader, OverLongFieldsAndTooManyColumnsAreRefused) {
  CsvLimits limits;
  limits.maxFieldBytes = 16;
  limits.maxColumns = 3;
  CsvTable table;
  CsvError error;
  // 17 bytes is one over the limit, tried unquoted here and quoted below.
  EXPECT_FALSE(ParseCsv("a\n" + std::string(17, 'x') + "\n", limits, &table, &error));
  EXPECT_EQ(error.message, "row 1: a field is longer than 16 bytes");
  EXPECT_FALSE(ParseCsv("a\n\"" + std::string(17, 'x') + "\"\n", limits, &table, &error));
  EXPECT_EQ(error.message, "row 1: a field is longer than 16 bytes");
  EXPECT_FALSE(ParseCsv("a,b,c,d\n", limits, &table, &error));
  EXPECT_EQ(error.message, "more than 3 fields");
}

TEST(CsvReader, FileErrorsStartWithThePath) {
  const std::string path = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/rows.csv";
  // The unnamed stream is destroyed at the end of this statement, which writes the text out before
  // ReadCsvFile opens the path.
  std::ofstream(path) << "sku,price\n1,2\n3\n";
  CsvTable table;
  std::string error;
  EXPECT_FALSE(ReadCsvFile(path, &table, &error));
  EXPECT_EQ(error, path + ":3: row 2: 1 fields where the header has 2");
  EXPECT_FALSE(ReadCsvFile(path + ".missing", &table, &error));
  EXPECT_EQ(error, path + ".missing: No such file or directory");
}

}  // namespace
}  // namespace noxlabel
