#include "barcode/matrix/drawing/symbol_recording.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/gdi/owned.h"

namespace matrix {

int32_t ModuleWidthFor(const SymbolRequest& request, int32_t modulesAcross) {
  if (request.sizeGiven) return request.moduleWidth;
  if (modulesAcross < 1) return 1;
  const int64_t across = std::llabs(int64_t(request.area.right) - request.area.left) -
                         2 * int64_t(request.params->quietZone);
  // Keeps the symbol's size in 0.01 mm well inside 32 bits, whatever the area.
  const int64_t largest = (int64_t(INT32_MAX) / 4 - 2 * int64_t(request.params->quietZone)) / modulesAcross;
  const int64_t width = std::min(across / modulesAcross, largest);
  return width < 1 ? 1 : int32_t(width);
}

void SetUpSymbolRecording(gdi::HDC recording, int32_t orientation, SymbolOutcome* outcome) {
  if (orientation == 1 || orientation == 2) {
    std::swap(outcome->width, outcome->height);
    std::swap(outcome->modulesAcross, outcome->modulesDown);
  }
  const int32_t w = outcome->width;
  const int32_t h = outcome->height;
  gdi::SetMapMode(recording, gdi::MM_ANISOTROPIC);
  if (orientation == -1 || orientation == 2) {
    gdi::SetWindowOrgEx(recording, w, h, nullptr);
    gdi::SetWindowExtEx(recording, -w, -h, nullptr);
  } else {
    gdi::SetWindowOrgEx(recording, 0, 0, nullptr);
    gdi::SetWindowExtEx(recording, w, h, nullptr);
  }
}

int32_t ModuleReduction(int32_t barReduction, int32_t moduleWidth) {
  if (barReduction <= 0) return 0;
  // Half a module already leaves nothing; held at one module so that no percentage,
  // however large, wraps round to a negative trim or carries the edges past 32 bits.
  return int32_t(std::min(int64_t(barReduction) * moduleWidth / 100, int64_t(moduleWidth)));
}

namespace {

// The matrix turned a quarter counter-clockwise: column j of the top row ends up as row
// (width - 1 - j) of the left column.
ModuleMatrix TurnedQuarter(const ModuleMatrix& m) {
  ModuleMatrix turned;
  turned.Reset(m.height, m.width);
  for (int32_t y = 0; y < m.height; ++y)
    for (int32_t x = 0; x < m.width; ++x) turned.Set(y, m.width - 1 - x, m.Dark(x, y));
  return turned;
}

// The rectangles are recorded together with one call, as one record.
void FillModules(std::vector<gdi::RECT>& fills, const ModuleDrawing& d, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const int32_t r = d.reduction;
  const int32_t left = d.quietZone + x0 * d.moduleWidth + r;
  const int32_t right = d.quietZone + x1 * d.moduleWidth - r;
  const int32_t top = d.quietZone + y0 * d.moduleHeight + r;
  const int32_t bottom = d.quietZone + y1 * d.moduleHeight - r;
  if (left < right && top < bottom) fills.push_back(gdi::RECT{left, top, right, bottom});
}

// With a reduction every dark module is its own rectangle.
void RecordEachModule(std::vector<gdi::RECT>& fills, const ModuleMatrix& m, const ModuleDrawing& d) {
  for (int32_t y = 0; y < m.height; ++y) {
    const uint8_t* row = m.Row(y);
    for (int32_t x = 0; x < m.width; ++x)
      if (row[x]) FillModules(fills, d, x, y, x + 1, y + 1);
  }
}

// Without one, each run of dark modules in a row is one rectangle. The rectangles of a
// row share their top and bottom, so the graphics layer paints the row as one band.
void RecordMergedModules(std::vector<gdi::RECT>& fills, const ModuleMatrix& m, const ModuleDrawing& d) {
  for (int32_t y = 0; y < m.height; ++y) {
    const uint8_t* row = m.Row(y);
    for (int32_t x = 0; x < m.width; ++x) {
      if (!row[x]) continue;
      int32_t x1 = x + 1;
      while (x1 < m.width && row[x1]) ++x1;
      FillModules(fills, d, x, y, x1, y + 1);
      x = x1;
    }
  }
}

void RecordModules(gdi::HDC recording, const ModuleMatrix& m, const ModuleDrawing& d) {
  // Kept between calls, so that a symbol costs no allocation once the first is drawn.
  static thread_local std::vector<gdi::RECT> fills;
  fills.clear();
  ModuleRectangles(m, d, fills);
  gdi::PatBltRects(recording, fills.data(), int32_t(fills.size()), gdi::PATCOPY);
}

}  // namespace

void ModuleRectangles(const ModuleMatrix& modules, const ModuleDrawing& drawing, std::vector<gdi::RECT>& fills) {
  if (drawing.reduction == 0) {
    RecordMergedModules(fills, modules, drawing);
  } else {
    RecordEachModule(fills, modules, drawing);
  }
}

bool RecordModuleMatrix(gdi::HDC recording, const ModuleMatrix& modules, const ModuleDrawing& drawing) {
  // One brush selected for all the fills, so the recording carries it once.
  const gdi::OwnedObject brush(gdi::CreateSolidBrush(drawing.color));
  if (!brush) return false;
  const gdi::ObjectSelection selected(recording, brush.get());
  if (drawing.quarterTurn) {
    ModuleDrawing turned = drawing;
    std::swap(turned.moduleWidth, turned.moduleHeight);
    RecordModules(recording, TurnedQuarter(modules), turned);
  } else {
    RecordModules(recording, modules, drawing);
  }
  return true;
}

MatrixResult RecordSquareModules(gdi::HDC recording, const ModuleMatrix& modules, const SymbolRequest& request,
                                 bool quarterTurn, SymbolOutcome* outcome) {
  const MatrixParams& p = *request.params;
  const int32_t x = ModuleWidthFor(request, modules.width);
  outcome->width = x * modules.width + 2 * p.quietZone;
  outcome->height = x * modules.height + 2 * p.quietZone;
  outcome->modulesAcross = modules.width;
  outcome->modulesDown = modules.height;
  outcome->moduleWidthDerived = !request.sizeGiven;
  if (request.plainModules != nullptr && p.orientation == 0 && !quarterTurn && p.quietZone == 0 &&
      ModuleReduction(p.barReduction, x) == 0) {
    *request.plainModules = modules;
    outcome->modulesHandedOver = true;
    return kMatrixOk;
  }
  SetUpSymbolRecording(recording, p.orientation, outcome);

  ModuleDrawing drawing;
  drawing.moduleWidth = drawing.moduleHeight = x;
  drawing.quietZone = p.quietZone;
  drawing.reduction = ModuleReduction(p.barReduction, x);
  drawing.color = p.foreColor;
  drawing.quarterTurn = quarterTurn;
  return RecordModuleMatrix(recording, modules, drawing) ? kMatrixOk : kMatrixCreateFailed;
}

}  // namespace matrix
