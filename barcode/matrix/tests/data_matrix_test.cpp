#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/common/reed_solomon.h"
#include "barcode/matrix/datamatrix/data_matrix_encodation.h"
#include "barcode/matrix/datamatrix/data_matrix_encoder.h"
#include "barcode/matrix/datamatrix/data_matrix_tables.h"

namespace matrix::datamatrix {
namespace {

std::span<const uint8_t> Bytes(const std::string& s) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

int32_t Encode(const std::string& text, DataMatrixSymbol* symbol, int32_t option1 = 0, int32_t option2 = 0,
               int32_t columns = 0) {
  DataMatrixOptions options;
  options.option1 = option1;
  options.option2 = option2;
  options.columns = columns;
  return Encode(Bytes(text), options, symbol);
}

std::string SizeName(const DataMatrixSymbol& s) {
  return std::to_string(s.modules.height) + "x" + std::to_string(s.modules.width);
}

constexpr int32_t kAsciiOnly = 1 * 2;  // option1 values with a fixed encodation
constexpr int32_t kC40Only = 2 * 2;
constexpr int32_t kX12Only = 4 * 2;
constexpr int32_t kEdifactOnly = 5 * 2;

TEST(DataMatrixTest, DigitPairsIn10x10) {
  DataMatrixSymbol s;
  ASSERT_EQ(Encode("123456", &s), kMatrixOk);
  EXPECT_EQ(s.dataCodewords, (std::vector<uint8_t>{142, 164, 186}));
  EXPECT_EQ(s.codewords, (std::vector<uint8_t>{142, 164, 186, 114, 25, 5, 88, 102}));
  EXPECT_EQ(SizeName(s), "10x10");
}

struct SizeCase {
  std::string text;
  int32_t option1, option2, columns;
  int32_t result;
  std::string size;
};

TEST(DataMatrixTest, SizeChoice) {
  const SizeCase cases[] = {
      {"123456", 0, 0, 0, kMatrixOk, "10x10"},       // 3 codewords
      {"12345678", 0, 0, 0, kMatrixOk, "12x12"},     // 4 codewords
      {"12345678", 1, 0, 0, kMatrixOk, "8x18"},      // rectangular
      {"A", 0, 5, 0, kMatrixOk, "18x18"},            // at least size number 5
      {"A", 0, 24, 0, kMatrixOk, "144x144"},
      {"A", 1, 6, 0, kMatrixOk, "16x48"},
      {"A", 0, 0, 20, kMatrixOk, "20x20"},           // at least 20 columns
      {"A", 0, 0, 145, kMatrixCreateFailed, ""},     // wider than any square
      {"A", 1, 0, 32, kMatrixOk, "8x32"},            // picked outright
      {"A", 1, 0, 26, kMatrixOk, "12x26"},
      {"A", 1, 0, 35, kMatrixOk, "12x36"},
      {"A", 1, 0, 36, kMatrixOk, "16x36"},
      {"A", 1, 0, 40, kMatrixOk, "16x48"},           // moves up to the width
      {"A", 1, 0, 49, kMatrixCreateFailed, ""},
      {std::string(50, 'a'), 1 | kAsciiOnly, 0, 0, kMatrixCreateFailed, ""},  // beyond 16 x 48
      {std::string(23, 'a'), 1 | kAsciiOnly, 0, 32, kMatrixCreateFailed, ""},  // 8 x 32 holds 10
      {std::string(1558, 'a'), kAsciiOnly, 0, 0, kMatrixOk, "144x144"},
      {std::string(1559, 'a'), kAsciiOnly, 0, 0, kMatrixCreateFailed, ""},
      {std::string(3100, '7'), 0, 0, 0, kMatrixOk, "144x144"},  // 1550 digit pairs
      {std::string(3101, '7'), 0, 0, 0, kMatrixInvalidDataLength, ""},
      {"abc", kX12Only, 0, 0, kMatrixInvalidCharacter, ""},
      {"AB~D", kEdifactOnly, 0, 0, kMatrixInvalidCharacter, ""},
  };
  for (const SizeCase& c : cases) {
    DataMatrixSymbol s;
    EXPECT_EQ(Encode(c.text, &s, c.option1, c.option2, c.columns), c.result)
        << c.text.substr(0, 12) << " option1 " << c.option1 << " option2 " << c.option2 << " columns " << c.columns;
    if (c.result == kMatrixOk) {
      EXPECT_EQ(SizeName(s), c.size) << c.text.substr(0, 12);
    }
  }
}

// The 144 x 144 blocks: codeword p of the stream belongs to block p mod 10, so the
// first 8 blocks hold 156 data codewords, the last 2 hold 155, and the check codewords
// start with block 8.
TEST(DataMatrixTest, UnevenBlocksOf144) {
  DataMatrixSymbol s;
  ASSERT_EQ(Encode(std::string(1558, 'a'), &s, kAsciiOnly), kMatrixOk);
  ASSERT_EQ(s.codewords.size(), 1558u + 620u);
  const GaloisField& f = GaloisField::DataMatrix();
  for (int32_t block = 0; block < 10; ++block) {
    std::vector<int32_t> word;
    for (size_t p = size_t(block); p < 1558; p += 10) word.push_back(s.codewords[p]);
    EXPECT_EQ(word.size(), block < 8 ? 156u : 155u);
    for (size_t p = 1558; p < s.codewords.size(); ++p)
      if (int32_t(p % 10) == block) word.push_back(s.codewords[p]);
    ASSERT_EQ(word.size(), block < 8 ? 218u : 217u);
    for (int32_t root = 1; root <= 62; ++root) {  // every syndrome of the block is zero
      int32_t value = 0;
      for (int32_t c : word) value = f.Add(f.Multiply(value, f.Exp(root)), c);
      EXPECT_EQ(value, 0) << "block " << block << " root " << root;
    }
  }
}

TEST(DataMatrixTest, PadsAreRandomised) {
  DataMatrixSymbol s;
  ASSERT_EQ(Encode("A", &s, 0, 3), kMatrixOk);  // 14 x 14: 8 data codewords
  // 'A' + 1, then 129, then 129 + ((149 * position) mod 253) + 1 (less 254 above 254).
  EXPECT_EQ(s.dataCodewords, (std::vector<uint8_t>{66, 129, 70, 220, 115, 11, 161, 56}));
}

struct EnvelopeCase {
  std::string text;
  std::vector<uint8_t> start;  // the first data codewords
};

TEST(DataMatrixTest, MessageEnvelopes) {
  const EnvelopeCase cases[] = {
      {"[)><RS>05<GS>(A)B<RS><EOT>", {236, 66, 67}},  // header, parentheses and trailer gone
      {"[)>\x1e" "05\x1d" "AB\x1e\x04", {236, 66, 67}},
      {"[)><RS>06<GS>(A)<RS><EOT>", {237, 41, 66, 42, 129}},
      {"[)><RS>12<GS>AB<RS><EOT>", {237, 66, 67}},     // 12 is treated like 06
      {"[)><RS>07<GS>AB", {92, 42, 63, 31, 137, 30, 66, 67}},    // no macro: tokens replaced, rest kept
      {"[)>AB", {92, 42, 63, 66, 67}},
  };
  for (const EnvelopeCase& c : cases) {
    DataMatrixSymbol s;
    ASSERT_EQ(Encode(c.text, &s), kMatrixOk) << c.text;
    ASSERT_GE(s.dataCodewords.size(), c.start.size()) << c.text;
    EXPECT_EQ(std::vector<uint8_t>(s.dataCodewords.begin(), s.dataCodewords.begin() + ptrdiff_t(c.start.size())),
              c.start)
        << c.text;
  }
}

// GS1: FNC1 first, the element string in ASCII (digit pairs), each GS as FNC1; UTF-8:
// ECI 26 (241, 27) first. Neither reads "[)>" as an envelope.
TEST(DataMatrixTest, Fnc1AndEciHeaders) {
  struct HeaderCase {
    std::string text;
    DataMatrixOptions options;
    std::vector<uint8_t> start;
  };
  DataMatrixOptions gs1;
  gs1.fnc1First = true;
  DataMatrixOptions utf8;
  utf8.eci = 26;
  const HeaderCase cases[] = {
      {"10AB\x1d" "17261231", gs1, {232, 140, 66, 67, 232, 147, 156, 142, 161}},
      {"[)>\x1e" "05\x1d" "AB", gs1, {232, 92, 42, 63, 31, 135, 232, 66, 67}},
      {"\xc3\xa9", utf8, {241, 27, 235, 68, 235, 42}},
  };
  for (const HeaderCase& c : cases) {
    DataMatrixSymbol s;
    const std::vector<uint8_t> bytes(c.text.begin(), c.text.end());
    ASSERT_EQ(Encode(bytes, c.options, &s), kMatrixOk) << c.text;
    ASSERT_GE(s.dataCodewords.size(), c.start.size()) << c.text;
    EXPECT_EQ(std::vector<uint8_t>(s.dataCodewords.begin(), s.dataCodewords.begin() + ptrdiff_t(c.start.size())),
              c.start)
        << c.text;
  }
}

// Macro 06, C40 latch and eight full triplets fill the 18 codewords of 18 x 18 exactly;
// the closing 254 is still written, so 20 x 20 is taken.
TEST(DataMatrixTest, C40AlwaysEndsWithUnlatch) {
  DataMatrixSymbol s;
  ASSERT_EQ(Encode("[)><RS>06<GS>" + std::string(24, 'A'), &s), kMatrixOk);
  EXPECT_EQ(s.dataCodewords[0], 237);
  EXPECT_EQ(s.dataCodewords[1], 230);
  EXPECT_EQ(s.dataCodewords[18], 254);
  EXPECT_EQ(s.dataCodewords[19], 129);
  EXPECT_EQ(SizeName(s), "20x20");
}

struct SchemeCase {
  std::string text;
  uint8_t firstCodeword;
};

// What the automatic look-ahead latches first for typical texts.
TEST(DataMatrixTest, AutomaticSchemeChoice) {
  const SchemeCase cases[] = {
      {"1234567890123456", 142},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 230},  // C40
      {"abcdefghijklmnopqrstuvwxyz", 239},  // Text
      {"A*B>C*D>E*F>G*H>I*J>K*L>", 238},    // X12
      {"A:B;C<D=E>F?G@H[I\\J]K^L_", 240},   // EDIFACT
      {"\xe1\xe2\xe3\xe4\xe5\xe6\xe7\xe8", 231},  // Base 256
      {"Ab1", 66},                          // short mixed text stays in ASCII
  };
  for (const SchemeCase& c : cases) {
    DataMatrixSymbol s;
    ASSERT_EQ(Encode(c.text, &s), kMatrixOk) << c.text;
    EXPECT_EQ(s.dataCodewords[0], c.firstCodeword) << c.text;
  }
}

// End-of-data rules of the triplet schemes and EDIFACT, on fixed schemes.
struct EndCase {
  std::string text;
  int32_t option1;
  std::vector<uint8_t> codewords;  // before the pads
};

TEST(DataMatrixTest, EndOfDataRules) {
  const EndCase cases[] = {
      // One character left at a triplet start: 254, then ASCII.
      {"ABCD", kC40Only, {230, 89, 233, 254, 69}},
      // Two values left: completed with shift 1 (0).
      {"ABCDE", kC40Only, {230, 89, 233, 109, 17, 254}},
      // A last character that would leave one value alone goes to ASCII ('a' is two values).
      {"ABa", kC40Only, {230, 89, 217, 254, 98}},
      // X12 has no shift: two values left go to ASCII instead of a padding value.
      {"ABCDE", kX12Only, {238, 89, 233, 254, 69, 70}},
      // EDIFACT: a last character alone goes to ASCII, without the unlatch when the symbol
      // ends within two codewords (14 x 14 holds 8) ...
      {"ABCDEFGHI", kEdifactOnly, {240, 4, 32, 196, 20, 97, 200, 74}},
      // ... with it where there is room.
      {"ABCDEFGHIJKLMNOPQ", kEdifactOnly, {240, 4, 32, 196, 20, 97, 200, 36, 162, 204, 52, 227, 208, 124, 82}},
      // ... two or three left complete the group with the unlatch value.
      {"ABCDEF", kEdifactOnly, {240, 4, 32, 196, 20, 103, 192}},
  };
  for (const EndCase& c : cases) {
    DataMatrixSymbol s;
    ASSERT_EQ(Encode(c.text, &s, c.option1, 0), kMatrixOk) << c.text;
    std::vector<uint8_t> data = s.dataCodewords;
    const auto pad = std::find(data.begin() + ptrdiff_t(std::min(c.codewords.size(), data.size())), data.end(), 129);
    data.erase(pad, data.end());
    EXPECT_EQ(data, c.codewords) << c.text;
  }
}

TEST(DataMatrixTest, FinderAndTimingPatterns) {
  DataMatrixSymbol s;
  ASSERT_EQ(Encode(std::string(200, 'x'), &s), kMatrixOk);  // several data regions
  const SymbolSize& size = SizeAt(s.sizeIndex);
  ASSERT_GT(size.rows / (size.regionRows + 2), 1);
  for (int32_t top = 0; top < size.rows; top += size.regionRows + 2)
    for (int32_t left = 0; left < size.columns; left += size.regionColumns + 2) {
      const int32_t bottom = top + size.regionRows + 1, right = left + size.regionColumns + 1;
      for (int32_t x = left; x <= right; ++x) {
        EXPECT_TRUE(s.modules.Dark(x, bottom));
        EXPECT_EQ(s.modules.Dark(x, top), (x - left) % 2 == 0);
      }
      for (int32_t y = top; y <= bottom; ++y) {
        EXPECT_TRUE(s.modules.Dark(left, y));
        EXPECT_EQ(s.modules.Dark(right, y), (y - top) % 2 == 1);
      }
    }
}

// An encoder of another block shape refuses the blocks; the refusal is reported rather
// than a symbol placed with unchecked blocks.
TEST(DataMatrixTest, ARefusedBlockIsReported) {
  const SymbolSize& size = SizeAt(kSquareCount - 1);  // 144 x 144: ten blocks
  const std::vector<uint8_t> data(size_t(size.dataCodewords), 142);
  std::vector<uint8_t> out;
  const int32_t ecPerBlock = size.ecCodewords / size.blocks;
  const ReedSolomonEncoder sizes(GaloisField::DataMatrix(), ecPerBlock, 1);
  EXPECT_EQ(AddErrorCorrection(size, data, sizes, &out), kMatrixOk);
  EXPECT_EQ(out.size(), size_t(size.dataCodewords + size.ecCodewords));
  const ReedSolomonEncoder narrower(GaloisField::DataMatrix(), ecPerBlock - 1, 1);
  EXPECT_EQ(AddErrorCorrection(size, data, narrower, &out), kMatrixCreateFailed);
}

}  // namespace
}  // namespace matrix::datamatrix
