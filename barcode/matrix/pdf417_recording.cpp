// PDF417 entry point of the dispatcher: encode, size, and record one filled rectangle per
// bar, each reaching 2 units into the row below so that the rows join without gaps.
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "barcode/matrix/pdf417_compaction.h"
#include "barcode/matrix/pdf417_symbol.h"
#include "barcode/matrix/symbol_encoders.h"
#include "barcode/matrix/symbol_recording.h"

namespace matrix {

namespace {

constexpr int32_t kRowOverlap = 2;  // 0.02 mm into the next row

struct BarGeometry {
  int32_t moduleWidth = 0;
  int32_t rowHeight = 0;
  int32_t quietZone = 0;
  int32_t barReduction = 0;
};

// Units taken off each side of a bar w modules wide (length units long), at most half
// its length: a reduction that large leaves nothing of the bar.
int32_t BarTrim(const BarGeometry& g, int32_t w, int32_t length) {
  int64_t trim = 0;
  if (g.barReduction > 0) trim = int64_t(g.barReduction) * g.moduleWidth / 100;
  if (g.barReduction < 0) trim = std::llabs(int64_t(w) * g.barReduction);
  return int32_t(std::min<int64_t>(trim, length / 2));
}

// One bar across: [left, right) in 0.01 mm, and the first row it has reached down from.
struct OpenBar {
  int32_t left = 0;
  int32_t right = 0;
  int32_t firstRow = 0;
};

// Rows across the recording, row r from the top; bars run from the row's top to 2 units
// past its bottom. A bar that the next row repeats at the same place (the start and stop
// patterns always) is carried down and filled once: the rows overlap, so the union of
// the per-row rectangles is that one rectangle, dot for dot.
class UprightRecorder {
 public:
  UprightRecorder(gdi::HDC recording, const BarGeometry& g) : recording_(recording), g_(g) {}

  void Record(const Pdf417Symbol& symbol) {
    for (int r = 0; r < symbol.rows; ++r) {
      Pdf417RowWidths(symbol, r, widths_);
      RowBars();
      CarryDown(r);
    }
    for (const OpenBar& bar : open_) Fill(bar, symbol.rows - 1);
  }

 private:
  void RowBars() {
    row_.clear();
    int32_t x = g_.quietZone;
    for (size_t e = 0; e < widths_.size(); ++e) {
      const int32_t length = widths_[e] * g_.moduleWidth;
      if (e % 2 == 0) {
        const int32_t trim = BarTrim(g_, widths_[e], length);
        if (x + trim < x + length - trim) row_.push_back(OpenBar{x + trim, x + length - trim, 0});
      }
      x += length;
    }
  }

  // Both lists run left to right: bars of the row above that this row repeats stay open,
  // the others end with the row above.
  void CarryDown(int r) {
    size_t k = 0;
    for (OpenBar& bar : row_) {
      bar.firstRow = r;
      while (k < open_.size() && open_[k].left < bar.left) Fill(open_[k++], r - 1);
      if (k < open_.size() && open_[k].left == bar.left && open_[k].right == bar.right) bar.firstRow = open_[k++].firstRow;
    }
    while (k < open_.size()) Fill(open_[k++], r - 1);
    open_.swap(row_);
  }

  void Fill(const OpenBar& bar, int lastRow) {
    const int32_t top = g_.quietZone + bar.firstRow * g_.rowHeight;
    const int32_t bottom = g_.quietZone + lastRow * g_.rowHeight + g_.rowHeight + kRowOverlap;
    gdi::PatBlt(recording_, bar.left, top, bar.right - bar.left, bottom - top, gdi::PATCOPY);
  }

