// Drawing shared by the symbologies: the recording's set-up for the symbol's size and
// orientation, and dark modules recorded as filled rectangles in 0.01 mm.
#pragma once

#include <cstdint>
#include <vector>

#include "barcode/matrix/common/matrix_result.h"
#include "barcode/matrix/common/module_matrix.h"
#include "barcode/matrix/symbol_request.h"

namespace matrix {

// The module width for a symbol `modulesAcross` wide: the requested one when the size is
// given, else what fits the working area's width beside the quiet zones (at least 1).
int32_t ModuleWidthFor(const SymbolRequest& request, int32_t modulesAcross);

// Sets the recording's anisotropic mapping for a symbol of outcome->width x height units:
// orientation 0 upright, -1 turned half round; 1 and 2 exchange width and height (and
// the module counts) in *outcome first, 2 also turning half round.
void SetUpSymbolRecording(gdi::HDC recording, int32_t orientation, SymbolOutcome* outcome);

// How a module matrix lands in the recording.
struct ModuleDrawing {
  int32_t moduleWidth = 0;   // X in 0.01 mm
  int32_t moduleHeight = 0;  // the module's height (X for square modules)
  int32_t quietZone = 0;     // offset of the first module on both axes
  int32_t reduction = 0;     // units trimmed from every side of each dark module
  gdi::COLORREF color = 0;
  bool quarterTurn = false;  // draw the matrix turned a quarter counter-clockwise
};

// The reduction barReduction percent of a module width gives (trunc(percent x X / 100)),
// at most X (a trim of half a module or more leaves nothing of it).
int32_t ModuleReduction(int32_t barReduction, int32_t moduleWidth);

// The rectangles RecordModuleMatrix records for the dark modules (before any quarter
// turn), appended to fills: each module alone when they are reduced, otherwise each run of
// dark modules in a row as one.
void ModuleRectangles(const ModuleMatrix& modules, const ModuleDrawing& drawing, std::vector<gdi::RECT>& fills);

// Records the dark modules as filled rectangles: each one alone when they are reduced,
// otherwise merged into fewer rectangles that cover the same modules (and so the same
// dots). Returns false when the brush cannot be made.
[[nodiscard]] bool RecordModuleMatrix(gdi::HDC recording, const ModuleMatrix& modules, const ModuleDrawing& drawing);

// A symbol of square modules (QR Code, Data Matrix): sized from the module width, the
// recording set up for the orientation, the dark modules recorded. quarterTurn turns the
// matrix itself for orientations 1 and 2 as well. kMatrixCreateFailed when no brush.
MatrixResult RecordSquareModules(gdi::HDC recording, const ModuleMatrix& modules, const SymbolRequest& request,
                                 bool quarterTurn, SymbolOutcome* outcome);

}  // namespace matrix
