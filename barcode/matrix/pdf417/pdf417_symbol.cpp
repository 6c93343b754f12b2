/*
 * Builds a PDF417 codeword grid from data codewords and turns its rows into bar and space widths.
 * BuildPdf417Symbol counts descriptor, data and check codewords, lets Pdf417ChooseGeometry pick
 * rows and columns for that count, pads the surplus cells and computes the check codewords last,
 * because they cover descriptor and padding too. Pdf417RowWidths later reads the finished symbol
 * row by row. The row number modulo 3 selects both the pattern cluster and what the indicators
 * carry.
 */
#include "barcode/matrix/pdf417/pdf417_symbol.h"

#include <array>
#include <cmath>

#include "barcode/matrix/common/reed_solomon.h"
#include "barcode/matrix/pdf417/pdf417_cluster_tables.h"
#include "barcode/matrix/pdf417/pdf417_compaction.h"
#include "barcode/verify.h"

namespace matrix::pdf417 {

namespace {

constexpr int kMaxEcLevel = 8;
// Characters of one row in the row pattern text: start (8 digits), two row indicators and
// the data columns (8 each), stop (9) and the line feed.
constexpr int kPatternTextFixedPerRow = 8 + 8 + 8 + 9 + 1;

int CeilDiv(int a, int b) { return (a + b - 1) / b; }

const ReedSolomonEncoder& EcEncoderForLevel(int level) {
  return ReedSolomonEncoder::For(GaloisField::Pdf417(), Pdf417EcCodewordCount(level), 1);
}

// The row count whose rows-to-columns value comes closest to the wanted ratio.
int RowsForAspectRatio(int n, const Pdf417Layout& layout) {
  // Rows are compared with data columns + 4, the 4 being start, stop and the two indicators. Ratio
  // 1, module 40 and row height 81 give a target of about 7.9; for n = 50 the search settles on 47
  // rows and 2 columns, 47 / 6 = 7.83.
  const double target = double(layout.aspectRatio) * 16.0 * layout.moduleWidth / layout.rowHeight;
  int best = -1;
  int lastBelowLimit = -1;
  double bestDistance = 100.0;
  const int lastRows = std::min(89, n);
  for (int q = kPdf417MinRows; q <= lastRows; ++q) {
    const int c = CeilDiv(n, q);
    const double value = double(q) / double(c + 4);
    const double distance = std::fabs(value - target);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = q;
    }
    if (value < 100.0) lastBelowLimit = q;
  }
  // A target 100 or more above the candidates leaves best unset. Their values cannot exceed 89 /
  // 5, so the fallback is the largest row count tried.
  if (best < 0) best = lastBelowLimit;
  return std::max(kPdf417MinRows, best);
}

}  // namespace

int Pdf417EcCodewordCount(int ecLevel) {
  if (ecLevel <= 0) return 2;
  if (ecLevel > kMaxEcLevel) return 0;
  return 1 << (ecLevel + 1);
}

void Pdf417ChooseGeometry(int n, const Pdf417Layout& layout, int* rows, int* dataColumns) {
  int r = 0;
  int c = 0;
  const bool ratioGiven = layout.aspectRatio > 0.01f && layout.moduleWidth > 0 && layout.rowHeight > 0;
  if (layout.columns == 0 && ratioGiven) {
    r = RowsForAspectRatio(n, layout);
    c = CeilDiv(n, r);
  } else if (layout.columns == 0) {
    r = n;
    c = 1;
  } else if (layout.columns > 0) {
    c = std::max(layout.columns, 3) - 2;
    r = CeilDiv(n, c);
    // Too few codewords for three rows: n = 5 at 5 data columns would give 1 row, so it becomes 3
    // rows of 2.
    if (r < kPdf417MinRows) {
      r = kPdf417MinRows;
      c = CeilDiv(n, r);
    }
  } else {
    // Negative: a number of rows; |columns| below 3 counts as 3.
    r = layout.columns < -3 ? -layout.columns : kPdf417MinRows;
    c = CeilDiv(n, r);
  }
  if (r > kPdf417MaxRows) {
    r = kPdf417MaxRows;
    c = CeilDiv(n, r);
  }
  // A grid beyond 928 codewords would need a descriptor no codeword can hold: take the
  // fewest wider columns whose grid holds the codewords within the limit (one always does).
  for (int wider = c; r * c > kPdf417MaxSymbolCodewords && wider <= kPdf417MaxSymbolCodewords; ++wider) {
    const int fewer = std::max(kPdf417MinRows, CeilDiv(n, wider));
    if (fewer <= kPdf417MaxRows && fewer * wider <= kPdf417MaxSymbolCodewords) {
      r = fewer;
      c = wider;
    }
  }
  *rows = r;
  *dataColumns = c;
}

