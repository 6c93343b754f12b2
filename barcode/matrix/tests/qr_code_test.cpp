/*
 * Checks the QR encoder from its lookup tables up to finished symbols. Most symbols come from the
 * local Encode helper, which packs its arguments into QrOptions and calls the library; a test
 * looks at the symbol only after the result is kMatrixOk. Mask scoring is compared with
 * ReferenceScore, a slow second implementation that is itself pinned by a few hand-computed lines.
 * The tests share no state, and the random one uses a fixed seed, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/qr/qr_code_encoder.h"
#include "barcode/matrix/qr/qr_code_mask.h"
#include "barcode/matrix/qr/qr_code_tables.h"

namespace matrix::qr {
namespace {

// The span only views the string, which has to outlive it; Encode below uses it within a single
// call.
std::span<const uint8_t> Bytes(const std::string& s) {
  return std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// The default mask of -1 leaves the choice to the encoder, while 0 to 7 force one. Mode and level
// are plain integers so that a test can pass values outside the enumerations.
int32_t Encode(const std::string& text, int32_t mode, int32_t level, QrSymbol* symbol, int32_t mask = -1) {
  QrOptions options;
  options.mode = mode;
  options.level = level;
  options.forcedMask = mask;
  return Encode(Bytes(text), options, symbol);
}

struct VersionCase {
  std::string text;
  int32_t mode;
  int32_t level;
  int32_t result;
  int32_t version;
};

TEST(QrCodeTest, VersionChoiceAndRefusals) {
  // Cases come in pairs around a limit where possible: 17 bytes still fit version 1 at level L and
  // 18 need version 2; 2953 fill version 40 and 2954 are refused.
  const VersionCase cases[] = {
      {"01234567", kModeNumeric, kLevelL, kMatrixOk, 1},
      {std::string(17, 'a'), kModeByte, kLevelL, kMatrixOk, 1},
      {std::string(18, 'a'), kModeByte, kLevelL, kMatrixOk, 2},
      {std::string(2953, 'x'), kModeByte, kLevelL, kMatrixOk, 40},
      {std::string(2954, 'x'), kModeByte, kLevelL, kMatrixQrTooLong, 0},
      {std::string(7089, '7'), kModeNumeric, kLevelL, kMatrixOk, 40},
      {std::string(7090, '7'), kModeNumeric, kLevelL, kMatrixQrTooLong, 0},
      {std::string(4296, 'Z'), kModeAlphanumeric, kLevelL, kMatrixOk, 40},
      {std::string(1273, 'x'), kModeByte, kLevelH, kMatrixOk, 40},
      {std::string(1273, 'x'), kModeByte, 7, kMatrixOk, 40},  // above 3 counts as H
      {std::string(1274, 'x'), kModeByte, kLevelH, kMatrixQrTooLong, 0},
      {"ABC-123 $%*+./:", kModeAlphanumeric, kLevelM, kMatrixOk, 1},
      {"ABc", kModeAlphanumeric, kLevelL, kMatrixInvalidCharacter, 0},
      {"12a4", kModeNumeric, kLevelL, kMatrixInvalidCharacter, 0},
      {"1234", 4, kLevelL, kMatrixInvalidType, 0},
      {"1234", -1, kLevelL, kMatrixInvalidType, 0},
      {"1234", kModeNumeric, -1, kMatrixInvalidParameters, 0},
      {"\x93\x5f\x88\xea", kModeKanji, kLevelL, kMatrixOk, 1},
      {"\x93\x5f\x88", kModeKanji, kLevelL, kMatrixInvalidCharacter, 0},  // half a character
      {"AB", kModeKanji, kLevelL, kMatrixInvalidCharacter, 0},
  };
  for (const VersionCase& c : cases) {
    QrSymbol symbol;
    EXPECT_EQ(Encode(c.text, c.mode, c.level, &symbol), c.result) << c.text.substr(0, 20) << " mode " << c.mode;
    // The version 0 in a refused row is only a filler and is not compared.
    if (c.result != kMatrixOk) continue;
    EXPECT_EQ(symbol.version, c.version) << c.text.substr(0, 20);
    EXPECT_EQ(symbol.modules.width, SymbolSize(c.version));
    EXPECT_EQ(symbol.modules.height, SymbolSize(c.version));
  }
}

// Spot values of the standard's capacity table (characters) and codeword counts.
TEST(QrCodeTest, CapacitiesMatchThePublishedTable) {
  struct Row {
    int32_t version, level, numeric, alphanumeric, byte, kanji;
  };
  const Row rows[] = {
      {1, kLevelL, 41, 25, 17, 10},       {1, kLevelH, 17, 10, 7, 4},
      {2, kLevelM, 63, 38, 26, 16},       {7, kLevelQ, 207, 125, 86, 53},
      {10, kLevelL, 652, 395, 271, 167},  {10, kLevelH, 288, 174, 119, 74},
      {40, kLevelL, 7089, 4296, 2953, 1817},
      {40, kLevelH, 3057, 1852, 1273, 784},
  };
  // A capacity is what remains after the mode and count fields. Version 1 at level L has 19 data
  // codewords, 152 bits. In byte mode 4 + 8 bits go to the header and 140 / 8 gives 17 bytes. In
  // numeric mode 4 + 10 go and 138 are left: 13 groups of three digits take 130 bits and two more
  // digits take 7, so 41.
  for (const Row& r : rows) {
    const QrLevel level = QrLevel(r.level);
    EXPECT_EQ(CharacterCapacity(r.version, level, kModeNumeric), r.numeric) << r.version;
    EXPECT_EQ(CharacterCapacity(r.version, level, kModeAlphanumeric), r.alphanumeric) << r.version;
    EXPECT_EQ(CharacterCapacity(r.version, level, kModeByte), r.byte) << r.version;
    EXPECT_EQ(CharacterCapacity(r.version, level, kModeKanji), r.kanji) << r.version;
  }
  // Block structure of 7-Q: 2 blocks of 14 and 4 of 15 data codewords, 18 check codewords each.
  EXPECT_EQ(DataCodewords(7, kLevelQ), 2 * 14 + 4 * 15);
  EXPECT_EQ(BlockCount(7, kLevelQ), 6);
  EXPECT_EQ(EcCodewordsPerBlock(7, kLevelQ), 18);
  EXPECT_EQ(TotalCodewords(1), 26);
  // Agrees with the block structure above: 88 data codewords and 6 * 18 = 108 check codewords make
  // 196.
  EXPECT_EQ(TotalCodewords(7), 196);
  EXPECT_EQ(TotalCodewords(40), 3706);
  // The modules left over once the data area is divided into whole codewords; version 2 has 359 =
  // 44 * 8 + 7.
  EXPECT_EQ(RemainderBits(2), 7);
  EXPECT_EQ(RemainderBits(14), 3);
  EXPECT_EQ(RemainderBits(21), 4);
  EXPECT_EQ(RemainderBits(40), 0);
}

TEST(QrCodeTest, AlignmentCentersMatchThePublishedTable) {
  struct Row {
    int32_t version;
    std::vector<int32_t> centers;
  };
  const Row rows[] = {
      {1, {}},
      {2, {6, 18}},
      {7, {6, 22, 38}},
      {15, {6, 26, 48, 70}},
      {32, {6, 34, 60, 86, 112, 138}},
      {36, {6, 24, 50, 76, 102, 128, 154}},
      {40, {6, 30, 58, 86, 114, 142, 170}},
  };
  for (const Row& r : rows) {
    int32_t centers[kMaxAlignmentCenters];
    // Just the first n entries are compared, since the array starts uninitialised. Version 1 has
    // no alignment patterns and gives n = 0; from version 2 the last centre is the symbol size
    // less 7, as in 45 - 7 = 38 for version 7.
    const int32_t n = AlignmentCenters(r.version, centers);
    EXPECT_EQ(std::vector<int32_t>(centers, centers + n), r.centers) << r.version;
  }
}

TEST(QrCodeTest, FormatAndVersionInformation) {
  EXPECT_EQ(FormatInformation(kLevelL, 0), 0b111011111000100);
  // Level M is coded as 00, so with mask 0 all data and check bits are zero and what remains is
  // the fixed pattern XORed over every format value.
  EXPECT_EQ(FormatInformation(kLevelM, 0), 0b101010000010010);
  EXPECT_EQ(FormatInformation(kLevelQ, 0), 0b011010101011111);
  EXPECT_EQ(FormatInformation(kLevelH, 0), 0b001011010001001);
  EXPECT_EQ(FormatInformation(kLevelL, 7), 0b110100101110110);
  // The version number is in the bits above the twelve check bits: 0x07C94 >> 12 is 7 and 0x28C69
  // >> 12 is 40.
  EXPECT_EQ(VersionInformation(7), 0x07C94);
  EXPECT_EQ(VersionInformation(40), 0x28C69);
}

// The three finders, the timing patterns and the dark module where the standard puts them.
TEST(QrCodeTest, FunctionPatterns) {
  QrSymbol symbol;
  ASSERT_EQ(Encode(std::string(100, 'q'), kModeByte, kLevelM, &symbol), kMatrixOk);
  const ModuleMatrix& m = symbol.modules;
  const int32_t n = m.width;
  // Top left, top right and bottom left, as x and y; the fourth corner has no finder.
  const int32_t corners[3][2] = {{0, 0}, {n - 7, 0}, {0, n - 7}};
  for (const auto& c : corners)
    for (int32_t dy = 0; dy < 7; ++dy)
      for (int32_t dx = 0; dx < 7; ++dx) {
        // The distance from the centre in square rings: 0 and 1 form the dark 3 x 3 core, 2 is the
        // light ring and 3 the dark border.
        const int32_t ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
        EXPECT_EQ(m.Dark(c[0] + dx, c[1] + dy), ring != 2) << c[0] << "," << c[1];
      }
  // Covers only the stretch between the finders and their light separators, where even coordinates
  // are dark.
  for (int32_t i = 8; i < n - 8; ++i) {
    EXPECT_EQ(m.Dark(i, 6), i % 2 == 0);
    EXPECT_EQ(m.Dark(6, i), i % 2 == 0);
  }
  EXPECT_TRUE(m.Dark(8, n - 8));
}

// Penalty rules as written, module by module: the oracle for the word-wise score.
int32_t ReferenceLineScore(const std::vector<int>& line) {
  const int32_t n = int32_t(line.size());
  int32_t score = 0;
  for (int32_t i = 0; i < n;) {
    int32_t j = i;
    while (j < n && line[size_t(j)] == line[size_t(i)]) ++j;
    // A run of five scores 3 and each further module adds 1, so a full line of 21 scores 19.
    if (j - i >= 5) score += j - i - 2;
    i = j;
  }
  // Modules beyond either end read as light, which lets a pattern touching the edge count as
  // having its light margin.
  auto at = [&](int32_t k) { return (k < 0 || k >= n) ? 0 : line[size_t(k)]; };
  const int pattern[7] = {1, 0, 1, 1, 1, 0, 1};
  for (int32_t p = 0; p + 7 <= n; ++p) {
    bool match = true;
    for (int32_t k = 0; k < 7; ++k) match = match && at(p + k) == pattern[k];
    if (!match) continue;
    bool before = true, after = true;
    for (int32_t k = 1; k <= 4; ++k) before = before && at(p - k) == 0;
    for (int32_t k = 7; k <= 10; ++k) after = after && at(p + k) == 0;
    // One light margin of four modules is enough, and having both still scores 40 once.
    if (before || after) score += 40;
  }
  return score;
}

int32_t ReferenceScore(const ModuleMatrix& m) {
  const int32_t n = m.width;
  int32_t score = 0, dark = 0;
  for (int32_t i = 0; i < n; ++i) {
    std::vector<int> row, column;
    for (int32_t k = 0; k < n; ++k) {
      row.push_back(m.Dark(k, i));
      column.push_back(m.Dark(i, k));
      // Counted along the rows only; adding the column pass would count every module twice.
      dark += m.Dark(k, i);
    }
    score += ReferenceLineScore(row) + ReferenceLineScore(column);
  }
  // The squares overlap, so a uniform 3 x 3 area holds four of them and scores 12.
  for (int32_t y = 0; y + 1 < n; ++y)
    for (int32_t x = 0; x + 1 < n; ++x) {
      const bool c = m.Dark(x, y);
      if (m.Dark(x + 1, y) == c && m.Dark(x, y + 1) == c && m.Dark(x + 1, y + 1) == c) score += 3;
    }
  // Both divisions drop the fraction, and the score under test has to round the same way to agree:
  // 44 % dark is 6 away from 50, which is one step of five and adds 10.
  const int32_t percent = 100 * dark / (n * n);
  return score + 10 * (std::abs(50 - percent) / 5);
}

ModuleMatrix Checkerboard(int32_t n) {
  ModuleMatrix m;
  m.Reset(n, n);
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < n; ++x) m.Set(x, y, (x + y) % 2 == 0);
  return m;
}

TEST(QrCodeTest, PenaltyOfFixtures) {
  ModuleMatrix light;
  light.Reset(21, 21);
  // Rows and columns: 21 runs of 21 (19 each) twice; 20 x 20 blocks; 0 % dark.
  EXPECT_EQ(PenaltyScore(light), 2 * 21 * 19 + 400 * 3 + 100);
  // No runs, no uniform squares and no finder-like pattern, and 221 of 441 modules dark rounds
  // down to 50 %, so each rule adds nothing.
  EXPECT_EQ(PenaltyScore(Checkerboard(21)), 0);

  // Exactly five light modules in a row of a light-dark alternation: 3 (the columns
  // through them stay alternating because the rows above and below change too).
  ModuleMatrix stripes;
  stripes.Reset(25, 25);
  for (int32_t y = 0; y < 25; ++y)
    for (int32_t x = 0; x < 25; ++x) stripes.Set(x, y, (x + y) % 2 == 0);
  const int32_t base = PenaltyScore(stripes);
  EXPECT_EQ(base, ReferenceScore(stripes));
  for (int32_t x = 10; x < 15; ++x) stripes.Set(x, 12, false);
  EXPECT_EQ(PenaltyScore(stripes), ReferenceScore(stripes));
  // Fixed values for the reference itself, because agreement between the two scorers would not
  // show a mistake they share.
  EXPECT_EQ(ReferenceLineScore({1, 0, 0, 0, 0, 0, 1}), 3);
  EXPECT_EQ(ReferenceLineScore({0, 0, 0, 0, 0, 0}), 4);
  EXPECT_EQ(ReferenceLineScore({1, 0, 1, 1, 1, 0, 1, 0, 1}), 40);  // the edge counts as light
}

// Every mask of random symbols: the word-wise score of the chosen mask's inputs agrees
// with the module-wise rules on the finished symbols, and the lowest score wins, the
// lower mask number on a tie.
TEST(QrCodeTest, MaskChoiceFollowsTheScoresAndTheTieRule) {
  std::mt19937 rng(2024);
  int32_t ties = 0;
  for (int32_t round = 0; round < 300; ++round) {
    std::string text(size_t(1 + rng() % 60), ' ');
    for (char& c : text) c = char('0' + rng() % 10);
    const int32_t level = int32_t(rng() % 4);
    QrSymbol chosen;
    ASSERT_EQ(Encode(text, kModeNumeric, level, &chosen), kMatrixOk);
    // The automatic run must report a score for each of the eight masks. Forcing the masks one by
    // one gives the finished symbols to score independently, with the same text and level.
    int32_t reference[8];
    for (int32_t mask = 0; mask < 8; ++mask) {
      QrSymbol forced;
      ASSERT_EQ(Encode(text, kModeNumeric, level, &forced, mask), kMatrixOk);
      EXPECT_EQ(forced.mask, mask);
      reference[mask] = ReferenceScore(forced.modules);
      EXPECT_EQ(chosen.scores[mask], reference[mask]) << "mask " << mask;
      EXPECT_EQ(PenaltyScore(forced.modules), reference[mask]);
    }
    int32_t best = 0;
    // The strict comparison keeps the earlier mask on equal scores: 400, 380, 380 picks mask 1.
    for (int32_t mask = 1; mask < 8; ++mask)
      if (reference[mask] < reference[best]) best = mask;
    EXPECT_EQ(chosen.mask, best);
    // Searching above best is enough, since best is the first mask with the lowest score and no
    // earlier one can equal it.
    for (int32_t mask = best + 1; mask < 8; ++mask) ties += reference[mask] == reference[best];
  }
  // Guards the test itself: without at least one tie in the 300 rounds, a wrong tie rule would
  // pass unnoticed.
  EXPECT_GT(ties, 0) << "no tie met: the tie rule went untested";
}

// An encoder of another block shape refuses the blocks; the refusal is reported rather
// than a symbol drawn with unchecked blocks.
TEST(QrCodeTest, ARefusedBlockIsReported) {
  const int32_t version = 5;  // at level Q: two blocks of 15 and two of 16 data codewords
  const std::vector<uint8_t> data(size_t(DataCodewords(version, kLevelQ)), 0x5A);
  // Holds the whole symbol: 62 data codewords and 4 blocks of 18 check codewords make 134.
  std::vector<uint8_t> final(size_t(TotalCodewords(version)));
  const int32_t ecLength = EcCodewordsPerBlock(version, kLevelQ);
  const ReedSolomonEncoder levels(GaloisField::Qr(), ecLength, 0);
  EXPECT_EQ(InterleaveBlocks(data, version, kLevelQ, levels, final), kMatrixOk);
  // With 19 check codewords a block the result would need 62 + 4 * 19 = 138 places, four more than
  // the version has.
  const ReedSolomonEncoder wider(GaloisField::Qr(), ecLength + 1, 0);
  EXPECT_EQ(InterleaveBlocks(data, version, kLevelQ, wider, final), kMatrixCreateFailed);
}

}  // namespace
}  // namespace matrix::qr
