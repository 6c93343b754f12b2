// MaxiCode entry point of the dispatcher: encode, then record the symbol in its fixed
// geometry (0.01 mm): background, bullseye rings and one hexagon per dark module. The
// entry plays it back into one inch square.
#include <algorithm>

#include "barcode/matrix/maxicode_message.h"
#include "barcode/matrix/maxicode_module_map.h"
#include "barcode/matrix/symbol_encoders.h"
#include "barcode/matrix/symbol_recording.h"

namespace matrix {

namespace {

constexpr int32_t kSymbolWidth = 2550;  // reported as outWidth / outHeight
constexpr int32_t kSymbolHeight = 2436;
constexpr int32_t kMinQuietZone = 50;
constexpr int32_t kMinShrink = 8;
constexpr int32_t kMaxShrink = 43;  // beyond it a hexagon would turn inside out
constexpr int32_t kColumnPitch = 88;
constexpr int32_t kRowPitch = 76;
constexpr int32_t kBullseyeCentreX = 1231;
// Radii of the six bullseye circles from the outside in, before the shrink.
constexpr int32_t kRingRadii[6] = {387, 320, 253, 186, 118, 51};

struct Brushes {
  gdi::HBRUSH dark = 0;
  gdi::HBRUSH light = 0;
  ~Brushes() {
    if (dark != 0) gdi::DeleteObject(dark);
    if (light != 0) gdi::DeleteObject(light);
  }
};

void RecordBullseye(gdi::HDC dc, int32_t cx, int32_t cy, int32_t shrink, const Brushes& brushes) {
  for (int k = 0; k < 6; ++k) {
    const bool dark = k % 2 == 0;
    // Dark circles shrink, light ones grow, so the dark rings lose the shrink on both edges.
    const int32_t r = kRingRadii[k] + (dark ? -shrink / 4 : shrink / 4);
    gdi::SelectObject(dc, dark ? brushes.dark : brushes.light);
    gdi::Ellipse(dc, cx - r, cy - r, cx + r, cy + r);
  }
}

void RecordHexagons(gdi::HDC dc, const ModuleMatrix& modules, int32_t q, int32_t d) {
  for (int32_t row = 0; row < modules.height; ++row) {
    const int32_t y = q + 2 + kRowPitch * row;
    const int32_t offset = row % 2 == 1 ? kColumnPitch / 2 : 0;
    const uint8_t* line = modules.Row(row);
    for (int32_t column = 0; column < modules.width; ++column) {
      if (!line[column]) continue;
      const int32_t x = q - 1 + kColumnPitch * column + offset;
      const gdi::POINT hexagon[6] = {{x, y - 51 + d},          {x + 44 - d, y - 27 + d}, {x + 44 - d, y + 27 - d},
                                     {x, y + 51 - d},          {x - 44 + d, y + 27 - d}, {x - 44 + d, y - 27 + d}};
      gdi::Polygon(dc, hexagon, 6);
    }
  }
}

}  // namespace

int32_t RecordMaxiCodeSymbol(gdi::HDC recording, const SymbolRequest& request, SymbolOutcome* outcome) {
  if (recording == 0) return kMatrixInvalidDeviceContext;
  if (request.params == nullptr || outcome == nullptr) return kMatrixInvalidParameters;
  const MatrixParams& params = *request.params;

  MaxiCodeCodewords codewords{};
  if (EncodeMaxiCode(request.bytes, params.option1, &codewords) != kMaxiCodeOk) return kMatrixInvalidDataLength;
  ModuleMatrix modules;
  MaxiCodeModules(codewords, &modules);

  const int32_t q = std::max(params.quietZone, kMinQuietZone);
  SymbolOutcome window;
  window.width = kSymbolWidth + 2 * q;
  window.height = kSymbolHeight + 2 * q;
  SetUpSymbolRecording(recording, 0, &window);  // MaxiCode ignores the orientation
  outcome->width = kSymbolWidth;
  outcome->height = kSymbolHeight;
  outcome->modulesAcross = kMaxiCodeColumns;
  outcome->modulesDown = kMaxiCodeRows;

  Brushes brushes;
  brushes.dark = gdi::CreateSolidBrush(params.foreColor);
  brushes.light = gdi::CreateSolidBrush(params.backColor);
  if (brushes.dark == 0 || brushes.light == 0) return kMatrixCreateFailed;

  const gdi::RECT whole{0, 0, window.width, window.height};
  gdi::FillRect(recording, &whole, brushes.light);
  const gdi::HGDIOBJ oldPen = gdi::SelectObject(recording, gdi::GetStockObject(gdi::NULL_PEN));
  const gdi::HGDIOBJ oldBrush = gdi::SelectObject(recording, brushes.dark);
  const int32_t shrink = std::clamp(params.barReduction, kMinShrink, kMaxShrink);
  RecordBullseye(recording, q + kBullseyeCentreX, window.height / 2, shrink, brushes);
  gdi::SelectObject(recording, brushes.dark);
  RecordHexagons(recording, modules, q, shrink);
  if (oldBrush != 0) gdi::SelectObject(recording, oldBrush);
  if (oldPen != 0) gdi::SelectObject(recording, oldPen);
  return kMatrixOk;
}

}  // namespace matrix
