// PDF417 entry point of the dispatcher: encode, size, and record one filled rectangle per
// bar, each reaching 2 units into the row below so that the rows join without gaps.
#include <limits>
#include <vector>

#include "barcode/matrix/pdf417_bars.h"
#include "barcode/matrix/pdf417_compaction.h"
#include "barcode/matrix/pdf417_symbol.h"
#include "barcode/matrix/symbol_encoders.h"
#include "barcode/matrix/symbol_recording.h"

namespace matrix {

namespace {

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
  Pdf417BarGeometry g;
  g.moduleWidth = ModuleWidthFor(request, across);
  const int64_t rowHeight = request.sizeGiven ? int64_t(request.rowHeight) : int64_t(g.moduleWidth) * request.rowHeight;
  const int64_t width = int64_t(across) * g.moduleWidth + 2 * int64_t(params.quietZone);
  const int64_t height = int64_t(symbol.rows) * rowHeight + 2 * int64_t(params.quietZone) + kPdf417RowOverlap;
  if (!FitsInt32(rowHeight) || !FitsInt32(width) || !FitsInt32(height)) return kMatrixInvalidParameters;
  g.rowHeight = int32_t(rowHeight);
  g.quietZone = params.quietZone;
  g.barReduction = params.barReduction;

  outcome->width = int32_t(width);
  outcome->height = int32_t(height - kPdf417RowOverlap);
  outcome->modulesAcross = across;
  outcome->modulesDown = int32_t(rowHeight * symbol.rows / g.moduleWidth);
  outcome->moduleWidthDerived = !request.sizeGiven;

  SetUpSymbolRecording(recording, params.orientation, outcome);
  std::vector<gdi::RECT> bars;
  bars.reserve(size_t(symbol.rows) * size_t(4 * symbol.dataColumns + 17));
  if (params.orientation == 1 || params.orientation == 2) {
    Pdf417TransposedBars(symbol, g, outcome->width, bars);
  } else {
    Pdf417UprightBars(symbol, g, bars);
  }
  // Bars are pattern fills with the brush selected once, recorded in one call.
  const gdi::HBRUSH brush = gdi::CreateSolidBrush(params.foreColor);
  if (brush == 0) return kMatrixCreateFailed;
  const gdi::HGDIOBJ previousBrush = gdi::SelectObject(recording, brush);
  gdi::PatBltRects(recording, bars.data(), int32_t(bars.size()), gdi::PATCOPY);
  if (previousBrush != 0) gdi::SelectObject(recording, previousBrush);
  gdi::DeleteObject(brush);
  return kMatrixOk;
}

}  // namespace matrix