// Row count, level and column count are spread over three successive rows, and the right side
// carries them in another order. Row 4 (from 0) of 5 rows at level 2 gives 30 + 6 + 1 = 37 on the
// left and 30 + 1 = 31 on the right.
uint16_t Pdf417Symbol::LeftIndicator(int row) const {
  const int base = 30 * (row / 3);
  switch (row % 3) {
    case 0: return uint16_t(base + (rows - 1) / 3);
    case 1: return uint16_t(base + 3 * ecLevel + (rows - 1) % 3);
    default: return uint16_t(base + dataColumns - 1);
  }
}

uint16_t Pdf417Symbol::RightIndicator(int row) const {
  const int base = 30 * (row / 3);
  switch (row % 3) {
    case 0: return uint16_t(base + dataColumns - 1);
    case 1: return uint16_t(base + (rows - 1) / 3);
    default: return uint16_t(base + 3 * ecLevel + (rows - 1) % 3);
  }
}

namespace {

void AppendCodewordWidths(int cluster, uint16_t codeword, std::vector<uint8_t>& widths) {
  const Pdf417Pattern& pattern = Pdf417CodewordPattern(cluster, codeword);
  widths.insert(widths.end(), pattern.begin(), pattern.end());
}

}  // namespace

void Pdf417RowWidths(const Pdf417Symbol& symbol, int row, std::vector<uint8_t>& widths) {
  widths.clear();
  if (row < 0 || row >= symbol.rows || symbol.codewords.size() < size_t(symbol.rows) * size_t(symbol.dataColumns))
    return;
  const int cluster = row % 3;
  widths.insert(widths.end(), std::begin(kPdf417StartWidths), std::end(kPdf417StartWidths));
  AppendCodewordWidths(cluster, symbol.LeftIndicator(row), widths);
  const size_t first = size_t(row) * size_t(symbol.dataColumns);
  for (size_t k = 0; k < size_t(symbol.dataColumns); ++k) AppendCodewordWidths(cluster, symbol.codewords[first + k], widths);
  AppendCodewordWidths(cluster, symbol.RightIndicator(row), widths);
  widths.insert(widths.end(), std::begin(kPdf417StopWidths), std::end(kPdf417StopWidths));
}

MatrixResult BuildPdf417Symbol(std::span<const uint16_t> data, int ecLevel, const Pdf417Layout& layout,
                               Pdf417Symbol* out) {
  if (out == nullptr || data.empty()) return kMatrixInvalidDataLength;
  const int level = std::max(ecLevel, 0);
  const int ecCount = Pdf417EcCodewordCount(level);
  // A count of 0 stands for a level above 8. The size is tested before it is narrowed to int.
  if (ecCount == 0 || data.size() > size_t(kPdf417MaxCodewords)) return kMatrixInvalidDataLength;
  const int withDescriptor = int(data.size()) + 1;
  const int n = withDescriptor + ecCount;
  if (n > kPdf417MaxCodewords) return kMatrixInvalidDataLength;

  int rows = 0;
  int columns = 0;
  Pdf417ChooseGeometry(n, layout, &rows, &columns);
  if (rows * columns > kPdf417MaxSymbolCodewords) return kMatrixInvalidDataLength;
  if (rows * (kPatternTextFixedPerRow + 8 * columns) > kPdf417MaxPatternText) return kMatrixInvalidDataLength;
  NOX_VERIFY(rows >= kPdf417MinRows && rows <= kPdf417MaxRows && rows * columns >= n);

  // With 10 data codewords, level 0 and 3 data columns, n is 13, the grid 5 x 3 and the padding 2;
  // the descriptor becomes 13, counting itself, data and padding but not the 2 check codewords.
  const int padding = rows * columns - n;
  std::vector<int> message;
  message.reserve(size_t(rows * columns));
  message.push_back(withDescriptor + padding);
  message.insert(message.end(), data.begin(), data.end());
  message.insert(message.end(), size_t(padding), kPdf417Pad);
  const size_t dataEnd = message.size();
  message.resize(dataEnd + size_t(ecCount));
  NOX_VERIFY(message.size() == size_t(rows * columns));  // the grid exactly full
  const std::span<int> all(message);
  if (!EcEncoderForLevel(level).Encode(all.first(dataEnd), all.subspan(dataEnd))) return kMatrixInvalidDataLength;

  // `out` is first written here, so the refusals above leave it as it was.
  out->rows = rows;
  out->dataColumns = columns;
  out->ecLevel = level;
  out->codewords.assign(message.begin(), message.end());
  return kMatrixOk;
}

}  // namespace matrix::pdf417
