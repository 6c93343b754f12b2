/*
 * Checks three separate helpers: the one that turns bracketed tokens such as <RS> into single
 * control bytes, the one that fills in default parameters, and the one that writes the text for a
 * result code into a caller's buffer. The tests share no state, and each also covers null
 * arguments or buffers too small for the full result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>

#include "barcode/matrix/datamatrix/message_macros.h"
#include "barcode/matrix/matrix_barcode.h"

namespace matrix {
namespace {

// The text is taken by value because the replacement overwrites it in place. The returned length
// is the new size, so anything after it is cut off.
std::string Replaced(std::string text) {
  const size_t n = datamatrix::ReplaceMessageMacros(reinterpret_cast<uint8_t*>(text.data()), text.size());
  return text.substr(0, n);
}

struct MacroCase {
  const char* input;
  std::string expected;
};

TEST(MessageMacrosTest, Tokens) {
  // The expected strings are split after some escapes because a hex escape takes in every hex
  // digit that follows: "\x1e06" would be read as one character.
  const MacroCase cases[] = {
      {"[)><RS>06<GS>abc<RS><EOT>", "[)>\x1e" "06\x1d" "abc\x1e\x04"},
      {"{RS}{GS}{FS}{US}{ET}", "\x1e\x1d\x1c\x1f\x04"},
      {"<rs><gs><fs><us><et>", "\x1e\x1d\x1c\x1f\x04"},  // any case
      {"A<RS}BCDEF", "A<RS}BCDEF"},                       // brackets of two families
      {"A{RS>BCDEF", "A{RS>BCDEF"},
      {"<RS>A", "<RS>A"},        // shorter than six bytes: untouched
      {"xx<EOTy", "xx\x04"},     // <EOT takes any fifth byte
      {"xxxx<EOT", "xxxx<EOT"},  // ... but needs one
      {"<<RS>>x", "<\x1e>x"},
      {"<XX><RS", "<XX><RS"},
  };
  for (const MacroCase& c : cases) EXPECT_EQ(Replaced(c.input), c.expected) << c.input;
}

TEST(MessageMacrosTest, NullTextIsIgnored) { EXPECT_EQ(datamatrix::ReplaceMessageMacros(nullptr, 10), 10u); }

TEST(MatrixParamsTest, Defaults) {
  MatrixParams p;
  // Filling the structure with a non-zero pattern first makes a field that InitMatrixParams skips
  // fail its check, instead of passing because it happened to be zero.
  std::memset(&p, 0x5A, sizeof(p));
  InitMatrixParams(&p);
  EXPECT_EQ(p.type, 0);
  EXPECT_EQ(p.xUnit, 16);
  EXPECT_EQ(p.rowHeight, 32);
  EXPECT_EQ(p.option1, 0);
  EXPECT_EQ(p.option2, 0);
  EXPECT_EQ(p.aspectRatio, 0.0f);
  EXPECT_EQ(p.orientation, 0);
  EXPECT_EQ(p.columns, 0);
  EXPECT_EQ(p.barReduction, 0);
  EXPECT_EQ(p.quietZone, 0);
  EXPECT_EQ(p.foreColor, 0u);
  EXPECT_EQ(p.backColor, 0xFFFFFFu);
  EXPECT_EQ(p.result, 0);
  EXPECT_EQ(std::u16string(p.data), u"1234567890");
  EXPECT_EQ(p.data[kMatrixDataCapacity - 1], 0);
  EXPECT_EQ(p.byteCount, 0);
  EXPECT_EQ(p.flags, 0u);
  EXPECT_EQ(p.qrMask, 0);
  InitMatrixParams(nullptr);  // ignored
}

TEST(MatrixErrorTextTest, TextsAndTruncation) {
  // Codes 2 and 3 share one text, while 5 and -1 get the same text as 6.
  const std::pair<int32_t, std::u16string> texts[] = {
      {0, u"OK"},
      {1, u"Invalid data length"},
      {2, u"Invalid parameters"},
      {3, u"Invalid parameters"},
      {4, u"Invalid character in data"},
      {6, u"Error creating barcode"},
      {8, u"Invalid device context"},
      {9, u"Invalid barcode type"},
      {10, u"barcode requires X unit"},
      {11, u"unsupported type"},
      {5, u"Error creating barcode"},
      {-1, u"Error creating barcode"},
  };
  for (const auto& [code, text] : texts) {
    char16_t buffer[80];
    EXPECT_EQ(MatrixErrorText(code, buffer, 80), text.size());
    EXPECT_EQ(std::u16string(buffer), text) << code;
  }
  // Room for four units gives three characters and the terminator. The ones in the buffer make a
  // missing terminator show up.
  char16_t small[4] = {1, 1, 1, 1};
  EXPECT_EQ(MatrixErrorText(4, small, 4), 3u);
  EXPECT_EQ(std::u16string(small), u"Inv");
  EXPECT_EQ(MatrixErrorText(4, nullptr, 4), 0u);
  EXPECT_EQ(MatrixErrorText(4, small, 0), 0u);
}

}  // namespace
}  // namespace matrix
