#include "barcode/matrix/symbol_recording.h"

#include <cstdlib>
#include <utility>

namespace matrix {

int32_t ModuleWidthFor(const SymbolRequest& request, int32_t modulesAcross) {
  if (request.sizeGiven) return request.moduleWidth;
  if (modulesAcross < 1) return 1;
  const int64_t across = std::llabs(int64_t(request.area.right) - request.area.left) -
                         2 * int64_t(request.params->quietZone);
  const int64_t width = across / modulesAcross;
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
  return int32_t(int64_t(barReduction) * moduleWidth / 100);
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

void RecordRows(gdi::HDC recording, const ModuleMatrix& m, const ModuleDrawing& d, gdi::HBRUSH brush) {
  const int32_t r = d.reduction;
  for (int32_t y = 0; y < m.height; ++y) {
    const uint8_t* row = m.Row(y);
    const int32_t top = d.quietZone + y * d.moduleHeight;
    const int32_t bottom = top + d.moduleHeight;
    int32_t x = 0;
    while (x < m.width) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int32_t end = x + 1;
      if (r == 0)
        while (end < m.width && row[end]) ++end;
      const gdi::RECT rect{d.quietZone + x * d.moduleWidth + r, top + r, d.quietZone + end * d.moduleWidth - r,
                           bottom - r};
      if (rect.left < rect.right && rect.top < rect.bottom) gdi::FillRect(recording, &rect, brush);
      x = end;
    }
  }
}

}  // namespace

bool RecordModuleMatrix(gdi::HDC recording, const ModuleMatrix& modules, const ModuleDrawing& drawing) {
  const gdi::HBRUSH brush = gdi::CreateSolidBrush(drawing.color);
  if (brush == 0) return false;
  if (drawing.quarterTurn) {
    ModuleDrawing turned = drawing;
    std::swap(turned.moduleWidth, turned.moduleHeight);
    RecordRows(recording, TurnedQuarter(modules), turned, brush);
  } else {
    RecordRows(recording, modules, drawing, brush);
  }
  gdi::DeleteObject(brush);
  return true;
}

}  // namespace matrix
