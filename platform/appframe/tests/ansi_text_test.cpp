/*
 * Checks the conversion between Windows-1252 and UTF-8, including characters the code page lacks,
 * malformed input and long text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/appframe/ansi_text.h"

namespace {

using appframe::AnsiToUtf8;
using appframe::Utf8ToAnsi;

// The case with a NUL byte states its length, as the bare literal would end after "a".
TEST(AnsiText, ConvertsBothWays) {
  const struct {
    std::string ansi;
    std::string utf8;
  } cases[] = {
      {"", ""},
      {"plain ASCII", "plain ASCII"},
      {"Ung\xFCltiger Parameter: ", "Ungültiger Parameter: "},
      {"\xC4\xD6\xDC\xE4\xF6\xFC\xDF", "ÄÖÜäöüß"},
      {"\x80 \x84 \x93\x94 \x9F", "€ „ “” Ÿ"},  // the code page's own 0x80-0x9F range
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // undefined: kept as C1
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AnsiToUtf8(c.ansi), c.utf8) << c.utf8;
    EXPECT_EQ(Utf8ToAnsi(c.utf8), c.ansi) << c.utf8;
  }
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  // One question mark stands for each character, not each byte: the emoji's four bytes give one.
  EXPECT_EQ(Utf8ToAnsi("Stra\u00DFe \u4E2D\u6587 \U0001F600!"), "Stra\xDF" "e ?? ?!");
}

TEST(AnsiText, BytesThatAreNotUtf8AreKeptAsAnsi) {
  // The literal is split because e is a hex digit and would extend the escape before it.
  EXPECT_EQ(Utf8ToAnsi("Gr\xFC\xDF" "e"), "Gr\xFC\xDF" "e");
  EXPECT_EQ(Utf8ToAnsi("x\xC3"), "x\xC3");          // cut sequence at the end
  EXPECT_EQ(Utf8ToAnsi("\xED\xA0\x80"), "\xED\xA0\x80");  // encoded surrogate
  EXPECT_EQ(Utf8ToAnsi("\xC0\xAF"), "\xC0\xAF");    // overlong form
}

TEST(AnsiText, LongTextCrossesTheConversionBuffer) {
  // Each ü takes two bytes in UTF-8, so 5000 bytes become 10000.
  const std::string ansi(5000, '\xFC');
  std::string utf8;
  for (int i = 0; i < 5000; ++i) utf8 += "ü";
  EXPECT_EQ(AnsiToUtf8(ansi), utf8);
  EXPECT_EQ(Utf8ToAnsi(utf8), ansi);
}

}  // namespace
