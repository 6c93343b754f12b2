// MaxiCode in the engine: options from the record, and the symbol recorded in its fixed
// geometry (0.01 mm): background, bullseye rings and a hexagon at each dark module. The
// entry plays it back into one inch square.
#include <algorithm>
#include <array>

#include "barcode/matrix/maxicode/maxicode_module_map.h"
#include "barcode/matrix/drawing/maxicode_geometry.h"
#include "barcode/matrix/drawing/symbol_recorders.h"
#include "barcode/matrix/drawing/symbol_recording.h"
#include "platform/gdi/owned.h"

namespace matrix {

namespace {

using maxicode::kMaxiCodeColumns;
using maxicode::kMaxiCodeRows;
using maxicode::MaxiCodeGeometry;

struct Brushes {
  gdi::OwnedObject dark;
  gdi::OwnedObject light;
};

void RecordBullseye(gdi::HDC dc, const MaxiCodeGeometry& g, const Brushes& brushes) {
  for (const maxicode::MaxiCodeCircle& c : maxicode::MaxiCodeBullseye(g)) {
    gdi::SelectObject(dc, c.dark ? brushes.dark.get() : brushes.light.get());
    gdi::Ellipse(dc, c.centreX - c.radius, c.centreY - c.radius, c.centreX + c.radius, c.centreY + c.radius);
  }
}

// One hexagon shape stamped at the centre of every dark module: each lands on whole dots
// and all come out alike.
void RecordHexagons(gdi::HDC dc, const ModuleMatrix& modules, const MaxiCodeGeometry& g) {
  std::array<gdi::POINT, kMaxiCodeRows * kMaxiCodeColumns> centres;
  int32_t count = 0;
  const int32_t rows = std::min(modules.height, kMaxiCodeRows), columns = std::min(modules.width, kMaxiCodeColumns);
  for (int32_t row = 0; row < rows; ++row) {
    const uint8_t* line = modules.Row(row);
    for (int32_t column = 0; column < columns; ++column) {
      if (line[column]) centres[size_t(count++)] = maxicode::MaxiCodeModuleCentre(g, row, column);
    }
  }
  const std::array<gdi::POINT, 6> hexagon = maxicode::MaxiCodeHexagonShape(g);
  gdi::PolygonCopies(dc, hexagon.data(), int32_t(hexagon.size()), centres.data(), count);
}

}  // namespace

maxicode::MaxiCodeOptions MaxiCodeOptionsFor(const SymbolRequest& request) {
  maxicode::MaxiCodeOptions options;
  options.mode = request.params->option1;
  return options;
}

MatrixResult RecordMaxiCodeSymbol(gdi::HDC recording, const maxicode::MaxiCodeSymbol& symbol,
                                  const SymbolRequest& request, SymbolOutcome* outcome) {
  const MatrixParams& params = *request.params;
  const MaxiCodeGeometry g = maxicode::MaxiCodeGeometryFor(params.quietZone, params.barReduction);
  SymbolOutcome window;
  window.width = g.Width();
  window.height = g.Height();
  SetUpSymbolRecording(recording, 0, &window);  // MaxiCode ignores the orientation
  outcome->width = maxicode::kMaxiCodeSymbolWidth;
  outcome->height = maxicode::kMaxiCodeSymbolHeight;
  outcome->modulesAcross = kMaxiCodeColumns;
  outcome->modulesDown = kMaxiCodeRows;

  const Brushes brushes{gdi::OwnedObject(gdi::CreateSolidBrush(params.foreColor)),
                        gdi::OwnedObject(gdi::CreateSolidBrush(params.backColor))};
  if (!brushes.dark || !brushes.light) return kMatrixCreateFailed;

  const gdi::RECT whole{0, 0, window.width, window.height};
  gdi::FillRect(recording, &whole, brushes.light.get());
  const gdi::ObjectSelection noPen(recording, gdi::GetStockObject(gdi::NULL_PEN));
  const gdi::ObjectSelection darkBrush(recording, brushes.dark.get());
  RecordBullseye(recording, g, brushes);
  gdi::SelectObject(recording, brushes.dark.get());
  RecordHexagons(recording, symbol.modules, g);
  return kMatrixOk;
}

}  // namespace matrix