  gdi::HDC recording_;
  BarGeometry g_;
  std::vector<uint8_t> widths_;
  std::vector<OpenBar> row_;
  std::vector<OpenBar> open_;
};

// Transposed: row r is a vertical stripe laid from the right edge leftwards, its bars
// running down from the quiet zone.
void RecordTransposedRows(gdi::HDC recording, const Pdf417Symbol& symbol, const BarGeometry& g, int32_t width) {
  std::vector<uint8_t> widths;
  for (int r = 0; r < symbol.rows; ++r) {
    Pdf417RowWidths(symbol, r, widths);
    const int32_t right = width - g.quietZone - r * g.rowHeight;
    int32_t y = g.quietZone;
    for (size_t e = 0; e < widths.size(); ++e) {
      const int32_t length = widths[e] * g.moduleWidth;
      if (e % 2 == 0) {
        const int32_t trim = BarTrim(g, widths[e], length);
        if (length - 2 * trim > 0) {
          gdi::PatBlt(recording, right - g.rowHeight, y + trim, g.rowHeight, length - 2 * trim, gdi::PATCOPY);
        }
      }
      y += length;
    }
  }
}

bool FitsInt32(int64_t v) { return v >= 0 && v <= std::numeric_limits<int32_t>::max(); }

}  // namespace

int32_t RecordPdf417Symbol(gdi::HDC recording, const SymbolRequest& request, SymbolOutcome* outcome) {
  if (recording == 0) return kMatrixInvalidDeviceContext;
  if (request.params == nullptr || outcome == nullptr || request.bytes.empty()) return kMatrixInvalidParameters;
  const MatrixParams& params = *request.params;

  std::vector<uint16_t> data;
  data.reserve(request.bytes.size() + 8);
  int32_t result = Pdf417Compact(params.option1, request.bytes, data);
  if (result != kPdf417Ok) return result;

  Pdf417Layout layout;
  layout.columns = params.columns;
  layout.aspectRatio = params.aspectRatio;
  layout.moduleWidth = request.moduleWidth;
  layout.rowHeight = request.rowHeight;
  Pdf417Symbol symbol;
  result = BuildPdf417Symbol(data, params.option2, layout, &symbol);
  if (result != kPdf417Ok) return result;

  // Size: X from the area when the caller gave none, the row height a multiple of it then.
  const int32_t across = symbol.ModulesAcross();
  BarGeometry g;
  g.moduleWidth = ModuleWidthFor(request, across);
  const int64_t rowHeight = request.sizeGiven ? int64_t(request.rowHeight) : int64_t(g.moduleWidth) * request.rowHeight;
  const int64_t width = int64_t(across) * g.moduleWidth + 2 * int64_t(params.quietZone);
  const int64_t height = int64_t(symbol.rows) * rowHeight + 2 * int64_t(params.quietZone) + kRowOverlap;
  if (!FitsInt32(rowHeight) || !FitsInt32(width) || !FitsInt32(height)) return kMatrixInvalidParameters;
  g.rowHeight = int32_t(rowHeight);
  g.quietZone = params.quietZone;
  g.barReduction = params.barReduction;

  outcome->width = int32_t(width);
  outcome->height = int32_t(height - kRowOverlap);
  outcome->modulesAcross = across;
  outcome->modulesDown = int32_t(rowHeight * symbol.rows / g.moduleWidth);
  outcome->moduleWidthDerived = !request.sizeGiven;

  SetUpSymbolRecording(recording, params.orientation, outcome);
  // Bars are pattern fills with the brush selected once.
  const gdi::HBRUSH brush = gdi::CreateSolidBrush(params.foreColor);
  if (brush == 0) return kMatrixCreateFailed;
  const gdi::HGDIOBJ previousBrush = gdi::SelectObject(recording, brush);
  if (params.orientation == 1 || params.orientation == 2) {
    RecordTransposedRows(recording, symbol, g, outcome->width);
  } else {
    UprightRecorder(recording, g).Record(symbol);
  }
  if (previousBrush != 0) gdi::SelectObject(recording, previousBrush);
  gdi::DeleteObject(brush);
  return kMatrixOk;
}

}  // namespace matrix
