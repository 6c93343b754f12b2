// PDF417 in the engine: options from the record, sizing, and one filled rectangle per bar,
// each reaching 2 units into the row below so that the rows join without gaps.
#include <limits>
#include <vector>

#include "barcode/matrix/drawing/pdf417_bars.h"
#include "barcode/matrix/drawing/symbol_recorders.h"
#include "barcode/matrix/drawing/symbol_recording.h"
#include "platform/gdi/owned.h"

namespace matrix {

namespace {

bool FitsInt32(int64_t v) { return v >= 0 && v <= std::numeric_limits<int32_t>::max(); }

}  // namespace

pdf417::Pdf417Options Pdf417OptionsFor(const SymbolRequest& request) {
  const MatrixParams& params = *request.params;
  pdf417::Pdf417Options options;
  options.compaction = params.option1;
  options.ecLevel = params.option2;
  options.layout.columns = params.columns;
  options.layout.aspectRatio = params.aspectRatio;
  options.layout.moduleWidth = request.moduleWidth;
  options.layout.rowHeight = request.rowHeight;
  return options;
}

MatrixResult RecordPdf417Symbol(gdi::HDC recording, const pdf417::Pdf417Symbol& symbol, const SymbolRequest& request,
                                SymbolOutcome* outcome) {
  const MatrixParams& params = *request.params;

  // Size: X from the area when the caller gave none, the row height a multiple of it then.
  const int32_t across = symbol.ModulesAcross();
  pdf417::Pdf417BarGeometry g;
  g.moduleWidth = ModuleWidthFor(request, across);
  const int64_t rowHeight = request.sizeGiven ? int64_t(request.rowHeight) : int64_t(g.moduleWidth) * request.rowHeight;
  const int64_t width = int64_t(across) * g.moduleWidth + 2 * int64_t(params.quietZone);
  const int64_t height = int64_t(symbol.rows) * rowHeight + 2 * int64_t(params.quietZone) + pdf417::kPdf417RowOverlap;
  if (!FitsInt32(rowHeight) || !FitsInt32(width) || !FitsInt32(height)) return kMatrixInvalidParameters;
  g.rowHeight = int32_t(rowHeight);
  g.quietZone = params.quietZone;
  g.barReduction = params.barReduction;

  outcome->width = int32_t(width);
  outcome->height = int32_t(height - pdf417::kPdf417RowOverlap);
  outcome->modulesAcross = across;
  outcome->modulesDown = int32_t(rowHeight * symbol.rows / g.moduleWidth);
  outcome->moduleWidthDerived = !request.sizeGiven;

  SetUpSymbolRecording(recording, params.orientation, outcome);
  std::vector<gdi::RECT> bars;
  bars.reserve(size_t(symbol.rows) * size_t(4 * symbol.dataColumns + 17));
  if (params.orientation == 1 || params.orientation == 2) {
    pdf417::Pdf417TransposedBars(symbol, g, outcome->width, bars);
  } else {
    pdf417::Pdf417UprightBars(symbol, g, bars);
  }
  // Bars are pattern fills with the brush selected once, recorded in one call.
  const gdi::OwnedObject brush(gdi::CreateSolidBrush(params.foreColor));
  if (!brush) return kMatrixCreateFailed;
  const gdi::ObjectSelection selected(recording, brush.get());
  gdi::PatBltRects(recording, bars.data(), int32_t(bars.size()), gdi::PATCOPY);
  return kMatrixOk;
}

}  // namespace matrix
