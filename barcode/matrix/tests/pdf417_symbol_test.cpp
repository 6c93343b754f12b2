// PDF417 symbol structure: descriptor, error correction, rows and columns, padding, row
// indicators, and the three cluster tables.
#include "barcode/matrix/pdf417/pdf417_symbol.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "barcode/matrix/common/reed_solomon.h"
#include "barcode/matrix/pdf417/pdf417_cluster_tables.h"
#include "barcode/matrix/pdf417/pdf417_compaction.h"

namespace matrix::pdf417 {
namespace {

// The codewords, read as a polynomial highest power first, must vanish at 3^1 .. 3^ecCount.
bool IsReedSolomonCodeword(const std::vector<uint16_t>& codewords, int ecCount) {
  // Evaluates the polynomial by Horner's rule modulo 929, once for each root. The codewords 2, 1,
  // 683, 675 at root 3 run 2, 7, 704, then 704 * 3 + 675 = 2787 = 3 * 929, which is 0; root 9
  // gives 0 as well. A single non-zero remainder means the check codewords do not belong to the
  // data.
  int root = 1;
  for (int j = 1; j <= ecCount; ++j) {
    root = root * 3 % 929;
    int value = 0;
    for (uint16_t c : codewords) value = (value * root + c) % 929;
    if (value != 0) return false;
  }
  return true;
}

// The symbol comes back even when building fails, so a test that expects success has to pass
// result and check it before it reads the codewords.
Pdf417Symbol Build(const std::vector<uint16_t>& data, int level, Pdf417Layout layout = {}, int* result = nullptr) {
  Pdf417Symbol symbol;
  const int r = BuildPdf417Symbol(data, level, layout, &symbol);
  if (result != nullptr) *result = r;
  return symbol;
}

// A and B have the text values 0 and 1 and pack into one codeword, 0 * 30 + 1 = 1. With the
// descriptor and two check codewords that makes four, one per row. The width is four patterns of
// 17 modules (start, left indicator, data, right indicator) and a stop pattern of 18, 86 in all.
TEST(Pdf417Symbol, AbAtLevelZeroIsFourRowsOf86Modules) {
  std::vector<uint16_t> data;
  ASSERT_EQ(Pdf417TextCompaction({reinterpret_cast<const uint8_t*>("AB"), 2}, data), kMatrixOk);
  int result = -1;
  const Pdf417Symbol symbol = Build(data, 0, {}, &result);
  ASSERT_EQ(result, kMatrixOk);
  EXPECT_EQ(symbol.rows, 4);
  EXPECT_EQ(symbol.dataColumns, 1);
  EXPECT_EQ(symbol.ModulesAcross(), 86);
  ASSERT_EQ(symbol.codewords.size(), 4u);
  EXPECT_EQ(symbol.codewords[0], 2);  // descriptor
  EXPECT_EQ(symbol.codewords[1], 1);  // A, B
  EXPECT_TRUE(IsReedSolomonCodeword(symbol.codewords, 2));
}

TEST(Pdf417Symbol, EveryLevelAppendsItsErrorCorrection) {
  const std::vector<uint16_t> data = {10, 20, 30, 900, 901, 5};
  for (int level = -1; level <= 8; ++level) {
    const Pdf417Symbol symbol = Build(data, level);
    // Level -1 is treated as level 0 with two check codewords; from there the count doubles with
    // each level, up to 512 at level 8.
    const int ecCount = level <= 0 ? 2 : 1 << (level + 1);
    ASSERT_EQ(int(symbol.codewords.size()), symbol.rows * symbol.dataColumns) << level;
    // The descriptor counts itself, the data and the padding, but not the error correction.
    EXPECT_EQ(symbol.codewords[0], symbol.codewords.size() - size_t(ecCount)) << level;
    EXPECT_TRUE(IsReedSolomonCodeword(symbol.codewords, ecCount)) << level;
    EXPECT_EQ(symbol.ecLevel, std::max(level, 0));
  }
}

TEST(Pdf417Symbol, GeneratorMatchesTheStandardsCoefficients) {
  // The standard lists a0 .. a(k-1) of x^k + a(k-1) x^(k-1) + ... + a0; ours runs highest first.
  const GaloisField& f = GaloisField::Pdf417();
  // This is (x - 3)(x - 9) = x^2 - 12x + 27, with -12 written as 917 modulo 929.
  EXPECT_EQ(GeneratorPolynomial(f, 2, 1), (std::vector<int>{1, 917, 27}));
  EXPECT_EQ(GeneratorPolynomial(f, 4, 1), (std::vector<int>{1, 809, 723, 568, 522}));
  const std::vector<int> g8 = GeneratorPolynomial(f, 16, 1);
  EXPECT_EQ(g8[16], 274);
  EXPECT_EQ(g8[1], 65);
  const std::vector<int> g512 = GeneratorPolynomial(f, 512, 1);
  EXPECT_EQ(g512[512], 352);
  EXPECT_EQ(g512[511], 77);
  EXPECT_EQ(g512[1], 263);
}

TEST(Pdf417Symbol, NinetyOneCodewordsGiveNinetyRowsOfTwoColumns) {
  const std::vector<uint16_t> data(88, 7);  // 88 + descriptor + 2 = 91
  const Pdf417Symbol symbol = Build(data, 0);
  // One column can have at most 90 rows, so the 91st codeword forces a second column and leaves
  // 180 - 91 = 89 cells to pad.
  EXPECT_EQ(symbol.rows, 90);
  EXPECT_EQ(symbol.dataColumns, 2);
  ASSERT_EQ(symbol.codewords.size(), 180u);
  EXPECT_EQ(symbol.codewords[0], 1 + 88 + 89);
  // The descriptor is at index 0 and the data at 1 to 88, so the padding fills 89 to 177 and the
  // two check codewords come last.
  for (size_t i = 89; i < 89 + 89; ++i) EXPECT_EQ(symbol.codewords[i], 900) << i;
  // Index 88 is the last data codeword, which padding must not overwrite.
  EXPECT_NE(symbol.codewords[178 - 89 - 1], 900);
}

TEST(Pdf417Symbol, LevelEightHoldsAtMost414DataCodewords) {
  int result = -1;
  // 414 data codewords, the descriptor and 512 check codewords make 927, which is accepted; one
  // more makes 928 and is refused.
  Build(std::vector<uint16_t>(414, 1), 8, {}, &result);
  EXPECT_EQ(result, kMatrixOk);
  Build(std::vector<uint16_t>(415, 1), 8, {}, &result);
  EXPECT_EQ(result, kMatrixInvalidDataLength);
  Build(std::vector<uint16_t>(1, 1), 9, {}, &result);
  EXPECT_EQ(result, kMatrixInvalidDataLength);
  // A check count of 1 << (level + 1) does not fit an int at this level, yet the call still has to
  // return the ordinary refusal.
  Build(std::vector<uint16_t>(1, 1), 1 << 30, {}, &result);
  EXPECT_EQ(result, kMatrixInvalidDataLength);
}

TEST(Pdf417Symbol, WidensAGridThatWouldExceed928Codewords) {
  // 898 data codewords need 901: eleven columns of 90 rows would be 990 codewords, with a
  // descriptor no codeword can hold; eleven columns of 82 rows hold them.
  int result = -1;
  const Pdf417Symbol symbol = Build(std::vector<uint16_t>(898, 1), 0, {}, &result);
  ASSERT_EQ(result, kMatrixOk);
  // Ten columns of 90 rows hold 900, one too few. With eleven columns 81 rows hold 891 and 82 hold
  // 902, so one pad codeword is added and the descriptor is 900.
  EXPECT_EQ(symbol.rows, 82);
  EXPECT_EQ(symbol.dataColumns, 11);
  EXPECT_LE(symbol.codewords[0], 928);
  EXPECT_TRUE(IsReedSolomonCodeword(symbol.codewords, 2));
}

struct GeometryCase {
  // All codewords to place: descriptor, data and error correction together.
  int n;
  // The request as the layout takes it: zero leaves the choice open, a positive value counts
  // columns and a negative one counts rows.
  int columns;
  float aspectRatio;
  int rows;
  int dataColumns;
};

class Pdf417Geometry : public testing::TestWithParam<GeometryCase> {};

TEST_P(Pdf417Geometry, ChoosesRowsAndColumns) {
  const GeometryCase& c = GetParam();
  Pdf417Layout layout;
  layout.columns = c.columns;
  layout.aspectRatio = c.aspectRatio;
  int rows = 0;
  int columns = 0;
  Pdf417ChooseGeometry(c.n, layout, &rows, &columns);
  EXPECT_EQ(rows, c.rows) << c.n << " " << c.columns << " " << c.aspectRatio;
  EXPECT_EQ(columns, c.dataColumns) << c.n << " " << c.columns << " " << c.aspectRatio;
}

// Requests give way to the limits of 3 to 90 rows. Asking for 5 columns leaves 3 for data, and 100
// codewords then need 34 rows. Asking for 3 leaves one, too few for 400 codewords, so it grows to
// five columns of 90 rows. Five codewords in 8 data columns would fill a single row, so the result
// is 3 rows of 2. A request for 200 rows is cut to 90.
INSTANTIATE_TEST_SUITE_P(
    Rules, Pdf417Geometry,
    testing::Values(GeometryCase{4, 0, 0, 4, 1}, GeometryCase{90, 0, 0, 90, 1}, GeometryCase{91, 0, 0, 90, 2},
                    GeometryCase{900, 0, 0, 90, 10}, GeometryCase{927, 0, 0, 58, 16},
                    GeometryCase{3, 0, 0.01f, 3, 1},
                    // columns: with the two row indicators
                    GeometryCase{100, 5, 0, 34, 3}, GeometryCase{5, 10, 0, 3, 2}, GeometryCase{10, 2, 0, 10, 1},
                    GeometryCase{400, 3, 0, 90, 5},
                    // negative: rows
                    GeometryCase{10, -5, 0, 5, 2}, GeometryCase{10, -1, 0, 3, 4}, GeometryCase{500, -200, 0, 90, 6},
                    // aspect ratio with X 40 and row height 81
                    GeometryCase{20, 0, 0.5f, 20, 1}, GeometryCase{20, 0, 0.1f, 6, 4}, GeometryCase{2, 0, 1.0f, 3, 1}));

TEST(Pdf417Symbol, RowIndicatorsFollowTheStandard) {
  Pdf417Symbol s;
  s.rows = 10;
  s.dataColumns = 4;
  s.ecLevel = 2;
  // (R - 1) div 3 = 3, 3L + (R - 1) mod 3 = 6, C - 1 = 3
  const int left[10] = {3, 6, 3, 33, 36, 33, 63, 66, 63, 93};
  // Each value is 30 * (r / 3) plus one of the three terms, picked by r % 3. The two sides take
  // the terms in a different order: the 6 that carries the level is on the left in row 4 (30 + 6 =
  // 36) and on the right in row 5.
  const int right[10] = {3, 3, 6, 33, 33, 36, 63, 63, 66, 93};
  for (int r = 0; r < 10; ++r) {
    EXPECT_EQ(s.LeftIndicator(r), left[r]) << r;
    EXPECT_EQ(s.RightIndicator(r), right[r]) << r;
  }
}

TEST(Pdf417ClusterTables, EveryPatternIsSeventeenModulesOfItsCluster) {
  for (int cluster = 0; cluster < kPdf417ClusterCount; ++cluster) {
    std::set<uint32_t> seen;
    for (int cw = 0; cw < kPdf417CodewordCount; ++cw) {
      uint32_t v = kPdf417ClusterWidths[cluster][cw];
      int e[8];
      int sum = 0;
      // The eight decimal digits are the widths of alternating bars and spaces, bar first. The
      // lowest digit is the last width, so the array is filled from the end.
      for (int k = 7; k >= 0; --k) {
        e[k] = int(v % 10);
        v /= 10;
        ASSERT_GE(e[k], 1) << cluster << " " << cw;
        ASSERT_LE(e[k], 6) << cluster << " " << cw;
        sum += e[k];
      }
      // Anything left over would be a ninth digit.
      ASSERT_EQ(v, 0u);
      EXPECT_EQ(sum, 17) << cluster << " " << cw;
      // Only the bar widths decide the cluster: 51111125 gives 5 - 1 + 1 - 2 = 3, cluster 1. With
      // 17 modules in total the alternating sum cannot fall below -9, so adding 9 keeps the
      // remainder from going negative.
      EXPECT_EQ((e[0] - e[2] + e[4] - e[6] + 9) % 9, 3 * cluster) << cluster << " " << cw;
      // A width pattern repeated within a cluster would stand for two codewords, and insert
      // reports the repeat.
      EXPECT_TRUE(seen.insert(kPdf417ClusterWidths[cluster][cw]).second) << cluster << " " << cw;
    }
  }
  // Spot values printed in the standard's tables.
  EXPECT_EQ(kPdf417ClusterWidths[0][0], 31111136u);
  EXPECT_EQ(kPdf417ClusterWidths[1][0], 51111125u);
  EXPECT_EQ(kPdf417ClusterWidths[2][0], 21111155u);
}

}  // namespace
}  // namespace matrix::pdf417
