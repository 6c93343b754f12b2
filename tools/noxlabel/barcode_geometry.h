// The modules of a symbol as the library will draw it, so that a description can keep
// the symbology's quiet zone clear inside its box (quiet=), give a linear symbol whole-dot
// modules (xdim=) and be warned of modules too narrow to scan.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "tools/noxlabel/barcode_symbologies.h"

namespace noxlabel {

// A symbol's length in the renderer's units: a narrow module is unitsPerModule units
// (10 when the ratio stretches wide elements, else 1).
struct LinearSymbolSize {
  int32_t units = 0;
  int32_t unitsPerModule = 1;
  int32_t lightLeft = 0, lightRight = 0;  // light units the symbol itself has at its ends
  double Modules() const { return double(units) / unitsPerModule; }
};

// The quiet zone a standard asks for beside a symbol, in narrow modules.
struct QuietZone {
  int32_t left = 0, right = 0;
};

// True for the symbologies drawn as bars stretched over the box (not the postal or the
// two-dimensional ones).
bool IsStretchedBarcode(const Symbology& symbology);

// The standard quiet zones: 10 modules for Code 39, Interleaved 2 of 5, Codabar and Code
// 128; 11 and 7 for EAN-13, 9 and 9 for UPC-A, 9 and 7 for UPC-E; on every side 4 for QR
// Code and GS1 QR Code, 2 for PDF417, 1 for Data Matrix, GS1 DataMatrix and MaxiCode.
QuietZone StandardQuietZone(const Symbology& symbology);

// The size of the symbol the library draws of data (prepared as it prepares it) with
// the ratio in tenths (0: the default); nothing for data it refuses.
std::optional<LinearSymbolSize> LinearSymbolOf(const Symbology& symbology, std::u16string_view data, int32_t ratio);

// Where the symbol goes along its length inside the room of a box: `offset` dots from the
// symbol's left end of the room, `length` dots long.
struct SymbolSpan {
  int32_t offset = 0;
  int32_t length = 0;
};

// The symbol's span in a room of `room` dots with the quiet zone (modules) kept clear
// beyond the light ends the symbol has itself: with moduleDots, whole narrow modules of
// that many dots from the room's start; otherwise stretched over what the zone leaves.
// Nothing when the symbol and its quiet zone do not fit the room.
std::optional<SymbolSpan> PlaceSymbol(const LinearSymbolSize& size, const QuietZone& quiet,
                                      std::optional<int32_t> moduleDots, int32_t room);

// Modules across the 2-D symbol the library draws of data with the style's options (QR
// Code, Data Matrix, PDF417, and GS1 element strings in QR Code and Data Matrix); nothing
// for data the encoder refuses and for MaxiCode.
std::optional<int32_t> MatrixModulesAcross(const Symbology& symbology, std::u16string_view text, int32_t option1,
                                           int32_t option2);

// A MaxiCode symbol is one inch square at any resolution: its module in dots.
double MaxiCodeModuleDots(int32_t dotsPerInch);

// Dots to take off every side of a 2-D symbol's box so that `modules` modules of
// moduleDots each stay light around it: one dot more, as the library can start a symbol
// a dot before its box's corner.
int32_t MatrixInset(int32_t modules, double moduleDots);

}  // namespace noxlabel
